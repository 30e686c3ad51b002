/*
 * Fetches finished reports and alert tables from web consoles over HTTP. Both paths get a list of
 * consoles, build a download URL for each in turn and stop at the first one that delivers;
 * connectGateway and downloadReportFile do the transfer for both. A scheduled report stays on disk
 * under the report's file name or as an archive for the mail body, while an alert's CSV is also
 * parsed into a result message. The gateway must be initialised before it encodes text or
 * connects, and m_userId must be set before a token is requested.
 */
#include "genReportsWebSchedule.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "CNMessageBase.h"
#include "Db/Proc/AlrmGetAlarmProps.h"
#include "EvDebug.h"
#include "rptReportRegistry.h"
#include "YVPlatformInfo.h"
#include "YvFileOpen.h"
#include "YvFileRead.h"
#include "YvInternetGateway.h"
#include "YvWebConsole.h"
#include "csv_parser.h"
#include "rptDownloadHeaders.h"
#include "rptConfigRecords.h"
#include "rptOptionFields.h"

namespace {

const char* const kGatewayInitFailed = "Internet Gateway (Lib curl wrapper) initialization failed with error [%s]";
const char* const kGatewayInitialized = "Internet Gateway (Lib curl wrapper) initialized successfully";
const char* const kConnectFailed = "Failed to establish http connection. Error [%s]";
const char* const kNoConsoleList = "Failed to get the list of web consoles for web server id [%ld].";
const uint32_t kEvNoWebConsole = 0x23000549;
// Why no console made the report, for the failure notice.
const uint32_t kTxtConsoleUnreachable = 0x3D000B94;
const uint32_t kTxtConsoleError = 0x3D000B95;
const uint32_t kTxtNoConsole = 0x3D000B96;

// The report-type table builds this class for 8012.
const RptReportRegistration kRegistration("genReportsWebSchedule",
                                          [](unsigned long long /*reportType*/, unsigned long long jobId)
                                              -> genReportBase* { return new genReportsWebSchedule(jobId); });

std::string redacted(const std::string& url) { return LIBCURL::YvInternetGateway::RedactUrl(url); }

// The value passed in is both the default and the buffer that getNumber writes to, so it is
// returned as it is when nothing is written.
long reportsSetting(const char* name, long value) {
    YVPlatformInfo info;
    info.setFocus(YVPI_Focus::getFocus());
    info.getNumber("Reports", name, &value);
    return value;
}

// The path without its extension (the last "." of the last component).
std::string withoutExtension(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder: /a.b/report stays as it is, while
    // /a/report.pdf becomes /a/report.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
    return path.substr(0, dot);
}

// "nAlertRowCount": a whole number in the range of a 32-bit int, else 50.
long alertRowCount() {
    std::string text;
    if (rptcfg::getGlobalParamValue("nAlertRowCount", text) != 0) return 50;
    // strtoll reports overflow only through errno, so an older value has to be cleared first. The
    // end pointer catches trailing text: 12x gives 50. A negative number is accepted and later
    // means no row limit.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || !end || *end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX) {
        EvDebug().error("readCSVFileIntoMessage",
                        "The global parameter nAlertRowCount [%s] is not a number; 50 rows are read.", text.c_str());
        return 50;
    }
    return static_cast<long>(value);
}

// The most of an alert's CSV that is downloaded ([Reports]
// "nAlertMaxDownloadBytes"): its records past the row count are never read,
// and a console that sends more than this for them is cut at the last
// record that ended within it.
constexpr long kAlertMaxDownloadBytes = 16L * 1024 * 1024;

// Where an alert's CSV may end: after the header and `rows` records (none
// when rows is negative: every record is read) or at `maxBytes`.  Records
// are counted as the CSV reader counts them: a line with something on it,
// ended by a line feed outside double quotes.
class AlertBodyBound {
public:
    // One record is added for the header: a limit of 50 keeps 51 records and a limit of 0 keeps
    // the header alone.
    AlertBodyBound(long long rows, long long maxBytes) : m_records(rows < 0 ? -1 : rows + 1), m_maxBytes(maxBytes) {}

