// The jobs in storage policy copies report: the four job lists (whole
// policies, extended-retention copies, ordinary copies, silo copies) as
// column tables, and the cells they share.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <type_traits>
#include <utility>

#include "ArchiveManagerHS.h"
#include "Db/Proc/ArchSiloedVolumesPerJobByCopy.h"
#include "Db/Proc/ArchViewSILOJobsByCopy.h"
#include "Db/Proc/RptGetSiloJobClients.h"
#include "EvDebug.h"
#include "genReportJobsInAGC.h"
#include "rptColumnTable.h"
#include "rptConfigRecords.h"

namespace {

constexpr const char* kWhite = "#FFFFFF";
// These are message ids, not texts: locText, insertMsgData or noRowsLine turns them into words.
// The ids without a name in the column lists below are used the same way.
constexpr uint32_t kNotAvailable = 0x3D000171;
constexpr uint32_t kOn = 0x3D00018A;
constexpr uint32_t kOff = 0x3D00018B;
constexpr uint32_t kInfinite = 0x3D00018F;
constexpr uint32_t kExternalMark = 0x3D0009A4;
constexpr uint32_t kAll = 0x3D00016F;
// The caption of the note field of the delimited-text job lists.
constexpr uint32_t kNoteCaption = 0x3D000F90;
// The caption of the storage policy column of the lists.
constexpr uint32_t kPolicyCaption = 0x3D000F92;
// What a job list without a job the user may see says, by list.
constexpr uint32_t kNoPolicyJobs = 0x3D00F962;
constexpr uint32_t kNoERJobs = 0x3D00F963;
constexpr uint32_t kNoCopyJobs = 0x3D00F964;
constexpr uint32_t kNoSiloJobs = 0x3D00F965;

// The first side-list entry of a job (binary search on the job identity).
template <class T>
typename std::vector<T>::const_iterator firstOf(const std::vector<T>& list, const ArchiveJobId_t& id) {
    // The list must already be sorted by T's operator<, since this is a binary search. The result
    // may be the end or an entry of a later job, so callers test both the end and the job identity
    // before reading it.
    T key;
    key.jobId = id;
    return std::lower_bound(list.begin(), list.end(), key);
}

// A period bound that is not set (zero or negative) becomes -1, while a real time passes through
// unchanged, so 0 never reaches the archive manager as a bound. The copy, extended-retention and
// policy lists use it.
long long rangeBound(time_t t) { return t > 0 ? static_cast<long long>(t) : -1; }

// The labels of a job's side-list entries, each followed by the separator.
template <class T, class Get>
htmlMarkup joinEntries(const std::vector<T>& list, const ArchiveJobId_t& id, Get get, const char* html,
                       const char* plain) {
    // Entries of one job lie next to each other in the sorted list, so the walk stops at the first
    // other identity. A job without entries gives empty markup, which callers test with empty().
    htmlMarkup m;
    for (auto it = firstOf(list, id); it != list.end() && it->jobId == id; ++it)
        m.appendText(get(*it)).appendRaw(html, plain);
    return m;
}

// The labels of a job's media on the copy, by the media rule (a medium the
// report's user may not see gives way to the hidden-name text), a line each.
htmlMarkup mediaLabelsSeen(genReportBase& report, const std::vector<JobMedia_t>& list, const ArchiveJobId_t& id) {
    // The labels are gathered first and handed over together, because mediaNamesAsSeen applies the
    // media rule to a whole list. Each name it returns is followed by a line break in HTML or a
    // blank in text.
    std::vector<std::string> labels;
    for (auto it = firstOf(list, id); it != list.end() && it->jobId == id; ++it) labels.push_back(it->mediaLabel);
    htmlMarkup m;
    for (const std::string& label : report.mediaNamesAsSeen(labels, "genReportJobsInAGC::mediaLabels"))
        m.appendText(label).appendRaw("<BR>", " ");
    return m;
}

// What the shared cells read of a job of each list.
ArchiveJobId_t jobIdOf(const JobInfoListEl_t& j) { return j.jobId; }
ArchiveJobId_t jobIdOf(const ERJobInfoEl_t& j) { return j.jobId; }
// The overloads from here on give the shared cell templates one spelling for fields the lists name
// differently. The silo record keeps the two halves of the identity apart, so the identity is
// built here, hive cell id first. A new list type needs an overload for each getter its columns
// use.
ArchiveJobId_t jobIdOf(const ArchViewSILOJobsByCopy_t& r) { return ArchiveJobId_t(r.o_hiveCellId, r.o_jobId); }
long long stateOf(const JobInfoListEl_t& j) { return j.dataState; }
long long stateOf(const ERJobInfoEl_t& j) { return j.dataState; }
long long stateOf(const ArchViewSILOJobsByCopy_t& r) { return r.o_jobStatus; }
long long attributesOf(const JobInfoListEl_t& j) { return j.attributes; }
long long attributesOf(const ERJobInfoEl_t& j) { return j.attributes; }
long long attributesOf(const ArchViewSILOJobsByCopy_t& r) { return r.o_jobCopyAttributes; }
long long appSizeOf(const BkpInfoListEl_t& j) { return j.appSize; }
long long appSizeOf(const JobInfoListEl_t& j) { return j.appSize; }
long long appSizeOf(const ERJobInfoEl_t& j) { return j.appSize; }
long long appSizeOf(const ArchViewSILOJobsByCopy_t& r) { return r.o_totalUncompBytes; }
// The extended-retention element has no overload here, so a column that needs the compressed size,
// such as the size with its saving, does not compile for that list. It shows the plain application
// size instead.
long long compressedOf(const BkpInfoListEl_t& j) { return j.compressedSize; }
long long compressedOf(const JobInfoListEl_t& j) { return j.compressedSize; }
long long compressedOf(const ArchViewSILOJobsByCopy_t& r) { return r.o_totalCompBytes; }
long long startOf(const BkpInfoListEl_t& j) { return j.startTime; }
long long startOf(const JobInfoListEl_t& j) { return j.startTime; }
long long startOf(const ERJobInfoEl_t& j) { return j.startTime; }
long long startOf(const ArchViewSILOJobsByCopy_t& r) { return r.o_startTime; }
long long endOf(const BkpInfoListEl_t& j) { return j.endTime; }
long long endOf(const JobInfoListEl_t& j) { return j.endTime; }
long long endOf(const ERJobInfoEl_t& j) { return j.endTime; }
long long endOf(const ArchViewSILOJobsByCopy_t& r) { return r.o_endTime; }

}  // namespace

// One row of a job list as its columns read it: the job and what the list
// knows of its copy (all owned by the list call).
template <class Job>
struct genReportJobsInAGC::ListRow {
    // Points at the element of the current callback, or at the record's buffer in the silo list.
    // It is set anew for each row and must not be read after the callback has returned, so the
    // totals rows work from sums instead.
    const Job* job = nullptr;
    // The two names are set once before the loop and point at strings that are refilled for each
    // copy or policy, so the strings must outlive the row and stay at the same address.
    const std::string* policyName = nullptr;
    const std::string* copyName = nullptr;
    // Media labels (the silo volumes in the silo list); null: not asked for.
    const std::vector<JobMedia_t>* media = nullptr;
    // Points at the reply's list. Only the copy and extended-retention lists set it, and only
    // their columns read it.
    const std::vector<JobDestCopy_t>* destCopies = nullptr;
    // Null when the report did not ask for the verification history; cellVerification then shows
    // the job's latest state alone.
    const std::vector<JobArchCheck_t>* verifications = nullptr;
    // The client whose time zone the zone column shows. The copy and policy lists set it to the
    // job's client for every row; otherwise the default stays.
    int zoneClientId = 2;
    bool second = false;  // the copy is the policy's primary copy
    bool source = false;  // the copy is a source copy
    bool other = false;   // a job of another domain
    bool aged = false;    // the policy list: the job is shown as aged
    // Room for "#RRGGBB" and its closing null, seven characters and one. getHtmlColorByStatus
    // fills it before each row is written.
    char colour[8] = {};
};

