// The configuration summary's compliance tables, each switched by its
// option: compliance objects (option 19), record centres (22), compliance
// policies with their actions (21, when set at all) and legal holds (20).
//
// The policies are kept as serialised content-indexing messages, one row of
// SchedAdminComplianceOptions per part, ordered by policy and part: part 0
// (the policy: name, owner, action switches) leads, the action parts
// follow; parts of a policy before its part 0 are passed over.  Every
// action is a row of its own; the policy's name cell spans the rows
// written for it (in delimited text every row carries the name).  Stored
// tag ids and owner GUIDs reach their lookups as bound values; a record
// centre's password is never read out of its row and is wiped after it.
//
// A table is written from its first row on (title, header, rows, end); a
// table without rows writes nothing.  A failed read logs its line, closes
// the table and makes the section a database failure (the report ends with
// 3); the other tables still run.
#include "genReportsStorageAssociation.h"

#include <cctype>
#include <cstring>
#include <string>

#include "CNMessageBase.h"
#include "Db/Proc/RptGetComplianceInfo.h"
#include "Db/Proc/RptGetLegalHoldList.h"
#include "Db/Tbl/RA2DocTags.h"
#include "Db/Tbl/RA2RecordCenter.h"
#include "Db/Tbl/SchedAdminComplianceOptions.h"
#include "genRptCsColumnSection.h"
#include "Db/Tbl/UMUsers.h"
#include "EvDebug.h"
#include "genRptEscape.h"
#include "rptColumnTable.h"
#include "rptConfigRecords.h"
#include "rptCriteria.h"

