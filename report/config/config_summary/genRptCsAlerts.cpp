// The configuration summary's alerts: the alerts the report's user may
// see, one row each (name, category, type, channels, reporting options, the
// entities watched, creator and recipients), below it its criteria and its
// escalation.  The management server's general block writes the table
// (insertAlerts with its width).
#include "genReportsStorageAssociation.h"

#include <string>
#include <utility>
#include <vector>

#include "CNMessageBase.h"
#include "Db/Proc/RptGetAlertById.h"
#include "Db/Proc/RptGetAlerts.h"
#include "Db/Tbl/NTnotificationNonTavolyUsers.h"
#include "DBtable.h"
#include "EvDebug.h"
#include "genRptEscape.h"
#include "rptConfigRecords.h"
#include "rptCriteriaNames.h"

namespace {

using SA = genReportsStorageAssociation;

constexpr const char* kAlertColour = "#CCFFCC";
constexpr const char* kRaisedColour = "#FF3366";

constexpr uint32_t kAlertsSubtitleId = 0x3D00EC00;  // "Alerts"
constexpr uint32_t kCriteriaId = 0x3D0003BC;
constexpr uint32_t kEscalationId = 0x3D000507;
constexpr uint32_t kRecipientUsersId = 0x3D00EC03;
constexpr uint32_t kRecipientGroupsId = 0x3D00EC04;
constexpr uint32_t kReportingId = 0x3D0003B9;
constexpr uint32_t kChannelsId = 0x3D0003B8;
// Alerts of this category keep their criteria to themselves.
constexpr uint32_t kUnlistedCategoryId = 0x4A0001A9;

// Status bits of an alert row.
constexpr int kStatusRaised = 0x1;
constexpr int kStatusHidden = 0x2;

// The headings: ten over the alert's row, and in delimited text the
// criteria and escalation fields.  The name, type and recipient headings
// are this table's own words (the ids other reports use there say
// "Criteria", "Report Type", "User" and "User Group").
constexpr uint32_t kHeadingIds[] = {0x3D00EC01, 0x3D0003B7, 0x3D00EC02, 0x3D0003B8, 0x3D0003B9, 0x3D0003BA,
                                    0x3D0003BB, 0x3D00EC03, 0x3D00EC04, 0x3D000808};
constexpr uint32_t kTextOnlyHeadingIds[] = {kCriteriaId, kEscalationId};

struct Bit {
    int bit;
    uint32_t id;
};
constexpr Bit kChannels[] = {{0x1, 0x3D0003AE},    {0x4, 0x3D0003AF},    {0x8, 0x3D0003B0},
                             {0x10, 0x3D0003B1},   {0x200, 0x3D000D93},  {0x400, 0x3D000D94},
                             {0x2000, 0x3D000D95}, {0x8000, 0x3D000D96}, {0x10000, 0x3D000D97}};

// Entity types that stand for every object of a kind: "All" and the kind.
struct AllKind {
    int type;
    uint32_t kindId;
};
constexpr AllKind kAllKinds[] = {{2, 0x3D000088}, {8, 0x3D00005D}, {10, 0x3D00005E}, {16, 0x3D00007B}, {20, 0x3D00007D}};
constexpr uint32_t kAllId = 0x3D00016F;

void joinTo(std::string& list, const std::string& item) {
    if (!list.empty()) list += ", ";
    list += item;
}

// "<U>caption</U>:" in HTML (the caption is data).
htmlMarkup subtitled(const std::string& caption) {
    htmlMarkup label = htmlMarkup::raw("<U>");
    label.appendText(caption).appendRaw("</U>:");
    return label;
}

// The recipients of an alert at a level from a table whose rows the
// where-clause (two "?": the alert id and the level) selects; each row's name
// joined by ", ".  The database error text, empty when the rows were read.
template <class Record, class Name>
std::string readRecipients(unsigned long alertId, bool escalation, const char* where, std::string& text, Name name) {
    Record rec(nullptr);
    rec.setIsolationType(4);
    rec.setWhere("%s", where);
    rec.setWhereValues(
        {DBBindValue::ofInt(static_cast<long long>(alertId)), DBBindValue::ofInt(escalation ? 2 : 1)});
    const int rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] { joinTo(text, name(*rec.getDataPtr())); });
    return rc == 0 ? std::string() : std::string(rec.getErrorStr(rc));
}

}  // namespace