namespace {

using R = genReportJobsInAGC;
using PolicyRow = R::PolicyRow;
using CopyRow = R::CopyRow;
using ERRow = R::ERRow;
using SiloRow = R::SiloRow;

// Each column holds pointers to member functions of the report class taking this row type, so one
// cell template can serve several lists.
template <class Row>
using Col = RptColumn<R, Row>;

// Layouts.
RptColumnLayout left() { return RptColumnLayout(); }
RptColumnLayout aligned(const char* align) {
    RptColumnLayout l;
    l.align = align;
    return l;
}
RptColumnLayout sized() {
    RptColumnLayout l;
    l.unitCaption = true;
    return l;
}
// The first of two values in one HTML cell, joined by `joint`.
RptColumnLayout opens(const char* joint, const char* align = "LEFT", bool unit = false) {
    // A column that opens a pair must be followed directly by the one that completes it. In HTML
    // the two share one cell, in text they are two fields, which is why the totals rows count such
    // a pair once.
    RptColumnLayout l;
    l.align = align;
    l.share = RptShare::Opens;
    l.joint = joint;
    l.unitCaption = unit;
    return l;
}
// The second value; its caption in brackets under the first.
RptColumnLayout completes(const char* align = "LEFT") {
    RptColumnLayout l;
    l.align = align;
    l.share = RptShare::Completes;
    l.bracketedCaption = true;
    return l;
}

// A column of the table; `in` its inclusion test (null: always).
template <class Row>
Col<Row> col(uint32_t caption, RptColumnLayout layout, RptCell (R::*text)(const Row&),
             bool (R::*in)(const Col<Row>&) = nullptr) {
    // The inclusion test is kept as a pointer and asked per report, so the column lists themselves
    // can be built once and shared by HTML and text reports.
    Col<Row> c;
    c.captionId = caption;
    c.layout = layout;
    c.included = in;
    c.text = text;
    return c;
}

// The columns every list starts with: the time-zone pair of clean text, the
// policy and (but for the policy list) the copy.
template <class Row>
std::vector<Col<Row>> leadColumns(bool withCopy) {
    // The zone columns come first and carry an inclusion test, so they take no place in reports
    // without them and the order of the other columns does not change.
    std::vector<Col<Row>> c = {col<Row>(0x3D00005C, left(), &R::cellZoneServer, &R::inTimeZoneFields),
                               col<Row>(0x3D0000C8, left(), &R::cellZone, &R::inTimeZoneFields),
                               col<Row>(kPolicyCaption, left(), &R::cellPolicyName)};
    // The policy list covers whole policies, and its row has no copy name set, so it must pass
    // false here; cellCopyName would otherwise read through a null pointer.
    if (withCopy) c.push_back(col<Row>(0x3D0000FE, left(), &R::cellCopyName));
    return c;
}

// The job cell " id<BR>(status)" in HTML; the id and the status in text.
template <class Row>
void addJobColumns(std::vector<Col<Row>>& c) {
    c.push_back(col<Row>(0x3D000074, opens("<BR>", "CENTER"), &R::cellJobIdLead));
    c.push_back(col<Row>(0x3D000065, completes("CENTER"), &R::cellJobStatus));
}

// Agent, instance, backup set and subclient.
template <class Row>
void addEntityColumns(std::vector<Col<Row>>& c) {
    c.push_back(col<Row>(0x3D000089, left(), &R::cellAgent));
    c.push_back(col<Row>(0x3D00008B, left(), &R::cellInstance));
    c.push_back(col<Row>(0x3D00008C, left(), &R::cellBackupSet));
    c.push_back(col<Row>(0x3D00008D, left(), &R::cellSubclient));
}

// The application size: with its saving in one HTML cell; two fields in
// text (the text caption of the size given).
template <class Row>
void addAppSizeColumns(std::vector<Col<Row>>& c, uint32_t textCaption) {
    // The two inclusion tests exclude each other: HTML gets this one column, text gets the two
    // below. The HTML totals rows therefore count the application size as a single cell.
    c.push_back(col<Row>(0x3D00073F, sized(), &R::cellAppSizeWithSaving, &R::inHtml));
    c.push_back(col<Row>(textCaption, sized(), &R::cellAppSize, &R::inText));
    c.push_back(col<Row>(0x3D0009A8, left(), &R::cellAppSaving, &R::inText));
}

template <class Row>
void addMediaSizeColumns(std::vector<Col<Row>>& c) {
    // With an empty joint the saving follows the size directly, and cellMediaSaving brings its own
    // brackets. writeMediaSizeCell builds the same shape for the totals row.
    c.push_back(col<Row>(0x3D000AA3, opens("", "LEFT", true), &R::cellMediaSize));
    c.push_back(col<Row>(0x3D000B28, completes(), &R::cellMediaSaving));
}

// The end of the copy and extended-retention lists: retention, aging (the
// list's getter), media, destination copies, then the text-only flags and
// the note.
template <class Row>
void addRetentionColumns(std::vector<Col<Row>>& c, RptCell (R::*aged)(const Row&)) {
    c.push_back(col<Row>(0x3D000539, left(), &R::cellRetention));
    c.push_back(col<Row>(0x3D00053B, left(), aged));
    // This column comes and goes with report flag 0x10000. The totals rows of the copy and
    // extended-retention lists add one empty cell on the same flag, and the two must stay in step.
    c.push_back(col<Row>(0x3D000073, left(), &R::cellMediaLabels, &R::inMedia));
    c.push_back(col<Row>(0x3D0000F5, left(), &R::cellDestinationCopies));
    // The fields from here to the note exist in text alone. HTML leaves them out and shows the
    // note as a row below the job, so the HTML totals rows do not count them.
    c.push_back(col<Row>(0x3D0007C4, left(), &R::cellMarker, &R::inText));
    c.push_back(col<Row>(0x3D0005FC, left(), &R::cellEncryption, &R::inText));
    c.push_back(col<Row>(0x3D0008A2, left(), &R::cellExtendedRetention, &R::inText));
    c.push_back(col<Row>(0x3D0008A3, left(), &R::cellSnapshot, &R::inText));
    c.push_back(col<Row>(kNoteCaption, left(), &R::cellNote, &R::inText));
}

const std::vector<Col<PolicyRow>>& policyColumns() {
    // Built on the first call and then shared by every report of the process. Nothing that depends
    // on one run, such as the size unit or the output format, may be fixed here; that belongs in
    // the inclusion tests and cells.
    static const std::vector<Col<PolicyRow>> c = [] {
        std::vector<Col<PolicyRow>> c = leadColumns<PolicyRow>(false);
        // The HTML columns here number 17. The totals row of genJobsInPolicy matches them: 1
        // blank, "All", 8 blanks, 3 sizes and 4 blanks. Adding or removing an HTML column means
        // changing those counts too.
        c.push_back(col<PolicyRow>(0x3D000074, aligned("RIGHT"), &R::cellPolicyJobId));
        c.push_back(col<PolicyRow>(0x3D000088, left(), &R::cellClientName));
        addEntityColumns(c);
        c.push_back(col<PolicyRow>(0x3D0000BB, opens(" "), &R::cellLevel));
        c.push_back(col<PolicyRow>(0x3D0005FB, completes(), &R::cellCounts));
        c.push_back(col<PolicyRow>(0x3D000081, left(), &R::cellStart));
        c.push_back(col<PolicyRow>(0x3D000082, left(), &R::cellEnd));
        addAppSizeColumns(c, 0x3D00077A);
        c.push_back(col<PolicyRow>(0x3D0004F2, sized(), &R::cellTransferred));
        addMediaSizeColumns(c);
        c.push_back(col<PolicyRow>(0x3D000539, left(), &R::cellPolicyRetention));
        c.push_back(col<PolicyRow>(0x3D000639, left(), &R::cellVerificationState));
        c.push_back(col<PolicyRow>(0x3D00063A, left(), &R::cellVerifiedOn));
        c.push_back(col<PolicyRow>(0x3D000795, left(), &R::cellJobState));
        c.push_back(col<PolicyRow>(0x3D0007C4, left(), &R::cellMarker, &R::inText));
        return c;
    }();
    return c;
}

const std::vector<Col<CopyRow>>& copyColumns() {
    static const std::vector<Col<CopyRow>> c = [] {
        // With media this gives 20 HTML columns, 19 without. The totals row in genJobsInOneCopy
        // counts them by hand as 2 blanks, "All", 8 blanks, 3 sizes and 6 or 5 blanks, so both
        // places change together.
        std::vector<Col<CopyRow>> c = leadColumns<CopyRow>(true);
        addJobColumns(c);
        c.push_back(col<CopyRow>(0x3D000088, left(), &R::cellCopyClient));
        addEntityColumns(c);
        c.push_back(col<CopyRow>(0x3D0000BB, opens("<BR>", "CENTER"), &R::cellLevelUnder));
        c.push_back(col<CopyRow>(0x3D0005FB, completes("CENTER"), &R::cellCounts));
        c.push_back(col<CopyRow>(0x3D000081, left(), &R::cellStart));
        c.push_back(col<CopyRow>(0x3D000082, left(), &R::cellEnd));
        addAppSizeColumns(c, 0x3D00077A);
        c.push_back(col<CopyRow>(0x3D0004F2, sized(), &R::cellCopyTransferred));
        addMediaSizeColumns(c);
        c.push_back(col<CopyRow>(0x3D00053A, left(), &R::cellCopiedOn));
        c.push_back(col<CopyRow>(0x3D0004B0, left(), &R::cellVerification));
        addRetentionColumns(c, &R::cellAgedOn);
        return c;
    }();
    return c;
}

// The extended-retention list opens its rows in white and colours each cell.
const std::vector<Col<ERRow>>& erColumns() {
    static const std::vector<Col<ERRow>> c = [] {
        // HTML shows 15 of these columns with media and 14 without. The totals row of
        // genERJobsInOneCopy fills the same number of cells.
        std::vector<Col<ERRow>> c = leadColumns<ERRow>(true);
        addJobColumns(c);
        c.push_back(col<ERRow>(0x3D00007F, left(), &R::cellFirstName));
        c.push_back(col<ERRow>(0x3D0000C1, left(), &R::cellDestination));
        c.push_back(col<ERRow>(0x3D00007E, left(), &R::cellERLevel));
        c.push_back(col<ERRow>(0x3D000081, left(), &R::cellStart));
        c.push_back(col<ERRow>(0x3D000082, left(), &R::cellEnd));
        c.push_back(col<ERRow>(0x3D00077A, sized(), &R::cellAppSize));
        addMediaSizeColumns(c);
        c.push_back(col<ERRow>(0x3D00053A, left(), &R::cellCopiedOn));
        addRetentionColumns(c, &R::cellAgedOrInfinite);
        // Runs after the last column has been added so that none misses its colour. The row is
        // opened in white, and without this a cell would not take the colour of the job's status.
        for (Col<ERRow>& column : c) column.cellColour = &R::cellJobColour;
        return c;
    }();
    return c;
}

const std::vector<Col<SiloRow>>& siloColumns() {
    static const std::vector<Col<SiloRow>> c = [] {
        // HTML has nine columns here, and the volumes column is among them whether or not media
        // was asked for. The totals row therefore always fills that place, with a blank or with
        // the not-available text.
        std::vector<Col<SiloRow>> c = leadColumns<SiloRow>(true);
        addJobColumns(c);
        c.push_back(col<SiloRow>(0x3D000081, left(), &R::cellStart));
        c.push_back(col<SiloRow>(0x3D000082, left(), &R::cellEnd));
        // The text field takes the same caption as the HTML column here; the copy and policy lists
        // pass a different one for text.
        addAppSizeColumns(c, 0x3D00073F);
        // The media size stands alone, without the saving column, because cellMediaSaving reads
        // fields by names the silo record does not have.
        c.push_back(col<SiloRow>(0x3D000AA3, sized(), &R::cellMediaSize));
        c.push_back(col<SiloRow>(0x3D000651, left(), &R::cellStoreName));
        c.push_back(col<SiloRow>(0x3D0009F2, left(), &R::cellSiloVolumes));
        c.push_back(col<SiloRow>(0x3D0005FC, left(), &R::cellEncryption, &R::inText));
        c.push_back(col<SiloRow>(0x3D0008A3, left(), &R::cellSnapshot, &R::inText));
        return c;
    }();
    return c;
}

}  // namespace

