#include "LibTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <cstdio>

#include "CNMessageBase.h"
#include "DemoInstallation.h"
#include "SqliteExec.h"
#include "TestFiles.h"
#include "report/storage/drive_library/genReportsDriveNLibrary.h"

namespace libtest {

namespace {

// Points at the shared installation and does not own it; set by installation() or runReport(),
// whichever comes first.
TempInstallation* g_inst = nullptr;
// Incremented before use, so the first generated job id is 774001.
std::atomic<unsigned long long> g_nextJob{774000};

// The order here is the order of the selected columns, so moving an entry shifts the values in the
// built row. Defaults are SQL literals, which is why text carries its own quotes.
const std::vector<std::pair<std::string, std::string>>& magColumns() {
    static const std::vector<std::pair<std::string, std::string>> columns = {
        {"o_type", "0"}, {"o_libId", "0"}, {"o_libName", "''"}, {"o_libSoftState", "1"}, {"o_libEnabled", "1"},
        {"o_libBroken", "0"}, {"o_barCodeReaderPresent", "0"}, {"o_libVendor", "''"}, {"o_libModel", "''"},
        {"o_attribute", "0"}, {"o_extAttribute", "0"}, {"o_libStatusReason", "0"}, {"o_lowWaterMark", "0"},
        {"o_thresholdPercentage", "0"}, {"o_thresholdVariation", "0"}, {"o_maxSwitchForHost", "0"},
        {"o_clientName", "''"}, {"o_mountPathNum", "1"}, {"o_description", "''"}, {"o_clientDisplayName", "''"},
        {"o_t_libId", "0"}, {"o_deviceTypeId", "0"}, {"o_mountPathName", "''"}, {"o_isEnabled", "1"},
        {"o_isOffline", "0"}, {"o_pathOfflineReason", "0"}, {"o_maxConcurrentWriters", "0"},
        {"o_totalSpaceMB", "0"}, {"o_freeBytesMB", "0"}, {"o_physicalBytesMB", "0"}, {"o_logicalBytesMB", "0"},
        {"o_ApplicationSizeMB", "0"}, {"o_pathAttribute", "0"}, {"o_numScannedFiles", "0"},
        {"o_fragThreshold", "0"}, {"o_numFragFiles", "0"}, {"o_numExFragFiles", "0"}, {"o_fadDate", "0"},
        {"o_numSkipFiles", "0"}, {"o_fragThresholdPercent", "0"}, {"o_uploadDataMB", "0"},
        {"o_downloadDataMB", "0"}, {"o_userGroups", "NULL"}};
    return columns;
}

// Names are matched with case: o_LibEnabled here is o_libEnabled in the other list, so a key that
// fits one row kind can be unknown to the other.
const std::vector<std::pair<std::string, std::string>>& tapeColumns() {
    static const std::vector<std::pair<std::string, std::string>> columns = {
        {"o_type", "0"}, {"o_libId", "0"}, {"o_libName", "''"}, {"o_driveCount", "0"}, {"o_LibSoftState", "1"},
        {"o_LibEnabled", "1"}, {"o_LibBroken", "0"}, {"o_libType", "1"}, {"o_BarCodeReaderPresent", "1"},
        {"o_libVendor", "''"}, {"o_libModel", "''"}, {"o_firmwareRevision", "''"}, {"o_attribute", "0"},
        {"o_DefaultMediaTypeId", "0"}, {"o_OfflineReason", "0"}, {"o_installtime", "0"},
        {"o_NumberOfSoftErrors", "0"}, {"o_NumberOfHardErrors", "0"}, {"o_mounttimeoutsec", "0"},
        {"o_unmounttimeoutsec", "0"}, {"o_UseWithinDaysInSec", "0"}, {"o_DriveCleanInterval", "0"},
        {"o_StartVMS", "0"}, {"o_VMSDirection", "0"}, {"o_cacheMountPeriodInSec", "0"},
        {"o_StdAlnMedRetentionTime", "0"}, {"o_defaultScratchPool", "''"}, {"o_mediaTypeName", "''"},
        {"o_mailSlotNum", "0"}, {"o_slotNum", "0"}, {"o_occupiedSlotNum", "0"}, {"o_mediInDriveNum", "0"},
        {"o_mediaNum", "0"}, {"o_readretryIntervalInSec", "0"}, {"o_readRetryAttempts", "0"},
        {"o_extendedAttributes", "0"}, {"o_TURIntervalInSec", "0"}, {"o_configParams", "''"},
        {"o_description", "''"}, {"o_t_libId", "0"}, {"o_userGroups", "NULL"}};
    return columns;
}

// Walks the column list rather than the map, so the map's sorting has no effect on column order.
// With o_libId given as 7, a magRow starts "SELECT 0, 7, ''".
std::string row(const std::vector<std::pair<std::string, std::string>>& columns, const Values& values) {
    std::string sql = "SELECT ";
    for (size_t i = 0; i < columns.size(); ++i) {
        const auto given = values.find(columns[i].first);
        sql += (i ? ", " : "") + (given != values.end() ? given->second : columns[i].second);
    }
    // A misspelled key would otherwise leave the default in place unnoticed. The check fails the
    // test but still returns the SQL.
    for (const auto& v : values) {
        bool known = false;
        for (const auto& c : columns) known = known || c.first == v.first;
        EXPECT_TRUE(known) << "no column " << v.first;
    }
    return sql;
}

std::string optionsXml(const RunSetup& s, long userId) {
    return "<TMMsg_JobOption><reportJobOption><reportOption><commonOpt reportType=\"7740\" userId=\"" +
           std::to_string(userId) + "\"><outputOptions format=\"" + std::to_string(s.format) +
           "\"/><locale localeId=\"0\"/></commonOpt></reportOption></reportJobOption></TMMsg_JobOption>";
}

// Shared by host, guest and standalone reports, so they differ just in user id. The fixed time
// keeps the report time independent of the clock.
void setUp(genReportsDriveNLibrary& report, const RunSetup& s, long userId) {
    CNMessageBase options(12, 262);
    EXPECT_EQ(options.unserialize(optionsXml(s, userId)), 0);
    report.setReportOptions(options);
    report.setUserId(userId);
    report.setFormat(s.format);
    if (s.format == 2 || s.format == 5) report.setTextDelim(",");
    report.setReportTitle();
    report.setReportTime(static_cast<time_t>(1797000000));
}

}  // namespace

std::string magRow(const Values& values) { return row(magColumns(), values); }
std::string tapeRow(const Values& values) { return row(tapeColumns(), values); }

// Needs at least one row. With failAfter, columns must equal the width of the rows, because UNION
// ALL rejects SELECTs of different widths.
std::string body(const std::vector<std::string>& rows, bool failAfter, int columns) {
    std::string union_;
    for (const std::string& r : rows) union_ += (union_.empty() ? "" : " UNION ALL ") + r;
    if (failAfter) {
        // A last row whose first column overflows while it is computed.
        std::string failing = "SELECT abs(-9223372036854775808)";
        // Starts at 1 because the abs() expression is already the first column.
        for (int i = 1; i < columns; ++i) failing += ", 0";
        union_ += " UNION ALL " + failing;
    }
    // The condition holds for any non-NULL id; it is there so that the statement has a :jobId
    // parameter to bind.
    return "SELECT * FROM (" + union_ + ") WHERE :jobId = :jobId;";
}

TempInstallation& installation() {
    if (!g_inst) {
        // Set before the run below; runReport() reads g_inst directly, so there is no recursion.
        g_inst = &sharedDemoInstallation("rpt-drive-library");
        // A first run opens the database through the database layer, so that
        // the bodies are loaded before a test stands its own in.
        runReport(RunSetup());
    }
    return *g_inst;
}

// Goes through installation(), so exec(), scalar() and a BodyOverride all have the first run
// behind them before they touch the database.
std::string databasePath() { return installation().path(kManagementDb); }

void exec(const std::string& sql) { execSqlite(databasePath(), sql); }

std::string scalar(const std::string& sql) { return scalarSqlite(databasePath(), sql, "", ""); }

// Has three modes: sections only, embedded in a host job, or a standalone report. If both
// sectionsOnly and hostJobId are set, the host selection is stored but the sections run under the
// guest's own job id.
ReportRun runReport(const RunSetup& s) {
    if (!g_inst) g_inst = &sharedDemoInstallation("rpt-drive-library");
    ReportRun run;
    run.jobId = s.jobId ? s.jobId : ++g_nextJob;
    const bool text = s.format == 2 || s.format == 5;
    const std::string path = g_inst->path("Reports/lib-" + std::to_string(run.jobId) + (text ? ".csv" : ".html"));
    if (s.hostJobId > 0 || s.sectionsOnly) {
        if (s.hostJobId > 0 && s.hostJobId <= 0x7FFFFFFF) {
            // The host job's selection, as the job manager stores it before
            // the host report runs.
            genReportsDriveNLibrary host(static_cast<unsigned long long>(s.hostJobId));
            setUp(host, s, s.hostUserId);
            // Skipped for host ids above 2147483647; the guest then still runs with that id, but
            // without a selection stored here.
            EXPECT_EQ(host.storeJobSelection(), 0);
        }
        FILE* file = std::fopen(path.c_str(), "w+");
        EXPECT_NE(file, nullptr);
        {
            genReportsDriveNLibrary guest(run.jobId);
            setUp(guest, s, s.userId);
            guest.setRptFile(file);
            if (s.sectionsOnly) {
                EXPECT_EQ(guest.storeJobSelection(), 0);
                guest.setReportFlags(static_cast<uint64_t>(s.flags));
                guest.insertMagLibInfo(static_cast<int>(run.jobId), genReportsDriveNLibrary::kSpan);
                guest.insertNonMagLibInfo(static_cast<int>(run.jobId), genReportsDriveNLibrary::kSpan);
                // insertMagLibInfo and insertNonMagLibInfo give no status used here, so 3 or 0 is
                // derived from the error flags.
                run.status = guest.sectionFailed() || guest.hasDatabaseError() ? 3 : 0;
                for (const std::string& kind : guest.lookupErrorKinds()) run.failedLookups += kind + ";";
            } else {
                if (text) guest.setParentType(7731);
                run.status = guest.insertLibInfo(s.hostJobId, s.hostFlags);
            }
            run.databaseError = guest.hasDatabaseError();
            // Takes the lent file back before the guest is destroyed, as this function closes it
            // itself.
            guest.setRptFile(nullptr);
        }
        std::fclose(file);
    } else {
        genReportsDriveNLibrary report(run.jobId);
        setUp(report, s, s.userId);
        // The job manager stores the job's selection before the report runs.
        if (run.jobId <= 0x7FFFFFFF) {
            // Larger job ids still reach generateReport(), without a stored selection.
            EXPECT_EQ(report.storeJobSelection(), 0);
        }
        EXPECT_TRUE(report.setReportFile(path.c_str()));
        run.status = report.generateReport();
        run.databaseError = report.hasDatabaseError();
    }
    // Read once the file is closed or the report object is gone, so buffered output is not missed.
    run.output = testfiles::readFile(path);
    std::remove(path.c_str());
    return run;
}

// A small scanner: text gathers in cell until a closing td or th moves it to out, and a closing tr
// ends the line. "<tr><td>A</td><td>B</td></tr>" gives "A | B" and a newline. Entities stay
// undecoded.
std::string tableText(const std::string& markup) {
    std::string out, cell, tag;
    bool inTag = false;
    for (char c : markup) {
        if (c == '<') {
            inTag = true;
            tag.clear();
            continue;
        }
        if (c == '>') {
            inTag = false;
            std::string t = tag;
            // The cast matters because tolower() is undefined for negative char values, such as
            // UTF-8 bytes where char is signed.
            for (char& ch : t) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            // Prefix tests, so "/thead" matches too; after a finished row with an empty cell it
            // adds nothing.
            if (t.rfind("/td", 0) == 0 || t.rfind("/th", 0) == 0) {
                out += (out.empty() || out.back() == '\n' ? "" : " | ") + cell;
                cell.clear();
            } else if (t.rfind("/tr", 0) == 0) {
                out += '\n';
            }
            continue;
        }
        if (inTag)
            tag += c;
        else if (c != '\n')
            cell += c;
    }
    return out;
}

}  // namespace libtest
