// The configuration summary's subclient-policy section: one row per
// subclient of each subclient policy the report's user may see, the
// policy's name, agent type and associations once per policy (in HTML one
// cell spanning the policy's rows actually written), then per subclient its
// name with marks, storage policies, data readers and content.  Also the
// subclient content text that the subclient rows share.
#include <string>

#include "YvPortability.h"

#include "Db/Cursor/rptGetSubclientPolicy.h"
#include "EvDebug.h"
#include "EvSecurityMgr.h"
#include "SubclientPolicy.h"
#include "genReportsStorageAssociation.h"
#include "genRptCsClientParts.h"

namespace {

using SA = genReportsStorageAssociation;

constexpr const char* kFn = "genReportsHiveCellSummary::insertSubclientPolicyInfo";
constexpr const char* kContentFn = "genReportsStorageAssociation::getContent(RptGetSubclientPolicy_t *dataPtr)";
constexpr const char* kDataColour = "#CCFFCC";

constexpr uint32_t kTitleId = 0x3D00044A;
constexpr uint32_t kPolicyId = 0x3D00044B;
constexpr uint32_t kAgentTypeId = 0x3D000089;
constexpr uint32_t kAssociationId = 0x3D0000CC;
constexpr uint32_t kSubclientId = 0x3D00008D;
constexpr uint32_t kDataPolicyId = 0x3D00007B;
constexpr uint32_t kLogPolicyId = 0x3D0003C6;
constexpr uint32_t kReadersId = 0x3D00044C;
constexpr uint32_t kContentId = 0x3D0000D5;
constexpr uint32_t kSnapMarkId = 0x3D00044D;
constexpr uint32_t kMultiReaderId = 0x3D00044E;
constexpr uint32_t kNotAvailableId = 0x3D000171;
constexpr uint32_t kFilterCaptionId = 0x3D000358;
// The agent kinds of a subclient policy that the platform names (1 to 4).
constexpr uint32_t kPolicyKindIds[] = {0x3D0005F5, 0x3D0005F6, 0x3D0005F7, 0x3D0005F8};

constexpr int kTableColumns = 7;

// The eight captions in order: three of the policy, five of the subclient
// (data and log storage policy share one HTML column).
constexpr uint32_t kCaptions[] = {kPolicyId,     kAgentTypeId, kAssociationId, kSubclientId,
                                  kDataPolicyId, kLogPolicyId, kReadersId,     kContentId};

htmlMarkup dataCell(const std::string& text) { return htmlMarkup::text(text); }
// A policy without an agent type or associations reads N/A on the page as in
// delimited text.
htmlMarkup orNotAvailable(const char* text, const std::string& notAvailable) {
    if (!text || std::string(text).find_first_not_of(" \t\r\n") == std::string::npos) return dataCell(notAvailable);
    return dataCell(text);
}

// "value<SUP>mark</SUP>" in HTML, "value(mark)" in delimited text.
void appendMark(htmlMarkup& cell, const std::string& mark) {
    cell.appendRaw("<SUP>", "(").appendText(mark).appendRaw("</SUP>", ")");
}

}  // namespace

// ---- the section -----------------------------------------------------------------

int genReportsStorageAssociation::insertSubclientPolicyInfo() {
    const bool text = isTextCode();
    const long userId = getUserId();
    m_lastPolicyKindId = -1;

    // A see-all check that cannot be answered denies: the cursor then applies
    // the user's own rights.
    EvVisibilityCheck visibility(static_cast<long long>(getLocaleId()));
    const bool seeAll = visibility.canSeeAll(userId, 0);
    if (!seeAll && visibility.lastError() != 0) {
        noteLookupError("subclient policy visibility", kFn,
                        "The visibility of user [" + std::to_string(userId) + "] could not be read, code [" +
                            std::to_string(visibility.lastError()) + "]");
    }

    RptGetSubclientPolicy rec(nullptr);
    RptGetSubclientPolicy_t* row = rec.getDataPtr();
    int rc = rec.setValues(rightsUserId(kFn), seeAll ? 1 : 0);
    bool headed = false;
    int lastPolicy = -1;
    if (rc == 0) {
        rc = yvdbrow::forEachRow(rec, row, [&] {
            // A storage policy the user may not see drops the row; a check
            // that cannot be answered drops it too and is a lookup error.
            for (int policy : {row->dataArchGrpId, row->logArchGrpId}) {
                if (canSeeStoragePolicy(policy, kFn)) continue;
                EvDebug().debugLvl(6, kFn, "user [%ld] doesn't have visibility on storage policy [%d].", userId,
                                   policy);
                return;
            }
            if (!headed) {
                rptcsclients::writeSubclientPolicyHead(*this, text, kTitleId, kCaptions, kTableColumns);
                headed = true;
            }
            const bool newPolicy = row->scpId != lastPolicy;
            lastPolicy = row->scpId;
            if (!text) {
                // The policy's cells span the rows of its group as written.
                if (newPolicy) beginRowGroup();
                startRow();
                if (newPolicy) {
                    insertGroupSpanningData(getSCPolicy(*row), kDataColour, "LEFT", false);
                    insertGroupSpanningData(getAgentType(*row), kDataColour, "LEFT", false);
                    insertGroupSpanningData(getAssociation(*row), kDataColour, "LEFT", false);
                }
                insertData(getSubclient(*row), kDataColour, "LEFT");
                htmlMarkup policies = getDataSP(*row);
                const htmlMarkup log = getIndexSP(*row);
                if (!log.plain().empty()) policies.appendRaw("/ ").append(log);
                insertData(policies, kDataColour, "LEFT");
            } else {
                insertData(getSCPolicy(*row), kDataColour, "LEFT");
                insertData(getAgentType(*row), kDataColour, "LEFT");
                insertData(getAssociation(*row), kDataColour, "LEFT");
                insertData(getSubclient(*row), kDataColour, "LEFT");
                insertData(getDataSP(*row), kDataColour, "LEFT");
                insertData(getIndexSP(*row), kDataColour, "LEFT");
            }
            insertData(getDataReader(*row), kDataColour, "LEFT");
            insertData(getContent(*row), kDataColour, "LEFT");
            endRow();
        });
    }
    if (headed) {
        if (!text) endRowGroups();
        endTable();
    }
    if (rc != 0) {
        EvDebug().error(kFn, "Error fetching info from RptGetSubclientPolicy. Error [%s]", rec.getErrorStr(rc));
        return GEN_REP_DB_ERROR;
    }
    return headed ? GEN_REP_SUCCESS : GEN_REP_NO_DATA;
}

