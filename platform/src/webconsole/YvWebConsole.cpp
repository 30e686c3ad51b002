// Web-console stand-ins (see YvWebConsole.h).
#include "YvWebConsole.h"

#include "CNMessageBase.h"
#include "../PlatformQuery.h"
#include "DBtable.h"
#include "EvDebug.h"
#include "YVPlatformInfo.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sstream>

namespace {

// Receive buffer for one row. The column description below repeats the length 1024 and uses the
// offset of url, so the two must change together.
struct ConsoleRow {
    char url[1024] = {0};
};
const DBColumnDesc kConsoleColumn[] = {{"url", 's', 1024, offsetof(ConsoleRow, url)}};

class ConsoleQuery : public platformdb::TableQuery {
public:
    explicit ConsoleQuery(ConsoleRow* row) : TableQuery("APP_WebConsole", "url", kConsoleColumn, 1, row) {}
};

std::string baseHome() { return YVPI_PlatformBase().getBaseHomeDirectory(); }

// Serialises the numbering of readiness requests within this process only.
std::mutex g_readinessLock;

}  // namespace

// Returns 1 on success, even with no address found, and 0 when the table cannot be read. Addresses
// are gathered in a separate vector, so a read that fails half-way leaves the caller's list empty.
int GetWebConsoleURLList(std::vector<std::string>& list, int kind, long long webServerId, long long companyId) {
    list.clear();
    std::vector<std::string> found;
    YVPlatformInfo info;
    std::string fixed;
    // A configured list replaces the table altogether. It is split at semicolons, and "a;;b" gives
    // two entries.
    if (info.getString("WebConsole", "sConsoleURLs", fixed) && !fixed.empty()) {
        std::stringstream ss(fixed);
        std::string one;
        while (std::getline(ss, one, ';')) {
            if (!one.empty()) found.push_back(one);
        }
    } else {
        ConsoleRow row;
        ConsoleQuery q(&row);
        // -1 stands for any web server, so only the company narrows the query.
        if (webServerId == -1) {
            q.setWhere("companyId = ?");
            q.setWhereValues({DBBindValue::ofInt(companyId)});
        } else {
            q.setWhere("webServerId = ? AND companyId = ?");
            q.setWhereValues({DBBindValue::ofInt(webServerId), DBBindValue::ofInt(companyId)});
        }
        q.setOrderBy("consoleOrder, url");
        int count = 0;
        int rc = 0;
        while ((rc = q.getNextRow(&row, &count)) == 0) found.push_back(row.url);
        // Running out of rows is the normal end of the loop; another code means the read broke
        // off.
        if (rc != DB_NO_DATA) return 0;
    }
    for (auto& url : found) {
        while (!url.empty() && url.back() == '/') url.pop_back();
        // Trailing slashes are stripped first, so kind 1 ends in exactly one: "host/app//" becomes
        // "host/app/", and "host/app" for other kinds.
        list.push_back(kind == 1 ? url + "/" : url);
    }
    return 1;
}

std::string GetZSDKToken(long long userId) {
    YVPlatformInfo info;
    std::string path;
    if (!info.getString("WebConsole", "sTokenFile", path) || path.empty())
        path = platform::joinPath(baseHome(), "webconsole_tokens");
    // O_NOFOLLOW refuses a symbolic link as the last path component. The checks that follow use
    // the open descriptor, so they apply to the very file that is read.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return "";
    struct stat st {};
    std::string text;
    // No permission bit for group or others may be set: 0640 & 077 leaves 040 and is refused,
    // while 0600 and 0400 pass. Files of 1 MiB or more are refused too.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) == 0 && st.st_size < (1 << 20)) {
        char buf[4096];
        ssize_t n;
        while ((n = ::read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
    } else {
        EvDebug().error("GetZSDKToken", "The token file [%s] is not a private regular file (mode 0600); no token.",
                        path.c_str());
    }
    ::close(fd);
    std::stringstream ss(text);
    std::string line;
    while (std::getline(ss, line)) {
        std::stringstream ls(line);
        long long id = 0;
        std::string token;
        // A line holds an id and a token separated by white space. Lines that do not parse are
        // skipped, and the first match wins.
        if (ls >> id >> token && id == userId) return token;
    }
    return "";
}

int HSHCReadiness::startHSClientCheck(const std::string& xml) {
    std::lock_guard<std::mutex> guard(g_readinessLock);
    const std::string folder = platform::joinPath(baseHome(), "Readiness");
    if (!platform::makeFolders(folder)) return -1;
    // The next number follows the unbroken run of recorded files: with requests 1 and 2 present
    // this gives 3. It must be worked out under the lock, or two threads could pick the same one.
    int id = static_cast<int>(recordedRequests().size()) + 1;
    const std::string path = platform::joinPath(folder, "request_" + std::to_string(id) + ".xml");
    // The lock does not reach other processes; O_EXCL makes the open fail if one of them created
    // this number first.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    const std::string text = std::to_string(m_userId) + "\n" + CNRedactXml(xml);
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // close() stands first so that it runs even after a failed write; its own error also counts,
    // as it may report data that was not stored.
    ok = ::close(fd) == 0 && ok;
    // A partial file left behind would be read back as a real request and use up its number.
    if (!ok) {
        ::unlink(path.c_str());
        return -1;
    }
    return id;
}

std::vector<HSHCReadiness::Recorded> HSHCReadiness::recordedRequests() {
    std::vector<Recorded> out;
    const std::string folder = platform::joinPath(baseHome(), "Readiness");
    for (int id = 1;; ++id) {
        std::string text;
        // Reading stops at the first number that cannot be read, so files after a gap are not
        // returned.
        if (!platform::readWholeFile(platform::joinPath(folder, "request_" + std::to_string(id) + ".xml"), text)) break;
        Recorded r;
        r.requestId = id;
        // The first line is the user id and the rest is the XML: "42", a newline and "abc" give
        // user 42 and the text abc. Without a newline the whole text is taken as the id and the
        // XML stays empty.
        const size_t nl = text.find('\n');
        r.userId = std::atoll(text.substr(0, nl).c_str());
        r.xml = nl == std::string::npos ? "" : text.substr(nl + 1);
        out.push_back(std::move(r));
    }
    return out;
}