// ---- inclusion tests -----------------------------------------------------------

template <class Row>
bool genReportJobsInAGC::inTimeZoneFields(const RptColumn<genReportJobsInAGC, Row>&) {
    return timeZoneFields();
}
template <class Row>
bool genReportJobsInAGC::inText(const RptColumn<genReportJobsInAGC, Row>&) {
    return isReportText();
}
template <class Row>
bool genReportJobsInAGC::inHtml(const RptColumn<genReportJobsInAGC, Row>&) {
    return !isReportText();
}
template <class Row>
bool genReportJobsInAGC::inMedia(const RptColumn<genReportJobsInAGC, Row>&) {
    // The same flag decides whether the list functions ask for media at all, so the column is
    // present exactly when there are labels to look up.
    return (getReportFlags() & 0x10000) != 0;
}
template <class Row>
const char* genReportJobsInAGC::cellJobColour(const RptColumn<genReportJobsInAGC, Row>&, const Row& r, const char*) {
    // Hands out the row's own buffer, so the row must have its colour before writeRow is called
    // and must stay alive while the row is written.
    return r.colour;
}

namespace {

// The cell kept under `key` in `cells`, made by `make` the first time the
// list asks for it.
template <class Cells, class Make>
RptCell keptCell(Cells& cells, const typename Cells::key_type& key, Make make) {
    // A cell is made on the first miss and reused for every later row with the same key, so the
    // key must hold everything `make` depends on. What is fixed for the whole list, such as the
    // output format, can stay out of it because beginList empties the cell maps.
    auto it = cells.find(key);
    if (it == cells.end()) it = cells.emplace(key, make()).first;
    return RptCell::kept(it->second);
}

}  // namespace

// ---- shared cells ----------------------------------------------------------------

// getSizeStr's text, with the unit words read once per run.
std::string genReportJobsInAGC::sizeText(long long bytes) {
    // A negative size stands for no value and gives the not-available text. Zero is a real size
    // and is formatted like any other.
    if (bytes < 0) return catalogueText(rptvt::kMsgNA);
    rptvt::SizeParts parts = rptvt::sizeParts(bytes, m_unit, static_cast<int>(getFormat()));
    // The unit word is added only when sizeParts names one; otherwise the number stands alone.
    if (parts.unitWord) {
        parts.number += ' ';
        parts.number += catalogueText(parts.unitWord);
    }
    // Text that would not fit a buffer of kTextBufSize with its closing null goes through copyOut
    // and such a buffer; shorter text, the normal case, is returned without the copy.
    if (parts.number.size() < rptvt::kTextBufSize) return parts.number;
    char buffer[rptvt::kTextBufSize];
    return rptvt::copyOut(buffer, parts.number);
}

std::string genReportJobsInAGC::captionUnit() {
    // Delimited text writes sizes of the automatic unit in bytes.
    if (m_unit == 0 && isReportText()) return sizeSuffix(5);
    return sizeSuffix(m_unit);
}

std::string genReportJobsInAGC::sizeCaption(uint32_t id) { return locText(id) + captionUnit(); }

// Both conditions must hold: a clean text report and the registry flag set above 0. beginList uses
// the same test to decide whether the server name is read, so the zone columns never appear
// without it.
bool genReportJobsInAGC::timeZoneFields() { return cleanTextReport() && regFlag("bIncludeTimeZnInTxt") > 0; }

void genReportJobsInAGC::naCell(const char* colour, int columns) {
    insertMsgDataWithSpannedNAText(kNotAvailable, colour, "CENTER", columns, 1);
}

// In HTML this leaves a row open for the header cells, so the header must be written directly
// afterwards, as writeListHeader does. Clean text gets no title, just the start of the table.
void genReportJobsInAGC::writeTitle(uint32_t titleId, int span) {
    if (cleanTextReport()) {
        startTable();
    } else {
        insertTableTitle(titleId, span);
        if (isReportText()) textInsertNewline();
    }
    if (!isReportText()) startRow(nullptr);
}

// Tells whether a job comes from another domain and keeps the answer by hive cell id, so a list of
// thousands of jobs from a few domains makes a few lookups.
bool genReportJobsInAGC::otherDomain(int hiveCellId) {
    auto it = m_otherDomain.find(hiveCellId);
    if (it != m_otherDomain.end()) return it->second;
    rptLookupOutcome outcome = RPT_LOOKUP_FOUND;
    const bool other = isExternalHivecellByHivecellId(hiveCellId, &outcome);
    if (outcome == RPT_LOOKUP_DB_ERROR)
        noteLookupError("genReportJobsInAGC::otherDomain", "The managed-domain lookup", -1);
    // The answer is kept even after a database error, so a failing lookup is noted once per hive
    // cell id and not once per job.
    m_otherDomain[hiveCellId] = other;
    return other;
}

// The kept name (the map's entries stay where they are), or fallback.
const std::string& genReportJobsInAGC::clientDisplayName(long long clientId, const std::string& fallback) {
    // An empty string is kept for a client without a display name, so a client that has none is
    // not looked up again for each of its jobs. The result may be a reference to `fallback`, which
    // must therefore outlive its use.
    auto it = m_clientNames.find(clientId);
    if (it == m_clientNames.end()) {
        std::string name;
        const int rc = rptcfg::getClientDisplayName(static_cast<int>(clientId), name);
        if (rc != 0) {
            name.clear();
            // No data is an ordinary answer and passes quietly; any other code is noted. In both
            // cases the caller's fallback name is shown and the list goes on.
            if (rc != DB_NO_DATA) noteLookupError("genReportJobsInAGC::genJobsInOneCopy", "The client name lookup", rc);
        }
        it = m_clientNames.emplace(clientId, std::move(name)).first;
    }
    return it->second.empty() ? fallback : it->second;
}

std::string genReportJobsInAGC::savingText(long long base, long long reduced) {
    std::string out;
    appendSaving(out, base, reduced);
    return out;
}

