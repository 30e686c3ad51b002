// The readiness action of the readiness web report: when a scheduled web
// report (type 8012) is the web console's readiness check report, the job
// manager runs this action before the report itself.  It takes the server
// ids ("input.Server") or server-group ids ("input.ServerGroup") out of the
// schedule's report URL and submits a readiness check of those clients,
// groups or, when the URL names neither, of all clients.
//
// Ids in the URL are doubly encoded lists: "input.Server%3D%255B", ids
// separated by "%252C", each possibly wrapped in "%2522", closed by
// "%255D".  An empty id (two separators in a row) is 0; an id with other
// characters than digits, or above 2^31-1, is refused with a log line and
// nothing is submitted (dropping it would widen the check to all clients).
//
// Report type 8020; the class has no entry in the report-type table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "genReportBase.h"

class CNMessageBase;

class genReportsWebReportAction : public genReportBase {
public:
    explicit genReportsWebReportAction(unsigned long long jobId);
    ~genReportsWebReportAction() override;

    // 0 when the request was submitted; 1 when an id was refused or the
    // request could not be serialised.
    int performWebCheckReadiness();
};

// Appends the id texts at the start of text (up to the first "%255D") to ids.
void parseInputIdFromURL(std::vector<std::string>& ids, std::string text);

// An id text of the URL or of the web-report options as a number: "" is 0;
// digits only, at most 2^31-1.
bool parseWebReportIdText(const std::string& text, int& id);

// The job manager's readiness step for a web report (type 8012) on its
// plain road: when the web report id (text of the web-report options) names
// the readiness check report, runs the action for the user with the job's
// options and leaves its result in status.  An id that is not a number in
// range is logged and nothing is run.
void runWebReportReadiness(genReportBase& report, const std::string& webReportIdText, long userId,
                           const CNMessageBase& jobOptions, unsigned long long jobId, int& status);
