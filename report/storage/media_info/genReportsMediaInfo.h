// The media information report (report type 7766), HTML and delimited text:
// a summary table of the selected media by status, then the media table
// (one row per volume, the medium's cells spanning its volume rows; status
// colours, usage rows, group separators, per-library data totals, rows for
// empty slots), or in format 5 the offsite-storage export records; then
// the notes with the reason codes the table used.
//
// The rows come from RptGetMediaList.  The job manager's report-type table
// creates it with the job id for 7766, calls generateReport() once and
// deletes it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CNMessageBase.h"
#include "Db/Proc/RptGetMediaList.h"
#include "Db/Proc/RptMagReconGetDanglingVol.h"
#include "Db/Proc/RptMagReconGetOrphanJob.h"
#include "Db/Proc/RptMagReconGetPrunedVol.h"
#include "Db/Proc/RptSnapReconExtPrunedSnaps.h"
#include "YVMMDBbase.h"
#include "genReportBase.h"
#include "rptColumnTable.h"
#include "rptSeenNames.h"

class genReportsMediaInfo : public genReportBase {
public:
    // Its rows follow the rights of the report job's user: the entities the user may see.
    bool rowsFollowUserRights() const override { return true; }
    explicit genReportsMediaInfo(unsigned long long jobId);
    ~genReportsMediaInfo() override;

    // 0 data written, 2 no data, 32 no media agent in the domain (nothing
    // written), 3 a database error, 1 media rows that do not belong together
    // or a format it does not write (10), 18 a write error; the XML document
    // (format 12) ends with 1 when an element could not be serialised.
    int32_t generateReport() override;

    // A column of a media template: caption, option rule (0 always; 1 and 2
    // only when isOptionSelected; 2 is a row of its own under the volume row
    // in HTML), volume column, other-domain column (not available for a
    // library of another domain) and the text getter (false: no cell).
    // In the XML document (the native template only) a column either has an
    // XML getter that sets its fields, or names the field that takes the
    // text getter's value (plain form); neither: no field.
    struct MediaColumn {
        uint64_t headerId;
        int rule;
        bool volume;
        bool external;
        bool (genReportsMediaInfo::*get)(const RptGetMediaList_t& row, unsigned long volume);
        void (genReportsMediaInfo::*xml)(const RptGetMediaList_t& row, CNMessageBase& side, unsigned long volume) =
            nullptr;
        const char* xmlField = nullptr;
    };
    static const MediaColumn aMedia_Native_Template[];
    static const MediaColumn aMedia_VUR_Template[];

    // Sections: summary and media table (0 data, 2 none, 3 database error,
    // 1 interleaved media rows); the sections of later work return 2.
    int genMediaDetails();
    // The resource pools of the job's copies on managed NAS storage, asked
    // of each control host's storage-manager server: 0 rows written, 2 no
    // copy with a control host, 1 a login or pool list that could not be had
    // (rows written before stay), 3 the copies or a routing client could not
    // be read.  A table opened is closed on every way out.
    int insertResourcePoolInfo();

    // The media whose bar code another medium carries too: true when the
    // table was written (the notes then mention it).  A lookup that fails
    // writes nothing and the report ends with 3.
    bool insertDuplicateBarCodeTable();
    // The disk-library reconciliation tables and the snapshots pruned on the
    // array: 0 rows written, 2 none, 3 the rows could not be read (a table
    // opened before is closed).
    int insertMagReconOrphanJobTable();
    int insertMagReconDanglingVolTable();
    int insertMagReconPrunedVolTable();
    int insertSnapReconExtPrunedSnapsTable();

