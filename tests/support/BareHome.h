// BareHome: a throw-away installation folder whose settings.ini holds only
// the text a test gives (unlike TempInstallation: no default settings, no
// standard folders unless named), for tests of how code reads settings.
//
//   BareHome home("rpt_xml", "[Reports]\nnDebugLevel=10\n");
//   ... code under test reads settings and writes below home.path() ...
//   home.setSettings("[Reports]\nnDebugLevel=1\n");   // rewritten, re-read
//
// The constructor makes the folder /tmp/<tag>_XXXXXX, the named sub-folders
// and settings.ini, then focuses it (YVPI_Focus::setInstanceHome).  The
// destructor removes the folder; the focus is not moved back (the next
// test's home takes it).
#pragma once

#include <string>
#include <vector>

class BareHome {
public:
    BareHome(const std::string& tag, const std::string& settings, const std::vector<std::string>& folders = {});
    ~BareHome();
    BareHome(const BareHome&) = delete;
    BareHome& operator=(const BareHome&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    // Replaces settings.ini and focuses the folder again, so it is re-read.
    void setSettings(const std::string& settings);

private:
    std::string m_path;
};
