// The readiness report: the database-agent table.
#include <map>
#include <string>

#include "Db/Tbl/APP_IDAProp.h"
#include "EvDebug.h"
#include "EvEvent.h"
#include "genReportsHCReadiness.h"

namespace {

// Writes the database-agent table, one row per instance, from the check answers stored as a
// property of each client's agents. For each client it fetches the stored documents, parses them,
// picks the agent group they contain and builds an account cell and a checks cell, which are
// flattened to single fields for delimited text. The table is opened by the first fetched document
// and closed at the end only if that happened. A database error is noted and the next client
// follows; only a table that cannot be opened stops the work, with -1.
constexpr const char* kWhite = "#FFFFFF";
constexpr const char* kReady = "#CCFFCC";
constexpr const char* kNotReady = "#FF99CC";
constexpr const char* kFn = "genReportsHCReadiness::insertDBReadiness";

// Decides which parts an instance shows: user groups appear for Oracle only, symbolic links for
// SAPOracle only, and the first and second check for both of these but not for DB2.
enum class AgentKind { Oracle, SAPOracle, DB2 };

}  // namespace

int genReportsHCReadiness::insertDBReadiness(std::map<int, std::string> clients) {
    const bool html = isReportHTML();
    bool first = true;
    APP_IDAProp prop(nullptr);
    EvEvent event;
    event.setLocaleId(static_cast<int>(getLocaleId()));

    // A line of a cell: a break in HTML; in delimited text the lines become
    // "; "-separated pieces of the field (linesInOneField).
    auto lineBreak = [&](htmlMarkup& m) {
        if (html)
            m.appendRaw("<br>");
        else
            m.appendText("\n");
    };
    auto item = [&](htmlMarkup& m) {
        if (html) m.appendRaw("<LI>");
    };
    // Status 0 is the good word, any other value the bad one; the same reading applies to the
    // overall status of an instance.
    auto statusWord = [&](int status) { return locText(status == 0 ? 0x3D0006DC : 0x3D000243); };

    for (const auto& client : clients) {
        prop.setWhere(
            "attrName = ? AND modified = 0 AND componentNameId in(SELECT id FROM APP_IDAName where "
            "clientId = ?)");
        // The values are bound in the order of the question marks: the attribute name, then the
        // client. The one record object is reused, so both calls are needed for each client before
        // fetching.
        prop.setWhereValues({DBBindValue::ofText("DB Agent Readiness"), DBBindValue::ofInt(client.first)});
        int count = 0;
        int rc;
        // rc outlives the loop on purpose: the check behind it tells the normal end, DB_NO_DATA,
        // from a fetch that broke off.
        while ((rc = prop.getNextRow(prop.getDataPtr(), &count)) == 0) {
            // The test comes before parsing, so one fetched document is enough to open the table,
            // even if it yields no instance; the method then returns 1.
            if (first) {
                if (!openApplicationTable(4, kFn)) return -1;
                startTable();
                for (uint32_t id : {0x3D000088u, 0x3D00008Au, 0x3D00008Bu, 0x3D000BF4u}) {
                    char buffer[1024];
                    insertTableHeader(event.evPrintf(id, buffer, sizeof buffer, 0), 1, 1);
                }
                endRow();
                first = false;
            }
            const char* value = prop.getDataPtr()->attrVal;
            // A null column becomes an empty string, since std::string must not be built from a
            // null pointer.
            const std::string doc = value ? value : "";
            CNMessageBase result("Ida::CheckDBAgentReadinessResp");
            if (const int err = result.unserialize(doc)) {
                event.error(kFn, "Error [%d] returned from unserialize of DB Readiness XML (%s).", err,
                            CNRedactXml(doc).c_str());
                continue;
            }
            AgentKind kind;
            const CNMessageBase* group;
            // One document supplies one group, and the order of the tests decides: if it held both
            // "oracle" and "db2", only the Oracle instances would be listed. A document with none
            // of the three adds no row.
            if (result.has("oracle")) {
                kind = AgentKind::Oracle;
                group = &result.getObject("oracle");
            } else if (result.has("sapOracle")) {
                kind = AgentKind::SAPOracle;
                group = &result.getObject("sapOracle");
            } else if (result.has("db2")) {
                kind = AgentKind::DB2;
                group = &result.getObject("db2");
            } else {
                continue;
            }
            const char* kindText = kind == AgentKind::Oracle      ? "Oracle Agent"
                                   : kind == AgentKind::SAPOracle ? "Oracle SAP Agent"
                                                                  : "DB2 Agent";
            for (const CNMessageBase& instance : group->getList("instances")) {
                // Cell 3: instance and account.
                htmlMarkup account = htmlMarkup::text("Instance name:" + instance.getString("instanceName"));
                if (html)
                    account.appendRaw("<br><br>");
                else
                    account.appendText("\n");
                const std::string user = instance.getString("userName");
                const std::string domain = instance.getString("domain");
                account.appendText(std::string(kind == AgentKind::Oracle ? " User Account:" : "User Account:") +
                                   (domain.empty() ? user : domain + "\\" + user));
                const bool accountSet = instance.has("accountCheck");
                const CNMessageBase& accountCheck = instance.getObject("accountCheck");
                if (kind == AgentKind::Oracle && accountSet && !accountCheck.getString("userGroups").empty())
                    account.appendText(" User Groups: " + accountCheck.getString("userGroups"));

                // Cell 4: the checks.
                const int overall = instance.getInt("status");
                const char* colour = overall == 0 ? kReady : kNotReady;
                htmlMarkup checks = htmlMarkup::text(locText(overall == 0 ? 0x3D000380 : 0x3D000381));
                lineBreak(checks);
                if (accountSet) {
                    item(checks);
                    checks.appendText(locText(0x3D000D8B) + "    " + accountCheck.getString("name") + " [" +
                                      statusWord(accountCheck.getInt("status")) + "]");
                    lineBreak(checks);
                }
                if (instance.has("permissions")) {
                    checks.appendText(locText(0x3D000D90));
                    lineBreak(checks);
                    // The object "permissions" holds a list of the same name, hence the two steps.
                    for (const CNMessageBase& p : instance.getObject("permissions").getList("permissions")) {
                        if (kind != AgentKind::Oracle) item(checks);
                        checks.appendText(p.getString("name") + " [" + statusWord(p.getInt("status")) + "]");
                        lineBreak(checks);
                    }
                }
                // Pairs the field of each further check with the message of its heading, so both
                // print in the same form and a field that is absent leaves no heading behind.
                for (const auto& further :
                     {std::make_pair("firstCheck", 0x3D000DC2u), std::make_pair("secondCheck", 0x3D000DC3u)}) {
                    if (kind == AgentKind::DB2 || !instance.has(further.first)) continue;
                    const CNMessageBase& c = instance.getObject(further.first);
                    checks.appendText(locText(further.second));
                    lineBreak(checks);
                    checks.appendText("    " + c.getString("name") + "    [" + statusWord(c.getInt("status")) + "]");
                    lineBreak(checks);
                }
                if (kind == AgentKind::SAPOracle && instance.has("symbolicLinks")) {
                    checks.appendText(locText(0x3D000D92));
                    lineBreak(checks);
                    for (const CNMessageBase& link : instance.getObject("symbolicLinks").getList("linkList")) {
                        // A new event for each link, because the paths are collected as message
                        // arguments; a shared one would carry the paths of earlier links along.
                        // The paths are added in the order of the list.
                        EvEvent linkEvent;
                        linkEvent.setLocaleId(static_cast<int>(getLocaleId()));
                        for (const std::string& path : link.getStringList("links")) linkEvent << path;
                        char buffer[1024];
                        item(checks);
                        checks.appendText(std::string(linkEvent.evPrintf(0x3D000D8E, buffer, sizeof buffer, 0)) + " [" +
                                          statusWord(link.getInt("status")) + "]");
                        lineBreak(checks);
                    }
                }
                // One record per line in delimited text.
                if (html) startRow(nullptr);
                insertData(client.second.c_str(), kWhite, "LEFT", 1, 1, false, false, nullptr);
                insertData(kindText, kWhite, "LEFT", 1, 1, false, false, nullptr);
                if (!html) {
                    // With headings set, a line ending in a colon is followed by a blank instead
                    // of "; ": the lines "Rights:", "A [x]" and "B [x]" become "Rights: A [x]; B
                    // [x]".
                    account = htmlMarkup::text(linesInOneField(account.plain(), true));
                    checks = htmlMarkup::text(linesInOneField(checks.plain(), true));
                }
                insertData(account, kWhite, "LEFT", 1, 1, false, nullptr);
                insertData(checks, colour, "LEFT", 1, 1, false, nullptr);
                endRow();
            }
        }
        // Rows already written for this client stay in the table.
        if (rc != DB_NO_DATA)
            noteLookupError("database agent readiness", kFn,
                            rptvt::formatText("Error reading the database agent readiness of client [%d]. Error [%s]",
                                              client.first, prop.getErrorStr(rc)));
    }
    if (first) return 0;
    endTable();
    if (!html) endRow();
    writeRaw("\n\n");
    return 1;
}
