// The media movement report (report type 7767): the run, the row road (the
// table of the tracked media, the offsite-storage export) and the header.
#include "genReportsMediaMovement.h"

#include <string>
#include <vector>

#include "CTMEngine.h"
#include "EvDebug.h"
#include "rptReportRegistry.h"

namespace {

using M = genReportsMediaMovement;

constexpr uint64_t kPolicy = 0x3D00007D;
constexpr uint64_t kCurrent = 0x3D0000BF;
constexpr uint64_t kContainer = 0x3D00010E;
constexpr uint64_t kSide = 0x3D0000B3;
constexpr uint32_t kVolumesCaption = 0x3D00003D;
constexpr uint32_t kRetentionCaption = 0x3D00EA81;
constexpr uint32_t kNoRetention = 0x3D00EA82;

constexpr uint64_t kGroupBySource = 0x4000000;
constexpr uint64_t kGroupByDestination = 0x8000000;
constexpr uint64_t kCopyRetentionRow = 0x80000000ULL;

// The report-type table builds this class for 7767.
const RptReportRegistration kRegistration("genReportsMediaMovement",
                                          [](unsigned long long /*reportType*/, unsigned long long jobId)
                                              -> genReportBase* { return new genReportsMediaMovement(jobId); });

}  // namespace

const genReportsMediaMovement::Column genReportsMediaMovement::tmMedia[] = {
    {0x3D0000AC, 0, false, &M::getBarCode},
    {0x3D00010D, 1, false, &M::getActionId},
    {0x3D00005D, 0, false, &M::getLibrary},
    {0x3D00007D, 0, false, &M::getPolicy},
    {0x3D00047C, 0, false, &M::getDueback},
    {0x3D0000BE, 1, false, &M::getMovement},
    {0x3D0000BF, 0, false, &M::getCurrent},
    {0x3D00010E, 0, false, &M::getContainer},
    {0x3D0000C0, 1, false, &M::getSource},
    {0x3D0000C1, 0, false, &M::getDestination},
    {0x3D000081, 1, false, &M::getStartTime},
    {0x3D000082, 2, false, &M::getEndTime},
    {0x3D0000C2, 2, false, &M::getJobStatus},
    {0x3D00007B, 0, false, &M::getSP},
    {0x3D0000AF, 0, false, &M::getCopy},
    {0x3D0000B3, 0, true, &M::getSide},
    {0x3D000065, 0, true, &M::getStatus},
    {0x3D0000B4, 0, true, &M::getLastRead},
    {0x3D00EA80, 0, true, &M::getLastWrite},
    {0x3D0000B6, 0, true, &M::getTotalData},
    // No detail level reaches 3: never written.
    {0x3D00075D, 3, true, &M::getTotalData},
    {0, 0, false, nullptr},
};

genReportsMediaMovement::genReportsMediaMovement(unsigned long long jobId)
    : genReportBase(7767, static_cast<unsigned long>(jobId)) {
    (void)kRegistration;
}

genReportsMediaMovement::~genReportsMediaMovement() = default;

int genReportsMediaMovement::detailLevel() const {
    const int mode = getReportOption().getObject("mediaMovementOptions").getInt("trackingMode");
    if (mode == 4) return 2;
    if (mode == 1) return 1;
    return 0;
}

bool genReportsMediaMovement::included(const Column& c, int level) const {
    if (c.level > static_cast<uint64_t>(level)) return false;
    return c.headerId != kPolicy || m_policySelected;
}

int32_t genReportsMediaMovement::generateReport() {
    static const char* const fn = "genReportsMediaMovement::generateReport";
    // An XML document of the report's own is not written: its HTML would
    // land in a ".xml" file.
    if (getFormat() == 12) {
        EvDebug().error(fn, "The media movement report cannot be written in format [%d].", static_cast<int>(getFormat()));
        return GEN_REP_FAILURE;
    }
    rptLookupOutcome outcome = RPT_LOOKUP_FOUND;
    if (!isMediaAgentInstalled(&outcome)) {
        // A question the database could not answer is no "no".
        if (outcome == RPT_LOOKUP_DB_ERROR) return GEN_REP_DB_ERROR;
        EvDebug().debugLvl(6, fn, "No media agent is installed in the domain.");
        return GEN_REP_NO_MEDIA_AGENT;
    }
    m_policySelected = !getReportOption().getList("trackingPolicyList").empty();
    m_side = 0;

    insertRptHeader();
    if (getFormat() == 5) {
        insertReportingCriteria();
        // Media coming back (movement option 2) are named "R...", the others "U...".
        getIronMountainCustName(getReportOption().getObject("mediaMovementOptions").getInt("trackingMode") == 2 ? 'R'
                                                                                                               : 'U');
        EvDebug().debug(fn, "The offsite-storage file is named [%s].", logValue(getAttachmentName()).c_str());
    }
    setGroupByFlag();
    int status = genMediaDetails();
    if (status == GEN_REP_NO_DATA && getFormat() != 5) {
        // No medium to list: the page is the no-data line, without notes;
        // through the style sheet the table says it under its captions.
        if (!hasXmlWriter()) htmlInsertMessage(locText(0x230001E2).c_str(), "#FF3366");
        setRetStatus(GEN_REP_NO_DATA);
        if (!hasXmlWriter() && !isReportText()) htmlEndPage();
    }
    insertNotes(0, nullptr);
    // A lookup that met a database error (a copy's retention): the report
    // holds what could be read and is no success.
    if ((status == GEN_REP_SUCCESS || status == GEN_REP_NO_DATA) && hasDatabaseError()) status = GEN_REP_DB_ERROR;
    if (status == GEN_REP_SUCCESS && hasWriteError()) return GEN_REP_FILE_ERROR;
    // An offsite-storage export without a medium is an empty file, which the
    // storage company cannot tell from a lost one: nothing is left behind and
    // the job ends with its no-data status.
    if (status == GEN_REP_NO_DATA && getFormat() == 5) {
        EvDebug().debug(fn, "No medium to export; the offsite-storage file is not kept.");
        discardReportFiles();
    }
    return status;
}

