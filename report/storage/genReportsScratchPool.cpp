// The scratch pool report (report type 7756).
#include "genReportsScratchPool.h"

#include <cstdio>
#include <string>

#include "Db/Proc/RptGetScratchPoolMedia.h"
#include "EvDebug.h"
#include "rptReportRegistry.h"

namespace {

using X = genReportsScratchPool;

constexpr uint32_t kNotAvailable = 0x3D000171;
constexpr uint32_t kNoData = 0x230001E2;
constexpr const char* kNoticeColour = "#FF3366";
constexpr uint32_t kExternalMark = 0x3D0009A4;
constexpr const char* kWhite = "#FFFFFF";

// Captions with ids of their own here: the pool, its low watermark and the
// medium's location.
constexpr uint32_t kPoolCaption = 0x3D00E703;
constexpr uint32_t kLocationCaption = 0x3D00E704;
constexpr uint32_t kLowWatermarkCaption = 0x3D00E705;

// The third value of an entry is its merge: 1 gives the column an HTML cell of its own, 0 holds
// its value back as the first half of a shared cell, and a larger number is the caption id of that
// shared cell and marks the second half. A 0 entry must therefore stand directly before its
// partner, as media in does before media out and the low before the high watermark. With every
// column included, these 11 entries make 11 delimited fields but 9 HTML cells.
const X::Column aScratchPool_Native_Template[] = {
    {kPoolCaption, 0, 1, 1, 0, 0, "LEFT", &X::getScratchPool},
    {0x3D00005D, 0, 1, 1, 0, 0, "LEFT", &X::getLibrary},
    {0x3D000468, 0, 0, 1, 0, 1, "RIGHT", &X::getMediaIn},
    {0x3D000469, 0, 0x3D00046A, 1, 0, 1, "RIGHT", &X::getMediaOut},
    {kLowWatermarkCaption, 0, 0, 0, 0, 1, "RIGHT", &X::getLowWaterMark},
    {0x3D00046B, 0, 0x3D00046C, 0, 0, 1, "RIGHT", &X::getHighWaterMark},
    {0x3D00006C, 0, 1, 0, 0, 0, "LEFT", &X::getDefaultMediaType},
    {0x3D000356, 0, 1, 0, 0, 1, "LEFT", &X::getPriority},
    {0x3D00046D, 0, 1, 0, 0, 1, "LEFT", &X::getMedSelCreteria},
    {0x3D0000AC, 1, 1, 0, 1, 0, "LEFT", &X::getBarCode},
    {kLocationCaption, 1, 1, 0, 1, 0, "LEFT", &X::getLocation},
};

// Nothing is merged in this layout, so HTML and delimited text have the same columns. The media
// counts are not shown, yet rowColour still colours the HTML rows by them.
const X::Column aScratchPool_VUR_Template[] = {
    {0x3D0009F3, 0, 1, 1, 0, 0, "LEFT", &X::getScratchPool},
    {0x3D0009F4, 0, 1, 1, 0, 0, "LEFT", &X::getLibrary},
    {0x3D00006C, 0, 1, 0, 0, 0, "LEFT", &X::getDefaultMediaType},
    {0x3D0000AC, 1, 1, 0, 1, 0, "LEFT", &X::getBarCode},
    {kLocationCaption, 1, 1, 0, 1, 0, "LEFT", &X::getLocation},
};

// Pools of these library types have no watermarks to show, and rowColour does not judge them by
// their media count.
bool standAlone(const X::Row& r) { return r.o_libType == 4 || r.o_libType == 5; }

// The report-type table builds this class for 7756.
const RptReportRegistration kRegistration("genReportsScratchPool",
                                          [](unsigned long long /*reportType*/, unsigned long long jobId)
                                              -> genReportBase* { return new genReportsScratchPool(jobId); });

}  // namespace

genReportsScratchPool::genReportsScratchPool(unsigned long long jobId)
    : genReportBase(7756, static_cast<unsigned long>(jobId)) {
    (void)kRegistration;
}

genReportsScratchPool::~genReportsScratchPool() = default;

// ---- the run ------------------------------------------------------------------

