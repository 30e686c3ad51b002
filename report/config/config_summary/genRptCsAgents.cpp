// The configuration summary's agent table: the agents of one client of the
// client section (RptGetIDAList, filtered by the agent types of the
// criteria), written under the client's block when the criteria select
// agent types.
//
// HTML: before the first agent (before every agent when option 1 lists
// subclients) a group boundary (insertEmptyRow: a rule over the next row)
// and the two-row agent heading: eight captions two rows high and the
// operation-window caption over the four sub-headings
// (rule name, operations, days, time ranges).  Each agent is then one row
// per operation-window rule that applies to it (its own, its client's and
// its client groups' rules, read once per agent and gathered before the row
// is written), its other cells spanning the rules written; without a rule
// one cell says so.  A full-width row with its description follows.  Under
// agents the section's table is one column wider than the fourteen of the
// client table: the last column (time ranges) takes the extra column.
//
// Delimited text: one line per agent, the client's seventeen fields, then
// the agent's ten (the operation-window field says only whether the agent
// ignores operation windows); a client without agents gets one line with
// empty agent fields.  A field without value is empty, never left out.
#include <string>
#include <vector>

#include "Db/Proc/RptGetClients.h"
#include "Db/Proc/RptGetUserAccount.h"
#include "Db/Proc/rptGetIDAList.h"
#include "EvDebug.h"
#include "genRepStatus.h"
#include "genReportsStorageAssociation.h"
#include "genRptCsClientParts.h"
#include "rptValueText.h"

namespace {

using SA = genReportsStorageAssociation;
using AgentGetter = bool (SA::*)(const RptGetIDAList_t&, htmlMarkup&);

constexpr const char* kInfoFn = "genReportsStorageAssociation::insertIDAInfo";
constexpr const char* kDetailsFn = "genReportsStorageAssociation::insertIDADetails";
constexpr const char* kAccountFn = "genReportsStorageAssociation::getUserAccount";
constexpr uint32_t kAgentTypeId = 0x3D000089;
constexpr uint32_t kPatchId = 0x3D0000DC;
constexpr uint32_t kOpWindowsId = 0x3D000202;
constexpr uint32_t kNoOpWindowId = 0x3D000203;
constexpr uint32_t kIgnoresOpWindowsId = 0x3D000204;
constexpr uint32_t kLocalSystemAccountId = 0x3D00077B;
constexpr uint32_t kDescriptionId = 0x3D00009D;
constexpr uint32_t kNotAvailableId = 0x3D000171;
constexpr uint32_t kExternalId = 0x3D0009A4;
constexpr uint32_t kEnabledId = 0x3D00018C;
constexpr uint32_t kDisabledId = 0x3D00018D;
// Texts of this installation: the word before the agent captions of the
// delimited heading line, and "none" for an agent without updates.
constexpr uint32_t kAgentPrefixId = 0x3D00EE80;
constexpr uint32_t kNoUpdatesId = 0x3D00ECBA;
constexpr int kSectionWidth = 14;
constexpr int kFullWidth = 100;
constexpr const char* kLocalSystemAccount = "RPT_DATA_USE_LOCAL_SYSTEM_ACCOUNT";

// The operation-window sub-headings: rule name, operations, days, time
// ranges.
constexpr uint32_t kOpWindowHeadings[4] = {0x3D00EB01, 0x3D0000A1, 0x3D000212, 0x3D000359};

// Column table iDAInfo: caption, heading rows (HTML), width (100: a
// full-width row under the agent's rows), not asked for a client of another
// domain, getter.
struct AgentColumn {
    uint32_t caption;
    int headingRows;
    int width;
    bool otherDomain;
    AgentGetter get;
};

constexpr AgentColumn kIDAInfo[] = {
    {kAgentTypeId, 2, 1, false, &SA::getAgentType},
    {0x3D0000D8, 2, 1, false, &SA::getVersion},
    {0x3D0003C8, 2, 1, true, &SA::getInstallTime},
    {0x3D0000D9, 2, 1, true, &SA::getBackupEnabled},
    {0x3D0000DA, 2, 1, true, &SA::getRestoreEnabled},
    {0x3D00047F, 2, 2, true, &SA::getUserGroups},
    {0x3D00074C, 2, 2, true, &SA::getUserAccount},
    {kPatchId, 2, 1, true, &SA::getPatch},
    {kOpWindowsId, 0, 4, true, &SA::getOPWindows},
    {kDescriptionId, 1, kFullWidth, false, &SA::getDescription},
};

constexpr bool widthsAddUp() {
    int sum = 0;
    for (const AgentColumn& c : kIDAInfo) sum += c.width < kFullWidth ? c.width : 0;
    return sum == kSectionWidth;
}
static_assert(widthsAddUp(), "the agent row spans the section's fourteen columns");

const char* agentColour(const RptGetIDAList_t& agent) {
    if (agent.deleted == 1) return "#CC9999";
    return agent.bkpEnabled == 2 && agent.rstEnabled == 2 ? "#CCFFCC" : "#FF99CC";
}

// Times a writer under its name, from entry to every exit.
class ProfileScope {
public:
    ProfileScope(SA& report, const char* key) : m_report(report), m_key(key) {
        m_report.profileEachFieldBegin(m_key);
    }
    ~ProfileScope() { m_report.profileEachFieldEnd(m_key); }
    ProfileScope(const ProfileScope&) = delete;
    ProfileScope& operator=(const ProfileScope&) = delete;

private:
    SA& m_report;
    const char* m_key;
};

}  // namespace

