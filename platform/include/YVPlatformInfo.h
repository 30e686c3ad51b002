// Platform information and settings.
//
// An installation ("instance home") is one folder holding settings.ini, the
// software directory with its "Reports" folder, the base home directory, the
// log folder and, for the embedded back end, the management database.
// settings.ini is an INI file: "[Section]" lines and "name=value" lines.
//
// The focus names the installation every reader works on.  The host (or a
// test) sets it once with YVPI_Focus::setInstanceHome(); without that, the
// environment variable RPT_HOME is used.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class YVPI_Focus {
public:
    // The installation's folder; empty when none is known.
    static const char* getFocus();
    // Sets the focus for the whole process and re-reads settings.ini.
    static void setInstanceHome(const std::string& home);
    // Re-applies a focus (the platform keeps one per process here).
    static int setFocus(const char* focus);
};

class YVPlatformInfo {
public:
    YVPlatformInfo();
    int setFocus(const char* focus);

    // Numbers: non-zero result when the setting exists; *value is written
    // only then, so a caller's preset default survives a missing setting.
    int getNumber(const char* section, const char* name, unsigned long long* value);
    int getNumber(const char* section, const char* name, unsigned* value);
    int getNumber(const char* section, const char* name, long* value);
    int getNumber(const char* section, const char* name, int* value);
    // A whole number with its range, for a setting whose value the code
    // can carry only within [min, max]: decimal digits, a leading "-"
    // allowed, nothing else.  Absent or empty: fallback, true.  Within the
    // range: the number, true.  Above max (however many digits): max, true.
    // Below min, or not a whole number: refused, fallback, false; the caller
    // says what a refusal means in `refused` ("2 is used", "the service does
    // not start").  A value not taken as written is logged (error) with the
    // section, the setting, the text, the range and what follows, so that a
    // setting is never wrapped or cut without a word.
    bool getNumberInRange(const char* section, const char* name, long long min, long long max, long long fallback,
                          long long& value, const char* refused);
    // Text: non-zero when present; value untouched otherwise.
    int getString(const char* section, const char* name, std::string& value);
    // Changes whenever settings.ini is read again (setInstanceHome): a
    // reader that keeps a value it read may keep it while this stays.
    static unsigned long long settingsGeneration();

private:
    std::string m_focus;
};

// Installation paths and identity.
class YVPI_PlatformBase {
public:
    YVPI_PlatformBase();
    int setFocus(const char* focus);
    // [Platform] "dSoftwareDir", default: the instance home.
    std::string getSoftwareDirectory() const;
    // [Platform] "dBaseHome", default: <software directory>/Base.
    std::string getBaseHomeDirectory() const;
    // [Platform] "dLogFilesDir", default: <instance home>/Log Files.
    std::string getLogDirectory() const;
    // [Platform] "sVersion", default "11.0.0".
    std::string getVersion() const;
};

// The management server ("DeroVazez") this installation belongs to.
class YVPI_DeroVazezr {
public:
    YVPI_DeroVazezr();
    int setFocus(const char* focus);              // non-zero on success
    int invalidYVPlatform() const;                // zero for a valid platform
    const char* getDeroVazezrHostName() const;    // null when unknown
    const char* getDeroVazezrClientName() const;  // null when unknown
private:
    bool m_focused = false;
    std::string m_host;
    std::string m_client;
};

class YVPI_EventManager {
public:
    int setFocus(const char* focus);
    // [EventManager] "nSocketTimeout" in seconds, default 300.
    unsigned getSocketTimeout() const;

private:
    YVPlatformInfo m_info;
};

namespace platform {
// Folder of the shipped resources (catalogue, style sheets): [Platform]
// "dResourceDir", default the resources/ folder of the source tree.
std::string resourceDirectory();
// Joins two path parts with one '/'.
std::string joinPath(const std::string& a, const std::string& b);
// Reads a whole file, byte for byte, into out; false (out untouched) when
// the file cannot be opened.
bool readWholeFile(const std::string& path, std::string& out);
// The names of the files of a folder that end with suffix, sorted; false
// when the folder cannot be read.
bool filesEndingWith(const std::string& dir, const std::string& suffix, std::vector<std::string>& names);
// Creates a folder and its missing parents (mode 0755); true when the
// folder exists afterwards, else false with the reason in *error.
bool makeFolders(const std::string& path, std::string* error = nullptr);

// The settings.ini that a new installation at home starts with: working
// defaults for [Platform] (paths), [DeroVazez] (management server host and
// client name: this machine), [Reports] and an empty [Database] section for
// the database layer's keys.
std::string defaultSettingsText(const std::string& home, const std::string& reportInfoSpool = std::string());
// Makes home an installation when it is not one yet: creates the folder,
// "Reports", "Log Files" and "Base", and settings.ini with the defaults above
// (an existing settings.ini is left as it is; a new one is readable by the
// owner only, since it may come to hold database credentials).  A new
// settings.ini points the report-information client at reportInfoSpool when
// one is given ([Reports] "dReportInfoSpoolDir").  Base gets the platform
// libraries the server loads at run time: "libEvTaskMgr.so", a link to the
// task-manager stand-in built with the server, "libRptPdfPoppler.so", the
// PDF check's poppler reader, and "rptpdfread", the program the PDF check
// reads a PDF in (each made again when it leads nowhere).
// False, with a reason in *error, when something cannot be created.
bool prepareInstallation(const std::string& home, std::string* error = nullptr,
                         const std::string& reportInfoSpool = std::string());
}  // namespace platform
