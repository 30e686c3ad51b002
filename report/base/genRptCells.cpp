// genReportBase: typed cells (sizes, times, counts, events, size headers)
// and the colours of job states, job statuses and volume statuses.
#include <cstdio>
#include <cstring>

#include "EvLocText.h"
#include "YvText.h"
#include "EvRptMgrGet.h"
#include "genReportBase.h"

namespace {

// Colours are "#RRGGBB": the caller's buffer holds 8 bytes or more; the copy
// is cut to that and always terminated.
char* copyColour(char* out, const char* colour) {
    if (out) std::snprintf(out, 8, "%s", colour);
    return out;
}

}  // namespace

char* genReportBase::getHtmlColorByState(int state, char* out) {
    bool running = state == 1 || state == 4 || state == 9 || state == 100;
    return copyColour(out, running ? "#66ABDD" : "#CC99FF");
}

char* genReportBase::getHtmlColorByStatus(int status, char* out, bool flag) {
    if (flag) return copyColour(out, "#CC9999");
    switch (status) {
        case 0: return copyColour(out, "#66ABDD");
        case 1: return copyColour(out, "#CCFFCC");
        case 2: return copyColour(out, "#FF3366");
        case 3: return copyColour(out, "#FFCC99");
        case 4: return copyColour(out, "#FF99CC");
        case 9: return copyColour(out, "#FF3366");
        case 14: return copyColour(out, "#00FFCC");
        case 16: return copyColour(out, "93C54B");  // without "#", as the legend shows it
        default: return copyColour(out, "#FFFFFF");
    }
}

char* genReportBase::getHtmlColorByVolStatus(int volumeStatus, char* out) {
    switch (volumeStatus) {
        case 1: return copyColour(out, "#CCFFCC");
        case 2: return copyColour(out, "#FFCC99");
        case 3: return copyColour(out, "#CC99FF");
        case 4: return copyColour(out, "#FF3366");
        case 5: return copyColour(out, "#99FFFF");
        case 7: return copyColour(out, "#FFFF99");
        default: return copyColour(out, "#FFFFFF");
    }
}

bool genReportBase::fillRunningState(int state, char* out, size_t outSize, bool bracketed) {
    uint32_t plain = 0x3D00023A, brackets = 0x3D00026B;
    if (state == 1 || state == 4 || state == 9) {
        plain = 0x3D000222;
        brackets = 0x3D000262;
    } else if (state == 100) {
        plain = 0x3D000E31;
        brackets = 0x3D000E30;
    }
    const std::string text = bracketed ? "(" + locText(brackets) + ")" : locText(plain);
    rptvt::copyOut(out, text, outSize);
    return true;
}

bool genReportBase::fillStatus(int status, char* out, size_t outSize, bool bracketed, bool /*flag*/) {
    char text[1024];
    text[0] = '\0';
    const bool known = getStatus(text, status, bracketed, static_cast<int>(m_locId)) != 0;
    rptvt::copyOut(out, text, outSize);
    return known;
}

int genReportBase::sizeCellUnit() const {
    switch (optionSizeUnit()) {
        case 1: return 2;   // megabytes
        case 2: return 3;   // gigabytes
        default: return 0;  // automatic
    }
}

void genReportBase::insertSize(long long size, const char* colour, const char* align, int columns, int rows) {
    char buffer[1024];
    getSizeStr(buffer, size, sizeCellUnit());
    insertData(buffer, colour, align, columns, rows, false, false, nullptr);
}

void genReportBase::insertTime(long time, const char* colour, const char* align, int columns, int rows) {
    char buffer[1024];
    getTimeStr(buffer, time);
    insertData(buffer, colour, align, columns, rows, false, false, nullptr);
}

// The text of a time's minute in the report's layout, made once per minute
// (slot: the minute's slot), or, with slot -1, the whole text of a time
// whose zone offset has seconds of its own.  Null when the time cannot be
// shown in the layout.  The seconds of a minute's text are written by the
// caller (putSeconds), into the text or into its copy.
std::string* genReportBase::minuteTextOf(long long time, int& slotOut) {
    const long long minute = time / 60;
    // Fibonacci hashing: the top bits of the minute times 2^64 / phi.
    static_assert(kMinuteTexts == 64, "six bits of the hash");
    const size_t slot = static_cast<size_t>((static_cast<unsigned long long>(minute) * 0x9E3779B97F4A7C15ull) >> 58);
    MinuteText& m = m_minuteTexts[slot];
    slotOut = -1;
    if (m.minute != minute) {
        m.minute = -1;
        m.fieldFor = 0;
        m.text.clear();
        struct tm t;
        // Only a minute whose local start has 0 seconds (an offset in whole
        // minutes) is kept, so that its seconds are those of the time.
        if (!rptvt::breakDownTime(minute * 60, false, t) || t.tm_sec != 0) {
            m_timeText.clear();
            return rptvt::breakDownTime(time, false, t) && m_timeLayout.append(m_timeText, t) ? &m_timeText : nullptr;
        }
        if (!m_timeLayout.append(m.text, t)) return nullptr;
        m.minute = minute;
    }
    slotOut = static_cast<int>(slot);
    return &m.text;
}