namespace {

using SA = genReportsStorageAssociation;

constexpr const char* kColour = "#FFFFFF";
constexpr uint32_t kEnabledId = 0x3D00018C;
constexpr uint32_t kDisabledId = 0x3D00018D;
constexpr uint32_t kInfiniteId = 0x3D00018F;
constexpr uint32_t kNotAvailableId = 0x3D000171;

// A record centre whose status has this bit is switched off.
constexpr int kRecordCentreOff = 0x8;

// ---- titles and headings ---------------------------------------------------------
constexpr uint32_t kObjectsTitleId = 0x3D000798;
constexpr uint32_t kCentresTitleId = 0x3D00083C;
constexpr uint32_t kLegalHoldsTitleId = 0x3D0007BB;
// The policy table's title, name heading and action heading are this
// table's own words (the ids other reports use there say "Cloud
// repository" and "Job operation: ").
constexpr uint32_t kPoliciesTitleId = 0x3D00EC10;
constexpr uint32_t kPolicyHeadingId = 0x3D00EC11;
constexpr uint32_t kActionHeadingId = 0x3D00EC12;
constexpr uint32_t kDetailsHeadingId = 0x3D0007BD;

// ---- action cells and detail labels ---------------------------------------------
constexpr uint32_t kSearchId = 0x3D0007B9;
constexpr uint32_t kSearchTextId = 0x3D0007B8;
constexpr uint32_t kOwnerId = 0x3D0000EE;
constexpr uint32_t kExportId = 0x3D00EC13;        // the id others use says "SharePoint"
constexpr uint32_t kCentreLabelId = 0x3D0007A7;   // "Record centre"
constexpr uint32_t kLibraryLabelId = 0x3D0007C1;
constexpr uint32_t kCriteriaId = 0x3D0003BC;
constexpr uint32_t kTaggingId = 0x3D0007BA;
constexpr uint32_t kTagsAddedId = 0x3D0007BE;
constexpr uint32_t kTagsRemovedId = 0x3D0007BF;
constexpr uint32_t kLegalHoldId = 0x3D0007BB;
constexpr uint32_t kLegalHoldNameId = 0x3D0007C2;
constexpr uint32_t kResultSetId = 0x3D0007C5;
constexpr uint32_t kResultSetNameId = 0x3D0007C6;

// ---- the parts of a policy, as their messages give them ------------------------
constexpr unsigned long kPolicyKey = 0xEBDD8E7;
constexpr unsigned long kActionsKey = 0xE159791;
constexpr unsigned long kSearchOptionKey = 0xE4D02FC;
constexpr unsigned long kSearchRequestKey = 0xE00006E;
constexpr unsigned long kSearchCriteriaKey = 0xE00006D;
constexpr unsigned long kMossActionKey = 0xEEB5878;
constexpr unsigned long kExportKey = 0xE8662B7;
constexpr unsigned long kRoutingRuleKey = 0xE2EA241;
constexpr unsigned long kTagOptionKey = 0xE97B88F;
constexpr unsigned long kTagOperationKey = 0xE0B770D;
constexpr unsigned long kLegalHoldOptionKey = 0xE98418D;
constexpr unsigned long kLegalHoldKey = 0xEFD374E;
constexpr unsigned long kRestoreKey = 0xE8EC0D2;
constexpr unsigned long kResultSetKey = 0xE2BE37C;

enum PartType { kPolicyPart = 0, kSearchPart = 1, kLegalHoldPart = 6, kExportPart = 8, kRestorePart = 9, kTagPart = 10 };

// The message class of a part, by its dataType (group 14); 0: not shown.
int partMessageId(int dataType) {
    switch (dataType) {
        case kPolicyPart: return 179;
        case kSearchPart: return 177;
        case kExportPart: return 86;
        case kTagPart: return 85;
        case kLegalHoldPart: return 635;
        case kRestorePart: return 87;
        default: return 0;
    }
}

// ---- column tables -----------------------------------------------------------------
using ObjectColumn = RptColumn<SA, RptGetComplianceInfo_t>;
using CentreColumn = RptColumn<SA, RA2RecordCenter_t>;
using HoldColumn = RptColumn<SA, RptGetLegalHoldList_t>;

const ObjectColumn kObjectColumns[] = {
    {0x3D000799, {}, 0, nullptr, &SA::getComplianceCategory},
    {0x3D00079A, {}, 0, nullptr, &SA::getComplianceName},
    {0x3D00079B, {}, 0, nullptr, &SA::getComplianceCreator},
    {0x3D000065, {}, 0, nullptr, &SA::getComplianceStatus},
};

// The user-name caption is this table's own ("Members" is the id's text
// elsewhere).
const CentreColumn kCentreColumns[] = {
    {0x3D0007A7, {}, 0, nullptr, &SA::getRecordCentreName},
    {0x3D0007A8, {}, 0, nullptr, &SA::getRecordCentreUrl},
    {0x3D0005DF, {}, 0, nullptr, &SA::getRecordCentreDomain},
    {0x3D00EC14, {}, 0, nullptr, &SA::getRecordCentreUser},
    {0x3D00009D, {}, 0, nullptr, &SA::getRecordCentreDescription},
    {0x3D000065, {}, 0, nullptr, &SA::getRecordCentreStatus},
};

// The extended-retention caption is this table's own (the id others use
// reads "Retained by extended retention").
const HoldColumn kHoldColumns[] = {
    {0x3D0007C2, {}, 0, nullptr, &SA::getLegalHoldName},
    {0x3D00007B, {}, 0, nullptr, &SA::getLegalHoldStoragePolicy},
    {0x3D0007C3, {}, 0, nullptr, &SA::getLegalHoldDefaultRetention},
    {0x3D00EC15, {}, 0, nullptr, &SA::getLegalHoldExtendedRetention},
};

RptCell textCell(const char* value) { return RptCell::value(value ? value : ""); }

// Rows of a family through a column table, titled at the first row
// written; `keep` leaves rows out.  The rows written; -1 after a failed
// read (logged with logLead and the error text, table closed).
template <class Record, class Row, size_t N, class Prepare, class After, class Keep>
int writePlainTable(SA& report, const char* fn, const char* logLead, uint32_t titleId,
                    const RptColumn<SA, Row> (&columns)[N], Prepare prepare, After after, Keep keep) {
    Record rec(nullptr);
    RptColumnTable<SA, Row> table(report, columns);
    const int rc = cstable::readRowsIntoTable(table, rec, prepare(rec), titleId, kColour, after, keep);
    if (rc != 0) {
        EvDebug().debug(fn, "%s%s]", logLead, rec.getErrorStr(rc));
        return -1;
    }
    return table.rowsWritten();
}

// A details cell: list items "label: value" (HTML "<LI>", "#" in delimited
// text), inside a list in HTML.
class Details {
public:
    explicit Details(bool html) : m_html(html) {}
    void item(const std::string& label, const std::string& value) {
        m_items.appendRaw("<LI>", "#").appendText(label + ": " + value);
        m_afterLabel = false;
    }
    void itemLabelOnly(const std::string& label) {
        m_items.appendRaw("<LI>", "#").appendText(label);
        m_afterLabel = true;
    }
    // A line under the last item; in delimited text the lines of a label
    // follow it after ": ", separated by "; ", so they stay apart.
    void line(const std::string& text) {
        m_items.appendRaw("<BR>", m_afterLabel ? ": " : "; ").appendText(text);
        m_afterLabel = false;
    }
    htmlMarkup cell() const {
        if (!m_html) return m_items;
        htmlMarkup listed = htmlMarkup::raw("<UL>");
        listed.append(m_items).appendRaw("</UL>");
        return listed;
    }

private:
    bool m_html;
    htmlMarkup m_items;
    bool m_afterLabel = false;
};

// The state of the policy table: the open policy and what its rows share.
struct PolicyState {
    int current = -1;
    std::string name;
    std::string owner;
    bool tagging = false;
    bool legalHold = false;
    bool recordCentre = false;
    bool restore = false;
    int rows = 0;
};

}  // namespace

