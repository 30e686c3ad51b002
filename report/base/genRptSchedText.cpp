// Schedule pattern sentences built from the pattern's fields.
#include "rptValueText.h"

#include <cstdio>

namespace rptvt {

namespace {

uint32_t kindCaption(int kind) {
    switch (kind) {
        case 1: return kMsgSchedOnce;
        case 4: return kMsgSchedDaily;
        case 8: return kMsgSchedWeekly;
        case 16:
        case 32: return kMsgSchedMonthly;
        case 64:
        case 128: return kMsgSchedYearly;
        default: return 0;
    }
}

const char* ordinal(int relative) {
    switch (relative) {
        case 1: return " On first ";
        case 2: return " On Second ";
        case 3: return " On Third ";
        case 4: return " On Fourth ";
        case 5: return " On Last ";
        default: return "";
    }
}

std::string daySelector(int selector, long long localeId) {
    if (selector >= 1 && selector <= 7) return locText(kMsgWeekFirst + static_cast<uint32_t>(selector - 1), localeId);
    if (selector == 8) return locText(kMsgSelDay, localeId);
    if (selector == 9) return locText(kMsgSelWeekday, localeId);
    if (selector == 10) return locText(kMsgSelWeekendDay, localeId);
    return std::string();
}

std::string monthName(int month, long long localeId) {
    if (month < 1 || month > 12) return std::string();
    return locText(0x3D000404 + static_cast<uint32_t>(month), localeId);
}

}  // namespace

void schedPatternText(const SchedPatternFields& p, uint64_t startTime, long long localeId,
                      const std::function<std::string(long long)>& timeText, std::string& text) {
    if (!p.kindSet) return;
    const uint32_t caption = kindCaption(p.kind);
    if (caption != 0) {
        text = locText(caption, localeId);
        char buf[64];
        switch (p.kind) {
            case 8:
                if (p.intervalSet) {
                    std::string piece = ", On ";
                    for (int bit = 0; bit < 7; ++bit) {
                        if (!(p.interval & (1 << bit))) continue;
                        if (piece.size() > 6) piece += ", ";
                        piece += locText(kMsgWeekFirst + static_cast<uint32_t>(bit), localeId);
                    }
                    text += piece;
                }
                break;
            case 16:
                if (p.intervalSet) {
                    std::snprintf(buf, sizeof buf, " On Day %d", p.interval);
                    text += buf;
                }
                break;
            case 32:
                if (p.relativeSet) text += ordinal(p.relative);
                if (p.intervalSet) text += daySelector(p.interval, localeId);
                break;
            case 64:
                if (p.intervalSet) {
                    std::snprintf(buf, sizeof buf, ", On Day %d Of", p.interval);
                    text += buf;
                }
                if (p.monthSet && p.month >= 1 && p.month <= 12) text += " " + monthName(p.month, localeId);
                break;
            case 128:
                if (p.relativeSet) text += ordinal(p.relative);
                if (p.intervalSet) text += daySelector(p.interval, localeId);
                if (p.monthSet && p.month >= 1 && p.month <= 12) text += " Of " + monthName(p.month, localeId);
                break;
            default:
                break;
        }
    }
    const long long start = static_cast<long long>(startTime);
    const std::string when = timeText ? timeText(start) : std::string();
    if (startTime != 0) text += locText(kMsgStartTime, localeId) + when;
}

}  // namespace rptvt
