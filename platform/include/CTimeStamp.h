// Time helpers: CTimeStamp (100-ns ticks since 1 January 1601), FXTime (Unix
// time) and MDTime (broken-down local time).
#pragma once

#include <cstdint>
#include <ctime>
#include <limits>

class CTimeStamp {
public:
    // Ticks between 1601-01-01 and 1970-01-01.
    static constexpr long long kUnixEpochTicks = 116444736000000000LL;
    static constexpr long long kFilled = std::numeric_limits<long long>::max();

    CTimeStamp() = default;
    explicit CTimeStamp(long long ticks) : m_ticks(ticks) {}
    static CTimeStamp FromFileTime(long long fileTime) { return CTimeStamp(fileTime); }

    bool IsClear() const { return m_ticks == 0; }
    bool IsFilled() const { return m_ticks == kFilled; }
    long long Ticks() const { return m_ticks; }

    // Seconds since 1970 (rounded toward zero); 0 when clear, the largest
    // 64-bit value when filled.
    long long AsUnixTime() const {
        if (IsClear()) return 0;
        if (IsFilled()) return kFilled;
        return (m_ticks - kUnixEpochTicks) / 10000000LL;
    }

private:
    long long m_ticks = 0;
};

namespace FXTime {
// The current time in whole seconds since 1970.
inline long long GetUnixTime() { return static_cast<long long>(std::time(nullptr)); }
}  // namespace FXTime

// Broken-down local time, taken by init().  getMonth counts from 0.
class MDTime {
public:
    MDTime() { init(); }
    void init() {
        m_seconds = std::time(nullptr);
        localtime_r(&m_seconds, &m_tm);
    }
    int getYear() const { return m_tm.tm_year + 1900; }
    int getMonth() const { return m_tm.tm_mon; }
    int getDay() const { return m_tm.tm_mday; }
    int getHour() const { return m_tm.tm_hour; }
    int getMinute() const { return m_tm.tm_min; }
    int getSecond() const { return m_tm.tm_sec; }
    // The time taken by init() in seconds since 1970.
    long long getSecondsSince() const { return static_cast<long long>(m_seconds); }

private:
    std::time_t m_seconds = 0;
    std::tm m_tm{};
};
