// What a report may say of a hidden storage policy copy (rptHiddenCopy.h).
#include "rptHiddenCopy.h"

#include "EvLocText.h"
#include "rptConfigRecords.h"

namespace {

constexpr uint32_t kPrimaryCopy = 0x3D00F882;    // "%1 (primary copy)"
constexpr uint32_t kSecondaryCopy = 0x3D00F883;  // "%1 (secondary copy %2)"

// The catalogue text with %1 and %2 replaced by the arguments, each once.
std::string withArgs(std::string format, const std::string& first, const std::string& second) {
    const size_t one = format.find("%1");
    if (one != std::string::npos) format.replace(one, 2, first);
    const size_t two = format.find("%2", one == std::string::npos ? 0 : one + first.size());
    if (two != std::string::npos) format.replace(two, 2, second);
    return format;
}

}  // namespace

int hiddenCopyText(const std::string& hidden, long long copyId, long localeId, std::string& text) {
    text = hidden;
    if (hidden.empty() || copyId <= 0 || copyId > 0x7FFFFFFF) return 0;  // no copy has such an id
    rptcfg::PolicyCopy copy;
    const int rc = rptcfg::getCopy(static_cast<int>(copyId), copy);
    if (rc != 0 || copy.copy < 1) return rc;
    const int locale = static_cast<int>(localeId);
    text = copy.copy == 1 ? withArgs(EvLocTextString(kPrimaryCopy, locale), hidden, std::string())
                          : withArgs(EvLocTextString(kSecondaryCopy, locale), hidden, std::to_string(copy.copy));
    return 0;
}