void genReportJobsInAGC::appendSaving(std::string& out, long long base, long long reduced) {
    // Covers a reduced size that is zero, negative, or no smaller than the base. It also keeps the
    // division below from ever meeting a base of 0, since any positive `reduced` is then at least
    // the base.
    if (reduced <= 0 || reduced >= base) {
        out += "0%";
        return;
    }
    // The share saved, not the share left: a base of 1000 reduced to 250 gives (750 * 100) / 1000
    // = 75. The cast makes the division a floating-point one, so the fraction is kept.
    rptvt::appendFixed(out, static_cast<double>((base - reduced) * 100) / base, 2);
    out += '%';
}

void genReportJobsInAGC::writeAppSizeCell(long long appSize, long long compressed, const char* colour,
                                          bool withTextSaving) {
    // HTML reuses the cell the job rows show, with its alignment, so a total looks like the column
    // above it. Text writes the plain size and, if asked, the saving as a second field.
    const RptCell cell = appSizeWithSaving(appSize, compressed);
    if (!isReportText()) {
        insertData(cell.plain().c_str(), colour, cell.align() ? cell.align() : "LEFT");
        return;
    }
    insertData(sizeText(appSize).c_str(), colour, "LEFT");
    if (withTextSaving) insertData(appSaving(appSize, compressed).c_str(), colour, "LEFT");
}

void genReportJobsInAGC::writeMediaSizeCell(long long appSize, long long onMedia, const char* colour) {
    const std::string size = sizeText(onMedia);
    const std::string saving = savingText(appSize, onMedia);
    if (isReportText()) {
        insertData(size.c_str(), colour, "LEFT");
        insertData(saving.c_str(), kWhite, "LEFT");
    } else {
        insertData((size + "(" + saving + ")").c_str(), colour, "LEFT");
    }
}

// HTML: the size with its saving, right-aligned, or the size alone.
RptCell genReportJobsInAGC::appSizeWithSaving(long long appSize, long long compressed) {
    std::string size = sizeText(appSize);
    // The saving is added when there is a real one. For 1000 bytes compressed to 250 the cell
    // holds the size and a saving of 75 percent in brackets; for a compressed size of 0 or of 1000
    // it holds the size alone.
    if (compressed > 0 && compressed < appSize) {
        size += " (";
        appendSaving(size, appSize, compressed);
        size += ')';
        return RptCell::value(std::move(size)).withAlign("RIGHT");
    }
    return RptCell::value(std::move(size));
}

std::string genReportJobsInAGC::appSaving(long long appSize, long long compressed) {
    // Uses m_na, which beginList fills, so it must not be called before that. Unlike the media
    // saving, a missing saving reads as not available here and not as 0%.
    return compressed > 0 && compressed < appSize ? savingText(appSize, compressed) : m_na;
}

// Puts the symbols behind the status in a fixed order that is not the order of the bits: 0x1,
// 0x10, 0x2, 0x8, 0x4, then the mark of another domain. Each is raised in HTML and bracketed in
// text.
htmlMarkup genReportJobsInAGC::statusWithSymbols(long long state, long long attributes, bool other) {
    htmlMarkup m = htmlMarkup::text(dataStatusText(state));
    bool any = false;
    auto symbol = [&](uint32_t id, bool blank) {
        // The blank only separates symbols, so the first never gets one. With attributes 0x6 the
        // symbol of 0x2 follows the status directly and that of 0x4 comes after a blank.
        if (blank && any) m.appendText(" ");
        m.appendRaw("<SUP>", "(").appendText(catalogueText(id)).appendRaw("</SUP>", ")");
        any = true;
    };
    if (attributes & 0x1) symbol(0x3D0003EF, false);
    if (attributes & 0x10) symbol(0x3D0009DF, true);
    if (attributes & 0x2) symbol(0x3D000603, true);
    if (attributes & 0x8) symbol(0x3D000769, true);
    if (attributes & 0x4) symbol(0x3D00075F, true);
    if (other) symbol(kExternalMark, false);
    return m;
}

// ---- cells of the lists ------------------------------------------------------------

