// The local zone of the process (TZ) for the life of the object; the zone
// before it is restored at the end.
//
//   ZoneForTest berlin("Europe/Berlin");
#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

class ZoneForTest {
public:
    explicit ZoneForTest(const char* zone) {
        const char* old = std::getenv("TZ");
        m_had = old != nullptr;
        if (old) m_old = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ZoneForTest() {
        if (m_had)
            ::setenv("TZ", m_old.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    ZoneForTest(const ZoneForTest&) = delete;
    ZoneForTest& operator=(const ZoneForTest&) = delete;

private:
    bool m_had = false;
    std::string m_old;
};
