// Opens an HTML report in headless Chromium (/usr/bin/chromium) and gives
// the document as the browser built it, and the script errors and console
// messages it logged.
//
//   BrowserPage page = openInChromium(reportPath, inst.path("chromium-profile"));
//   ASSERT_TRUE(page.loaded) << page.stderrText;
//   EXPECT_TRUE(page.consoleErrors.empty()) << page.consoleErrors[0];
//   EXPECT_NE(page.dom.find("</body></html>"), std::string::npos);
//
// The pages of one test process share one browser, started on the first
// page and driven over the DevTools protocol on a pipe (no port, no
// network): each page is a new tab, loaded up to its load event, read
// (document.documentElement.outerHTML) and closed.  The browser runs without
// network, sandbox or GPU, with its own profile folder (a new temporary
// folder with mode 0700, removed when the browser ends) as HOME; it ends
// when the process exits.  A page that fails or takes longer than 90 seconds
// (a readiness limit, not a speed check) kills the browser, so that the next
// page starts a fresh one.
#pragma once

#include <string>
#include <vector>

struct BrowserPage {
    bool loaded = false;                     // the page loaded and its document was read
    std::string dom;                         // the serialised document
    std::vector<std::string> consoleErrors;  // console messages and uncaught script errors, in order
    std::string stderrText;                  // the browser's standard error while the page was open,
                                             // and why the page failed when it did
};

// `profileDir` is no longer used (the shared browser keeps its own profile);
// it stays so that callers keep one form.
BrowserPage openInChromium(const std::string& htmlPath, const std::string& profileDir);
