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
#include <map>
#include <string>
#include <vector>

#include "Db/Proc/RptGetMediaList.h"
#include "genReportBase.h"

class genReportsMediaInfo : public genReportBase {
public:
    explicit genReportsMediaInfo(unsigned long long jobId);
    ~genReportsMediaInfo() override;

    // 0 data written, 2 no data, 32 no media agent in the domain (nothing
    // written), 3 a database error, 1 media rows that do not belong together
    // or a format this road does not write (10, 12), 18 a write error.
    int32_t generateReport() override;

    // A column of a media template: caption, option rule (0 always; 1 and 2
    // only when isOptionSelected; 2 is a row of its own under the volume row
    // in HTML), volume column, other-domain column (not available for a
    // library of another domain) and the text getter (false: no cell).
    struct MediaColumn {
        uint64_t headerId;
        int rule;
        bool volume;
        bool external;
        bool (genReportsMediaInfo::*get)(const RptGetMediaList_t& row, unsigned long volume);
    };
    static const MediaColumn aMedia_Native_Template[];
    static const MediaColumn aMedia_VUR_Template[];

    // Sections: summary and media table (0 data, 2 none, 3 database error,
    // 1 interleaved media rows); the sections of later work return 2.
    int genMediaDetails();
    int insertMagReconOrphanJobTable() { return GEN_REP_NO_DATA; }
    int insertMagReconDanglingVolTable() { return GEN_REP_NO_DATA; }
    int insertMagReconPrunedVolTable() { return GEN_REP_NO_DATA; }
    int insertResourcePoolInfo() { return GEN_REP_NO_DATA; }
    bool insertDuplicateBarCodeTable() { return false; }

    // One summary row: 2 for an opening row that counts no media (nothing
    // written), else 0.
    int insertSummaryInfo(const RptGetMediaList_t& row);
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
    void addMark(const std::string& mark);
    std::string timeText(long long time);
    // The other-domain test of a medium's library, asked once per medium.
    bool libraryOfOtherDomain(int libraryId);

    int m_columnCount = 0;
    int m_volumeColumns = 0;
    std::map<uint64_t, uint64_t> m_headerIds;
    htmlMarkup m_cell;
    std::vector<uint64_t> m_statusReasons;
    std::vector<uint64_t> m_fullReasons;
    int m_isAboutExpire = 0;
    const MediaColumn* m_template = aMedia_Native_Template;
    bool m_tableOpen = false;
    int m_otherDomainLibrary = 0;
    int m_askedLibrary = -1;
    bool m_askedAnswer = false;
    htmlMarkup m_notes;
};