template <class Row>
RptCell genReportJobsInAGC::cellZoneServer(const Row&) {
    return RptCell::keptValue(m_hsName);
}
template <class Row>
RptCell genReportJobsInAGC::cellZone(const Row& r) {
    return RptCell::value(getTimeZone(r.zoneClientId));
}
template <class Row>
RptCell genReportJobsInAGC::cellPolicyName(const Row& r) {
    return RptCell::keptValue(*r.policyName);
}
template <class Row>
RptCell genReportJobsInAGC::cellCopyName(const Row& r) {
    return RptCell::keptValue(*r.copyName);
}
template <class Row>
RptCell genReportJobsInAGC::cellJobIdLead(const Row& r) {
    const int id = jobIdOf(*r.job).jobId;
    // HTML: the id after a blank, the status below it.
    // An id, not a count: no thousands separators.
    return RptCell::value(isReportText() ? std::to_string(id) : " " + std::to_string(id));
}
template <class Row>
RptCell genReportJobsInAGC::cellJobStatus(const Row& r) {
    return keptStatus(stateOf(*r.job), attributesOf(*r.job), r.other);
}
// The status cell of a job: the status with its symbols, in brackets in
// HTML.  Made once for each state, symbols and domain of the list.
RptCell genReportJobsInAGC::keptStatus(long long state, long long attributes, bool other) {
    // Builds the cell for both paths below: kept under its key when the state fits into one, made
    // afresh when it does not. It must depend on nothing but the three arguments and the output
    // format.
    auto make = [&] {
        const htmlMarkup status = statusWithSymbols(state, attributes, other);
        if (isReportText()) return RptCell::value(status.plain());
        htmlMarkup m = htmlMarkup::text("(");
        m.append(status).appendText(")");
        return RptCell::markup(m);
    };
    // The symbols are those of the five low attribute bits.
    if (state < 0 || state >= (1LL << 56)) return make();
    // Bit 0 holds the domain, bits 1 to 5 the five attributes, and the state starts at bit 6, so
    // the parts cannot overlap. State 100 with attributes 0x5 gives 6400 + 10 = 6410, or 6411 for
    // another domain. The bound on the state above keeps the shift within 64 bits.
    const unsigned long long key =
        (static_cast<unsigned long long>(state) << 6) | static_cast<unsigned long long>((attributes & 0x1F) << 1) |
        (other ? 1u : 0u);
    return keptCell(m_statusCells, key, make);
}
RptCell genReportJobsInAGC::cellPolicyJobId(const PolicyRow& r) {
    return RptCell::value(std::to_string(r.job->jobId.jobId));
}
RptCell genReportJobsInAGC::cellClientName(const PolicyRow& r) { return RptCell::keptValue(r.job->clientName); }
// Shows the client's display name, or the name the job carries when there is none, with the
// qualifier in brackets behind it: "alpha" with qualifier "b" gives "alpha(b)".
RptCell genReportJobsInAGC::cellCopyClient(const CopyRow& r) {
    const std::string& name = clientDisplayName(r.job->clientId, r.job->clientName);
    if (r.job->clientQualifier.empty()) return RptCell::keptValue(name);
    // One string is reused for all rows and overwritten by the next row that has a qualifier, so
    // the cell must be written before then. Keeping it as a member avoids a new string per row.
    m_clientText.assign(name).append("(").append(r.job->clientQualifier).append(")");
    return RptCell::keptValue(m_clientText);
}
template <class Row>
RptCell genReportJobsInAGC::cellAgent(const Row& r) {
    const std::string& name = r.job->appTypeName;
    // Keyed by the name alone, since appTypeValue is given nothing else.
    return keptCell(m_agentCells, name, [&] { return RptCell::value(appTypeValue(name.c_str())); });
}
template <class Row>
RptCell genReportJobsInAGC::cellInstance(const Row& r) {
    // The buffer ends with this call, so the cell must own its text: value is right here and
    // keptValue, which relies on a string that lives on, would not be.
    char buffer[1024];
    return RptCell::value(getInstanceName(buffer, sizeof buffer, r.job->instanceName.c_str(), r.job->appTypeId));
}
template <class Row>
RptCell genReportJobsInAGC::cellBackupSet(const Row& r) {
    char buffer[1024];
    return RptCell::value(getBackupSetName(buffer, sizeof buffer, r.job->backupSetName.c_str(), r.job->appTypeId));
}
template <class Row>
RptCell genReportJobsInAGC::cellSubclient(const Row& r) {
    return RptCell::keptValue(r.job->subclientName);
}
// The backup level of a job, made once per level, agent type, level flags
// and operation of the list; `under` puts a blank before it in HTML.
template <class Job>
RptCell genReportJobsInAGC::keptLevel(const Job& j, bool under) {
    const bool blank = under && !isReportText();
    // The blank is part of the key because the same level may be shown with or without it. All the
    // other members are arguments of getAdvBkpLevel; a further argument there would need a further
    // member here.
    const LevelKey key{j.backupLevel, j.appTypeId, j.advLevelFlags, j.opType, blank};
    return keptCell(m_levelCells, key, [&] {
        char buffer[1024];
        getAdvBkpLevel(buffer, sizeof buffer, j.backupLevel, j.appTypeId, j.advLevelFlags, static_cast<int>(j.opType));
        return RptCell::value(blank ? " " + std::string(buffer) : std::string(buffer));
    });
}
template <class Row>
RptCell genReportJobsInAGC::cellLevel(const Row& r) {
    return keptLevel(*r.job, false);
}
RptCell genReportJobsInAGC::cellLevelUnder(const CopyRow& r) {
    // HTML: after a blank, with the counts below it.
    return keptLevel(*r.job, true);
}
template <class Row>
RptCell genReportJobsInAGC::cellCounts(const Row& r) {
    // "(first/second)", without a format string per row.
    char counts[64];
    // Two 64-bit numbers take at most 20 characters each, so with the brackets and the slash the
    // text needs 43 of the 64 characters, and to_chars cannot run out of room. Counts 3 and 1 give
    // "(3/1)".
    char* p = counts;
    *p++ = '(';
    p = std::to_chars(p, counts + sizeof counts, r.job->firstCount).ptr;
    *p++ = '/';
    p = std::to_chars(p, counts + sizeof counts, r.job->secondCount).ptr;
    *p++ = ')';
    // Built from the range up to `p`, as to_chars writes no closing null.
    return RptCell::value(std::string(counts, p));
}
RptCell genReportJobsInAGC::cellFirstName(const ERRow& r) { return RptCell::keptValue(r.job->firstName); }
RptCell genReportJobsInAGC::cellDestination(const ERRow& r) { return RptCell::keptValue(r.job->destination); }
RptCell genReportJobsInAGC::cellERLevel(const ERRow& r) {
    char buffer[1024];
    return RptCell::value(getBkpLevel(buffer, sizeof buffer, r.job->backupLevel, 0, 0));
}
// A time's text in the list's string of its column, kept until the walker
// has written the cell (no string is made per row).
RptCell genReportJobsInAGC::timeCell(TimeColumn column, long long time, bool big) {
    // Each time column has a string of its own, because a row holds several time cells at once.
    // With a single shared string the end time would overwrite the start time before the row is
    // written.
    std::string& text = m_timeTexts[column];
    // Zero and negative times mean that no time is known and show the not-available text.
    if (time < 1)
        text.assign(catalogueText(rptvt::kMsgNA));
    else
        assignTimeStrBig(text, big ? time : static_cast<long>(time));
    return RptCell::keptValue(text);
}
template <class Row>
RptCell genReportJobsInAGC::cellStart(const Row& r) {
    return timeCell(kStartTime, startOf(*r.job), false);
}
template <class Row>
RptCell genReportJobsInAGC::cellEnd(const Row& r) {
    return timeCell(kEndTime, endOf(*r.job), false);
}
template <class Row>
RptCell genReportJobsInAGC::cellAppSizeWithSaving(const Row& r) {
    return appSizeWithSaving(appSizeOf(*r.job), compressedOf(*r.job));
}
template <class Row>
RptCell genReportJobsInAGC::cellAppSize(const Row& r) {
    return RptCell::value(sizeText(appSizeOf(*r.job)));
}
template <class Row>
RptCell genReportJobsInAGC::cellAppSaving(const Row& r) {
    return RptCell::value(appSaving(appSizeOf(*r.job), compressedOf(*r.job)));
}
RptCell genReportJobsInAGC::cellTransferred(const PolicyRow& r) {
    return RptCell::value(sizeText(r.job->transferredSize));
}
RptCell genReportJobsInAGC::cellCopyTransferred(const CopyRow& r) {
    // The transferred size is shown for the primary copy alone. The totals row of genJobsInOneCopy
    // follows the same rule for its sum.
    return r.second ? RptCell::value(sizeText(r.job->transferredSize)) : RptCell::notAvailable();
}
template <class Row>
RptCell genReportJobsInAGC::cellMediaSize(const Row& r) {
    // The silo record names the field differently. With `if constexpr` the branch not taken is not
    // compiled for the row type, so neither branch has to exist for every list.
    if constexpr (std::is_same<Row, SiloRow>::value)
        return RptCell::value(sizeText(r.job->o_sizeOnMedia));
    else
        return RptCell::value(sizeText(r.job->sizeOnMedia));
}
template <class Row>
RptCell genReportJobsInAGC::cellMediaSaving(const Row& r) {
    // The brackets belong to the HTML form, where the saving follows the size in the same cell. In
    // text the saving is a field of its own and goes without them.
    std::string saving = isReportText() ? "" : "(";
    appendSaving(saving, r.job->appSize, r.job->sizeOnMedia);
    if (!isReportText()) saving += ')';
    return RptCell::value(std::move(saving));
}
template <class Row>
RptCell genReportJobsInAGC::cellCopiedOn(const Row& r) {
    // Jobs are written to the primary copy and not copied to it, so there is no copy time to show.
    // On other copies a job not copied yet has time 0, and timeCell gives the not-available text
    // for that.
    if (r.second) return RptCell::notAvailable();
    return timeCell(kCopyTime, r.job->copyTime, false);
}
RptCell genReportJobsInAGC::cellVerification(const CopyRow& r) {
    if (r.other) return RptCell::notAvailable();
    const JobInfoListEl_t& j = *r.job;
    const int state = static_cast<int>(j.verifyStatus);
    bool earlier = false;
    if (r.verifications)
        for (auto it = firstOf(*r.verifications, j.jobId); it != r.verifications->end() && it->jobId == j.jobId; ++it)
            if (it->verifyTime != j.verifyTime) {
                earlier = true;
                break;
            }
    // A state shown without its time, and no other verification: the same
    // cell for every such job.
    if (!earlier && (state < 4 || state > 6)) {
        return keptCell(m_verificationCells, state, [&] {
            htmlMarkup verification;
            getDataVerificationInfo(verification, state, static_cast<int>(j.verifyTime));
            return RptCell::markup(verification);
        });
    }
    // The state with its time, then each earlier verification after a
    // space; delimited text writes the plain form alone, made without the
    // mark-up.
    auto compose = [&](auto& verification, auto space) {
        getDataVerificationInfo(verification, state, static_cast<int>(j.verifyTime));
        if (r.verifications)
            for (auto it = firstOf(*r.verifications, j.jobId); it != r.verifications->end() && it->jobId == j.jobId;
                 ++it)
                if (it->verifyTime != j.verifyTime) {
                    space(verification);
                    getDataVerificationInfo(verification, it->verifyStatus, it->verifyTime);
                }
    };
    if (isTextCode()) {
        std::string verification;
        compose(verification, [](std::string& v) { v += ' '; });
        return RptCell::value(std::move(verification));
    }
    htmlMarkup verification;
    compose(verification, [](htmlMarkup& v) { v.appendRaw("", " "); });
    return RptCell::markup(std::move(verification));
}
// A catalogue text the cells repeat, read once per run.
const std::string& genReportJobsInAGC::catalogueText(uint32_t id) {
    // Keeps each catalogue text under its id, so locText is asked once however many rows repeat
    // it. beginList does not empty this map, which lets later lists of the run use the same texts.
    auto it = m_texts.find(id);
    if (it == m_texts.end()) it = m_texts.emplace(id, locText(id)).first;
    return it->second;
}
// The same as the cell of a list.
RptCell genReportJobsInAGC::keptText(uint32_t id) {
    // Uses two stores: the text lasts for the run, the finished cell for the list.
    return keptCell(m_textCells, id, [&] { return RptCell::value(catalogueText(id)); });
}

