// The media information report: the summary table and the media table of
// the HTML and text road, the status filter, the about-to-expire test, the
// empty slots and the offsite-storage export records.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <cstring>
#include <string>
#include <vector>

#include "EvDebug.h"
#include "genReportsMediaInfo.h"
#include "genRptMediaFlags.h"

using namespace mediaflags;

namespace {

using M = genReportsMediaInfo;

// These caption ids also serve as the identity of a column: the loops below compare them with
// effectiveId of a template entry to find the columns that need special layout.
constexpr uint64_t kLibrary = 0x3D00005D;
constexpr uint64_t kPolicyCopy = 0x3D000773;
constexpr uint64_t kScratchPool = 0x3D00041F;
constexpr uint64_t kLocation = 0x3D0000B1;
constexpr uint64_t kContainer = 0x3D00010E;
constexpr uint64_t kSide = 0x3D0000B3;
constexpr uint64_t kUsage = 0x3D0003BD;
constexpr uint64_t kStatusReason = 0x3D0000B7;
constexpr uint32_t kLibrarySubCaption = 0x3D000765;
constexpr uint32_t kLibrarySubCaptionAlt = 0x3D0009F5;
constexpr uint32_t kVolumeGroupCaption = 0x3D00003D;
constexpr uint32_t kNotAvailable = 0x3D000171;
constexpr const char* kWhite = "#FFFFFF";

// The media-status selection bits of the flag word, in summary order.
constexpr uint64_t kStatusBits[] = {0x1,   0x2,    0x8000,    0x4,        0x80,      0x100,
                                    0x800, 0x1000, 0x2000000, 0x40000000, 0x20000000};
// Must hold exactly the bits of kStatusBits. filterMediaStatus and summaryCounts compare against
// it to learn that no status was deselected, so a bit added to just one of the two breaks that
// test.
constexpr uint64_t kAllStatusBits =
    0x1 | 0x2 | 0x8000 | 0x4 | 0x80 | 0x100 | 0x800 | 0x1000 | 0x2000000 | 0x40000000 | 0x20000000;


// Greater than 0.9 of a threshold, both above 0.
bool nearLimit(double value, double threshold) { return value > 0 && threshold > 0 && value > 0.9 * threshold; }

}  // namespace

// The order of entries matters. Policy copy must precede scratch pool and location must precede
// container, because each pair shares one HTML cell. Side must be the first volume column, since
// it opens the second header row. Rule 2 entries come last, as they end the volume's row. The
// entry with header id 0 ends the loops. The second flag marks volume columns, the third those
// shown as not available for a library of another domain.
const genReportsMediaInfo::MediaColumn genReportsMediaInfo::aMedia_Native_Template[] = {
    {0x3D0000AC, 0, false, false, &M::getBarCode, &M::getBarCodeXml},
    {0x3D000BD8, 0, false, false, &M::getMediaType, nullptr, "mediaType"},
    {0x3D00009D, 0, false, false, &M::getDescription, nullptr, "description"},
    {0x3D00005D, 0, false, false, &M::getLibrary, &M::getLibraryXml},
    {0x3D000773, 0, false, false, &M::getPolicyCopy, &M::getPolicyCopyXml},
    {0x3D00041F, 0, false, false, &M::getScratchPool, &M::getScratchPoolXml},
    {0x3D000539, 0, false, true, &M::getRetentionExpireTime, nullptr, "retainedUntil"},
    {0x3D00E768, 0, false, false, &M::getLocation, &M::getLocationXml},
    {0x3D00010E, 0, false, false, &M::getContainer, &M::getContainerXml},
    {0x3D000774, 0, false, true, &M::getPreventExport, nullptr, "exportPrevented"},
    {0x3D00065F, 0, false, true, &M::getPinExpireTime, nullptr, "pinnedUntil"},
    {0x3D0000B2, 0, false, false, &M::getLastExport, nullptr, "lastExport"},
    {0x3D000BC4, 0, false, false, &M::getCreationTime, nullptr, "created"},
    {0x3D0000B3, 0, true, false, &M::getSide, nullptr, "side"},
    {0x3D000065, 0, true, false, &M::getStatus, &M::getStatusXml},
    {0x3D0000B4, 0, true, false, &M::getLastRead, nullptr, "lastRead"},
    {0x3D00E766, 0, true, false, &M::getLastWrite, nullptr, "lastWrite"},
    {0x3D0000B6, 0, true, false, &M::getTotalData, nullptr, "totalData"},
    {0x3D000281, 1, true, false, &M::getJobId, &M::getJobIdXml},
    {0x3D0003BD, 2, true, false, &M::getUsageAndError, nullptr, "usageAndErrors"},
    {0x3D0000B7, 2, false, false, &M::getStatusReason, nullptr, "statusReason"},
    {0, 0, false, false, nullptr},
};

