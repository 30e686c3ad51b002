// The PDF check's walk of the cross-reference sections, which bounds what
// QPDF decodes whole while it reads them, and the process of its own that
// the reading runs in, which bounds what no walk foresees.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SmallPdf.h"
#include "TempInstallation.h"
#include "rptPdfCheck.h"

namespace {

// The one page's six objects and the ones given (numbered from 7), a
// cross-reference table that lists them all, and the trailer given; the
// table's parts around it as given.  startxref names the start of `before`.
struct Table {
    std::string before;  // between the last object and "xref"
    std::string keyword = "xref\n";
    std::string afterEntries;  // between the last entry and "trailer"
    std::string trailer;       // the dictionary
};

std::string tableDocument(const std::vector<std::string>& more, const Table& t) {
    std::vector<std::string> objects = onePageObjects();
    objects.insert(objects.end(), more.begin(), more.end());
    // The objects lie before the table: their offsets stay.
    std::string pdf = smallPdf(objects, t.trailer.empty() ? "<< >>" : t.trailer);
    pdf.replace(pdf.rfind("xref\n0 "), 5, t.before + t.keyword);
    pdf.insert(pdf.rfind("trailer\n"), t.afterEntries);
    return pdf;
}

// Where object n starts in a document of tableDocument (or smallPdf).
size_t offsetOf(const std::string& pdf, int n) { return pdf.find("\n" + std::to_string(n) + " 0 obj\n") + 1; }

// A cross-reference stream that lists object 1 (at offset 9, after
// "%PDF-1.4\n"): as it is, or with data that decodes to 2 GB
// in place of its seven bytes (some 20 KB).
std::string xrefStream(bool bomb) {
    const std::string data =
        bomb ? smallpdf::doubleDeflatedZeros(2ULL << 30) : std::string("\x01\x00\x00\x00\x09\x00\x00", 7);
    return "<< /Type /XRef /Size 8 /W [1 4 2] /Index [1 1]" +
           std::string(bomb ? " /Filter [/FlateDecode /FlateDecode]" : "") + " /Length " + std::to_string(data.size()) +
           " >>\nstream\n" + data + "\nendstream";
}

// A table whose trailer names object 7, a cross-reference stream, beside it
// (/XRefStm), with the table's parts given.
std::string besideTable(bool bomb, Table t) {
    // Object 7 lies before the table: its offset does not change with it.
    const size_t at = offsetOf(tableDocument({xrefStream(bomb)}, t), 7);
    t.trailer = "<< /Size 8 /Root 2 0 R /XRefStm " + std::to_string(at) + " >>";
    return tableDocument({xrefStream(bomb)}, t);
}

// Object 7 a cross-reference stream, object 8 the number of its offset, and
// the last section's `key` (/Prev or /XRefStm) the reference 8 0 R: in a
// table's trailer, or in a cross-reference stream's dictionary (object 9).
std::string indirectTo(bool bomb, const std::string& key, bool inStream) {
    std::vector<std::string> objects = onePageObjects();
    objects.push_back(xrefStream(bomb));
    objects.push_back("0");
    objects.back() = std::to_string(offsetOf(smallPdf(objects, "<< /Size 9 /Root 2 0 R >>"), 7));
    if (inStream) return smallPdfXrefStream(objects, "/Root 2 0 R " + key + " 8 0 R");
    return smallPdf(objects, "<< /Size 9 /Root 2 0 R " + key + " 8 0 R >>");
}

struct Judged {
    bool ended = false;  // the caller ended on its own, with its verdict
    rptpdf::Verdict verdict = rptpdf::Verdict::Opens;
    rptpdf::Bound bound = rptpdf::Bound::None;
    std::string why;
};

// checkPdf called from a child of this test whose address space may grow
// by at most `room` bytes (where the reading's memory is bounded: not in a
// sanitized build, whose shadow memory would not take it): the caller of
// the check, the host, never holds what the document decodes to.  The
// verdict comes back through a pipe.
Judged judgedWithin(const std::string& path, const rptpdf::CheckBudget& budget, unsigned long long room) {
    int fds[2];
    Judged judged;
    if (::pipe(fds) != 0) return judged;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        unsigned long long pages = 0;
        if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%llu", &pages) != 1) pages = 0;
            std::fclose(f);
        }
        struct rlimit limit {};
        ::getrlimit(RLIMIT_AS, &limit);
        limit.rlim_cur = pages * static_cast<unsigned long long>(::sysconf(_SC_PAGESIZE)) + room;
        if (rptpdf::readingMemoryBounded() && (pages == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0)) ::_exit(3);
        std::string why;
        rptpdf::Bound bound = rptpdf::Bound::None;
        const rptpdf::Verdict verdict = rptpdf::checkPdf(path, budget, why, &bound);
        const std::string out =
            std::to_string(static_cast<int>(verdict)) + " " + std::to_string(static_cast<int>(bound)) + " " + why;
        const bool written = ::write(fds[1], out.data(), out.size()) == static_cast<ssize_t>(out.size());
        ::_exit(written ? 0 : 4);
    }
    ::close(fds[1]);
    std::string in;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) in.append(buffer, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    int verdict = 0, bound = 0, used = 0;
    judged.ended = WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                   std::sscanf(in.c_str(), "%d %d %n", &verdict, &bound, &used) >= 2;
    if (!judged.ended) {
        judged.why = "the check's caller ended with status " + std::to_string(status) + ": " + in;
        return judged;
    }
    judged.verdict = static_cast<rptpdf::Verdict>(verdict);
    judged.bound = static_cast<rptpdf::Bound>(bound);
    judged.why = in.substr(static_cast<size_t>(used));
    return judged;
}