    // Cells of those tables.
    static std::string volumeFolder(const std::string& mountPath, int volumeId);
    std::string getMagVolPruneStatus(int code);
    RptCell dupBarCode(const DuplicateBarcodeInfo& d) { return RptCell::value(d.barCode); }
    RptCell dupLibrary(const DuplicateBarcodeInfo& d) { return RptCell::value(d.libraryName); }
    RptCell dupLocation(const DuplicateBarcodeInfo& d) { return RptCell::value(d.locationName); }
    template <class R>
    RptCell reconPolicy(const R& r) {
        return joined(r.o_SPName, r.o_CopyName);
    }
    template <class R>
    RptCell reconLibrary(const R& r) {
        return joined(r.o_LibraryName, r.o_maNames);
    }
    template <class R>
    RptCell reconAdminJob(const R& r) {
        return RptCell::value(std::to_string(r.o_AdminJobId));
    }
    template <class R>
    RptCell reconDate(const R& r) {
        return RptCell::value(timeText(r.o_ReconDate));
    }
    RptCell orphanJobId(const RptMagReconGetOrphanJob_t& r) { return RptCell::value(std::to_string(r.o_JobId)); }
    RptCell orphanClient(const RptMagReconGetOrphanJob_t& r) { return RptCell::value(r.o_ClientName); }
    RptCell orphanAgent(const RptMagReconGetOrphanJob_t& r) { return RptCell::value(r.o_iDaName); }
    template <class V>
    RptCell volFolder(const V& r) {
        return RptCell::value(volumeFolder(r.o_MountPath, r.o_VolumeId));
    }
    template <class V>
    RptCell volChunks(const V& r) {
        return RptCell::value(r.o_NumOfChunks == 0 ? locText(0x3D000171) : std::to_string(r.o_NumOfChunks));
    }
    template <class V>
    RptCell volSize(const V& r) {
        return RptCell::value(std::to_string(r.o_DataSize));
    }
    template <class V>
    RptCell volPruneDate(const V& r) {
        return RptCell::value(timeText(r.o_PruneDate));
    }
    template <class V>
    RptCell volPruneStatus(const V& r) {
        return RptCell::value(getMagVolPruneStatus(r.o_PruneStatus));
    }
    RptCell snapClient(const RptSnapReconExtPrunedSnaps_t& r) { return RptCell::value(r.o_SourceClientName); }
    RptCell snapApplication(const RptSnapReconExtPrunedSnaps_t& r) { return RptCell::value(r.o_ApplicationName); }
    RptCell snapPath(const RptSnapReconExtPrunedSnaps_t& r) { return RptCell::value(r.o_SourcePath); }
    RptCell snapJobId(const RptSnapReconExtPrunedSnaps_t& r) { return RptCell::value(std::to_string(r.o_SnapJobId)); }
    RptCell snapArray(const RptSnapReconExtPrunedSnaps_t& r) { return RptCell::value(r.o_ArrayName); }
    RptCell snapEngine(const RptSnapReconExtPrunedSnaps_t& r) { return RptCell::value(r.o_SnapEngineName); }
    RptCell snapTime(const RptSnapReconExtPrunedSnaps_t& r) { return RptCell::value(timeText(r.o_SnapTime)); }

    // One summary row: 2 for an opening row that counts no media (nothing
    // written), else 0.
    int insertSummaryInfo(const RptGetMediaList_t& row);

    // The XML document (format 12): the summary and media elements, then the
    // reconciliation elements; each section 0 data, 2 none, 3 database
    // error, 1 interleaved media rows or an element that could not be
    // serialised.
    int genMediaDetailsXml();
    int insertSummaryInfoXml(const RptGetMediaList_t& row);
    // One element per side of the medium, each from a message of its own.
    void insertMediaInfoXml(const std::vector<RptGetMediaList_t>& rows);
    int insertMagReconOrphanJobTableXml();
    int insertMagReconDanglingVolTableXml();
    int insertMagReconPrunedVolTableXml();
    int insertSnapReconExtPrunedSnapsTableXml();
    // XML getters that set fields of their own (the others take the text
    // getter's value).
    void getBarCodeXml(const RptGetMediaList_t& row, CNMessageBase& side, unsigned long volume);
    void getLibraryXml(const RptGetMediaList_t& row, CNMessageBase& side, unsigned long volume);
    void getPolicyCopyXml(const RptGetMediaList_t& row, CNMessageBase& side, unsigned long volume);
    void getScratchPoolXml(const RptGetMediaList_t& row, CNMessageBase& side, unsigned long volume);
    void getLocationXml(const RptGetMediaList_t& row, CNMessageBase& side, unsigned long volume);
    void getContainerXml(const RptGetMediaList_t& row, CNMessageBase& side, unsigned long volume);
    void getStatusXml(const RptGetMediaList_t& row, CNMessageBase& side, unsigned long volume);
    void getJobIdXml(const RptGetMediaList_t& row, CNMessageBase& side, unsigned long volume);

