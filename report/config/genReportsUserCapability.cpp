// The user capability report (report type 7799).
#include "genReportsUserCapability.h"

#include "Db/Proc/RptGetCapabilities.h"
#include "EvDebug.h"
#include "rptReportRegistry.h"
#include "rptValueText.h"

namespace {

using UC = genReportsUserCapability;

constexpr const char* kDataColour = "#CCFFCC";
constexpr const char* kTextColour = "#FFFFFF";
constexpr const char* kNoticeColour = "#FF3366";
constexpr uint32_t kNoDataId = 0x230001E2;  // "The report holds no data for the selected criteria."
// "No associations": the entity type of a group or user that holds no
// association the report shows, in HTML and text alike, so that its row does
// not read as cells left empty.
constexpr uint32_t kNoAssociationsId = 0x3D00FA50;
constexpr uint32_t kNotAvailableId = 0x3D000171;  // "N/A"

// The report-type table builds this class for 7799.
const RptReportRegistration kRegistration("genReportsUserCapability",
                                          [](unsigned long long /*reportType*/, unsigned long long jobId)
                                              -> genReportBase* { return new genReportsUserCapability(jobId); });

int atLeastOne(int n) { return n < 1 ? 1 : n; }

int countDown(int& counter) {
    if (counter > 0) --counter;
    return counter;
}

}  // namespace

genReportsUserCapability::genReportsUserCapability(unsigned long long jobId)
    : genReportBase(7799, static_cast<unsigned long>(jobId)) {
    (void)kRegistration;
    initializeColumnInformation();
}

genReportsUserCapability::~genReportsUserCapability() = default;

void genReportsUserCapability::initializeColumnInformation() {
    static const Column byGroup[] = {
        {0x3D0000ED, 1, "LEFT", &UC::getUserGroupName, &UC::getRowsPerUserGroup, &UC::getRemainingCellHeightUserGroup},
        {0x3D0000EF, 1, "LEFT", &UC::getUserGroupEnabled, &UC::getRowsPerUserGroupEnabled,
         &UC::getRemainingCellHeightUserGroupEnabled},
        {0x3D000DD2, 1, "LEFT", &UC::getEntityType, &UC::getRowsPerEntityType, &UC::getRemainingCellHeightEntityType},
        {0x3D000DD3, 1, "LEFT", &UC::getEntityName, &UC::getRowsPerEntityName, &UC::getRemainingCellHeightEntityName},
        {0x3D000DD6, 1, "LEFT", &UC::getRolesOrPermissions, &UC::getRowsPerRolesOrPermissions,
         &UC::getRemainingCellHeightRolesOrPermissions},
        {0x3D0000F2, 0, "LEFT", &UC::getMember, nullptr, nullptr},
        {0x3D0000F4, 0, "LEFT", &UC::getMemberEnabled, nullptr, nullptr},
        {0, 0, "LEFT", nullptr, nullptr, nullptr},
    };
    static const Column byUser[] = {
        {0x3D0000A0, 1, "LEFT", &UC::getUserName, &UC::getRowsPerUser, &UC::getRemainingCellHeightUser},
        {0x3D0000F4, 1, "LEFT", &UC::getUserEnabled, &UC::getRowsPerUserEnabled,
         &UC::getRemainingCellHeightUserEnabled},
        {0x3D000DD2, 1, "LEFT", &UC::getEntityType, &UC::getRowsPerEntityType, &UC::getRemainingCellHeightEntityType},
        {0x3D000DD3, 1, "LEFT", &UC::getEntityName, &UC::getRowsPerEntityName, &UC::getRemainingCellHeightEntityName},
        {0x3D000DD6, 0, "LEFT", &UC::getRolesOrPermissions, nullptr, nullptr},
        {0, 0, "LEFT", nullptr, nullptr, nullptr},
    };
    m_byGroup = byGroup;
    m_byUser = byUser;
}

// ---- the run ---------------------------------------------------------------------

int32_t genReportsUserCapability::generateReport() {
    insertRptHeader();
    // A user who may not see the whole domain still gets the report: the
    // rows are narrowed to the entities the user may see by the procedure
    // (RptGetCapabilities applies the job's user).  The answer is only
    // logged; embedded in the summary the question is not asked.
    if (!canUserSeeNode(0, 0, 0, 0, 0, 2018, 2))
        EvDebug().debug("genReportsUserCapability::generateReport", "user [%ld] doesn't have hivecell visibility.",
                        getUserId());
    int status = insertUserCapabilityInfo();
    // A report without rows says so.  Embedded, the summary says it.
    if (status == GEN_REP_NO_DATA) htmlInsertMessage(locText(kNoDataId).c_str(), kNoticeColour);
    // No notes follow; the page is still ended, after the line that says
    // that rows were left out for the user's rights.
    insertRightsNotice();
    if (!isReportText()) htmlEndPage();
    if (hasWriteError()) status = GEN_REP_FILE_ERROR;
    setRetStatus(static_cast<genRepStatus>(status));
    return status;
}

