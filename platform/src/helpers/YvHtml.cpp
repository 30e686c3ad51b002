#include "YvHtml.h"

#include <cstring>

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

void htmlEscapeAppend(std::string& out, const char* text, size_t length) {
    if (!text) return;
    const char* p = text;
    const char* end = text + length;
    // Clean runs are copied whole; only the bytes that need work are looked at
    // one by one.
    while (p < end) {
        const char* run = p;
        while (p < end && kTable.kind[static_cast<unsigned char>(*p)] == 0) ++p;
        if (p > run) out.append(run, static_cast<size_t>(p - run));
        if (p == end) break;
        const unsigned char kind = kTable.kind[static_cast<unsigned char>(*p)];
        if (kind >= 2) out.append(kEntities[kind - 2].text, kEntities[kind - 2].length);
        ++p;
    }
}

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
