// The readiness report: the application section and the credential table.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Db/Proc/RptGetHCRIDAApplicationCheck.h"
#include "EvDebug.h"
#include "EvEvent.h"
#include "EvRptMgrGet.h"
#include "YVApplicationType.h"
#include "YVClient.h"
#include "genReportsHCReadiness.h"
#include "rptConfigRecords.h"

namespace {

// Writes the application part of the readiness report: it reads the stored agent list of the
// request, sorts it into two maps and hands them to insertDBReadiness and insertCredReadiness,
// whose results are merged into one. The credential table is built agent by agent: the agent type
// decides where the stored answer is read from and which layout it is parsed with, and the rows go
// through shared lambdas that hide the difference between HTML and delimited text. The table is
// opened by the first agent that has a stored answer, so title and headers precede the rows, and
// it is closed only if it was opened. Failed lookups are noted and the work goes on with the data
// at hand.
constexpr const char* kWhite = "#FFFFFF";
constexpr const char* kReady = "#CCFFCC";
constexpr const char* kNotReady = "#FF99CC";
constexpr const char* kAgentError = "#FF3366";
constexpr const char* kCredFn = "genReportsHCReadiness::insertCredReadiness";
// Joined directly to the result of getDocWebSiteURL() with no separator in between, so that URL
// has to bring its own trailing slash.
constexpr const char* kKnowledgeBaseArticle = "article/63440";
// "The readiness answer of this agent could not be read."
constexpr uint32_t kAnswerUnread = 0x3D00FB65;

// Check names of the Exchange proxy checks.
uint32_t checkNameId(int checkName) {
    switch (checkName) {
        case 0: return 0x3D000EC8;
        case 1: return 0x3D000EC6;
        case 2: return 0x3D000EC7;
        case 3: return 0x3D000EC9;
        case 4: return 0x3D000ED2;
        case 5: return 0x3D000ED7;
        // 0 marks a check number without a message; ExchangeHCRGetCheckNameCArr tests for it
        // before formatting.
        default: return 0;
    }
}

// "<B>label</B>": the system's own bold around a fixed label.
htmlMarkup& boldLabel(htmlMarkup& m, const char* label) {
    // The tags go in as raw mark-up and the label as text. The same markup object is returned, so
    // a caller can chain the value directly behind its label.
    return m.appendRaw("<B>").appendText(label).appendRaw("</B>");
}

// The proxy text of one proxy: its client group, then its client, in bold.
htmlMarkup proxyText(const CNMessageBase& proxy) {
    htmlMarkup m;
    const std::string group = proxy.getObject("proxyClientGroup").getString("clientGroupName");
    const std::string client = proxy.getObject("proxyClient").getString("clientName");
    if (!group.empty()) m.appendRaw("<B>").appendText(group + " \\ ").appendRaw("</B>");
    if (!client.empty()) m.appendRaw("<B>").appendText(client).appendRaw("</B>");
    return m;
}

}  // namespace

void genReportsHCReadiness::ExchangeHCRGetCheckNameCArr(int checkName, char* buffer, int size) {
    const uint32_t id = checkNameId(checkName);
    // An unknown check number leaves the buffer as it was, so the caller must have initialised it;
    // insertCredReadiness passes a zeroed one and gets an empty name.
    if (id == 0 || !buffer || size <= 0) return;
    EvEvent event;
    event.setLocaleId(static_cast<int>(getLocaleId()));
    event.evPrintf(id, buffer, static_cast<size_t>(size), 0);
}

bool genReportsHCReadiness::openApplicationTable(int fileIndex, const char* fn) {
    // In a multi-file report the table starts a file of its own and needs no break before it. A
    // false result comes only from this branch, and both table writers turn it into -1 before they
    // write their headers.
    if (isMultiFileReport()) {
        if (startNewReportFile(fileIndex)) return true;
        EvDebug log;
        log.error(fn, "Error creating new file for network details.");
        return false;
    }
    // The table follows the tables before it on the page; in HTML it is a
    // table of its own (no row or cell outside a table), in delimited text
    // a line break parts it from the section before.
    writeRaw("\n");
    if (isReportText()) startRow(nullptr);
    return true;
}

