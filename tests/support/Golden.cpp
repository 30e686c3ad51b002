#include "Golden.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// A line as the diff shows it: capped, so that one long line of a report
// does not fill the screen; `from` is where the shown part starts (the
// first byte in which a changed line differs from its counterpart, less
// some context).
std::string shown(const std::string& line, size_t from = 0) {
    const size_t cap = 300;
    std::string text = from ? "..." + line.substr(from) : line;
    if (text.size() > cap) text = text.substr(0, cap) + "...";
    return line.size() <= cap ? text : text + " (" + std::to_string(line.size()) + " bytes)";
}

// Where two lines part, less 80 bytes of context.
size_t partFrom(const std::string& a, const std::string& b) {
    size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
    return n > 80 ? n - 80 : 0;
}

}  // namespace

std::string goldenFilePath(const std::string& area, const std::string& name) {
    return std::string(RPT_SOURCE_DIR) + "/tests/golden/" + area + "/" + name;
}

std::string readGoldenFile(const std::string& area, const std::string& name) {
    std::ifstream in(goldenFilePath(area, name), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string goldenDiff(const std::string& expected, const std::string& actual, size_t maxHunks) {
    if (expected == actual) return "";
    const std::vector<std::string> a = linesOf(expected), b = linesOf(actual);
    std::ostringstream out;
    out << "expected " << a.size() << " lines (" << expected.size() << " bytes), got " << b.size() << " lines ("
        << actual.size() << " bytes)\n";
    // Walk both texts; at a difference, look ahead for the nearest line
    // where they meet again (a few lines inserted or dropped) and show the
    // lines in between as one hunk.
    const size_t lookAhead = 40, context = 2;
    size_t i = 0, j = 0, hunks = 0;
    while ((i < a.size() || j < b.size()) && hunks < maxHunks) {
        if (i < a.size() && j < b.size() && a[i] == b[j]) {
            ++i;
            ++j;
            continue;
        }
        size_t bestI = a.size(), bestJ = b.size();
        for (size_t d = 1; d <= 2 * lookAhead && bestI == a.size(); ++d)
            for (size_t di = 0; di <= d; ++di) {
                const size_t ii = i + di, jj = j + (d - di);
                if (ii < a.size() && jj < b.size() && a[ii] == b[jj]) {
                    bestI = ii;
                    bestJ = jj;
                    break;
                }
            }
        out << "@@ golden line " << i + 1 << ", output line " << j + 1 << "\n";
        for (size_t k = i >= context ? i - context : 0; k < i; ++k) out << "  " << shown(a[k]) << "\n";
        // A changed line is shown from where it parts from its counterpart.
        const size_t cap = 12;
        for (size_t k = i; k < bestI && k < i + cap; ++k)
            out << "- " << shown(a[k], j + (k - i) < bestJ ? partFrom(a[k], b[j + (k - i)]) : 0) << "\n";
        if (bestI > i + cap) out << "- ... " << bestI - i - cap << " more lines\n";
        for (size_t k = j; k < bestJ && k < j + cap; ++k)
            out << "+ " << shown(b[k], i + (k - j) < bestI ? partFrom(a[i + (k - j)], b[k]) : 0) << "\n";
        if (bestJ > j + cap) out << "+ ... " << bestJ - j - cap << " more lines\n";
        i = bestI;
        j = bestJ;
        ++hunks;
    }
    if (hunks == maxHunks && (i < a.size() || j < b.size())) out << "(more differences follow)\n";
    if (expected.size() && actual.size() && (expected.back() == '\n') != (actual.back() == '\n'))
        out << "(the texts differ in their final line end)\n";
    return out.str();
}

void expectGoldenFile(const std::string& area, const std::string& name, const std::string& actual) {
    const std::string path = goldenFilePath(area, name);
    const char* update = std::getenv("RPT_UPDATE_GOLDEN");
    if (update && *update == '1') {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << actual;
        return;
    }
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0) << "missing golden file " << name;
    const std::string expected = readGoldenFile(area, name);
    EXPECT_TRUE(expected == actual) << "output differs from golden file " << area << "/" << name
                                    << " (RPT_UPDATE_GOLDEN=1 rewrites it):\n"
                                    << goldenDiff(expected, actual);
}
