#include "YvPlatformRecords.h"

#include <cstring>

yvsFilexferRequest::yvsFilexferRequest() { std::memset(static_cast<void*>(this), 0, sizeof *this); }

void yvsFilexferRequest::setText(char (&field)[kTextSize], const std::string& text) {
    size_t n = text.size() < kTextSize - 1 ? text.size() : kTextSize - 1;
    // Never end inside a UTF-8 character.
    if (n < text.size())
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

_YVS_FILE_COPY_INFO::_YVS_FILE_COPY_INFO() : headerSize(0), version(0), headerFlags(0) {
    std::memset(static_cast<void*>(&request), 0, sizeof request);
}
