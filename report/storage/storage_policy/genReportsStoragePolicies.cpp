// The storage policy report (report type 7750): the driver, the policy and
// content-indexing sections, the copy chains and application lists.
#include "genReportsStoragePolicies.h"

#include <climits>
#include <string>

#include "Db/Proc/RptGetAppListByArchGroupId.h"
#include "Db/Proc/RptGetArchGroupList.h"
#include "Db/Proc/RptGetContentIndexingProp.h"
#include "Db/Proc/RptGetRelationListByArchGroupId.h"
#include "EvDebug.h"
#include "EvSecurityMgr.h"
#include "rptCriteria.h"
#include "rptHiddenCopy.h"
#include "rptReportRegistry.h"

namespace {

using SP = genReportsStoragePolicies;
using PolicyColumn = RptColumn<SP, SP::PolicyRow>;
using CIColumn = RptColumn<SP, SP::CIRow>;

// Message ids, turned into text by locText. The not-available, on and off texts are read once in
// insertStoragePolicies and kept in members, because the cell getters need them on each row.
constexpr uint32_t kNotAvailable = 0x3D000171;
constexpr uint32_t kOn = 0x3D00018A;
constexpr uint32_t kOff = 0x3D00018B;
constexpr uint32_t kInfinite = 0x3D00018F;
constexpr uint32_t kNoData = 0x230001E2;
constexpr uint32_t kExternalMark = 0x3D0009A4;
constexpr const char* kWhite = "#FFFFFF";
constexpr const char* kNoticeColour = "#FF3366";

// Multi-file text: the section files of 7750, by file index.
enum SectionFile {
    // The values are spelled out because startSection hands them to startNewReportFile as file
    // indexes: renumbering one would send its section to another file.
    kPolicyFile = 0,
    kContentIndexingFile = 1,
    kCopyFile = 2,
    kDedupFile = 3,
    kStoreFile = 4,
    kAssociationFile = 5,
    kSourceMediaFile = 6,
};

// Each entry joins a caption id, a cell layout and the getter for the cell. The columns after the
// first also carry otherDomainPolicy, which puts the not-available text in place of the getter's
// value for an external policy. The name column has no such hook, so an external policy is still
// named.
const PolicyColumn kPolicyColumns[] = {
    {0x3D00007B, {0, "LEFT"}, 0, nullptr, &SP::policyName},
    {0x3D0000AD, {0, "LEFT"}, 0, nullptr, &SP::incrPolicyName, nullptr, nullptr, nullptr, &SP::otherDomainPolicy},
    {0x3D00047F, {0, "LEFT"}, 0, nullptr, &SP::userGroups, nullptr, nullptr, nullptr, &SP::otherDomainPolicy},
    {0x3D0008D5, {0, "CENTER"}, 0, nullptr, &SP::maxStreams, nullptr, nullptr, nullptr, &SP::otherDomainPolicy},
    {0x3D0008D6, {0, "CENTER"}, 0, nullptr, &SP::incrPolicyEnabled, nullptr, nullptr, nullptr, &SP::otherDomainPolicy},
    {0x3D000AF4, {0, "CENTER"}, 0, nullptr, &SP::hiddenFlag, nullptr, nullptr, nullptr, &SP::otherDomainPolicy},
    {0x3D0007B6, {0, "CENTER"}, 0, nullptr, &SP::managedDiskFlag, nullptr, nullptr, nullptr, &SP::otherDomainPolicy},
    {0x3D0008D8, {0, "CENTER"}, 0, nullptr, &SP::contentIndexingFlag, nullptr, nullptr, nullptr,
     &SP::otherDomainPolicy},
    {0x3D0008D9, {0, "CENTER"}, 0, nullptr, &SP::singleInstanceFlag, nullptr, nullptr, nullptr,
     &SP::otherDomainPolicy},
    {0x3D0008DA, {0, "CENTER"}, 0, nullptr, &SP::dedupCopyFlag, nullptr, nullptr, nullptr, &SP::otherDomainPolicy},
    {0x3D0008DB, {0, "CENTER"}, 0, nullptr, &SP::snapCopyFlag, nullptr, nullptr, nullptr, &SP::otherDomainPolicy},
    {0x3D0008DC, {0, "CENTER"}, 0, nullptr, &SP::legalHoldFlag, nullptr, nullptr, nullptr, &SP::otherDomainPolicy},
    {0x3D0000C8, {0, "LEFT"}, 0, nullptr, &SP::timeZone, nullptr, nullptr, nullptr, &SP::otherDomainPolicy},
    // The copy chains and the subclients of the policy follow each row
    // (writePolicyFullWidth), written as the subclients are read.
};

// These columns have no external-policy hook. The last column's getter, ciDescription, writes its
// own caption in front of the text, using the same message id as the entry here.
const CIColumn kContentIndexingColumns[] = {
    {0x3D00007B, {0, "LEFT"}, 0, nullptr, &SP::ciPolicy},
    {0x3D0005F2, {0, "LEFT"}, 0, nullptr, &SP::ciServer},
    {0x3D0008DD, {0, "LEFT"}, 0, nullptr, &SP::ciSourceCopy},
    {0x3D00005F, {0, "CENTER"}, 0, nullptr, &SP::ciEnabled},
    {0x3D0008DE, {0, "RIGHT"}, 0, nullptr, &SP::ciDeferredDays},
    {0x3D000101, {0, "RIGHT"}, 0, nullptr, &SP::ciRetentionDays},
    {0x3D0008DF, {0, "RIGHT"}, 0, nullptr, &SP::ciMinDocSize},
    {0x3D0008E0, {0, "RIGHT"}, 0, nullptr, &SP::ciMaxDocSize},
    {0x3D0005EF, {0, "LEFT"}, 0, nullptr, &SP::ciIncludedTypes},
    {0x3D0008E1, {0, "LEFT"}, 0, nullptr, &SP::ciExcludedTypes},
    {0x3D0008E3, {0, "LEFT", 1, true, false, RptShare::None, "<BR>", "<BR>", 0, false, 1, 0, false, false, true}, 0,
     nullptr, &SP::ciDescription},
};

// The report-type table builds this class for 7750.
const RptReportRegistration kRegistration("genReportsStoragePolicies",
                                          [](unsigned long long /*reportType*/, unsigned long long jobId)
                                              -> genReportBase* { return new genReportsStoragePolicies(jobId); });

}  // namespace