// ---- the agents of a client -----------------------------------------------------

int genReportsStorageAssociation::insertIDAInfo(const RptGetClients_t& client, int width) {
    ProfileScope timing(*this, "insertIDAInfo");
    const bool text = isTextCode();
    const bool subclients = optionOn(1);
    const int tableWidth = width + 1;  // the section's table under agents
    if (!text) insertClientDetails(client, tableWidth);

    // The filter is composed from the integers of the selection only, and
    // bound.
    RptGetIDAList rec(nullptr);
    RptGetIDAList_t* agent = rec.getDataPtr();
    int rc = rec.setValues(rptcsclients::agentTypeFilter(getSelectedAppTypeIds()).c_str(), client.o_id,
                           rightsUserId("genReportsStorageAssociation::insertIDAInfo"));
    int n = 0;
    int status = GEN_REP_SUCCESS;
    if (rc == 0) {
        rc = yvdbrow::forEachRow(rec, agent, [&] {
            ++n;
            if (!text && (n == 1 || subclients)) {
                insertEmptyRow(tableWidth, "#FFFFFF");
                startRow();
                for (const AgentColumn& c : kIDAInfo) {
                    if (c.width >= kFullWidth) continue;
                    if (c.caption != kOpWindowsId) {
                        insertTableHeader(c.caption, c.width, c.headingRows);
                        continue;
                    }
                    insertTableHeader(kOpWindowsId, c.width + tableWidth - kSectionWidth, 1);
                }
                endRow();
                startRow();
                for (int i = 0; i < 4; ++i)
                    insertTableHeader(kOpWindowHeadings[i], i == 3 ? 1 + tableWidth - kSectionWidth : 1, 1);
                endRow();
            }
            int written = GEN_REP_SUCCESS;
            if (subclients) {
                written = insertSubclientInfo(client, *agent, width);
            } else {
                if (text) insertClientDetails(client, tableWidth);
                written = insertIDADetails(client, *agent, width);
            }
            if (written == GEN_REP_DB_ERROR) status = GEN_REP_DB_ERROR;
        });
    }
    if (rc == 0 && n == 0 && text) {
        // A client without agents still gets its line.
        insertClientDetails(client, tableWidth);
        insertEmptyAgentFields();
        if (subclients) insertEmptySubclientFields();
        endRow();
    }
    if (rc != 0) {
        EvDebug().debugLvl(6, kInfoFn, "Error fetching info from RptGetIDAList. Error [%s]", rec.getErrorStr(rc));
        return GEN_REP_DB_ERROR;
    }
    return status;
}

