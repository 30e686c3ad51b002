// The scratch pool report (report type 7756): the scratch pools (pools of
// spare media) of the libraries the job's user may see, with their library,
// media in and out, watermarks, default media type, priority and media
// selection, each row coloured by how the media in the pool compare with
// its low watermark; with the media option (report flag bit 0x1000) every
// medium of the pool with its bar code and location, the pool's cells
// spanning its media rows.
//
// Two layouts: the native one (eleven columns; in HTML media in/out and the
// low/high watermarks each share one cell under a caption of their own) and
// the short one (five columns) of report template type 1, chosen per run.
// HTML, delimited text (every row repeats the pool's fields) and format 3
// (the summary columns as "caption : value" lines).
//
// All rows come from RptGetScratchPoolMedia; its body returns the pools of
// the libraries the job's user may see among those the job selected.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "genReportBase.h"
#include "rptColumnTable.h"

struct RptGetScratchPoolMedia_t;

class genReportsScratchPool : public genReportBase {
public:
    // Its rows follow the rights of the report job's user: the entities the user may see.
    bool rowsFollowUserRights() const override { return true; }
    using Row = RptGetScratchPoolMedia_t;

    // One column of a layout.  merge: 1 an ordinary column; 0 the first half
    // of a shared HTML cell (no header of its own in HTML); above 1 the
    // second half, and the caption id of the shared cell.  summary: written
    // in format 3; perMedium: an HTML cell in every row (the others span the
    // pool's rows); otherDomain: N/A for a pool of another domain's library;
    // mediaOption: only with report flag bit 0x1000.
    struct Column {
        uint64_t captionId;
        uint64_t mediaOption;
        int32_t merge;
        uint8_t summary;
        uint8_t perMedium;
        uint64_t otherDomain;
        const char* align;
        RptCell (genReportsScratchPool::*getter)(const Row& row);
    };

    explicit genReportsScratchPool(unsigned long long jobId);
    ~genReportsScratchPool() override;

    // Returns 0 rows written; 2 no pool; 3 the procedure or a lookup met a
    // database error (the rows read are kept, the table ended and the notes
    // written); 32 no media agent in the domain (nothing written); 1 the job
    // id does not fit the procedure's 32-bit input.
    int32_t generateReport() override;
    // The rows and the table end; 0, 2 or 3.
    int genScratchPoolDetails();

    // The row colour: green for libraries of type 4 and 5 and for media in
    // at least twice the low watermark, orange at or above it, pink below.
    static const char* rowColour(const Row& r);

    RptCell getScratchPool(const Row& r);
    RptCell getLibrary(const Row& r);
    RptCell getMediaIn(const Row& r);
    RptCell getMediaOut(const Row& r);
    RptCell getLowWaterMark(const Row& r);
    RptCell getHighWaterMark(const Row& r);
    RptCell getDefaultMediaType(const Row& r);
    RptCell getPriority(const Row& r);
    RptCell getMedSelCreteria(const Row& r);
    RptCell getBarCode(const Row& r);
    RptCell getLocation(const Row& r);

private:
    bool mediaOption() const { return (getReportFlags() & 0x1000) != 0; }
    bool included(const Column& c) const { return c.mediaOption == 0 || mediaOption(); }
    // Whether the library is another domain's, asked once per library in a
    // row (a question that cannot be answered counts as no; the report ends
    // with 3).
    bool otherDomain(int libId);
    void writeHeader();
    void writeRow(const Row& r, bool samePool);
    void writeSummaryLines(const Row& r);
    const std::string& notAvailable();

    const Column* m_template = nullptr;
    size_t m_columns = 0;
    int m_domainLib = -1;
    bool m_domainAnswer = false;
    std::string m_notAvailable;
    htmlMarkup m_merge;  // the first half of a shared cell in progress
};
