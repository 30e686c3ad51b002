// The report-information client: per-job lists and counts that reports
// fetch from the machines of the managed domain.
//
// Stand-in: the machines' lists are kept in spool folders of the
// installation, "<base home>/ReportInfoSpool/<kind>/" (or the folder of the
// setting [Reports] "dReportInfoSpoolDir", such as the demo's
// demo/spool/ReportInfoSpool), one file per job
// (and client, policy or library where the call names one).  A fetch copies
// the job's spool file into a new file of the work folder the client is
// bound to and gives back that file's path; nothing is fetched from another
// machine.  Spool files are opened without following links and must be
// plain files; a name part that comes from a caller (policy text) is
// refused when it is not one plain file-name component (no "/", no "..").
// Files are only ever written inside the work folder (created O_EXCL,
// mode 0600, never through a link), and nothing is deleted.
//
// Kinds and spool file names (N the job id):
//   items      items/N_<destination client id>.txt     getJobInfo, getJobInfo2 (list
//              types other than 1, 4 and 21)
//   jobfailed  jobfailed/N_<client id>.txt             list type 1 (failed files)
//   cifailed   cifailed/N_<client id>.txt              list type 4 (content-indexing failures)
//   stubbed    stubbed/N_<client id>.txt               list type 21 (stubbed files)
//   flrbackup  flrbackup/N_<client id>.txt (failed: N_<client id>.failed.txt)  getFLRBkpJobFiles
//   replicadest replicadest/<set id>_<pair id>.txt: one destination per line,
//              "<client id> <client name> <host name>"  getFLRRepPairDest
//   replicafailed replicafailed/<set id>_<pair id>.txt  getFLRFailedItems
//   restored   restored/N_<source client id>.txt       getFLRRstJobFiles(failed false)
//   failed     failed/N_<source client id>.txt         getFLRRstJobFiles(failed true)
//   infomgt    infomgt/N_<policy>.txt (failed: N_<policy>.failed.txt)  getInfoMgtJobFiles
//   archived   archived/N.txt                          getArchivedMsg, getArchivedMsg2
//              (archived/N.answer: a non-zero whole number that getArchivedMsg2
//              answers instead of fetching, as a client that cannot give the list)
//   legalhold  legalhold/N_<policy>.txt                getInfoMgtLegalHoldJobResult
//   difference difference/N.txt                        getFLRDissimilarFiles
//   erased     erased/N_<library id>.txt               getErasedJobFiles
//   counts     counts/N.txt: "failed success skipped folders" getCIJobCountDetails
//   pst        pst/N.xml: the archived PST list (an XML text)  getArchivedPSTFilesList
//
// A list file holds one entry per line; a line "#filter W" marks the entries
// after it as belonging to filter word W (0 all, 3 restored, 4 failed) until
// the next mark.
//
// Copies (insertResults, getRestoreFileFilter, getBackedUpFile) write each
// entry after the prefix: in an HTML report (setHtml(true), the default)
// the entry is HTML-escaped; in delimited text it is one field on its own
// line, quoted with inner quotes doubled when it holds a comma, a tab, a
// quote or a line break.
//
// getFailedBackUpFile copies the entries of a failed-file list, leaving out
// every entry that is a line of the filter file (a missing filter file
// leaves out nothing), at most `limit` entries when limit is above 0.
//
// The client lists the spool folder of a kind the first time it is asked
// for a list of that kind, and keeps the names for its life: a list missing
// from the folder then is not opened (a report asks one client for the
// lists of every job it shows, most of which have none), and a list spooled
// after that is not seen by this client.  A folder that cannot be listed
// (other than a missing one) leaves every list to be opened.
//
// Failure injection for tests: failCall("getJobInfo") makes every later
// call of that name fail ("*" every call).
#pragma once

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "YvPlatformRecords.h"  // remoteClientInfo_t

class yvReportInfoServer {
public:
    yvReportInfoServer(const char* folder, int localeId);
    virtual ~yvReportInfoServer();
    yvReportInfoServer(const yvReportInfoServer&) = delete;
    yvReportInfoServer& operator=(const yvReportInfoServer&) = delete;

    void setHtml(bool html) { m_html = html; }
    void failCall(const std::string& name) { m_failing.insert(name); }
    const std::string& folder() const { return m_folder; }
    // The spool files this client opened.
    unsigned long spoolOpens() const { return m_spoolOpens; }

