// Report folder, file names, header files, URLs, the URL walk, and the
// removal of old reports.
//
// File names: a generated name carries the report's title, the thread, the
// job, the process and the time; a name from the task's file-name template
// gets the job id ("yvjobid") and the time ("yvdate") filled in and must be
// ONE file-name component: control characters are dropped, and a template
// that holds "/" or "\" (or is empty, "." or "..") is refused with status
// 18; dots inside a name ("report..v2.html") are part of the name.  The
// report file is created relative to the report folder without following a
// link (O_NOFOLLOW); a generated name is created
// exclusively, so a name that exists already (or whose section files do) is
// a clash and takes the next number free after its time ("-2", "-3", ...,
// however many reports of the job share the second), never a later time.
//
// Clean-up: under the machine-wide lock "REPORT_CLEANUP", entries of the
// report folder older than the retention are removed: plain entries, the
// "remoteClientFiles*" folders with their contents, and the "Mount_*" mount
// folders (unmounted).  Entries are examined with lstat: a link is never
// followed, and no other folder is entered.  An entry whose times cannot be
// read is left alone.  A folder this process cleaned less than a minute ago
// with the same retention is not listed again: nothing in it can have grown
// older than the retention by more than that minute, and a busy server
// would otherwise list the whole folder for every job.  Whatever the
// retention, the files that jobs no running host owns made here go: those
// of a job whose process died, and those a job could not remove (noted in
// the journal of the job's process while the job runs, see
// noteReportFolderFile and EvAdmTask::noteRunFile), each only while its
// name still holds the file the job made.
#include "EvReportMgr.h"
#include "YvText.h"

#include <boost/regex.hpp>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <ftw.h>
#include <netdb.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <climits>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "EvAdmTask.h"
#include "EvEvent.h"
#include "EvLocText.h"
#include "FileShareAutoMount.h"
#include "YVPlatformInfo.h"
#include "YvLocks.h"
#include "YvFileOpen.h"
#include "YvFileRead.h"
#include "YvPortability.h"
#include "genReportBase.h"
#include "report/delivery/copyRpt.h"
#include "CJyIPAddr.h"
#include "DBtable.h"
#include "rptConfigRecords.h"
#include "rptPdfConverter.h"

