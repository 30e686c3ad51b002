// Network share mounts (CIFS).
//
// Contract: mount(share, mount point, ...) makes the share's files appear
// under the mount point; unmount(mount point) ends that.  Callers mount,
// copy into the mount path and unmount on every path.
//
// This machine cannot mount CIFS shares (no kernel support), so this module
// is a stand-in that keeps the contract with a local folder in place of the
// share: the share "//server/share/path" (or "\\server\share\path") is the
// folder "<root>/server/share/path", root being [FileShare] "dLocalShareRoot"
// of settings.ini.  mount() checks that folder, then replaces the empty
// mount-point folder by a link to it; unmount() removes the link and puts an
// empty folder (0700) back.
//
// Credentials never appear on a command line or in mount options: they are
// written to a credentials file of mode 0600 in a private folder (0700,
// "yvcifs-*" in the installation's base home),
// named in the options as "credentials=<file>" (MountCommand shows the
// argument vector a real mount would run), and the file is overwritten and
// removed before mount() returns.  User names holding a comma, "=", a line
// break or another control character are refused.
#pragma once

#include "CJyError.h"

#include <string>
#include <vector>

class FileShareAutoMount {
public:
    enum { FIX_MOUNT_OPTIONS = 2 };

    struct Credentials {
        std::string user;
        std::string domain;
        std::string password;  // clear text; the caller wipes it
    };

    // share: "//server/share[/path]"; mountPoint: an existing, empty folder;
    // fsType: "cifs"; options: further mount options without credentials.
    static CJyError mount(const std::string& share, const std::string& mountPoint, const std::string& fsType,
                          const Credentials& credentials, const std::string& options, bool persistent, int fixMode);
    static CJyError unmount(const std::string& mountPoint);

    // A user name that may go into a credentials file.
    static bool IsValidUserName(const std::string& user);
    // The argument vector of a real mount: mount -t <fs> <share> <point> -o credentials=<file>[,options].
    static std::vector<std::string> MountCommand(const std::string& share, const std::string& mountPoint,
                                                 const std::string& fsType, const std::string& credentialsFile,
                                                 const std::string& options);
    // The user name the last successful mount of the process logged on as
    // (read back from its credentials file, as the mount helper reads it).
    static std::string LastMountUser();
    // The local folder that stands for the share ("" when the share name is
    // not "//server/share..." with safe components or no root is set).
    static std::string LocalShareFolder(const std::string& share);
};
