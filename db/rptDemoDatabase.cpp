// The embedded demo management database (see rptDemoDatabase.h).

#include "rptDemoDatabase.h"

#include <dirent.h>
#include <dlfcn.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "DBtable.h"
#include "Db/RecordFamily.h"
#include "EvDebug.h"
#include "YVPlatformInfo.h"
#include "YvFileOpen.h"
#include "YvFileRead.h"

#ifndef RPT_SOURCE_DIR
#define RPT_SOURCE_DIR "."
#endif

namespace rptdemo {

namespace {

// The *.sql files of a folder, in byte order of their names.
std::vector<std::string> sqlFiles(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string name = e->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".sql") == 0) names.push_back(name);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Creates the folders of a path (mode 0700: the database holds credentials).
bool makeParentFolders(const std::string& file) {
    size_t pos = 0;
    while ((pos = file.find('/', pos + 1)) != std::string::npos) {
        const std::string dir = file.substr(0, pos);
        if (!exists(dir) && mkdir(dir.c_str(), 0700) != 0) return false;
    }
    return true;
}

void removeDatabaseFiles(const std::string& path) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) unlink((path + suffix).c_str());
}

int failWith(std::string* error, int code, const std::string& reason) {
    if (error) *error = reason;
    return code;
}

// Runs the SQL files of one demo folder on the native connection.
int applyFolder(sqlite3* db, const std::string& dir, std::string* error) {
    for (const std::string& name : sqlFiles(dir)) {
        std::string script;
        if (!platform::readWholeFile(dir + "/" + name, script))
            return failWith(error, DB_ERR_EXECUTE, "cannot read " + dir + "/" + name);
        char* msg = nullptr;
        if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_exec(db, script.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) {
            std::string reason = dir + "/" + name + ": " + (msg ? msg : sqlite3_errmsg(db));
            sqlite3_free(msg);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return failWith(error, DB_ERR_EXECUTE, reason);
        }
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            return failWith(error, DB_ERR_EXECUTE, dir + "/" + name + ": " + sqlite3_errmsg(db));
    }
    return 0;
}

// What the demo database is built from: the family tables, every schema
// and seed file and the SQLite bodies it is first opened with (name and
// content).  A demo database records it, so one built from older files is
// noticed and built again.

const char* const kBuildInfoTable = "RptDemoBuildInfo";

// The fingerprint a demo database was built from; "" when the file holds no
// build record (not a demo database, or one from before the record).
std::string storedFingerprint(const std::string& path) {
    std::string value;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        const std::string sql = std::string("SELECT fingerprint FROM ") + kBuildInfoTable;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(st, 0);
            value = text ? reinterpret_cast<const char*>(text) : "";
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return value;
}

// The folders whose *.sql files a demo database is built from.
std::vector<std::string> sourceFolders(const std::string& demoDir) {
    const std::string bodies = std::string(RPT_SOURCE_DIR) + "/db/sqlite";
    return {demoDir + "/schema", demoDir + "/seed", bodies + "/procs", bodies + "/cursors"};
}

// The stamp of what demoFingerprint reads, without reading it: the library
// that holds the record families (their tables) and every source file, each
// by path, size, modification time and file number.  Equal stamps: the same
// fingerprint.
std::string sourceStamp(const std::string& demoDir) {
    std::string stamp;
    auto add = [&stamp](const std::string& path) {
        struct stat st;
        if (::stat(path.c_str(), &st) != 0) {
            stamp += path + "\t-\n";
            return;
        }
        char line[160];
        std::snprintf(line, sizeof line, "\t%lld\t%lld.%09ld\t%llu\n", static_cast<long long>(st.st_size),
                      static_cast<long long>(st.st_mtim.tv_sec), static_cast<long>(st.st_mtim.tv_nsec),
                      static_cast<unsigned long long>(st.st_ino));
        stamp += path + line;
    };
    Dl_info library;
    if (::dladdr(reinterpret_cast<void*>(&sourceStamp), &library) != 0 && library.dli_fname)
        add(library.dli_fname);
    else
        stamp += "no library\n";
    for (const std::string& dir : sourceFolders(demoDir))
        for (const std::string& name : sqlFiles(dir)) add(dir + "/" + name);
    return stamp;
}

// The file beside a demo database that keeps the fingerprint of its source
// files with their stamp (first line the fingerprint, then the stamp).
std::string stampPath(const std::string& databasePath) { return databasePath + ".sources"; }

// Keeps fingerprint with stamp beside the database: written under a name of
// its own and renamed into place, so that a reader sees a whole file.
void keepFingerprint(const std::string& databasePath, const std::string& stamp, const std::string& fingerprint) {
    const std::string target = stampPath(databasePath);
    const std::string own = target + ".new-" + std::to_string(getpid());
    FILE* f = platform::fopenForWrite(own, platform::WriteOpen::Own, 0600);
    if (!f) return;
    const std::string text = fingerprint + "\n" + stamp;
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (std::fclose(f) == 0 && written && std::rename(own.c_str(), target.c_str()) == 0) return;
    unlink(own.c_str());
}

// The fingerprint of the source files of demoDir: the one kept beside the
// database while their stamp is the same, else computed (every file read)
// and kept.
std::string currentFingerprint(const std::string& databasePath, const std::string& demoDir) {
    const std::string stamp = sourceStamp(demoDir);
    std::string kept;
    if (platform::readWrittenFile(stampPath(databasePath), kept)) {
        const size_t end = kept.find('\n');
        if (end == 16 && kept.compare(end + 1, std::string::npos, stamp) == 0) return kept.substr(0, end);
    }
    const std::string fingerprint = demoFingerprint(demoDir);
    keepFingerprint(databasePath, stamp, fingerprint);
    return fingerprint;
}

}  // namespace