int genReportsHCReadiness::insertApplicationReadiness() {
    static const char* const fn = "insertApplicationReadiness";
    // Bit 0x1 of the options switches the section on; without it nothing is read from the database
    // and 0 reports that nothing was written.
    if (!(readinessOptions() & 0x1)) return 0;

    RptGetHCRIDAApplicationCheck rec(nullptr);
    int rc = rec.setValues(hcrId);
    // The row is fetched only if binding the request succeeded, so rc holds the first failure of
    // the two steps. DB_NO_DATA is an ordinary outcome and is not noted below.
    if (rc == 0) rc = rec.getOneRow(rec.getDataPtr());
    if (rc != 0) {
        if (rc != DB_NO_DATA)
            noteLookupError("readiness agent list", "genReportsHCReadiness::insertApplicationReadiness",
                            rptvt::formatText("Error reading the agents of readiness request [%d]. Error [%s]", hcrId,
                                              rec.getErrorStr(rc)));
        return 0;
    }
    const char* response = rec.getDataPtr()->response;
    if (!response || !*response) return 0;
    CNMessageBase check("Rpt::RptHCRIDAApplicationCheck");
    if (const int err = check.unserialize(response)) {
        m_event.error(fn, "Error [%d] returned from unserialize.", err);
        return 0;
    }
    // The list has one entry per agent, but insertDBReadiness works per client and
    // insertCredReadiness per client and agent type. Client 7 with types 78 and 137 gives one
    // entry in the first map and two in the second. Repeated keys collapse, and the name read last
    // stays.
    std::map<int, std::string> clients;
    std::map<std::pair<int, int>, std::string> agents;
    for (const CNMessageBase& entity : check.getList("idaList")) {
        const int clientId = entity.getInt("clientId");
        const std::string name = entity.getString("clientName");
        clients[clientId] = name;
        agents[{clientId, entity.getInt("applicationId")}] = name;
    }
    int db = 0, cred = 0;
    if (!clients.empty()) db = insertDBReadiness(clients);
    // Runs even if the database step returned -1, so a failure there does not cost the report its
    // credential table.
    if (!agents.empty()) cred = insertCredReadiness(agents);
    // A failed step is not hidden by a later step with nothing to show.
    return combineApplicationResults({db, cred});
}

