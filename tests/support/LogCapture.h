// LogCapture: every log line written in the process while it lives (from
// any thread), for tests that check what a job or a fixture logged.
//
//   LogCapture logs;
//   ... run code that logs ...
//   EXPECT_TRUE(logs.contains("Successfully generated report"));
//   EXPECT_EQ(logs.count("retrying"), 2u) << logs.all();
//   ASSERT_TRUE(logs.waitFor("job ended", 30000));   // a readiness wait
#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    // Every line so far, each ended by a newline (for failure messages).
    std::string all() const;
    // Lines containing the text.
    size_t count(const std::string& text) const;
    bool contains(const std::string& text) const { return count(text) > 0; }
    // Waits until at least n lines contain the text; false on time-out.
    bool waitFor(const std::string& text, long timeoutMs, size_t n = 1) const;

private:
    struct State {
        mutable std::mutex lock;
        mutable std::condition_variable cv;
        std::vector<std::string> lines;
    };
    std::shared_ptr<State> m_state;
    std::unique_ptr<class EvDebugObserverHandleHolder> m_handle;
};
