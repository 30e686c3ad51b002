/*
 * Wraps system calls and library routines in plain functions for thread ids, sleeping, directory
 * listing, decimal parsing and base64. The directory functions share one heap handle:
 * OpenDirWrapper makes it, ReadDirWrapper yields one name per call and CloseDirAndChangeDir frees
 * it, so an opened handle needs exactly one close. Both number parsers leave the caller's value
 * alone unless the number is in range.
 */
#include "CAutoMemory.h"
#include "YvBase64.h"
#include "YvPortability.h"

#include <openssl/evp.h>

#include <dirent.h>
#include <pthread.h>

#include <charconv>
#include <chrono>
#include <thread>

unsigned long GetCurrentThreadId() { return static_cast<unsigned long>(pthread_self()); }

bool platform::parseDecimal(const std::string& text, long long min, long long max, long long& value) {
    const char* b = text.data();
    const char* e = b + text.size();
    // With min at 0 or above a leading minus is refused outright, so "-0" fails here, while
    // fitDecimal takes it as 0.
    if (b == e || (*b == '-' && min >= 0)) return false;
    long long v = 0;
    const auto r = std::from_chars(b, e, v, 10);
    // The end pointer must reach e, or "12x" would pass as 12.
    if (r.ec != std::errc() || r.ptr != e || v < min || v > max) return false;
    value = v;
    return true;
}

// Tells a malformed text from a number outside the range: for 0 to 255, "300" gives Above, "-5"
// gives Below and "3x" gives NotANumber.
platform::NumberFit platform::fitDecimal(const std::string& text, long long min, long long max, long long& value) {
    const bool negative = !text.empty() && text[0] == '-';
    const size_t digits = negative ? 1 : 0;
    if (text.size() == digits) return NumberFit::NotANumber;
    // Checked before converting, because from_chars also reports out of range for a long digit run
    // followed by other characters, which would then count as Above.
    for (size_t i = digits; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return NumberFit::NotANumber;
    long long v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v, 10);
    // Digits alone that do not fit 64 bits lie beyond every range.
    if (r.ec == std::errc::result_out_of_range) return negative ? NumberFit::Below : NumberFit::Above;
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return NumberFit::NotANumber;
    if (v < min) return NumberFit::Below;
    if (v > max) return NumberFit::Above;
    value = v;
    return NumberFit::InRange;
}

void JYSLEEP_InTeRnAl(unsigned long milliseconds, const char*, int) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

struct DIR_Wrapper {
    DIR* dir = nullptr;
};

DIR_Wrapper* OpenDirWrapper(const char* folder) {
    if (!folder) return nullptr;
    DIR* d = ::opendir(folder);
    if (!d) return nullptr;
    auto* w = new DIR_Wrapper;
    w->dir = d;
    return w;
}

bool ReadDirWrapper(DIR_Wrapper* handle, std::string& name) {
    if (!handle || !handle->dir) return false;
    while (dirent* e = ::readdir(handle->dir)) {
        std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        name = n;
        return true;
    }
    return false;
}

// Only the first handle is closed and freed; the second argument is ignored and the working
// directory stays as it is.
void CloseDirAndChangeDir(DIR_Wrapper* held, DIR_Wrapper*) {
    if (!held) return;
    if (held->dir) ::closedir(held->dir);
    delete held;
}

std::string platform::base64Encode(const std::string& bytes) {
    // Four characters per started group of three bytes, plus one for the NUL that EVP_EncodeBlock
    // writes: 4 bytes need 8 + 1, and the resize drops the NUL.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&out[0]),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}