int genReportsStorageAssociation::insertIDADetails(const RptGetClients_t& client, const RptGetIDAList_t& agent,
                                                   int width) {
    ProfileScope timing(*this, "insertIDADetails");
    const bool text = isTextCode();
    const char* colour = agentColour(agent);
    const int extra = width + 1 - kSectionWidth;  // the extra column under agents (HTML)

    if (text && (client.o_id != m_textAgentClientId || agent.appTypeId != m_textAgentTypeId)) {
        // The agent's fields, read once for its lines (one per subclient
        // data path); another domain's are not available where so marked.
        rptLookupOutcome outcome = RPT_LOOKUP_FOUND;
        const bool otherDomain =
            isExternalHivecellByClientId(client.o_id, &outcome) || outcome == RPT_LOOKUP_DB_ERROR;
        m_textAgentFields.clear();
        for (const AgentColumn& c : kIDAInfo) {
            htmlMarkup value;
            if (c.otherDomain && otherDomain)
                value = htmlMarkup::text(locText(kNotAvailableId));
            else
                (this->*c.get)(agent, value);
            m_textAgentFields.push_back(std::move(value));
        }
        m_textAgentClientId = client.o_id;
        m_textAgentTypeId = agent.appTypeId;
    }
    if (text) {
        for (const htmlMarkup& value : m_textAgentFields) insertData(value, colour, "LEFT", 1, 1);
        if (!optionOn(1)) endRow();
        return GEN_REP_SUCCESS;
    }

    // Another domain: the base keeps the answer per client; a check that
    // cannot be answered counts as another domain, never as ours.
    rptLookupOutcome outcome = RPT_LOOKUP_FOUND;
    const bool otherDomain = isExternalHivecellByClientId(client.o_id, &outcome) || outcome == RPT_LOOKUP_DB_ERROR;

    // HTML: the rules first, so that the agent's cells span the rows
    // actually written.
    std::vector<OpWindowRule> rules;
    int status = GEN_REP_SUCCESS;
    if (!otherDomain) {
        std::string error;
        const int rc = readOperationWindowRules(static_cast<unsigned long>(client.o_id),
                                                static_cast<unsigned long>(agent.appTypeId), false, rules, &error);
        if (rc != 0) {
            EvDebug().debugLvl(6, kDetailsFn, "Error fetching operation window rule list. Error[%s]", error.c_str());
            status = GEN_REP_DB_ERROR;
        }
    }
    const int span = rules.size() > 1 ? static_cast<int>(rules.size()) : 1;
    auto ruleCells = [&](const OpWindowRule& rule) {
        const std::string* fields[4] = {&rule.name, &rule.operations, &rule.days, &rule.intervals};
        for (int f = 0; f < 4; ++f) insertData(htmlMarkup::text(*fields[f]), colour, "LEFT", f == 3 ? 1 + extra : 1, 1);
    };

    startRow();
    htmlMarkup description;
    for (const AgentColumn& c : kIDAInfo) {
        htmlMarkup value;
        if (c.otherDomain && otherDomain) {
            value = htmlMarkup::text(locText(kNotAvailableId));
        } else if (c.caption != kOpWindowsId) {
            (this->*c.get)(agent, value);
        }
        if (c.width >= kFullWidth) {
            description = value;
        } else if (c.caption != kOpWindowsId) {
            insertData(value, colour, "LEFT", c.width, span);
        } else if (otherDomain) {
            insertMsgData(kNotAvailableId, colour, "LEFT", c.width + extra, 1);
        } else if (rules.empty()) {
            insertMsgData(kNoOpWindowId, colour, "LEFT", c.width + extra, 1);
        } else {
            ruleCells(rules.front());
        }
    }
    endRow();
    for (size_t i = 1; i < rules.size(); ++i) {
        startRow();
        ruleCells(rules[i]);
        endRow();
    }
    if (!description.empty()) insertDetailSpanningRow(description.html(), colour, width + 1, false);
    return status;
}

// ---- delimited text ---------------------------------------------------------------

// "Agent type", then "Agent <caption>" for the others: the client's columns
// have captions of the same words.
void genReportsStorageAssociation::writeAgentTextHeadings() {
    const std::string prefix = locText(kAgentPrefixId) + " ";
    for (const AgentColumn& c : kIDAInfo) {
        if (c.caption == kAgentTypeId)
            insertTableHeader(c.caption, 1, 1);
        else
            insertTableHeader((prefix + locText(c.caption)).c_str(), 1, 1);
    }
}

void genReportsStorageAssociation::insertEmptyAgentFields() {
    for (size_t i = 0; i < sizeof(kIDAInfo) / sizeof(kIDAInfo[0]); ++i) insertData("", "#FFFFFF", "LEFT", 1, 1);
}

// ---- cells ----------------------------------------------------------------------------

bool genReportsStorageAssociation::getAgentType(const RptGetIDAList_t& agent, htmlMarkup& cell) {
    char buffer[rptvt::kTextBufSize];
    cell = htmlMarkup::text(getAppTypeName(buffer, sizeof buffer, agent.appTypeName));
    if (isExternalHivecellByClientId(agent.clientId))
        cell.appendRaw("<SUP>", "(").appendText(locText(kExternalId)).appendRaw("</SUP>", ")");
    return true;
}

bool genReportsStorageAssociation::getVersion(const RptGetIDAList_t& agent, htmlMarkup& cell) {
    const std::string version = releaseText(agent.release, agent.buildId);
    cell = htmlMarkup::text(version.empty() ? locText(kNotAvailableId) : version);
    return true;
}

bool genReportsStorageAssociation::getInstallTime(const RptGetIDAList_t& agent, htmlMarkup& cell) {
    char buffer[rptvt::kTextBufSize];
    cell = htmlMarkup::text(getTimeStr(buffer, agent.installTime));
    return true;
}

bool genReportsStorageAssociation::getBackupEnabled(const RptGetIDAList_t& agent, htmlMarkup& cell) {
    if (agent.deleted == 1)
        cell = htmlMarkup::text(locText(kNotAvailableId));
    else
        cell = htmlMarkup::text(locText(agent.bkpEnabled == 2 ? kEnabledId : kDisabledId));
    return true;
}