int genReportsStorageAssociation::insertAlerts(int columns) {
    static const char* const fn = "insertAlerts";
    const bool html = isReportHTML();
    EvDebug log;
    RptGetAlerts rec(nullptr);
    RptGetAlerts_t* row = rec.getDataPtr();
    int result = 0;
    int currentId = -1;
    bool open = false;
    const char* colour = kAlertColour;
    std::string criteria;
    const std::string unlistedCategory = locText(kUnlistedCategoryId);

    // Criteria and escalation under the open alert; in delimited text the
    // two last fields of its line (the escalation's the not-available text
    // when it has none), and the line ends.
    auto closeAlert = [&] {
        if (html) {
            if (!criteria.empty()) {
                htmlMarkup cell = subtitled(locText(kCriteriaId));
                cell.appendText(criteria);
                startRow(colour);
                insertData(cell, colour, "LEFT", columns, 1);
                endRow();
            }
        } else {
            insertData(criteria.c_str(), "#FFFFFF", "LEFT", 1, 1);
        }
        criteria.clear();
        std::string escalation;
        const bool escalated = getEscAlert(escalation, currentId);
        if (html) {
            if (escalated) {
                htmlMarkup cell = subtitled(locText(kEscalationId));
                cell.appendText(escalation);
                startRow(colour);
                insertData(cell, colour, "LEFT", columns, 1);
                endRow();
            }
        } else {
            std::string na;
            insertData(escalated ? escalation.c_str() : getNAStr(na), colour, "LEFT", 1, 1);
            endRow();
        }
        open = false;
    };

    int rc = rec.setValues(rightsUserId("genReportsStorageAssociation::insertAlerts"));
    if (rc == 0)
        rc = yvdbrow::forEachRow(rec, row, [&] {
            if (row->status & kStatusHidden) return;
            if (row->alertId != currentId || !open) {
                log.debugLvl(8, fn, "insertAlerts: status = %d", row->status);
                log.debugLvl(8, fn, "statusColor %s", colour);
                if (result == 0) {
                    insertSubtitleRow(kAlertsSubtitleId, columns);
                    if (html) startRow();
                    for (uint32_t id : kHeadingIds) insertTableHeader(id, 1, 1);
                    if (!html)
                        for (uint32_t id : kTextOnlyHeadingIds) insertTableHeader(id, 1, 1);
                    endRow();
                    result = 1;
                } else if (open) {
                    closeAlert();
                }
                colour = (row->status & kStatusRaised) ? kRaisedColour : kAlertColour;
                currentId = row->alertId;
                open = true;

                std::string entities;
                if (row->xmlEntityList) decodeXMLString(row->xmlEntityList, entities);
                std::string users, groups, others;
                getAlertUser(static_cast<unsigned long>(currentId), users, false);
                getAlertUserGroup(static_cast<unsigned long>(currentId), groups, false);
                getAlertNonTavolyUser(static_cast<unsigned long>(currentId), others, false);
                const std::string cells[] = {
                    row->alertName ? row->alertName : "",
                    row->alertCategoryName ? row->alertCategoryName : "",
                    row->alertType ? row->alertType : "",
                    getAlertNotifType(row->alertNotifType),
                    getAlertReportCriteria(row->reportingOptions, row->persistTimeSeconds, row->delayTimeSeconds),
                    entities,
                    // An empty creator is one the user may not see.
                    row->alertCreator ? (*row->alertCreator ? std::string(row->alertCreator) : hiddenNameText())
                                      : std::string(),
                    users,
                    groups,
                    others,
                };
                // A cell without text (no entities, no recipients of a kind)
                // reads N/A on the page as in delimited text.
                if (html) startRow(colour);
                for (const std::string& cell : cells) insertDataOrNotAvailable(cell.c_str(), colour);
                if (html) endRow();
            }
            const char* category = row->alertCategoryName ? row->alertCategoryName : "";
            if (unlistedCategory != category) getAlertCriteria(criteria, row->alertCriteria, row->criteriaParamValue);
        });
    // The open alert is closed on every path; a failed read is an error of
    // the report, never the end of the alerts.
    if (open) closeAlert();
    if (rc != 0)
        noteLookupError("alerts", fn, "Error rptGetAlerts. Error [" + std::string(rec.getErrorStr(rc)) + "]");
    return result;
}

