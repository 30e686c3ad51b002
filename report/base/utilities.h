// The library's utility unit, offered to other modules of the platform:
// string/number conversions, splitting, trimming, a reversible escaping of
// one reserved character, UTF-8/UTF-16 conversions, version parsing, a
// database time stamp as calendar time, a password holder over the
// platform's codec, and agent/client helpers with a per-thread slot in System
// V shared memory that hands an API request id from one call to a later one
// on the same thread.
//
// Everything here keeps no state between calls except StringParser,
// PasswordWrapper and AppMgrShmUtil, which work on their own object.
#pragma once

#include <sqltypes.h>  // tagTIMESTAMP_STRUCT (ODBC)

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "YVSharedMemUtil.h"

// ---------------------------------------------------------------------------
// Conversions between texts and numbers.  fromString/fromHexString leave the
// variable as it was when the text holds no value of the format; toString /
// toHexString replace the whole output string.
// ---------------------------------------------------------------------------
class BasicConversion {
public:
    // false for an empty text, a text that begins with '0', or exactly "false".
    static void fromString(bool& value, const std::string& text);
    // The first byte; 0 for an empty text.
    static void fromString(char& value, const std::string& text);
    static void fromString(unsigned char& value, const std::string& text);
    static void fromString(short& value, const std::string& text);
    static void fromString(unsigned short& value, const std::string& text);
    static void fromString(int& value, const std::string& text);
    static void fromString(unsigned int& value, const std::string& text);
    static void fromString(long& value, const std::string& text);
    static void fromString(unsigned long& value, const std::string& text);
    static void fromString(long long& value, const std::string& text);
    static void fromString(unsigned long long& value, const std::string& text);
    static void fromString(float& value, const std::string& text);
    static void fromString(double& value, const std::string& text);

    static void fromHexString(unsigned short& value, const std::string& text);
    static void fromHexString(unsigned int& value, const std::string& text);
    static void fromHexString(unsigned long& value, const std::string& text);
    static void fromHexString(long long& value, const std::string& text);
    static void fromHexString(unsigned long long& value, const std::string& text);

    static void toString(bool value, std::string& out);  // "1" / "0"
    static void toString(char value, std::string& out);  // the character; 0 gives ""
    static void toString(unsigned char value, std::string& out);
    static void toString(short value, std::string& out);
    static void toString(unsigned short value, std::string& out);
    static void toString(int value, std::string& out);
    static void toString(unsigned int value, std::string& out);
    static void toString(long value, std::string& out);
    static void toString(unsigned long value, std::string& out);
    static void toString(long long value, std::string& out);
    static void toString(unsigned long long value, std::string& out);
    // "%f" (six decimals); the whole text, however large the value.
    static void toString(float value, std::string& out);
    static void toString(double value, std::string& out);

    static void toHexString(unsigned short value, std::string& out);  // "0x%hx"
    static void toHexString(unsigned int value, std::string& out);
    static void toHexString(unsigned long value, std::string& out);
    static void toHexString(long long value, std::string& out);
    static void toHexString(unsigned long long value, std::string& out);
};

// The match test that finds the n-th delimiter of a text.
class NthDelimiter {
public:
    NthDelimiter(int n, char delimiter) : m_n(n), m_delimiter(delimiter) {}
    // n 0: true at once; else true at the delimiter that makes the count n.
    bool operator()(char c);

private:
    int m_count = 0;
    int m_n;
    char m_delimiter;
};

class StringParser {
public:
    StringParser(const std::string& text, char delimiter) : m_text(text), m_delimiter(delimiter) {}
    // Appends the pieces of the text (empty pieces included; an empty text
    // gives none), then empty strings until this call appended at least
    // minimum entries.  The list is not cleared first.
    std::vector<std::string>& getComponents(int minimum = 0);
    std::vector<std::string>& components() { return m_components; }

private:
    std::string m_text;
    char m_delimiter;
    std::vector<std::string> m_components;
};

// Removes leading and trailing ASCII white space in place; bytes from 0x80
// up are never removed.
void trimWhiteSpace(std::string& text);

// Reversible escaping: the reserved character becomes escape + '1', the
// escape character escape + '2'; an empty text becomes one backtick and a
// leading backtick is doubled.  Decoding reverses it; a trailing escape
// character without a following character is kept as it is.
std::string& transform_string_encode(std::string& text, char reserved, char escape);
std::string& transform_string_decode(std::string& text, char reserved, char escape);

// ---------------------------------------------------------------------------
// UTF-8 and UTF-16
// ---------------------------------------------------------------------------
typedef uint8_t UTF8;
typedef uint16_t UTF16;
typedef uint32_t UTF32;

enum ConversionResult { conversionOK = 0, sourceExhausted = 1, targetExhausted = 2, sourceIllegal = 3 };
enum ConversionFlags { strictConversion = 0, lenientConversion = 1 };

// True when source[0..length) is one legal UTF-8 sequence (length 1 to 4).
bool isLegalUTF8(const UTF8* source, int length);
// Convert and advance both pointers past what was converted.
ConversionResult ConvertUTF8toUTF16(const UTF8** sourceStart, const UTF8* sourceEnd, UTF16** targetStart,
                                    UTF16* targetEnd, ConversionFlags flags);
