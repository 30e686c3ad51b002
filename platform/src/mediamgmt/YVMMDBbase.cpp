// Media-management texts (stand-in over the message catalogue).
#include "YVMMDBbase.h"

#include "EvLocText.h"

namespace {
// Turns numeric status, reason and device-type codes into message-catalogue texts for a given
// locale. Each conversion has two stages: a MessageId method picks a catalogue id from the code
// alone, then a String method looks that id up and, except for the volume status, puts the code in
// place of "%1". A code outside the known range gets a catch-all id instead of an error. The
// methods share no state apart from m_status, the buffer behind the volume status text.
constexpr unsigned kUnknownStatus = 0x3D00022B;
constexpr unsigned kFullReasonBase = 0x3D00E630;
constexpr unsigned kFullReasonOther = 0x3D00E62F;
constexpr unsigned kFullReasonJob = 0x3D00E62E;
constexpr unsigned kStatusReasonBase = 0x3D00E610;
constexpr unsigned kStatusReasonOther = 0x3D00E60F;
constexpr unsigned kLibraryReasonBase = 0x3D00E650;
constexpr unsigned kMountPathReasonBase = 0x3D00E670;
constexpr unsigned kDriveReasonBase = 0x3D00E690;
constexpr unsigned kCloudTypeBase = 0x3D00E6B0;
constexpr unsigned kMediaAgentReasonBase = 0x3D00EC81;
constexpr unsigned kIndexCacheReasonBase = 0x3D00EC91;
constexpr unsigned kAccessPathReasonBase = 0x3D00ECA1;

// Codes 0-8 have a text of their own at base + code (0: nothing to report);
// any other code the text at base - 1, which shows the code.
unsigned reasonId(unsigned base, int code) {
    // The range test comes before the cast, so a negative code is not turned into a huge offset.
    // With base 0x3D00E650, code 3 gives 0x3D00E653, while 9 and -1 both give 0x3D00E64F.
    return code >= 0 && code <= 8 ? base + static_cast<unsigned>(code) : base - 1;
}

// "%1" of a catalogue text replaced by a value.
std::string withValue(unsigned id, const std::string& value, int locale) {
    std::string text = EvLocTextString(id, locale);
    // Replaces the first "%1" alone; a text without one is returned unchanged, so a catalogue
    // entry need not show its value.
    const size_t at = text.find("%1");
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}
}  // namespace

// The ids do not rise with the flags (7 maps to 0x3D000224, between the ids of 2 and 3), so this
// has to stay a table.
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

// Unlike in reasonId, code 0 has no text of its own here and goes to kFullReasonOther; code 1
// gives 0x3D00E631 and code 8 gives 0x3D00E638.
unsigned YVMMDBbase::volumeFullReasonMessageId(int code) {
    return code >= 1 && code <= 8 ? kFullReasonBase + static_cast<unsigned>(code) : kFullReasonOther;
}

unsigned YVMMDBbase::mediaStatusReasonMessageId(int code) {
    return code >= 1 && code <= 8 ? kStatusReasonBase + static_cast<unsigned>(code) : kStatusReasonOther;
}

unsigned YVMMDBbase::libraryStatusReasonMessageId(int code) { return reasonId(kLibraryReasonBase, code); }

unsigned YVMMDBbase::mountPathOfflineMessageId(int code) { return reasonId(kMountPathReasonBase, code); }

unsigned YVMMDBbase::driveOfflineMessageId(int code) { return reasonId(kDriveReasonBase, code); }

unsigned YVMMDBbase::mediaAgentOfflineMessageId(int code) { return reasonId(kMediaAgentReasonBase, code); }

unsigned YVMMDBbase::indexCacheOfflineMessageId(int code) { return reasonId(kIndexCacheReasonBase, code); }

unsigned YVMMDBbase::indexAccessPathOfflineMessageId(int code) { return reasonId(kAccessPathReasonBase, code); }

unsigned YVMMDBbase::cloudTypeMessageId(int deviceType) {
    // The type is added unshifted, so the ids run from 0x3D00E6B2 to 0x3D00E6B9; type 1 falls to
    // 0x3D00E6AF like the other unlisted types.
    return deviceType >= 2 && deviceType <= 9 ? kCloudTypeBase + static_cast<unsigned>(deviceType)
                                              : kCloudTypeBase - 1;
}

void YVMMDBbase::getLibraryStatusReasonString(int reason, std::string& text, int& /*code*/, int locale) {
    text = withValue(libraryStatusReasonMessageId(reason), std::to_string(reason), locale);
}

void YVMMDBbase::getMountPathOfflineString(int reason, std::string& text, int& /*code*/, int locale) {
    text = withValue(mountPathOfflineMessageId(reason), std::to_string(reason), locale);
}

void YVMMDBbase::getDriveOfflineString(int reason, std::string& text, int& /*code*/, int locale) {
    text = withValue(driveOfflineMessageId(reason), std::to_string(reason), locale);
}

void YVMMDBbase::getMediaAgentOfflineString(int reason, std::string& text, int& /*count*/, int locale) {
    text = withValue(mediaAgentOfflineMessageId(reason), std::to_string(reason), locale);
}

void YVMMDBbase::getIndexCacheOfflineString(int reason, std::string& text, int locale) {
    text = withValue(indexCacheOfflineMessageId(reason), std::to_string(reason), locale);
}

void YVMMDBbase::getIndexAccessPathOfflineString(int reason, std::string& text, int locale) {
    text = withValue(indexAccessPathOfflineMessageId(reason), std::to_string(reason), locale);
}

std::string YVMMDBbase::getCloudTypeString(int deviceType, int locale) {
    return withValue(cloudTypeMessageId(deviceType), std::to_string(deviceType), locale);
}

const char* YVMMDBbase::getVolumeStatusString(VolumeFlags flags, unsigned long locale) {
    // Kept in m_status because the caller gets a bare pointer. It holds until the next call on
    // this object replaces the text, so a caller that needs it longer must copy it.
    m_status = EvLocTextString(volumeStatusMessageId(static_cast<int>(flags)), static_cast<int>(locale));
    return m_status.c_str();
}

void YVMMDBbase::getVolumeFullReasonString(int code, std::string& text, long long jobId, int /*time*/, int locale) {
    text = withValue(volumeFullReasonMessageId(code), std::to_string(code), locale);
    // A job id of 0 or less adds nothing; job 42 adds the kFullReasonJob text in brackets, with 42
    // in place of its "%1".
    if (jobId > 0) text += " (" + withValue(kFullReasonJob, std::to_string(jobId), locale) + ")";
}

void YVMMDBbase::getMediaStatusReasonString(MediaStatusReason code, std::string& text, int& /*unused*/, int locale) {
    text =
        withValue(mediaStatusReasonMessageId(static_cast<int>(code)), std::to_string(static_cast<int>(code)), locale);
}
