// The data aging report: the pruning failure codes and the two media tables
// (genReportsDataAgingTroubleShooting.h).
//
// Disk media (media type 10001) are grouped by deduplication store, library
// and copy; recyclable media by library and location.  In HTML the group
// cells span the rows written in their group (nested row groups of the
// writer); in delimited text every line repeats them, the copy cell splits
// into policy and copy, and every line has its header's fields (9 disk, 8
// recyclable).  Names are data (escaped); the report's breaks and list
// marks are mark-up with their delimited-text forms.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "Db/Proc/DaTSRptGetMediaInfo.h"
#include "Db/Proc/DaTSRptSetMMErrorCodesForPruningFailures.h"
#include "Db/RecordFamily.h"
#include "MMS2BaseError.h"
#include "YvPortability.h"
#include "genReportsDataAgingTroubleShooting.h"
#include "rptConfigRecords.h"
#include "rptValueLookups.h"

namespace {

constexpr const char* kPruningFn = "genReportsDataAgingTroubleShooting::setMMErrorCodesForPruningFailures";
constexpr const char* kMediaFn = "genReportsDataAgingTroubleShooting::outputMediaInfo";

// Catalogue ids; each is turned into text by cachedText at the moment its cell is written.
constexpr uint32_t kNotAvailable = 0x3D000171;
constexpr uint32_t kNow = 0x3D0004F5;
constexpr uint32_t kNever = 0x3D0004F6;
constexpr uint32_t kSealed = 0x3D000BC9;
constexpr uint32_t kMediaIncomplete = 0x3D00DA04;
// Cells are chosen by this type row by row, while the headers and the column count follow the
// mode, so the rows read for a mode must be of the matching kind.
constexpr int kDiskMediaType = 10001;

// Background of group cells, and the fallback of the colour functions below when neither a
// prunable nor a sealed state applies.
const char* const kGroupColour = "#FFCC99";
const char* const kFreedColour = "#CCFFCC";
const char* const kRuleColour = "#CCCC99";
const char* const kSealedStoreColour = "#CC9999";

// Bytes are divided by 2^30, although the totals label the amount GB.
constexpr double kGiB = 1073741824.0;

// Bit 0 of a status marks what can be pruned; the other bits are ignored, so 3 is prunable and 2
// is not.
bool prunable(int status) { return (status & 0x1) != 0; }

// Pads on the left to seven characters with two decimals: 1610612736 bytes give "1.50" after three
// blanks. A wider number is written in full, not cut.
std::string gigabytes(long long bytes) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%7.2f", static_cast<double>(bytes) / kGiB);
    return buf;
}

// The order of the tests is the precedence: no store first, then prunable, then sealed. A store
// that is both sealed and prunable thus shows the freed or rule colour, and flag 0x8 matters for
// prunable stores only.
const char* storeColour(const DaTSRptGetMediaInfo_t& r) {
    const bool rule = (r.o_AgingRuleFlags & 0x8) != 0;
    if (r.o_SIDBStoreId <= 0) return kGroupColour;
    if (prunable(r.o_StorePruneStatus)) return rule ? kRuleColour : kFreedColour;
    return r.o_SIDBStatus == 1 ? kSealedStoreColour : kGroupColour;
}

// Same precedence as storeColour, but judged by the prune status of the medium's own row, so a
// medium can be coloured differently from the store cell that spans it.
const char* diskMediaColour(const DaTSRptGetMediaInfo_t& r) {
    if (prunable(r.o_PruneStatus)) return (r.o_AgingRuleFlags & 0x8) ? kRuleColour : kFreedColour;
    return r.o_SIDBStatus == 1 ? kSealedStoreColour : kGroupColour;
}

// Looks at the store's prune status, not the medium's; diskFreeColour and the pending-size cell
// share this test and so agree on when a row counts as sealed.
bool sealedAndKept(const DaTSRptGetMediaInfo_t& r) {
    return !prunable(r.o_StorePruneStatus) && r.o_SIDBStatus == 1;
}

