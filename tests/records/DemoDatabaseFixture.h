// One demo management database for the whole test program: built once into
// a throw-away installation (its default database path), which stays
// focused while the tests run.
#pragma once

#include <memory>
#include <string>

#include "TempInstallation.h"

class DemoDatabase {
public:
    // Builds the database on first use; the installation lives until the
    // test program ends.
    static DemoDatabase& get();
    ~DemoDatabase();

    TempInstallation& installation() { return *m_inst; }
    const std::string& path() const { return m_path; }
    // Runs SQLite statements on the demo database (test set-up only).
    void exec(const std::string& sql);

private:
    DemoDatabase();
    std::unique_ptr<TempInstallation> m_inst;
    std::string m_path;
};