int genReportsStorageAssociation::getComplianceInfo() {
    // Set and non-zero; the policy table runs when its option is set at all.
    const CNMessageBase& ro = getReportOption();
    const bool policiesSet = ro.has("configSummaryOptions") && ro.getObject("configSummaryOptions").has("flag21");
    bool wrote = false;
    if (optionOn(19)) wrote = insertTagProperties() != 0 || wrote;
    if (optionOn(22)) wrote = insertRecordManagementInfo() != 0 || wrote;
    if (policiesSet) wrote = insertCompliancePolicyInfo() != 0 || wrote;
    if (optionOn(20)) wrote = insertLegalHoldInfo() != 0 || wrote;
    return wrote ? GEN_REP_SUCCESS : GEN_REP_NO_DATA;
}

uint8_t genReportsStorageAssociation::insertTagProperties() {
    const int rows = writePlainTable<RptGetComplianceInfo>(
        *this, "genReportsStorageAssociation::insertTagProperties", "Error fetching info from getComplianceInfo. Error [",
        kObjectsTitleId, kObjectColumns, [](RptGetComplianceInfo&) { return 0; },
        [](RptGetComplianceInfo_t&) {}, [](const RptGetComplianceInfo_t&) { return true; });
    if (rows < 0) markSectionDatabaseError();
    return rows > 0 ? 1 : 0;
}

uint8_t genReportsStorageAssociation::insertRecordManagementInfo() {
    const int rows = writePlainTable<RA2RecordCenter>(
        *this, "genReportsStorageAssociation::insertRecordManagementInfo",
        "Error fetching info from insertRecordManagementInfo. Error [", kCentresTitleId, kCentreColumns,
        [](RA2RecordCenter&) { return 0; },
        [](RA2RecordCenter_t& row) { std::memset(row.password, 0, sizeof row.password); },
        [](const RA2RecordCenter_t&) { return true; });
    if (rows < 0) markSectionDatabaseError();
    return rows > 0 ? 1 : 0;
}

// A hold on a storage policy the report's user may not see is left out
// (the procedure names the policy only).
uint8_t genReportsStorageAssociation::insertLegalHoldInfo() {
    static const char* const fn = "genReportsStorageAssociation::insertLegalHoldInfo";
    const int rows = writePlainTable<RptGetLegalHoldList>(
        *this, fn, "Error fetching data from procedure RptGetLegalHoldList. Error[", kLegalHoldsTitleId, kHoldColumns,
        [](RptGetLegalHoldList& rec) { return rec.setValues(); }, [](RptGetLegalHoldList_t&) {},
        [&](const RptGetLegalHoldList_t& row) { return canSeeStoragePolicyNamed(row.o_sp, fn); });
    if (rows < 0) markSectionDatabaseError();
    return rows > 0 ? 1 : 0;
}

