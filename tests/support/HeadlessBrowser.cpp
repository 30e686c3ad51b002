#include "HeadlessBrowser.h"

#include <sys/stat.h>

#include <sstream>

#include "RunProgram.h"

BrowserPage openInChromium(const std::string& htmlPath, const std::string& profileDir) {
    ::mkdir(profileDir.c_str(), 0700);
    ProgramResult r = runProgram(
        {"/usr/bin/chromium", "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync", "--enable-logging=stderr",
         "--v=0", "--user-data-dir=" + profileDir, "--dump-dom", "file://" + htmlPath},
        90, {"HOME=" + profileDir});
    BrowserPage page;
    page.loaded = !r.timedOut && r.exitCode == 0;
    page.dom = r.out;
    page.stderrText = r.err;
    std::istringstream lines(r.err);
    std::string line;
    while (std::getline(lines, line))
        if (line.find(":CONSOLE") != std::string::npos || line.find("Uncaught") != std::string::npos)
            page.consoleErrors.push_back(line);
    return page;
}
