// The backup status tracking grid (report types 7714, 7721, 7723): one
// line per subclient and storage policy copy, one column per local calendar
// day of the report's time range, each day cell summing that day's backup
// jobs on that copy by backup level, with a colour and a status word; five
// lines at the end count the jobs of each day by status.  HTML groups the
// copies of one subclient and storage policy under shared leading cells;
// delimited text writes one line per copy.  No XML form.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "Db/Proc/RptBkpStatusTracking.h"
#include "genReportBase.h"

// One copy of the current group (HTML): names cut at a character boundary
// to the 144 and 130 bytes of the design.
struct AGCopyInfo {
    int32_t copyId = 0;
    int32_t isSecCopy = 0;
    std::string copyName;
    std::string libraryName;
};

class genReportsStatusTracking : public genReportBase {
public:
    // Its rows follow the rights of the report job's user: the jobs of the clients the user may see.
    bool rowsFollowUserRights() const override { return true; }
    // The ten counters of one day and copy (see calculateDaySummary).
    using DayCounts = std::array<uint64_t, 10>;
    // Counters of a line (text) or group (HTML): [copy][day].
    using CounterTable = std::vector<std::vector<DayCounts>>;

    genReportsStatusTracking(unsigned long reportType, unsigned long jobId);
    ~genReportsStatusTracking() override;

    int32_t generateReport() override;

    // Local calendar days of the report's time range: entry 0 its start,
    // then each local midnight before its end.
    void getPeriods(std::vector<long>& periods);
    // One calendar day on; mktime normalises month and year ends and
    // decides daylight saving (23- and 25-hour days).
    static void increDays(struct tm* t);
    // Adds one row to the counters of copy `copy` (grown when needed) and to
    // the status totals.
    void calculateDaySummary(const RptBkpStatusTracking_t& row, const std::vector<long>& periods,
                             CounterTable& counters, size_t copy);
    // The day cells of one copy: the primary form (copyMode 0) or the copy
    // form.  In delimited text each day is two fields: cell and status word.
    void insertDaySummary(const CounterTable& counters, int dayCount, int copyMode, size_t copy);
    // The content, colour and status word of one day cell.  The content is
    // the report's own mark-up (the open-job symbol) around the counts.
    struct DayCell {
        htmlMarkup text;
        const char* colour;
        std::string word;
    };
    DayCell daySummary(const DayCounts& counts, int copyMode);

    int genDetails(const std::vector<long>& periods);

    // The cells of a line (calendarJob).
    std::string getClient(const RptBkpStatusTracking_t& row);
    std::string getAppType(const RptBkpStatusTracking_t& row);
    std::string getInstance(const RptBkpStatusTracking_t& row);
    std::string getBackupset(const RptBkpStatusTracking_t& row);
    std::string getSubclient(const RptBkpStatusTracking_t& row);
    std::string getStoragePolicy(const RptBkpStatusTracking_t& row);
    std::string getStoragePolicyCopy(const RptBkpStatusTracking_t& row);
    // A copy whose policy the user may not see: the hidden-name text with
    // whether it is the primary or which secondary copy (rptHiddenCopy.h).
    std::string getLibrary(const RptBkpStatusTracking_t& row);

    // Status totals per day of the jobs on the primary copies: index 0
    // status 1, 1 status 3, 2 statuses 2 and 9, 3 status 4, 4 status 0, 5
    // every other status (so that the lines count every job the day cells
    // count).
    static constexpr int kStatusLines = 6;
    const std::vector<uint64_t>& statusTotals(int index) const { return m_statusTotals[index]; }

private:
    void writeColumnHeaders(const std::vector<long>& periods);
    // The group's copy lines under its leading cells (HTML).
    struct Group {
        htmlMarkup leading[4];
        int copyNum = 1;
        std::vector<AGCopyInfo> copies;
        CounterTable counters;
    };
    void writeGroup(const Group& group, int dayCount);
    void writeStatusLines(const std::vector<long>& periods);
    const std::string& levelLabel(int pair);

    std::vector<uint64_t> m_statusTotals[kStatusLines];
    std::string m_levelLabels[4];
    std::string m_symbol;
};
