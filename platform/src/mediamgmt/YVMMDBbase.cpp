// Media-management texts (stand-in over the message catalogue).
#include "YVMMDBbase.h"

#include "EvLocText.h"

namespace {
constexpr unsigned kUnknownStatus = 0x3D00022B;
constexpr unsigned kFullReasonBase = 0x3D00E630;
constexpr unsigned kFullReasonOther = 0x3D00E62F;
constexpr unsigned kFullReasonJob = 0x3D00E62E;
constexpr unsigned kStatusReasonBase = 0x3D00E610;
constexpr unsigned kStatusReasonOther = 0x3D00E60F;

// "%1" of a catalogue text replaced by a value.
std::string withValue(unsigned id, const std::string& value, int locale) {
    std::string text = EvLocTextString(id, locale);
    const size_t at = text.find("%1");
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}
}  // namespace

unsigned YVMMDBbase::volumeStatusMessageId(int flags) {
    switch (flags) {
        case 1: return 0x3D000222;
        case 2: return 0x3D000223;
        case 3: return 0x3D000225;
        case 4: return 0x3D000226;
        case 5: return 0x3D000227;
        case 6: return 0x3D00022A;
        case 7: return 0x3D000224;
        case 8: return 0x3D00022F;
        default: return kUnknownStatus;
    }
}

unsigned YVMMDBbase::volumeFullReasonMessageId(int code) {
    return code >= 1 && code <= 8 ? kFullReasonBase + static_cast<unsigned>(code) : kFullReasonOther;
}

unsigned YVMMDBbase::mediaStatusReasonMessageId(int code) {
    return code >= 1 && code <= 8 ? kStatusReasonBase + static_cast<unsigned>(code) : kStatusReasonOther;
}

const char* YVMMDBbase::getVolumeStatusString(VolumeFlags flags, unsigned long locale) {
    m_status = EvLocTextString(volumeStatusMessageId(static_cast<int>(flags)), static_cast<int>(locale));
    return m_status.c_str();
}

void YVMMDBbase::getVolumeFullReasonString(int code, std::string& text, long long jobId, int /*time*/, int locale) {
    text = withValue(volumeFullReasonMessageId(code), std::to_string(code), locale);
    if (jobId > 0) text += " (" + withValue(kFullReasonJob, std::to_string(jobId), locale) + ")";
}

void YVMMDBbase::getMediaStatusReasonString(MediaStatusReason code, std::string& text, int& /*unused*/, int locale) {
    text =
        withValue(mediaStatusReasonMessageId(static_cast<int>(code)), std::to_string(static_cast<int>(code)), locale);
}