std::string genReportsStorageAssociation::getAlertNotifType(int channels) {
    std::string text;
    for (const Bit& b : kChannels)
        if (channels & b.bit) joinTo(text, locText(b.id));
    return text;
}

std::string genReportsStorageAssociation::getAlertReportCriteria(int options, int persistSeconds, int delaySeconds) {
    auto hoursMinutes = [&](uint32_t id, int seconds) {
        const int minutes = seconds / 60;
        return locTextArgs(id, {std::to_string(minutes / 60), std::to_string(minutes % 60)});
    };
    std::string text;
    if (options & 0x1) joinTo(text, locText(0x3D0003B2));
    if (options & 0x2) joinTo(text, hoursMinutes(0x3D0003B3, persistSeconds));
    if (options & 0x4) joinTo(text, locText(0x3D0003B4));
    if (options & 0x8) joinTo(text, hoursMinutes(0x3D0003B5, delaySeconds));
    return text;
}

// The placeholder is looked for in this criterion only: a "<" of an earlier
// criterion stays as it is.
void genReportsStorageAssociation::getAlertCriteria(std::string& criteria, const char* criterion, int value) {
    if (!criterion || !*criterion) return;
    std::string piece = criterion;
    const size_t lt = piece.find('<');
    if (lt != std::string::npos) {
        const size_t gt = piece.find('>', lt);
        const std::string rest = gt == std::string::npos ? std::string() : piece.substr(gt + 1);
        piece = piece.substr(0, lt) + std::to_string(value) + rest;
    }
    joinTo(criteria, piece);
}

bool genReportsStorageAssociation::getEscAlert(std::string& text, int alertId) {
    static const char* const fn = "genReportsStorageAssociation::getEscAlert";
    text.clear();
    RptGetAlertById rec(nullptr);
    RptGetAlertById_t level{};
    int rc = rec.setValues(alertId, 2);
    if (rc == 0) rc = yvdbrow::readOneRow(rec, rec.getDataPtr(), [&] { level = *rec.getDataPtr(); });
    if (rc == DB_NO_DATA || rc == DB_MORE_THAN_ONE_ROW) return false;
    if (rc != 0) {
        noteLookupError("alert escalations", fn,
                        "Error fetching the escalation of alert [" + std::to_string(alertId) + "]. Error [" +
                            rec.getErrorStr(rc) + "]");
        return false;
    }
    std::string list;
    if (getAlertUserGroup(static_cast<unsigned long>(alertId), list, true))
        text += locText(kRecipientGroupsId) + " - " + list + "; ";
    list.clear();
    if (getAlertUser(static_cast<unsigned long>(alertId), list, true))
        text += locText(kRecipientUsersId) + " - " + list + "; ";
    text += locText(kReportingId) + " - " +
            getAlertReportCriteria(level.o_reportingOptions, level.o_persistTimeSeconds, level.o_delayTimeSeconds) +
            "; " + locText(kChannelsId) + " - " + getAlertNotifType(level.o_notifType);
    return true;
}

// The recipients of a kind as the report's user may read them: each one
// the user may see by name (the owners' rule), those he may not see as the
// hidden-name text once, where the first of them stands.
bool genReportsStorageAssociation::readAlertRecipientNames(unsigned long alertId, bool escalation, bool users,
                                                           std::string& text) {
    static const char* const fn = "genReportsStorageAssociation::readAlertRecipientNames";
    std::vector<std::pair<long long, std::string>> recipients;
    const int rc = rptcfg::getAlertRecipients(static_cast<long>(alertId), escalation ? 2 : 1, users, recipients);
    if (rc != 0 && rc != DB_NO_DATA)
        noteLookupError("alert recipients", fn,
                        std::string("Error fetching ") + (users ? "user" : "group") + " list for [" +
                            std::to_string(alertId) + "]. Error [" + DBtable::errorCodeText(rc) + "]");
    RptCritNames names(*this, fn);
    for (const auto& r : recipients) names.add(users ? NamedKind::User : NamedKind::UserGroup, r.first, r.second);
    text = names.value();
    return !text.empty();
}

