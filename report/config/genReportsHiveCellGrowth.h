// The growth report (report type 7713): how the managed domain grew over the
// report's time range, one row per entity kind with its count or size at the
// start and at the end of the range, all read from the stored procedure
// RptHivecellGrowth.
//
// The job manager's report-type table creates it with the job id for 7713
// (the class registers its factory with the table when the library loads),
// calls generateReport() once and deletes it.  No other report embeds it.
#pragma once

#include <cstdint>

#include "genReportBase.h"

class genReportsHiveCellGrowth : public genReportBase {
public:
    explicit genReportsHiveCellGrowth(unsigned long long jobId);
    ~genReportsHiveCellGrowth() override;

    // Header and criteria, the growth table, the page end.  Returns the
    // report status: 0 success, 2 no data (no row, or a user who may not see
    // the domain), 3 database read error, 1 a job id that the procedure's
    // 32-bit input cannot carry.
    int32_t generateReport() override;
    // The growth body (RptHivecellGrowth) reads no job selection.
    bool readsJobSelection() const override { return false; }

    // The growth table; the same codes as generateReport().
    int genDetails();

    // Message ids of the report's own notices.
    static constexpr uint32_t kNotVisibleNoticeId = 0x3D00E713;
    static constexpr uint32_t kJobIdTooLargeNoticeId = 0x3D00E714;
};
