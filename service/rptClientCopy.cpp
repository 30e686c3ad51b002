// Copy of a report to a client machine: the per-client folder stand-in.
#include "rptClientCopy.h"
#include "YvText.h"
#include "YvFileOpen.h"
#include "YvFileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

#include "Db/Tbl/APP_Client.h"
#include "YVPlatformInfo.h"

namespace rptclient {

namespace {

// Each replaced byte gives one underscore and bytes from 0x80 up pass unchanged, so UTF-8
// characters stay whole. Changing the first dot is enough to rule out "." and "..": "../x" becomes
// "_._x". Empty text stays empty, and copyToClient refuses that for the client and the file name.
std::string safeComponent(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c == '/' || c == '\\' || c == ':' || c < 0x20 || c == 0x7f)
            out += '_';
        else
            out += static_cast<char>(c);
    }
    while (!out.empty() && out[0] == '.') out[0] = '_';
    // 255 bytes is the usual limit for one file name on Linux.
    platform::utf8Cut(out, 255);
    return out;
}

// Opens (creating when missing) the folder name below the folder descriptor
// dir, never through a link.  -1 on failure.
int openFolderAt(int dir, const std::string& name) {
    // A name that exists passes here even when it is a plain file; O_DIRECTORY in the open below
    // then refuses it.
    if (::mkdirat(dir, name.c_str(), 0750) != 0 && errno != EEXIST) return -1;
    return ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

}  // namespace

std::string safeClientName(const std::string& name) { return safeComponent(name); }

// Splits at slashes of both kinds and cleans each part by itself, so the only separators in
// relative are the ones added here. "C:\Reports\Q1" gives "C/Reports/Q1"; an empty destination
// gives "" and true. After false, relative can still hold the parts before the refused one.
bool mapDestination(const std::string& destination, std::string& relative) {
    relative.clear();
    std::string d = destination;
    for (char& c : d)
        if (c == '\\') c = '/';
    // Must come before the split: safeComponent would otherwise turn the colon into an underscore
    // and the folder would be "C_".
    if (d.size() >= 2 && std::isalpha(static_cast<unsigned char>(d[0])) && d[1] == ':')
        d = d.substr(0, 1) + d.substr(2);
    size_t start = 0;
    // An empty rest after a final slash is visited and dropped. The last part sets start to size +
    // 1, which ends the loop.
    while (start <= d.size()) {
        size_t end = d.find('/', start);
        if (end == std::string::npos) end = d.size();
        std::string part = d.substr(start, end - start);
        // Tested on the raw part, because safeComponent would turn ".." into "_." and hide it from
        // this check.
        if (part == "." || part == "..") return false;
        if (!part.empty()) {
            if (!relative.empty()) relative += '/';
            relative += safeComponent(part);
        }
        start = end + 1;
    }
    return true;
}

bool prepare(const std::string& file, bool localReport, const std::string& reportsDir, const std::string& destination,
             Request& request, std::string& why) {
    request = Request();
    size_t slash = file.rfind('/');
    if (slash == std::string::npos || slash + 1 == file.size()) {
        why = "Invalid file name [" + file + "]";
        return false;
    }
    request.fileName = file.substr(slash + 1);
    // Built before the destination can replace fileName below, so the source keeps its own name
    // while the copy takes the new one.
    request.sourceFile = localReport ? file : reportsDir + "/" + request.fileName;
    request.destination = destination;
    size_t dslash = destination.rfind('/');
    if (dslash != std::string::npos && dslash + 1 < destination.size()) {
        std::string last = destination.substr(dslash + 1);
        bool namesFile = false;
        // The dot needs a character on both sides: "C:/Out/Weekly.pdf" splits into folder "C:/Out"
        // and file "Weekly.pdf", while ".cache" and "Weekly." remain folders.
        for (size_t i = 1; i + 1 < last.size(); ++i)
            if (last[i] == '.') namesFile = true;
        if (namesFile) {
            request.fileName = safeComponent(last);
            request.renamed = true;
            request.destination = destination.substr(0, dslash);
        }
    }
    return true;
}

