// The work folder of a history report's fetched client lists.
#pragma once

#include <string>

class genReportBase;

// "remoteClientFiles_<report time>_<job>" under the report folder; empty
// without an absolute report folder (a relative one would land in the
// host's current folder).
std::string rptRemoteClientFilesDir(const genReportBase& report);
