// The cells of the media movement report, on report objects of their own:
// the computed texts, and the side numbering, which belongs to each report
// (two reports written side by side each count their own media).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "report/storage/media_movement/genReportsMediaMovement.h"

namespace {

using Row = RptGetTmMedia_t;

Row volume(int mediaId, int volNum) {
    Row r;
    r.o_mediaId = mediaId;
    r.o_volNum = volNum;
    return r;
}

// The sides of a sequence of media, each given by its volume count.
std::string sides(genReportsMediaMovement& report, const std::vector<int>& media) {
    static int nextMedium = 0;  // every medium its own id
    std::string out;
    for (size_t m = 0; m < media.size(); ++m) {
        const Row r = volume(++nextMedium, media[m]);
        for (int v = 0; v < (media[m] < 1 ? 1 : media[m]); ++v) out += report.getSide(&r);
        out += " ";
    }
    return out;
}

}  // namespace

TEST(MediaMovementCells, ComputedTexts) {
    genReportsMediaMovement report(1);
    Row r;
    // Due back.
    r.o_dueback = -1;
    EXPECT_STREQ(report.getDueback(&r), "Never");
    r.o_dueback = 0;
    EXPECT_STREQ(report.getDueback(&r), "Now");
    r.o_dueback = 1767225600;
    EXPECT_STRNE(report.getDueback(&r), "N/A");
    EXPECT_NE(std::string(report.getDueback(&r)).find("2026"), std::string::npos);
    // Times below 1 are not available.
    r.o_startTime = 0;
    EXPECT_STREQ(report.getStartTime(&r), "N/A");
    // The cause: the policy before the job before the user.
    std::strcpy(r.o_policy, "Weekly <vault>");
    std::strcpy(r.o_user, "admin");
    const struct {
        int policyId, jobId, userId;
        const char* text;
    } causes[] = {{5, 7, 3, "Tracking policy Weekly <vault>"},
                  {0, 7, 3, "Job 7"},
                  {0, 0, 3, "Requested by user admin"},
                  {0, 0, 0, ""}};
    for (const auto& c : causes) {
        r.o_policyId = c.policyId;
        r.o_jobId = c.jobId;
        r.o_userId = c.userId;
        EXPECT_STREQ(report.getMovement(&r), c.text) << c.policyId << "/" << c.jobId << "/" << c.userId;
    }
    // The movement job's state.
    const struct {
        int endTime, status;
        const char* text;
    } states[] = {{10, 12, "Failed"}, {10, 8, "Killed"}, {10, 2, "Completed"}, {10, 1, "Failed"}, {10, 16, ""},
                  {0, 12, ""},        {0, 1, "Running"}, {0, 2, "Waiting"},    {0, 4, "Failed"},   {0, 8, "Completed"}};
    for (const auto& s : states) {
        r.o_endTime = s.endTime;
        r.o_status = s.status;
        EXPECT_STREQ(report.getJobStatus(&r), s.text) << s.endTime << "/" << s.status;
    }
    // Data and volume status.
    r.o_physicalBytesGB = 0;
    EXPECT_STREQ(report.getTotalData(&r), "N/A");
    r.o_physicalBytesGB = 1.5f;
    EXPECT_STREQ(report.getTotalData(&r), "1.50");
    r.o_volumeFlags = 0;
    EXPECT_STREQ(report.getStatus(&r), "N/A");
    r.o_volumeFlags = 2;
    EXPECT_STRNE(report.getStatus(&r), "N/A");
    // The getter text holds the last getter's text.
    r.o_actionId = 5001;
    const char* text = report.getActionId(&r);
    EXPECT_STREQ(text, "5001");
}

// Every medium numbers its volumes from 1 ("1 2 3" for three volumes),
// whatever the media before it had; a second report, written between the
// first one's media, counts alone.
TEST(MediaMovementSides, CountedPerMedium) {
    genReportsMediaMovement first(1), second(2);
    EXPECT_EQ(sides(first, {3}), "123 ");
    EXPECT_EQ(sides(second, {2}), "12 ");
    EXPECT_EQ(sides(first, {2}), "12 ");
    EXPECT_EQ(sides(second, {3, 1, 2}), "123 1 12 ");
    EXPECT_EQ(sides(first, {3, 0, 2, 4}), "123 1 12 1234 ");
    // A new report begins at "1" whatever the others left.
    genReportsMediaMovement third(3);
    EXPECT_EQ(sides(third, {2}), "12 ");
}

// The check of an XML body from the database: a plain document passes;
// a document type in any form, an entity that is not declared, or a text
// that is no document is refused with a reason.
TEST(MediaMovementBody, OnlyPlainDocumentsPass) {
    const struct {
        const char* body;
        bool plain;
    } cases[] = {
        {"<VarnokTrackingTable><VTMedia barCode=\"A&amp;B\"/></VarnokTrackingTable>", true},
        {"<?xml version=\"1.0\"?>\n<VarnokTrackingTable/>", true},
        {"<!DOCTYPE VarnokTrackingTable><VarnokTrackingTable/>", false},
        {"<!DOCTYPE t SYSTEM \"http://127.0.0.1:9/t.dtd\"><VarnokTrackingTable/>", false},
        {"<!DOCTYPE t [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><t>&e;</t>", false},
        {"<!DOCTYPE t [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]><t>&b;</t>", false},
        {"<VarnokTrackingTable>&undeclared;</VarnokTrackingTable>", false},
        {"<VarnokTrackingTable><VTMedia></VarnokTrackingTable>", false},
        {"", false},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(rptMediaMovementBodyIsPlain(c.body, why), c.plain) << c.body << ": " << why;
        EXPECT_EQ(why.empty(), c.plain) << c.body;
    }
}
