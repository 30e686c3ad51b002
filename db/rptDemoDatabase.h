// The embedded demo management database (demo/README.md).
//
// buildDemoDatabase makes a new SQLite database: the tables of every record
// family from the families' descriptions, then demo/schema/*.sql and
// demo/seed/*.sql in name order, then the SQLite bodies of procedures and
// cursor batches (loaded when the database is first opened).  It builds into
// a temporary file beside the target and renames it into place only when
// every step succeeded.
#pragma once

#include <string>

namespace rptdemo {

// The demo folder of the source tree.
std::string defaultDemoDir();
// What a demo database built from demoDir holds, as 16 hex digits: the
// record families' tables and every schema and seed file.  A database whose
// stored fingerprint differs was built from older files.
std::string demoFingerprint(const std::string& demoDir);
// 0, or a database error code with the reason in *error.
int buildDemoDatabase(const std::string& outPath, const std::string& demoDir, std::string* error = nullptr);
// Builds the database when outPath does not exist yet; 0 when it exists or
// was built.
int ensureDemoDatabase(const std::string& outPath, const std::string& demoDir, std::string* error = nullptr);

}  // namespace rptdemo

// For the host and scripts (dlsym): builds outPath from demoDir (the source
// tree's demo folder when null or empty).  0 on success; the reason of a
// failure goes to the process log.
extern "C" int RptBuildDemoDatabase(const char* outPath, const char* demoDir);
// The same, only when outPath does not exist yet.
extern "C" int RptEnsureDemoDatabase(const char* outPath, const char* demoDir);
