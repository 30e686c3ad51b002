// 7-Zip archives (libarchive).
//
// One object packs or unpacks archives with the settings stored in it.
// Packing stores each file under its last path component (or the name the
// caller's name map gives for its path).  Unpacking accepts only regular
// files and folders whose entry names are safe relative paths (no absolute
// path, no "..", no empty or "." component, no backslash or control
// character) and never writes through a link; one unsafe entry fails the
// whole extraction before anything is written.  Unpacking is capped in the
// number of entries, the bytes of one entry and the bytes of all entries
// (as declared and as actually unpacked): past a cap, or on any other
// failure, the extraction fails and what it wrote is removed again.
#pragma once

#include "CJyError.h"

#include <map>
#include <string>
#include <vector>

class C7zip {
public:
    enum { FORMAT_7Z = 2 };

    // homeDir: the installation's home (kept for the platform's own use);
    // format: 2 for 7-Zip, the only format supported here.
    C7zip(const std::string& homeDir, int format);
    ~C7zip();

    void SetCompressionLevel(int level) { m_level = level; }
    void SetMultiThreading(bool on) { m_multiThreading = on; }
    void SetCompressSharedFiles(bool on) { m_sharedFiles = on; }

    // Checks the format; an error for an unsupported one.
    CJyError Initialize();
    // Creates (replaces) the archive with the files; names maps a file path
    // to its entry name (a safe relative path).
    CJyError AddFilesToArchive(const std::string& archive, const std::vector<std::string>& files,
                               const std::map<std::string, std::string>& names);
    // Extracts every entry into the existing folder.  The written files are
    // appended to extracted when given.
    CJyError ExtractArchive(const std::string& archive, const std::string& folder,
                            std::vector<std::string>* extracted = nullptr);

    // True for an entry name that stays inside the target folder.
    static bool IsSafeEntryName(const std::string& name);

    // The caps of ExtractArchive.
    static constexpr size_t kDefaultMaxEntries = 10000;
    static constexpr unsigned long long kDefaultMaxEntryBytes = 256ULL * 1024 * 1024;
    static constexpr unsigned long long kDefaultMaxTotalBytes = 512ULL * 1024 * 1024;
    void SetExtractLimits(size_t maxEntries, unsigned long long maxEntryBytes, unsigned long long maxTotalBytes) {
        m_maxEntries = maxEntries;
        m_maxEntryBytes = maxEntryBytes;
        m_maxTotalBytes = maxTotalBytes;
    }

private:
    std::string m_home;
    int m_format;
    int m_level = 5;
    bool m_multiThreading = false;
    bool m_sharedFiles = false;
    bool m_initialized = false;
    size_t m_maxEntries = kDefaultMaxEntries;
    unsigned long long m_maxEntryBytes = kDefaultMaxEntryBytes;
    unsigned long long m_maxTotalBytes = kDefaultMaxTotalBytes;
};
