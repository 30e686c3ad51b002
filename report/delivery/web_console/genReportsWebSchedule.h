// The web-console report (report type 8012): a web console of the managed
// domain renders a scheduled web report, and this class downloads the file
// into the report path that the job manager chose (or, for a report that
// goes into the body of the mail, the console's e-mail-body archive next to
// it).  The consoles are tried in turn; after a success the unsubscribe
// link is left for the mail step.
//
// The same class serves the alert export: generateAlarmMethod (exported,
// C linkage) asks the consoles of an alert's web server to render its saved
// report as CSV and copies the header row and at most "nAlertRowCount"
// data rows into the caller's results message.
//
// Console requests: "<console>reports/runReportSchedule.do?directDownload=
// true&isRelative=true&url=<relative URL>&exportType=<type>[&compressFile=
// true]&filePrefix=<title>&jobId=<job>[...]" with the headers "zsdktoken",
// "taskId" and "isEndUserSecurity" (end-user security only) and
// "localeName"; a download counts only with an attachment disposition.
// Settings, section [Reports]: "nHTTPTimeoutSeconds" (0: the gateway's
// own), "nWebReportsIgnoreCertificateErrors" (default 0: certificates and
// host names are verified; 1 turns that off, which each request logs),
// "nWebReportsUseProxyForReports" (0: no proxy).
#pragma once

#include <cstdint>
#include <string>

#include "genReportBase.h"

class CNMessageBase;
namespace LIBCURL {
class YvInternetGateway;
}

class genReportsWebSchedule : public genReportBase {
public:
    explicit genReportsWebSchedule(unsigned long long jobId);
    ~genReportsWebSchedule() override;
    // The console report reads no job selection: its whole job id goes into
    // the request.
    bool readsJobSelectionBy32BitId() const override { return false; }

    // 0 when a console delivered the file, 1 otherwise (the report path and
    // the e-mail-body archive are then removed).
    int32_t generateReport() override;

    // Downloads url into localPath with the report's request headers and
    // checks the response headers for an attachment disposition: 0 when
    // found (or the response has no headers at all), 1 otherwise.  The
    // downloaded file stays at localPath in every case.
    int downloadReportFile(LIBCURL::YvInternetGateway* gateway, std::string localPath, std::string url,
                           std::string token);

    // The alert export: 0 when the CSV was downloaded and read, 1 otherwise
    // (results untouched).
    int generateAlarm(int alarmId, CNMessageBase& results);
    // Fills results (column names and at most "nAlertRowCount" rows, or
    // rowLimit rows when it is given) from the CSV file; always 1.
    int readCSVFileIntoMessage(const char* path, CNMessageBase& results);
    int readCSVFileIntoMessage(const char* path, CNMessageBase& results, long long rowLimit);

    // The export type of a format code ("" for a code without one).
    static std::string exportTypeOf(long formatCode);
    // Whether a response's header text carries an attachment disposition:
    // the field "Content-Disposition" in any case, blanks allowed around
    // ":" and before ";".
    static bool hasAttachmentDisposition(const std::string& headers);
    // A header file passes when it is empty or has the disposition.
    static bool headersAccepted(const std::string& headers) {
        return headers.empty() || hasAttachmentDisposition(headers);
    }

private:
    // Applies the [Reports] settings to the gateway and connects.
    int connectGateway(LIBCURL::YvInternetGateway& gateway, const std::string& url);
};

// The alert export's entry, found by name (dlsym) by the platform's alert
// module.  results is an App::ExternalQueryResults message.
extern "C" int generateAlarmMethod(int alarmId, CNMessageBase& results);