// minuteTextOf in the layout of the report's date and time formats and
// locale as they are now (the layout chosen again when one changed).
std::string* genReportBase::layoutMinuteTextOf(long long time, int& slot) {
    if (!m_dateTimeFormatLoaded) setReportDateTimeFormat();
    if (!m_timeLayout.chosenFor(m_dateFormat, m_timeFormat, m_locId)) {
        m_timeLayout.choose(m_dateFormat, m_timeFormat, m_locId);
        for (MinuteText& m : m_minuteTexts) m.minute = -1;
    }
    return minuteTextOf(time, slot);
}

void genReportBase::insertTimeBig(long long time, const char* colour, const char* align, int columns, int rows) {
    if (time >= 1 && m_reportFile) {
        // getTimeStrBig's text from the layout chosen once for the report.
        int slot;
        if (std::string* text = layoutMinuteTextOf(time, slot)) {
            const int seconds = static_cast<int>(time % 60);
            if (isTextCode() && fastTimeField(slot, seconds)) return;
            if (slot >= 0) putSeconds(&(*text)[0], text->size(), seconds);
            if (isTextCode() ? fastTextField(text->c_str(), text->size(), false)
                             : columns < 2 && rows < 2 && fastHtmlCell(text->c_str(), text->size(), colour, align))
                return;
            insertData(text->c_str(), colour, align, columns, rows, false, false, nullptr);
            return;
        }
    }
    char buffer[1024];
    getTimeStrBig(buffer, time);
    insertData(buffer, colour, align, columns, rows, false, false, nullptr);
}

void genReportBase::insertHistData(const char* text, long number, const char* colour, const char* align, int columns,
                                   int rows) {
    if (text && *text) {
        insertData(text, colour, align, columns, rows, false, false, nullptr);
    } else if (number != 0) {
        std::string count = locTextArgs(0x3D000179, {std::to_string(number)});
        insertData(count.c_str(), colour, align, columns, rows, false, false, nullptr);
    } else {
        insertData("", colour, align, columns, rows, false, false, nullptr);
    }
}

void genReportBase::insertHistData(const wchar_t* text, long number, const char* colour, const char* align, int columns,
                                   int rows) {
    const std::string narrow = rptvt::wideToUtf8(text);
    insertHistData(narrow.c_str(), number, colour, align, columns, rows);
}

void genReportBase::insertEventInfo(int jobIdHigh, int jobIdLow, const char* colour, int columns) {
    const htmlMarkup events = eventListText(jobIdHigh, jobIdLow);
    if (!m_reportFile) return;
    if (isTextCode())
        textInsertData(events.plain().c_str(), true);
    else
        htmlInsertDataSpanningRow(events, columns, colour, "LEFT", false);
}

void genReportBase::insertEventInfo(long long jobId, const char* colour, int columns) {
    // The event table keeps a job id as two 32-bit halves.
    int high = static_cast<int>(static_cast<uint64_t>(jobId) >> 32);
    int low = static_cast<int>(static_cast<uint64_t>(jobId) & 0xFFFFFFFFu);
    insertEventInfo(high, low, colour, columns);
}

void genReportBase::insertSizeColHeader(uint32_t headerId, bool flag) {
    const bool text = isTextCode();
    if (!text) {
        static const uint32_t kSizeHeaders[] = {0x3D00073F, 0x3D000740, 0x3D00077A, 0x3D000096,
                                                0x3D000741, 0x3D000AA3, 0x3D0004F2};
        bool known = false;
        for (uint32_t id : kSizeHeaders) known = known || id == headerId;
        if (!known) return;
    }
    uint32_t id = (text && headerId == 0x3D00073F) ? 0x3D00077A : headerId;
    std::string label = locText(id);
    long unitOption = optionSizeUnit();
    std::string unit = unitOption == 1 ? locText(0x3D000275) : unitOption == 2 ? locText(0x3D000274) : std::string();
    const long t = m_reportType;
    // In HTML the pieces are lines of the header, joined by line breaks.
    htmlMarkup lines = htmlMarkup::text(label);
    if (!text && id == 0x3D000740 && flag &&
        (t == 7715 || t == 7716 || t == 7717 || t == 7788 || t == 7792 || t == 8003 || t == 8006)) {
        lines.appendRaw(m_lineBreak).appendText(locText(0x3D00006A));
    }
    if (!unit.empty()) {
        if (!text) lines.appendRaw(m_lineBreak);
        label += "(" + unit + ")";
        lines.appendText("(" + unit + ")");
    }
    if (!text) {
        insertTableHeader(lines, 1, 1);
        return;
    }
    platform::utf8Cut(label, 1023);
    insertTableHeader(label.c_str(), 1, 1);
    if (text && id == 0x3D00077A) insertTableHeader(0x3D0009A8, 1, 1);
}