    // How many bytes of the next piece are kept.
    size_t keep(const char* data, size_t size) {
        if (m_records == 0) return 0;
        for (size_t i = 0; i < size; ++i) {
            // The cut is noted only when a byte beyond the bound arrives, so a body of exactly
            // maxBytes bytes counts as complete. A negative bound turns this test off.
            if (m_maxBytes >= 0 && m_seen >= static_cast<unsigned long long>(m_maxBytes)) {
                m_cut = true;
                return i;
            }
            ++m_seen;
            const char c = data[i];
            // A doubled quote flips the state twice, so only the outer quotes of a field decide
            // whether a line feed ends the record. The state lives in the object because a quoted
            // field may be split over two pieces.
            if (c == '"') m_quoted = !m_quoted;
            if (c != '\n' || m_quoted) {
                m_lineHasBytes = true;
                continue;
            }
            // A blank line is not counted, just as the CSV reader's record count leaves it out;
            // otherwise the download would stop before the last wanted record.
            if (m_lineHasBytes) ++m_counted;
            m_lineHasBytes = false;
            m_lastRecordEnd = m_seen;
            // The line feed that ends the last wanted record is kept with it, hence i + 1.
            if (m_records > 0 && m_counted == static_cast<unsigned long long>(m_records)) return i + 1;
        }
        return size;
    }
    // Whether the byte bound cut the body, and the end of its last whole
    // record (what of the file is kept then).
    bool cut() const { return m_cut; }
    unsigned long long lastRecordEnd() const { return m_lastRecordEnd; }

private:
    // Header plus rows, or -1 when there is no limit on the records.
    long long m_records;
    long long m_maxBytes;
    // Totals over the pieces passed in so far, not positions within one piece; m_lastRecordEnd is
    // therefore an offset that can be used on the file.
    unsigned long long m_seen = 0, m_counted = 0, m_lastRecordEnd = 0;
    bool m_quoted = false, m_lineHasBytes = false, m_cut = false;
};

}  // namespace

genReportsWebSchedule::genReportsWebSchedule(unsigned long long jobId)
    : genReportBase(8012, static_cast<unsigned long>(jobId)) {
    (void)kRegistration;
}

genReportsWebSchedule::~genReportsWebSchedule() = default;

// The empty text for an unknown code is the error value: generateReport fails on it before it
// contacts a console.
std::string genReportsWebSchedule::exportTypeOf(long formatCode) {
    switch (formatCode) {
        case 1: return "html";
        case 6: return "pdf";
        case 9: return "csv";
        case 11: return "mhtml";
        case 15: return "ppt";
        case 16: return "zip";
        case 17: return "executivesummary";
        case 18: return "customdoc";
        case 19: return "customppt";
        default: return "";
    }
}

bool genReportsWebSchedule::hasAttachmentDisposition(const std::string& headers) {
    return rptdownload::hasAttachmentDisposition(headers);
}

// Only the base part of the URL is used here; the full URL is given to the download later. The
// gateway must already be initialised. The settings are read on each call, so a change takes
// effect with the next console tried.
int genReportsWebSchedule::connectGateway(LIBCURL::YvInternetGateway& gateway, const std::string& url) {
    static const char* const fn = "genReportsWebSchedule::connectGateway";
    std::string base, relative;
    ParseDownloadURL(url, base, relative);
    gateway.setURL(base);
    // 0, also the default, leaves the gateway's own timeout in place.
    const long timeout = reportsSetting("nHTTPTimeoutSeconds", 0);
    if (timeout != 0) gateway.setTimeOut(timeout);
    // The console requests carry the user's token: the console is verified
    // unless the setting turns that off.
    const long ignoreCertificates = reportsSetting("nWebReportsIgnoreCertificateErrors", 0);
    gateway.setSecured(ignoreCertificates == 0);
    if (ignoreCertificates != 0)
        EvDebug().error(fn,
                        "Certificate errors of web consoles are ignored ([Reports] nWebReportsIgnoreCertificateErrors "
                        "is %ld).",
                        ignoreCertificates);
    // The proxy is bypassed unless the setting asks for it, because the default of 0 disables it.
    if (reportsSetting("nWebReportsUseProxyForReports", 0) == 0) gateway.DisableProxy();
    return gateway.connect();
}

