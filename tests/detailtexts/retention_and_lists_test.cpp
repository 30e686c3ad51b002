// Copy retention texts, association blocks and instance-script lists.
#include "DetailFixture.h"

#include <list>

#include "Golden.h"
#include "LogCapture.h"
#include "TestFiles.h"

// One copy (a weekly extended rule with grace days and the closing text)
// and every copy of subclient 80, in HTML and text.
TEST_F(DemoDetail, CopyRetentionOfOneAndOfAllCopies) {
    for (long format : {1L, 2L}) {
        auto rpt = report(format);
        std::string one;
        EXPECT_EQ(rpt->getCopyRetention(one, 0, 0, 0, 0, 0, 810), 0);
        std::string all;
        EXPECT_EQ(rpt->getCopyRetention(all, 3, 33, 1, 1, 80, 0), 0);
        expectGoldenFile("detailtexts", format == 1 ? "retention.html" : "retention.txt", one + "\n" + all + "\n");
    }
}

// The rules of single copies (HTML, list mark "<LI>" between the parts).
TEST_F(DemoDetail, CopyRetentionRules) {
    auto rpt = report(1);
    const std::string zone0 = "<LI>Time zone of the management server";
    const std::string calendar = "<LI>Calendar: Standard";
    struct Case {
        unsigned long long copy;
        std::string text;
    } cases[] = {
        // Days -1: the infinite text, then the archiver text of -1.
        {801, "<UL> " + zone0 + calendar + "<LI>Infinite, Archived data kept forever</UL>"},
        // Flag 0x80 with no jobs: days and cycles instead of the job count;
        // no comma without an archiver text after it.
        {802, "<UL> <LI>Time zone of the client" + calendar + "<LI>30 days and 2 cycles</UL>"},
        // Time-zone kind 5 reads as kind 0.
        {803, "<UL> " + zone0 + calendar + "<LI>14 days and 1 cycles, Archived data kept 10 days</UL>"},
        // Rule bit 0x40000 with 6 hours; flag 0x01 gives the closing text.
        {804, "<UL> <LI>Time zone of the storage policy" + calendar +
                  "<LI>7 days and 1 cycles<LI>Retain One Full Every 6 Hour(s) for 30 days"
                  "<LI>Extended rules use the first full backup of each period</UL>"},
        // Bits 0x04 and 0x08: only the weekday text.
        {805, "<UL> " + zone0 + calendar +
                  "<LI>7 days and 1 cycles<LI>Week starts on Wednesday; Weekly Fulls and Monthly Fulls "
                  "for ever<LI>Extended rules use the last full backup of each period</UL>"},
        // A negative rule id: no extended part and no closing text.
        {806, "<UL> " + zone0 + calendar + "<LI>7 days and 1 cycles</UL>"},
        {807, "<UL> " + zone0 + calendar + "<LI>No retention</UL>"},
        // No such copy: nothing, so that the callers' N/A rule holds.
        {899, ""},
    };
    for (const Case& c : cases) {
        std::string text;
        EXPECT_EQ(rpt->getCopyRetention(text, 0, 0, 0, 0, 0, c.copy), 0);
        EXPECT_EQ(text, c.text) << c.copy;
    }
    auto plain = report(2);
    std::string text = "stale";
    plain->getCopyRetention(text, 0, 0, 0, 0, 0, 899);
    EXPECT_EQ(text, "");
    // An id beyond the procedure's 32-bit inputs is refused, not cut.
    text.clear();
    EXPECT_EQ(rpt->getCopyRetention(text, 0, 0, 0, 0, 0, 801 + (1ULL << 32)), 0);
    EXPECT_EQ(text, "");
}

// A copy without a calendar name has no calendar item, in HTML and in
// delimited text; its other items stay.
TEST_F(OwnDemoDetail, CopyRetentionLeavesOutAnEmptyCalendar) {
    exec("INSERT INTO RptCopyRule (copyId, archGroupId, copyName, retentionDays, retentionCycles, calendarName) "
         "VALUES (820, 82, 'No calendar', 14, 2, '');");
    struct Case {
        long format;
        std::string text;
    } cases[] = {
        {1, "<UL> <LI>Time zone of the management server<LI>14 days and 2 cycles</UL>"},
        {2, "#Time zone of the management server#14 days and 2 cycles"},
    };
    for (const Case& c : cases) {
        auto rpt = report(c.format);
        std::string text;
        EXPECT_EQ(rpt->getCopyRetention(text, 0, 0, 0, 0, 0, 820), 0);
        EXPECT_EQ(text, c.text) << c.format;
    }
}

