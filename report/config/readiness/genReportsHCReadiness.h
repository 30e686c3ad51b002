// The readiness report (report type 7791): registers a readiness request
// (RptHCReadinessCheck), lets the platform's readiness engine check the
// managed domain and prints per section what is ready and what is not:
// offline entities, library space and media, network resources per
// subclient and data path, replication sets, application credentials and
// database agents, index caches.
//
// The job manager's report-type table creates it with the job id for 7791
// (the class registers its factory when the library loads), calls
// generateReport() once and deletes it.
//
// Source files:
//   genReportsHCReadiness.cpp         driver, request, summary, status rule
//   genReportsHCReadinessNetwork.cpp  network-resource and replication sections
//   genReportsHCReadinessSpace.cpp    space-requirement and index-cache sections
//   genReportsHCReadinessApps.cpp     application section and credential table
//   genReportsHCReadinessDB.cpp       database-agent table
//
// Cell values are built as htmlMarkup: values from the database, the engine
// and stored messages are text pieces (escaped in HTML), the mark-up the
// report builds itself (breaks, bold labels, the knowledge-base link) raw
// pieces; delimited text gets the text pieces alone.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "EvHiveCellReadiness.h"
#include "genReportBase.h"

struct RptGetHCReadiness_t;
struct RptGetRepSetReadiness_t;
class EvVisibilityCheck;

class genReportsHCReadiness : public genReportBase {
public:
    // Its rows follow the rights of the report job's user: the entities the user may see.
    bool rowsFollowUserRights() const override { return true; }
    explicit genReportsHCReadiness(unsigned long long jobId);
    ~genReportsHCReadiness() override;

    // The run: 0 when a section wrote rows, 2 when nothing was there to
    // show, 1 when the sections failed or the check failed, 3 when the
    // request could not be registered (a database error).
    int32_t generateReport() override;

    // Registers the request and runs the check: the request id, or 0.
    int startReadinessCheck();
    void insertSummary();

    // Section writers: 1 rows written, 0 nothing to show, -1 failure.
    int insertSpaceRequirementSummary();
    int insertNetworkResourceReadiness();
    int insertRepSetReadiness();
    int insertApplicationReadiness();
    int insertIndexCacheReadiness();
    int insertCredReadiness(std::map<std::pair<int, int>, std::string> agents);
    int insertDBReadiness(std::map<int, std::string> clients);

    // The catalogue text of an Exchange check name into buffer (unchanged for
    // a name outside 0 to 5).
    void ExchangeHCRGetCheckNameCArr(int checkName, char* buffer, int size);

    // The status text of one replication set.
    htmlMarkup getErrorStrForRepSets(const RptGetRepSetReadiness_t* row);
    // A set's destination as the user may read it (hidden or its name).
    std::string repSetDestination(const RptGetRepSetReadiness_t* row) const;

    // The result rule over the network, replication, application and
    // index-cache results: any 1 gives 0; all 0 gives 2; otherwise 1.
    static int combineSectionResults(std::initializer_list<int> results);
    // The lines of a cell as one delimited-text field: each line trimmed,
    // empty lines left out, the lines separated by "; " (with headings, by a
    // blank after a line that ends in ":", a heading and its first entry).
    static std::string linesInOneField(const std::string& text, bool headings = false);
    // The application section's result from its two steps: any 1 gives 1,
    // otherwise any -1 gives -1, otherwise 0.
    static int combineApplicationResults(std::initializer_list<int> results);

    // Cell getters of the network table; null when the cell has no value.
    const htmlMarkup* getClient(const RptGetHCReadiness_t* row);
    const htmlMarkup* getAgentType(const RptGetHCReadiness_t* row);
    const htmlMarkup* getInstance(const RptGetHCReadiness_t* row);
    const htmlMarkup* getBackupSet(const RptGetHCReadiness_t* row);
    const htmlMarkup* getSubclient(const RptGetHCReadiness_t* row);
    const htmlMarkup* getDataSP(const RptGetHCReadiness_t* row);
    const htmlMarkup* getDDBMA(const RptGetHCReadiness_t* row);
    const htmlMarkup* getCopyType(const RptGetHCReadiness_t* row);
    const htmlMarkup* getIsDefault(const RptGetHCReadiness_t* row);
    const htmlMarkup* getMA(const RptGetHCReadiness_t* row);
    const htmlMarkup* getLibrary(const RptGetHCReadiness_t* row);
    const htmlMarkup* getMasterPool(const RptGetHCReadiness_t* row);
    const htmlMarkup* getDrivePool(const RptGetHCReadiness_t* row);
    const htmlMarkup* getMAInferface(const RptGetHCReadiness_t* row);
    const htmlMarkup* getClientInferface(const RptGetHCReadiness_t* row);
    const htmlMarkup* getHCReadiness(const RptGetHCReadiness_t* row);

    // Cell getters of the index-cache table.
    const htmlMarkup* getMA(MAIndexCacheErrors entry);
    const htmlMarkup* getIndexCache(MAIndexCacheErrors entry);
    const htmlMarkup* getReadiness(MAIndexCacheErrors entry);

    int getHcrId() const { return hcrId; }
    EvHiveCellReadiness* getEngine() const { return readinessEngine.get(); }

    // Message ids of the report's own texts.
    static constexpr uint32_t kNoDataMessageId = 0x230001E2;
    static constexpr uint32_t kNotAvailableId = 0x3D000171;
    static constexpr uint32_t kJobIdTooLargeNoticeId = 0x3D00E791;

private:
    // The readiness option bits (readiness sub-message member 6), low 32 bits.
    uint32_t readinessOptions() const;
    bool failuresOnly() const;
    // Whether the user may see the media agent / library; a question that
    // cannot be answered is recorded as a lookup error and denies.
    bool userSeesMediaAgent(EvVisibilityCheck& check, uint64_t mediaAgentId);
    bool userSeesLibrary(EvVisibilityCheck& check, uint64_t libraryId);
    // Opens the table of an application step (multi-file: the section file).
    bool openApplicationTable(int fileIndex, const char* fn);
    int endFetchedSection(int rc, int rowCount, const char* error, const char* fn);
    const htmlMarkup* setValue(htmlMarkup value);
    // A data path's media agent that the job's user may not see.
    bool dataPathAgentHidden(const RptGetHCReadiness_t* row) const;
    // A data path's library that the job's user may not see (its name comes
    // empty); the path's mount paths go with it.
    bool dataPathLibraryHidden(const RptGetHCReadiness_t* row) const;
    // A data storage policy that the job's user may not see (its name comes
    // empty); its copy and the copy's deduplication stores go with it.
    bool dataPolicyHidden(const RptGetHCReadiness_t* row) const;
    const htmlMarkup* setValueText(const std::string& text);

    htmlMarkup valueText;
    std::unique_ptr<EvHiveCellReadiness> readinessEngine;
    int hcrId = 0;
    bool m_registrationFailed = false;
    bool m_checkFailed = false;
};
