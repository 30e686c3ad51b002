// Free helpers of the mail body: percent-encoding of values in links, the
// http/https test of links, and the checked extraction of an archive into a
// new private folder.
#pragma once

#include <string>

namespace rptmailbody {

// RFC 3986 percent-encoding of everything but the unreserved characters.
std::string percentEncode(const std::string& text);
// The link escaped for a quoted attribute when it is an http or https
// address; "" otherwise.
std::string linkAttr(const std::string& url);
// The path of the mail body of a report: the report path without the
// extension of its last component, then "_email_body.html".
std::string bodyFileOf(const std::string& reportPath);

enum class Extract { Done, FolderFailed, InitFailed, ExtractFailed };
// Makes folder (0700; it must not exist yet) and unpacks the archive into
// it; every entry is checked first (no absolute path, no "..", no link).
// On a failure the folder made here is removed again; why says what failed.
Extract extractIntoNewFolder(const std::string& archive, const std::string& folder, const std::string& homeDir,
                             std::string& why);
// Removes a folder tree without following links; false when something
// could not be removed.
bool removeTree(const std::string& folder);

// The logo of the notification body, attached inline under
// kNotificationLogoName: the installation's own image when it has one,
// else the one shipped with the resources; "" when neither is a regular
// file (the body then shows no image).
extern const char* const kNotificationLogoName;
std::string notificationLogo();

}  // namespace rptmailbody
