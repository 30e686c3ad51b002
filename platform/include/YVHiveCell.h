// The managed domain's global filters: per agent family the entries that
// every subclient of that family leaves out of its backups (exclude), the
// ZNet entries of the same kind, and for the Exchange families the
// no-files entries (folders whose items are not backed up, only the
// folder) and their ZNet counterparts.
//
// Stand-in: the platform keeps the filters in the domain's own settings;
// here they are the rows of the table RptCsGlobalFilter of the
// installation's management database (demo/schema/211_config_summary_schedules.sql):
// family, list (1 exclude, 2 ZNet exclude, 3 no files, 4 ZNet no files),
// seq (list order) and entry.  Only the local domain (YVHiveCellInfo) has
// filters; another domain's lists are empty.  The `inherited` flag of the
// plain getters (the platform's choice of inherited entries) selects
// nothing more here.
// Contract kept: each getter empties nothing (the caller empties the list
// with cleanUpContent), appends the entries in list order and returns 0;
// another result is the database layer's code and leaves the list as far
// as it was read.
#pragma once

#include <string>
#include <vector>

// A list of filter entries.
class BackupContent {
public:
    using const_iterator = std::vector<std::string>::const_iterator;
    void cleanUpContent() { m_entries.clear(); }
    void add(std::string entry) { m_entries.push_back(std::move(entry)); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }
    size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }

private:
    std::vector<std::string> m_entries;
};

class YVHiveCell {
public:
    explicit YVHiveCell(unsigned long long hiveCellId) : m_hiveCellId(hiveCellId) {}

    int getWindowsFSExcludeFilters(BackupContent& list, bool inherited = false, void* reserved = nullptr);
    int getZNetWindowsFSExcludeFilters(BackupContent& list, void* reserved = nullptr);
    int getFSRLExcludeFilters(BackupContent& list, bool inherited = false, void* reserved = nullptr);
    int getZNetFSRLExcludeFilters(BackupContent& list, void* reserved = nullptr);
    int getUnixFSExcludeFilters(BackupContent& list, bool inherited = false, void* reserved = nullptr);
    int getZNetUnixFSExcludeFilters(BackupContent& list, void* reserved = nullptr);
    int getNetwareFSExcludeFilters(BackupContent& list, bool inherited = false, void* reserved = nullptr);
    int getZNetNetwareFSExcludeFilters(BackupContent& list, void* reserved = nullptr);
    int getExchangeMBExcludeFilters(BackupContent& list, bool inherited = false, void* reserved = nullptr);
    int getZNetExchangeMBExcludeFilters(BackupContent& list, void* reserved = nullptr);
    int getExchangeMBNoFilesFilters(BackupContent& list, bool inherited = false, void* reserved = nullptr);
    int getZNetExchangeMBNoFilesFilters(BackupContent& list, void* reserved = nullptr);
    int getExchangeRLExcludeFilters(BackupContent& list, bool inherited = false, void* reserved = nullptr);
    int getZNetExchangeRLExcludeFilters(BackupContent& list, void* reserved = nullptr);
    int getExchangeRLNoFilesFilters(BackupContent& list, bool inherited = false, void* reserved = nullptr);
    int getZNetExchangeRLNoFilesFilters(BackupContent& list, void* reserved = nullptr);
    int getExchangeDAExcludeFilters(BackupContent& list, bool inherited = false, void* reserved = nullptr);
    int getZNetExchangeDAExcludeFilters(BackupContent& list, void* reserved = nullptr);
    int getExchangeDANoFilesFilters(BackupContent& list, bool inherited = false, void* reserved = nullptr);
    int getZNetExchangeDANoFilesFilters(BackupContent& list, void* reserved = nullptr);
    int getContentIndexingExcludeFilters(BackupContent& list, bool inherited = false, void* reserved = nullptr);
    int getZNetContentIndexingExcludeFilters(BackupContent& list, void* reserved = nullptr);
    int getNASAgentExcludeFilters(BackupContent& list, bool inherited = false, void* reserved = nullptr);
    int getZNetNASAgentExcludeFilters(BackupContent& list, void* reserved = nullptr);

private:
    // Appends the entries of one family's list (1 to 4, as in the table).
    int read(const char* family, int list, BackupContent& out);
    unsigned long long m_hiveCellId;
};