bool genReportsStorageAssociation::getAlertUser(unsigned long alertId, std::string& text, bool escalation) {
    return readAlertRecipientNames(alertId, escalation, true, text);
}

bool genReportsStorageAssociation::getAlertUserGroup(unsigned long alertId, std::string& text, bool escalation) {
    return readAlertRecipientNames(alertId, escalation, false, text);
}

bool genReportsStorageAssociation::getAlertNonTavolyUser(unsigned long alertId, std::string& text, bool escalation) {
    text.clear();
    const std::string error = readRecipients<NTnotificationNonTavolyUsers>(
        alertId, escalation, "NTNotificationID = ? and escalationLevel = ?", text,
        [](const NTnotificationNonTavolyUsers_t& r) { return std::string(r.nonTavolyUserName); });
    if (!error.empty())
        noteLookupError("alert recipients", "genReportsStorageAssociation::getAlertNonTavolyUser",
                        "Error fetching non Tavoly user list for [" + std::to_string(alertId) + "]. Error [" + error + "]");
    return !text.empty();
}

// The stored tree is read by the parser of documents from outside (no
// DTD, no external entities, sizes capped).
bool genReportsStorageAssociation::decodeXMLString(const char* xml, std::string& text) {
    static const char* const fn = "genReportsStorageAssociation::decodeXMLString";
    text.clear();
    CNMessageBase node("YVGui::HiveCellTreeNode");
    if (!node.isValid()) {
        EvDebug().error(fn, "YVGui::HiveCellTreeNode::initialize Failed, Error [%d]", -1);
        return false;
    }
    // An alert without an entity tree names no entity: nothing to decode,
    // and no fault.
    if (!xml || !*xml) {
        EvDebug().debugLvl(6, fn, "No entity tree to decode.");
        return false;
    }
    const int rc = node.unserialize(xml);
    if (rc != 0) {
        EvDebug().error(fn, "YVGui::HiveCellTreeNode::unserialize Failed, Error [%d]", rc);
        return false;
    }
    if (!node.getList("entityList").empty()) decodeXMLStringForAssociationList(node, text);
    return true;
}

namespace {
const char* const kDecodeFn = "genReportsStorageAssociation::decodeXMLStringForAssociationList";
}  // namespace

int genReportsStorageAssociation::decodeXMLStringForAssociationList(const CNMessageBase& node, std::string& text) {
    text.clear();
    bool hiddenListed = false;
    for (const CNMessageBase& entity : node.getList("entityList")) {
        const int type = entity.getInt("entityType");
        bool listed = false;
        for (const AllKind& kind : kAllKinds)
            if (kind.type == type) {
                text += locText(kAllId) + " " + locText(kind.kindId);
                listed = true;
            }
        if (listed || type < 3 || type > 7) continue;
        // A node of a client the report's user may not see is not named:
        // the hidden-name text stands once where the first of them stands,
        // so that an alert on hidden entities does not read as on none.
        const bool visible = entity.has("clientId") && entity.getInt("clientId") > 0
                                 ? canSeeClient(entity.getInt("clientId"), kDecodeFn)
                                 : canSeeClientNamed(entity.getString("clientName"), kDecodeFn);
        if (!visible) {
            if (!hiddenListed) text += hiddenNameText();
            hiddenListed = true;
            continue;
        }
        // Client, agent, instance, backup set, subclient: as deep as the type.
        const char* const names[] = {"clientName", "appName", "instanceName", "backupsetName", "subclientName"};
        std::string path;
        for (int depth = 0; depth <= type - 3; ++depth) {
            if (depth > 0) path += "/";
            path += entity.getString(names[depth]);
        }
        const bool excluded = entity.has("flags") && entity.getObject("flags").getInt64("exclude") != 0;
        text += "[" + path + (excluded ? "](excluded)" : "]");
    }
    return 1;
}
