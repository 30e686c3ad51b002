#include "HostRuns.h"

#include <dirent.h>

#include <cstdio>
#include <sstream>

ProgramResult runHostJob(const std::string& home, unsigned long long job, unsigned long long task,
                         unsigned long long type, int limitSeconds) {
    const std::string reports = home + "/Reports";
    if (DIR* d = ::opendir(reports.c_str())) {
        while (dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") std::remove((reports + "/" + name).c_str());
        }
        ::closedir(d);
    }
    return runProgram({RPT_HOST_PATH, "run", "--home", home, "--job", std::to_string(job), "--task",
                       std::to_string(task), "--type", std::to_string(type)},
                      limitSeconds);
}

std::vector<std::string> hostReportFiles(const std::string& out) {
    std::vector<std::string> files;
    std::istringstream in(out);
    std::string line;
    bool inFolder = false;
    while (std::getline(in, line)) {
        if (line.rfind("Report folder:", 0) == 0) {
            inFolder = true;
            continue;
        }
        if (inFolder) {
            if (line.rfind("  /", 0) != 0) break;
            files.push_back(line.substr(2));
        }
    }
    return files;
}

std::string hostCauseLine(genRepStatus status) {
    char id[16];
    std::snprintf(id, sizeof id, "0x%08X", genReportBase::getGUIErrorId(status));
    return std::string("  ") + id + " ";
}

BrowserPage hostReportInChromium(const std::string& home, unsigned long long task, unsigned long long type,
                                 const std::string& profile, std::string& problem) {
    problem.clear();
    const ProgramResult r = runHostJob(home, task, task, type);
    if (r.exitCode != 0) {
        problem = "host exit " + std::to_string(r.exitCode) + "\n" + r.out + r.err;
        return {};
    }
    const std::vector<std::string> files = hostReportFiles(r.out);
    if (files.size() != 1) {
        problem = std::to_string(files.size()) + " report files\n" + r.out;
        return {};
    }
    BrowserPage page = openInChromium(files[0], profile);
    if (!page.loaded) problem = "not loaded\n" + page.stderrText;
    return page;
}