// Library, policy copy and scratch pool carry other caption ids here than in the native template,
// which is why the loops test effectiveId and not the header id itself. No entry has the third
// flag set, so the getters are asked for libraries of another domain too.
const genReportsMediaInfo::MediaColumn genReportsMediaInfo::aMedia_VUR_Template[] = {
    {0x3D0000AC, 0, false, false, &M::getBarCode},      {0x3D0009F4, 0, false, false, &M::getLibrary},
    {0x3D0009F7, 0, false, false, &M::getPolicyCopy},   {0x3D0009F6, 0, false, false, &M::getScratchPool},
    {0x3D00E768, 0, false, false, &M::getLocation},     {0x3D00010E, 0, false, false, &M::getContainer},
    {0x3D0000B2, 0, false, false, &M::getLastExport},   {0x3D0000B3, 0, true, false, &M::getSide},
    {0x3D000065, 0, true, false, &M::getStatus},        {0x3D0000B4, 0, true, false, &M::getLastRead},
    {0x3D00E766, 0, true, false, &M::getLastWrite},     {0x3D0000B6, 0, true, false, &M::getTotalData},
    {0x3D000281, 1, true, false, &M::getJobId},         {0x3D0003BD, 2, true, false, &M::getUsageAndError},
    {0x3D0000B7, 2, false, false, &M::getStatusReason}, {0, 0, false, false, nullptr},
};

bool genReportsMediaInfo::included(const MediaColumn& c) const {
    // Why a volume is full is written wherever it applies (in HTML a row of
    // its own under the volume), so delimited text keeps it as a field of
    // every line: no option hides it.
    return c.rule == 0 || effectiveId(c.headerId) == kStatusReason ||
           isOptionSelected(c.headerId, static_cast<int64_t>(getReportFlags()));
}

// Ends whichever of the summary and the media table is open and forgets it, so a call with nothing
// open does nothing. genMediaDetails relies on that, calling it between the two tables and again
// at the end.
void genReportsMediaInfo::closeTable() {
    if (m_summary) {
        m_summary->end();
        m_summary.reset();
    }
    if (!m_tableOpen) return;
    endRowGroup();
    endTable();
    m_tableOpen = false;
}

// ---- media list ---------------------------------------------------------------------

