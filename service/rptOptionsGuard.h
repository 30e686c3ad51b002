// Restores a job's stored options on every way out of a scope.
//
// The end-user-security road and the client owners report rewrite the
// job's stored options several times.  The guard remembers the options text
// that was actually read at the start (remember()) and, once a rewrite is
// about to be stored (arm()), stores that text back when restore() is
// called or, at the latest, when the guard ends: after a return, a break or
// an exception alike.  What was never read is never written: a guard
// without remember() stores nothing, so a failure before the options were
// read cannot wipe them.
//
//   RptOptionsGuard guard([&](const std::string& xml) { return store(xml); });
//   guard.remember(optionsAsRead);
//   ...
//   guard.arm();                  // before every store of a rewrite
//   store(rewritten);
//   ...
//   if (guard.restore() != 0) ... // explicit end: the store's result
//
// The store function returns 0 on success.  restore() stores at most once
// per arm(); a guard that restored and is armed again stores again.  The
// destructor never throws: a store that throws there is swallowed (and the
// outcome is then in restoreFailed()).
#pragma once

#include <functional>
#include <string>
#include <utility>

class RptOptionsGuard {
public:
    using Store = std::function<int(const std::string&)>;

    explicit RptOptionsGuard(Store store) : m_store(std::move(store)) {}
    ~RptOptionsGuard() {
        try {
            restore();
        } catch (...) {
            m_failed = true;
        }
    }
    RptOptionsGuard(const RptOptionsGuard&) = delete;
    RptOptionsGuard& operator=(const RptOptionsGuard&) = delete;

    // The options text as read from the database.
    void remember(const std::string& text) {
        m_original = text;
        m_read = true;
    }
    bool wasRead() const { return m_read; }
    const std::string& original() const { return m_original; }

    // A rewrite is about to be stored: from now on the original is owed.
    void arm() { m_armed = true; }
    // Nothing was stored after all (only right when no store was tried).
    void disarm() { m_armed = false; }
    bool armed() const { return m_armed; }

    // Stores the original back when armed and read; 0 when nothing was owed
    // or the store succeeded, else the store's result.
    int restore() {
        if (!m_armed || !m_read) {
            m_armed = false;
            return 0;
        }
        m_armed = false;
        int rc = m_store ? m_store(m_original) : 0;
        if (rc != 0) m_failed = true;
        return rc;
    }
    bool restoreFailed() const { return m_failed; }

private:
    Store m_store;
    std::string m_original;
    bool m_read = false;
    bool m_armed = false;
    bool m_failed = false;
};