// The report type is fixed here, since the factory in kRegistration ignores the type it is handed.
// Naming kRegistration has no effect at run time; it only counts as a use of the constant.
genReportsStoragePolicies::genReportsStoragePolicies(unsigned long long jobId)
    : genReportBase(7750, static_cast<unsigned long>(jobId)) {
    (void)kRegistration;
}

genReportsStoragePolicies::~genReportsStoragePolicies() = default;

// ---- shared pieces ------------------------------------------------------------

RptCell genReportsStoragePolicies::flag(bool on) { return RptCell::value(on ? m_on : m_off); }

// Relies on the text that insertStoragePolicies loads before the first section runs, as flag does
// for the on and off texts.
RptCell genReportsStoragePolicies::na() { return RptCell::value(m_notAvailable); }

RptCell genReportsStoragePolicies::msg(uint32_t id) { return RptCell::value(locText(id)); }

// appendRaw takes two forms of a piece, one for HTML and one for plain text. The flag belongs to
// the caller: set it to true before the first mark and pass the same variable for each further
// mark on that text, so that a comma goes in front of the second and later ones.
void genReportsStoragePolicies::addMark(htmlMarkup& text, uint32_t markId, bool& first) {
    if (!first) text.appendRaw("<SUP>", "(").appendText(",").appendRaw("</SUP>", ")");
    first = false;
    text.appendRaw("<SUP>", "(").appendText(locText(markId)).appendRaw("</SUP>", ")");
}

// In HTML the caption is underlined and followed by a colon; in plain text it stands in round
// brackets. A caption X therefore reads "(X)" in delimited text.
htmlMarkup genReportsStoragePolicies::subtitle(uint32_t captionId) {
    htmlMarkup m;
    m.appendRaw("<U>", "(").appendText(locText(captionId)).appendRaw("</U>:", ")");
    return m;
}

// The plain form is a blank and not a newline, so a delimited field stays on one line. The text is
// returned by reference so that calls can be chained.
htmlMarkup& genReportsStoragePolicies::lineBreak(htmlMarkup& text) { return text.appendRaw("<BR>", " "); }

// Uses the same unit as sizeCaption, so a size cell and its caption agree. The result is a string
// of its own, so nothing refers to the local buffer after the return.
std::string genReportsStoragePolicies::sizeText(long long bytes) {
    char buffer[1024];
    return getSizeStr(buffer, bytes, sizeCellUnit());
}

// Names the unit in the caption for units 2 and 3, and for other units only in format 2. With a
// unit U the caption C becomes "C (U)"; without one it stays "C".
std::string genReportsStoragePolicies::sizeCaption(uint32_t captionId) {
    std::string unit;
    switch (sizeCellUnit()) {
        case 2: unit = locText(0x3D000275); break;
        case 3: unit = locText(0x3D000274); break;
        default:
            if (getFormat() == 2) unit = locText(0x3D000277);
            break;
    }
    return unit.empty() ? locText(captionId) : locText(captionId) + " (" + unit + ")";
}