int32_t genReportsScratchPool::generateReport() {
    static const char* const fn = "genReportsScratchPool::generateReport";
    // The layout belongs to this run.
    if (getTemplateType() == 1) {
        m_template = aScratchPool_VUR_Template;
        // writeHeader, writeRow and writeSummaryLines all loop over m_template up to m_columns, so
        // the two must be set together and before genScratchPoolDetails runs.
        m_columns = sizeof aScratchPool_VUR_Template / sizeof aScratchPool_VUR_Template[0];
    } else {
        m_template = aScratchPool_Native_Template;
        m_columns = sizeof aScratchPool_Native_Template / sizeof aScratchPool_Native_Template[0];
    }
    rptLookupOutcome outcome = RPT_LOOKUP_FOUND;
    // The call returns false both for a plain no and for a failed lookup; only outcome tells them
    // apart.
    if (!isMediaAgentInstalled(&outcome)) {
        // A question the database could not answer is no "no".
        if (outcome == RPT_LOOKUP_DB_ERROR) return GEN_REP_DB_ERROR;
        EvDebug().debugLvl(6, fn, "No media agent is installed in the domain.");
        return GEN_REP_NO_MEDIA_AGENT;
    }
    int jobId = 0;
    // Checked before insertRptHeader, so that a job id that cannot be used ends the run before a
    // header is written. genScratchPoolDetails repeats the call to get the id for its own use.
    if (!selectionJobId(fn, "RptGetScratchPoolMedia", jobId)) return GEN_REP_FAILURE;

    insertRptHeader();
    int status = genScratchPoolDetails();
    if (status == GEN_REP_NO_DATA) {
        // Without a pool the page is its no-data line: no table, no notes.
        htmlInsertMessage(locText(kNoData).c_str(), kNoticeColour);
        // Must come before insertNotes, because the writer leaves the notes out after no data. The
        // HTML page is then ended here instead.
        setRetStatus(GEN_REP_NO_DATA);
        if (!isReportText()) htmlEndPage();
    }
    insertNotes(0, nullptr);
    // A lookup that met a database error: the report holds what could be
    // read and is no success.
    if (status != GEN_REP_DB_ERROR && hasDatabaseError()) status = GEN_REP_DB_ERROR;
    // A database error outranks a write error, and a write error replaces only success: a run
    // without data still returns GEN_REP_NO_DATA.
    if (status == GEN_REP_SUCCESS && hasWriteError()) return GEN_REP_FILE_ERROR;
    return status;
}

// Chooses the same columns as writeRow, so that captions and cells stay aligned. In HTML a merge 0
// column gets no caption and its partner shows the shared one; in delimited text each included
// column keeps its own.
void genReportsScratchPool::writeHeader() {
    const bool text = isReportText();
    startTable();
    for (size_t i = 0; i < m_columns; ++i) {
        const Column& c = m_template[i];
        if (!included(c) || (!text && c.merge <= 0)) continue;
        insertTableHeader(static_cast<uint32_t>(!text && c.merge > 1 ? c.merge : c.captionId), 1, 1);
    }
    endRow();
}

int genReportsScratchPool::genScratchPoolDetails() {
    static const char* const fn = "genReportsScratchPool::genScratchPoolDetails";
    const bool summary = getFormat() == 3;
    int jobId = 0;
    if (!selectionJobId(fn, "RptGetScratchPoolMedia", jobId)) return GEN_REP_FAILURE;
    RptGetScratchPoolMedia rec(nullptr);
    rec.setValues(jobId);
    Row* row = rec.getDataPtr();
    int rows = 0;
    // Holds the pool of the previous row only, so the rows of one pool must arrive next to each
    // other: ids 7, 7, 9 make two groups, while 7, 9, 7 would make three. The -1 means no pool yet
    // and lets the first row open a group.
    int lastPool = -1;
    const int rc = yvdbrow::forEachRow(rec, row, [&] {
        // The table (format 3: one block of fixed-width text with the
        // lines of every row) begins with the first row.
        if (++rows == 1) {
            if (!summary)
                writeHeader();
            else if (getRptFile())
                writeRaw("<PRE>");
        }
        if (summary) {
            writeSummaryLines(*row);
            return;
        }
        const bool samePool = row->o_spId == lastPool;
        if (!samePool && mediaOption()) {
            // The pool's cells span the rows the pool gets.
            endRowGroup();
            beginRowGroup();
        }
        writeRow(*row, samePool);
        lastPool = row->o_spId;
    });
    int status = GEN_REP_SUCCESS;
    if (rc != 0) {
        EvDebug().debugLvl(6, fn, "Error fetching scratch pool list. Error [%s]", rec.getErrorStr(rc));
        status = GEN_REP_DB_ERROR;
    } else if (rows == 0) {
        status = GEN_REP_NO_DATA;
    }
    // Nothing was opened without a row. After an error part way through, rows is above 0 and the
    // table or text block is still closed below, while status keeps the error.
    if (rows == 0) return status;
    if (summary) {
        if (getRptFile()) writeRaw("</PRE>");
    } else {
        endRowGroup();
        endTable();
    }
    return status;
}