    // A line of the summary table: the row and its counts in column order
    // (total, the eleven status counts, other).
    struct SummaryLine {
        const RptGetMediaList_t* row = nullptr;
        long long counts[13] = {};
    };
    using SummaryColumn = RptColumn<genReportsMediaInfo, SummaryLine>;
    static const SummaryColumn aSummaryColumns[];
    bool summaryGroupedBy(const SummaryColumn& column);
    RptCell summaryGroup(const SummaryLine& line);
    template <int N>
    RptCell summaryCount(const SummaryLine& line) {
        return RptCell::value(std::to_string(line.counts[N]));
    }
    RptCell summaryData(const SummaryLine& line);
    // The table rows of one medium (its volume rows, in order).
    void insertMediaInfo(const std::vector<RptGetMediaList_t>& rows);
    // Rows for slots from + 1 up to below to; returns the first slot not
    // written.
    int insertEmptySlots(int from, int to, const std::string& libraryName);
    // 0 none, 3 the medium is old, else the sum of the volume numbers of the
    // volumes near a usage or error threshold.
    int isMediaAboutExpire(const std::vector<RptGetMediaList_t>& rows) const;
    // True: the medium is left out by the status selection of the flag word.
    bool filterMediaStatus(const RptGetMediaList_t& row) const;
    // The colour of a medium's status ("#RRGGBB"), also copied into colour
    // (16 bytes or more) when it is not null.
    static const char* getHtmlColorByMediaStatus(int status, int groupType, char* colour);

    // The notes text: the duplicate note, the legends of the status-reason
    // and volume-full codes the table used.
    const htmlMarkup& getAdditionalInfo(htmlMarkup& text, bool duplicatesFound);

    // Effective id of a caption id: the header-id map's value, else the id.
    uint64_t effectiveId(uint64_t headerId) const;
    // The run's template and its number of HTML columns.
    const MediaColumn* mediaTemplate() const { return m_template; }
    int columnCount() const { return m_columnCount; }

    // Text getters: each fills the cell text.
    bool getBarCode(const RptGetMediaList_t& row, unsigned long volume);
    bool getMediaType(const RptGetMediaList_t& row, unsigned long volume);
    bool getDescription(const RptGetMediaList_t& row, unsigned long volume);
    bool getLibrary(const RptGetMediaList_t& row, unsigned long volume);
    bool getPolicyCopy(const RptGetMediaList_t& row, unsigned long volume);
    bool getScratchPool(const RptGetMediaList_t& row, unsigned long volume);
    bool getRetentionExpireTime(const RptGetMediaList_t& row, unsigned long volume);
    // The time a medium is kept until, as the table and the offsite-storage
    // export both give it: 0 none, -1 for ever (by its retention or its
    // pin), else the later of its retention and its pin.
    static long long retainedUntil(const RptGetMediaList_t& row);
    bool getLocation(const RptGetMediaList_t& row, unsigned long volume);
    bool getContainer(const RptGetMediaList_t& row, unsigned long volume);
    bool getPreventExport(const RptGetMediaList_t& row, unsigned long volume);
    bool getPinExpireTime(const RptGetMediaList_t& row, unsigned long volume);
    bool getLastExport(const RptGetMediaList_t& row, unsigned long volume);
    bool getCreationTime(const RptGetMediaList_t& row, unsigned long volume);
    bool getSide(const RptGetMediaList_t& row, unsigned long volume);
    bool getStatus(const RptGetMediaList_t& row, unsigned long volume);
    bool getLastRead(const RptGetMediaList_t& row, unsigned long volume);
    bool getLastWrite(const RptGetMediaList_t& row, unsigned long volume);
    bool getTotalData(const RptGetMediaList_t& row, unsigned long volume);
    bool getJobId(const RptGetMediaList_t& row, unsigned long volume);
    bool getUsageAndError(const RptGetMediaList_t& row, unsigned long volume);
    bool getStatusReason(const RptGetMediaList_t& row, unsigned long volume);
    const htmlMarkup& cell() const { return m_cell; }