    // Fetches: the path of the fetched file into path (1,024 bytes).
    virtual int getJobInfo(int kind, long long jobId, char* path, bool unused, int hiveCellId, int destinationClientId,
                           int agentType, int, int);
    virtual int getFLRRstJobFiles(int sourceClientId, long long jobId, bool failed, char* path);
    virtual int getInfoMgtJobFiles(long long jobId, const char* policyText, char* path, bool failedList, int);
    virtual int getArchivedMsg(long long jobId, char* path, int);  // 0 on success
    // 0 on success; other values are codes for the caller's fallback.
    virtual int getArchivedMsg2(long long jobId, char* path, int hiveCellId, long long start, long long end, int limit);
    // As getJobInfo, with the end of the job's time range and a limit; true
    // on success.
    virtual bool getJobInfo2(int kind, long long jobId, char* path, bool unused, int hiveCellId, int clientId,
                             int agentType, int subclientId, int startTime, int endTime, int limit);
    // Backed-up (or, with failedOnly, failed) files of a file-level job; true
    // on success.
    virtual bool getFLRBkpJobFiles(int clientId, long long jobId, bool failedOnly, char* path, long long fromTime,
                                   long long toTime);
    // The destination machines of a replication pair, appended to `hosts`;
    // false when the pair has none on record.
    virtual bool getFLRRepPairDest(int kind, int replicaSetId, int pairId, std::vector<remoteClientInfo_t>& hosts);
    // The failed items of a replication pair; true on success.
    virtual bool getFLRFailedItems(std::vector<remoteClientInfo_t> hosts, int replicaSetId, int pairId, char* path,
                                   bool unused, long long jobId, int fromTime, int toTime, int);
    virtual bool getInfoMgtLegalHoldJobResult(char* path, long long jobId, const char* policyText);
    virtual bool getFLRDissimilarFiles(long long jobId, char* path);
    // The archived PST files of a PST archiving job: 1 on success.
    virtual int getArchivedPSTFilesList(long long jobId, char* path);
    virtual void getErasedJobFiles(long long jobId, int libraryId, long long& totalSize, char* path, int hiveCellId);

    // Copies of a fetched file's entries; false on failure.
    virtual bool getRestoreFileFilter(int filter, const char* listFile, FILE* reportFile, bool unused,
                                      const char* prefix);
    virtual bool getRestoreFileFilter(int filter, const char* listFile, std::vector<std::string>& lines, bool unused,
                                      const char* prefix);
    virtual bool insertResults(FILE* file, FILE* reportFile, const char* prefix);
    virtual bool insertResults(const char* path, std::vector<std::string>& list);
    virtual bool getBackedUpFile(FILE* file, FILE* reportFile, bool unused, const char* prefix, bool textForm, int,
                                 void*, bool);
    virtual bool getBackedUpFile(FILE* file, std::vector<std::string>& list);
    // Entries of a failed-file list without those of the filter file (see
    // above); false when the list cannot be read.
    virtual bool getFailedBackUpFile(FILE* file, FILE* reportFile, const char* filterPath, const char* prefix,
                                     int limit);
    virtual bool getFailedBackUpFile(FILE* file, std::vector<std::string>& list, const char* filterPath,
                                     const char* prefix, int limit);

    // The four item counts of a content-indexing job; true when filled.
    virtual bool getCIJobCountDetails(bool first, long long jobId, long long& failed, long long& success,
                                      long long& skipped, long long& folders);

private:
    bool failing(const char* call) const;
    bool fetch(const char* call, const std::string& kind, const std::string& name, std::string& path);
    bool fetchInto(const char* call, const std::string& kind, const std::string& name, char* path);
    std::vector<std::string> failedEntries(FILE* file, const char* filterPath, int limit, bool& ok) const;
    bool copyEntries(const std::vector<std::string>& entries, FILE* reportFile, const char* prefix) const;

    // The spool file `name` of `kind`; false (errno set) when it cannot be
    // read or the kind's folder holds no such entry.
    bool readSpoolFile(const std::string& kind, const std::string& name, std::string& content);
    // False when the spool folder of `kind` under `root` was listed and
    // holds no entry `name`.
    bool mayHold(const std::string& root, const std::string& kind, const std::string& name);

    std::string m_folder;
    bool m_html = true;
    int m_serial = 0;
    std::set<std::string> m_failing;
    // The names of each kind's spool folder under m_listedRoot, by kind;
    // absent for a kind whose folder could not be listed.
    std::string m_listedRoot;
    std::map<std::string, std::set<std::string>> m_listed;
    std::set<std::string> m_unlisted;
    unsigned long m_spoolOpens = 0;
};