// A retention time, or Infinite (-2: not available).
RptCell genReportJobsInAGC::retentionCell(long long retainTime) {
    // A positive value is an actual time and is passed at full width. Of the rest, -2 alone means
    // not available; 0, -1 and others read as Infinite.
    if (retainTime > 0) return timeCell(kRetainTime, retainTime, true);
    return retainTime == -2 ? RptCell::notAvailable() : keptText(kInfinite);
}
template <class Row>
RptCell genReportJobsInAGC::cellRetention(const Row& r) {
    return retentionCell(r.job->retainTime);
}
RptCell genReportJobsInAGC::cellPolicyRetention(const PolicyRow& r) {
    // A job shown as aged has no retention left to tell, so its aging time takes the place in the
    // same column.
    return r.aged ? timeCell(kAgedTime, r.job->agedTime, true) : retentionCell(r.job->retainTime);
}
RptCell genReportJobsInAGC::cellAgedOn(const CopyRow& r) {
    // Aging times are shown only when the report's aged option is on. The extended-retention list
    // differs in its other case: it shows Infinite there, and this list the not-available text.
    return m_agedOption != 0 ? timeCell(kAgedTime, r.job->agedTime, true) : RptCell::notAvailable();
}
RptCell genReportJobsInAGC::cellAgedOrInfinite(const ERRow& r) {
    return m_agedOption != 0 ? timeCell(kAgedTime, r.job->agedTime, true) : keptText(kInfinite);
}
// The labels of the job's media on the copy; a job with none (not copied
// yet, aged) shows the not-available text, as the list's other cells
// without a value do.
template <class Row>
RptCell genReportJobsInAGC::cellMediaLabels(const Row& r) {
    htmlMarkup labels = mediaLabelsSeen(*this, *r.media, r.job->jobId);
    if (labels.empty()) return RptCell::notAvailable();
    return RptCell::markup(std::move(labels));
}
// The copies a job was copied to (aux-copy state 1), or what its state says;
// another state shows the not-available text.
template <class Row>
RptCell genReportJobsInAGC::cellDestinationCopies(const Row& r) {
    const auto& j = *r.job;
    // Copies onward can be told only for a job of this domain on a source copy. Job flag 0x1 and a
    // state above 2 also end here, which leaves states up to 2 for the lines below.
    if (r.other || !r.source || (j.jobFlags & 0x1) || j.auxCopyState > 2) return RptCell::notAvailable();
    if (j.auxCopyState == 1) {
        htmlMarkup names =
            joinEntries(*r.destCopies, j.jobId, [](const JobDestCopy_t& e) { return e.copyName; }, "<BR>", " ");
        // State 1 without any named copy falls through and gets the same text as state 0, so the
        // cell is never left blank.
        if (!names.empty()) return RptCell::markup(std::move(names));
    }
    return keptText(j.auxCopyState == 2 ? 0x3D0001AC : 0x3D0001AB);
}
RptCell genReportJobsInAGC::onOff(bool on) { return RptCell::kept(on ? m_onCell : m_offCell); }
template <class Row>
RptCell genReportJobsInAGC::cellMarker(const Row& r) {
    return onOff(r.job->marker != 0);
}
template <class Row>
RptCell genReportJobsInAGC::cellEncryption(const Row& r) {
    const long long a = attributesOf(*r.job);
    // The order matters when both bits are set: attributes 0xA show the text of 0x2.
    if (a & 0x2) return keptText(0x3D000824);
    if (a & 0x8) return keptText(0x3D000825);
    return RptCell::notAvailable();
}
template <class Row>
RptCell genReportJobsInAGC::cellExtendedRetention(const Row& r) {
    return onOff((attributesOf(*r.job) & 0x1) != 0);
}
template <class Row>
RptCell genReportJobsInAGC::cellSnapshot(const Row& r) {
    return onOff((attributesOf(*r.job) & 0x4) != 0);
}
template <class Row>
RptCell genReportJobsInAGC::cellNote(const Row& r) {
    // keptValue relies on a string that outlives the call, so the empty note is static and not a
    // temporary. The primary copy shows no note, the same rule writeNoteRow applies in HTML.
    static const std::string kNone;
    return RptCell::keptValue(r.second ? kNone : r.job->note);
}
RptCell genReportJobsInAGC::cellVerificationState(const PolicyRow& r) {
    if (r.other) return RptCell::notAvailable();
    const long long v = r.job->verifyFlags;
    // Tests the bits from the highest down, and the first one set decides. Flags 0x28 hold 0x20
    // and 0x8 and show the text of 0x20; flags with none of the six bits show the not-available
    // text.
    const uint32_t id = (v & 0x100)  ? 0x3D0004AF
                        : (v & 0x80) ? 0x3D000102
                        : (v & 0x40) ? 0x3D000103
                        : (v & 0x20) ? 0x3D00063B
                        : (v & 0x10) ? 0x3D0001FB
                        : (v & 0x8)  ? 0x3D0001FC
                                     : kNotAvailable;
    return keptText(id);
}
RptCell genReportJobsInAGC::cellVerifiedOn(const PolicyRow& r) {
    if (r.other) return RptCell::notAvailable();
    return timeCell(kVerifyTime, r.job->verifyTime, false);
}
RptCell genReportJobsInAGC::cellJobState(const PolicyRow& r) {
    if (r.other) return RptCell::notAvailable();
    const int s = r.job->stateCode;
    // Codes 102 and 103 share one text, and every code outside 100 to 103 gets the last one.
    return keptText(s == 100 ? 0x3D000103 : s == 101 ? 0x3D0001FB : (s == 102 || s == 103) ? 0x3D00063B : 0x3D0001FC);
}
RptCell genReportJobsInAGC::cellStoreName(const SiloRow& r) { return RptCell::value(r.job->o_SIDBStoreName); }
RptCell genReportJobsInAGC::cellSiloVolumes(const SiloRow& r) {
    // Null means that volumes were not asked for. When they were, a job without any shows an empty
    // cell and not the not-available text.
    if (!r.media) return RptCell::notAvailable();
    return RptCell::markup(mediaLabelsSeen(*this, *r.media, jobIdOf(*r.job)));
}

// ---- the lists -------------------------------------------------------------------

// What every list reads once: the size unit, the texts its cells repeat.
void genReportJobsInAGC::beginList() {
    // The unit and the aged option must be set before anything else happens in a list: the header
    // caption needs the first, fillCopyListArgs and the aging cells the second.
    m_unit = getSizeUnit();
    m_na = catalogueText(kNotAvailable);
    m_agedOption = getAgedOpt();
    m_on = catalogueText(kOn);
    m_off = catalogueText(kOff);
    m_onCell = RptCell::value(m_on);
    m_offCell = RptCell::value(m_off);
    // Kept cells are made for one list and one output format, so every list starts with empty
    // maps. This must happen before its first row, as written rows rest on the entries.
    m_textCells.clear();
    m_statusCells.clear();
    m_verificationCells.clear();
    m_agentCells.clear();
    m_levelCells.clear();
    m_hsName.clear();
    // The server name is shown in the zone columns alone, so it is read only when they are
    // included.
    if (timeZoneFields()) getHSName(m_hsName);
}

// A list's title and header row.
template <class Table>
void genReportJobsInAGC::writeListHeader(Table& table, uint32_t titleId) {
    // The unit has to be known to the table before its header is written, since the size columns
    // add it to their captions.
    table.setCaptionUnit(captionUnit());
    writeTitle(titleId, table.htmlColumns());
    table.writeHeader(false);
}

// The totals row under a copy's jobs (HTML only): `blanks` empty cells, "All"
// under the job, then the cells `sums` writes and `after` empty cells.
template <class Sums>
void genReportJobsInAGC::writeTotalsRow(int blanks, int after, Sums sums) {
    // The cells are counted by hand and must add up to the HTML columns of the list: `blanks`, one
    // for "All", those written by `sums`, and `after`. In the copy list with media that is 2 + 1 +
    // 11 + 6 = 20.
    startRow(kWhite);
    for (int i = 0; i < blanks; ++i) insertData("", kWhite, "LEFT");
    insertData(locText(kAll).c_str(), kWhite, "CENTER");
    sums();
    for (int i = 0; i < after; ++i) insertData("", kWhite, "LEFT");
    endRow();
}

// The note of a job on a copy other than the primary: a row of its own in
// HTML (a field of the row in text).
void genReportJobsInAGC::writeNoteRow(bool second, const std::string& note, const char* colour, int span) {
    // Called directly after the job's row so that the note stands beneath it. `span` is the width
    // of the header, which makes the note run across the whole table.
    if (!isReportText() && !second && !note.empty()) insertDataSpanningRow(note.c_str(), colour, span, false, false);
}

// ---- copy list ---------------------------------------------------------------------

// What the copy list and the extended-retention list ask the archive manager
// alike; the policy, copy and clients are set per copy. Only jobs of clients
// the user may see are answered.
void genReportJobsInAGC::fillCopyListArgs(GetJobListByAGCArgs_t& args, bool media) {
    args.localeId = getLocaleId();
    args.agedOption = m_agedOption;
    args.wholeJobs = true;
    // The same setting decides whether genJobsInOneCopy gives its rows a verification list, so
    // history is read only when it is also shown.
    args.verificationHistory = (getReportFlags() & 0x1000000) != 0;
    args.withMedia = media;
    args.backupLevel = getBkpLevelOpt();
    args.fromTime = rangeBound(getReportPeriodStart());
    args.toTime = rangeBound(getReportPeriodEnd());
    args.orderBy = getOrderByCode();
    // The user's id lets the archive manager leave out jobs of clients the user may not see. The
    // callbacks of the copy and extended-retention lists therefore do not test the client; the
    // policy and silo lists do so themselves.
    args.userId = rightsUserId("genReportJobsInAGC::fillCopyListArgs");
}

