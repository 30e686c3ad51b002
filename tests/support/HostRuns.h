// One report job through the host (rpthost run) and what it prints: the
// report files it lists, the pending-cause line of a status, and the DOM of
// an HTML report as headless Chromium builds it.
#pragma once

#include <string>
#include <vector>

#include "HeadlessBrowser.h"
#include "RunProgram.h"
#include "genReportBase.h"

// Runs job `job` of task `task` as report type `type`; the report folder of
// the installation is emptied first, so that the host lists only what this
// job wrote.
ProgramResult runHostJob(const std::string& home, unsigned long long job, unsigned long long task,
                         unsigned long long type, int limitSeconds = 120);
// Several jobs in one host process (rpthost run --task T:J ...), `parallel`
// at once, each as its task's own report type; what the host printed of each.
struct HostTask {
    unsigned long long task = 0;
    unsigned long long job = 0;  // 0: the task's number
};
struct HostJobPrintout {
    long long task = 0, job = 0;
    int status = -1;
    std::vector<std::string> causes, events, files;  // files: under "Report folder:"
    std::string log;                                 // the job log's path
};
struct HostBatch {
    ProgramResult program;
    std::vector<HostJobPrintout> jobs;   // in the order the host printed them
    std::vector<std::string> unclaimed;  // report-folder entries no job claims
    const HostJobPrintout* job(long long id) const;
};
HostBatch runHostBatch(const std::string& home, const std::vector<HostTask>& tasks, unsigned parallel,
                       int limitSeconds = 600);
// The report files the host lists under "Report folder:".
std::vector<std::string> hostReportFiles(const std::string& out);
// The host's line of the pending cause of a status ("  0x........ ").
std::string hostCauseLine(genRepStatus status);
// Runs a task (job = task) whose report is one HTML file and opens that file
// in headless Chromium; `problem` is empty, or says why there is no page (the
// host failed, it listed another number of files, the browser did not run).
BrowserPage hostReportInChromium(const std::string& home, unsigned long long task, unsigned long long type,
                                 const std::string& profile, std::string& problem);
