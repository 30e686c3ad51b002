// The media information report's XML document (format 12): the frame, the
// summary and per-side elements of the media, the disk-library
// reconciliation elements and the snapshots pruned on the array.  Every
// element is a platform message of namespace Rpt (resources/messages/
// Rpt_MediaInfo.msg) written without its declaration.
#include <sstream>
#include <string>
#include <vector>

#include "EvDebug.h"
#include "genRptXML.h"
#include "genReportsMediaInfo.h"
#include "genRptMediaFlags.h"
#include "report/history/admin_history/genReportsAdminHistory.h"

using namespace mediaflags;

namespace {

using M = genReportsMediaInfo;


// A text as a message value (characters XML 1.0 cannot carry dropped).
std::string value(const std::string& text) { return genReportsAdminHistory::xmlValue(text); }

// The summary counts in message field order (total, the eleven, other).
const char* const kCountFields[] = {"total",       "activeCount",    "fullCount",     "appendableCount", "spareCount",
                                    "badCount",    "deprecatedCount", "retiredCount",  "readOnlyCount",   "writeProtectedCount",
                                    "agedCount",   "unknownCount",   "otherCount"};

}  // namespace

// Serialises one message and appends it to the report on a line of its own. A failure is not
// passed up by the section methods, which ignore the return value. It is latched in
// m_serialiseFailed instead, and generateXml turns that into GEN_REP_FAILURE once the document is
// closed.
bool genReportsMediaInfo::writeElement(const CNMessageBase& message) {
    std::string text;
    if (message.serialize(text, false) != 0) {
        // Only the first failure is logged, so a report with thousands of bad elements leaves one
        // line.
        if (!m_serialiseFailed) {
            EvDebug log;
            log.error("genReportsMediaInfo::writeElement", "A %s element could not be serialised.",
                      message.getClassName().c_str());
        }
        m_serialiseFailed = true;
        return false;
    }
    // A document may have one XML declaration, at its very start, and generateXml has already
    // written it; a second one inside the root would make the file ill-formed.
    rptRemoveXmlDeclarations(text);
    text += "\n";
    writeRaw(text);
    return true;
}

// Writes the whole document in order: declaration and root, the report's title, details, criteria
// and rights notice, the four sections, then the closing tag. Sections report through status codes
// rather than by leaving early, so the root is closed after a failed section too.
int32_t genReportsMediaInfo::generateXml() {
    m_xmlRoad = true;
    // The native template whatever the template type.
    m_template = aMedia_Native_Template;
    writeRaw("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Rpt_MediaInfoReport>\n");
    insertReportTitleXml();
    insertReportDetailsXml();
    insertReportCriteriaXml();
    insertRightsNoticeXml();
    setGroupByFlag();

    bool anyData = false;
    int result = runSections({&genReportsMediaInfo::genMediaDetailsXml,
                              &genReportsMediaInfo::insertMagReconOrphanJobTableXml,
                              &genReportsMediaInfo::insertMagReconDanglingVolTableXml,
                              &genReportsMediaInfo::insertMagReconPrunedVolTableXml},
                             anyData);
    // Success without any data becomes no data here, so the test below handles both cases and the
    // message lands inside the root.
    if (result == GEN_REP_SUCCESS && !anyData) result = GEN_REP_NO_DATA;
    if (result == GEN_REP_NO_DATA) {
        setRetStatus(GEN_REP_NO_DATA);
        insertReportMessageXml();
    }
    // The root and the file are closed on every way out; no notes follow.
    writeRaw("</Rpt_MediaInfoReport>\n");
    closeReportFile();
    // The order sets which failure wins: a write error hides a section's error, and a section's
    // error hides a serialisation failure. The last one replaces both success and no data, since
    // an element is then missing from the file.
    if (hasWriteError()) return GEN_REP_FILE_ERROR;
    if (result != GEN_REP_SUCCESS && result != GEN_REP_NO_DATA) return result;
    if (m_serialiseFailed) return GEN_REP_FAILURE;
    return result;
}

