// Rules of the media information report on single rows: the status filter,
// the about-to-expire thresholds (above 0.9 x, in double precision), the
// retention time and the status text with its reason codes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "report/storage/media_info/genReportsMediaInfo.h"

namespace {

// In hex this is 0x62009987. It contains each single bit that the filter cases below pass on its
// own (0x1, 0x2, 0x4, 0x80, 0x100, 0x1000, 0x8000, 0x2000000).
constexpr uint64_t kAllStatus = 1644206471ULL;

// Fields not set here keep what the row type's own construction gives them, so each test sets only
// the fields its rule reads.
RptGetMediaList_t mediaRow(int groupType, int mediaStatus) {
    RptGetMediaList_t r;
    r.o_groupType = groupType;
    r.o_mediaStatus = mediaStatus;
    r.o_volNum = 1;
    return r;
}

}  // namespace

// filterMediaStatus answers true for a row to leave out, so the last column is the expected return
// value itself. The pairs show what decides: raw status 3 passes with 0x1 and is dropped with 0x2.
// Group type 8 needs 0x1000 whatever else is set, and group type -1 passes 0x2000000 with status 0
// but not with status 1.
TEST(MediaInfoRules, StatusFilter) {
    const struct {
        const char* what;
        uint64_t flags;
        int groupType, mediaStatus;
        bool leftOut;
    } cases[] = {
        {"every bit shows everything", kAllStatus, 99, 0, false},
        {"active (raw 3) with 0x1", 0x1, 0, 3, false},
        {"active without 0x1", 0x2, 0, 3, true},
        {"full (raw 5) with 0x2", 0x2, 0, 5, false},
        {"appendable (raw 4) with 0x8000", 0x8000, 0, 4, false},
        {"bad (raw 2) with 0x80", 0x80, 0, 2, false},
        {"deprecated (raw 1) with 0x100", 0x100, 0, 1, false},
        {"read only with 0x1000", 0x1000, 8, 0, false},
        {"read only without it", 0x1, 8, 0, true},
        {"unknown group with 0x2000000", 0x2000000, -1, 0, false},
        {"bad spare with 0x2000000", 0x2000000, -1, 1, true},
        {"other group kinds with 0x4", 0x4, 5, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        genReportsMediaInfo rpt(1);
        rpt.setReportFlags(c.flags);
        EXPECT_EQ(rpt.filterMediaStatus(mediaRow(c.groupType, c.mediaStatus)), c.leftOut);
    }
}

// Exactly 0.9 of a threshold is not near it; just above is.
TEST(MediaInfoRules, AboutToExpireThresholds) {
    // Code 0 is not near a limit, 2 a counter near its limit, 3 the age of the whole medium. For
    // 10 of 11 the limit is 9.9, so 10 is above it. For 9 of 10 it is exactly 9, which a factor
    // slightly below 0.9 would turn into a hit. With threshold 0 a plain comparison would find 5 >
    // 0, so zero has to be taken as no limit.
    const struct {
        const char* what;
        const char* field;
        int value, threshold;
        int code;
    } cases[] = {
        {"reuses 90 of 100", "reuses", 90, 100, 0},
        {"reuses 91 of 100", "reuses", 91, 100, 2},
        {"soft errors 9 of 10", "soft", 9, 10, 0},
        {"soft errors 10 of 11 (0.909)", "soft", 10, 11, 2},
        {"hard errors 27 of 30", "hard", 27, 30, 0},
        {"hard errors 28 of 30", "hard", 28, 30, 2},
        {"a threshold of 0 is none", "reuses", 5, 0, 0},
        {"months 54 of 60", "months", 54, 60, 0},
        {"months 55 of 60: the whole medium", "months", 55, 60, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        genReportsMediaInfo rpt(1);
        // Two volumes: the second carries the value (the age is the first's).
        std::vector<RptGetMediaList_t> rows(2, mediaRow(0, 3));
        // Putting the counters in the second row shows that the rows after the first are examined
        // too.
        RptGetMediaList_t& w = std::strcmp(c.field, "months") == 0 ? rows[0] : rows[1];
        w.o_creationTime = 1;
        if (std::strcmp(c.field, "reuses") == 0) {
            w.o_NumberOfReUses = c.value;
            w.o_reusesThreshold = c.threshold;
        } else if (std::strcmp(c.field, "soft") == 0) {
            w.o_NumberOfSoftErrors = c.value;
            w.o_softErrorThreshold = c.threshold;
        } else if (std::strcmp(c.field, "hard") == 0) {
            w.o_NumberOfHardErrors = c.value;
            w.o_hardErrorThreshold = c.threshold;
        } else {
            // Any field name other than the three above lands here, so a misspelt one in the table
            // would be tested as months, on the second row.
            w.o_monthsUsed = c.value;
            w.o_monthsInUseThreshold = c.threshold;
        }
        EXPECT_EQ(rpt.isMediaAboutExpire(rows), c.code);
    }
    // A read-only medium is never about to expire.
    genReportsMediaInfo rpt(1);
    std::vector<RptGetMediaList_t> rows(1, mediaRow(8, 0));
    // 99 of 100 is above the limit of 90 and would give code 2 on an ordinary row; group type 8
    // alone makes the answer 0.
    rows[0].o_NumberOfReUses = 99;
    rows[0].o_reusesThreshold = 100;
    EXPECT_EQ(rpt.isMediaAboutExpire(rows), 0);
}

// Any negative retention or pin time means "never", whatever its value.
TEST(MediaInfoRules, RetentionNeverForAnyNegativeTime) {
    // A negative value on either side wins over a positive time on the other. Retention 0 gives
    // N/A even with a negative pin.
    const struct {
        long long retention;
        int pin;
        const char* text;
    } cases[] = {
        {0, -5, "N/A"},
        {-1, 0, "Infinite"},
        {1800000000, -1, "Infinite"},
        {1800000000, -5, "Infinite"},
        {-7, 1800000000, "Infinite"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.retention) + "/" + std::to_string(c.pin));
        genReportsMediaInfo rpt(1);
        RptGetMediaList_t r = mediaRow(0, 3);
        r.o_retentionExpireTime = c.retention;
        r.o_pinExpireTime = c.pin;
        // The cell is read only after a successful call; a failure here ends the whole test, with
        // the later cases not run.
        ASSERT_TRUE(rpt.getRetentionExpireTime(r, 1));
        EXPECT_EQ(rpt.cell().plain(), c.text);
    }
}

// The status text names its reason in words (with the code the notes
// explain); the full reason replaces the status reason in the cell, both
// codes reach the notes; the notes list each code once, sorted.
TEST(MediaInfoRules, StatusReasonsReachTheNotes) {
    // The two reasons have separate code lists: 3 is a write error as a full reason but an
    // operator's mark as a status reason. In the first case both are set, and only full reason 3
    // is shown. An unknown code appears twice, in the words and in the suffix.
    const struct {
        int volumeFlags, mediaFlag, statusReason, fullReason;
        const char* text;
    } cases[] = {
        {2, 2, 7, 3, "(Deprecated) : Write error (full reason 3)"},
        {4, 0, 3, 0, "Deprecated: Marked deprecated by an operator (status reason 3)"},
        {7, 0, 0, 1, "Appendable: Reached the end of the tape (full reason 1)"},
        {4, 0, 12, 0, "Deprecated: A status reason this system does not know (code 12) (status reason 12)"},
        {2, 0, 0, 40, "Full: A reason for a full volume this system does not know (code 40) (full reason 40)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        genReportsMediaInfo one(1);
        one.setFormat(2);
        // Raw status 3 stays the same in every case, so the differing status words come from the
        // volume and media flags.
        RptGetMediaList_t r = mediaRow(0, 3);
        r.o_volumeFlags = c.volumeFlags;
        r.o_mediaFlag = c.mediaFlag;
        r.o_statusReason = c.statusReason;
        r.o_volumeFullReason = c.fullReason;
        ASSERT_TRUE(one.getStatus(r, 1));
        EXPECT_EQ(one.cell().plain(), c.text);
    }

    // One report object serves all three calls, because it gathers the codes that the notes list
    // afterwards.
    genReportsMediaInfo rpt(1);
    rpt.setFormat(2);
    RptGetMediaList_t r = mediaRow(0, 3);
    r.o_volumeFlags = 2;
    r.o_mediaFlag = 2;
    r.o_statusReason = 7;
    r.o_volumeFullReason = 3;
    rpt.getStatus(r, 1);
    r.o_statusReason = 3;
    r.o_volumeFullReason = 3;
    rpt.getStatus(r, 1);
    // The status reasons seen are now 7, 3, 7 and the full reasons 3, 3, 3. The notes must give 3
    // and 7 for the first and a single 3 for the second, including status codes the cell did not
    // show.
    r.o_statusReason = 7;
    rpt.getStatus(r, 1);
    htmlMarkup notes;
    EXPECT_EQ(rpt.getAdditionalInfo(notes, false).plain(),
              "\n#Reason codes shown with the status Deprecated: 3 - Marked deprecated by an operator; 7 - Media type "
              "retired\n#Reason codes shown with the status Full / Appendable: 3 - Write error\n");
}
