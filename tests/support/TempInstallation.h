// TempInstallation: a throw-away report server installation for tests.
//
//   TempInstallation inst;                      // /tmp/rpt-test-XXXXXX, focused
//   inst.setSetting("Reports", "nDebugLevel", "6");
//   inst.writeFile("Reports/old.html", "...");
//   ... run code that reads settings, writes logs and reports ...
//   EXPECT_NE(inst.readLog().find("..."), std::string::npos);
//
// What it makes (the same layout as platform::prepareInstallation and the
// host): the folder, settings.ini with the default settings
// (platform::defaultSettingsText), and the folders "Reports", "Log Files" and
// "Base".  The constructor makes it the process's installation
// (YVPI_Focus::setInstanceHome), so every settings reader, log and lock of
// the platform works on it.  The destructor removes the folder (set the
// environment variable RPT_KEEP_TEMP=1 to keep it for a post-mortem) and
// gives the focus back to the installation that was focused before.
//
// Settings: setSetting / removeSetting rewrite settings.ini and re-read it
// at once.  Catalogue: addCatalogueText switches the installation to a
// private resource folder (a copy of the shipped catalogue under
// "<home>/resources", via [Platform] dResourceDir) and adds the text there,
// so tests can add message ids without touching the shipped files.
//
// Not thread-safe; one TempInstallation at a time per process (the focus is
// process-wide).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Removes a file, or a folder with everything below it (links are removed,
// not followed); nothing when the path is missing.
void removeTempTree(const std::string& path);

class TempInstallation {
public:
    // tag: start of the folder name, for recognising leftovers.
    explicit TempInstallation(const std::string& tag = "rpt-test");
    ~TempInstallation();
    TempInstallation(const TempInstallation&) = delete;
    TempInstallation& operator=(const TempInstallation&) = delete;

    const std::string& home() const { return m_home; }
    // home joined with a relative path.
    std::string path(const std::string& relative) const;
    std::string reportsDir() const { return path("Reports"); }
    std::string logDir() const { return path("Log Files"); }
    std::string baseDir() const { return path("Base"); }

    // settings.ini: sets (adds or replaces) or removes one value; the file is
    // re-read at once.
    void setSetting(const std::string& section, const std::string& name, const std::string& value);
    void removeSetting(const std::string& section, const std::string& name);
    std::string settingsText() const;

    // Files below home (folders are created as needed).
    void writeFile(const std::string& relative, const std::string& content) const;
    std::string readFile(const std::string& relative) const;  // "" when missing
    bool exists(const std::string& relative) const;
    // Names of the entries of a folder below home, sorted.
    std::vector<std::string> list(const std::string& relative) const;

    // A log file of the installation ("" when missing).
    std::string readLog(const std::string& fileName = "ReportServer.log") const;

    // Adds (or replaces) a catalogue text for locale folder "en", "de", ...
    void addCatalogueText(uint32_t messageId, const std::string& text, const std::string& locale = "en");

private:
    void writeSettings();
    void ensureOwnResources();

    std::string m_home;
    std::string m_previousHome;
    std::vector<std::string> m_lines;  // settings.ini
    bool m_ownResources = false;
};
