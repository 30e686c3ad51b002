// Decimal digits of counts, for the writer's hot path: no division loop to
// count them, two digits a step to write them.  Free functions, no state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace rptdigits {

inline constexpr char kDigitPairs[] =
    "0001020304050607080910111213141516171819"
    "2021222324252627282930313233343536373839"
    "4041424344454647484950515253545556575859"
    "6061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The decimal digits of value, written backwards to end; returns where
// they start.  Two digits a step, in 32 bits where the value fits.
template <typename Unsigned>
inline char* digitsBefore(char* end, Unsigned value) {
    while (value >= 100) {
        const Unsigned rest = value / 100;
        end -= 2;
        std::memcpy(end, kDigitPairs + 2 * (value - rest * 100), 2);
        value = rest;
    }
    if (value >= 10) {
        end -= 2;
        std::memcpy(end, kDigitPairs + 2 * value, 2);
    } else {
        *--end = static_cast<char>('0' + value);
    }
    return end;
}

// The number of decimal digits of value, from its bit length (no division).
inline size_t decimalDigits(unsigned long long value) {
    static const unsigned long long kPowers[] = {1ull,
                                                 10ull,
                                                 100ull,
                                                 1000ull,
                                                 10000ull,
                                                 100000ull,
                                                 1000000ull,
                                                 10000000ull,
                                                 100000000ull,
                                                 1000000000ull,
                                                 10000000000ull,
                                                 100000000000ull,
                                                 1000000000000ull,
                                                 10000000000000ull,
                                                 100000000000000ull,
                                                 1000000000000000ull,
                                                 10000000000000000ull,
                                                 100000000000000000ull,
                                                 1000000000000000000ull,
                                                 10000000000000000000ull};
    if (value < 10) return 1;
    const unsigned bits = 64u - static_cast<unsigned>(__builtin_clzll(value));
    const size_t guess = (bits * 1233u) >> 12;  // bits x log10(2), at most one short
    return guess + (value >= kPowers[guess] ? 1 : 0);
}

// Writes the digits of value (any size) to end; returns where they start.
inline char* digitsOf(char* end, unsigned long long value) {
    return value <= 0xFFFFFFFFull ? digitsBefore(end, static_cast<uint32_t>(value)) : digitsBefore(end, value);
}

// The digits of value at out (room for 27 bytes), grouped by thousands
// ("1234567" -> "1,234,567") unless plain; returns their length.  Written
// from the last digit back, three and a separator a step.
inline size_t countDigitsTo(char* out, unsigned long long value, bool plain) {
    const size_t digits = decimalDigits(value);
    if (plain || digits <= 3) {
        digitsOf(out + digits, value);
        return digits;
    }
    const size_t length = digits + (digits - 1) / 3;
    char* end = out + length;
    while (value >= 1000) {
        const unsigned long long rest = value / 1000;
        const unsigned group = static_cast<unsigned>(value - rest * 1000);
        end -= 4;
        end[0] = ',';
        end[1] = static_cast<char>('0' + group / 100);
        std::memcpy(end + 2, kDigitPairs + 2 * (group % 100), 2);
        value = rest;
    }
    digitsOf(end, value);
    return length;
}

}  // namespace rptdigits
