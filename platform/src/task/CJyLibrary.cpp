// The platform's library names (CJyLibrary.h).
#include "CJyLibrary.h"

#include "YVPlatformInfo.h"

std::string CJyLibrary::GetLibraryNameForName(const std::string& name) const {
    (void)m_load;
    // An empty result means refusal.
    if (name.empty() || name.size() > 64) return std::string();
    // These characters exclude '/' and '.', so a name cannot lead out of the base directory; "abc"
    // gives "libabc.so" there.
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-';
        if (!ok) return std::string();
    }
    const std::string base = YVPI_PlatformBase().getBaseHomeDirectory();
    // A relative base would make the path depend on the working directory.
    if (base.empty() || base[0] != '/') return std::string();
    return platform::joinPath(base, "lib" + name + ".so");
}