int genReportJobsInAGC::genJobsInOneCopy(std::vector<cJobs>& jobs) {
    static const char* const fn = "genReportJobsInAGC::genJobsInOneCopy";
    const bool text = isReportText();
    const bool media = (getReportFlags() & 0x10000) != 0;
    // Comes before the header and the arguments, both of which read members it sets.
    beginList();
    RptColumnTable<genReportJobsInAGC, CopyRow> table(*this, copyColumns().data(), copyColumns().size());
    writeListHeader(table, 0x3D000C56);

    ArchiveManagerHS am(nullptr);
    GetJobListByAGCArgs_t args;
    fillCopyListArgs(args, media);
    GetJobListByAGCRet_t reply;
    args.copyFilter = getCopyFilterOpt();
    std::vector<int> clients;
    getClientIds(clients, selectedClientIds());
    bool rows = false;
    // One row serves the whole list. Its pointers go to members of `reply`, which forEachJobByAGC
    // refills for each copy, so they are set once and `reply` must outlive the row.
    CopyRow row;
    row.policyName = &reply.policyName;
    row.copyName = &reply.copyName;
    row.media = &reply.mediaList;
    row.destCopies = &reply.destCopyList;
    row.verifications = args.verificationHistory ? &reply.verifyList : nullptr;
    for (const cJobs& entry : jobs) {
        // Sets `source` and `second` for the copy before any of its jobs is written. The cells,
        // the note row and the totals all depend on them.
        if (am.isSourceCopy(entry.policyId, entry.copyId, row.source, row.second, nullptr) < 0) {
            EvDebug().error(fn, "getJobListByAGC for copy %d failed", entry.copyId);
            // The table is closed on failure too, so the rows already written stay well formed in
            // the report.
            endTable();
            return GEN_REP_DB_ERROR;
        }
        args.archGroupId = entry.policyId;
        args.copyId = entry.copyId;
        // Starts every copy from the full selection, so nothing an earlier call may have done to
        // the arguments carries over.
        args.clientIds.assign(clients.begin(), clients.end());
        // The row reads this list through its pointer, so labels of the previous copy must be gone
        // before the next one's jobs are written.
        reply.mediaList.clear();
        // Each job is written as the archive manager reads it: a copy's
        // list is never held whole.
        long long totApp = 0, totComp = 0, totMedia = 0, totXfer = 0;
        bool entryRows = false;
        const int rc = am.forEachJobByAGC(&args, &reply, [&](const JobInfoListEl_t& j) {
            // `entryRows` decides on this copy's totals row, `rows` on the no-jobs line and the
            // result of the whole list.
            entryRows = rows = true;
            getHtmlColorByStatus(static_cast<int>(j.dataState), static_cast<int>(j.verifyStatus),
                                 static_cast<int>(j.jobFlags), static_cast<int>(j.marker), row.colour);
            // The job is valid during this call alone, so the row, its note and the sums are all
            // finished before returning.
            row.job = &j;
            row.other = otherDomain(j.jobId.hiveCellId);
            row.zoneClientId = static_cast<int>(j.clientId);
            table.writeRow(row, row.colour);
            writeNoteRow(row.second, j.note, row.colour, table.headerCells());
            // A job not yet copied to a secondary copy is listed but not summed, as it takes no
            // space there. A job of 10 GB with copy time 0 gets its row and leaves the totals
            // unchanged.
            if (row.second || j.copyTime != 0) {
                totApp += j.appSize;
                totComp += j.compressedSize;
                totMedia += j.sizeOnMedia;
                totXfer += j.transferredSize;
            }
            return true;
        });
        if (rc != 0) {
            EvDebug().error(fn, "getJobListByAGC for copy %d failed", entry.copyId);
            endTable();
            return GEN_REP_DB_ERROR;
        }
        // Text reports have no totals row, and a copy without listed jobs has nothing to total.
        if (!entryRows || text) continue;
        // Six empty cells follow the sums with media and five without: copy time, verification,
        // retention, aging, the optional media column and the destination copies.
        writeTotalsRow(2, 4 + (media ? 1 : 0) + 1, [&] {
            for (int i = 0; i < 8; ++i) insertData("", kWhite, "LEFT");
            writeAppSizeCell(totApp, totComp, kWhite);
            if (row.second)
                insertData(sizeText(totXfer).c_str(), kWhite, "LEFT");
            else
                insertMsgData(kNotAvailable, kWhite, "LEFT");
            writeMediaSizeCell(totApp, totMedia, kWhite);
        });
    }
    if (!rows) noRowsLine(kNoCopyJobs, table.headerCells());
    endTable();
    return rows ? GEN_REP_SUCCESS : GEN_REP_NO_DATA;
}

// ---- policy list -------------------------------------------------------------------

int genReportJobsInAGC::genJobsInPolicy(std::vector<cJobs>& jobs) {
    static const char* const fn = "genReportJobsInAGC::genJobsInPolicy";
    const bool text = isReportText();
    beginList();
    RptColumnTable<genReportJobsInAGC, PolicyRow> table(*this, policyColumns().data(), policyColumns().size());
    writeListHeader(table, 0x3D000C57);

    ArchiveManagerHS am(nullptr);
    GetJobListByPolicyArgs_t args;
    GetJobListByPolicyRet_t reply;
    args.agedOption = m_agedOption;
    args.backupLevel = getBkpLevelOpt();
    args.fromTime = rangeBound(getReportPeriodStart());
    args.toTime = rangeBound(getReportPeriodEnd());
    // Of the copy filter only bit 0x10 applies to whole policies; a filter of 0x13 is passed on as
    // 0x10.
    args.copyFilter = getCopyFilterOpt() & 0x10;
    args.orderBy = getOrderByCode();
    std::vector<int> clients;
    getClientIds(clients, selectedClientIds());
    bool rows = false;
    PolicyRow row;
    row.policyName = &reply.policyName;
    for (const cJobs& entry : jobs) {
        args.archGroupId = entry.policyId;
        args.clientIds.assign(clients.begin(), clients.end());
        long long totApp = 0, totComp = 0, totMedia = 0, totXfer = 0;
        bool entryRows = false;
        const int rc = am.forEachJobByPolicy(&args, &reply, [&](const BkpInfoListEl_t& j) {
            // Tested before anything is counted, so hidden jobs reach neither the rows nor the
            // totals, and a policy with hidden jobs alone looks like one without jobs. Returning
            // true goes on to the next job.
            if (!canSeeClient(static_cast<unsigned long long>(j.clientId))) return true;
            entryRows = rows = true;
            row.job = &j;
            // Both are needed: the report must show aged jobs and the job must have an aging time.
            // The result picks the colour below and the time cellPolicyRetention shows, so it is
            // set before writeRow.
            row.aged = args.agedOption != 0 && j.agedTime > 0;
            getHtmlColorByStatus(100, 0, row.aged ? 1 : 0, static_cast<int>(j.marker), row.colour);
            row.other = otherDomain(j.jobId.hiveCellId);
            row.zoneClientId = static_cast<int>(j.clientId);
            table.writeRow(row, row.colour);
            totApp += j.appSize;
            totComp += j.compressedSize;
            totMedia += j.sizeOnMedia;
            totXfer += j.transferredSize;
            return true;
        });
        if (rc != 0) {
            EvDebug().error(fn, "getJobListByPolicy for policy %d failed", entry.policyId);
            endTable();
            return GEN_REP_DB_ERROR;
        }
        if (!entryRows || text) continue;
        writeTotalsRow(1, 4, [&] {
            for (int i = 0; i < 8; ++i) insertData("", kWhite, "LEFT");
            writeAppSizeCell(totApp, totComp, kWhite);
            insertData(sizeText(totXfer).c_str(), kWhite, "LEFT");
            insertData(sizeText(totMedia).c_str(), kWhite, "LEFT");
        });
    }
    if (!rows) noRowsLine(kNoPolicyJobs, table.headerCells());
    endTable();
    return rows ? GEN_REP_SUCCESS : GEN_REP_NO_DATA;
}

// ---- extended-retention list ---------------------------------------------------------

