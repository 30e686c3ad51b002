/*
 * Copies a finished report, or a text about its failure, to a local folder or a network share, and
 * also creates and clears report folders there. A call to setUser selects the share:
 * doImpersonateUser then mounts the destination at the mount path, and files are reached through
 * that path until doRevertToSelf unmounts it. Without it the destination is a local path, held to
 * the configured roots by isAllowedLocalFolder. The setters have to run before copy,
 * createReportDirectory or cleanUpOldReports; each of these mounts for itself and unmounts before
 * it returns.
 */
#include "report/delivery/copyRpt.h"
#include "YvText.h"

#include "EvDebug.h"
#include "EvEvent.h"
#include "FileShareAutoMount.h"
#include "YVPassword.h"
#include "YVPlatformInfo.h"
#include "YvFileCopy.h"
#include "YvFileRead.h"
#include "YvLocks.h"
#include "genRepStatus.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

const size_t kMaxText = 1024;

// Keeps at most 1,024 characters, never cutting a UTF-8 character.
std::string capText(const char* text) {
    std::string s = text ? text : "";
    platform::utf8Cut(s, kMaxText);
    return s;
}

bool isFolder(const std::string& path) {
    // stat follows links, so a link to a folder counts as a folder here, unlike in
    // isAllowedLocalFolder.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool safeComponent(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.size() > 255) return false;
    // Read as unsigned char, so the bytes of UTF-8 characters, 0x80 and above, are not taken for
    // control characters by the test below 0x20.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\') return false;
    }
    return true;
}

// The text after the last "/" (else the last "\"); false when neither is there.
bool nameAfterSeparator(const std::string& source, std::string& name) {
    // A "/" anywhere takes precedence over "\": "x/a\b.html" gives "a\b.html", which safeComponent
    // then refuses. A source ending in "/" gives true with an empty name, so callers have to check
    // the name too.
    size_t sep = source.find_last_of('/');
    if (sep == std::string::npos) sep = source.find_last_of('\\');
    if (sep == std::string::npos) return false;
    name = source.substr(sep + 1);
    return true;
}

std::vector<std::string> splitRoots(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    // The test includes the end of the text so that the last part is handled as well. Blanks
    // around a part and empty parts are dropped: "/a ; ;/b" gives "/a" and "/b".
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        std::string part = text.substr(start, end - start);
        while (!part.empty() && part.back() == ' ') part.pop_back();
        while (!part.empty() && part.front() == ' ') part.erase(0, 1);
        if (!part.empty()) out.push_back(part);
        start = end + 1;
    }
    return out;
}

// Copies a report file of the job into target (never from anything but the
// file the job wrote, never through a link at the target).
bool copyFile(const std::string& from, const std::string& target) {
    return platform::copyWrittenFile(from, target);
}

// Creates the missing folders from the top down. A failure part way leaves the folders made so far
// in place.
bool makeFolders(const std::string& path) {
    std::string cur;
    size_t start = 0;
    if (!path.empty() && path[0] == '/') cur = "/", start = 1;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue;
        if (part == "..") return false;
        cur += (cur.empty() || cur.back() == '/') ? part : "/" + part;
        // An existing name is accepted at this point even when it is a file; the check after the
        // loop is what makes sure that the whole path ended up as a folder.
        if (::mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return isFolder(path);
}

}  // namespace

copyRpt::copyRpt() = default;
copyRpt::~copyRpt() {
    // Unmounts a share that is still in place when the object goes away; the stored password is
    // wiped after that.
    doRevertToSelf();
    YVSecureWipe(m_password);
}

void copyRpt::setUser(const char* user) {
    m_user = capText(user);
    // Set by the call itself, so even a null or empty user selects the share; doImpersonateUser
    // deals with that case.
    m_mountShare = true;
}
void copyRpt::setPassword(const char* password) {
    // Wiped before the new value is assigned, because an assignment may release the old buffer
    // with its content. The text is the encrypted password and is not capped like the other
    // settings, since a cut text could not be decrypted.
    YVSecureWipe(m_password);
    m_password = password ? password : "";
}
void copyRpt::setDestination(const char* folder) { m_destination = capText(folder); }
void copyRpt::setSourceFileName(const char* source) { m_sourceFile = capText(source); }
void copyRpt::setMountPath(std::string path) { m_mountPath = std::move(path); }