// ---- summary and media ------------------------------------------------------------------

int genReportsMediaInfo::genMediaDetailsXml() {
    static const char* const fn = "genReportsMediaInfo::genMediaDetailsXml";
    EvDebug log;
    std::vector<RptGetMediaList_t> gathered;
    int written = 0;
    int status = -1;  // set: the section ends with it
    RptGetMediaList rec(nullptr);
    int rc = rec.setValues(static_cast<int>(genReportBase::getJobId()));
    if (rc == 0) {
        // The pointer is taken once and read again for each row, so a row's values must be used or
        // copied before the callback returns.
        const RptGetMediaList_t* r = rec.getDataPtr();
        rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] {
            // The callback returns nothing and so cannot stop the fetch; once a status is set,
            // later rows are passed over. This relies on the status codes stored here not being
            // negative, as -1 means "none yet".
            if (status >= 0) return;
            const RptGetMediaList_t& R = *r;
            if (R.o_type > 0) {
                if (insertSummaryInfoXml(R) == GEN_REP_NO_DATA) status = GEN_REP_NO_DATA;
                return;
            }
            if (!gatherVolumeRow(gathered, R, fn)) {
                status = GEN_REP_FAILURE;
                return;
            }
            // A medium is complete when as many rows are held as its o_volNum says. With o_volNum
            // 2, the first row leaves one held and returns; the second makes two, and the medium
            // is written and the list cleared. A value of 0 or 1 completes on the first row.
            if (static_cast<int>(gathered.size()) < R.o_volNum) return;
            // The filter sees only the medium's last row and decides for all its sides. A filtered
            // medium is not counted, but its rows must still be cleared below or they would mix
            // with the next medium's.
            if (!filterMediaStatus(R)) {
                ++written;
                insertMediaInfoXml(gathered);
            }
            gathered.clear();
        });
    }
    // A status set by the callback goes before a fetch error. A failed setValues skips the block
    // above and ends in the database error below.
    if (status >= 0) return status;
    if (rc != 0) {
        log.debugLvl(6, fn, "Error fetching media list. Error [%s]", rec.getErrorStr(rc));
        return GEN_REP_DB_ERROR;
    }
    return written > 0 ? GEN_REP_SUCCESS : GEN_REP_NO_DATA;
}

// Writes one summary element. Only the opening row (o_type 2) can end the section, when its total
// is 0; a group row with a total of 0 is still written.
int genReportsMediaInfo::insertSummaryInfoXml(const RptGetMediaList_t& row) {
    SummaryLine line;
    summaryCounts(row, line);
    const uint64_t f = getReportFlags();
    if (row.o_type == 2 && line.counts[0] == 0) return GEN_REP_NO_DATA;
    CNMessageBase summary("Rpt::MediaInfoSummary");
    // The opening row's label names the grouping (the caption of the group
    // column); a group row has none.
    if (row.o_type == 2) {
        // The first matching flag wins, so the order of the tests matters: with both kGroupLibrary
        // and kGroupPolicy set, the label is 0x3D00005D. The initial value stays when no grouping
        // flag is set.
        uint32_t label = 0x3D0000AC;
        if (f & kGroupLibrary)
            label = 0x3D00005D;
        else if (f & kGroupPolicy)
            label = 0x3D000280;
        else if (f & kGroupLocation)
            label = 0x3D00E768;
        else if (f & kGroupContainer)
            label = 0x3D00010E;
        else if (f & kGroupMediaType)
            label = 0x3D0000B5;
        summary.setString("label", value(locText(label)));
    } else {
        summary.setString("label", "");
    }
    const char* groupField = nullptr;
    // Grouping by media type has a label above but no field here, so it falls to the default and
    // no group name is written.
    switch (summaryGrouping(f)) {
        case kGroupLibrary: groupField = "library"; break;
        case kGroupPolicy: groupField = "storagePolicy"; break;
        case kGroupLocation: groupField = "location"; break;
        case kGroupContainer: groupField = "container"; break;
        default: break;
    }
    if (groupField) setXmlValue(summary, groupField, value(summaryGroup(line).plain()));
    // The loop pairs kCountFields and line.counts by position, so the two must keep the same order
    // and 13 entries. Index 0 is the total tested above.
    for (int i = 0; i < 13; ++i) summary.setInt64(kCountFields[i], line.counts[i]);
    // The data the counted media hold, as the summary table shows it.
    summary.setString("totalData", value(summaryData(line).plain()));
    writeElement(summary);
    return GEN_REP_SUCCESS;
}