int genReportJobsInAGC::genERJobsInOneCopy(std::vector<cJobs>& jobs) {
    static const char* const fn = "genReportJobsInAGC::genERJobsInOneCopy";
    const bool text = isReportText();
    const bool media = (getReportFlags() & 0x10000) != 0;
    beginList();
    RptColumnTable<genReportJobsInAGC, ERRow> table(*this, erColumns().data(), erColumns().size());
    writeListHeader(table, 0x3D000C74);

    ArchiveManagerHS am(nullptr);
    GetJobListByAGCArgs_t args;
    fillCopyListArgs(args, media);
    GetERJobsByAGCRet_t reply;
    std::vector<int> clients;
    getClientIds(clients, selectedClientIds());
    bool rows = false;
    ERRow row;
    row.policyName = &reply.policyName;
    row.copyName = &reply.copyName;
    row.media = &reply.mediaList;
    row.destCopies = &reply.destCopyList;
    // Works like the loop of genJobsInOneCopy with another element type: role of the copy first,
    // then its jobs one at a time, then the totals.
    for (const cJobs& entry : jobs) {
        args.archGroupId = entry.policyId;
        args.copyId = entry.copyId;
        args.clientIds.assign(clients.begin(), clients.end());
        if (am.isSourceCopy(entry.policyId, entry.copyId, row.source, row.second, nullptr) < 0) {
            EvDebug().error(fn, "isSourceCopy for policy %d copy %d failed", entry.policyId, entry.copyId);
            endTable();
            return GEN_REP_DB_ERROR;
        }
        reply.mediaList.clear();
        long long totApp = 0, totMedia = 0;
        bool entryRows = false;
        const int rc = am.forEachERJobByAGC(&args, &reply, [&](const ERJobInfoEl_t& j) {
            entryRows = rows = true;
            getHtmlColorByStatus(static_cast<int>(j.dataState), static_cast<int>(j.verifyStatus),
                                 static_cast<int>(j.jobFlags), static_cast<int>(j.marker), row.colour);
            row.job = &j;
            // The row itself is opened in white; the status colour reaches the cells through
            // cellJobColour, which reads `row.colour` as set just above.
            table.writeRow(row, kWhite);
            if (row.second || j.copyTime != 0) {
                totApp += j.appSize;
                totMedia += j.sizeOnMedia;
            }
            writeNoteRow(row.second, j.note, row.colour, table.headerCells());
            return true;
        });
        if (rc != 0) {
            EvDebug().error(fn, "getERJobsByAGC for copy %d failed", entry.copyId);
            endTable();
            return GEN_REP_DB_ERROR;
        }
        if (!entryRows || text) continue;
        // The sums write 8 cells: 5 blanks for the columns from the first name to the end time,
        // two sizes, and the copy time. Retention, aging, the optional media column and the
        // destination copies follow as blanks.
        writeTotalsRow(2, 2 + (media ? 1 : 0) + 1, [&] {
            for (int i = 0; i < 5; ++i) insertData("", kWhite, "LEFT");
            insertData(sizeText(totApp).c_str(), kWhite, "LEFT");
            insertData(sizeText(totMedia).c_str(), kWhite, "LEFT");
            if (row.second)
                insertMsgData(kNotAvailable, kWhite, "LEFT");
            else
                insertData("", kWhite, "LEFT");
        });
    }
    if (!rows) noRowsLine(kNoERJobs, table.headerCells());
    endTable();
    return rows ? GEN_REP_SUCCESS : GEN_REP_NO_DATA;
}

// ---- silo list -------------------------------------------------------------------------

int genReportJobsInAGC::genSiloJobsInOneCopy(std::vector<cJobs>& jobs) {
    static const char* const fn = "genReportJobsInAGC::genSiloJobsInOneCopy";
    const bool text = isReportText();
    const bool media = (getReportFlags() & 0x10000) != 0;
    beginList();
    RptColumnTable<genReportJobsInAGC, SiloRow> table(*this, siloColumns().data(), siloColumns().size());
    writeListHeader(table, 0x3D000C58);

    const int from = static_cast<int>(getReportPeriodStart());
    const int to = static_cast<int>(getReportPeriodEnd());
    const int order = getOrderByCode();
    const int filter = getCopyFilterOpt();
    bool rows = false;
    std::vector<JobMedia_t> volumes;
    std::string policyName, copyName;
    SiloRow row;
    row.policyName = &policyName;
    row.copyName = &copyName;
    row.media = media ? &volumes : nullptr;
    row.source = true;
    for (const cJobs& entry : jobs) {
        int rc = rptcfg::getPolicyName(entry.policyId, policyName);
        // The copy name is looked up only after the policy name was found, so `rc` holds the first
        // failure. A failed lookup is noted but does not stop the list, as the jobs can still be
        // shown.
        if (rc == 0) rc = rptcfg::getCopyName(entry.copyId, copyName);
        if (rc != 0 && rc != DB_NO_DATA) noteLookupError(fn, "The policy and copy name lookup", rc);
        // The volumes belong to one copy. The vector is emptied and not replaced because the row
        // points at it.
        volumes.clear();
        if (media) {
            ArchSiloedVolumesPerJobByCopy rec(nullptr);
            ArchSiloedVolumesPerJobByCopy_t* v = rec.getDataPtr();
            rc = rec.setValues(entry.copyId, from, to, order);
            if (rc == 0)
                rc = yvdbrow::forEachRow(rec, v, [&] {
                    volumes.emplace_back(ArchiveJobId_t(v->o_hiveCellId, v->o_jobId), v->o_volumeName);
                });
            if (rc != 0) {
                EvDebug().error(fn,
                                "Error from stored procedure archSiloedVolumesPerJobByCopy for copyId [%d] startTime "
                                "[%d] endTime [%d]: %s",
                                entry.copyId, from, to, rec.getErrorStr(rc));
                endTable();
                return GEN_REP_DB_ERROR;
            }
            // The search below needs them in job order, whatever the order
            // the procedure gave.
            std::stable_sort(volumes.begin(), volumes.end());
        }
        // The clients of the copy's silo jobs: the procedure takes no user,
        // so each job's client is tested here.
        std::map<long long, long long> clientOf;
        {
            // Lives in a block of its own, so this record is gone before the one for the jobs is
            // created below.
            RptGetSiloJobClients clients(nullptr);
            RptGetSiloJobClients_t* c = clients.getDataPtr();
            rc = clients.setValues(entry.copyId);
            if (rc == 0)
                rc = yvdbrow::forEachRow(clients, c, [&] {
                    // Packs the hive cell id into the upper 32 bits and the job id into the lower:
                    // hive cell 2 and job 7 give 8589934599. The unsigned cast keeps the sign of a
                    // job id from spreading into the upper half. The lookup below must build its
                    // key the same way.
                    clientOf[(static_cast<long long>(c->o_hiveCellId) << 32) | static_cast<uint32_t>(c->o_jobId)] =
                        c->o_clientId;
                });
            if (rc != 0) {
                EvDebug().error(fn, "Error reading the clients of the jobs of copy [%d]: [%d]", entry.copyId, rc);
                endTable();
                return GEN_REP_DB_ERROR;
            }
        }
        long long totApp = 0, totComp = 0, totMedia = 0;
        bool entryRows = false;
        ArchViewSILOJobsByCopy rec(nullptr);
        // The record refills this one buffer for every row, so `r` keeps its address while its
        // contents change. Each row must be written and summed before the next is fetched.
        ArchViewSILOJobsByCopy_t* r = rec.getDataPtr();
        rc = rec.setValues(entry.copyId, from, to, m_agedOption, filter, order);
        if (rc == 0)
            rc = yvdbrow::forEachRow(rec, r, [&] {
                const long long key = (static_cast<long long>(r->o_hiveCellId) << 32) | static_cast<uint32_t>(r->o_jobId);
                auto client = clientOf.find(key);
                // A job whose client cannot be found is hidden.
                if (client == clientOf.end() || client->second <= 0 ||
                    !canSeeClient(static_cast<unsigned long long>(client->second)))
                    return;
                // Set only after the client test, so a copy whose jobs are all hidden gets no
                // totals and does not count as data.
                entryRows = rows = true;
                getHtmlColorByStatus(r->o_jobStatus, 0, 0, 0, row.colour);
                row.job = r;
                row.other = otherDomain(r->o_hiveCellId);
                table.writeRow(row, row.colour);
                // Every job shown is summed; unlike the copy list there is no copy time to test.
                totApp += r->o_totalUncompBytes;
                totComp += r->o_totalCompBytes;
                totMedia += r->o_sizeOnMedia;
            });
        if (rc != 0) {
            EvDebug().error(fn,
                            "Error from stored procedure archViewSILOJobsByCopy for copyId [%d] startTime [%d] "
                            "endTime [%d]: %s",
                            entry.copyId, from, to, rec.getErrorStr(rc));
            endTable();
            return GEN_REP_DB_ERROR;
        }
        // A copy without jobs is skipped; the later silo copies still follow.
        if (!entryRows || text) continue;
        // The sums fill the rest of the row, so no empty cells follow: start and end, the two
        // sizes, the store name and the volumes make 6, which with 2 blanks and "All" gives the
        // nine columns.
        writeTotalsRow(2, 0, [&] {
            insertData("", kWhite, "LEFT");
            insertData("", kWhite, "LEFT");
            writeAppSizeCell(totApp, totComp, kWhite);
            insertData(sizeText(totMedia).c_str(), kWhite, "LEFT");
            insertData("", kWhite, "LEFT");
            if (media)
                insertData("", kWhite, "LEFT");
            else
                insertMsgData(kNotAvailable, kWhite, "LEFT");
        });
    }
    // Written once for the whole list, when no copy had a job to show, and before the table is
    // closed. The result then tells the caller that there was no data, which is not an error.
    if (!rows) noRowsLine(kNoSiloJobs, table.headerCells());
    endTable();
    return rows ? GEN_REP_SUCCESS : GEN_REP_NO_DATA;
}
