// The platform's library names: the file of a platform library that a
// component loads at run time.
//
//   CJyLibrary lib(false);
//   std::string path = lib.GetLibraryNameForName("EvTaskMgr");
//   void* handle = path.empty() ? nullptr : dlopen(path.c_str(), RTLD_LAZY);
//
// Stand-in: the platform's libraries live in the installation's Base folder
// (YVPI_PlatformBase::getBaseHomeDirectory()) as "lib<name>.so"; the answer is
// that absolute path, whether the file exists or not (the loader then says
// so).  A name that is not one plain component of letters, digits, "_" and
// "-" answers an empty text, so nothing outside Base and no search-path
// lookup of the loader can be named.  The libraries placed there are the
// task-manager stand-in, libEvTaskMgr.so (platform/include/EvTaskMgr.h), and
// the PDF check's poppler reader, libRptPdfPoppler.so
// (service/pdfreader/rptPdfPoppler.h), which platform::prepareInstallation
// links into Base.
#pragma once

#include <string>

class CJyLibrary {
public:
    // The platform's flag of whether the library is loaded at once; the
    // stand-in loads nothing itself.
    explicit CJyLibrary(bool load = false) : m_load(load) {}
    std::string GetLibraryNameForName(const std::string& name) const;

private:
    bool m_load;
};