int genReportsUserCapability::insertUserCapabilityInfo() {
    static const char* const fn = "insertUserCapabilityInfo";
    EvDebug log;
    int jobId = 0;
    if (!selectionJobId(fn, "RptGetCapabilities", jobId)) return GEN_REP_FAILURE;

    RptGetCapabilities rec(nullptr);
    int groupStarted = 0;
    int userStarted = 0;
    long long rows = 0;
    int rc = rec.setValues(jobId);
    if (rc == 0) {
        RptGetCapabilities_t* row = rec.getDataPtr();
        rc = yvdbrow::forEachRow(rec, row, [&] {
            ++rows;
            if (row->o_rowType == 1) {
                insertInfoByGroup(row, groupStarted);
                groupStarted = 1;
            } else {
                insertInfoByUser(row, userStarted);
                userStarted = 1;
            }
        });
    }
    // The table being written is closed on every way out.
    if (m_tableOpen) {
        endTable();
        m_tableOpen = false;
    }
    if (rc != 0) {
        log.error(fn, "Error fetching info. Error [%s]", rec.getErrorStr(rc));
        return GEN_REP_DB_ERROR;
    }
    return rows == 0 ? GEN_REP_NO_DATA : GEN_REP_SUCCESS;
}

// ---- the tables ----------------------------------------------------------------------

void genReportsUserCapability::openTable(uint32_t titleId, const Column* columns) {
    int width = 0;
    for (const Column* c = columns; c->caption != 0; ++c) ++width;
    insertTableTitle(titleId, width);
    m_tableOpen = true;
    startRow(nullptr);
    for (const Column* c = columns; c->caption != 0; ++c) insertTableHeader(static_cast<uint32_t>(c->caption), 1, 1);
    endRow();
}

void genReportsUserCapability::insertInfoByGroup(RptGetCapabilities_t* row, int started) {
    if (started == 0) openTable(kByGroupTitleId, m_byGroup);
    insertRow(row, m_byGroup);
}

void genReportsUserCapability::insertInfoByUser(RptGetCapabilities_t* row, int started) {
    if (started == 0) {
        // The group table ends here; a table is closed only when one is open.
        if (m_tableOpen) {
            endTable();
            m_tableOpen = false;
        }
        openTable(kByUserTitleId, m_byUser);
    }
    insertRow(row, m_byUser);
}

void genReportsUserCapability::insertRow(RptGetCapabilities_t* row, const Column* columns) {
    const bool text = isTextCode();
    // A delimited-text row is its line: the previous row's end began it.
    if (!text) startRow(nullptr);
    for (const Column* c = columns; c->caption != 0; ++c) {
        // Every getter runs for every column of every row.
        const wchar_t* value = (this->*c->cell)(row);
        if (text) {
            insertData(value, kTextColour, "LEFT", 1, 1, false);
        } else if (c->merged) {
            if ((this->*c->remainingHeight)() == 0)
                insertData(value, kDataColour, c->align, 1, (this->*c->rowSpan)(row), false);
        } else {
            insertData(value, kDataColour, c->align, 1, 1, false);
        }
    }
    endRow();
}

// ---- cell getters ----------------------------------------------------------------------

const wchar_t* genReportsUserCapability::setCell(const char* text) {
    m_cellText = text ? rptvt::utf8ToWide(text) : std::wstring();
    return m_cellText.c_str();
}

const wchar_t* genReportsUserCapability::setListCell(const char* text) {
    setCell(text);
    // Outside delimited text each item of a ";" list stands on its own line.
    if (!isTextCode()) m_cellText = rptvt::stringReplaceAll(m_cellText, L";", L"\n");
    return m_cellText.c_str();
}

const wchar_t* genReportsUserCapability::getUserGroupName(RptGetCapabilities_t* row) {
    return setCell(row->o_rowType == 1 ? row->o_userOrGroupName : nullptr);
}

