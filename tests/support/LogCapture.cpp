/*
 * Collects the lines EvDebug reports to an observer, so that they can be listed, counted or waited
 * for. The observer and the readers share one State, whose lock guards the lines and whose
 * condition variable wakes waitFor.
 */
#include "LogCapture.h"

#include "EvDebug.h"

#include <chrono>

class EvDebugObserverHandleHolder {
public:
    std::unique_ptr<EvDebug::ObserverHandle> handle;
};

LogCapture::LogCapture() : m_state(std::make_shared<State>()), m_handle(new EvDebugObserverHandleHolder) {
    // The observer holds only a weak pointer: a line arriving once the State is gone is dropped.
    std::weak_ptr<State> weak = m_state;
    m_handle->handle = EvDebug::addObserver([weak](const std::string& line) {
        if (auto s = weak.lock()) {
            std::lock_guard<std::mutex> g(s->lock);
            s->lines.push_back(line);
            s->cv.notify_all();
        }
    });
}

LogCapture::~LogCapture() = default;

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> g(m_state->lock);
    return m_state->lines;
}

std::string LogCapture::all() const {
    std::string s;
    for (const auto& l : lines()) s += l + "\n";
    return s;
}

size_t LogCapture::count(const std::string& text) const {
    std::lock_guard<std::mutex> g(m_state->lock);
    size_t n = 0;
    // Counts lines, not occurrences: a line holding the text twice adds one.
    for (const auto& l : m_state->lines)
        if (l.find(text) != std::string::npos) ++n;
    return n;
}

bool LogCapture::waitFor(const std::string& text, long timeoutMs, size_t n) const {
    std::unique_lock<std::mutex> lk(m_state->lock);
    // Lines captured before the call count too. The counting is repeated here because count()
    // would lock the mutex already held.
    return m_state->cv.wait_for(lk, std::chrono::milliseconds(timeoutMs), [&] {
        size_t c = 0;
        for (const auto& l : m_state->lines)
            if (l.find(text) != std::string::npos) ++c;
        return c >= n;
    });
}
