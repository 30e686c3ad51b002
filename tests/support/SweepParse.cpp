/*
 * Collects the HTML pages of the tasks that ran, parses them in one call and hands each error back
 * to the task that listed the page. The map from page to task index ties the two halves together,
 * so the parser has to report a file under the very path it was given. A parser failure goes to
 * the sweep's general problems and no task is touched.
 */
#include "SweepParse.h"

#include <map>

#include "HtmlParse.h"
#include "TestFiles.h"

namespace sweep {

const char* const kParse = "parse";

namespace {

// The errors of a page shown one by one; the rest are counted.
constexpr size_t kShownPerPage = 10;

bool isPage(const std::string& path) {
    const std::string ext = extensionOf(path);
    return ext == "html" || ext == "htm";
}

}  // namespace

std::vector<std::string> htmlPages(const std::vector<std::string>& files) {
    std::vector<std::string> pages;
    for (const auto& f : files) {
        std::vector<std::string> below;
        testfiles::listFilesBelow(f, below);  // a folder's files; nothing for a file
        if (below.empty() && isPage(f)) pages.push_back(f);
        for (const auto& b : below)
            if (isPage(b)) pages.push_back(b);
    }
    return pages;
}

ParseCount checkParsing(Result& result, unsigned parallel) {
    ParseCount count;
    std::vector<std::string> pages;
    std::map<std::string, size_t> taskOf;  // page -> index in result.tasks
    for (size_t i = 0; i < result.tasks.size(); ++i) {
        if (!result.tasks[i].ran) continue;
        // A page that two tasks list is parsed once, and its errors go to the first of them.
        for (const auto& p : htmlPages(result.tasks[i].files))
            if (taskOf.emplace(p, i).second) pages.push_back(p);
    }
    count.pages = pages.size();
    const htmlparse::Result parsed = htmlparse::parseFiles(pages, parallel);
    if (!parsed.failure.empty()) {
        result.general.push_back("the HTML pages could not be parsed: " + parsed.failure);
        return count;
    }
    struct Page {
        size_t errors = 0;
        bool problem = false;  // its errors are problems, not a known fault of its task
    };
    std::map<std::string, Page> seen;
    for (const auto& e : parsed.errors) {
        TaskOutcome& task = result.tasks[taskOf.at(e.file)];
        Page& page = seen[e.file];
        // Every error is counted but ten at most are written: 13 errors give ten entries here and
        // "3 more parse errors" below.
        if (++page.errors <= kShownPerPage) {
            const size_t before = task.problems.size();
            addProblem(task, result.user, kParse,
                       testfiles::baseName(e.file) + ":" + std::to_string(e.line) + ":" + std::to_string(e.column) +
                           ": " + e.what);
            // Growth of the list tells a problem from a known fault; errors past the tenth keep
            // the answer of the tenth.
            page.problem = task.problems.size() > before;
        }
        if (page.problem) ++count.errors;
    }
    for (const auto& [file, page] : seen)
        if (page.errors > kShownPerPage)
            addProblem(result.tasks[taskOf.at(file)], result.user, kParse,
                       testfiles::baseName(file) + ": " + std::to_string(page.errors - kShownPerPage) +
                           " more parse errors");
    return count;
}

}  // namespace sweep