// Writes the captions of a section whose columns are known only at run time. The title spans as
// many columns as there are captions, so the list must be complete before the call.
void genReportsStoragePolicies::writeCaptions(uint32_t titleId, const std::vector<std::string>& captions) {
    if (m_clean) {
        startTable();
    } else {
        insertTableTitle(titleId, static_cast<int>(captions.size()));
        if (isReportText()) textInsertNewline();
    }
    // Only HTML has a row to open before the cells; endRow below finishes the caption line in both
    // forms.
    if (!isReportText()) startRow("#CCCCCC");
    for (const std::string& caption : captions) insertTableHeader(caption.c_str(), 1, 1);
    endRow();
}

// Does nothing in a single-file report, where the sections follow each other in one output. In a
// multi-file report it must succeed before the section writes anything, otherwise the rows would
// land in the previous section's file.
int genReportsStoragePolicies::startSection(int fileIndex) {
    if (!isMultiFileReport()) return GEN_REP_SUCCESS;
    if (startNewReportFile(fileIndex)) return GEN_REP_SUCCESS;
    EvDebug().error("genReportsStoragePolicies::insertStoragePolicies", "Could not start the section file [%d].",
                    fileIndex);
    return GEN_REP_FAILURE;
}

// Writes the message and records the status in the base class. The caller still has to return
// GEN_REP_NO_DATA itself, because generateReport works with the returned value.
void genReportsStoragePolicies::noDataMessage() {
    htmlInsertMessage(locText(kNoData).c_str(), kNoticeColour);
    setRetStatus(GEN_REP_NO_DATA);
}

// ---- the run ------------------------------------------------------------------

int32_t genReportsStoragePolicies::generateReport() {
    static const char* const fn = "genReportsStoragePolicies::generateReport";
    rptLookupOutcome outcome = RPT_LOOKUP_FOUND;
    // A false answer has two meanings, and the outcome tells them apart: the lookup failed, or
    // there really is no media agent. Both return before the header, so nothing has been written
    // at that point.
    if (!isMediaAgentInstalled(&outcome)) {
        if (outcome == RPT_LOOKUP_DB_ERROR) return GEN_REP_DB_ERROR;
        EvDebug().debugLvl(6, fn, "No media agent is installed in the domain.");
        return GEN_REP_NO_MEDIA_AGENT;
    }
    insertRptHeader();
    // Zero marks the stand-alone report, whose selection comes from its own job; a positive id
    // makes insertStoragePolicies work as a section of another report.
    int status = insertStoragePolicies(0);
    // No notes for a report without data; the page is still ended.
    if (status == GEN_REP_NO_DATA && !isReportText()) htmlEndPage();
    insertNotes(0, nullptr);
    // A write error replaces only a success, so an earlier error or the no-data result keeps its
    // own code.
    if (status == GEN_REP_SUCCESS && hasWriteError()) status = GEN_REP_FILE_ERROR;
    return status;
}

// Runs the sections for a job's selection. With a positive id it uses that job and leaves out the
// association section; with zero or less, selectionJobId supplies the id. Options and shared texts
// are loaded before the first section, because the sections and cell getters read them from
// members.
int genReportsStoragePolicies::insertStoragePolicies(long long id) {
    static const char* const fn = "genReportsStoragePolicies::insertStoragePolicies";
    m_embedded = id > 0;
    // The procedures take the job id as 32 bits: a larger id names another
    // job's selection, so it is refused, never cut.
    if (m_embedded) {
        // For example, 4294967301 is 2^32 + 5, and its low 32 bits would name job 5.
        if (id > INT_MAX) {
            EvDebug().error(fn, "Job id [%lld] does not fit the 32-bit input of RptGetArchGroupList.", id);
            return GEN_REP_FAILURE;
        }
        m_selectionJobId = static_cast<int>(id);
    } else if (!selectionJobId(fn, "RptGetArchGroupList", m_selectionJobId)) {
        return GEN_REP_FAILURE;
    }

    const CNMessageBase& ro = getReportOption();
    const CNMessageBase& cs = ro.getObject("configSummaryOptions");
    // These switches are read once for the whole run. They decide whether subclient lists are
    // written, whether the source media section runs, whether policies with flag 0x40 are shown,
    // and whether those with flags 0x100, 0x4000 or 0x800000 are shown.
    m_appListOption = rptcrit::counts(cs, "flag10");
    m_mediaOption = rptcrit::counts(cs, "flag15");
    m_hiddenOption = rptcrit::counts(ro, "option36");
    m_specialOption = rptcrit::counts(ro, "option48");
    m_clean = cleanTextReport();
    m_notAvailable = locText(kNotAvailable);
    m_on = locText(kOn);
    m_off = locText(kOff);

    struct Section {
        int fileIndex;
        int (genReportsStoragePolicies::*write)();
        bool wanted;
    };
    // The order matters: insertPolicyProperties comes first because it builds m_policyList, which
    // insertContentIndexingProperties passes to its procedure. A new section that depends on the
    // list of shown policies has to come after it.
    const Section sections[] = {
        {kPolicyFile, &SP::insertPolicyProperties, true},
        {kContentIndexingFile, &SP::insertContentIndexingProperties, true},
        {kCopyFile, &SP::insertCopyProperties, true},
        {kDedupFile, &SP::insertCopyDedupInfo, true},
        {kStoreFile, &SP::insertDedupeStoreInfo, true},
        {kAssociationFile, &SP::insertCopyAssociation, !m_embedded},
        {kSourceMediaFile, &SP::insertAuxCopySourceMedia, m_mediaOption},
    };
    int status = GEN_REP_SUCCESS;
    for (const Section& s : sections) {
        if (!s.wanted) continue;
        if (startSection(s.fileIndex) != GEN_REP_SUCCESS) return GEN_REP_FAILURE;
        // The sections are member functions called through a pointer. A database error ends the
        // loop just as missing data does, and the status of the last section run becomes the
        // result.
        status = (this->*s.write)();
        // Nothing listed: no later section has anything to show.
        if (status != GEN_REP_SUCCESS) break;
    }
    // Runs after a normal end and after a break alike, so a section that stopped early leaves no
    // table open.
    closeOpenTables();
    // A lookup inside a cell that failed (a media list, an uncopied-media or
    // selective-copy read, a chain or application list, a rights check)
    // leaves its cell empty; the report is then no success.
    if (m_seen.failed())
        noteLookupError("rights", "genReportsStoragePolicies::insertStoragePolicies",
                        "Could not check what user [" + std::to_string(getUserId()) + "] may see.");
    // Lookup errors change only a success, so a no-data or failure status from a section is kept.
    if (status == GEN_REP_SUCCESS && hasDatabaseError()) status = GEN_REP_DB_ERROR;
    return status;
}

