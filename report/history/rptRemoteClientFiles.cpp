/*
 * Composes the folder's path as text only, without touching the disk; a caller must check for an
 * empty result before using it.
 */
#include "rptRemoteClientFiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "YvFileOpen.h"
#include "genReportBase.h"

std::string rptRemoteClientFilesDir(const genReportBase& report) {
    const std::string dir = report.getReportDir();
    if (dir.empty() || dir[0] != '/') return std::string();
    char name[96];
    std::snprintf(name, sizeof name, "remoteClientFiles_%s_%ld", report.getReportNameTime().c_str(),
                  report.getJobId());
    // A slash is added only where missing, so "/r" and "/r/" give the same path.
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}