namespace {

// [Reports] nRetainOldReportsDays when it is absent or 0.
constexpr int kDefaultRetentionDays = 2;

// Bounded copy into a 1,024-byte buffer, never cutting a UTF-8 character.
void copyBounded(char* dst, const std::string& src) { platform::utf8CopyOut(dst, EvReportMgr::kPathSize, src); }

// Whether a section file of the report goes with the delivery.  A section
// the job wrote goes whatever is at its name now: its read-back refuses
// anything but the job's own file, so a section removed or replaced fails
// the step instead of being left out; only the job's own empty section is
// left out.  A name the job never wrote goes when a non-empty plain file is
// there (and its read-back refuses it as no file of the job).
bool sectionGoes(const std::string& path) {
    platform::FileIdentity written;
    struct stat st {};
    if (!platform::writtenIdentity(EvDebug::threadJobId(), path, written))
        return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
    const bool ownEmpty = ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0 &&
                          static_cast<uint64_t>(st.st_dev) == written.device &&
                          static_cast<uint64_t>(st.st_ino) == written.inode;
    return !ownEmpty;
}

std::string joinComponent(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

struct LocalTime {
    unsigned year, month, day, hour, minute, second;
    long long seconds;
};

LocalTime localTimeOf(time_t t) {
    struct tm tm {};
    localtime_r(&t, &tm);
    return {static_cast<unsigned>(tm.tm_year + 1900),
            static_cast<unsigned>(tm.tm_mon + 1),
            static_cast<unsigned>(tm.tm_mday),
            static_cast<unsigned>(tm.tm_hour),
            static_cast<unsigned>(tm.tm_min),
            static_cast<unsigned>(tm.tm_sec),
            static_cast<long long>(t)};
}

// Stand-in for the platform's service query of the web server: the setting
// [Platform] "bWebServerRunning" (running unless it is 0).
bool webServerRunning() {
    YVPlatformInfo info;
    info.setFocus(YVPI_Focus::getFocus());
    long running = 1;
    info.getNumber("Platform", "bWebServerRunning", &running);
    return running != 0;
}

// The network host name of the management server's own client.
int managementHostName(std::string& name) {
    YVPI_DeroVazezr server;
    if (!server.setFocus(YVPI_Focus::getFocus()) || !server.getDeroVazezrHostName()) {
        name.clear();
        return 1;
    }
    name = server.getDeroVazezrHostName();
    return 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Names
// ---------------------------------------------------------------------------

bool EvReportMgr::templateToFileName(const std::string& name, std::string& out, std::string& why) {
    out.clear();
    for (unsigned char c : name)
        if (c >= 0x20 && c != 0x7F) out += static_cast<char>(c);
    out.resize(platform::utf8Prefix(out, kPathSize - 1));
    if (out.empty() || out == "." || out == "..") {
        why = "it names no file";
        return false;
    }
    // One component: a name with two dots inside ("report..v2.html") is a
    // name like any other; only a separator could lead out of the folder.
    if (out.find('/') != std::string::npos || out.find('\\') != std::string::npos) {
        why = "it holds a folder separator";
        return false;
    }
    return true;
}

int EvReportMgr::createFileInFolder(const char* folder, const char* name) {
    int dir = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return errno;
    int fd = platform::openForWriteAt(dir, name, platform::WriteOpen::Own);
    int err = fd < 0 ? errno : 0;
    if (fd >= 0) ::close(fd);
    ::close(dir);
    return err;
}

std::string EvReportMgr::takenSectionFile() {
    if (!m_report || !m_report->isMultiFileReport()) return std::string();
    for (int row = 0; row < kMultiFileReportRows && multiFileReports[row].reportType != 0; ++row) {
        if (static_cast<unsigned long long>(multiFileReports[row].reportType) != m_reportType) continue;
        std::string path;
        m_report->getFileNameWithSuffix(path, multiFileReports[row].suffix);
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0) return path;
    }
    return std::string();
}

int EvReportMgr::RpGenerateFileName(const char* reportDir, char* fileName, const char* nameSuffix) {
    EvEvent event;
    std::string name;
    if (m_reportType == 8012) {
        name = std::string(m_report->getReportName()) + " - " + m_report->getSchedName();
        static const boost::regex kInvalid("[\\/:*?\"<>|\\s]");
        name = boost::regex_replace(name, kInvalid, "");
    } else {
        uint32_t titleId = static_cast<uint32_t>(m_report->getReportTitleId());
        name = EvLocTextString(titleId ? titleId : 0x3D000173, 0);
    }
    name.resize(platform::utf8Prefix(name, kPathSize - 1));
    if (nameSuffix && *nameSuffix) {
        name += "_";
        name += nameSuffix;
        name.resize(platform::utf8Prefix(name, kPathSize - 1));
    }
    std::vector<char> base(name.size() + 1, '\0');
    genReportBase::weedOutSpace(name.c_str(), base.data());
    std::string baseName = base.data();
    // Nothing of a title may reach the file system as control characters.
    std::string clean;
    for (unsigned char c : baseName)
        if (c >= 0x20 && c != 0x7F && c != '\\') clean += static_cast<char>(c);
    baseName = clean.empty() ? "report" : clean;
    if (m_reportType == 8012 && !genReportBase::isAsciiStr(baseName.c_str())) baseName = "webreport";

    const unsigned long threadId = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pthread_self()));
    // The name carries the real time, and so does the report.  A name that
    // is taken (another report of this job in the same second, whose title
    // or section files the names share) gets a number after its time
    // ("_1797100170-2.html"), the next one free, instead of a later second:
    // the report's time, from which relative time ranges start, is never
    // moved, and a job with many permission groups finds a name for each.
    const time_t now = std::time(nullptr);
    const LocalTime t = localTimeOf(now);
    const int dir = ::open(reportDir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::string firstTaken;
    for (int number = 1; number <= kGeneratedNamesPerSecond; ++number) {
        const std::string taken = number == 1 ? std::string() : "-" + std::to_string(number);
        // The ids, the time and the extension are kept whole; a long base
        // gives way, never in the middle of a UTF-8 character.
        char tail[kPathSize];
        if (m_reportType == 8012)
            std::snprintf(tail, sizeof tail, "_%lu_%ld_%04u-%02u-%02u-%02u-%02u-%02u%s%s", threadId,
                          static_cast<long>(m_jobId), t.year, t.month, t.day, t.hour, t.minute, t.second,
                          taken.c_str(), m_report->getReportFileExtension());
        else
            std::snprintf(tail, sizeof tail, "_%lu_%ld_%d_%lld%s%s", threadId, static_cast<long>(m_jobId),
                          static_cast<int>(getpid()), t.seconds, taken.c_str(), m_report->getReportFileExtension());
        const size_t tailSize = std::strlen(tail);
        const size_t room = tailSize < kPathSize - 1 ? kPathSize - 1 - tailSize : 0;
        const std::string candidate = baseName.substr(0, platform::utf8Prefix(baseName, room)) + tail;
        m_report->setReportNameTime(std::to_string(t.seconds) + taken);
        std::string clash = takenSectionFile();
        if (clash.empty()) {
            // Created exclusively: of two reports after the same name, one
            // gets it and the other the next number.
            const int fd = dir < 0 ? -1 : platform::openForWriteAt(dir, candidate, platform::WriteOpen::Own);
            const int err = dir < 0 ? ENOENT : fd < 0 ? errno : 0;
            if (fd >= 0) ::close(fd);
            if (err == EEXIST) {
                clash = joinComponent(reportDir, candidate);
            } else {
                // Other errors surface when the report file is opened (status 18).
                if (dir >= 0) ::close(dir);
                if (!firstTaken.empty())
                    event.debugLvl(1, "RpGenerateFileName", "File [%s] already exists. The report is named [%s].",
                                   firstTaken.c_str(), candidate.c_str());
                copyBounded(fileName, candidate);
                m_report->setReportTime(now);
                return 0;
            }
        }
        // A clash is the usual case for the second report of a job within a
        // second: a line of the log (for the first name taken), not an
        // error; the error is that no name was found.
        if (firstTaken.empty()) firstTaken = clash;
    }
    if (dir >= 0) ::close(dir);
    if (!firstTaken.empty())
        event.debugLvl(1, "RpGenerateFileName", "File [%s] already exists.", firstTaken.c_str());
    m_report->setReportNameTime(std::string());
    event.error("RpGenerateFileName", "File already exists.");
    return 1;
}

// ---------------------------------------------------------------------------
// Folder
// ---------------------------------------------------------------------------

int EvReportMgr::createReportDirectory(char* reportDir, char* webPath) {
    EvEvent event;
    const char* focus = YVPI_Focus::getFocus();
    YVPI_PlatformBase base;
    if (!focus || !*focus || !base.setFocus(focus)) return GEN_REP_PATHS_UNREADABLE;
    const std::string software = base.getSoftwareDirectory();
    if (software.empty()) return GEN_REP_PATHS_UNREADABLE;
    const std::string folder = joinComponent(software, "Reports");
    copyBounded(reportDir, folder);

    if (m_localReport) {
        webPath[0] = '\0';
    } else if (m_altWebServerCopy) {
        copyBounded(webPath, std::string(m_altWebServerHost) + "/Reports");
        std::string altDir = m_altWebServerReportDir;
        size_t slash = altDir.rfind('/');
        m_altWebServerCopy->setDestination(slash == std::string::npos ? "" : altDir.substr(0, slash).c_str());
        if (!m_altWebServerCopy->createReportDirectory(m_altWebServerReportDir)) {
            genReportBase::printErrorMsg(nullptr);
            webPath[0] = '\0';
        }
    } else {
        YVPlatformInfo info;
        info.setFocus(focus);
        long skip = 0;
        if (info.getNumber("DeroVazez", "nRPTSKIPIISCHECK", &skip) && skip != 0)
            event.debug("createReportDirectory", "Skip IIS related checks");
        copyBounded(webPath, "Reports");
    }

    struct stat st {};
    if (::lstat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? GEN_REP_SUCCESS : GEN_REP_FOLDER_ERROR;
    if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
        event.error("createReportDirectory", "Cannot create the report folder [%s]: %s", folder.c_str(),
                    std::strerror(errno));
        return GEN_REP_FOLDER_ERROR;
    }
    return GEN_REP_SUCCESS;
}

// ---------------------------------------------------------------------------
// The set-up step
// ---------------------------------------------------------------------------

int EvReportMgr::fileAndWebSetup(const char* nameSuffix, const char* fileNameTemplate) {
    EvEvent event;
    const char* fn = "fileAndWebSetup";
    if (!m_report) return GEN_REP_FAILURE;
    bool webServerDown = false;
    if (!m_localReport && !webServerRunning()) {
        if (!m_saveToLocationCopy) return GEN_REP_NO_WEB_SERVER;
        event << m_report->getReportName();
        event.MinorEvent(0x23000287, 0, 0);
        webServerDown = true;
    }

    char reportDir[kPathSize] = {0};
    char webPath[kPathSize] = {0};
    // A failure here ends the set-up with its status in every mode: without
    // a folder there is no file, path or URL to work with.
    int rc = createReportDirectory(reportDir, webPath);
    if (rc != 0) return rc;
    m_report->setReportDir(reportDir, std::strlen(reportDir));

    // Removal of old reports.  The retention is a number of days from 1 to
    // the largest the clean-up takes (0 means the default, 2); a longer one
    // keeps every report, so that no retention can turn into a short one.
    {
        YVPlatformInfo info;
        info.setFocus(YVPI_Focus::getFocus());
        long long days = kDefaultRetentionDays;
        info.getNumberInRange("Reports", "nRetainOldReportsDays", 0, INT_MAX, kDefaultRetentionDays, days,
                              "2 is used");
        cleanUpOldReports(reportDir, days == 0 ? kDefaultRetentionDays : static_cast<int>(days));
    }
    // The journal of the files this process's jobs make in the report
    // folder: without it, what a job leaves when its host dies would be no
    // later job's to remove, so a job that cannot make it makes no file.
    {
        std::string why;
        if (EvAdmTask::openRunJournal(&why) != 0) {
            event.error(fn, "Cannot make the journal of this process's report files [%s]; the job makes no report.",
                        logValue(why).c_str());
            return GEN_REP_FILE_ERROR;
        }
    }

    // The file name.
    char fileName[kPathSize] = {0};
    if (fileNameTemplate && *fileNameTemplate) {
        std::string safe, why;
        auto refused = [&]() {
            event.error(fn,
                        "The file-name template [%s] is refused: %s; it must name one file in the report "
                        "folder [%s].",
                        logValue(fileNameTemplate).c_str(), why.c_str(), reportDir);
            return GEN_REP_FILE_ERROR;
        };
        // The template as given is checked first: "." or ".." with the job
        // id put in would pass as a name.
        if (!templateToFileName(fileNameTemplate, safe, why)) return refused();
        std::string name = fileNameTemplate;
        std::string lower = name;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::string job = std::to_string(static_cast<unsigned long long>(m_jobId));
        size_t at = lower.find("yvjobid");
        if (at != std::string::npos) {
            name.replace(at, 7, job);
        } else {
            std::wstring value;
            // A setting that cannot be read leaves the name as it is; the
            // report then ends with 3.
            const int rc = getAdvanceSettingValue(L"bAppendJobIdtoFileName", L"Reports", L"BOOLEAN", 3, 2, value);
            if (m_report->lookupFound(rc, fn, "the setting bAppendJobIdtoFileName") && value == L"true") {
                size_t dot = name.rfind('.');
                if (dot == std::string::npos)
                    name += "_" + job;
                else
                    name.insert(dot, "_" + job);
            }
        }
        at = name.find("yvdate");
        if (at != std::string::npos) {
            const LocalTime t = localTimeOf(std::time(nullptr));
            char date[64];
            std::snprintf(date, sizeof date, "%04u-%02u-%02u-%02u-%02u-%02u", t.year, t.month, t.day, t.hour, t.minute,
                          t.second);
            name.replace(at, 6, date);
        }
        if (!templateToFileName(name, safe, why)) return refused();
        int err = createFileInFolder(reportDir, safe.c_str());
        if (err != 0 && err != EEXIST) {
            errno = err;
            genReportBase::printErrorMsg(fn);
            event.error(fn, "CRT error = %d, Report file name = %s", err, joinComponent(reportDir, safe).c_str());
            return GEN_REP_FILE_ERROR;
        }
        if (err == EEXIST) {
            // A report of an earlier run under the same name is replaced, but
            // never through a link or over anything but a plain file.
            struct stat st {};
            std::string full = joinComponent(reportDir, safe);
            if (::lstat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
                event.error(fn, "CRT error = %d, Report file name = %s", ELOOP, full.c_str());
                return GEN_REP_FILE_ERROR;
            }
        }
        copyBounded(fileName, safe);
    } else if (RpGenerateFileName(reportDir, fileName, nameSuffix) == 1) {
        return GEN_REP_FAILURE;
    }

    // Paths.
    char reportPath[kPathSize];
    char headerPath[kPathSize];
    std::snprintf(reportPath, sizeof reportPath, "%s", joinComponent(reportDir, fileName).c_str());
    std::string header = std::string("temp_") + fileName + (m_reportType == 8012 ? ".html" : "");
    std::snprintf(headerPath, sizeof headerPath, "%s", joinComponent(reportDir, header).c_str());

    m_reportURL = new char[kPathSize]();
    m_reportPath = new char[kPathSize]();
    m_headerPath = new char[kPathSize]();
    copyBounded(m_reportPath, reportPath);
    copyBounded(m_headerPath, headerPath);

    if (m_localReport || (webServerDown && m_altWebServerCopy))
        copyBounded(m_reportURL, reportPath);
    else
        RpGenerateURL(webPath, fileName);

    if (!m_report->setReportFile(reportPath)) {
        int err = errno;
        genReportBase::printErrorMsg(fn);
        event.error(fn, "CRT error = %d, Report file name = %s", err, reportPath);
        return GEN_REP_FILE_ERROR;
    }
    if (!m_report->setReportHeaderFile(headerPath)) {
        int err = errno;
        genReportBase::printErrorMsg(fn);
        event.error(fn, "CRT error = %d, Report file name = %s", err, reportPath);
        return GEN_REP_FILE_ERROR;
    }
    return GEN_REP_SUCCESS;
}

// ---------------------------------------------------------------------------
// URLs
// ---------------------------------------------------------------------------

int EvReportMgr::RpGenerateURL(const char* webPath, const char* fileName) {
    EvEvent event;
    char url[kPathSize] = {0};
    if (!m_altWebServerCopy) {
        std::string value;
        const int rc = rptcfg::getGlobalParamValue("HivecellReportsUrl", value);
        // A read that failed: the URL below, and the report ends with 3.
        if (m_report ? m_report->lookupFound(rc, "RpGenerateURL", "the global parameter HivecellReportsUrl")
                     : rc == 0) {
            std::snprintf(url, sizeof url, "%s/%s", value.c_str(), fileName);
            copyBounded(m_reportURL, url);
            event.debugLvl(6, "RpGenerateURL", "URL = %s", m_reportURL);
            return 0;
        }
    }
    // The documented default 80 when "IISPortNumber" is absent or no port.
    long port = 80;
    if (m_altWebServerCopy) {
        int read = 80;
        const int portRc = rptcfg::getIISPortNumber(read);
        // Missing or not a port: the default; a database error ends the report with 3.
        if (portRc != rptcfg::kGlobalParamInvalid && m_report &&
            m_report->lookupFound(portRc, "RpGenerateURL", "the global parameter IISPortNumber"))
            port = read;
    }
    std::string host;
    managementHostName(host);
    if (isIPv6Address()) host = "[" + host + "]";
    const bool https = m_altWebServerProtocol == 2;
    if (port == 80 || port < 0) {
        if (m_altWebServerCopy)
            std::snprintf(url, sizeof url, https ? "https://%s/%s" : "http://%s/%s", webPath, fileName);
        else
            std::snprintf(url, sizeof url, https ? "https://%s/%s/%s" : "http://%s/%s/%s", host.c_str(), webPath,
                          fileName);
    }
    if (!url[0]) {
        std::string plain;
        if (managementHostName(plain) != 0)
            event.debugLvl(6, "RpGenerateURL", "Failed to get Network Hostname for client Id = 2");
        std::snprintf(url, sizeof url, "http://%s/%s/%s", plain.c_str(), "reports", fileName);
    }
    copyBounded(m_reportURL, url);
    event.debugLvl(6, "RpGenerateURL", "URL = %s", m_reportURL);
    return 0;
}

bool EvReportMgr::RpRegistryItemValue(const char* name, char* value, unsigned size) {
    YVPlatformInfo info;
    std::string text;
    if (!info.getString("Tavoly Hivecell Console", name, text) || size == 0) return false;
    std::snprintf(value, size, "%s", text.c_str());
    return true;
}

bool EvReportMgr::isIPv6Address() {
    EvEvent event;
    std::string name;
    if (managementHostName(name) != 0)
        event.debugLvl(6, "isIPv6Address", "Failed to get Network Hostname for client Id = 2");
    struct addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    struct addrinfo* result = nullptr;
    int rc = name.empty() ? EAI_NONAME : ::getaddrinfo(name.c_str(), nullptr, &hints, &result);
    if (rc != 0) {
        event.debugLvl(6, "isIPv6Address", "fileAndWebSetup: failed to get IP family, error=%s", gai_strerror(rc));
        return false;
    }
    ::freeaddrinfo(result);
    const bool v6 = CJyIPAddr::GetPreferredFamily() == CJyIPAddr::FAMILY_IPV6;
    event.debugLvl(6, "isIPv6Address",
                   v6 ? "fileAndWebSetup: CJyIPAddr::FAMILY_IPV6" : "fileAndWebSetup: CJyIPAddr::FAMILY_IPV4");
    return v6;
}

// ---------------------------------------------------------------------------
// URL walk
// ---------------------------------------------------------------------------

bool EvReportMgr::getNextFileURL(int& index, char* url) {
    // Without its main file (empty, removed) a multi-file report's walk
    // begins with the sections.
    if (index < 0 && mainFileDropped()) index = 0;
    if ((index >= 0 && !(m_report && m_report->isMultiFileReport())) || index > 130) return false;
    std::string path;
    int row = index;
    if (index < 0) {
        path = m_reportURL ? m_reportURL : "";
        platform::utf8Cut(path, 2047);
    } else {
        bool found = false;
        for (; row < kMultiFileReportRows && multiFileReports[row].reportType != 0; ++row) {
            if (static_cast<unsigned long long>(multiFileReports[row].reportType) != m_reportType) continue;
            std::string candidate = m_reportPath ? m_reportPath : "";
            m_report->getFileNameWithSuffix(candidate, multiFileReports[row].suffix);
            if (sectionGoes(candidate)) {
                path = candidate;
                found = true;
                break;
            }
        }
        if (!found) return false;
    }
    size_t slash = path.rfind('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string current = url;
    size_t lastSlash = current.rfind('/');
    if (current.find('.') != std::string::npos && lastSlash != std::string::npos)
        current = current.substr(0, lastSlash + 1) + file;
    else if (lastSlash != std::string::npos)
        current += "/" + file;
    else
        current += file;
    copyBounded(url, current);
    if (index >= 0) index = row;
    return true;
}

void EvReportMgr::openAllURLs() {
    if (!m_urlReply) return;
    char buffer[kPathSize] = {0};
    copyBounded(buffer, m_reportURL ? m_reportURL : "");
    for (int index = -1; getNextFileURL(index, buffer); ++index)
        m_urlReply->returnURL(buffer, std::strlen(buffer) + 1, true);
}

// ---------------------------------------------------------------------------
// Removal of old reports
// ---------------------------------------------------------------------------

namespace {

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

// The entries of a folder (names only) matching a pattern; false when the
// folder cannot be listed.
bool listMatching(const char* folder, const char* pattern, std::vector<std::string>& out) {
    out.clear();
    DIR* dir = ::opendir(folder);
    if (!dir) return false;
    while (dirent* e = ::readdir(dir)) {
        if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
        if (std::strcmp(pattern, "*.*") == 0 || ::fnmatch(pattern, e->d_name, 0) == 0)
            out.push_back(joinComponent(folder, e->d_name));
    }
    ::closedir(dir);
    return true;
}

// True when this process cleaned folder with the same retention less than
// kCleanUpInterval seconds ago; otherwise notes now as its last clean-up.
constexpr long long kCleanUpInterval = 60;

bool cleanedRecently(const std::string& folder, int days) {
    static std::mutex guard;
    static std::map<std::pair<std::string, int>, long long> lastCleanUp;
    const long long now = static_cast<long long>(std::time(nullptr));
    std::lock_guard<std::mutex> hold(guard);
    auto it = lastCleanUp.find({folder, days});
    if (it != lastCleanUp.end() && now >= it->second && now - it->second < kCleanUpInterval) return true;
    lastCleanUp[{folder, days}] = now;
    return false;
}

// Whether the process of that id has ended (another process's only).
bool processEnded(long long pid) {
    return pid > 0 && static_cast<pid_t>(pid) != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 &&
           errno == ESRCH;
}

}  // namespace

void EvReportMgr::noteReportFolderFile(uint64_t jobId, const std::string& path, uint64_t device, uint64_t inode) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return;
    YVPI_PlatformBase base;
    if (!base.setFocus(YVPI_Focus::getFocus())) return;
    const std::string software = base.getSoftwareDirectory();
    struct stat folder {}, parent {};
    if (software.empty() || ::stat(joinComponent(software, "Reports").c_str(), &folder) != 0 ||
        ::stat(path.substr(0, slash == 0 ? 1 : slash).c_str(), &parent) != 0 || parent.st_dev != folder.st_dev ||
        parent.st_ino != folder.st_ino)
        return;
    EvAdmTask::noteRunFile(jobId, path, device, inode);
}

void EvReportMgr::settleReportFolderFiles(uint64_t jobId) {
    EvAdmTask::settleRunFiles(jobId, platform::takeLeftBehindFiles(jobId));
}

void EvReportMgr::removeAbandonedFiles(const char* reportDir) {
    EvEvent event;
    const char* fn = "cleanUpOldReports";
    std::vector<EvAdmTask::RunFile> files;
    std::string why;
    if (EvAdmTask::abandonedRunFiles(files, &why) != 0) {
        event.error(fn, "Cannot read which files of ended jobs are left: %s", logValue(why).c_str());
        return;
    }
    if (files.empty()) return;
    platform::UniqueFd dir(::open(reportDir, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat folder {};
    if (!dir || ::fstat(dir.get(), &folder) != 0) return;
    // Journals that name a file outside this report folder: no clean-up
    // of this installation can finish them (its journals are its own).
    std::map<std::string, std::string> outside;  // journal: the first such file
    for (const auto& f : files) {
        const size_t slash = f.path.rfind('/');
        if (slash == std::string::npos) continue;
        const std::string name = f.path.substr(slash + 1);
        struct stat parent {};
        if (::stat(f.path.substr(0, slash == 0 ? 1 : slash).c_str(), &parent) != 0) {
            // Its folder is gone (an installation removed): nothing to remove.
            if (errno == ENOENT) EvAdmTask::forgetRunFile(f);
            continue;
        }
        if (parent.st_dev != folder.st_dev || parent.st_ino != folder.st_ino) {
            outside.emplace(f.journal, f.path);
            continue;
        }
        struct stat st {};
        if (::fstatat(dir.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT) EvAdmTask::forgetRunFile(f);
            continue;
        }
        // Something else at its name now (a link, another file): not the
        // job's, never touched.
        if (!S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_dev) != f.device ||
            static_cast<uint64_t>(st.st_ino) != f.inode) {
            EvAdmTask::forgetRunFile(f);
            continue;
        }
        if (::unlinkat(dir.get(), name.c_str(), 0) == 0 || errno == ENOENT) {
            event.debugLvl(6, fn, "Removed [%s], left by job [%llu], which no running host runs.",
                           logValue(f.path).c_str(), static_cast<unsigned long long>(f.jobId));
            EvAdmTask::forgetRunFile(f);
        } else {
            event.debugLvl(6, fn, "Cannot remove [%s], left by job [%llu]: %s; a later job tries again.",
                           logValue(f.path).c_str(), static_cast<unsigned long long>(f.jobId),
                           std::strerror(errno));
        }
    }
    for (const auto& journal : outside)
        EvAdmTask::setAsideRunJournal(journal.first, "it names [" + journal.second +
                                                         "], which is not in the report folder [" + reportDir + "]");
}

void EvReportMgr::cleanUpOldReports(const char* reportDir, int days) {
    EvEvent event;
    const char* fn = "cleanUpOldReports";
    MDLock lock("REPORT_CLEANUP");
    if (m_altWebServerCopy) m_altWebServerCopy->cleanUpOldReports(m_altWebServerReportDir, days);
    if (cleanedRecently(reportDir, days)) {
        event.debugLvl(6, fn, "[%s] was cleaned up less than a minute ago.", reportDir);
        return;
    }
    event.debug(fn, "Waiting for the clean-up lock [REPORT_CLEANUP] of [%s].", reportDir);
    if (!lock.set(MDLock::kInfinite)) {
        event.error(fn, "Cannot take the lock [REPORT_CLEANUP]; old reports are kept.");
        return;
    }
    const long long limit = static_cast<long long>(days) * 86400;
    const long long current = static_cast<long long>(std::time(nullptr));
    // Age from the entry itself (lstat: a link is never followed); an entry
    // whose times cannot be read is skipped.
    auto age = [&](const std::string& path, struct stat& st) -> long long {
        if (::lstat(path.c_str(), &st) != 0) {
            event.debugLvl(6, fn, "Cannot read the times of [%s]; it is kept.", path.c_str());
            return -1;
        }
        return current - static_cast<long long>(st.st_mtime);
    };
    std::vector<std::string> entries;
    do {
        // Pass 1: old entries that are not folders.
        if (!listMatching(reportDir, "*.*", entries)) break;
        for (const auto& path : entries) {
            struct stat st {};
            long long a = age(path, st);
            if (a < 0 || S_ISDIR(st.st_mode) || a <= limit) continue;
            if (::unlink(path.c_str()) != 0) event.debugLvl(6, fn, "%s: Cannot Cleanup Report file ", path.c_str());
        }
        // Pass 2: old folders of files fetched from clients.
        if (!listMatching(reportDir, "remoteClientFiles*", entries)) break;
        for (const auto& path : entries) {
            struct stat st {};
            long long a = age(path, st);
            if (a < 0 || !S_ISDIR(st.st_mode) || a <= limit) continue;
            // Depth first, physical walk, one file system.
            if (::nftw(path.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS | FTW_MOUNT) != 0)
                event.debugLvl(6, fn, "%s: Cannot Cleanup Directory ", path.c_str());
        }
        // Pass 3: old mount folders of network shares.
        if (!listMatching(reportDir, "Mount_*", entries)) break;
        for (const auto& path : entries) {
            struct stat st {};
            long long a = age(path, st);
            if (a < 0 || !S_ISDIR(st.st_mode) || a <= limit) continue;
            CJyError err = FileShareAutoMount::unmount(path);
            if (err.IsError())
                event.error(fn, "Failed to unmount path [%s] with error=%s", path.c_str(), err.GetErrorText().c_str());
        }
        // Pass 4: folders of PDF converters that no longer run (a host
        // killed during a conversion), or older than the converter's time
        // limit, whatever the retention.
        if (!listMatching(reportDir, (std::string(rptpdf::kConverterFolderPrefix) + "*").c_str(), entries)) break;
        const long timeoutMs = rptpdf::converterLongestTimeoutMs();
        for (const auto& path : entries) {
            struct stat st {};
            long long a = age(path, st);
            if (a < 0 || !S_ISDIR(st.st_mode) ||
                !rptpdf::converterFolderIsStale(path.substr(path.rfind('/') + 1), a, timeoutMs))
                continue;
            event.debugLvl(6, fn, "Removing the folder [%s] of a PDF converter that no longer runs.", path.c_str());
            // The report a host that ended was converting: the file the
            // converter read is the report's own (linked into its folder).
            struct stat read {};
            const std::string name = path.substr(path.rfind('/') + 1);
            const size_t from = std::strlen(rptpdf::kConverterFolderPrefix);
            const size_t dash = name.find('-', from);
            long long pid = 0;  // stays 0 (no process) unless the name holds one
            if (dash != std::string::npos) platform::parseDecimal(name.substr(from, dash - from), 1, LLONG_MAX, pid);
            std::vector<std::string> reports;
            if (processEnded(pid) && ::lstat((path + "/report.html").c_str(), &read) == 0 && S_ISREG(read.st_mode) &&
                listMatching(reportDir, "*.*", reports))
                for (const auto& report : reports) {
                    struct stat st {};
                    if (::lstat(report.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == read.st_dev &&
                        st.st_ino == read.st_ino && ::unlink(report.c_str()) == 0)
                        event.debugLvl(6, fn, "Removed [%s], the report a converter that no longer runs was making.",
                                       report.c_str());
                }
            if (::nftw(path.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS | FTW_MOUNT) != 0)
                event.debugLvl(6, fn, "%s: Cannot Cleanup Directory ", path.c_str());
        }
        // Pass 5: what jobs that no running host owns made here: the
        // report, section and header files of a job whose host was killed,
        // and the files a job could not remove (a folder it could not
        // write then), whatever the retention.  Each goes only while it is
        // still the file the job made (device and inode; the name is never
        // followed); one that cannot be removed yet stays noted for the
        // next job.
        removeAbandonedFiles(reportDir);
    } while (false);
    lock.unset();
}