// The source is opened first, so an unreadable report fails before any new file exists. From
// mkostemp on, a failed copy unlinks the new file, and staged stays empty unless everything
// succeeded.
bool stageCopy(const std::string& source, const std::string& folder, std::string& staged, std::string& why) {
    staged.clear();
    // The report once, as the file the job wrote; copied from that descriptor.
    int in = platform::openWrittenForRead(source);
    if (in < 0) {
        why = "cannot read [" + source + "]: " + platform::readRefusal(errno);
        return false;
    }
    // mkostemp creates with O_CREAT | O_EXCL and mode 0600: an existing name
    // (a link included) is never opened.
    std::string path = platform::joinPath(folder, ".clientcopy_XXXXXX");
    // mkostemp writes the chosen name over the X characters, so it needs a writable buffer with
    // its own zero byte.
    std::vector<char> name(path.begin(), path.end());
    name.push_back('\0');
    int out = ::mkostemp(name.data(), O_CLOEXEC);
    if (out < 0) {
        why = "cannot create a private copy in [" + folder + "]: " + std::strerror(errno);
        ::close(in);
        return false;
    }
    path = name.data();
    platform::noteWrittenFile(path, out);  // read back as the job's own
    char buffer[65536];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            // A signal that interrupts the read is no failure; the same read is tried again.
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (!(ok = platform::writeAll(out, buffer, static_cast<size_t>(n)))) break;
    }
    // Kept before the closes, which can change errno, so the message below can still tell why a
    // read failed.
    const int err = errno;
    ::close(in);
    if (::close(out) != 0) ok = false;
    if (!ok) {
        why = "the private copy of [" + source + "] failed: " + std::strerror(err);
        ::unlink(path.c_str());
        return false;
    }
    staged = path;
    return true;
}

// The name goes in as a bound value, so a quote in it cannot change the condition. hostName is
// written only when exactly one row was read, and can then still be empty.
int clientHostName(const std::string& clientName, std::string& hostName) {
    APP_Client rec(nullptr);
    rec.setIsolationType(4);
    rec.setWhere("name = ?");
    rec.setWhereValues({DBBindValue::ofText(clientName)});
    const int rc = rec.getOneRow(rec.getDataPtr(), false, -1, 0);
    if (rc == DB_MORE_THAN_ONE_ROW) return DB_NO_DATA;  // no one client of that name
    if (rc != 0) return rc;
    hostName = rec.getDataPtr()->net_hostname;
    return hostName.empty() ? DB_NO_DATA : 0;
}

std::string clientsRoot() {
    const char* focus = YVPI_Focus::getFocus();
    if (!focus || !*focus) return "";
    return platform::joinPath(focus, "Clients");
}

// All names are checked before the first folder is made, so a refused request leaves nothing on
// disk. After that the folders are walked, the source is opened, and only then is the target
// opened.
bool copyToClient(const std::string& clientName, const std::string& destination, const std::string& fileName,
                  const std::string& source, std::string& target, std::string& why) {
    const std::string root = clientsRoot();
    const std::string client = safeClientName(clientName);
    std::string relative;
    if (root.empty()) {
        why = "no installation is focused";
        return false;
    }
    if (client.empty()) {
        why = "the client has no name";
        return false;
    }
    if (!mapDestination(destination, relative)) {
        why = "the destination [" + destination + "] is refused";
        return false;
    }
    const std::string name = safeComponent(fileName);
    if (name.empty()) {
        why = "the file has no name";
        return false;
    }
    if (::mkdir(root.c_str(), 0750) != 0 && errno != EEXIST) {
        why = "cannot create [" + root + "]: " + std::strerror(errno);
        return false;
    }
    int dir = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    std::string parts = client + (relative.empty() ? "" : "/" + relative);
    size_t start = 0;
    // Each folder is opened relative to the descriptor of the one before, so replacing a parent by
    // a link during the walk cannot redirect it. For client "web01" and relative "C/Reports" the
    // steps are "web01", "C" and "Reports". A failed step makes dir -1, which ends the loop.
    while (dir >= 0 && start <= parts.size()) {
        size_t end = parts.find('/', start);
        if (end == std::string::npos) end = parts.size();
        int next = openFolderAt(dir, parts.substr(start, end - start));
        ::close(dir);
        dir = next;
        start = end + 1;
    }
    if (dir < 0) {
        why = "cannot create the client folder [" + root + "/" + parts + "]: " + std::strerror(errno);
        return false;
    }
    // The report (or its private snapshot) once, as a file of the job.
    int in = platform::openWrittenForRead(source);
    if (in < 0) {
        why = "cannot read [" + source + "]: " + platform::readRefusal(errno);
        ::close(dir);
        return false;
    }
    int out = platform::openForWriteAt(dir, name, platform::WriteOpen::Replace, 0640);
    ::close(dir);
    if (out < 0) {
        why = "cannot write [" + name + "]: " + std::strerror(errno);
        ::close(in);
        return false;
    }
    char buffer[65536];
    ssize_t n;
    bool ok = true;
    // ok is tested first, so no read follows a failed write. A negative n therefore means the read
    // itself failed, and 0 means the end of the source.
    while (ok && (n = ::read(in, buffer, sizeof buffer)) > 0)
        ok = platform::writeAll(out, buffer, static_cast<size_t>(n));
    if (n < 0) ok = false;
    ::close(in);
    // Some file systems report a failed write only at close, so its result decides too.
    if (::close(out) != 0) ok = false;
    if (!ok) {
        why = "the copy of [" + source + "] failed";
        return false;
    }
    target = root + "/" + parts + "/" + name;
    return true;
}

}  // namespace rptclient