// Writes one row in either form. Delimited text takes each column as a separate field and ignores
// samePool, so every line repeats its pool's values. HTML joins the merged columns and writes the
// pool's cells only on the pool's first row.
void genReportsScratchPool::writeRow(const Row& r, bool samePool) {
    const bool text = isReportText();
    const char* colour = text ? kWhite : rowColour(r);
    const bool spans = mediaOption();
    if (!text) startRow(colour);
    for (size_t i = 0; i < m_columns; ++i) {
        const Column& c = m_template[i];
        if (!included(c)) continue;
        // For a library of another domain, columns marked otherDomain read not available and their
        // getter is not called.
        const RptCell cell = c.otherDomain && otherDomain(r.o_libId) ? RptCell::value(notAvailable())
                                                                      : (this->*c.getter)(r);
        if (text) {
            insertData(cell.hasValue() ? cell.plain().c_str() : notAvailable().c_str(), kWhite, "LEFT", 1, 1, false,
                       false, nullptr);
            continue;
        }
        // Handled before the samePool test below, since these cells differ from row to row within
        // a pool.
        if (c.perMedium) {
            // A medium without a bar code or a location (a pool without
            // media) reads N/A, as its delimited field does.
            if (cell.hasValue() && cell.plain().find_first_not_of(" \t\r\n") != std::string::npos)
                insertData(cell.html(), colour, c.align, 1, 1, false, nullptr);
            else
                insertData(notAvailable().c_str(), colour, c.align, 1, 1, false, false, nullptr);
            continue;
        }
        if (c.merge == 0) {
            // The first half of a shared cell: "value/" (nothing when empty).
            m_merge = cell.html();
            if (!m_merge.empty()) m_merge.appendRaw("/", "/");
            continue;
        }
        htmlMarkup content = cell.html();
        if (c.merge > 1) {
            htmlMarkup shared = m_merge;
            shared.append(content);
            content = shared;
        }
        if (samePool) continue;  // the pool's cells span this row already
        if (spans)
            insertGroupSpanningData(content, colour, c.align, false);
        else
            insertData(content, colour, c.align, 1, 1, false, nullptr);
    }
    endRow();
}

// Writes one "caption : value" line per summary column. Merge is not looked at, so both halves of
// a shared cell get a line and a caption of their own.
void genReportsScratchPool::writeSummaryLines(const Row& r) {
    if (!getRptFile()) return;
    for (size_t i = 0; i < m_columns; ++i) {
        const Column& c = m_template[i];
        if (!c.summary || !included(c)) continue;
        const RptCell cell = c.otherDomain && otherDomain(r.o_libId) ? RptCell::value(notAvailable())
                                                                      : (this->*c.getter)(r);
        std::string caption = locText(static_cast<uint32_t>(c.captionId));
        // Right-aligns the captions so that the colons line up: 12 bytes get 3 leading spaces. A
        // caption of 15 bytes or more is kept whole and pushes its colon to the right.
        if (caption.size() < 15) caption.insert(0, 15 - caption.size(), ' ');
        // The line is data: escaped whole.
        writeRaw(htmlText(caption + " : " + (cell.hasValue() ? cell.plain() : notAvailable())) + "\n");
    }
}

// ---- rules and cells ---------------------------------------------------------------

const char* genReportsScratchPool::rowColour(const Row& r) {
    // Widened to long long so that doubling the low watermark cannot overflow a 32-bit int.
    const long long in = r.o_mediaInNum, low = r.o_lowWatermark;
    if (standAlone(r)) return "#CCFFCC";
    // An empty pool has no spare medium, whatever its low watermark: it is
    // never painted as a pool with media enough.
    if (in <= 0) return "#FF99CC";
    // With a low watermark of 5, 10 or more media give #CCFFCC, 5 to 9 give #FFCC99 and 1 to 4
    // give #FF99CC. With a watermark of 0, one medium is enough for #CCFFCC.
    if (in >= 2 * low) return "#CCFFCC";
    if (in >= low) return "#FFCC99";
    return "#FF99CC";
}