// ---- policy properties ----------------------------------------------------------

int genReportsStoragePolicies::insertPolicyProperties() {
    // Reads the policies of the selection, drops those the user may not see or the options
    // exclude, and writes each remaining one as a table row followed by its full-width row. The
    // ids of the policies shown are collected on the way for the later sections.
    static const char* const fn = "genReportsStoragePolicies::insertPolicyProperties";
    EvDebug log;
    // The list is a small XML text with one element per policy shown: policies 5 and 9 give two
    // elements with the policyId values 5 and 9. Both members are reset here so that a second run
    // does not add to the first.
    m_policyList = "<r>";
    m_policyIds.clear();

    // The table is opened with the first policy shown: a reader who may
    // see none gets the no-data line alone, not captions over no row.
    RptColumnTable<SP, PolicyRow> table(*this, kPolicyColumns);

    EvVisibilityCheck visibility(getLocaleId());
    const long user = getUserId();
    bool rightsFailed = false;
    int fetched = 0;
    RptGetArchGroupList rec(nullptr);
    // The callback gets no argument; it reads the current record through this pointer, so whatever
    // is needed later must be taken while the row is being handled.
    PolicyRow* row = rec.getDataPtr();
    int rc = rec.setValues(m_selectionJobId);
    if (rc == 0)
        rc = yvdbrow::forEachRow(rec, row, [&] {
            // Counted before the filters, so that the log can tell an empty selection from one
            // whose policies were all left out.
            ++fetched;
            const int policyId = row->o_archGroupId;
            // User 0 skips the visibility check altogether.
            if (user != 0 && !visibility.canSeeArchiveGroup(user, static_cast<unsigned long long>(policyId))) {
                // A question the database cannot answer denies.
                if (visibility.lastError() != 0 && visibility.lastError() != DB_NO_DATA && !rightsFailed) {
                    // The flag keeps the error from being noted again for each further policy; it
                    // is also needed after the loop to choose between no data and a database
                    // error.
                    rightsFailed = true;
                    noteLookupError("storage policy visibility", fn,
                                    "Could not check the visibility of storage policies for user [" +
                                        std::to_string(user) + "]: error [" +
                                        std::to_string(visibility.lastError()) + "].");
                }
                return;
            }
            // This is the same bit that hiddenFlag shows, so that column can read "on" only when
            // the hidden option is set.
            if (!m_hiddenOption && (row->o_policyFlags & 0x40)) return;
            if (!m_specialOption && (row->o_policyFlags & (0x100 | 0x4000 | 0x800000))) return;
            // Recorded only after all the filters have passed. Moving this up would let a policy
            // that was left out here reach the later sections through m_policyList.
            m_policyIds.push_back(policyId);
            m_policyList += "<h policyId=\"" + std::to_string(policyId) + "\" />";
            // Must be set before the row is written: policyName, otherDomainPolicy and
            // writePolicyFullWidth read this member and not the row.
            m_policyExternal = isExternalHivecellBySPId(policyId);
            // The size is 1 exactly once, at the first policy shown, because the id was added just
            // above.
            if (m_policyIds.size() == 1) writeHeader(table, 0x3D00002C);
            table.writeRow(*row, kWhite);
            // The second row spans the number of header cells written, or the table's HTML column
            // count when there are none.
            writePolicyFullWidth(*row, table.headerCells() > 0 ? table.headerCells() : table.htmlColumns());
        });
    table.end();
    // Closes the list on the error path too, so m_policyList is complete XML even when it holds no
    // policy.
    m_policyList += "</r>";

    if (rc != 0) {
        log.debugLvl(6, fn, "Error fetching storage policy list. Error [%s]", rec.getErrorStr(rc));
        return GEN_REP_DB_ERROR;
    }
    if (fetched == 0) log.debugLvl(6, fn, "No row returned in RptGetArchGroupList sp.");
    // With no policy shown and a failed rights check, it is unknown whether the user may see
    // something, so the result is a database error and not "no data". If some policies were shown,
    // the run goes on.
    if (rightsFailed && m_policyIds.empty()) return GEN_REP_DB_ERROR;
    if (m_policyIds.empty()) {
        log.debugLvl(6, fn, "No storage policy to show for job [%d] and user [%ld].", m_selectionJobId, user);
        noDataMessage();
        return GEN_REP_NO_DATA;
    }
    return GEN_REP_SUCCESS;
}

