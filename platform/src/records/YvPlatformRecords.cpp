/*
 * Zeroes the fixed-layout transfer records, fits text into their fixed-size fields, and answers
 * yes-or-no questions from a configuration string of key=value items parted by semicolons.
 */
#include "YvPlatformRecords.h"

#include "YvPortability.h"

#include <cstring>

yvsFilexferRequest::yvsFilexferRequest() { std::memset(static_cast<void*>(this), 0, sizeof *this); }

void yvsFilexferRequest::setText(char (&field)[kTextSize], const std::string& text) {
    // One byte is kept for the terminator. If the cut falls at 9 inside a character on bytes 8 to
    // 10, text[9] is a continuation byte, so n drops to 8 and the whole character goes.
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

// ---- YVMCConfig --------------------------------------------------------------------

namespace {

std::string trimmed(const std::string& text) {
    const size_t b = text.find_first_not_of(" \t");
    if (b == std::string::npos) return std::string();
    return text.substr(b, text.find_last_not_of(" \t") - b + 1);
}

std::string lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

bool YVMCConfig::configFlag(const char* key) const {
    const auto found = settings.find(kConfigurationString);
    if (found == settings.end()) return false;
    const std::string wanted = lowered(key);
    const std::string& text = found->second;
    bool answer = false;
    // There is no early exit, so the last item with the key wins: "A=yes;a=0" answers false for
    // "a". After the last item start is size + 1, which ends the loop.
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        const std::string item = text.substr(start, end - start);
        start = end + 1;
        const size_t eq = item.find('=');
        if (eq == std::string::npos || lowered(trimmed(item.substr(0, eq))) != wanted) continue;
        const std::string value = lowered(trimmed(item.substr(eq + 1)));
        long long number = 0;
        answer = value == "yes" || value == "true" ||
                 (platform::parseDecimal(value, -2147483648LL, 2147483647LL, number) && number != 0);
    }
    return answer;
}