uint8_t genReportsStorageAssociation::insertCompliancePolicyInfo() {
    static const char* const fn = "genReportsStorageAssociation::insertCompliancePolicyInfo";
    const bool html = isReportHTML();
    SchedAdminComplianceOptions rec(nullptr);
    rec.setWhere(
        "xmlValue IS NOT NULL AND ComplianceId IN (SELECT ComplianceId FROM SchedAdminComplianceXMLOptions WHERE "
        "status != ?) ");
    rec.setWhereValues({DBBindValue::ofInt(1)});
    rec.setOrderBy("ComplianceId, DataType");
    RA2DocTags tags(nullptr);
    PolicyState policy;
    bool started = false;
    bool wroteRow = false;

    // One action row of the open policy: the name cell first (spanning the
    // policy's rows in HTML, in every row in delimited text).
    auto actionRow = [&](uint32_t actionId, const Details& details) {
        if (!started) {
            insertTableTitle(kPoliciesTitleId, 3);
            startRow();
            insertTableHeader(kPolicyHeadingId, 1, 1);
            insertTableHeader(kActionHeadingId, 1, 1);
            insertTableHeader(kDetailsHeadingId, 1, 1);
            endRow();
            started = true;
        }
        // The policy's rows form the group its name cell spans.
        if (policy.rows == 0) beginRowGroup(0);
        if (html) startRow(kColour);
        if (policy.rows == 0 || !html)
            insertGroupSpanningData(htmlMarkup::text(policy.name), kColour, "LEFT", false, 0);
        insertData(htmlMarkup::text(locText(actionId)), kColour, "LEFT", 1, 1);
        insertData(details.cell(), kColour, "LEFT", 1, 1);
        endRow();
        ++policy.rows;
        wroteRow = true;
    };

    auto part = [&](const SchedAdminComplianceOptions_t& row) {
        if (row.complianceId != policy.current && row.dataType != kPolicyPart) return;
        const int messageId = partMessageId(row.dataType);
        if (messageId == 0) return;
        CNMessageBase message(14, messageId);
        if (!row.xmlValue || message.unserialize(row.xmlValue) != 0) {
            EvDebug().debug(fn, "Compliance policy [%d]: part %d could not be read", row.complianceId, row.dataType);
            if (row.dataType == kPolicyPart) policy.current = -1;
            return;
        }
        Details details(html);
        switch (row.dataType) {
            case kPolicyPart: {
                // A new policy: its name, switches and owner, nothing of the
                // previous policy kept.
                endRowGroups(0);
                policy = PolicyState();
                policy.current = row.complianceId;
                policy.name = message.getstring(3, 3, kPolicyKey, 0x7B1158);
                if (policy.name.empty()) policy.name = locText(kNotAvailableId);
                const CNMessageBase* actions =
                    message.getObjectAccessor(true, true, 11, 23, kPolicyKey, 0xFB0BCC, 14, 45);
                if (actions) {
                    policy.tagging = actions->getint64(5, kActionsKey, 0x1BF9A) != 0;
                    policy.legalHold = actions->getint64(6, kActionsKey, 0xF1C718) != 0;
                    policy.recordCentre = actions->getint64(8, kActionsKey, 0x333B82) != 0;
                    policy.restore = actions->getint64(9, kActionsKey, 0x68275C) != 0;
                }
                if (!getUserNameByGuid(message.getstring(5, 11, kPolicyKey, 0x2B2E46), policy.owner))
                    policy.owner = locText(kNotAvailableId);
                return;
            }
            case kSearchPart: {
                std::string search;
                const CNMessageBase* request =
                    message.getObjectAccessor(true, true, 1, 1, kSearchOptionKey, 0xC6F7C7, 14, 174);
                const CNMessageBase* criteria =
                    request ? request->getObjectAccessor(true, true, 1, 1, kSearchRequestKey, 0xB8FE03, 14, 11)
                            : nullptr;
                if (criteria) search = criteria->getstring(4, 10, kSearchCriteriaKey, 0x6BAF8A);
                details.item(locText(kSearchTextId), search.empty() ? locText(kNotAvailableId) : search);
                details.item(locText(kOwnerId), policy.owner);
                actionRow(kSearchId, details);
                return;
            }
            case kExportPart: {
                if (!policy.recordCentre) return;
                const CNMessageBase* target =
                    message.getObjectAccessor(true, true, 1, 1, kMossActionKey, 0x333B82, 14, 71);
                std::string centre = locText(kNotAvailableId);
                std::string library;
                if (target) {
                    const long long centreId = target->getint64(1, kExportKey, 0xEC2D65);
                    RA2RecordCenter centres(nullptr);
                    centres.setWhere("id = ?");
                    centres.setWhereValues({DBBindValue::ofInt(centreId)});
                    RA2RecordCenter_t* r = centres.getDataPtr();
                    const int rc = yvdbrow::readOneRow(centres, r, [&] { centre = r->recordName; });
                    std::memset(r->password, 0, sizeof r->password);
                    if (rc != 0 && rc != DB_NO_DATA && rc != DB_MORE_THAN_ONE_ROW)
                        noteLookupError("record centres", fn,
                                        "Error fetching record centre [" + std::to_string(centreId) + "]. Error [" +
                                            centres.getErrorStr(rc) + "]");
                    library = target->getstring(2, 2, kExportKey, 0xC40205);
                }
                details.item(locText(kCentreLabelId), centre);
                details.item(locText(kLibraryLabelId), library);
                details.itemLabelOnly(locText(kCriteriaId));
                if (target)
                    for (const CNMessageBase& rule : target->getlistobject(4, 7, kExportKey, 0xE07232))
                        details.line(rule.getstring(1, 1, kRoutingRuleKey, 0x337A8B) + " : " +
                                     rule.getstring(3, 6, kRoutingRuleKey, 0xAC9171));
                actionRow(kExportId, details);
                return;
            }
            case kTagPart: {
                if (!policy.tagging) return;
                // Each tag an entry of its own: a tag's value may hold
                // blanks, so the entries are separated by "; ".
                std::string added, removed;
                for (const CNMessageBase& op : message.getlistobject(1, 1, kTagOptionKey, 0x363419)) {
                    const std::string tagId = op.getstring(1, 1, kTagOperationKey, 0x904A55);
                    const long long operation = op.getint64(9, kTagOperationKey, 0x7BCD41);
                    if (operation != 1 && operation != 2) continue;
                    tags.setWhere("tagId = ?");
                    tags.setWhereValues({DBBindValue::ofText(tagId)});
                    std::string value;
                    bool found = false;
                    const int rc = yvdbrow::readOneRow(tags, tags.getDataPtr(), [&] {
                        value = tags.getDataPtr()->TagValue;
                        found = true;
                    });
                    if (rc != 0 && rc != DB_NO_DATA && rc != DB_MORE_THAN_ONE_ROW)
                        noteLookupError("document tags", fn, "Error fetching a tag. Error [" +
                                                                 std::string(tags.getErrorStr(rc)) + "]");
                    if (!found) continue;
                    std::string& list = operation == 1 ? added : removed;
                    list += (list.empty() ? "" : "; ") + value;
                }
                details.item(locText(kTagsAddedId), added);
                details.item(locText(kTagsRemovedId), removed);
                actionRow(kTaggingId, details);
                return;
            }
            case kLegalHoldPart: {
                if (!policy.legalHold) return;
                const CNMessageBase* hold =
                    message.getObjectAccessor(true, true, 1, 1, kLegalHoldOptionKey, 0xF1C718, 14, 78);
                details.item(locText(kLegalHoldNameId), hold ? hold->getstring(3, 3, kLegalHoldKey, 0x2D69C3) : "");
                actionRow(kLegalHoldId, details);
                return;
            }
            case kRestorePart: {
                if (!policy.restore) return;
                const CNMessageBase* set =
                    message.getObjectAccessor(true, true, 1, 1, kRestoreKey, 0x68275C, 14, 77);
                details.item(locText(kResultSetNameId), set ? set->getstring(1, 1, kResultSetKey, 0xF0F750) : "");
                actionRow(kResultSetId, details);
                return;
            }
            default:
                return;
        }
    };

    const int rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] { part(*rec.getDataPtr()); });
    endRowGroups(0);
    if (started) endTable();
    if (rc != 0) {
        EvDebug().debug(fn, "Error fetching data from table SchedAdminComplianceOptions. Error[%s]",
                        rec.getErrorStr(rc));
        markSectionDatabaseError();
    }
    return wroteRow ? 1 : 0;
}