// A local policy gives a plain cell. An external one needs a markup cell, because the mark after
// its name is superscript in HTML and stands in round brackets in delimited text.
RptCell genReportsStoragePolicies::policyName(const PolicyRow& r) {
    if (!m_policyExternal) return RptCell::value(r.o_policyName);
    htmlMarkup name = htmlMarkup::text(r.o_policyName);
    bool first = true;
    addMark(name, kExternalMark, first);
    return RptCell::markup(name);
}

// Returning true means the cell has been filled here; false leaves it to the column's own getter.
bool genReportsStoragePolicies::otherDomainPolicy(const PolicyColumn&, const PolicyRow&, RptCell& cell) {
    if (!m_policyExternal) return false;
    cell = na();
    return true;
}

RptCell genReportsStoragePolicies::incrPolicyName(const PolicyRow& r) { return RptCell::value(r.o_incrSPName); }

// A null pointer becomes an empty cell, since a string cannot be built from null.
RptCell genReportsStoragePolicies::userGroups(const PolicyRow& r) {
    return RptCell::value(r.o_userGroups ? r.o_userGroups : "");
}

RptCell genReportsStoragePolicies::maxStreams(const PolicyRow& r) {
    return RptCell::value(std::to_string(r.o_maxStreams));
}

// With flag 0x100 the question does not apply, so the cell reads not available whatever bit 0x4
// holds. Such a policy gets this far only when m_specialOption is set.
RptCell genReportsStoragePolicies::incrPolicyEnabled(const PolicyRow& r) {
    if (r.o_policyFlags & 0x100) return na();
    return flag((r.o_policyFlags & 0x4) != 0);
}

RptCell genReportsStoragePolicies::hiddenFlag(const PolicyRow& r) { return flag((r.o_policyFlags & 0x40) != 0); }

RptCell genReportsStoragePolicies::managedDiskFlag(const PolicyRow& r) { return flag((r.o_policyFlags & 0x2) != 0); }

RptCell genReportsStoragePolicies::contentIndexingFlag(const PolicyRow& r) { return flag(r.o_enabledCI != 0); }

RptCell genReportsStoragePolicies::singleInstanceFlag(const PolicyRow& r) {
    return flag((r.o_policyFlags & 0x1) != 0);
}

RptCell genReportsStoragePolicies::dedupCopyFlag(const PolicyRow& r) { return flag(r.o_hasDedupCopy != 0); }

RptCell genReportsStoragePolicies::snapCopyFlag(const PolicyRow& r) { return flag(r.o_hasSnapCopy != 0); }

RptCell genReportsStoragePolicies::legalHoldFlag(const PolicyRow& r) { return flag((r.o_policyFlags & 0x10) != 0); }

// Types 0 and 1 have fixed captions; for any other type the name stored in the row is shown.
RptCell genReportsStoragePolicies::timeZone(const PolicyRow& r) {
    if (r.o_timeZoneType == 0) return msg(0x3D000784);
    if (r.o_timeZoneType == 1) return msg(0x3D0008E2);
    return RptCell::value(r.o_timeZoneName);
}

