// genReportBase: questions about the managed domain and the local machine
// that reports ask before or while they write: media agents, slots, the
// file-list support of agent types, client releases, installed packages,
// laptop owners, and the removal of work folders.
#include <cerrno>
#include <cstdlib>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "DBtable.h"
#include "Db/Cursor/getLaptopOwners.h"
#include "Db/RecordFamily.h"
#include "Db/Tbl/simInstalledPackages.h"
#include "EvDebug.h"
#include "YVClient.h"
#include "YVPlatformInfo.h"
#include "YvFileOpen.h"
#include "genReportBase.h"
#include "rptConfigRecords.h"

namespace {

// Agent types whose backed-up file list can be shown (1) or cannot (0);
// every other agent type is unknown (-1).
const int kFileListShown[] = {8, 14, 35, 45, 54, 55, 56, 57, 67, 68, 82};
const int kFileListNotShown[] = {1,  11, 12, 13, 17, 18, 19, 20, 21, 25, 29, 33, 34, 36, 38,  40,  42, 43,
                                 58, 63, 64, 66, 73, 74, 78, 83, 86, 88, 89, 90, 91, 93, 104, 106, 125};

template <size_t N>
bool inSet(const int (&set)[N], int value) {
    for (int v : set)
        if (v == value) return true;
    return false;
}

// Removes the entry name of the folder parentFd, a folder with everything
// in it; never follows a link (a link is removed as the link it is).  0 or
// the errno of the first failure.
int removeTreeAt(int parentFd, const char* name) {
    struct stat st;
    if (::fstatat(parentFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return errno;
    if (!S_ISDIR(st.st_mode)) return ::unlinkat(parentFd, name, 0) == 0 ? 0 : errno;
    const int fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        const int e = errno;
        ::close(fd);
        return e;
    }
    std::vector<std::string> names;
    while (dirent* e = ::readdir(dir)) {
        const std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
    }
    int error = 0;
    for (const std::string& n : names) {
        const int e = removeTreeAt(::dirfd(dir), n.c_str());
        if (e && !error) error = e;
    }
    ::closedir(dir);
    if (error) return error;
    return ::unlinkat(parentFd, name, AT_REMOVEDIR) == 0 ? 0 : errno;
}

// Removes root/relative (relative: components below root, at least one),
// opening every folder on the way without following a link.  0 when it is
// gone, ENOENT when it was not there, else the errno of the failure.
int removeBelow(const std::string& root, const std::vector<std::string>& components) {
    int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    for (size_t i = 0; i + 1 < components.size(); ++i) {
        const int next = ::openat(fd, components[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int e = errno;
        ::close(fd);
        if (next < 0) return e == ELOOP ? ENOTDIR : e;
        fd = next;
    }
    const int rc = removeTreeAt(fd, components.back().c_str());
    ::close(fd);
    return rc;
}

}  // namespace

std::string genReportBase::installationReportFolder() {
    YVPI_PlatformBase base;
    base.setFocus(YVPI_Focus::getFocus());
    std::string software = base.getSoftwareDirectory();
    while (software.size() > 1 && software.back() == '/') software.pop_back();
    return software + "/Reports";
}

bool genReportBase::isMediaAgentInstalled(rptLookupOutcome* outcome) {
    static const char* const fn = "genReportBase::isMediaAgentInstalled";
    bool installed = false;
    const int rc = rptcfg::isMediaAgentInstalled(installed);
    if (rc == 0 && installed) {
        if (outcome) *outcome = RPT_LOOKUP_FOUND;
        return true;
    }
    const int shown = rc == 0 ? DB_NO_DATA : rc;
    const std::string line = rptvt::formatText("failed to get MA [%d/%s].", shown, DBtable::errorCodeText(shown));
    if (rc == 0) {
        EvDebug log;
        log.error(fn, "%s", line.c_str());
        if (outcome) *outcome = RPT_LOOKUP_NO_ROW;
    } else {
        noteLookupError("media agent", fn, line, outcome);
    }
    return false;
}

int genReportBase::getSlotNumBySlotName(const char* name) {
    if (!name) return 0;
    const char* blank = std::strchr(name, ' ');
    if (!blank) return 0;
    // The leading number after the blank (as the name writes it, "Slot 12");
    // one that does not fit an int is no slot number.
    errno = 0;
    const long number = std::strtol(blank + 1, nullptr, 10);
    if (errno != 0 || number < INT_MIN || number > INT_MAX) return 0;
    return static_cast<int>(number);
}

int genReportBase::isBkpFileListSupported(int appType) {
    if (inSet(kFileListShown, appType)) return 1;
    if (inSet(kFileListNotShown, appType)) return 0;
    return -1;
}

bool genReportBase::shouldIUseJMTables(int /*first*/, int /*second*/, int clientId) {
    unsigned long releaseId = 0;
    YVClient client(clientId);
    const int rc = client.getReleaseId(releaseId);
    if (rc != 0 && rc != DB_NO_DATA)
        noteLookupError("client release", "genReportBase::shouldIUseJMTables",
                        rptvt::formatText("Failed to get the release of client [%d]. Error [%s]", clientId,
                                          DBtable::errorCodeText(rc)));
    return releaseId > 14;
}

bool genReportBase::removeDir(std::string path) {
    static const char* const fn = "genReportBase::removeDir";
    EvDebug log;
    if (path.empty()) {
        log.debugLvl(3, fn, "The path is null, do nothing");
        return true;
    }
    if (path.find_first_not_of('/') == std::string::npos) {
        log.error(fn, "The dir %s is root, do nothing", path.c_str());
        return false;
    }
    if (path[0] != '/') {
        log.error(fn, "The dir %s is not an absolute path, do nothing", path.c_str());
        return false;
    }
    // Only folders below the installation's report folder, named without
    // "." or ".." steps.
    const std::string root = installationReportFolder();
    std::vector<std::string> components;
    bool below = path.compare(0, root.size() + 1, root + "/") == 0;
    if (below) {
        size_t start = root.size() + 1;
        while (start <= path.size()) {
            size_t end = path.find('/', start);
            if (end == std::string::npos) end = path.size();
            const std::string c = path.substr(start, end - start);
            if (c == "." || c == "..") below = false;
            if (!c.empty()) components.push_back(c);
            start = end + 1;
        }
    }
    if (!below || components.empty()) {
        log.error(fn, "The dir %s is not below the report folder %s, do nothing", path.c_str(), root.c_str());
        return false;
    }
    log.debugLvl(3, fn, "Remove dir %s", path.c_str());
    const int error = removeBelow(root, components);
    if (error != 0 && error != ENOENT) {
        log.error(fn, "cannot remove directory %s with errno [%s]", path.c_str(), std::strerror(error));
        errno = error;
        printErrorMsg(fn);
        return false;
    }
    log.debugLvl(3, fn, "Succeed to remove dir");
    return true;
}

bool genReportBase::makeWorkFolder(const std::string& path, const char* tag) {
    EvDebug log;
    const size_t slash = path.rfind('/');
    platform::UniqueFd folder;
    if (!path.empty() && path[0] == '/' && slash != std::string::npos && slash + 1 < path.size())
        folder.reset(platform::makeOwnFolder(slash ? path.substr(0, slash) : "/", path.substr(slash + 1), 0700));
    if (folder) {
        platform::noteWrittenFile(path, folder.get());  // the job's own, among the files it wrote
        return true;
    }
    const int error = errno;
    log.error(tag, "failed to create failed file directory");
    if (error == EEXIST) {
        // Planted or left by someone else: never used, never followed.
        log.error(tag, "The work folder [%s] already exists and is not this run's.", logValue(path).c_str());
        m_writeFailed = true;
    }
    errno = error;
    if (!path.empty()) printErrorMsg(tag);
    return false;
}

int genReportBase::isPackageInstalled(int clientId, int packageId, bool& installed) {
    static const char* const fn = "genReportBase::isPackageInstalled";
    EvDebug log;
    installed = false;
    log.debugLvl(6, fn, "Starting to check if PackageID = [%d] installed for ClientId = [%d]", packageId, clientId);
    SimInstalledPackages rec(nullptr);
    rec.setWhere("ClientId = ? and simPackageID = ?");
    rec.setWhereValues({DBBindValue::ofInt(clientId), DBBindValue::ofInt(packageId)});
    const int rc = rec.getOneRow(rec.getDataPtr(), false);
    if (rc == DB_NO_DATA) {
        log.debugLvl(6, fn, " packageID [%d] is not installed on clientId [%d]", packageId, clientId);
    } else if (rc == 0) {
        log.debugLvl(6, fn, " packageID [%d] is installed on clientId [%d]", packageId, clientId);
        installed = true;
    } else {
        noteLookupError("installed package", fn,
                        rptvt::formatText(" SimInstalledPackages::getOneRow failed with Error Code [%d], Error string "
                                          "[%s] for ClientId [%d] packageID [%d] ",
                                          rc, rec.getErrorStr(rc), clientId, packageId));
    }
    return rc;
}

void genReportBase::addLaptopOwners(int clientId, std::string& name, rptLookupOutcome* outcome) {
    static const char* const fn = "genReportBase::addLaptopOwners";
    EvDebug log;
    if (outcome) *outcome = RPT_LOOKUP_NO_ROW;
    bool laptop = false;
    YVClient client(clientId);
    const int flagRc = client.isPersonalWorkstationEnabled(laptop);
    if (flagRc != 0) {
        log.debugLvl(10, fn, "Failed to getLaptop flag for client: %d", clientId);
        // The flag could not be read: the name stays, and the caller learns
        // that the question was not answered.
        if (flagRc != DB_NO_DATA)
            noteLookupError("laptop flag", fn,
                            rptvt::formatText("Failed to read the laptop flag of client [%d]. Error [%s]", clientId,
                                              DBtable::errorCodeText(flagRc)),
                            outcome);
    }
    if (!laptop) return;
    GetLaptopOwners rec(nullptr);
    std::string owners;
    int rc = rec.setValues(clientId);
    if (rc == 0) rc = yvdbrow::readOneRow(rec, rec.getDataPtr(), [&] { owners = rec.getDataPtr()->o_owners; });
    if (rc != 0) {
        log.debugLvl(10, fn, "Failed to owners list for client: %d", clientId);
        noteLookupError(
            "laptop owners", fn,
            rptvt::formatText("Failed to read the owners of client [%d]. Error [%s]", clientId, rec.getErrorStr(rc)),
            outcome);
        return;
    }
    if (owners.empty()) {
        log.debugLvl(10, fn, "No owner is associated to client: %d", clientId);
        return;
    }
    name += "(" + owners + ")";
    if (outcome) *outcome = RPT_LOOKUP_FOUND;
}
