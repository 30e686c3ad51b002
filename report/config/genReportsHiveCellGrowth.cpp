// The growth report (report type 7713).
#include "genReportsHiveCellGrowth.h"

#include <climits>
#include <cstdlib>
#include <string>

#include "Db/Proc/RptHivecellGrowth.h"
#include "EvDebug.h"
#include "rptReportRegistry.h"

namespace {

// One row of HCREntList: procedure row type -> caption of the report row.
struct HCREntry {
    int64_t rowType;
    uint64_t captionId;
};

// Searched from the top; the row of type 0 ends it.
const HCREntry HCREntList[] = {
    {1, 0x3D000C10},  {9, 0x3D00053F},  {10, 0x3D000540}, {15, 0x3D0007AA}, {8, 0x3D000695},  {11, 0x3D000541},
    {12, 0x3D000542}, {13, 0x3D0007A9}, {14, 0x3D000544}, {5, 0x3D000545},  {4, 0x3D000546},  {2, 0x3D000547},
    {3, 0x3D000548},  {6, 0x3D000549},  {7, 0x3D00054A},  {25, 0x3D0008B4}, {26, 0x3D0008B5}, {18, 0x3D0008B7},
    {19, 0x3D0008B8}, {20, 0x3D0008B9}, {21, 0x3D0008BA}, {22, 0x3D0008BB}, {23, 0x3D0008BC}, {0, 0},
};

constexpr uint32_t kEntityHeaderId = 0x3D00053D;
constexpr uint32_t kTimeRangeHeaderId = 0x3D00003F;
constexpr uint32_t kNotAvailableId = 0x3D000171;
constexpr uint32_t kNoDataId = 0x230001E2;  // "The report holds no data for the selected criteria."
constexpr const char* kWhite = "#FFFFFF";
constexpr const char* kNoticeColour = "#FF3366";
// The end-only values are shown when the range ends within a day of the
// report time.
constexpr long long kEndOnlySpan = 86399;

uint64_t captionOf(int64_t rowType) {
    for (const HCREntry* e = HCREntList; e->rowType != 0; ++e)
        if (e->rowType == rowType) return e->captionId;
    return 0;
}

// Sub-header of a group-opening row type, 0 for the others.
uint32_t groupHeaderOf(int64_t rowType) {
    switch (rowType) {
        case 1: return 0x3D000AC7;
        case 8: return 0x3D000AC8;
        case 23: return 0x3D000AC9;
        default: return 0;
    }
}

bool isSizeRow(int64_t rowType) { return rowType == 8 || rowType == 10 || rowType == 12 || rowType == 14; }

bool isEndOnlyRow(int64_t rowType) { return rowType >= 18 && rowType <= 22; }

// The report-type table builds this class for 7713.
const RptReportRegistration kRegistration("genReportsHiveCellGrowth",
                                          [](unsigned long long /*reportType*/, unsigned long long jobId)
                                              -> genReportBase* { return new genReportsHiveCellGrowth(jobId); });

}  // namespace

genReportsHiveCellGrowth::genReportsHiveCellGrowth(unsigned long long jobId)
    : genReportBase(7713, static_cast<unsigned long>(jobId)) {
    (void)kRegistration;
}

genReportsHiveCellGrowth::~genReportsHiveCellGrowth() = default;

int32_t genReportsHiveCellGrowth::generateReport() {
    static const char* const fn = "genReportsHiveCellGrowth::generateReport";
    insertRptHeader();

    int status = GEN_REP_SUCCESS;
    // Growth figures are figures of the whole domain: a user who may not see
    // it gets none of them.  A check that cannot be answered denies.
    if (!canUserSeeNode(0, 0, 0, 0, 0, 2018, 2)) {
        EvDebug log;
        log.debug(fn, "user [%ld] doesn't have hivecell visibility.", getUserId());
        htmlInsertMessage(locText(kNotVisibleNoticeId).c_str(), kNoticeColour);
        status = GEN_REP_NO_DATA;
    } else {
        status = genDetails();
    }
    // A report without figures says so (after the notice of a user who may
    // not see the domain): its page is never the criteria alone.
    if (status == GEN_REP_NO_DATA) htmlInsertMessage(locText(kNoDataId).c_str(), kNoticeColour);

    insertNotes(0, nullptr);
    // A report file that could not be written whole is no report.
    if (hasWriteError()) status = GEN_REP_FILE_ERROR;
    setRetStatus(static_cast<genRepStatus>(status));
    return status;
}