// The sealed store wins over the aging rule, and mount path type 7 is exempt from the rule colour.
// The medium's own prune status plays no part here.
const char* diskFreeColour(const DaTSRptGetMediaInfo_t& r) {
    if (sealedAndKept(r)) return kSealedStoreColour;
    if ((r.o_AgingRuleFlags & 0x8) && r.o_MountPathTypeId != 7) return kRuleColour;
    return kFreedColour;
}

}  // namespace

// appendRaw takes the HTML form first and the plain form second. A "<BR>" has no plain form, while
// other separators reach the plain text unchanged; in a text report their HTML form is left empty.
// The newline between totals relies on this, as writeMediaTotals splits the plain form at it.
void genReportsDataAgingTroubleShooting::appendSeparator(htmlMarkup& m, const std::string& separator) {
    if (separator == "<BR>")
        m.appendRaw(separator, "");
    else
        m.appendRaw(isReportText() ? std::string() : separator, separator);
}

std::string genReportsDataAgingTroubleShooting::dateText(const char* date) {
    std::string text = date ? date : "";
    // For a text of blanks only, find_last_not_of gives npos; adding 1 wraps to 0 and the whole
    // text is erased, which is the wanted result.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// A name that already opens with a parenthesis is kept, so it is not wrapped twice. An empty name
// would give "()", which is why callers test the label first.
std::string genReportsDataAgingTroubleShooting::zoneText(const char* zone) {
    const std::string name = zone ? zone : "";
    return name.compare(0, 1, "(") == 0 ? name : "(" + name + ")";
}

// Turns a time into a date on the clock of the given zone, and reports which zone was really used.
// Callers must print the returned zone and not the one they passed in, because the result may have
// fallen back to UTC.
genReportsDataAgingTroubleShooting::ZonedDate genReportsDataAgingTroubleShooting::zonedDate(long long time,
                                                                                          const char* zone) {
    ZonedDate zd;
    char buf[1024];
    // Times below 1 get no zone, so the caller has no label to add. agingDate has already dealt
    // with 0 and -1 before calling.
    if (time < 1) {
        zd.date = getUTCTimeStrBig(buf, time);
        return zd;
    }
    const std::string name = zone ? zone : "";
    auto known = m_zoneRuleNames.find(name);
    // Each zone name is resolved once per object. An empty rule is stored too, so a zone that
    // could not be resolved does not cost another lookup on every row.
    if (known == m_zoneRuleNames.end()) {
        const std::string rule = rptvt::zoneRuleName(name, [this](const std::string& n, std::string& stdName) {
            return lookupFound(rptvt_db::timeZoneStdNameOf(n, stdName), "genReportsDataAgingTroubleShooting::zonedDate",
                               "a time zone");
        });
        known = m_zoneRuleNames.emplace(name, rule).first;
    }
    struct tm local;
    // Both steps must succeed: a rule for the zone and a conversion with it. Otherwise date and
    // label switch to UTC together, so that a UTC clock does not appear under a local zone's name.
    if (!known->second.empty() && rptvt::zoneLocalTime(time, known->second, local)) {
        zd.date = dateText(RptFormatDateTime(&local, buf));
        zd.zone = name;
    } else {
        zd.date = dateText(getUTCTimeStrBig(buf, time));
        zd.zone = "UTC";
    }
    return zd;
}

// HTML keeps the zones whatever the parameter says. In delimited text they are dropped only when
// the read returns 0 and the value is not 0; a failed read therefore keeps them.
bool genReportsDataAgingTroubleShooting::timeZoneAfterDates() {
    if (!isReportText()) return true;
    long long skip = 0;
    return !(rptcfg::getGlobalParamNumber("nskipTimeZoneInfoInDARptText", 0, 0x7FFFFFFF, skip) == 0 && skip != 0);
}

// Returns 0 on success; otherwise GEN_REP_FAILURE, the error of the database call, or the code the
// procedure put in its row. Job id 0 is passed when the report has no job.
int genReportsDataAgingTroubleShooting::setMMErrorCodesForPruningFailures() {
    int jobId = 0;
    if (getJobId() != 0 && !selectionJobId(kPruningFn, "DaTSRptSetMMErrorCodesForPruningFailures", jobId))
        return GEN_REP_FAILURE;
    DaTSRptSetMMErrorCodesForPruningFailures rec(m_dbTran.get());
    int rc = rec.setValues(jobId, 0);
    // The row is fetched only if the parameters were accepted; rc then holds the first error of
    // the two steps.
    if (rc == 0) rc = rec.getOneRow(rec.getDataPtr(), false, -1, 0);
    if (rc != 0) {
        m_event.Debug(kPruningFn, "Failed with Error [%d]: [%s]", rc, rec.getErrorStr(rc));
        noteLookupError("pruning failures", kPruningFn,
                        rptvt::formatText("Failed to record the pruning failures. Error [%d]: %s", rc,
                                          rec.getErrorStr(rc)));
        return rc;
    }
    // A call that went through can still report a failure of its own in the returned row, so rc
    // being 0 is not enough.
    if (rec.getDataPtr()->o_errorCode != 0) {
        m_event.Debug(kPruningFn, "DaTSRptSetMMErrorCodesForPruningFailures failed with unknown error!");
        noteLookupError("pruning failures", kPruningFn,
                        rptvt::formatText("Failed to record the pruning failures. Error [%d]",
                                          rec.getDataPtr()->o_errorCode));
        return rec.getDataPtr()->o_errorCode;
    }
    m_event.DebugLvl(7, kPruningFn, "Finished setting error codes for physical pruning failures!");
    return 0;
}

// Splits a comma-separated code list into list items. Null, empty or blank input gives empty
// mark-up without list tags, and blank pieces between commas are skipped.
htmlMarkup genReportsDataAgingTroubleShooting::getMountPathFailureReason(const char* codes) {
    // One list item per code: the list mark and the catalogue text of the
    // code's event message.
    htmlMarkup items;
    if (!codes) return items;
    const std::string list = codes;
    const char* const blanks = " \t\r\n";
    size_t start = 0;
    // The bound includes the list's size so that the last piece, which has no comma after it, is
    // handled as well. For "12,,7" start takes 0, 3 and 4, the middle piece is empty and skipped,
    // and 6 ends the loop.
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        std::string piece = list.substr(start, end - start);
        const size_t first = piece.find_first_not_of(blanks);
        if (first != std::string::npos) {
            piece = piece.substr(first, piece.find_last_not_of(blanks) - first + 1);
            // A piece that is no code in range reads as code 0 (an unknown error).
            long long code = 0;
            if (!platform::parseDecimal(piece, INT_MIN, INT_MAX, code)) code = 0;
            items.appendRaw("<LI>", "#").appendText(
                cachedText(MMS2BaseError::getEvEventErrorCodeID(static_cast<int>(code))));
            // The plain form is a blank, not a newline, since the items must stay within one field
            // of a delimited line.
            items.appendRaw("\n", " ");
        }
        start = end + 1;
    }
    // Delimited text needs no list tags around the items, and an empty list must not leave a bare
    // pair of them in the HTML cell.
    if (items.empty() || isReportText()) return items;
    htmlMarkup listed = htmlMarkup::raw("<UL>");
    listed.append(items).appendRaw("</UL>");
    return listed;
}