ConversionResult ConvertUTF16toUTF8(const UTF16** sourceStart, const UTF16* sourceEnd, UTF8** targetStart,
                                    UTF8* targetEnd, ConversionFlags flags);

// Wide strings hold UTF-16 code units, one per wide character.  0 on
// success, -11111 when a work buffer cannot be had, -33333 when the text
// does not convert; the output is unchanged on failure.
int unicodeToUtf8(const std::wstring& in, std::string& out);
int utf8ToUnicode(const std::string& in, std::wstring& out);
// Returns the text unchanged.
std::string StringToWString(std::string text);

// Service pack and hot-fix pack of a version text ("SP12 HPK3", "11.20.3",
// "SP12a"); both 0 when the text names none.
void ParseSPVersionInfo(std::string version, int& servicePack, int& hotfixPack);

// Local midnight at the start of the stamp's date (mktime; -1 when the date
// cannot be represented).
time_t AppTimeStampTotime_t(const tagTIMESTAMP_STRUCT* stamp);

// ---------------------------------------------------------------------------
// A password passed through the platform's codec (YVPassword).  Each
// operation returns a pointer to its result, valid until the next operation
// or the wrapper's end, or null on failure.  The text and the result are
// wiped when the wrapper goes away.
// ---------------------------------------------------------------------------
class PasswordWrapper {
public:
    explicit PasswordWrapper(const std::string& text) { init(text); }
    explicit PasswordWrapper(const char* text) { init(text ? std::string(text) : std::string()); }
    ~PasswordWrapper();
    PasswordWrapper(const PasswordWrapper&) = delete;
    PasswordWrapper& operator=(const PasswordWrapper&) = delete;

    void init(const std::string& text);
    // The stored (encrypted) form of the clear text held.
    const char* encrypt();
    // The clear text of the stored form held.
    const char* decrypt();
    const char* strongEncrypt();
    // The stored form of the password held: the text itself when it is a
    // valid stored form, else its encryption.  The mode is passed through
    // and selects nothing in this codec.
    const char* getEncPassword(unsigned long mode);

private:
    std::string m_text;
    char m_result[2049] = {0};
};

// ---------------------------------------------------------------------------
// Agents and clients
// ---------------------------------------------------------------------------
bool IsUnixTypeFS(unsigned long appType);
int GetSCPiDAType(unsigned long appType);
bool IsBackupSetCaseSensitive(unsigned long appType);

// The platform's client and instance lookups used by
// getDefaultNumberofBackupStreams.  Each returns 0 on success.  The default
// asks the platform (ClientProperties, YVClient, DistributedClusterInstance,
// CloudAppsInstance of YVAgentInfo.h / YVClient.h: the management
// database); a test may install others with setAgentInfoLookups.
class AgentInfoLookups {
public:
    virtual ~AgentInfoLookups() = default;
    virtual int getVersionInfo(int clientId, std::string& version, void* context);
    virtual int isNASClient(int clientId, bool& isNas);
    virtual int isNonNDMPClient(int clientId, bool& isNonNdmp);
    virtual int getClusterType(int instanceId, int& type, void* context);
    virtual int getInstanceType(int instanceId, int& type, void* context);
};
// Installs the lookups (null: the default); returns the previous ones.
AgentInfoLookups* setAgentInfoLookups(AgentInfoLookups* lookups);

// Default number of backup streams of an agent: 4, 5, 2, 0 or -1.
int getDefaultNumberofBackupStreams(int appType, int clientId, int instanceId, void* context);

// True when requests go through the cloud application manager: the machine
// is a cloud laptop client ([Base] "nCloudLaptopClient" not 0) and cloud
// caching is not disabled ([Orvanta] "sDisableCloudCaching" present and 0).
bool isCloudLaptopPlatform();

// The per-thread request-id slot: a 4-byte System V segment whose key comes
// from ftok on a key file "<[Base] dTAVOLYTEMPDIR>/<segment name>", segment
// name "APPMGR_CLOUD_COMM_SHARED_MEMORY_<pid>_<thread id>".  The key file
// and the segment are created with mode 0600.  setAPIRequest and
// getAPIRequest for one request run on the same thread.
class AppMgrShmUtil : public YVSharedMemUtil {
public:
    AppMgrShmUtil() = default;
    ~AppMgrShmUtil() override;
    // Stores the low 32 bits of the id; true when stored.
    bool setAPIRequest(unsigned long requestId);
    // The stored id (0 when there is none); releases the segment.
    uint32_t getAPIRequest();

    // The calling thread's segment name and key-file path.
    static std::string segmentName();
    static std::string keyFilePath();

private:
    uint32_t* m_address = nullptr;
    int m_handle = -1;  // segment id; -1 for none (0 is a valid id)
    int m_key = 0;
};

class AppMgrShmWrapper {
public:
    bool setAPIRequest(unsigned long requestId) { return m_slot.setAPIRequest(requestId); }
    uint32_t getAPIRequest() {
        m_requestId = m_slot.getAPIRequest();
        return m_requestId;
    }
    uint32_t requestId() const { return m_requestId; }

private:
    uint32_t m_requestId = 0;
    AppMgrShmUtil m_slot;
};

int setAppMgrCloudReqID(unsigned long requestId);  // always 1
unsigned long getAppMgrCloudReqID();               // always 0
// Writes "AppMgrNet" and its terminating zero (buffer of at least 10 bytes).
void GetProcessNameAndID(char* buffer);
