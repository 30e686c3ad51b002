// The processors the calling thread may run on, for the life of the object:
// all it was given (Started) or the first of them alone (One), as
// `taskset -c N` binds a program.  Threads it starts meanwhile inherit that.
// Its affinity before comes back at the end.
//
//   for (auto processors : {ProcessorsForTest::Started, ProcessorsForTest::One}) {
//       ProcessorsForTest bound(processors);
//       ... bound.helperThreads() is 0 on one processor, else 1 ...
//   }
#pragma once

#include <sched.h>

class ProcessorsForTest {
public:
    enum Kind { Started, One };

    explicit ProcessorsForTest(Kind kind) : m_kind(kind) {
        CPU_ZERO(&m_before);
        m_read = ::sched_getaffinity(0, sizeof m_before, &m_before) == 0;
        if (!m_read || kind == Started) return;
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &m_before)) {
                CPU_SET(cpu, &one);
                break;
            }
        m_bound = ::sched_setaffinity(0, sizeof one, &one) == 0;
    }
    ~ProcessorsForTest() {
        if (m_bound) ::sched_setaffinity(0, sizeof m_before, &m_before);
    }
    ProcessorsForTest(const ProcessorsForTest&) = delete;
    ProcessorsForTest& operator=(const ProcessorsForTest&) = delete;

    // False when the affinity could not be read or set (the test then
    // cannot tell what it should see).
    bool set() const { return m_read && (m_kind == Started || m_bound); }
    // How many helper threads work handed aside should get: none on one
    // processor, one where there are several.
    int helperThreads() const { return m_kind == One || CPU_COUNT(&m_before) == 1 ? 0 : 1; }
    const char* name() const { return m_kind == One ? "one processor" : "the processors the test was given"; }

private:
    Kind m_kind;
    cpu_set_t m_before;
    bool m_read = false;
    bool m_bound = false;
};