const wchar_t* genReportsUserCapability::getUserGroupEnabled(RptGetCapabilities_t* row) {
    return setCell(row->o_rowType == 1 ? row->o_userOrGroupEnabled : nullptr);
}

const wchar_t* genReportsUserCapability::getUserName(RptGetCapabilities_t* row) {
    return setCell(row->o_rowType == 2 ? row->o_userOrGroupName : nullptr);
}

const wchar_t* genReportsUserCapability::getUserEnabled(RptGetCapabilities_t* row) {
    return setCell(row->o_rowType == 2 ? row->o_userOrGroupEnabled : nullptr);
}

const wchar_t* genReportsUserCapability::getEntityType(RptGetCapabilities_t* row) {
    if (row->o_entityType[0]) return setCell(row->o_entityType);
    m_cellText = rptvt::utf8ToWide(locText(kNoAssociationsId).c_str());
    return m_cellText.c_str();
}

// A row without an association names no entity and no role: N/A, as text
// writes an empty field.
const wchar_t* genReportsUserCapability::getEntityName(RptGetCapabilities_t* row) {
    if (!row->o_entityType[0]) return setNotAvailable();
    return setListCell(row->o_entityName);
}

const wchar_t* genReportsUserCapability::getRolesOrPermissions(RptGetCapabilities_t* row) {
    if (!row->o_entityType[0]) return setNotAvailable();
    return setListCell(row->o_roleOrPermission);
}

const wchar_t* genReportsUserCapability::setNotAvailable() {
    m_cellText = rptvt::utf8ToWide(locText(kNotAvailableId).c_str());
    return m_cellText.c_str();
}

// A group without members has no member and no member's account to show:
// N/A in HTML as in text.
const wchar_t* genReportsUserCapability::getMember(RptGetCapabilities_t* row) {
    if (!row->o_member || !*row->o_member) return setNotAvailable();
    return setListCell(row->o_member);
}

const wchar_t* genReportsUserCapability::getMemberEnabled(RptGetCapabilities_t* row) {
    if (!row->o_member || !*row->o_member || !row->o_memberEnabled[0]) return setNotAvailable();
    return setCell(row->o_memberEnabled);
}

// ---- row spans ----------------------------------------------------------------------------

int genReportsUserCapability::getRowsPerUserGroup(RptGetCapabilities_t* row) {
    return m_userGroupRows = atLeastOne(row->o_rowType == 1 ? row->o_rowsPerUserOrUserGroup : 0);
}

int genReportsUserCapability::getRowsPerUserGroupEnabled(RptGetCapabilities_t* row) {
    return m_userGroupEnabledRows = atLeastOne(row->o_rowType == 1 ? row->o_rowsPerUserOrUserGroup : 0);
}

int genReportsUserCapability::getRowsPerUser(RptGetCapabilities_t* row) {
    return m_userRows = atLeastOne(row->o_rowType == 2 ? row->o_rowsPerUserOrUserGroup : 0);
}

int genReportsUserCapability::getRowsPerUserEnabled(RptGetCapabilities_t* row) {
    return m_userEnabledRows = atLeastOne(row->o_rowType == 2 ? row->o_rowsPerUserOrUserGroup : 0);
}

int genReportsUserCapability::getRowsPerEntityType(RptGetCapabilities_t* row) {
    return m_entityTypeRows = atLeastOne(row->o_rowsPerEntityType);
}

int genReportsUserCapability::getRowsPerEntityName(RptGetCapabilities_t* row) {
    return m_entityNameRows = atLeastOne(row->o_rowsPerEntityName);
}

int genReportsUserCapability::getRowsPerRolesOrPermissions(RptGetCapabilities_t* row) {
    return m_rolesRows = atLeastOne(row->o_rowsPerRolesOrPermissions);
}

int genReportsUserCapability::getRemainingCellHeightUserGroup() { return countDown(m_userGroupRows); }
int genReportsUserCapability::getRemainingCellHeightUserGroupEnabled() { return countDown(m_userGroupEnabledRows); }
int genReportsUserCapability::getRemainingCellHeightUser() { return countDown(m_userRows); }
int genReportsUserCapability::getRemainingCellHeightUserEnabled() { return countDown(m_userEnabledRows); }
int genReportsUserCapability::getRemainingCellHeightEntityType() { return countDown(m_entityTypeRows); }
int genReportsUserCapability::getRemainingCellHeightEntityName() { return countDown(m_entityNameRows); }
int genReportsUserCapability::getRemainingCellHeightRolesOrPermissions() { return countDown(m_rolesRows); }
