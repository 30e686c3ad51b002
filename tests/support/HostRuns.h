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
// The report files the host lists under "Report folder:".
std::vector<std::string> hostReportFiles(const std::string& out);
// The host's line of the pending cause of a status ("  0x........ ").
std::string hostCauseLine(genRepStatus status);
// Runs a task (job = task) whose report is one HTML file and opens that file
// in headless Chromium; `problem` is empty, or says why there is no page (the
// host failed, it listed another number of files, the browser did not run).
BrowserPage hostReportInChromium(const std::string& home, unsigned long long task, unsigned long long type,
                                 const std::string& profile, std::string& problem);