int genReportsMediaMovement::genMediaDetails() {
    static const char* const fn = "genReportsMediaMovement::genMediaDetails";
    // The engine's result is not the report's: the report lists what the
    // database holds, up to date or not.
    MMDebug engineLog;
    CTMEngine engine(engineLog);
    engine.UpdateMediaMovement(2, 0);
    return hasXmlWriter() ? genXml(fn) : genRows(fn);
}

int genReportsMediaMovement::genRows(const char* fn) {
    EvDebug log;
    const int format = static_cast<int>(getFormat());
    const bool exportFile = format == 5;
    const bool separators = format != 2 && format != 5;
    const uint64_t flags = getReportFlags();
    const int level = detailLevel();

    int jobId = 0;
    if (!selectionJobId(fn, "RptGetTmMedia", jobId)) return GEN_REP_FAILURE;

    std::vector<Row> held;
    int media = 0;
    long long groupKey = -1;
    bool tableOpen = false;
    bool interleaved = false;

    RptGetTmMedia rec(nullptr);
    int rc = rec.setValues(jobId, 0, 0);
    if (rc == 0) {
        const Row* r = rec.getDataPtr();
        rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] {
            if (interleaved) return;
            const Row& R = *r;
            if (!held.empty() && held.front().o_mediaId != R.o_mediaId) {
                log.error(fn, "current media [%d/%s] doesn't equal to the last one [%d/%s], exit..",
                          held.front().o_mediaId, held.front().o_barCode, R.o_mediaId, R.o_barCode);
                interleaved = true;
                return;
            }
            held.push_back(R);
            if (static_cast<int>(held.size()) < R.o_volNum) return;
            // The table begins with its first medium: a run without one
            // shows its no-data line, not an empty table.
            if (!exportFile && !tableOpen) {
                startTable();
                tableOpen = true;
                writeHeader(level);
            }

            // The group key of the medium is its last volume row's.
            if (separators && (flags & (kGroupBySource | kGroupByDestination))) {
                const long long key = (flags & kGroupBySource) ? R.o_sourceId : R.o_destinationId;
                if (groupKey == -1)
                    groupKey = key;
                else if (key != groupKey) {
                    insertEmptyRow(m_headerColumns, nullptr);
                    groupKey = key;
                }
            }
            ++media;
            if (exportFile) {
                std::string location = R.o_current;
                if (R.o_container[0] != '\0') location += std::string(" (") + R.o_container + ")";
                insertIronMountainData(R.o_barCode, location.c_str(), static_cast<int>(held.size()), getDueback(&R));
            } else {
                insertMediaInfo(held, level);
            }
            held.clear();
        });
    }
    int status;
    if (interleaved) {
        status = GEN_REP_FAILURE;
    } else if (rc != 0) {
        log.debugLvl(6, fn, "Error fetching media list. Error [%s]", rec.getErrorStr(rc));
        status = GEN_REP_DB_ERROR;
    } else {
        status = media == 0 ? GEN_REP_NO_DATA : GEN_REP_SUCCESS;
    }
    // Only a table that was opened is ended (a report that stopped at
    // interleaved rows too: the page stays balanced).
    if (tableOpen) {
        endRowGroups(0);
        endTable();
    }
    return status;
}