int genReportsMediaInfo::genMediaDetails() {
    // The query gives summary rows and then one row per volume. Volume rows are collected until
    // the medium is complete; the medium is then filtered, set off from the group before it,
    // preceded by its empty slots and written as a whole. In format 5 it becomes an
    // offsite-storage record instead of table rows.
    static const char* const fn = "genReportsMediaInfo::genMediaDetails";
    EvDebug log;
    const bool html = !isReportText();
    const bool exportFile = getFormat() == 5;
    const uint64_t flags = getReportFlags();

    std::vector<RptGetMediaList_t> gathered;
    int shown = 0;
    bool headerWritten = false;
    // -1 means that no group has begun, so the first medium gets no separator. Depending on the
    // grouping, the key holds a library, policy or container id.
    int groupKey = -1;
    std::string groupLocation;
    float libraryTotal = 0;
    // slotLibrary is 0 while there is no library whose remaining slots are still to be written.
    int slotLibrary = 0, lastSlot = 0, totalSlots = 0;
    std::string slotLibraryName;
    int status = -1;  // set: the section ends with it, the rest of the rows are not read

    // Reads libraryTotal by reference, so it has to be called before the total is reset for the
    // next library.
    auto totalRow = [&] {
        char number[64];
        insertDataSpanningRow(locTextArgs(0x3D000E2C, {getNumStr(number, libraryTotal)}).c_str(), "#CCCCCC",
                              m_columnCount, true, false);
    };

    RptGetMediaList rec(nullptr);
    int rc = rec.setValues(static_cast<int>(genReportBase::getJobId()));
    if (rc == 0) {
        // The buffer behind this pointer is filled anew for each row. That is why gathered holds
        // copies of the rows and not pointers.
        const RptGetMediaList_t* r = rec.getDataPtr();
        rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] {
            // The callback has no return value to stop the loop with, so later rows are passed
            // over here. The test depends on the section's result codes not being negative, as -1
            // stands for "still running".
            if (status >= 0) return;
            const RptGetMediaList_t& R = *r;
            if (exportFile && R.o_type != 0) return;  // the export has no summary
            if (!exportFile) {
                if (R.o_type >= 1) {
                    // insertSummaryInfo gives GEN_REP_NO_DATA for a total row that counts no
                    // media; the section then ends without a media table.
                    if (insertSummaryInfo(R) == GEN_REP_NO_DATA) status = GEN_REP_NO_DATA;
                    return;
                }
                if (!headerWritten) {
                    // The summary has to be complete before copyToHeader runs and before the media
                    // table starts. The copy is left out only if the skip option is on and the
                    // email type is 2 or 3.
                    closeTable();  // the summary table
                    if (!(skipCopySummaryToHeader() && (getEmailType() == 2 || getEmailType() == 3))) copyToHeader();
                    startTable();
                    m_tableOpen = true;
                    writeMediaHeader();
                    // writeMediaHeader leaves its last row open, so it is closed here.
                    endRow();
                    headerWritten = true;
                }
            }
            if (!gatherVolumeRow(gathered, R, fn)) {
                status = GEN_REP_FAILURE;
                return;
            }
            // With o_volNum 2 the first row just waits here and the second one completes the
            // medium. With 0 or 1 the medium goes on at once.
            if (static_cast<int>(gathered.size()) < R.o_volNum) return;

            if (filterMediaStatus(R)) {
                gathered.clear();
                return;
            }
            // The empty slots after the last medium of a library come before
            // anything that separates it from the next medium.
            if (!exportFile && (flags & kEmptySlots) && slotLibrary != 0 && R.o_libId != slotLibrary) {
                // The upper bound is exclusive, hence the + 1: with the last medium in slot 8 of
                // 10, slots 9 and 10 are written.
                insertEmptySlots(lastSlot, totalSlots + 1, slotLibraryName);
                slotLibrary = 0;
            }
            // Separators and totals span m_columnCount, which writeMediaHeader counts for HTML
            // only. If several grouping bits are set, the first match in this chain wins: library,
            // policy, location, container.
            if (html) {
                if (flags & kGroupLibrary) {
                    if (groupKey == -1) {
                        libraryTotal = 0;
                        groupKey = R.o_libId;
                    } else if (R.o_libId != groupKey) {
                        // The total belongs to the library just finished, so it is written before
                        // the key and the sum move on to the new one.
                        totalRow();
                        insertEmptyRow(m_columnCount);
                        groupKey = R.o_libId;
                        libraryTotal = 0;
                    }
                    // Every volume row of the medium carries its own data:
                    // the library's total adds them all, not the last only.
                    for (const RptGetMediaList_t& W : gathered) {
                        // Rows with o_isMag 1 add o_magBytesGB; the others add their physical
                        // bytes, and only in group type 0. Two such volumes of 100 and 50 add 150,
                        // while in group type 8 they add nothing.
                        if (W.o_isMag == 1)
                            libraryTotal += W.o_magBytesGB;
                        else if (W.o_groupType == 0)
                            libraryTotal += W.o_physicalBytesGB;
                    }
                } else if (flags & kGroupPolicy) {
                    if (groupKey != -1 && R.o_policyId != groupKey) insertEmptyRow(m_columnCount);
                    groupKey = R.o_policyId;
                } else if ((flags & kGroupLocation) && R.o_loc == 1) {
                    // With o_loc 1 the medium is grouped by its library, otherwise by the location
                    // text. The key keeps the library id when the list passes from the first kind
                    // to the second, and the test for a key above 0 further down then puts an
                    // empty row before the first named location.
                    if (R.o_libId != groupKey) {
                        if (groupKey != -1) insertEmptyRow(m_columnCount);
                        groupKey = R.o_libId;
                    }
                } else if (flags & kGroupLocation) {
                    if (groupKey == -1) {
                        groupKey = 0;
                        groupLocation.clear();
                    } else if (groupLocation != R.o_location) {
                        if (!groupLocation.empty() || groupKey > 0) insertEmptyRow(m_columnCount);
                        groupLocation = R.o_location;
                    }
                } else if (flags & kGroupContainer) {
                    if (groupKey != -1 && R.o_containerId != groupKey) insertEmptyRow(m_columnCount);
                    groupKey = R.o_containerId;
                }
            }
            ++shown;
            if (!exportFile) {
                if ((flags & kEmptySlots) && !gathered.empty()) {
                    const RptGetMediaList_t& F = gathered.front();
                    const int slot = getSlotNumBySlotName(F.o_location);
                    // First medium of a library: the slots ahead of it are empty, so a medium in
                    // slot 4 is preceded by slots 1 to 3. A library without a slot count resets
                    // slotLibrary to 0, and no trailing slots are written for it.
                    if (F.o_libId != slotLibrary) {
                        lastSlot = 0;
                        if (F.o_totalSlots > 0) {
                            insertEmptySlots(0, slot, F.o_library);
                            lastSlot = slot;
                            totalSlots = F.o_totalSlots;
                            slotLibrary = F.o_libId;
                            slotLibraryName = F.o_library;
                        } else {
                            slotLibrary = 0;
                        }
                    } else if (F.o_totalSlots > 0) {
                        insertEmptySlots(lastSlot, slot, F.o_library);
                        // The mark only moves forward. If a medium in slot 3 follows one in slot
                        // 7, insertEmptySlots(7, 3) writes nothing and the mark stays at 7, so no
                        // slot is listed twice.
                        if (slot > lastSlot) lastSlot = slot;
                    }
                }
                insertMediaInfo(gathered);
            } else {
                // One offsite-storage record per removable medium, kept
                // until the time the media table shows (a pin included).
                std::string retention;
                const long long until = retainedUntil(R);
                // Below 0 and exactly 0 are not times but two special cases, each with a text of
                // its own.
                if (until < 0)
                    retention = locText(0x3D0004F6);
                else if (until == 0)
                    retention = locText(0x3D0004F5);
                else
                    retention = timeText(until);
                // The container name is added in brackets if there is one: location "Shelf 2" in
                // container "Box 7" gives "Shelf 2 (Box 7)". The record also carries the number of
                // volumes gathered.
                if (R.o_isMag == 0) {
                    std::string location = R.o_location;
                    if (R.o_containerId >= 1) location += std::string(" (") + R.o_containerName + ")";
                    insertIronMountainData(R.o_barCode, location.c_str(), static_cast<int>(gathered.size()),
                                           retention.c_str());
                }
            }
            // Without this the next medium's first row would fail the id test in gatherVolumeRow
            // and end the section.
            gathered.clear();
        });
    }
    if (status == GEN_REP_FAILURE) return status;
    if (status == GEN_REP_NO_DATA) {
        closeTable();
        return status;
    }
    if (rc != 0) {
        log.debugLvl(6, fn, "Error fetching media list. Error [%s]", rec.getErrorStr(rc));
        status = GEN_REP_DB_ERROR;
    } else if (shown == 0) {
        status = GEN_REP_NO_DATA;
    } else {
        status = GEN_REP_SUCCESS;
        // Within the loop, a library's total and trailing slots are triggered by the first medium
        // of the next library. The last library has no such successor, so both are written here,
        // while the table is still open.
        if (html && (flags & kGroupLibrary) && groupKey != -1) totalRow();
        if ((flags & kEmptySlots) && slotLibrary != 0 && !exportFile)
            insertEmptySlots(lastSlot, totalSlots + 1, slotLibraryName);
    }
    closeTable();
    return status;
}