    // For tests: the about-to-expire code the next cells read.
    void setAboutExpire(int code) { m_isAboutExpire = code; }

private:
    bool included(const MediaColumn& c) const;
    void writeMediaHeader();
    void closeTable();
    void setText(const std::string& text) { m_cell = htmlMarkup::text(text); }
    // The HTML cell of a volume column (m_cell) across `columns` columns:
    // its value, or the missing cell when it has no text.
    void volumeCell(const char* colour, int columns, bool bold);
    void addMark(const std::string& mark);
    std::string timeText(long long time);
    // "first<BR>[second]" (a blank for the line break in delimited text).
    static RptCell joined(const char* first, const char* second);
    // One reconciliation table: the rows of the bound record rec (rc: its
    // binding's result), the table opened by the first row; what names the
    // rows in the error line, none is the line when there are none.
    // keep, when given, leaves out the rows it answers false for.
    template <class R, class Row, size_t N>
    int reconTable(R& rec, int rc, const RptColumn<genReportsMediaInfo, Row> (&columns)[N], uint32_t titleId,
                   const char* what, const std::string& none,
                   bool (genReportsMediaInfo::*keep)(const Row&) = nullptr);
    // Whether the report's user may see a pruned snapshot's client and
    // storage policy (the list is read for no report job).  User 0 sees
    // everything.  A question that cannot be answered denies, and the
    // report ends with 3 (m_lookupFailed).
    bool userSeesSnapshot(const RptSnapReconExtPrunedSnaps_t& row);
    // The words of a status-reason or volume-full reason code.
    const std::string& reasonText(int code, bool fullReason);
    // The other-domain test of a medium's library, asked once per medium.
    bool libraryOfOtherDomain(int libraryId);

    int m_columnCount = 0;
    int m_volumeColumns = 0;
    std::map<uint64_t, uint64_t> m_headerIds;
    htmlMarkup m_cell;
    std::vector<uint64_t> m_statusReasons;
    std::vector<uint64_t> m_fullReasons;
    std::map<std::pair<int, bool>, std::string> m_reasonTexts;
    int m_isAboutExpire = 0;
    const MediaColumn* m_template = aMedia_Native_Template;
    bool m_tableOpen = false;
    std::unique_ptr<RptColumnTable<genReportsMediaInfo, SummaryLine>> m_summary;
    // The run writes the XML document: the cells' plain forms, no marks.
    bool m_xmlRoad = false;
    bool m_serialiseFailed = false;
    // The XML road of generateReport (the file closed on every way out).
    int32_t generateXml();
    // Adds a volume row to the rows of the medium being gathered; false (and
    // a log line naming both bar codes) when it belongs to another medium.
    bool gatherVolumeRow(std::vector<RptGetMediaList_t>& gathered, const RptGetMediaList_t& row, const char* fn);
    // Runs the sections in order until one fails (a status other than 0 and
    // 2: returned); anyData is set when one wrote data.  0 when none failed.
    int runSections(std::initializer_list<int (genReportsMediaInfo::*)()> sections, bool& anyData);
    // The log line of a reconciliation list without rows.
    std::string noneOfJob(const char* what) const;
    // One message as an element of the document: no declaration, a line end.
    bool writeElement(const CNMessageBase& message);
    // The counts of a summary row by the flag word (total, eleven, other).
    void summaryCounts(const RptGetMediaList_t& row, SummaryLine& line) const;
    template <class R, class Row>
    int reconXml(R& rec, int rc, const char* messageClass, void (*fill)(genReportsMediaInfo&, const Row&, CNMessageBase&),
                 const char* what, const std::string& none,
                 bool (genReportsMediaInfo::*keep)(const Row&) = nullptr);
    int m_otherDomainLibrary = 0;
    int m_askedLibrary = -1;
    bool m_askedAnswer = false;
    htmlMarkup m_notes;
    // A lookup failed on the database (status 3 at the end, whatever the
    // sections say).
    bool m_lookupFailed = false;
    // What the user may see of the lists read for no report job (the
    // duplicated bar codes' libraries, the pruned snapshots' clients).
    RptSeenNames m_seen{*this};
};
