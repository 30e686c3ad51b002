// Copy of a finished report to a client machine of the managed domain.
//
// The platform's remote copy service cannot run here.  This stand-in keeps
// its contract (one report file, a client, a destination folder on the
// client, a result) and copies into a per-client folder of the
// installation instead:
//     <instance home>/Clients/<client name>/<destination>/<file name>
// The client name is reduced to one safe file-name component; the
// destination's components likewise (a drive letter's ":" is dropped, ".."
// and "." components are refused); no symbolic link is followed on the way
// and nothing is written outside the client's folder.
//
// What the delivery does around it: only a successful report is copied; a
// destination whose last component has an inner "." names the file to
// create (the report goes out from a private snapshot, see stageCopy); the
// client must exist in the management database with a host
// name, or nothing is copied.  Every failure is reported (false).
#pragma once

#include <string>

namespace rptclient {

// The client name as one safe file-name component ("" for none).
std::string safeClientName(const std::string& name);
// The destination as a relative path of safe components; false when it has
// a ".." or "." component.
bool mapDestination(const std::string& destination, std::string& relative);

// How a report file and a destination become the name and the folder of
// the copy (see above).  file is a path (local report) or a URL.
struct Request {
    std::string sourceFile;   // the local report file to copy
    std::string fileName;     // name of the file on the client
    std::string destination;  // destination folder on the client
    bool renamed = false;     // the destination named the file
};
// False when no file name can be taken from file.
bool prepare(const std::string& file, bool localReport, const std::string& reportsDir, const std::string& destination,
             Request& request, std::string& why);

// A private snapshot of source in folder: a new file with a unique name
// (created exclusively, mode 0600, never through a link), every write and
// the close checked.  staged gets its path; the caller removes it.  On
// failure nothing is left behind.
bool stageCopy(const std::string& source, const std::string& folder, std::string& staged, std::string& why);

// The client's network host name from the management database: 0, 100
// (DB_NO_DATA) when the client has no row or no host name, or the
// database error.
int clientHostName(const std::string& clientName, std::string& hostName);

// Copies source into the client's folder.  target gets the written path.
bool copyToClient(const std::string& clientName, const std::string& destination, const std::string& fileName,
                  const std::string& source, std::string& target, std::string& why);

// The folder that stands for all client machines: "<instance home>/Clients".
std::string clientsRoot();

}  // namespace rptclient