// Writes one element per side of a medium, driven by the native column template, which ends at a
// headerId of 0. The expiry state is worked out from all the rows first, before any column is
// asked.
void genReportsMediaInfo::insertMediaInfoXml(const std::vector<RptGetMediaList_t>& rows) {
    m_isAboutExpire = isMediaAboutExpire(rows);
    for (size_t i = 0; i < rows.size(); ++i) {
        const RptGetMediaList_t& W = rows[i];
        // Sides are numbered from 1, so rows[0] is side 1.
        const unsigned long side = static_cast<unsigned long>(i + 1);
        const bool external = W.o_libId > 0 && libraryOfOtherDomain(W.o_libId);
        // A message of its own per side: nothing carries over from the
        // side before.
        CNMessageBase details("Rpt::MediaInfoDetails");
        for (const MediaColumn* c = aMedia_Native_Template; c->headerId != 0; ++c) {
            if (c->external && external) continue;
            // A column's own XML writer goes before its table getter and may set several fields.
            // Otherwise the getter leaves its text in m_cell, and a false result omits the field.
            // A column with neither writer nor xmlField adds nothing, and its getter is not
            // called.
            if (c->xml) {
                (this->*(c->xml))(W, details, side);
            } else if (c->xmlField && (this->*(c->get))(W, side)) {
                details.setString(c->xmlField, value(m_cell.plain()));
            }
        }
        writeElement(details);
    }
    // Library lookups in this XML code are made only for ids above 0, so -1 matches none of them.
    m_askedLibrary = -1;
}

// The markers are written only when they hold; a missing one means no. The retention byte is split
// in two: 0x81 sets both retentionMarked and extendedRetention, while 0x80 sets only the latter.
void genReportsMediaInfo::getBarCodeXml(const RptGetMediaList_t& W, CNMessageBase& m, unsigned long) {
    m.setString("barCode", value(W.o_barCode));
    if (W.o_attributes & 0x1) m.setInt64("exported", 1);
    if (W.o_retentionFlags & 0x7F) m.setInt64("retentionMarked", 1);
    if (W.o_isPartOfVtRecall == 1) m.setInt64("partOfRecall", 1);
    if (W.o_retentionFlags & 0x80) m.setInt64("extendedRetention", 1);
    if (W.o_libId > 0 && libraryOfOtherDomain(W.o_libId)) m.setInt64("otherDomain", 1);
}

void genReportsMediaInfo::getLibraryXml(const RptGetMediaList_t& W, CNMessageBase& m, unsigned long) {
    // A medium outside any library reads N/A, as its cell does.
    setXmlValue(m, "library", value(W.o_library));
    if (W.o_isMag == 1) setXmlValue(m, "mediaAgents", value(W.o_maNames));
}

// Needs a policy and an o_groupType of 0. getScratchPoolXml needs a nonzero o_groupType, so a side
// never carries both a policy and a scratch pool.
void genReportsMediaInfo::getPolicyCopyXml(const RptGetMediaList_t& W, CNMessageBase& m, unsigned long) {
    if (W.o_policyId == 0 || W.o_groupType != 0) return;
    setXmlValue(m, "storagePolicy", value(W.o_policy));
    setXmlValue(m, "copy", value(W.o_copy));
}

void genReportsMediaInfo::getScratchPoolXml(const RptGetMediaList_t& W, CNMessageBase& m, unsigned long) {
    if (W.o_groupType != 0) m.setString("scratchPool", value(W.o_spareGroup));
}