bool genReportsStorageAssociation::isGuidForm(const std::string& text) {
    std::string guid = text;
    if (guid.size() == 38 && guid.front() == '{' && guid.back() == '}') guid = guid.substr(1, 36);
    if (guid.size() != 36) return false;
    for (size_t i = 0; i < guid.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? guid[i] != '-' : !std::isxdigit(static_cast<unsigned char>(guid[i]))) return false;
    }
    return true;
}

bool genReportsStorageAssociation::getUserNameByGuid(const std::string& guid, std::string& name) {
    name.clear();
    if (!isGuidForm(guid)) return false;
    const int rc = rptcfg::getUserNameByGuid(guid, name);
    // An owner the report's user may not see reads as hidden.
    if (rc == 0) name = userNameCell("userGuid", guid, name, "genReportsStorageAssociation::getUserNameByGuid");
    if (rc != 0 && rc != DB_NO_DATA && rc != DB_MORE_THAN_ONE_ROW)
        noteLookupError("policy owners", "genReportsStorageAssociation::insertCompliancePolicyInfo",
                        "Error fetching the owner of a compliance policy. Error [" +
                            std::string(DBtable::errorCodeText(rc)) + "]");
    if (rc != 0) name.clear();
    return !name.empty();
}

std::string genReportsStorageAssociation::userNameCell(const char* column, const std::string& key,
                                                       const std::string& name, const char* fn) {
    UMUsers users(nullptr);
    users.setIsolationType(4);
    users.setWhere("%s = ?", column);
    users.setWhereValues({DBBindValue::ofText(key)});
    long long id = 0;
    const int rc = yvdbrow::readOneRow(users, users.getDataPtr(), [&] { id = users.getDataPtr()->id; });
    if (rc == DB_NO_DATA) return name;  // a name of no user of the domain hides no one
    if (rc != 0 && rc != DB_MORE_THAN_ONE_ROW) {
        noteLookupError("user rights", fn,
                        "Error fetching whether the user may see a user. Error [" + std::string(users.getErrorStr(rc)) +
                            "]");
        id = kUnnamedEntity;  // unanswered: only user 0 reads it
    }
    // Two users of one name: neither is told apart, so neither is named.
    if (rc == DB_MORE_THAN_ONE_ROW) id = kUnnamedEntity;
    return nameCell(NamedKind::User, id, name, fn);
}

