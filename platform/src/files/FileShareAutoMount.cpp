/*
 * Attaches a file share to a mount point by means of a symbolic link. mount() checks its
 * arguments, maps the share to a folder below a configured root, passes the credentials through a
 * short-lived private file, and then replaces the empty mount point with a link to that folder.
 * unmount() removes the link and puts an empty folder back. The table of mounts and the last user
 * name live in this process only, under one mutex, so unmount() knows just the mounts made since
 * the process started.
 */
#include "FileShareAutoMount.h"
#include "YvFileOpen.h"

#include "EvDebug.h"
#include "YVPassword.h"
#include "YVPlatformInfo.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace {

// Guards g_lastUser and the table behind mounts(). mounts() does not lock by itself, so its
// callers must hold this.
std::mutex g_lock;
std::string g_lastUser;
std::map<std::string, std::string>& mounts() {  // mount point -> local share folder
    static std::map<std::string, std::string> m;
    return m;
}

// A folder that cannot be opened counts as not empty, so mount() refuses it.
bool isEmptyFolder(const std::string& path) {
    DIR* d = ::opendir(path.c_str());
    if (!d) return false;
    bool empty = true;
    while (dirent* e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) {
            empty = false;
            break;
        }
    }
    ::closedir(d);
    return empty;
}

bool writeAll(int fd, const std::string& text) {
    size_t put = 0;
    while (put < text.size()) {
        ssize_t n = ::write(fd, text.data() + put, text.size() - put);
        // An interrupted write is repeated, and a short one goes on from put.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        put += static_cast<size_t>(n);
    }
    return true;
}

// Writes the credentials file; returns its path ("" on failure) and the
// private folder holding it.
std::string writeCredentialsFile(const FileShareAutoMount::Credentials& c, std::string& folder) {
    // A private folder (mkdtemp makes it 0700) in the installation's base home.
    std::string base = YVPI_PlatformBase().getBaseHomeDirectory();
    if (base.empty()) base = "/tmp";
    ::mkdir(base.c_str(), 0755);
    std::string t = platform::joinPath(base, "yvcifs-XXXXXX");
    // mkdtemp writes the generated name over the X characters, so it needs a writable, terminated
    // buffer.
    std::vector<char> tmpl(t.begin(), t.end());
    tmpl.push_back('\0');
    if (!::mkdtemp(tmpl.data())) return {};
    folder = tmpl.data();
    std::string path = folder + "/credentials";
    // Own adds O_EXCL, so the open fails if the name exists already; 0600 satisfies the permission
    // check in readCredentialsUser.
    int fd = platform::openForWrite(path, platform::WriteOpen::Own, 0600);
    if (fd < 0) {
        ::rmdir(folder.c_str());
        return {};
    }
    // Each line is one field. mount() refuses line breaks in all three values, so none of them can
    // add a field.
    std::string text = "username=" + c.user + "\npassword=" + c.password + "\n";
    if (!c.domain.empty()) text += "domain=" + c.domain + "\n";
    bool ok = writeAll(fd, text);
    // The text holds the password, so it is wiped before the result is looked at, on success and
    // failure alike.
    YVSecureWipe(text);
    ::close(fd);
    if (!ok) {
        ::unlink(path.c_str());
        ::rmdir(folder.c_str());
        return {};
    }
    return path;
}

void removeCredentialsFile(const std::string& path, const std::string& folder) {
    // An empty path means writeCredentialsFile failed, and it has then removed its folder already.
    if (path.empty()) return;
    // Opened without O_TRUNC so that the zeros go over the existing length; O_NOFOLLOW keeps them
    // from landing in the target of a link.
    int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_size > 0) {
            std::string zeros(static_cast<size_t>(st.st_size), '\0');
            writeAll(fd, zeros);
            ::fsync(fd);
        }
        ::close(fd);
    }
    ::unlink(path.c_str());
    ::rmdir(folder.c_str());
}

// The stand-in's mount helper: reads the credentials file as mount.cifs would.
bool readCredentialsUser(const std::string& path, std::string& user) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // Any group or other permission bit refuses the file: 0600 passes, while 0640 leaves 040 and
    // fails.
    bool ok = ::fstat(fd, &st) == 0 && (st.st_mode & 077) == 0;
    std::string text;
    char buf[512];
    ssize_t n;
    while (ok && (n = ::read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
    ::close(fd);
    // In "username=ann" the line break is at 12, so 12 - 9 = 3 characters are taken. Without that
    // first line user stays unchanged and the result is still true; mount() catches this by
    // comparing the names.
    if (ok && text.compare(0, 9, "username=") == 0) user = text.substr(9, text.find('\n') - 9);
    YVSecureWipe(text);
    return ok;
}

}  // namespace

// Also applied to domains. The limit counts bytes, and bytes from 0x80 up pass, so UTF-8 names are
// accepted.
bool FileShareAutoMount::IsValidUserName(const std::string& user) {
    if (user.empty() || user.size() > 256) return false;
    for (unsigned char c : user) {
        if (c < 0x20 || c == 0x7f || c == ',' || c == '=') return false;
    }
    return true;
}

// Separate arguments need no shell quoting, and the options carry only the path of the credentials
// file, not the password.
std::vector<std::string> FileShareAutoMount::MountCommand(const std::string& share, const std::string& mountPoint,
                                                          const std::string& fsType, const std::string& credentialsFile,
                                                          const std::string& options) {
    std::string opts = "credentials=" + credentialsFile;
    if (!options.empty()) opts += "," + options;
    return {"mount", "-t", fsType, share, mountPoint, "-o", opts};
}