rptpdf::CheckBudget budgetOf(unsigned long long decodedMB, std::chrono::milliseconds time) {
    rptpdf::CheckBudget budget = rptpdf::checkBudget(std::chrono::steady_clock::now() + time, time.count());
    budget.decodedBytes = decodedMB << 20;
    budget.heldBytes = std::min(budget.heldBytes, budget.decodedBytes);
    return budget;
}

}  // namespace

// The walk reads the cross-reference sections as QPDF reads them: a
// comment is no trailer, a vertical tab is a blank beside "xref" (QPDF's
// own set of blanks), and a /Prev or /XRefStm that is an indirect reference
// (which QPDF resolves and follows) is refused.  Each document whose stream
// decodes to 2 GB is refused for that stream before QPDF reads it, while
// the check's caller may grow by 256 MB at most; the same shapes with a
// stream that holds what it should open.
TEST(PdfCheckWalkTest, SectionsAreReadByTheParsersOwnTokens) {
    TempInstallation inst("rpt-pdf-walk");
    auto comment = [](bool bomb) {
        Table t;
        t.afterEntries = "%trailer<< /Size 8 /Root 2 0 R >>\n";
        return besideTable(bomb, t);
    };
    auto tabAfter = [](bool bomb) {
        Table t;
        t.keyword = "xref\x0b";
        return besideTable(bomb, t);
    };
    auto tabBefore = [](bool bomb) {
        Table t;
        t.before = "\x0b";
        return besideTable(bomb, t);
    };
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;  // nullptr: opens
        rptpdf::Bound bound;
    } cases[] = {
        {"a comment that reads as a trailer before the real one", comment(false), nullptr, rptpdf::Bound::None},
        {"a comment that reads as a trailer before the real one, whose stream decodes to 2 GB", comment(true),
         "decodes to more than the 4103 bytes its entries can take", rptpdf::Bound::CrossReferenceStream},
        {"a vertical tab after xref", tabAfter(false), nullptr, rptpdf::Bound::None},
        {"a vertical tab after xref, a stream beside that decodes to 2 GB", tabAfter(true),
         "decodes to more than the 4103 bytes its entries can take", rptpdf::Bound::CrossReferenceStream},
        {"a vertical tab before xref", tabBefore(false), nullptr, rptpdf::Bound::None},
        {"a vertical tab before xref, a stream beside that decodes to 2 GB", tabBefore(true),
         "decodes to more than the 4103 bytes its entries can take", rptpdf::Bound::CrossReferenceStream},
        {"a trailer's /Prev 8 0 R, a stream there that decodes to 2 GB", indirectTo(true, "/Prev", false),
         "has an indirect /Prev", rptpdf::Bound::None},
        {"a trailer's /Prev 8 0 R, a stream there as it should be", indirectTo(false, "/Prev", false),
         "has an indirect /Prev", rptpdf::Bound::None},
        {"a trailer's /XRefStm 8 0 R, a stream there that decodes to 2 GB", indirectTo(true, "/XRefStm", false),
         "has an indirect /XRefStm", rptpdf::Bound::None},
        {"a cross-reference stream's /Prev 8 0 R, a stream there that decodes to 2 GB", indirectTo(true, "/Prev", true),
         "has an indirect /Prev", rptpdf::Bound::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        inst.writeFile("t.pdf", c.bytes);
        const Judged judged = judgedWithin(inst.path("t.pdf"), budgetOf(256, std::chrono::seconds(60)), 256ULL << 20);
        ASSERT_TRUE(judged.ended) << judged.why;
        if (!c.reason) {
            EXPECT_EQ(judged.verdict, rptpdf::Verdict::Opens) << judged.why;
            continue;
        }
        EXPECT_NE(judged.verdict, rptpdf::Verdict::Opens);
        EXPECT_EQ(judged.bound, c.bound) << judged.why;
        EXPECT_NE(judged.why.find(c.reason), std::string::npos) << judged.why;
    }
}