// Returns -1 if the table could not be opened, 0 if no agent had a stored answer and 1 once the
// table is written. With failuresOnly() and nothing failed, the result is still 1 and the table
// consists of its title and headers.
int genReportsHCReadiness::insertCredReadiness(std::map<std::pair<int, int>, std::string> agents) {
    EvEvent event;
    event.setLocaleId(static_cast<int>(getLocaleId()));
    const bool html = isReportHTML();
    const bool onlyFailures = failuresOnly();
    bool first = true;
    // One cached name for each of the types 78, 137 and 106, filled by typeName for the first
    // agent of that type and reused for later clients.
    std::string sharePointName, exchangeName, virtualServerName;

    // A line of a cell: a blank line in HTML; in delimited text the lines
    // become "; "-separated pieces of the field (linesInOneField).
    auto lineEnd = [&](htmlMarkup& m) {
        if (html)
            m.appendRaw("<br><br>");
        else
            m.appendText("\n");
    };
    // One row of four cells, closed at once: the HTML table stays balanced
    // and delimited text gets one record per line.
    // A value without text (no proxy, an agent type without a name) reads
    // N/A on the page as in delimited text.
    auto row = [&](const std::string& client, const std::string& type, const htmlMarkup& third,
                   const htmlMarkup& result, const char* colour) {
        // Delimited text needs no start here, because the endRow() of the header or of the
        // previous record has already begun the new line.
        if (html) startRow(nullptr);
        insertData(client.c_str(), kWhite, "LEFT", 1, 1, false, false, nullptr);
        insertDataOrNotAvailable(htmlMarkup::text(type), kWhite);
        if (html) {
            insertDataOrNotAvailable(third, kWhite);
            insertDataOrNotAvailable(result, colour);
        } else {
            // The cells are built with mark-up and line ends in both formats; plain() and
            // linesInOneField turn them into one field. Blank pieces are dropped, so "A\nB\n"
            // becomes "A; B" without a trailing separator.
            insertData(htmlMarkup::text(linesInOneField(third.plain())), kWhite, "LEFT", 1, 1, false, nullptr);
            insertData(htmlMarkup::text(linesInOneField(result.plain())), colour, "LEFT", 1, 1, false, nullptr);
        }
        endRow();
    };
    // An agent whose stored answer cannot be read has a row that says so:
    // the table never just lacks it.  The parser has logged why.
    auto unreadable = [&](const std::string& client, const std::string& type) {
        row(client, type, htmlMarkup(), htmlMarkup::text(locText(kAnswerUnread)), kNotReady);
    };
    auto typeName = [&](std::string& cached, int clientId, int appType) {
        // The cache is passed by reference and tested for emptiness, so a name that could not be
        // found is looked up again for the next agent.
        if (cached.empty()) YVApplicationType(clientId, appType).getAppTypeName(cached);
        return cached;
    };
    // The stored document of a client property: the last current row of the
    // client wins.
    auto clientProperty = [&](const char* name, int clientId) {
        std::vector<std::string> values;
        const int rc = rptcfg::getClientPropValues(clientId, name, values);
        if (rc != 0)
            noteLookupError("client property", kCredFn,
                            rptvt::formatText("Error reading the client property [%s] of client [%d]. Error [%s]", name,
                                              clientId, DBtable::errorCodeText(rc)));
        // A client without the property gives an empty string, which the agent loop takes as "no
        // answer stored".
        return values.empty() ? std::string() : values.back();
    };

    for (const auto& agent : agents) {
        const int clientId = agent.first.first;
        const int appType = agent.first.second;
        const std::string& client = agent.second;
        std::string doc;
        // The type is tested twice: here to find the document and further down to parse it. Types
        // not named here keep an empty document and are skipped. A new type needs a branch in both
        // places, since the last parsing branch takes whatever is left and labels it MongoDB
        // unless it is 808 or 854.
        if (appType == 106 || appType == 137 || appType == 78 || appType == 38) {
            const int rc = YVApplicationType(clientId, appType).getCredCheck(doc);
            if (rc != 0 && rc != DB_NO_DATA)
                noteLookupError("credential check", kCredFn,
                                rptvt::formatText("Error reading the credential check of client [%d] agent type [%d]",
                                                  clientId, appType));
        } else if (appType == 808 || appType == 854) {
            doc = clientProperty("WorkFlow Check Readiness", clientId);
        } else if (appType == 952 || appType == 1604) {
            doc = clientProperty("MongoDB Check Readiness", clientId);
        }
        // This must stand before the table is opened; otherwise agents that were never checked
        // would produce a table with no rows.
        if (doc.empty()) continue;

        // Done once, by the first agent with an answer. The headers are written before the
        // document is parsed, so the row for an unreadable answer already has its table.
        if (first) {
            if (!openApplicationTable(5, kCredFn)) return -1;
            insertTableTitle(static_cast<uint32_t>(0x3D000EE8), 4);
            startRow(nullptr);
            for (uint32_t id : {0x3D000088u, 0x3D00008Au, 0x3D000BCDu, 0x3D000BF4u}) {
                char buffer[1024];
                insertTableHeader(event.evPrintf(id, buffer, sizeof buffer, 0), 1, 1);
            }
            endRow();
            first = false;
        }

        if (appType == 78) {
            const std::string type = typeName(sharePointName, clientId, appType);
            CNMessageBase result("Rpt::SharePointCredChkReadiness");
            if (const int err = result.unserialize(doc)) {
                // The document passes through CNRedactXml before it reaches the log, here and in
                // the two proxy branches.
                event.debug(kCredFn, "Error [%d] returned from unserialize of DB Readiness XML (%s).", err,
                            CNRedactXml(doc).c_str());
                unreadable(client, type);
                continue;
            }
            // Account results take precedence: if they are present, an errorCode in the same
            // answer is not looked at.
            if (result.has("accountResults")) {
                // One colour serves the whole cell. It starts as ready, and one failed account
                // turns it for good: results 0, 5, 0 give three lines in a not-ready cell, or just
                // the middle line when only failures are wanted.
                const char* colour = kReady;
                htmlMarkup text;
                bool any = false;
                for (const CNMessageBase& account : result.getObject("accountResults").getList("results")) {
                    const bool passed = account.getInt("result") == 0;
                    if (passed && onlyFailures) continue;
                    boldLabel(text, "Account: ").appendText(account.getString("accountName") + "    ");
                    boldLabel(text, "    Result: ").appendText(passed ? "Success" : "Failed");
                    if (!passed) colour = kNotReady;
                    text.appendText("    ");
                    boldLabel(text, "       Action Required: ").appendText(account.getString("actionRequired"));
                    lineEnd(text);
                    any = true;
                }
                // If the failures-only filter removed all accounts, or the list was empty, the
                // agent gets no row rather than an empty ready one.
                if (any) row(client, type, htmlMarkup(), text, colour);
            } else if (result.has("errorCode") && result.getInt("errorCode") != 0) {
                row(client, type, htmlMarkup(), htmlMarkup::text(result.getString("errorString")), kAgentError);
            }
        } else if (appType == 137) {
            const std::string type = typeName(exchangeName, clientId, appType);
            CNMessageBase result("ExchangeVirtualAgent::ExchangeProxiesReadiness");
            if (const int err = result.unserialize(doc)) {
                event.debug(kCredFn, "Error [%d] returned from unserialize of Exch Proxy Readiness XML (%s).", err,
                            CNRedactXml(doc).c_str());
                unreadable(client, type);
                continue;
            }
            if (result.has("proxies")) {
                for (const CNMessageBase& proxy : result.getList("proxies")) {
                    const htmlMarkup third = proxyText(proxy);
                    // A proxy without check results is shown with the error text of the whole
                    // answer; one whose results lack the list of checks is shown with the text of
                    // those results. Both rows count as not ready and appear with failuresOnly()
                    // as well.
                    if (!proxy.has("checkResults")) {
                        row(client, type, third, htmlMarkup::text(result.getString("errorString")), kNotReady);
                        continue;
                    }
                    const CNMessageBase& checks = proxy.getObject("checkResults");
                    if (!checks.has("checks")) {
                        row(client, type, third, htmlMarkup::text(checks.getString("errorString")), kNotReady);
                        continue;
                    }
                    const char* colour = kReady;
                    htmlMarkup text;
                    bool any = false;
                    for (const CNMessageBase& c : checks.getList("checks")) {
                        const bool passed = c.getInt("result") == 0;
                        if (passed && onlyFailures) continue;
                        // Zeroed for each check, because an unknown check number writes nothing;
                        // the line then has an empty name instead of the one before it.
                        char name[1024] = {0};
                        ExchangeHCRGetCheckNameCArr(c.getInt("checkName"), name, sizeof name);
                        boldLabel(text, " check: ").appendText(std::string(name) + "    ");
                        boldLabel(text, "    Result: ").appendText(passed ? "Success" : "Failed");
                        if (!passed) {
                            colour = kNotReady;
                            text.appendText("    ");
                            boldLabel(text, "       Failure: ").appendText(c.getString("failureReason"));
                        }
                        lineEnd(text);
                        any = true;
                    }
                    if (any) row(client, type, third, text, colour);
                }
            } else if (result.has("errorCode") && result.getInt("errorCode") > 0) {
                row(client, type, htmlMarkup(), htmlMarkup::text(result.getString("errorString")), kNotReady);
            }
        } else if (appType == 106 || appType == 38) {
            // Type 38 has no name yet: it follows from the operating system, read further down.
            // Its unreadable answers therefore show N/A as type.
            const std::string type106 = appType == 106 ? typeName(virtualServerName, clientId, appType) : "";
            CNMessageBase result("Rpt::VSAProxiesReadiness");
            if (const int err = result.unserialize(doc)) {
                event.debug(kCredFn, "Error [%d] returned from unserialize of virtual server XML (%s).", err,
                            CNRedactXml(doc).c_str());
                unreadable(client, type106);
                continue;
            }
            if (!result.has("proxies")) continue;
            for (const CNMessageBase& proxy : result.getList("proxies")) {
                if (!proxy.has("result")) continue;
                const CNMessageBase& answer = proxy.getObject("result");
                const htmlMarkup third = proxyText(proxy);
                // Presence and value are kept apart so that a missing errorCode is not taken for
                // the success code 0; such a proxy gets no row.
                const bool hasCode = answer.has("errorCode");
                const int code = answer.getInt("errorCode");
                if (appType == 106) {
                    // For type 106 a positive code is a failure, 0 is ready and a negative one
                    // writes no row. Type 38 below treats any code other than 0 as a failure.
                    if (hasCode && code > 0)
                        row(client, type106, third, htmlMarkup::text(answer.getString("errorString")), kNotReady);
                    else if (hasCode && code == 0 && !onlyFailures)
                        row(client, type106, third, htmlMarkup::text(locText(0x3D000ECE)), kReady);
                    continue;
                }
                int osId = 0;
                const int rc = YVClient(clientId).getOperatingSystemId(osId);
                if (rc != 0 && rc != DB_NO_DATA)
                    noteLookupError("operating system", kCredFn,
                                    rptvt::formatText("Error reading the operating system of client [%d]", clientId));
                // If the lookup fails or finds nothing, osId is still 0; like other ids outside
                // these two, it gives an empty type, which the row shows as N/A.
                const std::string type = osId == 49 ? locText(0x3D000EDE) : osId == 118 ? locText(0x3D000EDD) : "";
                if (hasCode && code != 0) {
                    // The proxy's names are the argument of the failure text.
                    EvEvent failure;
                    failure.setLocaleId(static_cast<int>(getLocaleId()));
                    failure << third.plain();
                    char buffer[1024];
                    // Code 111 has a message of its own; another failure, say code 5, uses the
                    // general one. The result is cut to the buffer and wrapped as text, which is
                    // why the proxy names went in as plain text.
                    failure.evPrintf(code == 111 ? 0x3D000EE0 : 0x3D000EDF, buffer, sizeof buffer, 0);
                    row(client, type, third, htmlMarkup::text(buffer), kNotReady);
                } else if (hasCode && code == 0 && !onlyFailures) {
                    row(client, type, third, htmlMarkup::text(locText(0x3D000EE1)), kReady);
                }
            }
        } else {
            const bool workflow = appType == 808 || appType == 854;
            const std::string type = workflow ? "Work Flow" : "MongoDB";
            CNMessageBase result("Rpt::GenericResp");
            if (const int err = result.unserialize(doc)) {
                // Unlike the branches above, this logs only the error code, not the document.
                event.debug(kCredFn,
                            workflow ? "ErrorCode [%d] returned from unserialize of WorkFlow SVC HTML Summary."
                                     : "ErrorCode [%d] returned from unserialize of MongoDB SVC HTML Summary.",
                            err);
                unreadable(client, type);
                continue;
            }
            if (!result.has("errorCode")) continue;
            if (result.getInt("errorCode") != 0) {
                htmlMarkup text = htmlMarkup::text(result.getString("errorString"));
                if (!workflow) {
                    const std::string address = getDocWebSiteURL() + kKnowledgeBaseArticle;
                    text.appendText(". For more information, see ");
                    // The address goes through htmlAttr because it stands inside a quoted
                    // attribute. The empty second argument is the plain form of the tag, so a
                    // delimited field reads "see KB article." without the link.
                    text.appendRaw("<a href = '" + htmlAttr(address) + "'>", "");
                    text.appendText("KB article");
                    text.appendRaw("</a>", "");
                    text.appendText(".");
                }
                row(client, type, htmlMarkup(), text, kNotReady);
            } else if (!onlyFailures) {
                row(client, type, htmlMarkup(), htmlMarkup::text(locText(0x3D000EE1)), kReady);
            }
        }
    }
    // Still true means no table was opened, so there is none to close.
    if (first) return 0;
    endTable();
    writeRaw("\n\n");
    return 1;
}
