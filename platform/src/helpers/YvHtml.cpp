#include "YvHtml.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

namespace {

// 0: copied as it is; 1: dropped; otherwise the index of its entity + 2.
struct EscapeTable {
    unsigned char kind[256];
    EscapeTable() {
        std::memset(kind, 0, sizeof kind);
        for (int c = 0; c < 0x20; ++c)
            if (c != '\t' && c != '\n' && c != '\r') kind[c] = 1;
        kind[static_cast<unsigned char>('&')] = 2;
        kind[static_cast<unsigned char>('<')] = 3;
        kind[static_cast<unsigned char>('>')] = 4;
        kind[static_cast<unsigned char>('"')] = 5;
        kind[static_cast<unsigned char>('\'')] = 6;
    }
};

const EscapeTable kTable;

struct Entity {
    const char* text;
    size_t length;
};
const Entity kEntities[] = {{"&amp;", 5}, {"&lt;", 4}, {"&gt;", 4}, {"&quot;", 6}, {"&#39;", 5}};

}  // namespace

// The length of the run of bytes at text that can be copied as they are:
// sixteen bytes at a time where the processor has SSE2 (the last bytes of a
// longer text as one block overlapping the one before), each byte of a
// shorter text or after a block's first byte that may need work through the
// table (a tab is flagged by the block test but copied).
size_t htmlCleanRun(const char* text, size_t length) {
    size_t i = 0;
#if defined(__SSE2__)
    if (length >= 16) {
        const __m128i amp = _mm_set1_epi8('&'), lt = _mm_set1_epi8('<'), gt = _mm_set1_epi8('>'),
                      quot = _mm_set1_epi8('"'), apos = _mm_set1_epi8('\''), control = _mm_set1_epi8(0x1F);
        auto flagged = [&](const char* at) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(v, amp), _mm_cmpeq_epi8(v, lt));
            hit = _mm_or_si128(hit, _mm_or_si128(_mm_cmpeq_epi8(v, gt), _mm_cmpeq_epi8(v, quot)));
            hit = _mm_or_si128(hit, _mm_cmpeq_epi8(v, apos));
            hit = _mm_or_si128(hit, _mm_cmpeq_epi8(_mm_max_epu8(v, control), control));  // bytes up to 0x1F
            return static_cast<unsigned>(_mm_movemask_epi8(hit));
        };
        unsigned mask = 0;
        for (; i + 16 <= length; i += 16)
            if ((mask = flagged(text + i)) != 0) break;
        if (mask == 0 && i < length) {
            // The bytes from i on are the last length - i of the final block.
            mask = flagged(text + length - 16) >> (16 - (length - i));
        }
        if (mask == 0) return length;
        i += static_cast<size_t>(__builtin_ctz(mask));
    }
#endif
    while (i < length && kTable.kind[static_cast<unsigned char>(text[i])] == 0) ++i;
    return i;
}

const char* htmlReplacement(char c, size_t& length) {
    const unsigned char kind = kTable.kind[static_cast<unsigned char>(c)];
    if (kind < 2) {
        length = 0;
        return "";
    }
    length = kEntities[kind - 2].length;
    return kEntities[kind - 2].text;
}

void htmlEscapeAppend(std::string& out, const char* text, size_t length) { htmlEscapeInto(out, text, length); }

void htmlEscapeAppend(std::string& out, const char* text) {
    if (text) htmlEscapeAppend(out, text, std::strlen(text));
}

std::string htmlEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    htmlEscapeAppend(out, text.data(), text.size());
    return out;
}

}  // namespace platform