// ---- cells ------------------------------------------------------------------------

RptCell genReportsStorageAssociation::getComplianceCategory(const RptGetComplianceInfo_t& row) {
    return textCell(row.o_category);
}
RptCell genReportsStorageAssociation::getComplianceName(const RptGetComplianceInfo_t& row) {
    return textCell(row.o_name);
}
RptCell genReportsStorageAssociation::getComplianceCreator(const RptGetComplianceInfo_t& row) {
    if (!*row.o_creator) return textCell(row.o_creator);
    return RptCell::value(
        userNameCell("name", row.o_creator, row.o_creator, "genReportsStorageAssociation::getComplianceCreator"));
}
RptCell genReportsStorageAssociation::getComplianceStatus(const RptGetComplianceInfo_t& row) {
    return RptCell::value(locText(row.o_status != 0 ? kEnabledId : kDisabledId));
}

RptCell genReportsStorageAssociation::getRecordCentreName(const RA2RecordCenter_t& row) {
    return textCell(row.recordName);
}
RptCell genReportsStorageAssociation::getRecordCentreUrl(const RA2RecordCenter_t& row) { return textCell(row.url); }
RptCell genReportsStorageAssociation::getRecordCentreDomain(const RA2RecordCenter_t& row) {
    return textCell(row.domain);
}
RptCell genReportsStorageAssociation::getRecordCentreUser(const RA2RecordCenter_t& row) {
    return textCell(row.userName);
}
RptCell genReportsStorageAssociation::getRecordCentreDescription(const RA2RecordCenter_t& row) {
    return textCell(row.description);
}
RptCell genReportsStorageAssociation::getRecordCentreStatus(const RA2RecordCenter_t& row) {
    return RptCell::value(locText((row.status & kRecordCentreOff) ? kDisabledId : kEnabledId));
}

RptCell genReportsStorageAssociation::getLegalHoldName(const RptGetLegalHoldList_t& row) {
    return textCell(row.o_legalHoldName);
}
RptCell genReportsStorageAssociation::getLegalHoldStoragePolicy(const RptGetLegalHoldList_t& row) {
    return textCell(row.o_sp);
}
// "INF" in any letter case is a retention without limit.
RptCell genReportsStorageAssociation::getLegalHoldDefaultRetention(const RptGetLegalHoldList_t& row) {
    if (strcasecmp(row.o_defRetention, "INF") == 0) return RptCell::value(locText(kInfiniteId));
    return textCell(row.o_defRetention);
}
RptCell genReportsStorageAssociation::getLegalHoldExtendedRetention(const RptGetLegalHoldList_t& row) {
    if (row.o_extRetention == -1) return RptCell::value(locText(kInfiniteId));
    // No extended retention: "None" (a bare 0 reads as a count).
    if (row.o_extRetention == 0) return RptCell::value(locText(0x3D00F8B2));
    char buffer[1024];
    return RptCell::value(getTimeStr(buffer, row.o_extRetention));
}
