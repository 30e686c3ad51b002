// Media-management texts: the status of a volume, why a volume became full,
// why a medium got its status, why a library, mount path or drive is not
// usable and the names of cloud storage types, in a report's locale.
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
//   getLibraryStatusReasonString(code)     0-8: 0x3D00E650 + code, any other
//                                          0x3D00E64F with the code
//   getMountPathOfflineString(code)        0-8: 0x3D00E670 + code, any other
//                                          0x3D00E66F with the code
//   getDriveOfflineString(code)            0-8: 0x3D00E690 + code, any other
//                                          0x3D00E68F with the code
//   getCloudTypeString(deviceType)         2-9: 0x3D00E6B0 + type, any other
//                                          0x3D00E6AF with the type
//   getMediaAgentOfflineString(code)       0-8: 0x3D00EC81 + code, any other
//                                          0x3D00EC80 with the code
//   getIndexCacheOfflineString(code)       0-8: 0x3D00EC91 + code, any other
//                                          0x3D00EC90 with the code
//   getIndexAccessPathOfflineString(code)  0-8: 0x3D00ECA1 + code, any other
//                                          0x3D00ECA0 with the code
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

    // Why a library, a mount path or a drive is not usable, and the name of a
    // cloud storage type: the text replaces the caller's string (code is
    // not used).
    void getLibraryStatusReasonString(int reason, std::string& text, int& code, int locale);
    void getMountPathOfflineString(int reason, std::string& text, int& code, int locale);
    void getDriveOfflineString(int reason, std::string& text, int& code, int locale);
    std::string getCloudTypeString(int deviceType, int locale);
    // Why a media agent, an index cache or one of its access paths is
    // offline: the text replaces the caller's string (count is not used).
    void getMediaAgentOfflineString(int reason, std::string& text, int& count, int locale);
    void getIndexCacheOfflineString(int reason, std::string& text, int locale);
    void getIndexAccessPathOfflineString(int reason, std::string& text, int locale);

    // Message id of each text, for tests and the catalogue check.
    static unsigned volumeStatusMessageId(int flags);
    static unsigned volumeFullReasonMessageId(int code);
    static unsigned mediaStatusReasonMessageId(int code);
    static unsigned libraryStatusReasonMessageId(int code);
    static unsigned mountPathOfflineMessageId(int code);
    static unsigned driveOfflineMessageId(int code);
    static unsigned cloudTypeMessageId(int deviceType);
    static unsigned mediaAgentOfflineMessageId(int code);
    static unsigned indexCacheOfflineMessageId(int code);
    static unsigned indexAccessPathOfflineMessageId(int code);

private:
    std::string m_status;
};
