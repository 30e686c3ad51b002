// Helper functions of the report manager (see EvRptMgrGet.h).
#include "EvRptMgrGet.h"
#include "YvText.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "EvDebug.h"
#include "EvLocText.h"
#include "YVPlatformInfo.h"
#include "genRptEscape.h"

namespace {

constexpr uint32_t kNotAvailableId = 0x3D000171;

void copyText(char* buffer, size_t size, const std::string& text) { platform::utf8CopyOut(buffer, size, text); }

// Maps a job status to its long and short catalogue ids. Statuses 2 and 9 differ in the long text
// but share the short one. An unknown status leaves both ids as they were, so the caller must look
// at the result first.
bool statusIds(int status, uint32_t& longId, uint32_t& shortId) {
    switch (status) {
        case 0:
            longId = 0x3D000222;
            shortId = 0x3D000262;
            return true;
        case 1:
            longId = 0x3D00023C;
            shortId = 0x3D000263;
            return true;
        case 2:
            longId = 0x3D000243;
            shortId = 0x3D000265;
            return true;
        case 3:
            longId = 0x3D00023D;
            shortId = 0x3D000261;
            return true;
        case 4:
            longId = 0x3D000242;
            shortId = 0x3D000268;
            return true;
        case 5:
            longId = 0x3D000245;
            shortId = 0x3D000269;
            return true;
        case 6:
            longId = 0x3D000246;
            shortId = 0x3D00026A;
            return true;
        case 9:
            longId = 0x3D000247;
            shortId = 0x3D000265;
            return true;
        case 14:
            longId = 0x3D000AC2;
            shortId = 0x3D000AC3;
            return true;
        case 16:
            longId = 0x3D000D08;
            shortId = 0x3D000D07;
            return true;
        default: return false;
    }
}

// Codes whose catalogue ids follow one another form a run, and the id is the run's first id plus
// the code's distance from its start. Code 5004 lies in the run from 5002, so it gives 0x3D000A56
// + 2 = 0x3D000A58. A code between the runs, such as 37, gives 0, which callers take as no text.
uint32_t zupdateStatusId(int code) {
    struct Run {
        int from, to;
        uint32_t firstId;
    };
    static const Run kRuns[] = {
        {1, 13, 0x3D000483},      {14, 32, 0x3D0007E2},     {33, 36, 0x3D000A06},     {1001, 1007, 0x3D000A0A},
        {2001, 2056, 0x3D000A11}, {3001, 3005, 0x3D000A49}, {4001, 4007, 0x3D000A4E}, {5001, 5001, 0x3D000AD7},
        {5002, 5009, 0x3D000A56}, {6001, 6016, 0x3D000A5E}, {8001, 8001, 0x3D000A89}, {8002, 8003, 0x3D000102},
        {8004, 8004, 0x3D000236}, {8005, 8005, 0x3D000C0E},
    };
    for (const Run& r : kRuns)
        if (code >= r.from && code <= r.to) return r.firstId + static_cast<uint32_t>(code - r.from);
    return 0;
}

uint32_t zupdateCategoryId(int code) {
    static const uint32_t kIds[] = {0,          0x3D000371, 0x3D000235, 0x3D000243, 0x3D000A88,
                                    0x3D000A89, 0x3D000A8A, 0x3D000236, 0x3D000A8B};
    // The table is indexed by the category itself; entry 0 only fills the place, and the range
    // test keeps the index inside the nine entries.
    return (code >= 1 && code <= 8) ? kIds[code] : 0;
}

}  // namespace

int getStatus(char* buffer, int status, bool shortForm, int locale) {
    uint32_t longId = 0, shortId = 0;
    if (!statusIds(status, longId, shortId)) {
        EvGetLocText(kNotAvailableId, buffer, 1024, locale);
        return 0;
    }
    if (!shortForm) {
        EvGetLocText(longId, buffer, 1024, locale);
    } else {
        // The parentheses are added here and are not part of the catalogue text, so the short text
        // is fetched as a string before it is copied out.
        copyText(buffer, 1024, "(" + EvLocTextString(shortId, locale) + ")");
    }
    return 1;
}

int getZupdateStatus(char* buffer, int status, int locale) {
    uint32_t id = zupdateStatusId(status);
    if (!id) {
        if (buffer) buffer[0] = '\0';
        return 0;
    }
    EvGetLocText(id, buffer, 1024, locale);
    return 1;
}

int getZupdateCategory(char* buffer, int category, int locale) {
    uint32_t id = zupdateCategoryId(category);
    if (!id) {
        if (buffer) buffer[0] = '\0';
        return 0;
    }
    EvGetLocText(id, buffer, 1024, locale);
    return 1;
}

// Stand-in for the platform's operation-type names: the catalogue keeps them
// from 0x3D00E000 on (0x3D00E000 + opType); an operation type without a
// text is shown by its number.
int getOpTypeNameLocalized(int opType, char* buffer, int size, int locale) {
    if (!buffer || size <= 0) return 0;
    uint32_t id = 0x3D00E000u + static_cast<uint32_t>(opType);
    // The range keeps the id inside 0x3D00E000 to 0x3D00EFFF, so that a larger number cannot pick
    // up an unrelated text. Type 18 gives 0x3D00E012; a negative type fails the first test and is
    // shown by its number.
    if (opType >= 0 && opType < 0x1000 && EvLocTextExists(id, locale)) {
        EvGetLocText(id, buffer, static_cast<size_t>(size), locale);
        return 1;
    }
    snprintf(buffer, static_cast<size_t>(size), "%d", opType);
    return 0;
}

char* getAdminJobTypeName(char* buffer, int opType, int locale) {
    // The result is dropped on purpose of the interface: a type without a text still leaves its
    // number in the buffer, so callers have something to show.
    getOpTypeNameLocalized(opType, buffer, 4100, locale);
    return buffer;
}

extern "C" void ET_snprintf(char* buffer, int size, const char* format, ...) {
    if (!buffer || size <= 0) return;
    if (!format) {
        // A missing format yields an empty string, so the caller never reads what the buffer held
        // before.
        buffer[0] = '\0';
        return;
    }
    va_list ap;
    va_start(ap, format);
    vsnprintf(buffer, static_cast<size_t>(size), format, ap);
    va_end(ap);
}

extern "C" int getCWELink(char* text, int format, size_t size) {
    if (!text || size == 0) return 0;
    const std::string link = getDocWebSiteURL() + "article?p=features/completed_with_errors/backup.htm";
    // The read stops at size even when the text has no terminator within the buffer.
    const std::string original(text, strnlen(text, size));
    std::string result;
    // In the anchor the address is escaped as an attribute and the text as HTML, so a text such as
    // "a<b" stays text. The escaped form can be longer than the original, which counts towards the
    // fit below.
    if (format == 1 || format == 3 || format == 4 || format == 13)
        result = "<A HREF =\"" + htmlAttr(link) + "\">" + htmlText(original) + "</A>";
    else if (format == 2 || format == 5)
        result = original + "( " + link + " )";
    else
        return 1;
    // The extra byte is the terminator. The test comes before the copy, so a result that does not
    // fit leaves the caller's text whole.
    if (result.size() + 1 > size) return 0;
    std::memcpy(text, result.c_str(), result.size() + 1);
    return 1;
}
