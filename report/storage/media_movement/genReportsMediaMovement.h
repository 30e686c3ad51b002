// The media movement report (report type 7767): the media that the
// media-tracking policies move between storage locations.  For each medium
// its bar code, library, tracking policy, due-back time, what caused the
// movement, current location and container, source and destination, the
// movement job's times and state, storage policy and copy; for each of its
// volumes the side, status, last read, last write and data.
//
// Before anything is read the tracking engine (CTMEngine) brings the due
// movements up to date.  Then one of two roads:
// - rows (RptGetTmMedia, one row per volume, a medium's rows together): a
//   table in HTML (the medium's cells spanning its volume rows as a row
//   group, separators between groups of source or destination locations,
//   the copy-retention row under each medium with report flag bit
//   0x80000000), delimited text (format 2: every volume row a whole line),
//   or the offsite-storage export (format 5: one record per medium);
// - XML (format 10 with a style sheet): the body as one XML text
//   (RptGetTmMediaXML), checked (no document type, no external entity,
//   well formed) and transformed by the style sheet into the report.
// Format 12 (an XML document of the report's own) is not written.
//
// The movement option (media movement options, field 1) gives the detail
// level: 4 level 2, 1 level 1, anything else 0; a column is written when its
// level is not above the report's.  The policy column is written only when
// tracking policies are selected.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Db/Proc/RptGetTmMedia.h"
#include "genReportBase.h"

class genReportsMediaMovement : public genReportBase {
public:
    // Its rows follow the rights of the report job's user: the entities the user may see.
    bool rowsFollowUserRights() const override { return true; }
    using Row = RptGetTmMedia_t;

    // A column of the table: caption, detail level, whether it has a cell on
    // every volume row (else one cell per medium, spanning its rows in
    // HTML) and the getter of its cell text.
    struct Column {
        uint64_t headerId;
        uint64_t level;
        bool perVolume;
        const char* (genReportsMediaMovement::*get)(const Row* row);
    };
    static const Column tmMedia[];

    explicit genReportsMediaMovement(unsigned long long jobId);
    ~genReportsMediaMovement() override;

    // 0 media written; 2 none; 3 a database error (what was read stays);
    // 1 volume rows of two media interleaved, a body that is not a plain XML
    // document, a format the report does not write (12); 32 no media agent
    // in the domain (nothing written).  The notes follow every road but 32.
    int32_t generateReport() override;

    // The movements brought up to date, then the body by the road of the
    // run: 0, 1, 2 or 3 as above.
    int genMediaDetails();

    // The rows of one medium (its volume rows, in order) at a detail level.
    void insertMediaInfo(const std::vector<Row>& rows, int detailLevel);

    // The detail level of the run's movement option (0, 1 or 2).
    int detailLevel() const;
    // HTML header cells written (the width of the table's rows).
    int headerColumnCount() const { return m_headerColumns; }

    // Cell getters: each leaves its text in the getter text and returns it.
    const char* getBarCode(const Row* row);
    const char* getActionId(const Row* row);
    const char* getLibrary(const Row* row);
    const char* getPolicy(const Row* row);
    const char* getDueback(const Row* row);
    const char* getMovement(const Row* row);
    const char* getCurrent(const Row* row);
    const char* getContainer(const Row* row);
    const char* getSource(const Row* row);
    const char* getDestination(const Row* row);
    const char* getStartTime(const Row* row);
    const char* getEndTime(const Row* row);
    const char* getJobStatus(const Row* row);
    const char* getSP(const Row* row);
    const char* getCopy(const Row* row);
    // The volume's number within its medium, from 1 in the order of the
    // rows ("1 2 3" for three volumes), as the media information report
    // numbers them; every medium begins at 1.
    const char* getSide(const Row* row);
    const char* getStatus(const Row* row);
    const char* getLastRead(const Row* row);
    const char* getLastWrite(const Row* row);
    const char* getTotalData(const Row* row);

private:
    bool included(const Column& c, int level) const;
    void writeHeader(int level);
    // The copy-retention text of a copy, read once per copy for the report.
    const std::string& copyRetention(int copyId);
    int genRows(const char* fn);
    int genXml(const char* fn);
    const char* setText(std::string text);
    const char* timeText(long long time);

    std::string m_getterText;
    // The text of the last shared cell of a medium (the copy name at the
    // end of the medium's first row).
    std::string m_sharedText;
    int m_headerColumns = 0;
    // The volume whose side was given last, and its medium.
    int m_side = 0;
    int m_sideMedium = 0;
    bool m_policySelected = false;
    std::map<int, std::string> m_retention;
    std::map<int, std::string> m_volumeStatus;
};

// Whether an XML body from the database is one plain XML document: well
// formed, no document type declaration (so no entity of its own and nothing
// loaded from outside).  False with the reason in why.
bool rptMediaMovementBodyIsPlain(const std::string& body, std::string& why);