// Adds a copy of the row to the current medium. The volumes of a medium must arrive one after
// another: a row of another medium before o_volNum rows are gathered returns false, which
// genMediaDetails turns into GEN_REP_FAILURE.
bool genReportsMediaInfo::gatherVolumeRow(std::vector<RptGetMediaList_t>& gathered, const RptGetMediaList_t& R,
                                          const char* fn) {
    if (!gathered.empty() && gathered.front().o_mediaId != R.o_mediaId) {
        EvDebug().error(fn, "current media [%d/%s] doesn't equal to the last one [%d/%s], exit..",
                        gathered.front().o_mediaId, gathered.front().o_barCode, R.o_mediaId, R.o_barCode);
        return false;
    }
    gathered.push_back(R);
    return true;
}

// Writes one header per column in text. HTML gets two header rows: the medium columns span both,
// and the volume columns stand in the second under a common caption. The two counts set here are
// needed later, m_columnCount for separators and totals, m_volumeColumns for the rows below a
// volume.
void genReportsMediaInfo::writeMediaHeader() {
    const bool text = isReportText();
    const uint64_t flags = getReportFlags();
    m_columnCount = 0;
    m_volumeColumns = 0;
    uint32_t subCaption = kLibrarySubCaption;
    htmlMarkup pending;
    for (const MediaColumn* c = m_template; c->headerId != 0; ++c) {
        if (!included(*c)) continue;
        // The caption is the column's own; the layout follows its effective id.
        const std::string caption = locText(static_cast<uint32_t>(c->headerId));
        const uint64_t id = effectiveId(c->headerId);
        if (id == kLibrary && getTemplateType() == 1) subCaption = kLibrarySubCaptionAlt;
        if (text) {
            insertTableHeader(caption.c_str(), 1, 1);
            continue;
        }
        // In HTML these values get a full row under the volume, so they have neither a header nor
        // a place in the column counts.
        if (c->rule == 2) continue;
        if (!c->volume) {
            htmlMarkup cellText;
            if (id == kLibrary) {
                cellText = htmlMarkup::text(caption);
                cellText.appendRaw("<BR>", " ").appendText("[" + locText(subCaption) + "]");
            } else if (id == kPolicyCopy) {
                // The caption waits in pending until the scratch pool column writes both as one
                // cell. Location and container do the same, with the second in brackets. The first
                // of a pair is not counted, and insertMediaInfo has to merge the values in the
                // same way or the cells no longer fit the headers.
                pending = htmlMarkup::text(caption + " or");
                pending.appendRaw("<BR>", " ");
                continue;
            } else if (id == kLocation) {
                pending = htmlMarkup::text(caption);
                pending.appendRaw("<BR>", " ").appendText("(");
                continue;
            } else if (id == kScratchPool) {
                cellText = pending;
                cellText.appendText(caption);
            } else if (id == kContainer) {
                cellText = pending;
                cellText.appendText(caption + ")");
            } else {
                cellText = htmlMarkup::text(caption);
            }
            insertTableHeader(cellText, 1, 2);
            ++m_columnCount;
            continue;
        }
        if (id == kSide) {
            // The span has to equal the number of volume columns below it: side, status, last
            // read, last write and total data make 5, and the job ids make 6. A new volume column
            // changes both numbers.
            insertTableHeader(kVolumeGroupCaption, (flags & kShowJobIds) ? 6 : 5, 1);
            endRow();
            startRow(nullptr);
        }
        insertTableHeader(caption.c_str(), 1, 1);
        ++m_columnCount;
        ++m_volumeColumns;
    }
}

