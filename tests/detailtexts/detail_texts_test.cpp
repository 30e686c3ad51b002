// Failure reasons, knowledge-base links, event lists, job and entity
// descriptions and the address-linking rule.
#include "DetailFixture.h"

#include "Golden.h"
#include "LogCapture.h"
#include "TestFiles.h"

namespace {

std::string underlined(const std::string& caption) { return "<U>" + caption + "</U>:"; }

}  // namespace

// Present, absent with status 2 (failed) and 9 (failed to start), empty with
// status 5 and absent with status 1, in both formats; the reason is data
// (escaped in HTML, as it is in text).  Only a failed job says that no reason
// was recorded: the text speaks of the job, never of the report's data.
TEST_F(DemoDetail, FailureReasonsInHtmlAndText) {
    for (long format : {1L, 2L}) {
        auto rpt = report(format);
        std::string golden;
        struct Case {
            const wchar_t* reason;
            int status;
            bool written;
        } cases[] = {
            {L"Media agent <ma01> not reachable & \"retried\"", 3, true}, {nullptr, 2, false}, {L"", 5, false},
            {nullptr, 9, false}, {nullptr, 1, false}};
        for (const Case& c : cases) {
            std::string out = "stale";
            EXPECT_EQ(rpt->getFailureReasonStr(c.reason, out, c.status), c.written);
            golden += out + "\n";
        }
        expectGoldenFile("detailtexts", format == 1 ? "failure_reason.html" : "failure_reason.txt", golden);
    }
}

// A spanning row only when there is a reason; in text the reason is one field.
TEST_F(DemoDetail, FailureReasonRowOnlyWithAReason) {
    TempInstallation& inst = demo();
    for (long format : {1L, 2L}) {
        auto rpt = report(format);
        const std::string path = inst.path(format == 1 ? "Reports/reason.html" : "Reports/reason.csv");
        ASSERT_TRUE(rpt->setReportFile(path.c_str()));
        rpt->insertFailureReason(nullptr, "#FFFFFF", 2, 4, false);
        rpt->insertFailureReason(L"", "#FFFFFF", 5, 4, false);
        rpt->flushFile();
        const std::string before = testfiles::readFile(path);
        rpt->insertFailureReason(L"Disk, full", "#FFCCCC", 3, 4, false);
        rpt->flushFile();
        const std::string added = testfiles::readFile(path).substr(before.size());
        if (format == 1) {
            EXPECT_EQ(added, "<TR><td COLSPAN=4 ALIGN=\"LEFT\" VALIGN=TOP BGCOLOR=\"#FFCCCC\"><font size=2>" +
                                 underlined("Failure reason") + "Disk, full</font></TD></TR>");
        } else {
            EXPECT_EQ(added, "\"Disk, full\"");
        }
    }
}