// The copy chains and the subclients of the policy under its row: a
// full-width row in HTML (the chains, a break and the list: the label, then
// one item per subclient in a list), a line of its own in delimited text
// (the plain forms parted by blanks), only when there is one.  Written into
// the page as the subclients are read, never held as a list of its own; a
// list whose read failed is left out as a whole.
void genReportsStoragePolicies::writePolicyFullWidth(const PolicyRow& r, int columns) {
    // An external policy gets no second row. A local one needs a control host or the application
    // list option.
    if (m_policyExternal || (r.o_controlHostId == 0 && !m_appListOption)) return;
    if (isReportText()) {
        htmlMarkup chains;
        if (r.o_controlHostId != 0) getDFMInformation(r.o_archGroupId, r.o_controlHostName, chains);
        beginStreamedField();
        streamFieldText(chains.plain());
        // The label is repeated before each subclient. With label "(L)" and subclients a and b the
        // field reads "(L) a (L) b"; when chains come first, a blank parts them from the first
        // label.
        if (m_appListOption) {
            const size_t before = streamedFieldMark();
            const std::string label = subtitle(0x3D00036C).plain();
            // Each subclient after the label, parted by lineBreak's plain
            // form (a blank), as is the list from the chains.
            auto item = [&](const std::string& app, bool first) {
                if (!first || !chains.empty()) streamFieldText(" ");
                streamFieldText(label);
                streamFieldText(" ");
                streamFieldText(app);
            };
            int listed = 0;
            // Cutting back to the mark removes the partly written list and leaves the chains. A
            // list that was read but has no entry gets one item with the not-available text.
            if (!forEachApp(r.o_archGroupId, item, listed))
                dropStreamedFieldSince(before);
            else if (listed == 0)
                item(m_notAvailable, true);
        }
        if (endStreamedField()) endRow();
        return;
    }
    beginStreamedRow(kWhite, "LEFT", columns);
    bool chained = false;
    if (r.o_controlHostId != 0) {
        htmlMarkup chains;
        getDFMInformation(r.o_archGroupId, r.o_controlHostName, chains);
        // getDFMInformation leaves the markup empty when its read fails, so no break is written
        // ahead of the list in that case.
        chained = !chains.empty();
        streamMarkup(chains);
    }
    if (m_appListOption) {
        // Taken before the break and the caption, so that a failed read removes these together
        // with the opened list. A mark taken later would leave an unclosed list in the page.
        const StreamMark before = streamMark();
        if (chained) streamRaw("<BR>");  // lineBreak
        streamMarkup(subtitle(0x3D00036C));
        streamRaw("<UL>");
        const std::string item = "<LI>";
        int listed = 0;
        const bool read = forEachApp(
            r.o_archGroupId,
            [&](const std::string& app, bool) {
                // The items are not closed one by one; HTML lets the end tag of a list item be
                // left out.
                streamRaw(item);
                streamText(app);
            },
            listed);
        if (!read) {
            dropStreamedSince(before);
        } else {
            // This also covers a policy whose subclients all belong to clients the user may not
            // see, because forEachApp counts only the ones it passes on.
            if (listed == 0) {
                streamRaw(item);
                streamText(m_notAvailable);
            }
            streamRaw("</UL>");
        }
    }
    endStreamedRow();
}

