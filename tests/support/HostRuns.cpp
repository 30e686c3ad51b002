/*
 * Starts the report host as a child process and turns its printed output into data a test can
 * check. A single run empties the report folder beforehand, and its file list can be handed on to
 * Chromium. A batch run passes the tasks on one command line, then splits the printout into one
 * record per job. Both depend on the exact wording and indentation of the host's lines, so a
 * change there has to be followed here.
 */
#include "HostRuns.h"

#include <dirent.h>

#include <cstdio>
#include <regex>
#include <sstream>

ProgramResult runHostJob(const std::string& home, unsigned long long job, unsigned long long task,
                         unsigned long long type, int limitSeconds) {
    const std::string reports = home + "/Reports";
    // A folder that can't be opened is taken as having nothing to remove.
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

// Collects the indented paths after the heading and stops at the first other line. "  /a/b.html"
// becomes "/a/b.html": the two blanks go, the slash stays.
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

// The number is padded to eight upper-case hex digits, so 0x1A gives "  0x0000001A ". The closing
// blank keeps a search from matching a longer word.
std::string hostCauseLine(genRepStatus status) {
    char id[16];
    std::snprintf(id, sizeof id, "0x%08X", genReportBase::getGUIErrorId(status));
    return std::string("  ") + id + " ";
}

// Each step needs the one before: exit code 0, then exactly one listed file, then a loaded page.
// The first that fails fills `problem` with the host's or browser's output; the first two return a
// default page.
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

namespace {

// Reads line by line, with `list` remembering which heading the indented lines belong to. A job
// header starts a new record and clears `list`, so entries can't leak from one job into the next.
std::vector<HostJobPrintout> parsePrintout(const std::string& out, std::vector<std::string>& unclaimed) {
    std::vector<HostJobPrintout> jobs;
    std::istringstream in(out);
    std::string line;
    enum { None, Causes, Events, Files, Unclaimed } list = None;
    // "Job 12: report type 7732, task 5 " gives job 12 and task 5; the blank after the task number
    // is required.
    static const std::regex head("^Job ([0-9]+): report type [0-9]+, task ([0-9]+) ");
    while (std::getline(in, line)) {
        std::smatch m;
        if (std::regex_search(line, m, head)) {
            HostJobPrintout p;
            p.job = std::stoll(m[1].str());
            p.task = std::stoll(m[2].str());
            jobs.push_back(p);
            list = None;
        } else if (line.rfind("Changed in the report folder", 0) == 0) {
            list = Unclaimed;
        } else if (jobs.empty()) {
            // The branches below write to jobs.back(), which needs a job to exist.
            continue;
        } else if (line.rfind("Status: ", 0) == 0) {
            // Skips the eight characters of "Status: ". A job without such a line keeps -1.
            jobs.back().status = std::atoi(line.c_str() + 8);
        } else if (line.rfind("Pending causes:", 0) == 0) {
            list = Causes;
        } else if (line.rfind("Events:", 0) == 0) {
            list = Events;
        } else if (line.rfind("Report folder:", 0) == 0) {
            list = Files;
        } else if (line.rfind("Also written, no report", 0) == 0) {
            // Ends the file list, so that the indented entries under this heading don't count as
            // reports.
            list = None;
        } else if (line.rfind("Job log: ", 0) == 0) {
            jobs.back().log = line.substr(9);
            list = None;
        } else if (line.rfind("  ", 0) == 0) {
            const std::string item = line.substr(2);
            if (list == Causes) jobs.back().causes.push_back(item);
            if (list == Events) jobs.back().events.push_back(item);
            if (list == Files && item.rfind("/", 0) == 0) jobs.back().files.push_back(item);
            if (list == Unclaimed) unclaimed.push_back(item);
        }
    }
    return jobs;
}

}  // namespace

// The pointer refers into `jobs`: it holds only while the batch lives and the vector is unchanged.
// Null means that the host printed no such job.
const HostJobPrintout* HostBatch::job(long long id) const {
    for (const auto& j : jobs)
        if (j.job == id) return &j;
    return nullptr;
}

HostBatch runHostBatch(const std::string& home, const std::vector<HostTask>& tasks, unsigned parallel,
                       int limitSeconds) {
    std::vector<std::string> argv = {RPT_HOST_PATH, "run", "--home", home, "--parallel", std::to_string(parallel)};
    for (const auto& t : tasks) {
        argv.push_back("--task");
        // Task 5 with job 0 is passed as "5:5", with job 9 as "5:9".
        argv.push_back(std::to_string(t.task) + ":" + std::to_string(t.job ? t.job : t.task));
    }
    HostBatch batch;
    batch.program = runProgram(argv, limitSeconds);
    // The output is parsed whatever the exit code, so callers look at `program` as well.
    batch.jobs = parsePrintout(batch.program.out, batch.unclaimed);
    return batch;
}