// Walks the path part by part and then compares it with the configured roots. The text in why is
// set when the folder is refused.
bool copyRpt::isAllowedLocalFolder(const std::string& folder, std::string& why) {
    if (folder.empty() || folder[0] != '/') {
        why = "not an absolute path";
        return false;
    }
    // Every part must be a real folder, not a link, and no part may be "." or "..".
    std::string cur;
    size_t start = 1;
    while (start <= folder.size()) {
        size_t end = folder.find('/', start);
        if (end == std::string::npos) end = folder.size();
        std::string part = folder.substr(start, end - start);
        start = end + 1;
        // Doubled and trailing slashes give empty parts. Skipping them leaves cur in a normal
        // form, "/a//b/" as "/a/b", which the comparison with the roots relies on.
        if (part.empty()) continue;
        if (part == "." || part == "..") {
            why = "the path holds \".\" or \"..\"";
            return false;
        }
        cur += "/" + part;
        struct stat st {};
        // lstat looks at the link itself; with stat the test for a link below would not match.
        if (::lstat(cur.c_str(), &st) != 0) {
            why = "it does not exist";
            return false;
        }
        if (S_ISLNK(st.st_mode)) {
            why = "it passes through a symbolic link";
            return false;
        }
        if (!S_ISDIR(st.st_mode)) {
            why = "it is not a folder";
            return false;
        }
    }
    // For "/" alone the loop finds no part and cur is still empty.
    if (cur.empty()) cur = "/";
    std::string roots;
    YVPlatformInfo().getString("Reports", "sSaveToLocationRoots", roots);
    for (const std::string& root : splitRoots(roots)) {
        char real[PATH_MAX];
        // A root may itself pass through links, so it is resolved before it is compared with cur,
        // which was just shown to hold none. A root that cannot be resolved is skipped, and
        // without a usable root every folder is refused.
        if (!::realpath(root.c_str(), real)) continue;
        std::string r = real;
        // The character behind the matching part has to be "/": root "/data/rep" admits
        // "/data/rep/x" but not "/data/report". Root "/" already ends in the separator and is let
        // through separately.
        if (cur == r ||
            (cur.size() > r.size() && cur.compare(0, r.size(), r) == 0 && (r == "/" || cur[r.size()] == '/')))
            return true;
    }
    why = "it is outside the folders allowed by [Reports] sSaveToLocationRoots";
    return false;
}

bool copyRpt::getReportName(const std::string& source, std::string& localFile) {
    const char* focus = YVPI_Focus::getFocus();
    YVPI_PlatformBase base;
    if (!focus || !*focus || base.setFocus(focus) == 0) return false;
    std::string software = base.getSoftwareDirectory();
    if (software.empty()) return false;
    std::string name;
    if (!nameAfterSeparator(source, name) || !safeComponent(name)) return false;
    localFile = platform::joinPath(platform::joinPath(software, "Reports"), name);
    return true;
}

// Gives one of three targets: the source's name below the mount path, the source's name in a local
// folder, or the local destination itself when that names a file.
bool copyRpt::getTargetFile(const char* source, std::string& target) {
    EvDebug log;
    std::string folder = m_mountShare ? m_mountPath : m_destination;
    if (m_mountShare) {
        // The folder at the mount path can exist without a mount. Without the test of m_mounted
        // the report would then land on the local disk instead of the share.
        if (!m_mounted || !isFolder(folder)) {
            log.error("copyRpt::getTargetFile", "The mount path [%s] is not a folder.", folder.c_str());
            return false;
        }
    } else {
        std::string why;
        struct stat st {};
        // lstat, so a link at the destination is neither missing nor a regular file and goes to
        // isAllowedLocalFolder, which refuses it.
        const bool exists = ::lstat(folder.c_str(), &st) == 0;
        // A name that does not exist yet is taken as a file: with "/out" present and "/out/new"
        // missing, the report is written to a file "new" in "/out", not into a new folder.
        if (!exists || S_ISREG(st.st_mode)) {
            // Not a folder: the destination names the target file itself,
            // in a folder that the rule allows.
            const size_t slash = folder.find_last_of('/');
            // A file directly below the root has its only slash at 0, where the cut would leave an
            // empty parent.
            const std::string parent = slash == 0 ? std::string("/") : folder.substr(0, slash);
            if (slash == std::string::npos || !safeComponent(folder.substr(slash + 1))) {
                why = "it does not name a file";
            } else if (isAllowedLocalFolder(parent, why)) {
                target = folder;
                return true;
            }
        } else if (isAllowedLocalFolder(folder, why)) {
            why.clear();
        }
        if (!why.empty()) {
            log.error("copyRpt::getTargetFile",
                      "The destination [%s] is refused: %s (allowed are the folders of [Reports] "
                      "sSaveToLocationRoots).",
                      folder.c_str(), why.c_str());
            return false;
        }
    }
    std::string name;
    // A source without a separator is used as the name itself. Only a null source gets the name
    // made from time and process id; an empty one is refused by safeComponent.
    if (source) {
        if (!nameAfterSeparator(source, name)) name = source;
        if (!safeComponent(name)) return false;
    } else {
        char buf[128];
        std::snprintf(buf, sizeof buf, "%s_error_%lld_%d.txt", "TavolyReport",
                      static_cast<long long>(std::time(nullptr)), static_cast<int>(::getpid()));
        name = buf;
    }
    target = platform::joinPath(folder, name);
    return true;
}