// The copy chains under the policy's control host, one line each:
// "Chain: first[Primary] --> second[Mirror]" with the labels in bold
// brackets (the brackets stay in delimited text).
bool genReportsStoragePolicies::getDFMInformation(int policyId, const std::string& controlHostName,
                                                  htmlMarkup& out) {
    // The text is built in a local variable and added to the caller's only after the whole read
    // succeeded, so a failure returns false with the caller's text unchanged.
    static const char* const fn = "genReportsStoragePolicies::getDFMInformation";
    const bool text = isReportText();
    const std::string primary = locText(0x3D000B0A);
    const std::string vault = locText(0x3D000B0B);
    const std::string mirror = locText(0x3D000B0C);
    const std::string hostLabel = locText(0x3D000B08);
    const std::string chainLabel = locText(0x3D000B09);
    const htmlMarkup label = subtitle(0x3D000B07);
    auto item = [&](htmlMarkup& m) {
        if (text)
            m.append(label).appendText(" ");
        else
            m.appendRaw("<LI>");
    };
    // A chain may run into a copy of another policy (a silo copy): that
    // copy is named only to a user who may see its policy, and otherwise
    // reads as hidden with its kind ("(secondary copy N)").
    auto labelled = [&](htmlMarkup& m, const char* name, int copyId, const std::string& what) {
        std::string shown = name;
        if (!userSeesNamed(NamedKind::Copy, copyId, fn)) {
            const int read = hiddenCopyText(hiddenNameText(), copyId, getLocaleId(), shown);
            if (read != 0 && read != DB_NO_DATA)
                noteLookupError("storage policy copy", fn,
                                "Could not read storage policy copy [" + std::to_string(copyId) + "].");
        }
        m.appendText(shown).appendRaw("<strong>").appendText("[" + what + "]").appendRaw("</strong>");
    };

    htmlMarkup chains;
    if (!text) chains.append(label).appendRaw("<UL>");
    item(chains);
    // The control host is the first item and is written before any chain is read, so a policy
    // without chains still shows its host.
    chains.appendText(hostLabel + " " + controlHostName);
    RptGetRelationListByArchGroupId rec(nullptr);
    RptGetRelationListByArchGroupId_t* row = rec.getDataPtr();
    int fetched = 0;
    int rc = rec.setValues(policyId);
    if (rc == 0)
        rc = yvdbrow::forEachRow(rec, row, [&] {
            ++fetched;
            if (text) lineBreak(chains);
            item(chains);
            chains.appendText(chainLabel + " ");
            labelled(chains, row->o_primaryCopyName, row->o_primaryCopyID, primary);
            chains.appendText(" --> ");
            // The first copy is labelled primary; for the second and third, type 1 gives the
            // mirror label and any other type the vault label. With a copy count of 3 and types 0
            // and 1 the line reads first[primary] --> second[vault] --> third[mirror]. With a
            // count of 2 it ends after the second copy.
            labelled(chains, row->o_secondaryCopyName, row->o_secondaryCopyID, row->o_secondaryCopyType == 1 ? mirror : vault);
            if (row->o_copyCount > 2) {
                chains.appendText(" --> ");
                labelled(chains, row->o_thirdCopyName, row->o_thirdCopyID, row->o_thirdCopyType == 1 ? mirror : vault);
            }
        });
    if (!text) chains.appendRaw("</UL>");
    if (rc != 0) {
        noteLookupError("copy chains", fn,
                        "Error fetching relation list for policy [" + std::to_string(policyId) + "]. Error [" +
                            rec.getErrorStr(rc) + "]");
        return false;
    }
    // No row is not an error: the item with the control host is still handed to the caller.
    if (fetched == 0)
        EvDebug().debugLvl(6, fn, "no row found for policy [%d] in RptGetRelationListByArchGroupId", policyId);
    out.append(chains);
    return true;
}

// The subclients using the policy: "client/agent/instance/backup set/subclient".
bool genReportsStoragePolicies::forEachApp(int policyId,
                                           const std::function<void(const std::string& item, bool first)>& each,
                                           int& listed) {
    // Passes each subclient to the callback as soon as it is read, so a long list is never held in
    // memory. When this returns false, some items may already have been passed on, and the caller
    // has to take back what it wrote for them.
    static const char* const fn = "genReportsStoragePolicies::forEachApp";
    listed = 0;
    char appType[1024];
    char instance[1024];
    char backupSet[1024];
    // Both strings are reused from row to row, which avoids new allocations. The callback must
    // therefore copy an item it wants to keep.
    std::string item;
    std::string agent;
    RptGetAppListByArchGroupId rec(nullptr);
    RptGetAppListByArchGroupId_t* row = rec.getDataPtr();
    int rc = rec.setValues(policyId);
    if (rc == 0)
        rc = yvdbrow::forEachRow(rec, row, [&] {
            // Rows of clients the user may not see are skipped before they are counted, so the
            // listed total and the "first" argument cover visible subclients only.
            if (!m_seen.client(row->o_clientId)) return;
            getAppTypeName(appType, sizeof appType, row->o_appTypeName);
            // The abbreviated agent name keeps the blanks of the words it
            // shortened: one blank between words, none at the end.
            agent.clear();
            // A blank is kept only after a character that is not a blank, which drops leading and
            // doubled ones; the loop below removes the one left at the end. " A  B " becomes "A
            // B".
            for (const char* c = appType; *c; ++c)
                if (*c != ' ' || (!agent.empty() && agent.back() != ' ')) agent += *c;
            while (!agent.empty() && agent.back() == ' ') agent.pop_back();
            getInstanceName(instance, sizeof instance, row->o_instanceName, static_cast<unsigned long long>(row->o_appType));
            getBackupSetName(backupSet, sizeof backupSet, row->o_backupSetName,
                             static_cast<unsigned long long>(row->o_appType));
            item.assign(row->o_clientName).append("/").append(agent).append("/").append(instance);
            item.append("/").append(backupSet).append("/").append(row->o_subClientName);
            // The comparison uses the count before it is raised, so "first" is true for the first
            // item passed on and false afterwards.
            each(item, listed++ == 0);
        });
    if (rc != 0) {
        noteLookupError("application list", fn,
                        "Error fetching application list for policy [" + std::to_string(policyId) + "]. Error [" +
                            rec.getErrorStr(rc) + "]");
        return false;
    }
    if (listed == 0)
        EvDebug().debugLvl(6, fn, "no row found for policy [%d] in RptGetAppListByArchGroupId", policyId);
    return true;
}

// ---- content indexing ------------------------------------------------------------

