// The user capability report (report type 7799): for every user group and
// every user, the entities it is associated with and the roles or
// permissions it holds on them (for groups also the members), in two
// tables: capabilities by user group (7 columns) and by user (5 columns).
// All rows come from RptGetCapabilities, group rows first.
//
// In HTML a value that repeats down consecutive rows (group, user, their
// enabled state, entity type, entity name and, in the group table, the
// roles) is one cell spanning those rows: the procedure gives the length of
// each run on its first row, and the seven remaining-row counters (shared
// by both tables, never reset) skip the covered rows.  ";" lists become
// lines ("\n", written as <BR> between escaped items) outside delimited
// text; delimited text repeats every value in every row.
//
// The job manager's report-type table creates it with the job id for 7799.
// The configuration summary embeds it: it makes an object with its own job
// id, lends it its file and run settings (genReportBase::lendOutputTo) and
// calls insertUserCapabilityInfo(); the section writer applies the same
// domain visibility test for the lent user as the standalone report.
#pragma once

#include <cstdint>
#include <string>

#include "genReportBase.h"

struct RptGetCapabilities_t;

class genReportsUserCapability : public genReportBase {
public:
    // Its rows follow the rights of the report job's user: the entities the user may see.
    bool rowsFollowUserRights() const override { return true; }
    explicit genReportsUserCapability(unsigned long long jobId);
    ~genReportsUserCapability() override;

    // Header and the section writer.  0 done, 2 no rows or the user may not
    // see the domain (a notice), 3 a database error (the report holds what
    // was read), 1 the job id does not fit the procedure's 32-bit input.
    int32_t generateReport() override;

    // The section writer (both tables), standalone and embedded; the same
    // statuses.
    int insertUserCapabilityInfo();

    // One column of a table.  Merged columns span rows in HTML.
    struct Column {
        uint64_t caption;  // message id; 0 ends the table
        int64_t merged;
        const char* align;
        const wchar_t* (genReportsUserCapability::*cell)(RptGetCapabilities_t*);
        int (genReportsUserCapability::*rowSpan)(RptGetCapabilities_t*);
        int (genReportsUserCapability::*remainingHeight)();
    };
    void initializeColumnInformation();
    const Column* byGroupColumns() const { return m_byGroup; }
    const Column* byUserColumns() const { return m_byUser; }

    // One row of the group or user table; started 0 opens the table first.
    void insertInfoByGroup(RptGetCapabilities_t* row, int started);
    void insertInfoByUser(RptGetCapabilities_t* row, int started);

    // Cell getters: the value as wide text, valid until the next getter call.
    const wchar_t* getUserGroupName(RptGetCapabilities_t* row);
    const wchar_t* getUserGroupEnabled(RptGetCapabilities_t* row);
    const wchar_t* getUserName(RptGetCapabilities_t* row);
    const wchar_t* getUserEnabled(RptGetCapabilities_t* row);
    const wchar_t* getEntityType(RptGetCapabilities_t* row);
    const wchar_t* getEntityName(RptGetCapabilities_t* row);
    const wchar_t* getRolesOrPermissions(RptGetCapabilities_t* row);
    const wchar_t* getMember(RptGetCapabilities_t* row);
    const wchar_t* getMemberEnabled(RptGetCapabilities_t* row);

    // Row-span getters: set their counter from the row (below 1: 1) and return it.
    int getRowsPerUserGroup(RptGetCapabilities_t* row);
    int getRowsPerUserGroupEnabled(RptGetCapabilities_t* row);
    int getRowsPerUser(RptGetCapabilities_t* row);
    int getRowsPerUserEnabled(RptGetCapabilities_t* row);
    int getRowsPerEntityType(RptGetCapabilities_t* row);
    int getRowsPerEntityName(RptGetCapabilities_t* row);
    int getRowsPerRolesOrPermissions(RptGetCapabilities_t* row);

    // Remaining-height getters: count their counter down (not below 0) and
    // return it; 0 means the column's cell is written on this row.
    int getRemainingCellHeightUserGroup();
    int getRemainingCellHeightUserGroupEnabled();
    int getRemainingCellHeightUser();
    int getRemainingCellHeightUserEnabled();
    int getRemainingCellHeightEntityType();
    int getRemainingCellHeightEntityName();
    int getRemainingCellHeightRolesOrPermissions();

    static constexpr uint32_t kByGroupTitleId = 0x3D000EB8;
    static constexpr uint32_t kByUserTitleId = 0x3D000EB9;

private:
    void insertRow(RptGetCapabilities_t* row, const Column* columns);
    void openTable(uint32_t titleId, const Column* columns);
    const wchar_t* setCell(const char* text);
    const wchar_t* setListCell(const char* text);
    const wchar_t* setNotAvailable();

    const Column* m_byGroup = nullptr;
    const Column* m_byUser = nullptr;
    int m_userGroupRows = 0;
    int m_userGroupEnabledRows = 0;
    int m_userRows = 0;
    int m_userEnabledRows = 0;
    int m_entityTypeRows = 0;
    int m_entityNameRows = 0;
    int m_rolesRows = 0;
    std::wstring m_cellText;
    bool m_tableOpen = false;
};
