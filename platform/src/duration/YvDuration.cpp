#include "YvDuration.h"

#include <cstdio>

char* YvDuration(long long seconds, char* text, size_t size) {
    if (!text || size == 0) return text;
    const bool negative = seconds < 0;
    unsigned long long s =
        negative ? 0ULL - static_cast<unsigned long long>(seconds) : static_cast<unsigned long long>(seconds);
    char body[64];
    std::snprintf(body, sizeof body, "%s%llu:%02llu:%02llu", negative ? "-" : "", s / 3600, (s / 60) % 60, s % 60);
    std::snprintf(text, size, "%10s", body);
    return text;
}
