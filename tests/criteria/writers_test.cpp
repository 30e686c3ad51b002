// Buffer mode and silencing of the criteria writers, the time texts, and the
// file-analytics lines.
#include "CriteriaTestSupport.h"

using crittest::Report;

TEST(FlagWriters, BufferModeAndSilencing) {
    // One row per call. The writers under test share a signature, so a member pointer lets a
    // single loop drive them all, with and without a buffer.
    struct Case {
        const char* what;
        long type;
        bool xml;
        // Marks a report limited to one job. Its writers then add no line to the report but still
        // fill the buffer, as "Full" and "Client" show.
        bool singleJob;
        uint64_t flags;
        void (genReportBase::*writer)(uint64_t, unsigned long, std::string*);
        const char* line;    // what reaches the report (text format)
        const char* buffer;  // what the buffer holds afterwards
    };
    // 0xBC00 is the five level bits 0x400, 0x800, 0x1000, 0x2000 and 0x8000. All of them set reads
    // "All", the same as none set, while 0x400 alone reads "Full". The two places work alike: 0x18
    // is both, 0x10 only outside the library.
    const Case cases[] = {
        // No level or operation chosen: the report takes them all, and says so.
        {"no level", 7715, false, false, 0, &genReportBase::insertBkpLevel, "#Backup level: All\n", "All"},
        {"no operation", 7716, false, false, 0, &genReportBase::insertJobOpType, "#Job operation: All\n", "All"},
        {"no operation xml", 7716, true, false, 0, &genReportBase::insertJobOpType, "", "All"},
        {"one operation", 7716, false, false, 0x400000, &genReportBase::insertJobOpType,
         "#Job operation: Auxiliary copy\n", "Auxiliary copy"},
        // The snapshot volume creation summary's own operation.
        {"snapshot operation", 7716, false, false, 0x200000, &genReportBase::insertJobOpType,
         "#Job operation: Snapshot\n", "Snapshot"},
        {"all levels", 7715, false, false, 0xBC00, &genReportBase::insertBkpLevel, "#Backup level: All\n", "All"},
        {"single job", 7715, false, true, 0x400, &genReportBase::insertBkpLevel, "", "Full"},
        {"other type", 7716, false, false, 0xBC00, &genReportBase::insertBkpLevel, "", ""},
        {"media status xml", 7766, true, false, 0x1 | 0x2000000, &genReportBase::insertMediaStatus, "",
         "Active, Unknown"},
        {"media status xml empty", 7766, true, false, 0, &genReportBase::insertMediaStatus, "", ""},
        // The media are listed wherever they are: neither place chosen, like
        // both, reads All.
        {"location none", 7766, false, false, 0, &genReportBase::insertMediaLocation, "#Media location: All\n", "All"},
        {"location both", 7739, false, false, 0x18, &genReportBase::insertMediaLocation, "#Media location: All\n",
         "All"},
        {"location outside", 7766, false, false, 0x10, &genReportBase::insertMediaLocation,
         "#Media location: Outside library\n", "Outside library"},
        {"include none", 7780, false, false, 0, &genReportBase::insertMediaIncludeOpt, "#Include: \n", "#Include:  /"},
        {"prune 0x1000", 7780, false, false, 0x1000, &genReportBase::insertJobPruneDetail,
         "\"#Job pruning: Show all of Prunable jobs, Prunable media\"\n", "Show all of Prunable jobs, Prunable media"},
        {"group-by single job", 7715, false, true, 0, &genReportBase::insertGroupBy, "", "Client"},
        {"retention none", 7715, false, false, 0, &genReportBase::insertRetentionJobs, "", ""},
        {"size unit not counting", 7715, false, false, 0, &genReportBase::insertSizeUnit, "", ""},
        {"throughput 7797", 7797, false, false, 0, &genReportBase::insertThroughputUnit, "", ""},
        {"time option 7710", 7710, false, false, 0, &genReportBase::insertTimeOpt, "", ""},
        // Without the running-jobs choice the line would read "Unknown" alone.
        {"time option unset", 7715, false, false, 0, &genReportBase::insertTimeOpt, "", ""},
        {"time option unset xml", 7744, true, false, 0, &genReportBase::insertTimeOpt, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh report per case keeps stored defaults and earlier output from leaking into the
        // next one.
        Report r(c.type, 2);
        if (c.xml) r->setFormatToXML();
        if (c.singleJob) r.sub("jobSelectionOptions")->object("singleJob")->setInt64("value", 5);
        // The job id line has to be written before the writer under test runs, because the cut
        // further down removes the first line of the output.
        if (c.singleJob) r->insertJobId(nullptr, nullptr);
        // The starting text shows that a writer with nothing to say empties the buffer: "retention
        // none" must end with "", not "old". The writer then runs twice, first with this buffer
        // and then with null, and the expected line may appear only once in total.
        std::string buffer = "old";
        (r.rpt().*c.writer)(c.flags, 0, &buffer);
        (r.rpt().*c.writer)(c.flags, 0, nullptr);
        std::string out = r.output();
        // Without a newline find returns npos, and npos + 1 wraps to 0, so the whole text would be
        // kept and compared instead of an exception being thrown.
        if (c.singleJob) out = out.substr(out.find('\n') + 1);  // after the job id line
        EXPECT_EQ(out, c.line);
        EXPECT_EQ(buffer, c.buffer);
    }
}

TEST(FlagWriters, DefaultsStoredIntoTheOptions) {
    Report media(7766, 2);
    media->insertTimeOpt(0, 0, nullptr);
    EXPECT_EQ(media.output(), "\"#All media, whatever their use\"\n");
    // The test never sets option1, so finding it here means the writer stored the default it
    // printed.
    EXPECT_TRUE(media.options().getObject("mediaOptions").has("option1"));

    Report code0(7766, 2);
    // A stored 0 is a choice of its own and reads "None selected"; a group-by that was never set
    // reads "Client" in the 7744 case below.
    code0.sub("mediaOptions")->setInt64("groupBy", 0);
    code0->insertGroupBy(0, 0, nullptr);
    // Called after the line is written, so that a default stored by insertGroupBy would already be
    // in place when the flag bits are worked out. Code 0 adds no bit.
    code0->setGroupByFlag();
    EXPECT_EQ(code0.output(), "#Group by: None selected\n");
    EXPECT_EQ(code0->getReportFlags(), 0u);

    Report jobs(7744, 2);
    jobs->insertGroupBy(0, 0, nullptr);
    jobs->setGroupByFlag();
    EXPECT_EQ(jobs.output(), "#Group by: Client\n");
    EXPECT_EQ(jobs->getReportFlags(), 0u);  // 7744 gets a line but no bits
}

TEST(TimeTexts, RelativeAndAbsoluteTexts) {
    Report r(7715, 2);
    CNMessageBase* range = r.range();
    std::string buffer;
    range->setInt64("kind", 11);
    // 90000 seconds are a little over one day of 86400, and the remainder is dropped: 1 day. In
    // the same way 3599 seconds are 0 whole hours for kind 13.
    range->setInt64("toTime", 90000);
    EXPECT_STREQ(r->getRelativeTime(range, &buffer), "Last 1 days");
    range->setInt64("kind", 13);
    range->setInt64("toTime", 3599);
    EXPECT_STREQ(r->getRelativeTime(range, &buffer), "Last 0 hours");
    // Kind 14 has no relative text. The result is then null and the buffer is emptied, so the
    // previous "Last 0 hours" does not survive. A null buffer is accepted as well.
    range->setInt64("kind", 14);
    EXPECT_EQ(r->getRelativeTime(range, &buffer), nullptr);
    EXPECT_EQ(buffer, "");
    EXPECT_EQ(r->getRelativeTime(range, nullptr), nullptr);

    // Not-given texts by report type; a negative time prints 20 blanks.
    Report events(7705, 2);
    CNMessageBase* er = events.range();
    er->setInt64("fromTime", -5);
    EXPECT_STREQ(events->getFromTime(er, &buffer), "                    ");
    // toTime was never set, and for 7705 the not-given text is "last event"; type 7710 below
    // prints "not given".
    EXPECT_STREQ(events->getToTime(er, &buffer), "last event");
}

TEST(TimeTexts, PeriodLinesByStyle) {
    {
        // Absolute, no times, schedule intervals: the ordinary not-given texts.
        Report r(7710, 2);
        r.range()->setInt64("kind", 2);
        // A start of 0 in an absolute range counts as not given, and so does the end, which is
        // left unset.
        r.range()->setInt64("fromTime", 0);
        r->insertTimePeriod(nullptr, nullptr);
        EXPECT_EQ(r.output(), "#Start time: not given\n#End time: not given\n");
    }
    {
        // Media movement, tracking mode 2, no times: one text.
        Report r(7767, 2);
        r.sub("mediaMovementOptions")->setInt64("trackingMode", 2);
        r.range()->setInt64("kind", 2);
        r.range()->setInt64("fromTime", 0);
        r->insertTimePeriod(nullptr, nullptr);
        EXPECT_EQ(r.output(), "\"#All tracked media, whenever moved\"\n");
    }
    {
        // A type without time lines leaves a buffer untouched.
        Report r(7731, 2);
        r.range()->setInt64("kind", 11);
        r.range()->setInt64("toTime", 86400);
        // Here the buffer keeps its content, unlike with the flag writers above, which empty it
        // when they have no line. A caller must not take the old content for a result.
        std::string buffer = "untouched";
        r->insertTimePeriod(nullptr, &buffer);
        EXPECT_EQ(buffer, "untouched");
    }
    {
        // Buffer mode with the XML-output flag: no line, the period style.
        Report r(7705, 2);
        r->setFormatToXML();
        r.range()->setInt64("kind", 11);
        r.range()->setInt64("toTime", 86400);
        std::string buffer;
        r->insertTimePeriod(nullptr, &buffer);
        EXPECT_EQ(buffer, "1");
        EXPECT_EQ(r.output(), "");
    }
}

TEST(LocaleAndSizeChange, Lines) {
    Report r(7715, 2);
    CNMessageBase* filter = r.sub("jobSelectionOptions")->object("jobFilter");
    filter->object("sizeFilter1")->setInt64("enabled", 1);
    // object() has to return the same sizeFilter1 on both calls, otherwise the switch and the
    // value 25 would land in different messages.
    filter->object("sizeFilter1")->setInt64("value", 25);
    filter->object("sizeFilter2")->setInt64("enabled", 0);  // present but 0: nothing
    std::string buffer;
    r->insertSizeChangeOpt(nullptr, &buffer);
    EXPECT_EQ(buffer, "Size change above 25 percent");
    // The buffer receives the bare text without the leading "#" and without a newline, and
    // replaces the size text from before.
    r->insertLocale(14, &buffer);
    EXPECT_EQ(buffer, "English");
    r->insertLocale(1, nullptr);
    // The size line is in the report although its call was given a buffer, whereas the buffered
    // locale call left no "English" line. The two writers treat a buffer differently.
    EXPECT_EQ(r.output(), "#Size change above 25 percent\n#Language: German\n");
}

TEST(FileAnalytics, LinesOfTheSelection) {
    Report r(8010, 2);
    CNMessageBase* fa = r.sub("fileAnalyticsSelection");
    fa->setInt64("singleSubclient", 1);
    // The client, backup set and subclient names in the expected text are all looked up from this
    // one id.
    fa->setInt64("subclientId", 4);
    fa->setInt64("showClient", 1);
    fa->setInt64("showBackupset", 1);
    // This is 2^32 + 5; an id narrowed to 32 bits would print as 5.
    fa->setInt64("jobId", 4294967301LL);
    // This id supplies the media agent line, not the client line, which follows from the
    // subclient.
    fa->setString("client", "12");
    // The part up to the first semicolon is dropped, so the path line reads "b;c".
    fa->setString("text", "a;b;c");
    fa->setInt64("number", 0);
    r->insertReportingCriteria();
    const std::string text = r.output();
    // The lines are matched as one block, so their order and the absence of other lines between
    // them are checked too. A number of 0 is still printed.
    EXPECT_NE(text.find("#Client: File Server 01\n#Backup set: Daily Set\n#Subclient: Projects\n"
                        "#Job ID: 4294967301\n#Media agent: Oracle Test\n#Path: b;c\n#Number: 0\n"),
              std::string::npos)
        << text;

    // The list form: entries from the fifth on, neighbouring duplicates dropped.
    Report list(8010, 2);
    CNMessageBase* fl = list.sub("fileAnalyticsSelection");
    // The first four entries, 1, 2, 3 and 5, are skipped, which leaves 3, -4, 5 and 6. Those four
    // give only two client names.
    for (const char* id : {"1", "2", "3", "5", "3", "-4", "5", "6"}) fl->addString("subclientIds", id);
    list->insertReportingCriteria();
    EXPECT_NE(list.output().find("\"#Clients: File Server 01,SQL Production 01\"\n"), std::string::npos);
}
