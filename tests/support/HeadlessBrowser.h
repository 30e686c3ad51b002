// Opens an HTML report in headless Chromium (/usr/bin/chromium) and gives
// the document as the browser built it, and the script errors and console
// messages it logged.
//
//   BrowserPage page = openInChromium(reportPath, inst.path("chromium-profile"));
//   ASSERT_TRUE(page.loaded) << page.stderrText;
//   EXPECT_TRUE(page.consoleErrors.empty()) << page.consoleErrors[0];
//   EXPECT_NE(page.dom.find("</body></html>"), std::string::npos);
//
// The browser runs without network, sandbox or GPU, with its own profile
// folder (made with mode 0700 when missing) as HOME, and is killed after 90
// seconds (a readiness limit, not a speed check).
#pragma once

#include <string>
#include <vector>

struct BrowserPage {
    bool loaded = false;                     // the browser ran and exited with 0
    std::string dom;                         // the serialised document
    std::vector<std::string> consoleErrors;  // console messages and uncaught script errors
    std::string stderrText;                  // the browser's whole standard error
};

BrowserPage openInChromium(const std::string& htmlPath, const std::string& profileDir);