// Mounts the share when one is selected and not mounted yet. For a local destination or an
// existing mount it returns success at once, so it can be called before every step.
int copyRpt::doImpersonateUser() {
    EvDebug log;
    const char* fn = "copyRpt::doImpersonateUser";
    if (!m_mountShare) return GEN_REP_SUCCESS;
    if (m_mounted) return GEN_REP_SUCCESS;
    // This call reports the missing user, while the cleared flag makes later calls treat the
    // destination as a local path until setUser is called again.
    if (m_user.empty()) {
        log.debugLvl(6, fn, "No user name detected, Impersonate User is being disabled");
        m_mountShare = false;
        return GEN_REP_COPY_NO_USER;
    }
    std::string user = m_user;
    size_t bs = user.find('\\');
    if (bs != std::string::npos) user = user.substr(bs + 1);
    if (!FileShareAutoMount::IsValidUserName(user)) {
        log.error(fn, "The share user name holds characters that are not allowed.");
        return GEN_REP_COPY_MOUNT_FAILED;
    }
    FileShareAutoMount::Credentials creds;
    creds.user = user;
    if (m_password.empty()) {
        log.debugLvl(6, fn, "No user password detected");
    } else {
        YVSecureText clear;
        if (!YVPassword::decrypt(m_password, clear)) {
            log.debugLvl(6, fn, "Cannot Decrypt password");
            return GEN_REP_COPY_PASSWORD;
        }
        // From here on creds holds the password in clear, so every way out of the function has to
        // wipe it, as the two below do.
        creds.password = clear.str();
    }
    // An existing folder is used as it is; otherwise one level is created, open to the owner only,
    // and its parent has to exist.
    if (!isFolder(m_mountPath) && (m_mountPath.empty() || ::mkdir(m_mountPath.c_str(), 0700) != 0)) {
        YVSecureWipe(creds.password);
        return GEN_REP_FOLDER_ERROR;
    }
    CJyError err = FileShareAutoMount::mount(m_destination, m_mountPath, "cifs", creds, "", true,
                                             FileShareAutoMount::FIX_MOUNT_OPTIONS);
    YVSecureWipe(creds.password);
    if (err.IsError()) {
        log.error(fn, "Failed to mount path [%s] with error=%s", m_destination.c_str(), err.GetErrorText().c_str());
        return GEN_REP_COPY_MOUNT_FAILED;
    }
    m_mounted = true;
    return GEN_REP_SUCCESS;
}

void copyRpt::doRevertToSelf() {
    if (!m_mounted) return;
    // Cleared before the unmount is tried, so a failed unmount is logged once and not tried again
    // by the next call or the destructor.
    m_mounted = false;
    CJyError err = FileShareAutoMount::unmount(m_mountPath);
    if (err.IsError()) {
        EvDebug log;
        log.error("copyRpt::doRevertToSelf", "Failed to unmount path [%s] with error=%s", m_mountPath.c_str(),
                  err.GetErrorText().c_str());
    }
}

// Converts the status to int for the other overload and writes the result back, on failure as
// well.
bool copyRpt::copy(genRepStatus& status, int messageId) {
    int value = static_cast<int>(status);
    bool ok = copy(value, messageId);
    status = static_cast<genRepStatus>(value);
    return ok;
}