// Writes a medium as one row per volume. In HTML the medium's own cells are written with the first
// volume and span the whole row group, which is why all volumes must have been gathered
// beforehand. The expiry code is worked out over all of them before any getter runs.
void genReportsMediaInfo::insertMediaInfo(const std::vector<RptGetMediaList_t>& rows) {
    const bool text = isReportText();
    m_isAboutExpire = isMediaAboutExpire(rows);
    if (!text) beginRowGroup();
    htmlMarkup pending;
    for (size_t i = 0; i < rows.size(); ++i) {
        const RptGetMediaList_t& W = rows[i];
        const unsigned long k = static_cast<unsigned long>(i + 1);
        char statusBuffer[16], volumeBuffer[16];
        const char* const statusColour = getHtmlColorByMediaStatus(W.o_mediaStatus, W.o_groupType, statusBuffer);
        // A colour of its own goes to a volume only if the medium has more than one volume, group
        // type 0 and a media group. Otherwise the volume cells take the colour of the medium's
        // status.
        const char* const volumeColour = W.o_volNum > 1 && W.o_groupType == 0 && W.o_mediaGroupId > 0
                                             ? getHtmlColorByVolStatus(W.o_volumeFlags, volumeBuffer)
                                             : statusColour;
        const bool bold = W.o_isMediaWithError != 0;
        const bool external = W.o_libId > 0 && libraryOfOtherDomain(W.o_libId);
        bool rowOpen = false;
        if (!text) {
            startRow(nullptr);
            rowOpen = true;
        }
        for (const MediaColumn* c = m_template; c->headerId != 0; ++c) {
            const uint64_t id = effectiveId(c->headerId);
            bool has;
            if (c->external && external) {
                m_cell = htmlMarkup::text(locText(kNotAvailable));
                has = true;
            } else {
                has = (this->*(c->get))(W, k);
            }
            // Delimited text has no spanning cells, so the medium's fields are repeated on the
            // line of each volume.
            if (text) {
                // One field per header column, whatever the getter gives.
                if (!included(*c)) continue;
                insertValue(has ? m_cell : htmlMarkup(), statusColour, "LEFT");
                continue;
            }
            // HTML does not ask included() here: a getter that returns false leaves its cell out.
            // For an optional volume column, getter and header must therefore agree, or the cells
            // after it move under the wrong captions.
            if (!has) continue;
            if (c->rule == 2) {
                // A row of its own under the volume row, across the volume
                // columns (the medium's cells span it).
                if (rowOpen) endRow();
                startRow(nullptr);
                volumeCell(id == kUsage ? volumeColour : statusColour, m_volumeColumns, bold);
                endRow();
                // Marks the volume's row as closed, so that a second value of this kind just opens
                // another row and the end of the loop does not close a row twice.
                rowOpen = false;
                continue;
            }
            if (c->volume) {
                if (!rowOpen) {
                    startRow(nullptr);
                    rowOpen = true;
                }
                volumeCell(volumeColour, 1, bold);
                continue;
            }
            // The cells written for the first volume span the later ones, so writing them again
            // would push the volume cells aside.
            if (i != 0) continue;
            if (id == kPolicyCopy || id == kLocation) {
                pending = m_cell;
                continue;
            }
            htmlMarkup value = m_cell;
            if (id == kScratchPool) {
                value = pending;
                if (W.o_groupType > 0) value.append(m_cell);
            } else if (id == kContainer) {
                // Location "Shelf 2" and container "Box 7" become "Shelf 2", a break and "(Box
                // 7)". Without a location the break is dropped, and without a container the
                // location stands alone.
                value = pending;
                if (W.o_containerId > 0) {
                    if (!pending.empty()) value.appendRaw("<BR>", " ");
                    value.appendText("(").append(m_cell).appendText(")");
                }
            }
            insertGroupSpanningValue(value, statusColour, "LEFT", bold);
        }
        // rowOpen is never set for text, so the end of a text line needs its own test.
        if (rowOpen || text) endRow();
    }
    if (!text) endRowGroup();
    // Forgets the library, so the next medium asks again even if it sits in the same one.
    m_askedLibrary = -1;
}