// ---- cells -------------------------------------------------------------------------

htmlMarkup genReportsStorageAssociation::getSCPolicy(const RptGetSubclientPolicy_t& row) { return dataCell(row.scpName); }

// The platform's kinds 1 to 4 by their names; any other kind (or none) the
// agent type the cursor found.  A kind that cannot be read is a lookup error
// of the report and shows the cursor's agent type.
htmlMarkup genReportsStorageAssociation::getAgentType(const RptGetSubclientPolicy_t& row) {
    if (row.scpId != m_lastPolicyKindId) {
        int kind = 0;
        const int rc = SubclientPolicy(row.scpId).getSubclientPolicyiDAType(kind);
        if (rc != 0 && rc != DB_NO_DATA) {
            noteLookupError("subclient policy agent type", kFn,
                            "The agent type of subclient policy [" + std::to_string(row.scpId) +
                                "] could not be read, code [" + std::to_string(rc) + "]");
            kind = 0;
        }
        m_lastPolicyKindId = row.scpId;
        m_lastPolicyKind = kind;
    }
    const int kind = m_lastPolicyKind;
    if (kind >= 1 && kind <= 4) return dataCell(locText(kPolicyKindIds[kind - 1]));
    return orNotAvailable(row.appTypeName, locText(kNotAvailableId));
}

htmlMarkup genReportsStorageAssociation::getAssociation(const RptGetSubclientPolicy_t& row) {
    return orNotAvailable(row.association, locText(kNotAvailableId));
}

// The name, then the compression mark and the snapshot mark.
htmlMarkup genReportsStorageAssociation::getSubclient(const RptGetSubclientPolicy_t& row) {
    htmlMarkup cell = dataCell(row.subclientName);
    const unsigned int compression = getCompressionType(row.compressType);
    if (compression > 0) appendMark(cell, locText(compression));
    if (row.useZSnap > 0) appendMark(cell, locText(kSnapMarkId));
    return cell;
}

// A storage policy id of 1 or less names no policy: the cell is empty.
htmlMarkup genReportsStorageAssociation::getDataSP(const RptGetSubclientPolicy_t& row) {
    return dataCell(row.dataArchGrpId > 1 ? row.dataArchGrpName : "");
}

// HTML leaves out a log storage policy that is the data storage policy
// (the joined cell would repeat it); delimited text has a field for each.
htmlMarkup genReportsStorageAssociation::getIndexSP(const RptGetSubclientPolicy_t& row) {
    const bool shown = row.logArchGrpId > 1 && (isTextCode() || row.logArchGrpId != row.dataArchGrpId);
    return dataCell(shown ? row.logArchGrpName : "");
}

htmlMarkup genReportsStorageAssociation::getDataReader(const RptGetSubclientPolicy_t& row) {
    if (row.DataReaderNum < 1) return dataCell("");
    std::string readers = std::to_string(row.DataReaderNum);
    if (row.multiDataReader > 0) readers += " (" + locText(kMultiReaderId) + ")";
    return dataCell(readers);
}

htmlMarkup genReportsStorageAssociation::getContent(const RptGetSubclientPolicy_t& row) {
    EvDebug().debugLvl(6, kContentFn, "fetching globalfilter state for sublcient [%d]", row.subclientId);
    const std::string state = std::to_string(row.useGFilter);
    std::string content;
    getSubClientContent(content, row.appTypeId, row.subclientId, state.c_str());
    EvDebug().debugLvl(6, kContentFn, "Globalfilter state for sublcient [%d] is [%d]", row.subclientId,
                       row.useGFilter);
    return htmlMarkup::raw(content, content);
}

int genReportsStorageAssociation::getSubClientContent(std::string& content, int agentType, int subclientId,
                                                      const char* useGlobalFilter) {
    content.clear();
    if (!optionOn(12) && !optionOn(28) && !optionOn(29)) return 0;
    if (agentType < 0 || subclientId < 0) return 1;
    profileEachFieldBegin("getSubClientContent");
    getSubClientContents(static_cast<unsigned>(agentType), static_cast<unsigned>(subclientId), 0, content);
    long long state = 0;
    if (useGlobalFilter && platform::parseDecimal(useGlobalFilter, -2147483647LL - 1, 2147483647LL, state) &&
        state > 0) {
        const int group = rptcsclients::globalFilterGroup(agentType);
        if (group >= 0) {
            const htmlMarkup& filters = globalFilterText(group);
            if (!filters.empty()) {
                // In text "; " parts the filters from the last entry of the list.
                content += isTextCode() ? (content.empty() ? "" : "; ") : "<BR>";
                content += detailData(locText(kFilterCaptionId)) + ":" + (isTextCode() ? filters.plain() : filters.html());
            }
        }
    }
    profileEachFieldEnd("getSubClientContent");
    return 1;
}
