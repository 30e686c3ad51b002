// The media for recovery report (report type 7761): either the media that
// hold the data needed to restore each subclient of the job's clients
// (media modes 1 and 2, RptGetMediaForRecovery), or the media of each
// storage policy copy of the job's selection (modes 3 to 5 and no mode,
// RptGetMediaForCopies), with the refresh reason in mode 6.
//
// The job manager's report-type table creates it with the job id for 7761,
// calls generateReport() once and deletes it.
#pragma once

#include <cstdint>
#include <string>

#include "genReportBase.h"

struct RptGetMediaForRecovery_t;
struct RptGetMediaForCopies_t;

class genReportMediaForRecovery : public genReportBase {
public:
    // Its rows follow the rights of the report job's user: the entities the user may see.
    bool rowsFollowUserRights() const override { return true; }
    explicit genReportMediaForRecovery(unsigned long long jobId);
    ~genReportMediaForRecovery() override;

    // Header, one table, notes.  0 success, 2 no data, 3 a database error
    // (a failed media-agent test included), 32 no media agent in the domain
    // (nothing written), 18 the file could not be written.
    int32_t generateReport() override;

    // One table each; 0, 2 (no row) or 3 (a fetch error).
    int generateReportMediaForRecovery();
    int generateReportMediaForCopies();

    // A column of the report's tables: caption, group column (its HTML cell
    // spans the group's rows), alignment and the text getter of the row.
    template <typename Row>
    struct Column {
        uint32_t headerId;
        bool group;
        const char* align;
        const char* (genReportMediaForRecovery::*get)(const Row*);
    };

    // Getters: each overwrites the report's text and returns it.
    const char* getClient(const RptGetMediaForRecovery_t* row);
    const char* getAppType(const RptGetMediaForRecovery_t* row);
    const char* getInstance(const RptGetMediaForRecovery_t* row);
    const char* getBackupset(const RptGetMediaForRecovery_t* row);
    const char* getSubclient(const RptGetMediaForRecovery_t* row);
    const char* getBarCode(const RptGetMediaForRecovery_t* row);
    const char* getLibrary(const RptGetMediaForRecovery_t* row);
    const char* getPolicy(const RptGetMediaForRecovery_t* row);
    const char* getCopy(const RptGetMediaForRecovery_t* row);
    // A copy whose policy the user may not see: the hidden-name text with
    // whether it is the primary or which secondary copy (rptHiddenCopy.h).
    const char* getLocation(const RptGetMediaForRecovery_t* row);
    const char* getContainer(const RptGetMediaForRecovery_t* row);

    const char* getPolicy(const RptGetMediaForCopies_t* row);
    const char* getCopy(const RptGetMediaForCopies_t* row);
    const char* getBarCode(const RptGetMediaForCopies_t* row);
    const char* getLibrary(const RptGetMediaForCopies_t* row);
    const char* getLocation(const RptGetMediaForCopies_t* row);
    const char* getContainer(const RptGetMediaForCopies_t* row);
    const char* getDataSize(const RptGetMediaForCopies_t* row);
    // The refresh reason (mode 6): 0x100, then 0x80, then 0x40, else the
    // "other" reason; the not-available text in other modes.
    const char* getReason(const RptGetMediaForCopies_t* row);

    // The media mode of the options (ReportOption member 30, field 1): 0
    // when unset.
    int mediaMode() const;

private:
    // Opens the table: the title when the mode has one (it opens the HTML
    // table), else a plain table start; then the two-row header.
    template <typename Row>
    void writeHeader(uint32_t titleId, int span, const Column<Row>* columns, int mediaColumns);

    // The cells of one row: group cells once per group (HTML), the message
    // of a group without media across the media columns (HTML) or the
    // not-available text in naColumns (delimited text).
    template <typename Row>
    void writeCells(const Row* row, const Column<Row>* columns, const char* colour, bool newGroup, bool noMedia,
                    const uint32_t* naColumns, uint32_t noMediaId, int mediaColumns);

    std::string m_text;
    int m_mode = 0;
};