// Returns 0 only when the transfer succeeded and its headers were accepted. The response headers
// go to a second file next to the target, which is removed on both the failing and the normal way
// out. The target itself is left to the caller, even on failure.
int genReportsWebSchedule::downloadReportFile(LIBCURL::YvInternetGateway* gateway, std::string localPath,
                                              std::string url, std::string token) {
    static const char* const fn = "genReportsWebSchedule::downloadReportFile";
    EvDebug log;
    const std::string headerPath = localPath + ".hdr";
    std::vector<YvCURL::commandInfo> headers;
    // The token travels as a request header, so it does not appear in the URLs that are logged.
    headers.push_back({"zsdktoken", token});
    if (getEndUserSecurity()) {
        const std::string taskId = std::to_string(m_taskId);
        log.debug(fn, "pass taskId [%s]", taskId.c_str());
        headers.push_back({"taskId", taskId});
        headers.push_back({"isEndUserSecurity", "1"});
    }
    const std::string locale =
        m_reportOption.getObject(RptOption::commonOpt).getObject(RptCommon::locale).getString(RptLocale::localeName);
    if (!locale.empty()) headers.push_back({"localeName", locale});

    if (gateway->downloadFile(localPath, url, headerPath, headers) != 0) {
        log.error(fn, "Download error message [%s]", gateway->getErrorMsg().c_str());
        platform::removeWrittenFile(headerPath);
        return 1;
    }
    int result = 0;
    std::string text;
    // A completed transfer does not yet prove that a report came back: a console can answer with
    // an error page. The stored headers decide, and unreadable headers count as a failure.
    if (!platform::readWrittenFile(headerPath, text)) {
        log.error(fn, "Failed to read header file [%s], error code [%ld]", headerPath.c_str(),
                  static_cast<long>(errno));
        result = 1;
    } else if (!headersAccepted(text)) {
        log.error(fn, "Failed to get Content Disposition from http headers [%s]", rptdownload::headerNames(text).c_str());
        result = 1;
    }
    // A header file that cannot be deleted is only logged; the result of the download stands.
    if (platform::removeWrittenFile(headerPath) != 0)
        log.error(fn, "Failed to delete header file [%s], error code [%ld]", headerPath.c_str(),
                  static_cast<long>(errno));
    return result;
}