int genReportsStoragePolicies::insertContentIndexingProperties() {
    // Depends on the finished m_policyList, and so on insertPolicyProperties having run. Without
    // any row the section writes no captions and still returns success, which lets the following
    // sections run.
    static const char* const fn = "genReportsStoragePolicies::insertContentIndexingProperties";
    RptColumnTable<SP, CIRow> table(*this, kContentIndexingColumns);
    RptGetContentIndexingProp rec(nullptr);
    CIRow* row = rec.getDataPtr();
    int fetched = 0;
    int rc = rec.setValues(m_policyList.c_str());
    if (rc == 0)
        rc = yvdbrow::forEachRow(rec, row, [&] {
            if (++fetched == 1) writeHeader(table, 0x3D0008D4);
            // The name is overwritten in the record itself, so it has to happen before writeRow
            // calls ciServer on the same row.
            if (!m_seen.clientNamed(row->o_serverName)) hideNameIn(row->o_serverName, sizeof row->o_serverName);
            table.writeRow(*row, kWhite);
        });
    table.end();
    if (rc != 0) {
        // This result ends the section loop in insertStoragePolicies, so the copy sections are not
        // written after a failed read here.
        EvDebug().debugLvl(6, fn, "Error fetching Content Indexing properties. Error[%s]", rec.getErrorStr(rc));
        return GEN_REP_DB_ERROR;
    }
    return GEN_REP_SUCCESS;
}

RptCell genReportsStoragePolicies::ciPolicy(const CIRow& r) { return RptCell::value(r.o_policyName); }

RptCell genReportsStoragePolicies::ciServer(const CIRow& r) { return RptCell::value(r.o_serverName); }

RptCell genReportsStoragePolicies::ciSourceCopy(const CIRow& r) { return RptCell::value(r.o_sourceCopyName); }

RptCell genReportsStoragePolicies::ciEnabled(const CIRow& r) { return flag(r.o_enabled != 0); }

RptCell genReportsStoragePolicies::ciDeferredDays(const CIRow& r) {
    return RptCell::value(std::to_string(r.o_deferredDays));
}

// A negative value stands for unlimited retention; zero is printed as the number 0.
RptCell genReportsStoragePolicies::ciRetentionDays(const CIRow& r) {
    if (r.o_retentionDays < 0) return msg(kInfinite);
    return RptCell::value(std::to_string(r.o_retentionDays));
}

RptCell genReportsStoragePolicies::ciMinDocSize(const CIRow& r) {
    return RptCell::value(std::to_string(r.o_minDocSizeKB));
}

RptCell genReportsStoragePolicies::ciMaxDocSize(const CIRow& r) {
    return RptCell::value(std::to_string(r.o_maxDocSizeKB));
}

// As with the user groups, a null list of types gives an empty cell.
RptCell genReportsStoragePolicies::ciIncludedTypes(const CIRow& r) {
    return RptCell::value(r.o_includeDocTypes ? r.o_includeDocTypes : "");
}

RptCell genReportsStoragePolicies::ciExcludedTypes(const CIRow& r) {
    return RptCell::value(r.o_excludeDocTypes ? r.o_excludeDocTypes : "");
}

RptCell genReportsStoragePolicies::ciDescription(const CIRow& r) {
    htmlMarkup text = subtitle(0x3D0008E3);
    const std::string n = std::to_string(r.o_numPeriod);
    std::string rule;
    // Types 1 to 4 put the period into their text, and types 2 and 4 also use the day number. For
    // type 2, day 3 picks message 0x3D000209 + 3 = 0x3D00020C, the caption for Wednesday; a day
    // outside 0 to 6 shows the not-available text, since the sum would point at an unrelated
    // message. Type 4 prints the day as a number.
    switch (r.o_type) {
        case 0:
            rule = locText(0x3D000200);
            if (r.o_flags & 0x2) rule += ". " + locText(0x3D0008E4);
            break;
        case 1: rule = locTextArgs(0x3D000B8C, {n}); break;
        case 2:
            // The weekday captions run from Sunday (day 0) to Saturday.
            rule = locTextArgs(0x3D000B8D, {n, r.o_dayNumber >= 0 && r.o_dayNumber <= 6
                                                   ? locText(0x3D000209 + static_cast<uint32_t>(r.o_dayNumber))
                                                   : m_notAvailable});
            break;
        case 3: rule = locTextArgs(0x3D000B8B, {n}); break;
        case 4: rule = locTextArgs(0x3D000B8E, {n, std::to_string(r.o_dayNumber)}); break;
        case 9: rule = locText(0x3D0008E5); break;
        default: break;
    }
    // A type without a case leaves the rule empty, and the cell then holds the caption alone,
    // without a trailing blank.
    if (!rule.empty()) text.appendText(" " + rule);
    return RptCell::markup(text);
}