// The value is taken from m_cell, where the column's getter has just left it, so no other getter
// may run in between.
void genReportsMediaInfo::volumeCell(const char* colour, int columns, bool bold) {
    // A volume without the value (a volume no job wrote) reads as it does
    // in delimited text: missing, the writer's not-available cell.
    if (hasText(m_cell.plain()))
        insertData(m_cell, colour, "LEFT", columns, 1, bold);
    else
        insertMissing(colour, "LEFT", columns, 1);
}

// The reset value -1 cannot match a real question, since insertMediaInfo asks only for library ids
// above 0.
bool genReportsMediaInfo::libraryOfOtherDomain(int libraryId) {
    // Asked once per medium; the base keeps the answers of the report.
    if (libraryId != m_askedLibrary) {
        m_askedLibrary = libraryId;
        m_askedAnswer = isExternalHivecellByLibraryId(libraryId);
    }
    return m_askedAnswer;
}

// Both bounds are exclusive: from 3 and to 7 write slots 4, 5 and 6, and a to of from + 1 or less
// writes none. The result is the first number not written, 7 in this example; genMediaDetails does
// not use it.
int genReportsMediaInfo::insertEmptySlots(int from, int to, const std::string& libraryName) {
    const bool text = isReportText();
    int s = from + 1;
    for (; s < to; ++s) {
        if (!text) startRow(nullptr);
        for (const MediaColumn* c = m_template; c->headerId != 0; ++c) {
            const uint64_t id = effectiveId(c->headerId);
            // In HTML the scratch pool and the container share the cell of the column before them,
            // and the status reason has no column at all. Text has a header for each, so there
            // they stay as empty fields.
            if (!text && (id == kScratchPool || id == kContainer || id == kStatusReason)) continue;
            if (!included(*c)) continue;
            std::string value;
            if (id == kLibrary)
                value = libraryName;
            else if (id == kLocation)
                value = locTextArgs(0x3D000215, {std::to_string(s)});
            if (c->rule == 2) {
                if (text) insertDataSpanningRow(value.c_str(), kWhite, m_columnCount, true, false);
                continue;
            }
            insertData(value.c_str(), kWhite, "LEFT", 1, 1, false);
        }
        endRow();
    }
    return s;
}

// ---- tests of a medium ---------------------------------------------------------------

bool genReportsMediaInfo::filterMediaStatus(const RptGetMediaList_t& R) const {
    const uint64_t f = getReportFlags();
    // True means that the medium is left out. With every status selected nothing is, not even a
    // medium whose status has no bit: in group type 0 a converted status of 0 or 6 passes only
    // through this line.
    if ((f & kAllStatusBits) == kAllStatusBits) return false;
    const int s = convertMediaStatus(R.o_mediaStatus);
    switch (R.o_groupType) {
        case 0:
            return !(((f & 0x1) && (s == 1 || s == 8)) || ((f & 0x2) && s == 2) || ((f & 0x8000) && s == 7) ||
                     ((f & 0x4) && s == 5) || ((f & 0x80) && s == 3) || ((f & 0x100) && s == 4));
        case 8: return !(f & 0x1000);
        case 16: return !(f & 0x40000000);
        case 32: return !(f & 0x800);
        case 64: return !(f & 0x20000000);
        // Besides its own selection bit, this group needs the bits 0x1 and 0x4 of the raw status
        // to be clear: 0x2 is kept, 0x5 is left out.
        case -1: return !((f & 0x2000000) && (R.o_mediaStatus & 0x1) == 0 && (R.o_mediaStatus & 0x4) == 0);
        default: return !(f & 0x4);
    }
}