// The status is both input and output. Success on entry means that the report is to be copied;
// another value means that the text of messageId is written to the target instead, and the status
// then keeps its value if the writing works.
bool copyRpt::copy(int& status, int messageId) {
    EvDebug log;
    const char* fn = "copyRpt::copy";
    m_lastFailure.clear();
    std::string localFile;
    if (status == GEN_REP_SUCCESS) {
        // Drops a mount that is still in place, so that the copy below mounts the destination with
        // the current settings.
        doRevertToSelf();
        if (!getReportName(m_sourceFile, localFile)) {
            log.error(fn, "Failed to get report name by url [%s]", m_sourceFile.c_str());
            status = GEN_REP_COPY_LOCAL_NAME;
            doRevertToSelf();
            return false;
        }
    }
    int rc = doImpersonateUser();
    if (rc != GEN_REP_SUCCESS) {
        status = rc;
        log.error(fn, "Failed to doImpersonateUser with error %lu", static_cast<unsigned long>(errno));
        doRevertToSelf();
        return false;
    }
    std::string target;
    if (!getTargetFile(m_sourceFile.c_str(), target)) {
        log.error(fn, "Failed to get targ file name with error %lu", static_cast<unsigned long>(errno));
        status = GEN_REP_COPY_TARGET_NAME;
        doRevertToSelf();
        return false;
    }
    bool result = true;
    // Three cases follow: writing the failure text, a report file that cannot be opened, and the
    // copy itself. Opening the source first is what tells a source failure, GEN_REP_COPY_FAILED,
    // from a target failure, GEN_REP_COPY_TARGET_WRITE.
    if (status != GEN_REP_SUCCESS) {
        int fd = platform::openForWrite(target, platform::WriteOpen::Replace);
        if (fd < 0) {
            log.error(fn, "Fail to open file [%s] with error %d", target.c_str(), errno);
            status = GEN_REP_COPY_TARGET_WRITE;
            doRevertToSelf();
            return false;
        }
        EvEvent ev;
        char text[5000];
        ev.evPrintf(static_cast<uint32_t>(messageId), text, sizeof text, 0);
        bool written = platform::writeAll(fd, text, std::strlen(text));
        // The result of close counts too, because a write error, on a network mount above all, may
        // show only then.
        if (::close(fd) != 0) written = false;
        if (!written) {
            log.error(fn, "Fail to write file [%s] with error %d", target.c_str(), errno);
            status = GEN_REP_COPY_TARGET_WRITE;
            result = false;
        }
    } else if (platform::UniqueFd source(platform::openWrittenForRead(localFile)); !source) {
        // The report file itself is refused (a link or another file at its
        // name): nothing of the destination was touched.
        const int err = errno;
        // The error number was saved first, since building texts and logging can change errno.
        // This text carries the file name alone; the full path goes to the log.
        m_lastFailure = "the report file [" + localFile.substr(localFile.find_last_of('/') + 1) +
                        "] was refused: " + platform::readRefusal(err);
        log.error(fn, "Refused to copy report file [%s] to [%s]: %s", localFile.c_str(), target.c_str(),
                  platform::readRefusal(err).c_str());
        status = GEN_REP_COPY_FAILED;
        result = false;
    } else if (!copyFile(localFile, target)) {
        // A copy that did not happen is a failure of the delivery step.
        const int err = errno;
        m_lastFailure = "the destination file could not be written: " + platform::readRefusal(err);
        log.error(fn, "Failed to copy report file [%s] to [%s]. Error[%lu] %s", localFile.c_str(), target.c_str(),
                  static_cast<unsigned long>(err), platform::readRefusal(err).c_str());
        status = GEN_REP_COPY_TARGET_WRITE;
        result = false;
    }
    doRevertToSelf();
    return result;
}

// Turns a folder given by its destination name into the path to work on. With destination
// "\\srv\rep" mounted at "/mnt/r", the folder "\\srv\rep\old" becomes "/mnt/r/old"; without a
// share the text is kept apart from its separators.
bool copyRpt::localFolderOf(const std::string& folder, std::string& local, std::string& why) const {
    local = folder;
    if (m_mountShare && !m_mountPath.empty()) {
        // On the share: the part below the destination, under the mount point.
        std::string dest = m_destination;
        while (dest.size() > 1 && (dest.back() == '/' || dest.back() == '\\')) dest.pop_back();
        // The match has to end at a separator, so "\\srv\rep2" is not taken for a folder on
        // "\\srv\rep".
        if (dest.empty() || folder.compare(0, dest.size(), dest) != 0 ||
            (folder.size() > dest.size() && folder[dest.size()] != '/' && folder[dest.size()] != '\\')) {
            why = "the folder is not on the destination share";
            return false;
        }
        local = m_mountPath + folder.substr(dest.size());
    }
    // Done before the parts are checked, so that a ".." between backslashes is found as a part of
    // its own.
    for (size_t p = 0; (p = local.find('\\', p)) != std::string::npos;) local[p] = '/';
    size_t start = 0;
    while (start <= local.size()) {
        size_t end = local.find('/', start);
        if (end == std::string::npos) end = local.size();
        const std::string part = local.substr(start, end - start);
        if (part == "." || part == "..") {
            why = "the path holds \".\" or \"..\"";
            return false;
        }
        start = end + 1;
    }
    return true;
}

