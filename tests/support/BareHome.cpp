/*
 * Builds a temporary home folder, writes its settings file and points the platform layer at it,
 * removing the tree on destruction.
 */
#include "BareHome.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "TempInstallation.h"
#include "YVPlatformInfo.h"

BareHome::BareHome(const std::string& tag, const std::string& settings, const std::vector<std::string>& folders) {
    std::string tmpl = "/tmp/" + tag + "_XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) throw std::runtime_error("BareHome: mkdtemp failed");
    m_path = buf.data();
    for (const auto& f : folders) ::mkdir(file(f).c_str(), 0755);
    setSettings(settings);
}

BareHome::~BareHome() { removeTempTree(m_path); }

void BareHome::setSettings(const std::string& settings) {
    {
        // The inner scope closes the stream, so the whole text is on disk before the focus call
        // below.
        std::ofstream out(file("settings.ini"), std::ios::binary | std::ios::trunc);
        out << settings;
    }
    YVPI_Focus::setInstanceHome(m_path);
}