// Returns 0 if no limit is near. Otherwise the numbers of the volumes concerned are added up: 1
// for the first, 2 for the second, 3 for both. The age of the medium concerns it as a whole and so
// returns 3 directly. Group type 8 ends the test with the code reached so far.
int genReportsMediaInfo::isMediaAboutExpire(const std::vector<RptGetMediaList_t>& rows) const {
    int code = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const RptGetMediaList_t& W = rows[i];
        if (W.o_groupType == 8) return code;
        // Age is tested on the first row only, and needs a known creation time and a threshold.
        // With a threshold of 60 months the limit is 54, so 54 months are still fine and 55 return
        // 3.
        if (i == 0 && W.o_creationTime > 0 && W.o_monthsInUseThreshold > 0 &&
            static_cast<double>(W.o_monthsUsed) > 0.9 * W.o_monthsInUseThreshold)
            return 3;
        // A threshold of 0 switches its test off, as nearLimit wants both values above 0. Mounts
        // count only in group type 32 and are measured against the reuse threshold. Restores and
        // backups are added as doubles, so the sum cannot overflow an int: 450 and 460 make 910,
        // which is near a threshold of 1000.
        const bool near =
            (W.o_groupType == 32 && nearLimit(W.o_NumberOfMounts, W.o_reusesThreshold)) ||
            nearLimit(W.o_NumberOfReUses, W.o_reusesThreshold) ||
            nearLimit(W.o_NumberOfSoftErrors, W.o_softErrorThreshold) ||
            nearLimit(W.o_NumberOfHardErrors, W.o_hardErrorThreshold) ||
            nearLimit(static_cast<double>(W.o_NumberOfRestores) + W.o_NumberOfBackups, W.o_shortLenDurThreshold);
        if (near) code += static_cast<int>(i + 1);
    }
    return code;
}

const char* genReportsMediaInfo::getHtmlColorByMediaStatus(int status, int groupType, char* colour) {
    const char* value;
    switch (groupType) {
        case 0: {
            static const char* const byVolume[] = {"#FFFFFF", "#CCFFCC", "#FFCC99", "#CC99FF",
                                                   "#FF3366", "#99FFFF", "#FFFFFF", "#FFFF99"};
            // The converted status is an index into the table, so it is checked first. A value
            // outside 0 to 7, such as the 8 that filterMediaStatus knows, gets white.
            const int v = convertMediaStatus(status);
            value = v >= 0 && v <= 7 ? byVolume[v] : "#FFFFFF";
            break;
        }
        case 8: value = "#CC9999"; break;
        case 16: value = "#CCCC00"; break;
        case 32: value = "#CCFFFF"; break;
        case 64: value = "#33CC00"; break;
        // Bit 0x1 is tested before 0x4, so a status with both set takes the first colour.
        case -1: value = (status & 0x1) ? "#FF3366" : (status & 0x4) ? "#FFCCFF" : "#FFFFFF"; break;
        default: value = "#99FFFF"; break;
    }
    // The colour goes into the caller's buffer (16 bytes here, a colour is 8)
    // as well as back.
    if (colour) std::snprintf(colour, 16, "%s", value);
    // The pointer refers to a string literal and stays valid after the caller's buffer is gone.
    return value;
}

// ---- summary table ----------------------------------------------------------------------

namespace {
constexpr RptColumnLayout kCount{0, "RIGHT"};
constexpr RptColumnLayout countOf(uint32_t second) {
    RptColumnLayout layout{0, "RIGHT"};
    layout.secondCaptionId = second;
    return layout;
}
}  // namespace

// The group column (its caption by the grouping), the total, the counts per
// status, the other media and the data.
const genReportsMediaInfo::SummaryColumn genReportsMediaInfo::aSummaryColumns[] = {
    {0x3D00005D, {}, kGroupLibrary, &M::summaryGroupedBy, &M::summaryGroup},
    {0x3D000280, {}, kGroupPolicy, &M::summaryGroupedBy, &M::summaryGroup},
    {0x3D00E768, {}, kGroupLocation, &M::summaryGroupedBy, &M::summaryGroup},
    {0x3D00010E, {}, kGroupContainer, &M::summaryGroupedBy, &M::summaryGroup},
    {0x3D0000A7, kCount, 0, nullptr, &M::summaryCount<0>},
    {0x3D000222, countOf(0x3D00022F), 0, nullptr, &M::summaryCount<1>},
    {0x3D000223, countOf(0x3D000230), 0, nullptr, &M::summaryCount<2>},
    {0x3D000224, kCount, 0, nullptr, &M::summaryCount<3>},
    {0x3D000227, countOf(0x3D000228), 0, nullptr, &M::summaryCount<4>},
    {0x3D000225, kCount, 0, nullptr, &M::summaryCount<5>},
    {0x3D000226, kCount, 0, nullptr, &M::summaryCount<6>},
    {0x3D00022A, kCount, 0, nullptr, &M::summaryCount<7>},
    {0x3D000229, kCount, 0, nullptr, &M::summaryCount<8>},
    {0x3D000421, kCount, 0, nullptr, &M::summaryCount<9>},
    {0x3D000422, kCount, 0, nullptr, &M::summaryCount<10>},
    {0x3D00022B, kCount, 0, nullptr, &M::summaryCount<11>},
    {0x3D0000CF, kCount, 0, nullptr, &M::summaryCount<12>},
    {0x3D000B12, {}, 0, nullptr, &M::summaryData},
};