// The address-linking rule through the job description, in HTML.
TEST_F(DemoDetail, JobDescriptionLinksAddresses) {
    auto rpt = report(1);
    const std::string label = underlined("Job description");
    auto a = [](const std::string& address) { return "<A HREF=\"" + address + "\">" + address + "</A>"; };
    struct Case {
        const wchar_t* description;
        std::string linked;
    } cases[] = {
        {L"see http://a.example/x.", "see " + a("http://a.example/x.")},
        {L"(http://a.example/x)", "(" + a("http://a.example/x") + ")"},
        {L"xhttp://a.example", "xhttp://a.example"},
        {L"at:http://a.example now", "at:" + a("http://a.example") + " now"},
        {L"https://s.example then http://p.example", a("https://s.example") + " then " + a("http://p.example")},
        {L"(http://a.example))", "(" + a("http://a.example)") + ")"},
        {L"http:// x", a("http://") + " x"},
        {L"<http://a.example>", "&lt;" + a("http://a.example") + "&gt;"},
        // Anchors stored in the text show as text and are not linked again.
        {L"<a href=\"http://a.example\">http://a.example</a>",
         "&lt;a href=&quot;http://a.example&quot;&gt;http://a.example&lt;/a&gt;"},
        {L"<A HREF=\"http://a.example\">http://a.example</A>",
         "&lt;A HREF=&quot;http://a.example&quot;&gt;http://a.example&lt;/A&gt;"},
        {L"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {L"http://a.example/\"onmouseover=\"x", a("http://a.example/&quot;onmouseover=&quot;x")},
        {L"javascript:alert(1) ftp://f.example", "javascript:alert(1) ftp://f.example"},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_TRUE(rpt->getJobDescStr(c.description, out));
        EXPECT_EQ(out, label + c.linked) << out;
    }
    std::string out = "stale";
    EXPECT_FALSE(rpt->getJobDescStr(nullptr, out));
    EXPECT_EQ(out, label);
    EXPECT_FALSE(rpt->getJobDescStr(L"", out));
    EXPECT_EQ(out, label);
}

// Delimited text: no label, no anchors, the text as it is.
TEST_F(DemoDetail, DescriptionsInTextStayAsTheyAre) {
    auto rpt = report(2);
    std::string out;
    EXPECT_TRUE(rpt->getJobDescStr(L"see http://a.example/x <b>", out));
    EXPECT_EQ(out, "see http://a.example/x <b>");
    std::string text = "see http://a.example/x";
    rpt->getHyperLinkedDescription(text);
    EXPECT_EQ(text, "see http://a.example/x");
}

TEST_F(DemoDetail, EntityDescriptions) {
    for (long format : {1L, 2L}) {
        auto rpt = report(format);
        const std::string label = format == 1 ? underlined("Client") : "";
        std::string out;
        EXPECT_FALSE(rpt->getEntityDescStr(0x3D000088, nullptr, out));
        EXPECT_EQ(out, "N/A");
        EXPECT_FALSE(rpt->getEntityDescStr(0x3D000088, L"", out));
        EXPECT_EQ(out, label);
        EXPECT_TRUE(rpt->getEntityDescStr(0x3D000088, L"File server <main> http://a.example", out));
        EXPECT_EQ(out, label + (format == 1 ? "File server &lt;main&gt; http://a.example"
                                            : "File server <main> http://a.example"));
    }
}

// Job 20801 has two events, the second without a source time.
TEST_F(DemoDetail, EventListsInHtmlAndText) {
    std::string golden;
    for (int variant = 0; variant < 3; ++variant) {
        auto rpt = report(variant == 2 ? 2 : 1);
        if (variant == 1) rpt->reportOptionForUpdate().setInt64("option35", 1);
        std::string out = "stale";
        EXPECT_EQ(rpt->getEventInfo(0, 20801, out), 0);
        golden += out + "\n";
        std::string same;
        rpt->getEventInfo(20801LL, same);
        if (variant != 1) {
            EXPECT_EQ(same, out);
        }
        EXPECT_FALSE(rpt->hasLookupError());
    }
    expectGoldenFile("detailtexts", "events_two.txt", golden);
}

TEST_F(DemoDetail, JobWithoutEvents) {
    LogCapture logs;
    auto html = report(1);
    auto text = report(2);
    std::string out;
    // No list, and no label over nothing, in either format.
    out = "stale";
    html->getEventInfo(0, 999, out);
    EXPECT_EQ(out, "");
    text->getEventInfo(0, 999, out);
    EXPECT_EQ(out, "");
    EXPECT_EQ(logs.count("getRowsInTable in EvMsg returns [0] row."), 2u) << logs.all();
}

// The message form: one Rpt::AssociatedEvent per event; no time field
// without a source time; a null list runs no query; high-half job ids.
TEST_F(DemoDetail, EventListsAsMessages) {
    auto rpt = report(1);
    std::vector<CNMessageBase> events;
    EXPECT_EQ(rpt->getEventInfo(0, 20801, &events), 0);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].getGroup(), 61);
    EXPECT_EQ(events[0].getId(), 46);
    EXPECT_EQ(events[0].getInt64("eventId"), 201);
    EXPECT_EQ(events[0].getString("subsystem"), "subsysA");
    EXPECT_TRUE(events[0].has("time"));
    EXPECT_EQ(events[0].getString("text"), "First event: size < 5 & \"quoted\".");
    EXPECT_EQ(events[1].getInt64("eventId"), 202);
    EXPECT_EQ(events[1].getString("client"), "clientA");
    EXPECT_FALSE(events[1].has("time"));
    EXPECT_EQ(events[1].getString("text"), "Second event.");
    // Read through the descriptions' index and tag: time is index 4, tag 10.
    EXPECT_TRUE(events[0].isSet(4, events[0].getClassKey(), 16779604));
    EXPECT_EQ(events[0].getstring(5, 14, events[0].getClassKey(), 16779605), "First event: size < 5 & \"quoted\".");

    LogCapture logs;
    EXPECT_EQ(rpt->getEventInfo(0, 20801, static_cast<std::vector<CNMessageBase>*>(nullptr)), 0);
    EXPECT_EQ(logs.count("EvMsg"), 0u) << logs.all();

    std::vector<CNMessageBase> high;
    rpt->getEventInfo(4294967301LL, &high);
    ASSERT_EQ(high.size(), 1u);
    EXPECT_EQ(high[0].getInt64("eventId"), 104);
}

