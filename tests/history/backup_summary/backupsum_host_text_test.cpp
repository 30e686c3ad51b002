// The backup job summary in comma-separated text (format 2) through the host
// program on the demo database, for every report type: status 0, the file
// names, files an RFC 4180 reader takes whole, a job table whose lines all
// have its header's field count, and no work folder left.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "BackupSummaryTestSupport.h"
#include "DelimitedText.h"
#include "DemoInstallation.h"
#include "HostRuns.h"
#include "TempInstallation.h"
#include "TestFiles.h"

using namespace std::string_literals;

namespace {

using testfiles::baseName;

std::string withoutByteOrderMark(const std::string& text) {
    return text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? text.substr(3) : text;
}

// The job table's lines (its header first) among the records of a file: from
// the line holding the job-id caption to the next blank line.
std::vector<std::vector<std::string>> jobTable(const delimited::Records& file, const std::string& jobIdCaption) {
    std::vector<std::vector<std::string>> lines;
    bool inTable = false;
    for (const std::vector<std::string>& record : file.records) {
        const bool blank = record.size() == 1 && record[0].empty();
        if (!inTable) {
            for (const std::string& field : record) inTable = inTable || field == jobIdCaption;
            if (!inTable) continue;
        } else if (blank) {
            break;
        }
        lines.push_back(record);
    }
    return lines;
}

TEST(BackupSummaryHostText, EveryTypeWritesWholeLinesThroughTheHost) {
    TempInstallation inst("rpt-backupsum-host-text");
    ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(inst));
    struct Case {
        long long task;
        int type;
        const char* title;  // the file name's title part
    };
    const Case cases[] = {
        {77152, 7715, "BackupJobSummary"},      {77169, 7716, "SnapshotVolumeCreationJobSummary"},
        {77179, 7717, "MigrationJobSummary"},   {77449, 7744, "BackupJobSummary"},
        {77583, 7758, "BackupJobSummary"},      {77889, 7788, "OnlineContentIndexingJobSummary"},
        {77929, 7792, "ReplicationJobSummary"}, {80039, 8003, "ArchiveJobSummary"},
    };
    const std::string jobIdCaption = "Job ID"s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.task);
        const ProgramResult r =
            runHostJob(inst.home(), static_cast<unsigned long long>(c.task), static_cast<unsigned long long>(c.task),
                       static_cast<unsigned long long>(c.type));
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("Status: 0 (success)"), std::string::npos) << r.out;
        const std::vector<std::string> files = hostReportFiles(r.out);
        ASSERT_FALSE(files.empty()) << r.out;

        // "<title>_..._<job>_<process>_<time>[_Summary|_Details].csv"
        const std::regex name(std::string(c.title) + "_([0-9]+_)?" + std::to_string(c.task) +
                              "_[0-9]+_[0-9]+(_Summary|_Details)?\\.csv");
        size_t jobTables = 0;
        for (const std::string& f : files) {
            SCOPED_TRACE(f);
            EXPECT_TRUE(std::regex_match(baseName(f), name));
            const delimited::Records records = delimited::parse(withoutByteOrderMark(testfiles::readFile(f)), ',');
            ASSERT_EQ(records.error, "");
            const std::vector<std::vector<std::string>> table = jobTable(records, jobIdCaption);
            if (table.empty()) continue;
            ++jobTables;
            EXPECT_GT(table.size(), 1u) << "no job line";
            for (const std::vector<std::string>& line : table) EXPECT_EQ(line.size(), table[0].size());
        }
        // The job table is in the details file (or the one file), once more
        // in the combined file of a multi-file report.
        EXPECT_GE(jobTables, 1u) << r.out;

        std::vector<std::string> left;
        testfiles::listFilesBelow(inst.reportsDir(), left);
        for (const std::string& f : left) EXPECT_EQ(f.find("remoteClientFiles_"), std::string::npos) << f;
    }
}

// A backup level's note (the operation: a snapshot backup, a synthetic
// full) is set apart from the level in text, as the HTML puts it on a line
// of its own: "ISnapshot Backup" read as one word.
TEST(BackupSummaryHostText, LevelAndItsNoteAreApart) {
    TempInstallation inst("rpt-backupsum-host-level");
    ASSERT_NO_FATAL_FAILURE(buildDemoDatabaseIn(inst));
    const ProgramResult r = runHostJob(inst.home(), 77169, 77169, 7716);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    std::string levels;
    for (const std::string& f : hostReportFiles(r.out)) {
        if (f.find("_Details.csv") == std::string::npos) continue;
        const auto table = jobTable(delimited::parse(withoutByteOrderMark(testfiles::readFile(f)), ','), "Job ID");
        ASSERT_FALSE(table.empty()) << f;
        size_t level = 0, job = 0;
        for (size_t c = 0; c < table[0].size(); ++c) {
            if (table[0][c] == "Backup Level") level = c;
            if (table[0][c] == "Job ID") job = c;
        }
        for (size_t i = 1; i < table.size(); ++i)
            if (table[i][job] == "3297001" || table[i][job] == "3000541")
                levels += table[i][job] + ": " + table[i][level] + "\n";
    }
    EXPECT_EQ(levels, "3297001: I; Snapshot Backup\n3000541: Incremental (block level); Snapshot Backup\n");
}

}  // namespace