// The four group columns share one getter and differ in caption and grouping bit. This test lets
// through the one whose bit matches the current grouping, so the caption fits the names below it.
bool genReportsMediaInfo::summaryGroupedBy(const SummaryColumn& column) {
    return column.rule == summaryGrouping(getReportFlags());
}

RptCell genReportsMediaInfo::summaryGroup(const SummaryLine& line) {
    const RptGetMediaList_t& row = *line.row;
    // Type 2 is the total over all groups: it has no name and gets a fixed caption.
    if (row.o_type == 2) return RptCell::value(locText(0x3D00016F));
    switch (summaryGrouping(getReportFlags())) {
        // Media of no library, policy or container are a group without a
        // name: a missing value.
        case kGroupLibrary:
            return nameValue(NamedKind::Library, row.o_libId, row.o_library, "genReportsMediaInfo::summaryGroup",
                             kNameGrouped);
        case kGroupPolicy:
            return nameValue(NamedKind::StoragePolicy, row.o_policyId, row.o_policy,
                             "genReportsMediaInfo::summaryGroup", kNameGrouped);
        case kGroupLocation:
            return RptCell::value(row.o_libId == 0 ? std::string(row.o_location)
                                                   : std::string(row.o_library) + " (" + locText(0x3D000190) + ")");
        default:
            return row.o_containerId == 0 ? RptCell::notAvailable() : RptCell::value(row.o_containerName);
    }
}

RptCell genReportsMediaInfo::summaryData(const SummaryLine& line) {
    char data[64];
    return RptCell::value(getNumStr(data, line.row->o_magBytesGB));
}

void genReportsMediaInfo::summaryCounts(const RptGetMediaList_t& row, SummaryLine& line) const {
    const uint64_t f = getReportFlags();
    // A summary row reuses the fields of a media row for its counts, so the field names say
    // nothing about them here. The order must follow kStatusBits, entry by entry. The fourth count
    // is a remainder: o_mediaStatus and o_volNum less the four counts that have columns of their
    // own, for example 10 + 2 - 1 - 2 - 0 - 1 = 8.
    const int values[] = {
        row.o_isMag,
        row.o_mediaGroupId,
        row.o_groupType,
        row.o_mediaStatus + row.o_volNum - row.o_magLastBkpT - row.o_magLastRstT - row.o_mediaFlag - row.o_attributes,
        row.o_statusReason,
        row.o_lastExportTime,
        row.o_magLastBkpT,
        row.o_magLastRstT,
        row.o_spareGroupId,
        row.o_mediaFlag,
        row.o_attributes};
    int c[11];
    long long sum = 0;
    for (int i = 0; i < 11; ++i) {
        c[i] = (f & kStatusBits[i]) ? values[i] : 0;
        sum += c[i];
    }
    long long total = sum, other = 0;
    // With all statuses selected the row's own total is used, and what the counts do not explain
    // becomes "other": a total of 20 with counts adding up to 17 leaves 3. With a narrower
    // selection the total is just the sum of the selected counts and "other" stays 0.
    if ((f & kAllStatusBits) == kAllStatusBits) {
        total = row.o_loc;
        other = total - sum;
    }
    line.row = &row;
    // The positions are those of summaryCount<0> to summaryCount<12> in the column table. c[8]
    // comes after c[10] on purpose, to stand in its column, so the two lists can only be reordered
    // together.
    const long long counts[] = {total, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[9], c[10], c[8], other};
    std::copy(std::begin(counts), std::end(counts), line.counts);
}

// The check for an empty total comes before the table is created, so a lone total of 0 leaves no
// header behind. The table is kept in a member because the rows arrive in separate calls;
// closeTable ends it. The line keeps a pointer to the row, so it must be written before the next
// fetch.
int genReportsMediaInfo::insertSummaryInfo(const RptGetMediaList_t& row) {
    SummaryLine line;
    summaryCounts(row, line);
    if (row.o_type == 2 && line.counts[0] == 0) return GEN_REP_NO_DATA;
    if (!m_summary) {
        m_summary = std::make_unique<RptColumnTable<genReportsMediaInfo, SummaryLine>>(*this, aSummaryColumns);
        m_summary->writeHeaderWithTitle(0x3D000020);
    }
    m_summary->writeRow(line);
    return GEN_REP_SUCCESS;
}