// Accepts both slash styles: "\\srv\data\x" becomes srv, data and x below the configured root. At
// least a server and a share name are needed, so "//srv" gives an empty string, as does a missing
// root setting.
std::string FileShareAutoMount::LocalShareFolder(const std::string& share) {
    std::string root;
    if (!YVPlatformInfo().getString("FileShare", "dLocalShareRoot", root) || root.empty()) return {};
    std::string s = share;
    for (auto& c : s) {
        if (c == '\\') c = '/';
    }
    if (s.compare(0, 2, "//") != 0) return {};
    std::string folder = root;
    size_t start = 2;
    int parts = 0;
    while (start < s.size()) {
        size_t end = s.find('/', start);
        if (end == std::string::npos) end = s.size();
        std::string part = s.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue;
        // Refused rather than skipped, since ".." could lead out of the root.
        if (part == "." || part == "..") return {};
        for (unsigned char c : part) {
            if (c < 0x20) return {};
        }
        folder = platform::joinPath(folder, part);
        ++parts;
    }
    return parts >= 2 ? folder : std::string();
}

CJyError FileShareAutoMount::mount(const std::string& share, const std::string& mountPoint, const std::string& fsType,
                                   const Credentials& credentials, const std::string& options, bool, int) {
    if (fsType != "cifs") return CJyError::Error("Unsupported file system [" + fsType + "]");
    if (!IsValidUserName(credentials.user)) return CJyError::Error("Invalid user name for the share");
    if (!credentials.domain.empty() && !IsValidUserName(credentials.domain))
        return CJyError::Error("Invalid domain name for the share");
    if (credentials.password.find_first_of("\r\n") != std::string::npos)
        return CJyError::Error("Invalid password for the share");
    // These are plain substring matches, so an option such as "multiuser" is refused as well.
    if (options.find("credentials=") != std::string::npos || options.find("password") != std::string::npos ||
        options.find("user") != std::string::npos || options.find_first_of("\r\n") != std::string::npos)
        return CJyError::Error("Credentials are not accepted in mount options");
    std::string local = LocalShareFolder(share);
    if (local.empty()) return CJyError::Error("The share [" + share + "] cannot be reached");

    // Held from the duplicate check to the table update, so two calls for one mount point cannot
    // both succeed.
    std::lock_guard<std::mutex> g(g_lock);
    if (mounts().count(mountPoint)) return CJyError::Error("Something is mounted on [" + mountPoint + "] already");
    struct stat st {};
    // lstat does not follow links, so a symbolic link at the mount point is refused even when it
    // leads to an empty folder.
    if (::lstat(mountPoint.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || !isEmptyFolder(mountPoint))
        return CJyError::Error("The mount point [" + mountPoint + "] is not an empty folder");

    std::string credFolder;
    std::string credFile = writeCredentialsFile(credentials, credFolder);
    if (credFile.empty()) return CJyError::Error("Cannot write the credentials file");
    std::vector<std::string> argv = MountCommand(share, mountPoint, fsType, credFile, options);
    (void)argv;  // what the real mount runs; the stand-in does its work below
    std::string user;
    bool credsOk = readCredentialsUser(credFile, user) && user == credentials.user;
    // Removed before the outcome is checked, so the early returns below need no cleanup of their
    // own.
    removeCredentialsFile(credFile, credFolder);
    if (!credsOk) return CJyError::Error("The credentials file could not be read");

    struct stat sst {};
    // Checked while the mount point is still untouched, so a missing share leaves it as it was.
    if (::stat(local.c_str(), &sst) != 0 || !S_ISDIR(sst.st_mode))
        return CJyError::Error("The share [" + share + "] does not exist");
    // The link needs the name to be free. rmdir fails on a folder that has gained an entry since
    // the check, so nothing in it is lost.
    if (::rmdir(mountPoint.c_str()) != 0)
        return CJyError::Error("Cannot use the mount point: " + std::string(std::strerror(errno)));
    if (::symlink(local.c_str(), mountPoint.c_str()) != 0) {
        // Saved first, because the mkdir that restores the mount point may change errno.
        int err = errno;
        ::mkdir(mountPoint.c_str(), 0700);
        return CJyError::Error("Cannot mount: " + std::string(std::strerror(err)));
    }
    mounts()[mountPoint] = local;
    g_lastUser = user;
    return CJyError::Success();
}

std::string FileShareAutoMount::LastMountUser() {
    std::lock_guard<std::mutex> g(g_lock);
    return g_lastUser;
}

CJyError FileShareAutoMount::unmount(const std::string& mountPoint) {
    std::lock_guard<std::mutex> g(g_lock);
    // Looked up by exact text, so the caller must spell the path as it did for mount().
    auto it = mounts().find(mountPoint);
    if (it == mounts().end()) return CJyError::Error("Nothing is mounted on [" + mountPoint + "]");
    struct stat st {};
    // Only a link is removed; anything else found under the name stays.
    if (::lstat(mountPoint.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) ::unlink(mountPoint.c_str());
    mounts().erase(it);
    // An existing entry is accepted. The mount is already out of the table here, so after a
    // failure a second call reports that nothing is mounted.
    if (::mkdir(mountPoint.c_str(), 0700) != 0 && errno != EEXIST)
        return CJyError::Error("Cannot restore the mount point: " + std::string(std::strerror(errno)));
    return CJyError::Success();
}
