/*
 * Turns the ids in a scheduled report's URL into a readiness request and submits it for the
 * report's user. The URL text is cut into id texts, these are checked as numbers, and the numbers
 * become the request's client or group selection. A refused id stops the work before anything is
 * built, because an empty selection means all clients. runWebReportReadiness is the entry point:
 * it sets the user and the options, which must both be in place before performWebCheckReadiness
 * runs.
 */
#include "genReportsWebReportAction.h"

#include <climits>
#include <string>
#include <vector>

#include "CNMessageBase.h"
#include "EvDebug.h"
#include "YvWebConsole.h"
#include "rptOptionFields.h"

namespace {

// The encoded equals sign right after the name keeps the server marker from matching a
// server-group parameter.
const char* const kServerList = "input.Server%3D%255B";
const char* const kGroupList = "input.ServerGroup%3D%255B";

// The ids of the list that follows marker in url, as numbers.  False (with
// the id text logged) when an id is refused.
bool idsAfter(const std::string& url, const std::string& marker, std::vector<int>& out) {
    const size_t at = url.find(marker);
    // A missing marker is no error: out stays empty, and the caller decides what an empty list
    // means.
    if (at == std::string::npos) return true;
    std::vector<std::string> texts;
    parseInputIdFromURL(texts, url.substr(at + marker.size()));
    for (const auto& text : texts) {
        int id = 0;
        if (!parseWebReportIdText(text, id)) {
            EvDebug().error("genReportsWebReportAction::performWebCheckReadiness",
                            "The id [%s] in the schedule report URL is not a number in range; the readiness "
                            "request is not submitted.",
                            text.c_str());
            return false;
        }
        out.push_back(id);
    }
    return true;
}

}  // namespace

// For example, %25221%2522%252C%25222%2522%255D is cut at the closing bracket, loses its quotes
// and gives the ids 1 and 2.
void parseInputIdFromURL(std::vector<std::string>& ids, std::string text) {
    const size_t end = text.find("%255D");
    if (end != std::string::npos) text.resize(end);
    const std::string quote = "%2522";
    for (size_t at = text.find(quote); at != std::string::npos; at = text.find(quote, at)) text.erase(at, quote.size());
    const std::string comma = "%252C";
    for (size_t at = text.find(comma); at != std::string::npos; at = text.find(comma)) {
        ids.push_back(text.substr(0, at));
        text.erase(0, at + comma.size());
    }
    // Only a non-empty remainder is added, so an empty list gives no id and a trailing separator
    // adds none, while an empty text between two separators is kept.
    if (!text.empty()) ids.push_back(text);
}

bool parseWebReportIdText(const std::string& text, int& id) {
    if (text.empty()) {
        id = 0;
        return true;
    }
    // Ten digits at most keep stoll from overflowing; a ten-digit value such as 2147483648 still
    // fails the INT_MAX test below.
    if (text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    const long long value = std::stoll(text);
    if (value > INT_MAX) return false;
    id = static_cast<int>(value);
    return true;
}

genReportsWebReportAction::genReportsWebReportAction(unsigned long long jobId)
    : genReportBase(8020, static_cast<unsigned long>(jobId)) {}

genReportsWebReportAction::~genReportsWebReportAction() = default;

int genReportsWebReportAction::performWebCheckReadiness() {
    static const char* const fn = "genReportsWebReportAction::performWebCheckReadiness";
    EvDebug log;
    const std::string url =
        m_reportOption.getObject(RptOption::webConsoleOptions).getString(std::string("relativeUrl"));
    log.debugLvl(1, fn, "Schedule Report URL [%s]", url.c_str());

    std::vector<int> servers, groups;
    if (url.find("input.Server%3D") != std::string::npos)
        log.debugLvl(1, fn, "Input Server Schedule Report URL [%s]", url.c_str());
    if (!idsAfter(url, kServerList, servers)) return GEN_REP_FAILURE;
    if (url.find("input.ServerGroup") != std::string::npos)
        log.debugLvl(1, fn, "Input Server Group Schedule Report URL [%s]", url.c_str());
    if (!idsAfter(url, kGroupList, groups)) return GEN_REP_FAILURE;

    CNMessageBase request(12, 191);
    CNMessageBase* selection = request.object(RptOption::entitySelection);
    // Server ids win: groups are used only when there is no server id, and allClients only when
    // both lists are empty.
    if (!servers.empty()) {
        for (int id : servers) selection->addObject(std::string("clientList"))->setInt64(std::string("clientId"), id);
    } else if (!groups.empty()) {
        for (int id : groups)
            selection->addObject(std::string("clientGroupList"))->setInt64(std::string("clientGroupId"), id);
    } else {
        selection->setInt64(std::string("allClients"), 1);
    }
    CNMessageBase jobOptions(12, 262);
    *jobOptions.object(RptJobOpt::reportJobOption)->object(RptReportJob::reportOption) = request;

    std::string xml;
    // The request was copied into the job options, so this XML holds the selection nested as the
    // report option of a report job.
    if (jobOptions.serialize(xml, false) != 0) {
        log.error(fn, "Failed to serialize the XML");
        return GEN_REP_FAILURE;
    }
    HSHCReadiness readiness(m_userId);
    const int requestId = readiness.startHSClientCheck(xml);
    log.debugLvl(10, fn, "Successfully submitted hivecell readiness request. HCRId = [%d]", requestId);
    return GEN_REP_SUCCESS;
}

void runWebReportReadiness(genReportBase& report, const std::string& webReportIdText, long userId,
                           const CNMessageBase& jobOptions, unsigned long long jobId, int& status) {
    static const char* const fn = "EvReportMgr::GenerateReportNonSecurity";
    EvDebug log;
    int id = 0;
    if (!parseWebReportIdText(webReportIdText, id)) {
        log.error(fn, "The web report id [%s] is not a number in range; no readiness check is run.",
                  webReportIdText.c_str());
        return;
    }
    // For any other report status keeps the value the caller gave it, as it does for a refused id
    // above.
    if (report.getWebReportNameById(id) != 1) return;
    genReportsWebReportAction action(jobId);
    action.setUserId(userId);
    if (!action.setReportOptions(jobOptions)) log.debug(fn, "Failed to initialize ReportOptions");
    status = action.performWebCheckReadiness();
    if (status != GEN_REP_SUCCESS)
        log.error(fn, "Failed to run check readiness for web report jobId [%ld]", static_cast<long>(jobId));
}