const std::string& genReportsScratchPool::notAvailable() {
    // Looked up on first use and kept, as many cells of a report may need it.
    if (m_notAvailable.empty()) m_notAvailable = locText(kNotAvailable);
    return m_notAvailable;
}

// Remembers the answer for the last library only. One row can ask several times, through
// getScratchPool and the otherDomain columns, and rows of the same library in succession share a
// single lookup.
bool genReportsScratchPool::otherDomain(int libId) {
    if (libId != m_domainLib) {
        m_domainLib = libId;
        // Not answered: counted as this domain's; the base records the
        // error and the report ends with 3.
        m_domainAnswer = isExternalHivecellByLibraryId(libId);
    }
    return m_domainAnswer;
}

RptCell genReportsScratchPool::getScratchPool(const Row& r) {
    htmlMarkup name = htmlMarkup::text(r.o_scratchPool);
    // The mark is superscript in HTML and stands in parentheses in plain text, directly after the
    // name.
    if (otherDomain(r.o_libId)) name.appendRaw("<SUP>", "(").appendText(locText(kExternalMark)).appendRaw("</SUP>", ")");
    return RptCell::markup(name);
}

RptCell genReportsScratchPool::getLibrary(const Row& r) { return RptCell::value(r.o_library); }

RptCell genReportsScratchPool::getMediaIn(const Row& r) { return RptCell::value(std::to_string(r.o_mediaInNum)); }

RptCell genReportsScratchPool::getMediaOut(const Row& r) { return RptCell::value(std::to_string(r.o_mediaOutNum)); }

RptCell genReportsScratchPool::getLowWaterMark(const Row& r) {
    // Empty in HTML so that the shared cell shows the high watermark's not available text once,
    // without a slash; a delimited field stands alone and needs the text itself.
    if (standAlone(r)) return RptCell::value(isReportText() ? notAvailable() : std::string());
    return RptCell::value(std::to_string(r.o_lowWatermark));
}

RptCell genReportsScratchPool::getHighWaterMark(const Row& r) {
    if (standAlone(r)) return RptCell::value(notAvailable());
    // A high watermark of zero or less is shown as a fixed text instead of a number.
    if (r.o_highWatermark <= 0) return RptCell::value(locText(0x3D00046E));
    return RptCell::value(std::to_string(r.o_highWatermark));
}

RptCell genReportsScratchPool::getDefaultMediaType(const Row& r) { return RptCell::value(r.o_mediaTypeName); }

RptCell genReportsScratchPool::getPriority(const Row& r) {
    // The first bit that is set decides: attributes 0x3 read the same as 0x1. With none of the
    // three set the cell has an empty value.
    if (r.o_spAttributes & 0x1) return RptCell::value(locText(0x3D00046F));
    if (r.o_spAttributes & 0x2) return RptCell::value(locText(0x3D000470));
    if (r.o_spAttributes & 0x4) return RptCell::value(locText(0x3D000471));
    return RptCell::value(std::string());
}

RptCell genReportsScratchPool::getMedSelCreteria(const Row& r) {
    // This bit outranks the spare group type, which is looked at only when the bit is clear.
    if (r.o_spAttributes & 0x10) return RptCell::value(locText(0x3D000472));
    return RptCell::value(locText(r.o_spareGroupType == 32 ? 0x3D0004BA : 0x3D000473));
}

RptCell genReportsScratchPool::getBarCode(const Row& r) {
    // Adds the mount count, as in "ABC123 (caption : 17)". An empty bar code must not get this
    // suffix, or writeRow would no longer see a blank cell and show not available.
    if (r.o_spareGroupType == 32 && r.o_barCode[0] != '\0')
        return RptCell::value(std::string(r.o_barCode) + " (" + locText(0x3D000C0B) + " : " +
                              std::to_string(r.o_numberOfMounts) + ")");
    return RptCell::value(r.o_barCode);
}

RptCell genReportsScratchPool::getLocation(const Row& r) { return RptCell::value(r.o_location); }
