// Small records of the platform with value semantics: what report code
// fills and passes on, and the few helpers they carry.
//
//   AppIdInfo            ids of one application (nine 64-bit ids, three
//                        names, a 32-bit value); copies are deep
//   remoteClientInfo_t   a remote client (a 64-bit id, two names, two 32-bit
//                        values); copies are deep
//   yvsFilexferRequest   a file-transfer request, all zero after
//                        construction; texts of 1,024 bytes are terminated
//   _YVS_FILE_COPY_INFO  a header and a yvsFilexferRequest, zero-filled
//   FXFile::CFileData    one directory entry: name, full path, attribute,
//                        size and time words (0 after construction)
//   YVMCConfig           two maps, a vector and a word, all empty or 0; the
//                        parameters and the configuration-string queries
//   FXString::ToString   a copy of the text
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct AppIdInfo {
    int64_t commCellId = 0;
    int64_t clientId = 0;
    int64_t appTypeId = 0;
    int64_t instanceId = 0;
    int64_t backupSetId = 0;
    int64_t subclientId = 0;
    int64_t clientGroupId = 0;
    int64_t storagePolicyId = 0;
    int64_t copyId = 0;
    std::string clientName;
    std::string instanceName;
    std::string subclientName;
    int32_t flags = 0;
};

struct remoteClientInfo_t {
    int64_t clientId = 0;
    std::string clientName;
    std::string hostName;
    int32_t port = 0;
    int32_t flags = 0;
};

struct yvsFilexferRequest {
    static constexpr size_t kTextSize = 1024;
    char sourcePath[kTextSize];
    char destinationPath[kTextSize];
    uint64_t flags;
    int32_t operation;
    int32_t status;
    int32_t reserved;
    char userName[kTextSize];
    uint64_t offset;
    uint64_t length;
    uint64_t jobId;

    yvsFilexferRequest();
    // Copies text into one of the texts above, cut to kTextSize - 1 bytes
    // without splitting a UTF-8 character; always terminated.
    static void setText(char (&field)[kTextSize], const std::string& text);
};

struct _YVS_FILE_COPY_INFO {
    uint32_t headerSize;
    uint32_t version;
    uint64_t headerFlags;
    yvsFilexferRequest request;

    _YVS_FILE_COPY_INFO();
};

namespace FXFile {
class CFileData {
public:
    std::string fileName;
    std::string fullPath;
    uint32_t attributes = 0;
    uint64_t size = 0;
    int64_t time = 0;
    const std::string& getFileNameAsString() const { return fileName; }
};
}  // namespace FXFile

// The media-management configuration holder.  SetConfigParm keeps a
// parameter's value under its name (in settings).  The four queries read the
// configuration string, the parameter "_LOG_Configuration String": items
// "Key=Value" separated by ";" (blanks around keys and values ignored, keys
// compared without regard to case, a later item overriding an earlier one).
// A query answers yes when its key's value is a decimal number other than 0
// or "yes"/"true" (any case); anything else, a missing key or no string
// answers no.  Keys:
//   CfgStr_IsPrevIES            "PrevIES"            the previous inventory
//                                                     is used at start-up
//   CfgStr_IsPeriodicMBCheck    "PeriodicMBCheck"    mail slots checked
//                                                     periodically
//   CfgStr_IsDisableAutoImport  "DisableAutoImport"  no automatic import from
//                                                     the mail slots
//   CfgStr_IsOpenMB             "OpenMB"             mail slots left open
struct YVMCConfig {
    std::map<std::string, std::string> settings;
    std::map<std::string, std::string> properties;
    std::vector<std::string> entries;
    uint32_t flags = 0;

    static constexpr const char* kConfigurationString = "_LOG_Configuration String";
    void SetConfigParm(const std::string& name, const std::string& value) { settings[name] = value; }
    void CfgStr_IsPrevIES(bool& answer) const { answer = configFlag("PrevIES"); }
    void CfgStr_IsPeriodicMBCheck(bool& answer) const { answer = configFlag("PeriodicMBCheck"); }
    void CfgStr_IsDisableAutoImport(bool& answer) const { answer = configFlag("DisableAutoImport"); }
    void CfgStr_IsOpenMB(bool& answer) const { answer = configFlag("OpenMB"); }

private:
    bool configFlag(const char* key) const;
};

namespace FXString {
inline std::string ToString(std::string text) { return text; }
}  // namespace FXString