void genReportsMediaMovement::writeHeader(int level) {
    const bool text = isReportText();
    m_headerColumns = 0;
    std::string pending;
    for (const Column* c = tmMedia; c->headerId != 0; ++c) {
        if (!included(*c, level)) continue;
        const std::string caption = locText(static_cast<uint32_t>(c->headerId));
        if (text) {
            insertTableHeader(caption.c_str(), 1, 1);
            continue;
        }
        if (c->perVolume) {
            if (c->headerId == kSide) {
                insertTableHeader(kVolumesCaption, 5, 1);
                endRow();
                startRow(nullptr);
            }
            insertTableHeader(caption.c_str(), 1, 1);
            ++m_headerColumns;
            continue;
        }
        if (c->headerId == kCurrent) {
            pending = caption;
            continue;
        }
        if (c->headerId == kContainer) {
            htmlMarkup cell = htmlMarkup::text(pending);
            cell.appendRaw("<BR>", " ").appendText("(" + caption + ")");
            insertTableHeader(cell, 1, 2);
        } else {
            insertTableHeader(caption.c_str(), 1, 2);
        }
        ++m_headerColumns;
    }
    // The copy-retention field of every line in delimited text.
    if (text && (getReportFlags() & kCopyRetentionRow)) insertTableHeader(locText(kRetentionCaption).c_str(), 1, 1);
    endRow();
}

const std::string& genReportsMediaMovement::copyRetention(int copyId) {
    auto found = m_retention.find(copyId);
    if (found != m_retention.end()) return found->second;
    std::string rules;
    // A medium of no copy has no rules (copy 0 would ask for every copy).
    // A failed read is recorded by the lookup: the report ends with 3.
    if (copyId > 0) getCopyRetention(rules, 0, 0, 0, 0, 0, static_cast<unsigned long long>(copyId));
    return m_retention[copyId] = rules;
}

void genReportsMediaMovement::insertMediaInfo(const std::vector<Row>& rows, int level) {
    if (rows.empty()) return;
    m_side = 0;  // each medium numbers its volumes from 1
    const bool text = isReportText();
    const bool retentionRow = (getReportFlags() & kCopyRetentionRow) != 0;
    char mediumBuffer[16], volumeBuffer[16];
    const char* mediumColour = "#FFFFFF";
    if (!text) beginRowGroup();
    htmlMarkup pending;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& W = rows[i];
        const bool first = i == 0;
        if (!text) {
            mediumColour = getHtmlColorByVolStatus(convertMediaStatus(W.o_mediaStatus), mediumBuffer);
            startRow(nullptr);
        }
        const char* volumeColour =
            W.o_volNum > 1 && W.o_mgId > 0 ? getHtmlColorByVolStatus(W.o_volumeFlags, volumeBuffer) : mediumColour;
        for (const Column* c = tmMedia; c->headerId != 0; ++c) {
            if (!included(*c, level)) continue;
            if (text) {
                insertData((this->*(c->get))(&W), mediumColour, "LEFT", 1, 1);
                continue;
            }
            if (c->perVolume) {
                insertData((this->*(c->get))(&W), volumeColour, "LEFT", 1, 1);
                continue;
            }
            // The medium's cells: on its first row, spanning its rows.
            if (!first) continue;
            const char* value = (this->*(c->get))(&W);
            if (c->headerId == kCurrent) {
                m_sharedText = value;
                pending = htmlMarkup::text(m_sharedText);
                continue;
            }
            if (c->headerId == kContainer) {
                if (W.o_containerId > 0) {
                    if (!m_sharedText.empty()) pending.appendRaw("<BR>", " ");
                    pending.appendText(std::string("(") + value + ")");
                }
                insertGroupSpanningData(pending, mediumColour, "LEFT", false);
                continue;
            }
            m_sharedText = value;
            insertGroupSpanningData(htmlMarkup::text(m_sharedText), mediumColour, "LEFT", false);
        }
        if (text && retentionRow) {
            // The retention of the medium's copy is a field of each of its
            // lines (the lines repeat the medium's fields).
            const std::string& rules = copyRetention(rows.front().o_copyId);
            char subtitle[1024];
            getSubtitledStr(subtitle, kRetentionCaption, false, false);
            const std::string field = std::string(subtitle) + (rules.empty() ? locText(kNoRetention) : rules);
            insertDataSpanningRow(field.c_str(), mediumColour, m_headerColumns, true, false);
        }
        endRow();
    }
    if (text) return;
    endRowGroup();
    if (!retentionRow) return;
    // Under the medium: its copy's name and retention across the table.
    const std::string& rules = copyRetention(rows.front().o_copyId);
    char subtitle[1024];
    htmlMarkup cell = htmlMarkup::raw(getSubtitledStr(subtitle, kRetentionCaption, false, false));
    if (m_sharedText.empty() && rules.empty())
        cell.appendText(" " + locText(kNoRetention));
    else
        cell.appendText(" " + m_sharedText).appendRaw(rules);
    startRow(nullptr);
    insertData(cell, mediumColour, "LEFT", m_headerColumns, 1, false);
    endRow();
}