int genReportsHiveCellGrowth::genDetails() {
    static const char* const fn = "genReportsHiveCellGrowth::generateData";
    EvDebug log;
    int status = GEN_REP_SUCCESS;
    int rowCount = 0;
    bool endOnlyShown = false;
    const bool text = isReportText();

    // The procedure takes the job id as a 32-bit number: a larger id would
    // name another job, so it is refused rather than cut.
    const unsigned long long jobId = static_cast<unsigned long>(getJobId());
    if (jobId > static_cast<unsigned long long>(INT_MAX)) {
        log.error(fn, "Job id [%llu] does not fit the 32-bit input of RptHivecellGrowth; growth figures not read.",
                  jobId);
        htmlInsertMessage(locTextArgs(kJobIdTooLargeNoticeId, {std::to_string(jobId)}).c_str(), kNoticeColour);
        return GEN_REP_FAILURE;
    }

    RptHivecellGrowth rec(nullptr);
    // The table begins with the time row: a run without rows (or whose
    // first fetch fails) has no table to end.
    bool tableOpen = false;
    int rc = rec.setValues(static_cast<int>(jobId));
    if (rc == 0) {
        RptHivecellGrowth_t* row = rec.getDataPtr();
        rc = yvdbrow::forEachRow(rec, row, [&] {
            if (++rowCount == 1) {
                // The time row.
                char buffer[1024];
                startTable();
                tableOpen = true;
                insertTableHeader(kEntityHeaderId, 1, 2);
                if (!text) {
                    insertTableHeader(kTimeRangeHeaderId, 2, 1);
                    endRow();
                    startRow(nullptr);
                }
                if (m_fromTime == 0) m_fromTime = static_cast<time_t>(row->r_count1);
                insertTableHeader(getTimeStr(buffer, static_cast<long>(m_fromTime)), 1, 1);
                if (m_toTime == 0) m_toTime = static_cast<time_t>(row->r_count2);
                insertTableHeader(getTimeStr(buffer, static_cast<long>(m_toTime)), 1, 1);
                const long long span =
                    std::llabs(static_cast<long long>(getDataTime()) - static_cast<long long>(m_toTime));
                log.debugLvl(8, fn, "Time Difference - [%lld]", span);
                if (span <= kEndOnlySpan) endOnlyShown = true;
                endRow();
                return;
            }

            const int64_t rowType = row->r_type;
            const uint64_t caption = captionOf(rowType);
            if (caption == 0) {
                log.debugLvl(6, fn, "Invalid type [%d]", row->r_type);
                return;
            }
            if (const uint32_t groupHeader = groupHeaderOf(rowType)) {
                // The sub-header cell of a group gets a row of its own, so
                // that the table stays well formed.
                if (!text || rowType != 1) startRow(nullptr);
                insertTableHeader(groupHeader, 3, 1);
                endRow();
            }
            if (!text) startRow(nullptr);
            insertMsgData(static_cast<uint32_t>(caption), kWhite, "LEFT", 1, 1);
            if (isSizeRow(rowType)) {
                insertSize(row->r_count1, kWhite, "RIGHT", 1, 1);
                insertSize(row->r_count2, kWhite, "RIGHT", 1, 1);
            } else if (isEndOnlyRow(rowType)) {
                insertMsgData(kNotAvailableId, kWhite, "RIGHT", 1, 1);
                if (endOnlyShown)
                    insertData(row->r_count2, kWhite, "RIGHT", 1, 1, false);
                else
                    insertMsgData(kNotAvailableId, kWhite, "RIGHT", 1, 1);
            } else {
                insertData(row->r_count1, kWhite, "RIGHT", 1, 1, false);
                insertData(row->r_count2, kWhite, "RIGHT", 1, 1, false);
            }
            endRow();
        });
    }

    if (rc != 0) {
        log.error(fn, "Problem reading from Cursor RptHivecellGrowth with jobId [%ld], error [%s]", getJobId(),
                  rec.getErrorStr(rc));
        status = GEN_REP_DB_ERROR;
    } else if (rowCount == 0) {
        log.debugLvl(6, fn, "No row returned with jobId [%ld] in RptHivecellGrowth", getJobId());
        status = GEN_REP_NO_DATA;
    }
    if (tableOpen) endTable();
    return status;
}