int32_t genReportsWebSchedule::generateReport() {
    static const char* const fn = "genReportsWebSchedule::generateReport";
    EvDebug log;
    const std::string reportPath = m_reportFileName;
    // For /r/job.pdf this is /r/job_Inline.zip, next to the report. It is filled only when the
    // report goes into the mail body.
    const std::string archivePath = withoutExtension(reportPath) + "_Inline.zip";
    const CNMessageBase& web = m_reportOption.getObject(RptOption::webConsoleOptions);
    const CNMessageBase& common = m_reportOption.getObject(RptOption::commonOpt);
    const CNMessageBase& output = common.getObject(RptCommon::outputOptions);
    const long long webServerId = web.has("webServerId") ? web.getInt64(std::string("webServerId")) : 0;
    const long long companyId = web.has("companyId") ? web.getInt64(std::string("companyId")) : 0;
    const long format = static_cast<long>(output.getInt64(RptOutput::format));
    const bool compressed = output.getInt64(RptOutput::compress) != 0;

    // A failed web report leaves no file that could be mailed or published:
    // neither what an error page wrote nor the name the manager reserved.
    auto failed = [&]() {
        for (const std::string& path : {reportPath, archivePath}) {
            // lstat does not follow a symbolic link, so a link at either path is not taken for a
            // regular file and is left alone.
            struct stat st {};
            if (!path.empty() && ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
                platform::removeWrittenFile(path);
        }
        return GEN_REP_FAILURE;
    };
    std::vector<std::string> consoles;
    if (GetWebConsoleURLList(consoles, 1, webServerId, companyId) != 1) {
        log.error(fn, kNoConsoleList, static_cast<long>(webServerId));
        setFailureDetailId(kTxtNoConsole);
        return failed();
    }
    // Why the last console failed: the event of a report no console made.
    std::string lastError = "no web console is listed";
    // Set before the loop so that an empty list still has a reason; each console that fails
    // replaces it with its own.
    setFailureDetailId(kTxtNoConsole);
    for (const std::string& console : consoles) {
        // A token is requested anew for each console tried.
        const std::string token = GetZSDKToken(m_userId);
        log.debug(fn, "Generating report using web console [%s].", redacted(console).c_str());
        // The console entry is joined without a separator, so it has to end in a slash. The
        // relative URL goes in as it stands, while the values added further down are encoded.
        std::string url = console + "reports/runReportSchedule.do?directDownload=true&isRelative=true&url=" +
                          web.getString(std::string("relativeUrl")) + "&exportType=";
        // Copied before the export type, compression, file prefix and job id are appended, so the
        // mail body request carries none of them.
        const std::string emailBodyUrl = url + "EMAIL_BODY";
        const std::string exportType = exportTypeOf(format);
        // The format is the same for each console, so an unknown one ends the whole attempt
        // instead of moving on to the next.
        if (exportType.empty()) {
            log.error(fn, "Invalid report type for web report [%d]", static_cast<int>(format));
            return failed();
        }
        url += exportType;
        if (compressed) url += "&compressFile=true";

        auto gateway = std::make_unique<LIBCURL::YvInternetGateway>(&m_event);
        // A gateway that does not initialise is a local failure that another console would not
        // cure, so the loop is left at once. Connection and download failures below move on to the
        // next console instead.
        if (gateway->initialize(LIBCURL::PROTOCOL_HTTP, LIBCURL::JOB_DOWNLOAD) != 0) {
            log.error(fn, kGatewayInitFailed, gateway->getErrorMsg().c_str());
            return failed();
        }
        log.debugLvl(6, fn, "%s", kGatewayInitialized);
        // Encoding goes through the gateway object, which is why these parameters are added only
        // after it has been initialised.
        auto encoded = [&](const std::string& text) {
            std::string out;
            gateway->URLEncode(text, out);
            return out;
        };
        url += "&filePrefix=" + encoded(web.getString(RptWebConsole::reportTitle)) +
               "&jobId=" + std::to_string(static_cast<long long>(m_jobId));
        // 17 is the executive summary in exportTypeOf, 18 and 19 are the custom document and
        // custom presentation; each needs parameters that the other formats do not have.
        if (format == 17) {
            const CNMessageBase& summary = web.getObject(std::string("executiveSummary"));
            url += "&headname=" + encoded(summary.getString(std::string("headName"))) +
                   "&designation=" + encoded(summary.getString(std::string("designation"))) +
                   "&ccglist=" + encoded(summary.getString(std::string("clientGroupList")));
        } else if (format == 18 || format == 19) {
            const CNMessageBase& doc = web.getObject(std::string("customDocument"));
            url += "&documentGUID=" + encoded(doc.getString(std::string("documentGUID")));
            for (const CNMessageBase& pair : doc.getList(std::string("keyValues")))
                url += "&" + encoded(pair.getString(std::string("key"))) + "=" +
                       encoded(pair.getString(std::string("value")));
        }
        log.debugLvl(3, fn, "Web report url is [%s]", redacted(url).c_str());

        if (connectGateway(*gateway, url) != 0) {
            log.error(fn, kConnectFailed, gateway->getErrorMsg().c_str());
            lastError = redacted(console) + ": " + gateway->getErrorMsg();
            setFailureDetailId(kTxtConsoleUnreachable);
            continue;
        }
        int rc = 0;
        // With email type 1 only the archive is fetched and nothing is downloaded to reportPath.
        // The embedded file name is set only after success, so a failed download leaves it as it
        // was.
        if (getEmailType() == 1) {
            rc = downloadReportFile(gateway.get(), archivePath, emailBodyUrl, token);
            if (rc != 0)
                log.error(fn, "Failed to generate Zip File for Embedding Report in Email Body [%s]",
                          archivePath.c_str());
            else
                m_embeddedFileName = archivePath;
        } else {
            rc = downloadReportFile(gateway.get(), reportPath, url, token);
        }
        if (rc != 0) {
            lastError = redacted(console) + ": the report could not be downloaded";
            setFailureDetailId(kTxtConsoleError);  // it answered on its port, but not with the report
            continue;
        }
        // Clears the reason set before the loop or by a console that failed earlier; otherwise a
        // report that was made would still carry a failure text.
        setFailureDetailId(0);
        gateway.reset();
        log.debug(fn, "Report Generation succeeded.");
        std::string unsubscribe;
        // When no configured console URL is found, the link points to the console that made this
        // report.
        if (!getWebConsoleUrl(unsubscribe)) unsubscribe = console;
        log.debugLvl(3, fn, "Web console url [%s] will be used to unsubscribe.", redacted(unsubscribe).c_str());
        if (unsubscribe.empty() || unsubscribe.back() != '/') unsubscribe += '/';
        unsubscribe += "unsubscribeFromReportSchedule.do?taskId=" + std::to_string(m_taskId) + "&emailId=";
        m_unsubscribeUrl = unsubscribe;
        return GEN_REP_SUCCESS;
    }
    log.error(fn, "Failed to generate report using any web console.");
    {
        // Reached only after the list is exhausted, so one event is raised for the report rather
        // than one per console, and it names the last failure.
        EvEvent event;
        event << lastError.c_str();
        event.MinorEvent(kEvNoWebConsole, 0, 0);
    }
    return failed();
}

// ---------------------------------------------------------------------------
// Alert export
// ---------------------------------------------------------------------------

int genReportsWebSchedule::generateAlarm(int alarmId, CNMessageBase& results) {
    static const char* const fn = "genReportsWebSchedule::generateAlarm";
    EvDebug log;
    // Taken once at the start, so the time in the file name is that of the call and not of the
    // download.
    const long long now = static_cast<long long>(std::time(nullptr));
    const std::string folder = installationReportFolder();

    AlrmGetAlarmProps props(nullptr);
    props.setValues(alarmId);
    const int rc = props.getOneRow(props.getDataPtr(), false);
    if (rc != 0) {
        // No row and more than one row are answers of the query rather than database errors, so
        // they get only the general message below.
        if (rc != DB_NO_DATA && rc != DB_MORE_THAN_ONE_ROW)
            log.error(fn, "The alert could not be read: %s", props.getErrorStr(rc));
        log.error(fn, "Failed to get alarm details form alarm id [%d]", alarmId);
        return 1;
    }
    const AlrmGetAlarmProps_t* row = props.getDataPtr();
    // The alert's owner replaces the user of this object, and this must happen before the token is
    // requested: generateAlarmMethod starts with a report that has no job and sets no user.
    m_userId = row->o_userId;
    const long long webServerId = row->o_webSvrClId;
    const std::string relativeUrl = row->o_relURL ? row->o_relURL : "";
    const std::string displayName = row->o_displayName;
    if (relativeUrl.empty()) {
        log.error(fn, "Alarm URL is invalid for alarm id [%d]", alarmId);
        return 1;
    }
    std::vector<std::string> consoles;
    if (GetWebConsoleURLList(consoles, 1, webServerId, 0) != 1) {
        log.error(fn, kNoConsoleList, static_cast<long>(webServerId));
        return 1;
    }
    // One token serves the whole list here, because it is requested before the loop.
    const std::string token = GetZSDKToken(m_userId);

    // The file: the display name without characters that file names do not
    // allow, the time of the call and a unique part, so two calls in one
    // second never share a file.
    std::string cleaned(displayName.size() + 1, '\0');
    weedOutInvalidPath(displayName.c_str(), &cleaned[0]);
    // The buffer was made one byte longer than the name to hold the final zero; here it shrinks to
    // the text actually written.
    cleaned.resize(std::strlen(cleaned.c_str()));
    std::string stem;
    // The bytes are taken as unsigned so that those of multi-byte characters, 0x80 and above, pass
    // the test for control characters instead of comparing as negative.
    for (unsigned char c : cleaned)
        if (c >= 0x20 && c != 0x7f && c != '\\') stem += static_cast<char>(c);
    if (!platform::makeFolders(folder)) {
        log.error(fn, "The report folder [%s] could not be created.", folder.c_str());
        return 1;
    }
    std::string path = folder + "/" + stem + "_" + std::to_string(now) + "_XXXXXX.csv";
    // mkstemps replaces the six X in place and creates the file; 4 is the length of the .csv
    // suffix after them. From here on a failing exit has to remove the file.
    const int fd = ::mkstemps(&path[0], 4);
    if (fd < 0) {
        log.error(fn, "The alert file [%s] could not be created, error code [%ld]", path.c_str(),
                  static_cast<long>(errno));
        return 1;
    }
    ::close(fd);
    log.debugLvl(3, fn, "Processing alert [%s]", displayName.c_str());
    // Read once and used for both the download bound and the parser, so the two cannot disagree
    // about the number of rows.
    const long long rowLimit = alertRowCount();
    const long long maxBytes = reportsSetting("nAlertMaxDownloadBytes", kAlertMaxDownloadBytes);

    for (const std::string& console : consoles) {
        LIBCURL::YvInternetGateway gateway(&m_event);
        if (gateway.initialize(LIBCURL::PROTOCOL_HTTP, LIBCURL::JOB_DOWNLOAD) != 0) {
            log.error(fn, kGatewayInitFailed, gateway.getErrorMsg().c_str());
            ::unlink(path.c_str());
            return 1;
        }
        log.debugLvl(3, fn, "%s", kGatewayInitialized);
        std::string prefix;
        gateway.URLEncode(cleaned, prefix);
        const std::string url = console +
                                "reports/runReportAlarm.do?directDownload=true&exportType=csv&isAlarm=true&"
                                "isRelative=true&url=" +
                                relativeUrl + "&filePrefix=" + prefix;
        log.debugLvl(6, fn, "Full URL used for generation of alert is [%s]", redacted(url).c_str());
        std::string base, relative;
        // These two parts serve only the log line; connectGateway splits the URL again for itself.
        ParseDownloadURL(url, base, relative);
        log.debugLvl(8, fn, "Alarm BaseURL [%s], Relative URL[%s]", redacted(base).c_str(), relative.c_str());
        if (connectGateway(gateway, url) != 0) {
            log.error(fn, kConnectFailed, gateway.getErrorMsg().c_str());
            continue;
        }
        // Only the header and the rows used are downloaded.
        AlertBodyBound bound(rowLimit, maxBytes);
        // The filter holds a reference to bound, which is created anew for each console, so bytes
        // counted for a failed console do not shorten the next one's download.
        gateway.setBodyFilter([&bound](const char* data, size_t size) { return bound.keep(data, size); });
        // The next console writes to the same path, so no second file is created.
        if (downloadReportFile(&gateway, path, url, token) != 0) continue;
        // Cutting at the byte bound may leave half a record at the end, which the parser would
        // return as a row. Truncating to the last complete record drops it; when not even one
        // record was complete, the file becomes empty.
        if (bound.cut()) {
            log.error(fn, "The CSV of alert [%d] is larger than %lld bytes; the records within them are read.",
                      alarmId, maxBytes);
            if (::truncate(path.c_str(), static_cast<off_t>(bound.lastRecordEnd())) != 0)
                log.error(fn, "The alert file [%s] could not be cut, error code [%ld]", path.c_str(),
                          static_cast<long>(errno));
        }
        // Its return value is not looked at: an empty CSV also counts as success and gives a
        // result without rows. The file is kept after success.
        readCSVFileIntoMessage(path.c_str(), results, rowLimit);
        log.debug(fn, "Alarm Generation succeeded.");
        return 0;
    }
    log.error(fn, "Failed to generate alarm using any web console.");
    ::unlink(path.c_str());
    return 1;
}

int genReportsWebSchedule::readCSVFileIntoMessage(const char* path, CNMessageBase& results) {
    return readCSVFileIntoMessage(path, results, alertRowCount());
}

int genReportsWebSchedule::readCSVFileIntoMessage(const char* path, CNMessageBase& results, long long rowLimit) {
    csv_parser parser;
    parser.set_skip_lines(0);
    // The characters may be set after init only because no rows are skipped, so init cuts no line
    // yet. When init fails, has_more_rows stays false and the loop below does not run.
    parser.init(path);
    parser.set_enclosed_char('"');
    parser.set_field_term_char(',');
    parser.set_line_term_char('\n');
    parser.set_escaped_char('"');
    const long long limit = rowLimit;

    // Cleared first, so a message used before does not keep columns or rows of an earlier alert.
    results.clear("columns");
    results.clear("rows");
    CNMessageBase* columns = results.object("columns");
    if (!columns) return 1;
    bool header = true;
    while (parser.has_more_rows()) {
        const std::vector<std::string> fields = parser.get_row();
        // Blank lines, and the empty row after a final line feed, give no fields and must become
        // neither the header nor a row.
        if (fields.empty()) continue;
        if (header) {
            for (const auto& f : fields) columns->addString("columnNames", f);
            header = false;
        } else {
            CNMessageBase* row = results.addObject("rows");
            for (const auto& f : fields) row->addString("values", f);
        }
        // The record count includes the header: with a limit of 50 the loop stops after record 51.
        // A negative limit makes the right side 0 or less, which the count never equals here, so
        // the file is read to its end.
        if (static_cast<long long>(parser.get_record_count()) == limit + 1) break;
    }
    return 1;
}

// Entry point with C linkage. The report object gets job id 0 and lives only for this call, so
// what the caller receives is the filled message and the return code, 0 for success.
extern "C" int generateAlarmMethod(int alarmId, CNMessageBase& results) {
    genReportsWebSchedule report(0);
    return report.generateAlarm(alarmId, results);
}
