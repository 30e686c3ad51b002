// Option-name table lookups (see YvTypeLookup.h).
#include "YvTypeLookup.h"

#include "EvLocText.h"

// The table must end with a row whose bit is 0: a bit that is not listed stops there and gets that
// row's message.
std::string lookupTypeLocaleText(const YvLocaleTypeRow* table, uint32_t bit, int localeId) {
    if (!table) return std::string();
    const YvLocaleTypeRow* row = table;
    while (row->bit != 0 && row->bit != bit) ++row;
    return EvLocTextString(row->messageId, localeId);
}

char* lookupTypeLocale(const YvLocaleTypeRow* table, uint32_t bit, char* buffer, size_t size, int localeId) {
    if (!buffer || size == 0) return buffer;
    const std::string text = lookupTypeLocaleText(table, bit, localeId);
    // With size 4 the 4 bytes of "éé" are first cut at 3, inside the second character, so n goes
    // back to 2.
    size_t n = text.size() < size - 1 ? text.size() : size - 1;
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    text.copy(buffer, n);
    buffer[n] = '\0';
    return buffer;
}

// A row for this very agentType wins at once, else the first matching row with agentType 0, else
// the name in the end row.
const char* lookupTypeByApp(const YvAppTypeRow* table, uint64_t bit, int agentType) {
    if (!table) return "";
    const YvAppTypeRow* general = nullptr;
    const YvAppTypeRow* row = table;
    for (; row->bit != 0; ++row) {
        if (row->bit != bit) continue;
        if (row->agentType == agentType) return row->name;
        if (row->agentType == 0 && !general) general = row;
    }
    return general ? general->name : row->name;
}