bool genReportsStorageAssociation::getRestoreEnabled(const RptGetIDAList_t& agent, htmlMarkup& cell) {
    if (agent.deleted == 1 || rptcsclients::agentTypeWithoutData(agent.appTypeId))
        cell = htmlMarkup::text(locText(kNotAvailableId));
    else
        cell = htmlMarkup::text(locText(agent.rstEnabled == 2 ? kEnabledId : kDisabledId));
    return true;
}

bool genReportsStorageAssociation::getUserGroups(const RptGetIDAList_t& agent, htmlMarkup& cell) {
    cell = htmlMarkup::text(agent.userGroups ? agent.userGroups : "");
    return true;
}

// The accounts of the agent's instances, a list item each ("instance:
// account" for the agent types that name the instance).  A read that fails
// keeps the accounts read and is a lookup error of the report (3).
bool genReportsStorageAssociation::getUserAccount(const RptGetIDAList_t& agent, htmlMarkup& cell) {
    cell = htmlMarkup();
    if (!rptcsclients::agentTypeWithUserAccounts(agent.appTypeId)) return true;
    const bool text = isTextCode();
    const bool byInstance = rptcsclients::userAccountsByInstance(agent.appTypeId);
    RptGetUserAccount rec(nullptr);
    RptGetUserAccount_t* account = rec.getDataPtr();
    int rc = rec.setValues(agent.appTypeId, agent.clientId, 0);
    int items = 0;
    if (rc == 0) {
        rc = yvdbrow::forEachRow(rec, account, [&] {
            if (items++ == 0 && !text) cell.appendRaw("<UL>");
            cell.appendRaw(text ? "" : "<LI>", "#");
            if (byInstance) cell.appendText(std::string(account->o_instanceName) + ": ");
            const std::string user = account->o_user;
            cell.appendText(user == kLocalSystemAccount ? locText(kLocalSystemAccountId) : user);
        });
    }
    if (items > 0 && !text) cell.appendRaw("</UL>");
    if (rc != 0) {
        noteLookupError("user accounts", kAccountFn,
                        rptvt::formatText("failed to get user account info for apptype [%d] client [%d] with error [%s]",
                                          agent.appTypeId, agent.clientId, rec.getErrorStr(rc)));
    }
    return true;
}

bool genReportsStorageAssociation::getPatch(const RptGetIDAList_t& agent, htmlMarkup& cell) {
    if (agent.deleted == 1) {
        cell = htmlMarkup::text(locText(kNotAvailableId));
        return true;
    }
    GetPatches(static_cast<unsigned long>(agent.clientId), static_cast<unsigned long>(agent.appTypeId), cell);
    if (cell.empty() || cell.plain() == ",") cell = htmlMarkup::text(locText(kNoUpdatesId));
    return true;
}

// Delimited text only (HTML shows the rules in columns of their own):
// whether the agent ignores operation windows, then each rule the page
// shows for it, "#name; operations; days; time ranges", so that the text
// does not read as no window where the page lists one.
bool genReportsStorageAssociation::getOPWindows(const RptGetIDAList_t& agent, htmlMarkup& cell) {
    cell = htmlMarkup();
    if (agent.deleted != 1 && agent.opIgnore > 0)
        cell.appendRaw(isTextCode() ? "" : "<LI>", "#").appendText(locText(kIgnoresOpWindowsId));
    if (!isTextCode()) return true;
    std::vector<OpWindowRule> rules;
    std::string error;
    if (readOperationWindowRules(static_cast<unsigned long>(agent.clientId), static_cast<unsigned long>(agent.appTypeId),
                                 false, rules, &error) != 0)
        noteLookupError("operation windows", "genReportsStorageAssociation::getOPWindows",
                        "Error fetching operation window rule list. Error[" + error + "]");
    for (const OpWindowRule& rule : rules)
        cell.appendText("#" + rule.name + "; " + rule.operations + "; " + rule.days + "; " + rule.intervals);
    return true;
}

// HTML: under its sub-title, addresses as links; the description is data.
bool genReportsStorageAssociation::getDescription(const RptGetIDAList_t& agent, htmlMarkup& cell) {
    cell = htmlMarkup();
    if (!agent.o_description || !*agent.o_description) return true;
    if (isTextCode()) {
        cell = htmlMarkup::text(agent.o_description);
        return true;
    }
    std::string html = htmlEscapeData(agent.o_description);
    getHyperLinkedDescription(html);
    cell = rowSubtitle(kDescriptionId);
    cell.appendRaw(html, agent.o_description);
    return true;
}