bool copyRpt::createReportDirectory(const char* folderText) {
    EvDebug log;
    const char* fn = "copyRpt::createReportDirectory";
    std::string folder = folderText ? folderText : "";
    if (doImpersonateUser() != 0) {
        log.debugLvl(6, fn, "Failed to doImpersonateUser with error %lu", static_cast<unsigned long>(errno));
        return false;
    }
    std::string made, why;
    if (!localFolderOf(folder, made, why)) {
        log.debugLvl(6, fn, "Failed to create report directory [%s] on the alternative server with error %s",
                     folder.c_str(), why.c_str());
        doRevertToSelf();
        return false;
    }
    if (!m_mountShare) {
        // A local folder: the nearest existing folder on its way must be an
        // allowed destination before anything is created below it.
        std::string existing = made;
        struct stat st {};
        // Goes up until something exists: for "/out/a/b" with only "/out" present, "/out" is
        // checked. A relative path without an existing part ends empty and is refused as not
        // absolute.
        while (existing.size() > 1 && ::lstat(existing.c_str(), &st) != 0) {
            size_t slash = existing.find_last_of('/');
            existing = slash == std::string::npos ? std::string() : (slash == 0 ? "/" : existing.substr(0, slash));
        }
        if (!isAllowedLocalFolder(existing, why)) {
            log.error(fn, "The report directory [%s] is refused: %s.", folder.c_str(), why.c_str());
            doRevertToSelf();
            return false;
        }
    }
    // A folder that already exists counts as success, so repeated calls do no harm.
    if (!isFolder(made) && !makeFolders(made)) {
        log.debugLvl(6, fn, "Failed to create report directory [%s] on the alternative server with error %s",
                     folder.c_str(), std::strerror(errno));
        doRevertToSelf();
        return false;
    }
    doRevertToSelf();
    return true;
}

void copyRpt::cleanUpOldReports(const char* folderText, int days) {
    EvDebug log;
    const char* fn = "copyRpt::cleanUpOldReports";
    std::string folder = folderText ? folderText : "";
    MDLock lock("REPORT_CLEANUP");
    if (doImpersonateUser() != 0) {
        log.debugLvl(6, fn, "Failed to doImpersonateUser with error %lu", static_cast<unsigned long>(errno));
        return;
    }
    log.debugLvl(6, fn, "Waiting for the lock [%s].", "REPORT_CLEANUP");
    // The lock is waited for without a limit, and the share stays mounted meanwhile. From here on
    // every way out has to release the lock as well as the mount.
    lock.set(MDLock::kInfinite);
    // The folder on the share is reached through the mount point; a local
    // folder must be an allowed destination.
    std::string local, why;
    // The roots apply to local folders only. On a share, localFolderOf has already tied the folder
    // to the mounted destination.
    if (!localFolderOf(folder, local, why) || (!m_mountShare && !isAllowedLocalFolder(local, why))) {
        log.error(fn, "The folder [%s] is refused for the removal of old reports: %s.", folder.c_str(), why.c_str());
        lock.unset();
        doRevertToSelf();
        return;
    }
    // Only the files directly in the folder: no sub-folders, no links.
    int dfd = ::open(local.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = dfd >= 0 ? ::fdopendir(dfd) : nullptr;
    // After a successful fdopendir the descriptor belongs to dir and closedir closes it; only when
    // that call failed does it have to be closed here.
    if (!dir && dfd >= 0) ::close(dfd);
    if (dir) {
        long long now = static_cast<long long>(std::time(nullptr));
        // A negative number of days counts as 0. For 7 days the limit is 604800 seconds, and a
        // file of exactly that age stays because the comparison is strict.
        long long limit = static_cast<long long>(days < 0 ? 0 : days) * 86400LL;
        while (dirent* e = ::readdir(dir)) {
            std::string name = e->d_name;
            // Names without a "." are passed over, so files without an extension stay however old
            // they are.
            if (name == "." || name == ".." || name.find('.') == std::string::npos) continue;
            struct stat st {};
            // Looked up through the open folder, so the check and the removal below act in the
            // same folder even if its path is renamed meanwhile.
            if (::fstatat(dfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
            if (now - static_cast<long long>(st.st_mtime) > limit) {
                // A file that cannot be removed is logged and the loop goes on with the next one.
                if (::unlinkat(dfd, name.c_str(), 0) != 0)
                    log.debugLvl(6, fn, "%s: Cannot Cleanup Report file ", platform::joinPath(local, name).c_str());
            }
        }
        ::closedir(dir);
    }
    lock.unset();
    doRevertToSelf();
}