// A database error keeps the events read before it and ends the report
// with 3; so does a failed text read of one event.
TEST_F(OwnDemoDetail, EventReadErrorsAreReported) {
    exec("ALTER TABLE evMsg RENAME TO evMsgGone;");
    auto rpt = report(1);
    std::string out;
    EXPECT_NE(rpt->getEventInfo(0, 20801, out), 0);
    EXPECT_TRUE(rpt->hasLookupError());
    EXPECT_EQ(out, "");  // nothing was read: no label over nothing
}

TEST_F(OwnDemoDetail, EventTextReadErrorIsReported) {
    exec("DROP TABLE EvLocaleMsg;");
    auto rpt = report(2);
    std::string out;
    EXPECT_EQ(rpt->getEventInfo(0, 20801, out), 0);
    EXPECT_TRUE(rpt->hasLookupError());
    EXPECT_EQ(rpt->lookupErrorKinds(), (std::set<std::string>{"event text"}));
    // Both events are listed, without their texts.
    const std::string last = "(Events) 202 [clientA/subsysB]: ";
    ASSERT_GE(out.size(), last.size());
    EXPECT_EQ(out.substr(out.size() - last.size()), last) << out;
    EXPECT_EQ(out.find("First event"), std::string::npos) << out;
}

TEST_F(DemoDetail, KnowledgeBaseLinks) {
    demo().setSetting("Reports", "sKBBaseURL", "https://kb.example.com/a/");
    auto html = report(1);
    html->setEmailType(1);
    std::string text = "<html><body>reason</body></html><body>";
    EXPECT_EQ(html->getKBHyperLinks(text, "7001, 7002 junk 99999999999"), 0);
    EXPECT_EQ(text,
              "reason<LI>[1] <A HREF=\"https://kb.example.com/a/kb-7001-network\">Media agent cannot be reached</A>"
              "<LI>[2] <A HREF=\"https://kb.example.com/a/kb-7001-ports\">Firewall ports of the media agent</A>"
              "<LI>[3] <A HREF=\"https://kb.example.com/a/kb-7002?topic=a&amp;b\">Index &lt;cache&gt; &amp; "
              "&quot;space&quot;</A>");
    // The counter runs on within the report.
    std::string next;
    html->getKBHyperLinks(next, "7002");
    EXPECT_EQ(next.find("<LI>[4] "), 0u) << next;

    auto text2 = report(2);
    std::string plain = "<body>reason";
    text2->getKBHyperLinks(plain, "7002");
    EXPECT_EQ(plain, "<body>reason#[1] Index <cache> & \"space\" (https://kb.example.com/a/kb-7002?topic=a&b)");

    // An address that is not http or https is never linked.
    demo().setSetting("Reports", "sKBBaseURL", "javascript:alert(1)//");
    std::string unsafe;
    report(1)->getKBHyperLinks(unsafe, "7001");
    EXPECT_EQ(unsafe.find("<A "), std::string::npos) << unsafe;
    demo().removeSetting("Reports", "sKBBaseURL");
}

// The help pages on the alternate web server; without one the buffer keeps
// what it held and the lines are logged.
TEST_F(OwnDemoDetail, BooksOnlineAddress) {
    auto rpt = report(1);
    char buffer[1024] = "kept";
    LogCapture logs;
    rpt->getBooksOnLineURL(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "kept");
    EXPECT_TRUE(logs.contains("IIS isn't supprted on linux yet")) << logs.all();

    exec(
        "INSERT INTO QZGlobalParam (id, name, value, created, modified) VALUES"
        " (20890, 'IISServerSelected', '1', 0, 0), (20891, 'IISServerName', 'web01', 0, 0),"
        " (20892, 'IISServerBooksOnlineAlias', 'BooksOnline', 0, 0);");
    rpt->getBooksOnLineURL(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "http://web01/BooksOnline");
    char small[10] = "";
    rpt->getBooksOnLineURL(small, sizeof small);
    EXPECT_STREQ(small, "http://we");
    EXPECT_FALSE(rpt->hasLookupError());
}