// The slot is added only for a row with o_isMag 0 and o_loc 1 that has a slot name; otherwise the
// field is left out rather than written empty.
void genReportsMediaInfo::getLocationXml(const RptGetMediaList_t& W, CNMessageBase& m, unsigned long) {
    setXmlValue(m, "location", value(W.o_location));
    if (W.o_isMag == 0 && W.o_loc == 1 && W.o_slotName[0] != '\0') m.setString("slot", value(W.o_slotName));
}

void genReportsMediaInfo::getContainerXml(const RptGetMediaList_t& W, CNMessageBase& m, unsigned long) {
    if (W.o_containerId > 0) m.setString("container", value(W.o_containerName));
}

// getStatus hands its text over in m_cell, which other getters overwrite too, so it must be read
// straight after the call.
void genReportsMediaInfo::getStatusXml(const RptGetMediaList_t& W, CNMessageBase& m, unsigned long side) {
    // The status text of the table, in its XML form.
    getStatus(W, side);
    m.setString("status", value(m_cell.plain()));
    // Unlike the bar code markers, this is written as an explicit 0 or 1; its absence means that
    // o_groupType is not above 0.
    if (W.o_groupType > 0) m.setInt64("erasable", W.o_isErasable == 1 ? 1 : 0);
}

void genReportsMediaInfo::getJobIdXml(const RptGetMediaList_t& W, CNMessageBase& m, unsigned long) {
    // The null test must come before the stream is built, as a string cannot be made from a null
    // pointer.
    if (!(getReportFlags() & 0x40) || !W.o_jobIDs) return;
    // The words of the list: runs of blanks give no empty item.
    std::istringstream words(W.o_jobIDs);
    // Each word becomes an entry of the repeated field: "12  15 " gives two, 12 and 15.
    for (std::string word; words >> word;) m.addString("jobIds", value(word));
}

// ---- reconciliation ---------------------------------------------------------------------

namespace {

void orphanXml(M& report, const RptMagReconGetOrphanJob_t& r, CNMessageBase& m) {
    m.setInt64("jobId", r.o_JobId);
    m.setString("client", value(r.o_ClientName));
    m.setString("agent", value(r.o_iDaName));
    m.setString("storagePolicy", value(r.o_SPName));
    m.setString("copy", value(r.o_CopyName));
    m.setString("library", value(r.o_LibraryName));
    m.setString("mediaAgents", value(r.o_maNames));
    m.setInt64("reconciliationJobId", r.o_AdminJobId);
    m.setString("reconciledOn", value(report.reconDate(r).plain()));
}

// Shared by the dangling and the pruned volume sections. Both row types must therefore have all
// the members named here, or the instantiation does not compile.
template <class V>
void volumeXml(M& report, const V& r, CNMessageBase& m) {
    m.setString("storagePolicy", value(r.o_SPName));
    m.setString("copy", value(r.o_CopyName));
    m.setString("library", value(r.o_LibraryName));
    m.setString("mediaAgents", value(r.o_maNames));
    m.setString("mountPath", value(r.o_MountPath));
    m.setInt64("volumeId", r.o_VolumeId);
    m.setString("chunks", value(report.volChunks(r).plain()));
    m.setInt64("dataSize", r.o_DataSize);
    m.setInt64("reconciliationJobId", r.o_AdminJobId);
    m.setString("reconciledOn", value(report.reconDate(r).plain()));
    m.setString("prunedOn", value(report.volPruneDate(r).plain()));
    m.setString("pruneStatus", value(report.getMagVolPruneStatus(r.o_PruneStatus)));
}

void snapXml(M& report, const RptSnapReconExtPrunedSnaps_t& r, CNMessageBase& m) {
    m.setString("storagePolicy", value(r.o_SPName));
    m.setString("copy", value(r.o_CopyName));
    m.setString("client", value(r.o_SourceClientName));
    m.setString("application", value(r.o_ApplicationName));
    m.setString("sourcePath", value(r.o_SourcePath));
    m.setInt64("snapJobId", r.o_SnapJobId);
    m.setString("array", value(r.o_ArrayName));
    m.setString("snapEngine", value(r.o_SnapEngineName));
    m.setString("snapTime", value(report.snapTime(r).plain()));
}

}  // namespace

