// The style-sheet store's name check, on its own: it takes names from
// requesters and has nothing to do with the store's files.
#include "EvReportXSL.h"

bool EvReportXSL::isSafeName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameLength || name[0] == '.') return false;
    for (unsigned char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '_' ||
                  c == '-' || c == '.';
        if (!ok) return false;
    }
    return name.find("..") == std::string::npos;
}
