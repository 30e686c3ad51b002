// One demo management database for the whole test program: the program's
// shared demo installation (DemoInstallation.h), built once at its default
// database path; it stays focused while the tests run.
#pragma once

#include <string>

#include "TempInstallation.h"

class DemoDatabase {
public:
    // Builds the database on first use; the installation lives until the
    // test program ends.
    static DemoDatabase& get();

    TempInstallation& installation() { return m_inst; }
    const std::string& path() const { return m_path; }
    // Runs SQLite statements on the demo database (test set-up only).
    void exec(const std::string& sql);

private:
    DemoDatabase();
    TempInstallation& m_inst;
    std::string m_path;
};
