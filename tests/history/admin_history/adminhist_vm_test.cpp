// The virtual-machine cells of 8005 through the service on the demo
// database (seed 296): the machine entry of a job's task, empty cells for a
// job without one, the task options never logged in the clear.
#include <gtest/gtest.h>

#include <string>

#include "AdminHistTestSupport.h"
#include "DelimitedText.h"
#include "HtmlCheck.h"
#include "LogCapture.h"
#include "ReportJob.h"
#include "TempInstallation.h"
#include "TestFiles.h"
#include "genReportBase.h"

using namespace std::string_literals;

using namespace ahtest;

TEST(AdminHistoryVm, MachineCellsFromTheTaskAndOptionsRedactedInTheLog) {
    ReportJobRunner runner("rpt-adminhist-vm");
    // Every levelled line, the options document's included.
    runner.installation().setSetting("Reports", "nDebugLevel", "10");
    setTask(runner.databasePath(), 80051, 8005, 2, kFlags);
    const ReportJobResult r = runner.run(935000, 8005, 80051);
    ASSERT_EQ(r.status, GEN_REP_SUCCESS) << runner.logs().all();
    std::string text;
    for (const std::string& f : r.files)
        if (f.find(".csv") != std::string::npos) {
            // Each file begins with its byte-order mark: one text of the files' lines.
            std::string one = testfiles::readFile(f);
            if (one.compare(0, 3, "\xEF\xBB\xBF") == 0) one.erase(0, 3);
            text += one;
        }
    const delimited::Records records = delimited::parse(text, ',');
    ASSERT_TRUE(records.error.empty()) << records.error;
    std::vector<std::string> header, withMachine, without;
    for (const auto& rec : records.records) {
        if (!rec.empty() && rec[0] == "Job ID"s) header = rec;
        if (!rec.empty() && rec[0] == "33080051") withMachine = rec;
        if (!rec.empty() && rec[0] == "33080052") without = rec;
    }
    ASSERT_EQ(withMachine.size(), header.size()) << text;
    ASSERT_EQ(without.size(), header.size()) << text;
    // vCenter, ESX server, datastore, address; a job without a machine entry
    // has empty cells (the not-available text in delimited text), no "DHCP".
    size_t first = 0;
    while (first < header.size() && header[first] != "vCenter"s) ++first;
    ASSERT_LE(first + 4, header.size()) << text;
    auto machine = [&](const std::vector<std::string>& line) {
        return std::vector<std::string>(line.begin() + static_cast<long>(first),
                                        line.begin() + static_cast<long>(first) + 4);
    };
    EXPECT_EQ(machine(withMachine),
              (std::vector<std::string>{"vc02 <lab>", "esx02.example.test", "ds-slow-02", "10.0.0.51"}));
    const std::string na = "N/A"s;
    EXPECT_EQ(machine(without), (std::vector<std::string>{na, na, na, na}));

    EXPECT_TRUE(runner.logs().contains("Job options XML for job [33080051]")) << runner.logs().all();
    EXPECT_FALSE(runner.logs().contains("Vm-Secret-2960051")) << runner.logs().all();
}
