// Copy of finished report files into a destination folder: a folder of the
// management server, or a network share mounted on a local mount point as a
// given user.  For a failed report the failure text is written into the
// target file instead.  Also makes a report folder on the destination and
// removes old files from a folder under the machine-wide lock
// "REPORT_CLEANUP" (the lock the report manager takes for its own folder).
//
// A local destination must be an existing folder, reached without symbolic
// links, inside one of the folders listed in [Reports] "sSaveToLocationRoots"
// of settings.ini (separated by ";"; a new installation lists its own
// "SavedReports" folder); anything else is refused (status 35).  A
// destination that is not an existing folder names the target file itself:
// its folder must follow the same rule.
// Target file names are one safe file-name component taken from the source.
// The report folder made on the destination and the folder of the removal
// of old reports follow the same rule (on a share: below the mount point).
//
// Report status left by copy() on failure:
//   17 the mount point folder could not be created
//   35 no target file name could be formed (also: destination refused)
//   36 the share mount is on but the user name is empty
//   37 the stored password could not be decrypted
//   39 the share could not be mounted (also: user name refused)
//   40 the report's local file name could not be formed from its URL
//   42 the target file could not be opened or written
#pragma once

#include <cstdint>
#include <string>

enum genRepStatus : int32_t;

class copyRpt {
public:
    copyRpt();
    ~copyRpt();
    copyRpt(const copyRpt&) = delete;
    copyRpt& operator=(const copyRpt&) = delete;

    void setUser(const char* user);
    void setPassword(const char* password);
    void setDestination(const char* folder);
    void setSourceFileName(const char* source);
    void setMountPath(std::string path);

    // Copies the report file (status 0) or writes the failure text of
    // messageId (status not 0) into the target.  True on success; on failure
    // false with the cause in status.
    bool copy(genRepStatus& status, int messageId);
    bool copy(int& status, int messageId);
    // What the last copy that failed refused, and why ("" when it did not
    // say more than its status).
    const std::string& lastFailure() const { return m_lastFailure; }
    bool createReportDirectory(const char* folder);
    void cleanUpOldReports(const char* folder, int days);

    // 0 mounted (or nothing to mount), else a status of the table above.
    int doImpersonateUser();
    void doRevertToSelf();
    bool getReportName(const std::string& source, std::string& localFile);
    bool getTargetFile(const char* source, std::string& target);

    // True when folder is an allowed local destination; why says otherwise.
    static bool isAllowedLocalFolder(const std::string& folder, std::string& why);

private:
    // The local path of a destination folder: below the mount point when the
    // destination is a share (the folder must lie on it), else the folder
    // itself; "\" becomes "/".  False (why) when it is not on the share or
    // holds a "." or ".." component.
    bool localFolderOf(const std::string& folder, std::string& local, std::string& why) const;

    bool m_mountShare = false;
    bool m_mounted = false;
    std::string m_user;
    std::string m_password;  // stored, encrypted form
    std::string m_destination;
    std::string m_sourceFile;
    std::string m_mountPath;
    std::string m_lastFailure;
};
