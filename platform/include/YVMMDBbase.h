// Media-management texts: the status of a volume, why a volume became full
// and why a medium got its status, in a report's locale.
//
// Stand-in: the platform's media-management library holds these texts in its
// own tables; here they are catalogue texts (resources/catalogue/<locale>/
// media.txt) chosen by code:
//
//   getVolumeStatusString(VolumeFlags)     1 0x3D000222 active, 2 0x3D000223 full,
//                                          3 0x3D000225 bad, 4 0x3D000226 deprecated,
//                                          5 0x3D000227 spare, 6 0x3D00022A retired,
//                                          7 0x3D000224 appendable, 8 0x3D00022F in use,
//                                          any other 0x3D00022B unknown
//   getVolumeFullReasonString(code)        1-8: 0x3D00E630 + code, any other
//                                          0x3D00E62F with the code
//   getMediaStatusReasonString(code)       1-8: 0x3D00E610 + code, any other
//                                          0x3D00E60F with the code
//
// A volume-full reason with a job id above 0 is followed by the job's text
// 0x3D00E62E ("job %1").  The contract is the platform's: the status text is
// never null and stays valid for the object's life; the reason texts replace
// the caller's string.
#pragma once

#include <string>

enum VolumeFlags : int {};
enum MediaStatusReason : int {};

// One medium whose bar code more than one medium carries (filled by later
// lookups).
struct DuplicateBarcodeInfo {
    char barCode[256] = {};
    char libraryName[128] = {};
    char locationName[64] = {};
};

class YVMMDBbase {
public:
    YVMMDBbase() = default;
    virtual ~YVMMDBbase() = default;

    const char* getVolumeStatusString(VolumeFlags flags, unsigned long locale);
    void getVolumeFullReasonString(int code, std::string& text, long long jobId, int time, int locale);
    void getMediaStatusReasonString(MediaStatusReason code, std::string& text, int& unused, int locale);

    // Message id of each text, for tests and the catalogue check.
    static unsigned volumeStatusMessageId(int flags);
    static unsigned volumeFullReasonMessageId(int code);
    static unsigned mediaStatusReasonMessageId(int code);

private:
    std::string m_status;
};