// The common road of the reconciliation sections. The caller runs setValues and passes its rc in;
// fill copies a row into a fresh message, and keep, when given, drops rows before they are
// counted. If every row is dropped, the result is therefore no data, the same as for an empty
// result set.
template <class R, class Row>
int genReportsMediaInfo::reconXml(R& rec, int rc, const char* messageClass,
                                  void (*fill)(genReportsMediaInfo&, const Row&, CNMessageBase&), const char* what,
                                  const std::string& none, bool (genReportsMediaInfo::*keep)(const Row&)) {
    static const char* const fn = "genReportsMediaInfo::reconXml";
    EvDebug log;
    int rows = 0;
    if (rc == 0) {
        const Row* row = rec.getDataPtr();
        rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] {
            if (keep && !(this->*keep)(*row)) return;
            CNMessageBase message(messageClass);
            fill(*this, *row, message);
            writeElement(message);
            // Counts rows that were kept, even if writeElement failed; that failure shows up later
            // through m_serialiseFailed.
            ++rows;
        });
    }
    if (rc != 0) {
        log.error(fn, "Error fetching %s. Error [%d: %s]", what, rc, rec.getErrorStr(rc));
        return GEN_REP_DB_ERROR;
    }
    if (rows == 0) {
        log.debugLvl(6, fn, "%s", none.c_str());
        return GEN_REP_NO_DATA;
    }
    return GEN_REP_SUCCESS;
}

int genReportsMediaInfo::insertMagReconOrphanJobTableXml() {
    RptMagReconGetOrphanJob rec(nullptr);
    const int rc = rec.setValues(0, static_cast<int>(genReportBase::getJobId()));
    return reconXml<RptMagReconGetOrphanJob, RptMagReconGetOrphanJob_t>(
        rec, rc, "Rpt::MediaInfoOrphanJob", &orphanXml, "orphan mag job list",
        noneOfJob("orphan mag jobs"));
}

int genReportsMediaInfo::insertMagReconDanglingVolTableXml() {
    RptMagReconGetDanglingVol rec(nullptr);
    const int rc = rec.setValues(0, static_cast<int>(genReportBase::getJobId()));
    return reconXml<RptMagReconGetDanglingVol, RptMagReconGetDanglingVol_t>(
        rec, rc, "Rpt::MediaInfoDanglingVol", &volumeXml<RptMagReconGetDanglingVol_t>, "dangling mag job list",
        noneOfJob("dangling mag volumes"));
}

int genReportsMediaInfo::insertMagReconPrunedVolTableXml() {
    RptMagReconGetPrunedVol rec(nullptr);
    const int rc = rec.setValues(0, static_cast<int>(genReportBase::getJobId()));
    return reconXml<RptMagReconGetPrunedVol, RptMagReconGetPrunedVol_t>(
        rec, rc, "Rpt::MediaInfoPrunedVol", &volumeXml<RptMagReconGetPrunedVol_t>, "pruned mag volume list",
        noneOfJob("pruned mag volumes"));
}

// Unlike the three sections above, it does not select by the report's job id, and it passes
// userSeesSnapshot as the row filter. Snapshots which that filter rejects are neither written nor
// counted.
int genReportsMediaInfo::insertSnapReconExtPrunedSnapsTableXml() {
    RptSnapReconExtPrunedSnaps rec(nullptr);
    const int rc = rec.setValues(0, 0, "");
    return reconXml<RptSnapReconExtPrunedSnaps, RptSnapReconExtPrunedSnaps_t>(
        rec, rc, "Rpt::ExtPrunedSnaps", &snapXml, "externally pruned snap details",
        "No externally pruned snaps found from RptSnapReconExtPrunedSnaps", &genReportsMediaInfo::userSeesSnapshot);
}