// Writes 8 headers for mode 0 and 7 for other modes, in the order in which outputMediaInfo writes
// the cells; a column added or moved here must change there too, along with its column count.
// outputMediaInfo calls this itself for mode 0 only, so for other modes the header has to be
// printed beforehand.
int genReportsDataAgingTroubleShooting::printMediaColumnHeader(int mode) {
    const bool clean = cleanTextReport();
    if (!clean) {
        if (mode == 0)
            insertTableTitle(0x3D000034, 8);
        else
            insertTableTitle(0x3D000625, 7);
        startRow();
    }
    if (mode == 0) {
        insertTableHeader(0x3D000A9F, 1, 1);
        insertTableHeader(0x3D00005D, 1, 1);
        insertTableHeaderSlash2(0x3D00007B, 0x3D0000FE, 1, 1);
        insertTableHeader(0x3D000073, 1, 1);
        insertTableHeader(0x3D000BED, 1, 1);
        insertTableHeader(0x3D000BEE, 1, 1);
        insertTableHeader(0x3D000C94, 1, 1);
    } else {
        insertTableHeader(0x3D00005D, 1, 1);
        insertTableHeader(0x3D000536, 1, 1);
        insertTableHeader(0x3D000073, 1, 1);
        insertTableHeaderSlash2(0x3D00007B, 0x3D0000FE, 1, 1);
        insertTableHeader(0x3D00052F, 1, 1);
        insertTableHeader(0x3D000BED, 1, 1);
    }
    // The last field of a text line: no delimiter after it.
    const uint32_t last = mode == 0 ? 0x3D000C63 : 0x3D000BEE;
    if (isReportText()) {
        textInsertData(cachedText(last).c_str(), true);
    } else {
        insertTableHeader(last, 1, 1);
        endRow();
    }
    return flushFile();
}

