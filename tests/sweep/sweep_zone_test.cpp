// The sweep's "zone" check on small outputs: a time labelled with a zone
// that is the UTC clock (the fault the data aging report had) is flagged;
// the zone's own clock, in HTML and in delimited text, passes.
#include <gtest/gtest.h>

#include <string>

#include "SweepZone.h"

namespace {

// Job 3000329 started 2026-11-14 01:06 UTC: 11/13/2026 20:06 in Eastern Time.
constexpr long long kStart = 1794618360;

// Maps each label as it stands in the outputs to the name of the zone rules that turn kStart into
// that zone's clock.
sweep::ZoneNames zones() {
    sweep::ZoneNames z;
    z.rules["(UTC)"] = "UTC";
    z.rules["(UTC-05:00) Eastern Time (US & Canada)"] = "Eastern Standard Time";
    // The HTML rows carry the ampersand escaped and the delimited text carries it plain, so the
    // same zone is entered under both spellings.
    z.rules["(UTC-05:00) Eastern Time (US &amp; Canada)"] = "Eastern Standard Time";
    return z;
}

// The caller's start goes in unescaped, so it may bring its own <BR> and zone label, or be a bare
// time.
std::string htmlRow(const char* start) {
    // The row of job 3000328 has a labelled time too, which must not count for 3000329. The second
    // time in the row of 3000329 is labelled but is not its start: with a bare start, it is the
    // one reported.
    return std::string("<table><tr><td>3000328<BR>Completed</td><td>11/13/2026 01:00:00<BR>(UTC)</td></tr>"
                       "<tr bgcolor=\"#FFCC99\"><td>3000329<BR>Completed<BR></td><td>File Server 01</td><td>") +
           start + "</td><td>12/13/2026 20:39:00<BR>(UTC-05:00) Eastern Time (US &amp; Canada)</td></tr></table>";
}

TEST(SweepZoneCheck, TimeMustBeTheClockOfItsZone) {
    // The last case uses job 30003290, whose number begins with 3000329, so matching the id as a
    // mere prefix would find a row there.
    const struct {
        const char* name;
        std::string output;
        bool good;
        const char* says;  // a piece of what the check says
    } cases[] = {
        {"HTML, the zone's clock", htmlRow("11/13/2026 20:06:00<BR>(UTC-05:00) Eastern Time (US &amp; Canada)"), true,
         ""},
        {"HTML, the UTC clock under the zone's name",
         htmlRow("11/14/2026 01:06:00<BR>(UTC-05:00) Eastern Time (US &amp; Canada)"), false,
         "reads \"11/14/2026 01:06:00 (UTC-05:00) Eastern Time (US &amp; Canada)\" (that zone's clock: 11/13/2026 "
         "20:06:00)"},
        {"HTML, the UTC clock labelled UTC", htmlRow("11/14/2026 01:06:00<BR>(UTC)"), true, ""},
        {"HTML, the start without a zone, the aging date labelled",
         htmlRow("11/14/2026 01:06:00"), false, "job 3000329 (2026-11-14 01:06:00 UTC) reads \"12/13/2026 20:39:00"},
        {"HTML, no time labelled", "<tr><td>3000329</td><td>11/14/2026 01:06:00</td></tr>", false,
         "no time of the rows of job 3000329"},
        {"text, the zone's clock",
         "Server Plan,Primary,3000329,Completed,11/13/2026 20:06:00 (UTC-05:00) Eastern Time (US & Canada),Now\n", true,
         ""},
        {"text, the UTC clock under the zone's name",
         "Server Plan,Primary,3000329,Completed,11/14/2026 01:06:00 (UTC-05:00) Eastern Time (US & Canada),Now\n",
         false, "job 3000329 (2026-11-14 01:06:00 UTC) reads"},
        {"text, another job only",
         "Server Plan,Primary,30003290,Completed,11/13/2026 20:06:00 (UTC-05:00) Eastern Time (US & Canada),Now\n",
         false, "no row shows job 3000329"},
    };
    for (const auto& c : cases) {
        // All cases share the checks below, so the trace tells which one failed; EXPECT lets the
        // remaining cases still run.
        SCOPED_TRACE(c.name);
        const std::string what = sweep::zoneProblem(c.output, 3000329, kStart, zones());
        // An empty result means no problem was found; otherwise it holds the message.
        EXPECT_EQ(what.empty(), c.good) << what;
        EXPECT_NE(what.find(c.says), std::string::npos) << what;
    }
}

}  // namespace
