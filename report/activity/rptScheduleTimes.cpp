// The run times of the schedule reports (rptScheduleTimes.h).
#include "rptScheduleTimes.h"

#include <cstdio>
#include <cstdlib>

#include "genReportBase.h"
#include "rptValueText.h"

namespace rptsched {

std::string serverZoneLabel(long long time) {
    const int offset = rptvt::serverZoneOffset(time);
    if (offset == 0) return "(UTC)";
    const int minutes = std::abs(offset) / 60;
    char text[24];
    std::snprintf(text, sizeof text, "(UTC%c%02d:%02d)", offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
    return text;
}

std::string runTimeText(genReportBase& report, long long time) {
    char buffer[1024];
    std::string text = report.getTimeStrBig(buffer, time);
    // The date-time text ends with a blank; the zone follows after one.
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (time < 1) return text;
    return text + " " + serverZoneLabel(time);
}

}  // namespace rptsched