TEST_F(OwnDemoDetail, CopyRetentionReadErrorIsReported) {
    exec("DROP TABLE RptCopyRule;");
    auto rpt = report(1);
    std::string text;
    LogCapture logs;
    EXPECT_NE(rpt->getCopyRetention(text, 0, 0, 0, 0, 0, 801), 0);
    EXPECT_EQ(text, "");
    EXPECT_TRUE(rpt->hasLookupError());
    EXPECT_TRUE(logs.contains("Error fetching copy list for [copy:801]")) << logs.all();
}

namespace {

CNMessageBase taskWithEntities() {
    CNMessageBase task(12, 40);
    CNMessageBase* sp = task.addObject("associations");
    sp->setInt64("entityType", 17);
    sp->setInt64("storagePolicyId", 3);
    sp->setString("storagePolicyName", "SP <gold>");
    sp->setInt64("storagePolicyCopyId", 4);
    sp->setString("storagePolicyCopyName", "Primary & tape");
    CNMessageBase* noCopy = task.addObject("associations");
    noCopy->setInt64("entityType", 17);
    noCopy->setInt64("storagePolicyId", 5);
    noCopy->setString("storagePolicyName", "SP2");
    task.addObject("associations")->setInt64("entityType", 32);
    CNMessageBase* client = task.addObject("associations");
    client->setInt64("entityType", 3);
    client->setInt64("applicationId", 33);
    client->setString("appName", "File System");
    client->setString("clientGroupName", "Servers");
    client->setString("clientName", "fileserver01");
    client->setString("instanceName", "DefaultInstance");
    client->setInt64("backupsetId", 0);
    client->setString("backupsetName", "ignored");
    client->setInt64("subclientId", 7);
    client->setString("subclientName", "default");
    // The second client shows N/A for what it does not carry.
    CNMessageBase* bare = task.addObject("associations");
    bare->setInt64("entityType", 3);
    bare->setString("clientName", "web<01>");
    return task;
}

}  // namespace

TEST_F(DemoDetail, AssociationBlocks) {
    const CNMessageBase task = taskWithEntities();
    for (long format : {1L, 2L}) {
        auto rpt = report(format);
        std::string text;
        rpt->getAssociation(task, text);
        // The report's own list mark is unchanged.
        std::string bullet;
        rpt->getBulletString(bullet, "x", nullptr);
        EXPECT_EQ(bullet, format == 1 ? "<LI>x: " : "#x: ");
        expectGoldenFile("detailtexts", format == 1 ? "association.html" : "association.txt", text + "\n");
    }
    std::string text = "stale";
    report(1)->getAssociation(CNMessageBase(12, 40), text);
    EXPECT_EQ(text, "");
}

TEST_F(DemoDetail, InstanceScripts) {
    struct Case {
        long format;
        int jobId, agentType;
        long long attributes;
        std::list<std::string> names;
        bool lines;
    } cases[] = {
        {1, 20811, 22, 0x800000, {"A", "B", "C", "D"}, true},
        {2, 20811, 80, 0x800000, {"A", "B", "C", "D"}, true},
        {1, 20811, 22, 0, {}, false},
        {1, 20811, 33, 0x800000, {}, false},
        {1, 0, 22, 0x800000, {}, false},
    };
    for (const Case& c : cases) {
        auto rpt = report(c.format);
        std::list<std::string> names{"stale"};
        std::string text = "stale";
        EXPECT_EQ(rpt->getOnDemandOracleInstance(c.jobId, c.agentType, c.attributes, names, &text), 0);
        EXPECT_EQ(names, c.names);
        if (!c.lines) {
            EXPECT_EQ(text, "");
            continue;
        }
        const std::string intro = c.format == 1 ? "<LI>" : "\n(Instance scripts) ";
        const std::string head = c.format == 1 ? "<U>Instance scripts</U>:" : "";
        const std::string archive = c.format == 1 ? "archive &lt;logs&gt;.rcv" : "archive <logs>.rcv";
        EXPECT_EQ(text, head + intro + "B: nightly.rcv - Completed" + intro + "A: " + archive +
                            " - Completed with errors" + intro + "B: weekly.rcv - Completed" + intro +
                            "C:  - Completed");
        std::list<std::string> only;
        rpt->getOnDemandOracleInstance(c.jobId, c.agentType, c.attributes, only, nullptr);
        EXPECT_EQ(only, c.names);
    }
}

TEST_F(OwnDemoDetail, InstanceScriptReadErrorIsReported) {
    exec("DROP TABLE JMJobOptions;");
    auto rpt = report(1);
    std::list<std::string> names;
    EXPECT_NE(rpt->getOnDemandOracleInstance(20811, 22, 0x800000, names, nullptr), 0);
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(rpt->hasLookupError());
}
