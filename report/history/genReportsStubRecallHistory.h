// The stub recall history (report type 7732): one line per recall of
// archived stubs, with source and destination client, agent, instance,
// backup set, times, duration, size, user and the recalled items, and the
// client groups of both clients when the report options ask for them.  In
// HTML and delimited text a column table; in XML (format 12) a document
// "Rpt_StubRecallHistory" of one Rpt::StubRecallDetails message per recall.
//
// The table is also a section of the job history report: that report
// builds an object of this class, lends it its open file, format, user,
// locale, options and delimiter, and calls genStubRecallHistoryDetails
// (the guest entry) once.  A guest writes only the table and never opens or
// closes a file; its flag word stays 0 (no group breaks, automatic sizes).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Db/Proc/RptStubRecallHistory.h"
#include "genReportBase.h"
#include "rptColumnTable.h"

class genReportsStubRecallHistory : public genReportBase {
public:
    // Its rows follow the rights of the report job's user: the recalls of the clients the user may see.
    bool rowsFollowUserRights() const override { return true; }
    explicit genReportsStubRecallHistory(unsigned long jobId);
    ~genReportsStubRecallHistory() override;

    // The standalone report: header, table (or the no-data message), notes;
    // the XML document in format 12.  GEN_REP_SUCCESS, GEN_REP_NO_DATA,
    // GEN_REP_DB_ERROR, or GEN_REP_FILE_ERROR when the file was not written
    // whole.
    int32_t generateReport() override;

    // The table of the recalls of job jobId (0: the object's own job):
    // GEN_REP_SUCCESS when lines were written, GEN_REP_NO_DATA when the
    // procedure gave no row (nothing written), GEN_REP_DB_ERROR when a fetch
    // failed (the lines written stay, the table is closed).
    int genStubRecallHistoryDetails(int jobId);
    // The XML document of the recalls of job jobId (0: own job), root
    // "Rpt_StubRecallHistory", closed and the file closed on every way out.
    int genStubRecallHistoryDetailsXML(int jobId);

    // Column getters (text and HTML cells).
    RptCell getSourceClient(const RptStubRecallHistory_t& row);
    RptCell getDestinationClient(const RptStubRecallHistory_t& row);
    RptCell getSrcClientGroup(const RptStubRecallHistory_t& row);
    RptCell getDestClientGroup(const RptStubRecallHistory_t& row);
    RptCell getAppType(const RptStubRecallHistory_t& row);
    RptCell getInstance(const RptStubRecallHistory_t& row);
    RptCell getBackupset(const RptStubRecallHistory_t& row);
    RptCell getStartTime(const RptStubRecallHistory_t& row);
    RptCell getEndTime(const RptStubRecallHistory_t& row);
    RptCell getDuration(const RptStubRecallHistory_t& row);
    RptCell getSize(const RptStubRecallHistory_t& row);
    RptCell getUser(const RptStubRecallHistory_t& row);
    RptCell getStubRecallItemList(const RptStubRecallHistory_t& row);
    // XML getters: the text of the recall's Rpt::StubRecallDetails field
    // (names as stored, size in bytes); the column's XML name is the field.
    RptCell getAppTypeXML(const RptStubRecallHistory_t& row);
    RptCell getInstanceXML(const RptStubRecallHistory_t& row);
    RptCell getBackupsetXML(const RptStubRecallHistory_t& row);
    RptCell getSizeXML(const RptStubRecallHistory_t& row);
    // Whether a column is part of this run (the client-group columns only
    // with report option field 39).
    bool columnSelected(const RptColumn<genReportsStubRecallHistory, RptStubRecallHistory_t>& column);

    // The recall's duration in seconds, -1 (not available) when either time
    // is negative.
    static long long durationOf(const RptStubRecallHistory_t& row);
    // The size unit of getSizeStr for the option word.
    static int sizeUnitOf(uint64_t optionWord);

private:
    int readRows(int jobId, const char* fn, const std::function<void(RptStubRecallHistory_t&)>& each);
    // The group key of a row for the option word, or -1 for no breaks.
    long long groupKey(const RptStubRecallHistory_t& row) const;

    int32_t m_columnCount = 0;
    // The option word that the group breaks (0x20 source client, 0x40
    // destination client, 0x80 agent type; HTML only) and the size unit
    // (bit 41 MB, bit 42 GB) read; 0 for a guest.
    uint64_t m_optionWord = 0;
    // The agent types the table wrote abbreviated, each once in the order
    // first shown: the abbreviation as written and the full name.
    std::vector<std::pair<std::string, std::string>> m_agentAbbreviations;
};