// HTML gets all totals in one spanning row. Text gets one row per newline-separated part, with
// leading blanks removed.
void genReportsDataAgingTroubleShooting::writeMediaTotals(const htmlMarkup& totals, int columns) {
    if (isReportText()) {
        // One line per part of the totals.
        const std::string& plain = totals.plain();
        size_t start = 0;
        while (start < plain.size()) {
            size_t end = plain.find('\n', start);
            if (end == std::string::npos) end = plain.size();
            const size_t first = plain.find_first_not_of(' ', start);
            // For a part that is empty or blank, first is at or beyond end, so nothing is written;
            // a trailing separator thus adds no empty line. "A", newline, blank, "B", newline
            // gives the two lines "A" and "B".
            if (first < end) insertSubtitleRow(plain.substr(first, end - first).c_str(), columns);
            start = end + 1;
        }
        return;
    }
    htmlInsertDataSpanningRow(totals, columns, "#CCCCCC", "CENTER", false);
}

// Reads the rows of one mode and writes cells, groups and totals as they arrive. A group is found
// by comparing a row with the one before, so the rows must come sorted by their group columns; a
// group that came back later would get a second cell. Returns 0, or -1 when reading failed.
int genReportsDataAgingTroubleShooting::outputMediaInfo(int mode) {
    const bool text = isReportText();
    const int columns = mode == 0 ? 8 : 7;
    const bool htmlBreaks = storeBreaksAreHtml();
    const std::string storeSep = htmlBreaks ? "<BR>" : ", ";
    const std::string storeTail = htmlBreaks ? "<BR>" : "";
    const std::string locationSep = text ? ", " : "<BR>";
    auto sep = [&](htmlMarkup& m, const std::string& s) { appendSeparator(m, s); };

    const bool zoneSuffix = timeZoneAfterDates();
    const std::string& na = cachedText(kNotAvailable);

    int rows = 0;
    // These flags, not the starting values of the last ids, make the first row open its groups, so
    // an id equal to a starting value is still recognised as new.
    bool storeOpen = false, libraryOpen = false;
    int lastStore = -1, lastLibrary = -1, lastCopy = 0;
    int lastLocation = 0, lastExportLocation = 0, lastContainer = 0, lastMedium = 0;
    long long sumFree = 0, sumKeep = 0, sumPending = 0;

    // The recyclable media, each counted once however many rows (one per
    // copy whose jobs it holds) it has, in every format: a medium is
    // recycled, and its space freed, only when every row of it would be.
    struct Medium {
        bool recycled = true;
        long long toFree = 0;
    };
    std::map<int, Medium> media;
    // Called for recyclable rows only; the disk totals are built from the running sums instead.
    auto countMedium = [&](const DaTSRptGetMediaInfo_t& r) {
        Medium& m = media[r.o_MediaId];
        m.recycled = m.recycled && prunable(r.o_PruneStatus);
        m.toFree += r.o_MagSizeToFree;
    };
    auto copyTypeText = [&](const DaTSRptGetMediaInfo_t& r) -> const std::string& {
        // The primary copy is recognised by its id before the copy type is looked at, so its type
        // value has no effect on the label.
        if (r.o_CopyId == r.o_PrimaryCopyId) return cachedText(0x3D000176);
        return cachedText(r.o_CopyType == 2 ? 0x3D000177 : 0x3D000178);
    };
    // The copy cell: one cell in HTML, policy and copy in delimited text.
    auto writeCopy = [&](const DaTSRptGetMediaInfo_t& r, const char* colour, const char* align, bool spans) {
        const std::string copy = std::string(r.o_CopyName);
        if (text) {
            insertData(htmlMarkup::text(r.o_PolicyName), "#FFFFFF", "LEFT", 1, 1);
            insertData(htmlMarkup::text(copy + "(" + copyTypeText(r) + ")"), "#FFFFFF", "LEFT", 1, 1);
            return;
        }
        htmlMarkup m = htmlMarkup::text(r.o_PolicyName);
        m.appendRaw(" /<BR>").appendText(copy).appendRaw("<BR>").appendText("(" + copyTypeText(r) + ")");
        // Spanning is for the disk table, where the copy is group level 2. In the recyclable table
        // the copy belongs to the single row, as one medium may have several.
        if (spans)
            insertGroupSpanningData(m, colour, align, false, 2);
        else
            insertData(m, colour, align, 1, 1);
    };
    // A dated aging date appends the clock of its zone and answers the
    // zone's label (zonedDate); 0 and -1 have texts of their own.
    auto agingDate = [&](long long date, const char* zone, htmlMarkup& m, std::string& label) {
        // For these two values label stays empty and false is returned, so callers add no zone and
        // can align the cell differently.
        if (date == 0 || date == -1) {
            m.appendText(cachedText(date == 0 ? kNow : kNever));
            return false;
        }
        const ZonedDate zd = zonedDate(date, zone);
        m.appendText(zd.date);
        label = zd.zone;
        return true;
    };

    DaTSRptGetMediaInfo rec(m_dbTran.get());
    int rc = rec.setValues(mode);
    if (rc == 0) rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] {
        const DaTSRptGetMediaInfo_t& r = *rec.getDataPtr();
        ++rows;
        // Printed with the first row rather than before the read, so that a disk result without
        // rows leaves no empty table behind.
        if (mode == 0 && rows == 1) printMediaColumnHeader(0);
        const bool disk = r.o_MediaTypeId == kDiskMediaType;
        const char* const zone = r.o_MediaEstAgingDateTZ;

        // Which groups start with this row (delimited text repeats every cell).
        bool newStore = false, newLibrary = false, newCopy = false, newLocation = false;
        if (disk) {
            newStore = text || !storeOpen || r.o_SIDBStoreId != lastStore;
            // A new store forgets the library and copy below it. When store 4 with library 2 is
            // followed by store 5 with library 2, the library cell is written again, although its
            // id did not change.
            if (newStore) {
                lastStore = r.o_SIDBStoreId;
                lastLibrary = -1;
                lastLocation = 0;
                lastCopy = 0;
                storeOpen = true;
                libraryOpen = false;
            }
        }
        newLibrary = text || !libraryOpen || r.o_LibraryId != lastLibrary;
        if (newLibrary) {
            lastLibrary = r.o_LibraryId;
            lastLocation = 0;
            lastCopy = 0;
            libraryOpen = true;
        }
        if (disk) {
            // A new library forces a new copy cell even for the same copy id, since a copy cell
            // may not reach across two library groups.
            newCopy = text || newLibrary || r.o_CopyId != lastCopy;
            lastCopy = r.o_CopyId;
        } else {
            // A medium's rows stay together: a change of place opens a group only when the medium
            // changes too. If medium 5 is at location 1 and its next row says 2, no group starts
            // and 1 stays remembered; medium 6 at location 2 then opens one.
            const bool placeDiffers = r.o_MediaLocationId != lastLocation || r.o_ExportlocationId != lastExportLocation ||
                                      r.o_ContainerId != lastContainer;
            newLocation = text || newLibrary || (placeDiffers && r.o_MediaId != lastMedium);
        }
        // Levels: store 0, library 1, copy 2 (disk); library 0, location 1.
        if (disk) {
            // Groups are started from the outermost inwards, and before startRow, so that the row
            // and the cells written below fall inside them.
            if (newStore) beginRowGroup(0);
            if (newLibrary) beginRowGroup(1);
            if (newCopy) beginRowGroup(2);
        } else {
            if (newLibrary) beginRowGroup(0);
            if (newLocation) beginRowGroup(1);
        }
        startRow();

        if (disk && newStore) {
            htmlMarkup store;
            if (r.o_SIDBStoreId <= 0) {
                store.appendText(na);
            } else {
                store.appendText(std::to_string(r.o_SIDBStoreId));
                sep(store, storeSep);
                store.appendText(r.o_SIDBStoreName);
                sep(store, storeSep);
                std::string label;
                // agingDate appends the date as a side effect and must stay first in this
                // condition; behind zoneSuffix, the date itself would vanish whenever zones are
                // switched off.
                if (agingDate(r.o_StoreEstAgingDate, zone, store, label) && zoneSuffix && !label.empty()) {
                    sep(store, storeSep);
                    store.appendText(zoneText(label.c_str()));
                }
                if (r.o_SIDBStatus == 1) {
                    sep(store, storeSep);
                    store.appendText("(" + cachedText(kSealed) + ")");
                }
                sep(store, storeTail);
            }
            insertGroupSpanningData(store, storeColour(r), "CENTER", false, 0);
        }
        // The level must match the beginRowGroup calls above: the library lies under the store for
        // disk media but is the outermost group for recyclable ones.
        if (newLibrary) insertGroupSpanningData(htmlMarkup::text(r.o_LibraryName), kGroupColour, "CENTER", false, disk ? 1 : 0);

        if (disk) {
            if (newCopy) writeCopy(r, kGroupColour, "CENTER", true);
            insertData(htmlMarkup::text(mediumNameAsSeen(r.o_BarCode, {r.o_LibraryId, r.o_PolicyId})),
                       diskMediaColour(r), "LEFT", 1, 1);
            sumFree += r.o_MagSizeToFree;
            insertData(htmlMarkup::text(gigabytes(r.o_MagSizeToFree)), diskFreeColour(r), "RIGHT", 1, 1);
            sumKeep += r.o_MagSizeToKeep;
            insertData(htmlMarkup::text(gigabytes(r.o_MagSizeToKeep)), kGroupColour, "RIGHT", 1, 1);
            sumPending += r.o_pendingSizeToFree;
            insertData(htmlMarkup::text(gigabytes(r.o_pendingSizeToFree)),
                       sealedAndKept(r) ? kSealedStoreColour : kFreedColour, "RIGHT", 1, 1);
            const htmlMarkup failures = getMountPathFailureReason(r.o_PruneFailureErrorCode);
            // Last field of the line, so in text it is written without a delimiter after it, as in
            // the header.
            if (text)
                textInsertData(failures.plain().c_str(), true);
            else
                insertData(failures, kGroupColour, "LEFT", 1, 1);
        } else {
            if (newLocation) {
                htmlMarkup place;
                switch (r.o_MediaLocationId) {
                    case 1: place.appendText(cachedText(0x3D00061E)); break;
                    case 2: place.appendText(cachedText(0x3D00061F)); break;
                    // "Exported": an id of its own, 0x3D0001D1 being the
                    // task-type name "Download Software Task".
                    case 3: place.appendText(cachedText(0x3D00DA03)); break;
                    default: place.appendText(na); break;
                }
                // Id 0 means there is no export location, and the part is left out together with
                // its separator; the container below works the same way.
                if (r.o_ExportlocationId != 0) {
                    sep(place, locationSep);
                    place.appendText(cachedText(0x3D000620) + ":" + r.o_ExportLocation);
                }
                if (r.o_ContainerId != 0) {
                    sep(place, locationSep);
                    place.appendText(cachedText(0x3D000621) + ":" + r.o_ContainerName);
                }
                insertGroupSpanningData(place, kGroupColour, "CENTER", false, 1);
                // Remembered only when a group starts, so the next row is compared with the place
                // shown in the open cell rather than with that of the previous row.
                lastLocation = r.o_MediaLocationId;
                lastExportLocation = r.o_ExportlocationId;
                lastContainer = r.o_ContainerId;
            }
            // Updated on every row, unlike the place, because the test for a new location needs
            // the medium of the row directly before.
            lastMedium = r.o_MediaId;
            countMedium(r);
            const char* colour = prunable(r.o_PruneStatus) ? kFreedColour : kGroupColour;
            insertData(htmlMarkup::text(mediumNameAsSeen(r.o_BarCode, {r.o_LibraryId, r.o_PolicyId})), colour, "LEFT",
                       1, 1);
            writeCopy(r, colour, "LEFT", false);
            htmlMarkup date;
            std::string label;
            const bool dated = agingDate(r.o_MediaEstAgingDate, zone, date, label);
            if (dated && zoneSuffix && !label.empty()) {
                // Text uses a blank here, not the comma of the location cell; the HTML break would
                // have no plain form and would run date and zone together.
                sep(date, text ? std::string(" ") : std::string("<BR>"));
                date.appendText(zoneText(label.c_str()));
            }
            insertData(date, colour, dated ? "LEFT" : "CENTER", 1, 1);
            sumFree += r.o_MagSizeToFree;
            insertData(htmlMarkup::text(gigabytes(r.o_MagSizeToFree)), colour, "RIGHT", 1, 1);
            sumKeep += r.o_MagSizeToKeep;
            if (text)
                textInsertData(gigabytes(r.o_MagSizeToKeep).c_str(), true);
            else
                insertData(htmlMarkup::text(gigabytes(r.o_MagSizeToKeep)), colour, "RIGHT", 1, 1);
        }
        if (!text) endRow();
    });
    // Done before the error check, so the open group cells end on both paths and do not span into
    // the totals or the incomplete notice.
    endRowGroups(0);

    if (rc != 0) {
        // What was read stays; the table says it is incomplete where its
        // totals would be, and is closed.
        m_event.DebugLvl(6, kMediaFn, "Error [%d]: %s", rc, rec.getErrorStr(rc));
        noteLookupError("media table", kMediaFn,
                        rptvt::formatText("Failed to read the media rows. Error [%d]: %s", rc, rec.getErrorStr(rc)));
        if (text) {
            startRow();
            insertSubtitleRow(cachedText(kMediaIncomplete).c_str(), columns);
        } else {
            // A read that fails before its first row has printed no disk header, so a table may
            // have to be opened for the notice and for endTable to close.
            if (m_openTables == 0) startTable();
            insertSubtitleRow(cachedText(kMediaIncomplete).c_str(), columns);
            endTable();
        }
        flushFile();
        return -1;
    }

    const std::string totalsSep = text ? "\n" : "<BR>";
    // The totals begin a line of their own (an empty disk table has none).
    if (text && (mode != 0 || rows > 0)) startRow();
    char amount[64];
    // Totals are per medium, not per row. A medium with two prunable rows of 1 GiB each counts as
    // one recycled medium and adds 2.00 GB; if one of its rows is not prunable, it counts in the
    // first total only and adds no space.
    if (mode != 0) {
        int recycled = 0;
        long long prunableFree = 0;
        for (const auto& m : media) {
            if (!m.second.recycled) continue;
            ++recycled;
            prunableFree += m.second.toFree;
        }
        htmlMarkup totals = htmlMarkup::text(locTextArgs(0x3D0001B0, {std::to_string(media.size())}));
        sep(totals, totalsSep);
        totals.appendText(locTextArgs(0x3D000C95, {std::to_string(recycled)}));
        sep(totals, totalsSep);
        std::snprintf(amount, sizeof amount, " %.2f GB", static_cast<double>(prunableFree) / kGiB);
        totals.appendText(cachedText(0x3D000C96) + amount);
        sep(totals, totalsSep);
        // The separator after the last part shows as a closing break in HTML and is dropped by
        // writeMediaTotals in text.
        writeMediaTotals(totals, columns);
    } else if (rows > 0) {
        // Space freed now and space still pending are reported as one amount: 1 GiB and 0.5 GiB
        // give 1.50 GB.
        std::snprintf(amount, sizeof amount, " %.2f GB", static_cast<double>(sumFree + sumPending) / kGiB);
        htmlMarkup totals = htmlMarkup::text(cachedText(0x3D0001B1) + amount +
                                             " (Applicable only for non-deduplicated data)");
        sep(totals, totalsSep);
        std::snprintf(amount, sizeof amount, " %.2f GB", static_cast<double>(sumKeep) / kGiB);
        totals.appendText(" " + cachedText(0x3D0001B2) + amount + " (Applicable only for non-deduplicated data)");
        writeMediaTotals(totals, columns);
        if (!text) endTable();
    }
    flushFile();
    return 0;
}