std::string demoFingerprint(const std::string& demoDir) {
    unsigned long long h = 1469598103934665603ULL;
    auto mix = [&h](const std::string& text) {
        for (unsigned char c : text) {
            h ^= c;
            h *= 1099511628211ULL;
        }
        h ^= 0xff;
        h *= 1099511628211ULL;
    };
    for (const YVDBFamilyDesc* desc : yvdbfamilies::all()) mix(dbschema::createTableSql(*desc));
    for (const std::string& dir : sourceFolders(demoDir)) {
        for (const std::string& name : sqlFiles(dir)) {
            std::string script;
            platform::readWholeFile(dir + "/" + name, script);
            mix(name);
            mix(script);
        }
    }
    char text[32];
    std::snprintf(text, sizeof text, "%016llx", h);
    return text;
}

std::string defaultDemoDir() {
    // The source tree the library was built from (a compile definition, so
    // the answer does not depend on how the compiler was invoked).
    return std::string(RPT_SOURCE_DIR) + "/demo";
}

int buildDemoDatabase(const std::string& outPath, const std::string& demoDirIn, std::string* error) {
    const std::string demoDir = demoDirIn.empty() ? defaultDemoDir() : demoDirIn;
    if (!exists(demoDir + "/schema") || !exists(demoDir + "/seed"))
        return failWith(error, DB_ERR_CONNECT, "no demo folder at " + demoDir);

    if (!makeParentFolders(outPath)) return failWith(error, DB_ERR_CONNECT, "cannot create the folder of " + outPath);
    std::string tmp = outPath + ".building-" + std::to_string(getpid());
    removeDatabaseFiles(tmp);

    // 1. Tables of the record families, from their descriptions.
    std::string reason;
    int rc = dbschema::createDatabase(tmp, &reason);
    if (rc != 0) {
        removeDatabaseFiles(tmp);
        return failWith(error, rc, "creating the family tables: " + reason);
    }

    // The rows hold (placeholder) credentials: owner only.
    chmod(tmp.c_str(), 0600);

    // 2. Demo tables and rows.
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(tmp.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        reason = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        removeDatabaseFiles(tmp);
        return failWith(error, DB_ERR_CONNECT, "opening " + tmp + ": " + reason);
    }
    sqlite3_exec(db, "PRAGMA foreign_keys=OFF", nullptr, nullptr, nullptr);
    rc = applyFolder(db, demoDir + "/schema", error);
    if (rc == 0) rc = applyFolder(db, demoDir + "/seed", error);
    const std::string stamp = sourceStamp(demoDir);
    const std::string fingerprint = demoFingerprint(demoDir);
    if (rc == 0) {
        const std::string record = std::string("CREATE TABLE ") + kBuildInfoTable +
                                   " (fingerprint TEXT NOT NULL); INSERT INTO " + kBuildInfoTable + " VALUES ('" +
                                   fingerprint + "')";
        if (sqlite3_exec(db, record.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            rc = failWith(error, DB_ERR_EXECUTE, std::string("build record: ") + sqlite3_errmsg(db));
    }
    if (rc == 0 && sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK)
        rc = failWith(error, DB_ERR_EXECUTE, std::string("WAL mode: ") + sqlite3_errmsg(db));
    sqlite3_close(db);
    if (rc != 0) {
        removeDatabaseFiles(tmp);
        return rc;
    }

    // 3. The SQLite bodies are copied in when the database is first opened.
    {
        DBtran tran(tmp, false);
        if (!tran.isSqlite()) {
            removeDatabaseFiles(tmp);
            return failWith(error, DB_ERR_CONNECT, "the new database cannot be opened");
        }
    }
    dbconfig::resetThreadConnection();

    if (rename(tmp.c_str(), outPath.c_str()) != 0) {
        removeDatabaseFiles(tmp);
        return failWith(error, DB_ERR_EXECUTE, "cannot move the new database to " + outPath);
    }
    for (const char* suffix : {"-wal", "-shm"}) unlink((tmp + suffix).c_str());
    keepFingerprint(outPath, stamp, fingerprint);
    return 0;
}

int ensureDemoDatabase(const std::string& outPath, const std::string& demoDir, std::string* error) {
    if (exists(outPath)) {
        // A demo database built from older demo files is built again; any
        // other database at the path is left alone.
        const std::string stored = storedFingerprint(outPath);
        const std::string dir = demoDir.empty() ? defaultDemoDir() : demoDir;
        if (stored.empty() || stored == currentFingerprint(outPath, dir)) return 0;
        EvDebug().debug("ensureDemoDatabase",
                        "The demo database [%s] was built from older demo files; building it again.", outPath.c_str());
    }
    return buildDemoDatabase(outPath, demoDir, error);
}

}  // namespace rptdemo

namespace {
int buildLogged(const char* outPath, const char* demoDir, bool onlyWhenMissing) {
    if (!outPath || !*outPath) return DB_ERR_CONNECT;
    std::string error;
    const std::string dir = demoDir ? demoDir : "";
    int rc = onlyWhenMissing ? rptdemo::ensureDemoDatabase(outPath, dir, &error)
                             : rptdemo::buildDemoDatabase(outPath, dir, &error);
    if (rc != 0)
        log_error("RptBuildDemoDatabase", "Building the demo database [%s] failed: %s", outPath, error.c_str());
    return rc;
}
}  // namespace

extern "C" __attribute__((visibility("default"))) int RptBuildDemoDatabase(const char* outPath, const char* demoDir) {
    return buildLogged(outPath, demoDir, false);
}

extern "C" __attribute__((visibility("default"))) int RptEnsureDemoDatabase(const char* outPath, const char* demoDir) {
    return buildLogged(outPath, demoDir, true);
}