// The reading runs in a process of its own, within the memory that the
// bound of decoded data allows (and what the file and the reading itself
// take) and within the converter's time limit, whatever the document: an
// array of 2,000,000 numbers (4 MB) that QPDF holds in some 540 MB and
// reads in seconds, no stream in it, is refused for the memory with a
// budget of 1 MB and for the time with a limit of 0.1 s (it is killed 1 s
// later), where the same array of 100,000 numbers opens within that
// budget.
TEST(PdfCheckProcessTest, TheReadingIsBoundInMemoryAndTimeWhateverTheDocument) {
    TempInstallation inst("rpt-pdf-reading");
    auto numbers = [](size_t count) {
        std::string array = "[";
        for (size_t i = 0; i < count; ++i) array += "0 ";
        std::vector<std::string> objects = onePageObjects();
        objects.push_back(array + "]");
        return smallPdf(objects, "<< /Size 8 /Root 2 0 R >>");
    };
    inst.writeFile("small.pdf", numbers(100000));
    inst.writeFile("large.pdf", numbers(2000000));
    std::string why;
    rptpdf::Bound bound = rptpdf::Bound::None;
    EXPECT_EQ(rptpdf::checkPdf(inst.path("small.pdf"), budgetOf(1, std::chrono::seconds(600)), why, &bound),
              rptpdf::Verdict::Opens)
        << why;
    if (rptpdf::readingMemoryBounded()) {
        EXPECT_EQ(rptpdf::checkPdf(inst.path("large.pdf"), budgetOf(1, std::chrono::seconds(600)), why, &bound),
                  rptpdf::Verdict::OverBudget)
            << why;
        EXPECT_EQ(bound, rptpdf::Bound::DecodedBytes);
        EXPECT_NE(why.find("of memory"), std::string::npos) << why;
        EXPECT_NE(why.find("nPdfCheckMaxDecodedMB"), std::string::npos) << why;
    }
    EXPECT_EQ(rptpdf::checkPdf(inst.path("large.pdf"), budgetOf(4096, std::chrono::milliseconds(100)), why, &bound),
              rptpdf::Verdict::OutOfTime)
        << why;
    EXPECT_EQ(bound, rptpdf::Bound::Time);
    EXPECT_NE(why.find("time limit"), std::string::npos) << why;
}

// The reading is the program's: an installation whose Base folder has no
// reading program, or one that ends without a verdict, opens no PDF at all
// (the check is never skipped), and says why; what the program said is not
// left beside the PDF.
TEST(PdfCheckProcessTest, NoVerdictOfTheReadingProgramOpensNothing) {
    TempInstallation inst("rpt-pdf-program");
    inst.writeFile("t.pdf", smallPdf(onePageObjects(), "<< /Size 7 /Root 2 0 R >>"));
    const std::string program = inst.path("Base/rptpdfread");
    std::string why;
    ASSERT_EQ(rptpdf::checkPdf(inst.path("t.pdf"), budgetOf(16, std::chrono::seconds(60)), why),
              rptpdf::Verdict::Opens)
        << why;
    const struct {
        const char* what;
        const char* script;  // nullptr: no program
        const char* reason;
    } cases[] = {
        {"no program", nullptr, "the PDF check cannot start its reading: the program cannot be executed: "},
        {"a program that says nothing", "#!/bin/sh\nexit 0\n", "the PDF check's reading ended without a verdict (exit code 0)"},
        {"a program that fails", "#!/bin/sh\necho broken\nexit 3\n",
         "the PDF check's reading ended without a verdict (exit code 3): broken"},
        {"a program whose verdict is no verdict", "#!/bin/sh\necho 'pdf-check-verdict 9 0 0 fine'\n",
         "the PDF check's reading ended without a verdict (exit code 0): pdf-check-verdict 9 0 0 fine"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::unlink(program.c_str());
        if (c.script) {
            inst.writeFile("Base/rptpdfread", c.script);
            ::chmod(program.c_str(), 0700);
        }
        EXPECT_EQ(rptpdf::checkPdf(inst.path("t.pdf"), budgetOf(16, std::chrono::seconds(60)), why),
                  rptpdf::Verdict::DoesNotOpen);
        EXPECT_EQ(why.rfind(c.reason, 0), 0u) << why;
    }
    for (const auto& entry : std::filesystem::directory_iterator(inst.home()))
        EXPECT_EQ(entry.path().filename().string().find(".reading-"), std::string::npos) << entry.path();
}
