// The platform's option-name tables lookups.
//
// lookupTypeLocale: a table of (bit, catalogue message id) rows ended by a
// row with bit 0; the name of a bit is the catalogue text of the first row
// with that bit, or of the end row when no row has it.
//
// lookupTypeByApp: a table of (bit, agent type, name) rows ended by a row
// with bit 0; the name of a bit for an agent type is that of the first row
// with the bit and exactly that agent type, else of the first row with the
// bit and agent type 0, else the end row's name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct YvLocaleTypeRow {
    uint32_t bit;
    uint32_t messageId;
};

struct YvAppTypeRow {
    uint64_t bit;
    int agentType;
    const char* name;
};

// Writes the name into buffer (size bytes, cut at a character boundary) and
// returns buffer; localeId 0 is the default locale.
char* lookupTypeLocale(const YvLocaleTypeRow* table, uint32_t bit, char* buffer, size_t size, int localeId);
std::string lookupTypeLocaleText(const YvLocaleTypeRow* table, uint32_t bit, int localeId);
const char* lookupTypeByApp(const YvAppTypeRow* table, uint64_t bit, int agentType);
