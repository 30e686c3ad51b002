// The storage policy report's copy table: one row of copy cells per copy,
// its retention, media refresh and selective-copy rows, and one row per
// data path (the default path in bold).  In delimited text one line per
// data path carries every column, the retention and the data path; the
// media refresh and selective-copy texts follow as lines of their own.
#include <string>
#include <vector>

#include "ArchiveManagerHS.h"
#include "Db/Proc/RptGetArchGroupCopyList.h"
#include "EvDebug.h"
#include "genReportsStoragePolicies.h"
#include "report/history/backup_summary/YVMMDBInfoForRpt.h"

namespace {

using SP = genReportsStoragePolicies;
using CopyColumn = RptColumn<SP, SP::CopyRow>;

constexpr const char* kWhite = "#FFFFFF";
constexpr uint32_t kMediaCaption = 0x3D000073;
constexpr uint32_t kScratchPoolCaption = 0x3D0009F3;

// Layouts: a copy column, a column of delimited text only (the default-path
// and data-path columns: their values are in the data-path row in HTML), a
// full-width row (a field in text), a full-width row that is a line of its
// own in text; the last three stay under a copy row that ended early.
constexpr RptColumnLayout kCopyCell{0, "CENTER"};
constexpr RptColumnLayout kTextField{0, "LEFT", 1, true};
constexpr RptColumnLayout kFullRow{0, "LEFT", 1, true, false, RptShare::None, "<BR>", "<BR>", 0, false, 1, 0,
                                   false, true, false};
constexpr RptColumnLayout kFullRowOwnLine{0, "LEFT", 1, true, false, RptShare::None, "<BR>", "<BR>", 0, false, 1,
                                          0, false, true, true};

// aSP: rows 1-13 the copy columns (13, the media, only with the media
// option), 14 the default path, 15-21 the data-path columns.  A copy of
// another domain shows the not-available text from the source copy on.
const CopyColumn aSP[] = {
    {0x3D00007B, kCopyCell, 0, nullptr, &SP::getSP},
    {0x3D0000FE, kCopyCell, 0, nullptr, &SP::getCopy},
    {0x3D0000FF, kCopyCell, 0, nullptr, &SP::getCopyType, nullptr, nullptr, nullptr, nullptr,
     &SP::copyWithoutDataPath},
    {0x3D0008DD, kCopyCell, 1, nullptr, &SP::getSourceCopy, nullptr, nullptr, nullptr, &SP::otherDomainCopy,
     &SP::copyWithoutDataPath},
    {0x3D000114, kCopyCell, 1, nullptr, &SP::getIsCopyActive, nullptr, nullptr, nullptr, &SP::otherDomainCopy,
     &SP::copyWithoutDataPath},
    {0x3D0000EC, kCopyCell, 1, nullptr, &SP::getEffectiveDate, nullptr, nullptr, nullptr, &SP::otherDomainCopy,
     &SP::copyWithoutDataPath},
    {0x3D000F00, kCopyCell, 1, nullptr, &SP::getAuxCopyEndDate, nullptr, nullptr, nullptr, &SP::otherDomainCopy,
     &SP::copyWithoutDataPath},
    {0x3D000824, kCopyCell, 1, nullptr, &SP::getEncryption, nullptr, nullptr, nullptr, &SP::otherDomainCopy,
     &SP::copyWithoutDataPath},
    {0x3D0008E9, kCopyCell, 1, nullptr, &SP::getCombineToNStreams, nullptr, nullptr, nullptr, &SP::otherDomainCopy,
     &SP::copyWithoutDataPath},
    {0x3D0008EA, kCopyCell, 1, nullptr, &SP::getMultiplexingFactor, nullptr, nullptr, nullptr,
     &SP::otherDomainCopy, &SP::copyWithoutDataPath},
    {0x3D0008EB, kCopyCell, 1, nullptr, &SP::getAllowParallelCopy, nullptr, nullptr, nullptr, &SP::otherDomainCopy,
     &SP::copyWithoutDataPath},
    {0x3D000EE6, kCopyCell, 1, nullptr, &SP::getValidPeriod, nullptr, nullptr, nullptr, &SP::otherDomainCopy,
     &SP::copyWithoutDataPath},
    {kMediaCaption, kCopyCell, 1, &SP::mediaOption, &SP::getMedia, nullptr, nullptr, nullptr, &SP::otherDomainCopy,
     &SP::copyWithoutDataPath},
    {0x3D0003CF, kTextField, 1, &SP::textOnly, &SP::getIsDefault, nullptr, nullptr, nullptr, &SP::otherDomainCopy},
    {0x3D00005E, kTextField, 0, &SP::textOnly, &SP::getMA},
    {0x3D00005D, kTextField, 0, &SP::textOnly, &SP::getLibrary},
    // The scratch pool under a caption of its own (0x3D0000B0 names the
    // media type of the readiness tables).
    {kScratchPoolCaption, kTextField, 0, &SP::textOnly, &SP::getScratchPool},
    {0x3D00036A, kTextField, 0, &SP::textOnly, &SP::getMasterPool},
    {0x3D0000D1, kTextField, 0, &SP::textOnly, &SP::getDrivePool},
    {0x3D000825, kTextField, 0, &SP::textOnly, &SP::getHWEncryption},
    {0x3D0000D4, kTextField, 0, &SP::textOnly, &SP::getHWCompression},
    // Full-width rows under the copy.
    {0x3D0000EB, kFullRow, 0, nullptr, &SP::getRetention},
    {0x3D0008EC, kFullRowOwnLine, 0, nullptr, &SP::getMediaRefreshInfo},
    {0x3D0001A5, kFullRowOwnLine, 0, nullptr, &SP::getSelectiveCopy},
    {0x3D000041, kFullRow, 0, nullptr, &SP::getDataPath},
};

// The data-path items of the data-path row: caption and getter.
const struct {
    uint32_t captionId;
    RptCell (SP::*get)(const SP::CopyRow&);
} kDataPathItems[] = {
    {0x3D00005E, &SP::getMA},           {0x3D00005D, &SP::getLibrary},   {kScratchPoolCaption, &SP::getScratchPool},
    {0x3D00036A, &SP::getMasterPool},   {0x3D0000D1, &SP::getDrivePool}, {0x3D000825, &SP::getHWEncryption},
    {0x3D0000D4, &SP::getHWCompression},
};

const char* rowColour(const SP::CopyRow& r) {
    if (r.o_isDefaultCopy > 0) return kWhite;
    return r.o_hasSchedule > 0 ? "#CCFFCC" : "#FF99CC";
}

}  // namespace

bool genReportsStoragePolicies::mediaOption(const CopyColumn&) { return m_mediaOption; }

genReportsStoragePolicies::CopyLookups& genReportsStoragePolicies::lookupsOf(int copyId) {
    if (m_copyLookups.copyId != copyId) {
        m_copyLookups = CopyLookups();
        m_copyLookups.copyId = copyId;
    }
    return m_copyLookups;
}

bool genReportsStoragePolicies::textOnly(const CopyColumn&) { return isReportText(); }

int genReportsStoragePolicies::insertCopyProperties() {
    static const char* const fn = "genReportsStoragePolicies::insertCopyProperties";
    RptColumnTable<SP, CopyRow> table(*this, aSP);
    writeHeader(table, 0x3D0008D3);
    m_lastCopyId = 0;
    m_blankedCopyId = 0;
    m_copyLookups = CopyLookups();
    const bool text = isReportText();
    const int columns = table.headerCells();

    RptGetArchGroupCopyList rec(nullptr);
    CopyRow* row = rec.getDataPtr();
    int rc = rec.setValues(m_policyList.c_str());
    if (rc == 0)
        rc = yvdbrow::forEachRow(rec, row, [&] {
            // A name the user may not see (with the pools named after it)
            // says so; a name the copy does not have stays empty.
            if (!m_seen.clientNamed(row->o_mediaAgentName)) {
                hideNameIn(row->o_mediaAgentName, sizeof row->o_mediaAgentName);
                hideNameIn(row->o_mediaAgentDisplayName, sizeof row->o_mediaAgentDisplayName);
                hideNameIn(row->o_drivePoolName, sizeof row->o_drivePoolName);
            }
            if (!m_seen.libraryNamed(row->o_libraryName)) {
                hideNameIn(row->o_libraryName, sizeof row->o_libraryName);
                hideNameIn(row->o_masterPoolName, sizeof row->o_masterPoolName);
                hideNameIn(row->o_drivePoolName, sizeof row->o_drivePoolName);
            }
            const char* colour = rowColour(*row);
            if (row->o_isExtHiveCell == 1) m_blankedCopyId = row->o_copyId;
            if (text || row->o_copyId != m_lastCopyId) {
                m_lastCopyId = row->o_copyId;
                table.writeRow(*row, colour);
                return;
            }
            // A further data path of the copy: its own full-width row.
            if (row->o_totPathNum == 0) return;
            const RptCell path = getDataPath(*row);
            startRow(colour);
            insertData(path.html(), colour, "LEFT", columns, 1, false);
            endRow();
        });
    table.end();
    if (rc != 0) {
        EvDebug().debugLvl(6, fn, "Error fetching storage policy copy list. Error [%s]", rec.getErrorStr(rc));
        return GEN_REP_DB_ERROR;
    }
    return GEN_REP_SUCCESS;
}

bool genReportsStoragePolicies::otherDomainCopy(const CopyColumn&, const CopyRow& r, RptCell& cell) {
    if (r.o_isExtHiveCell != 1 && r.o_copyId != m_blankedCopyId) return false;
    cell = na();
    return true;
}

// HTML: a copy without data path ends its row with one not-available cell
// across its last four columns.
RptRest genReportsStoragePolicies::copyWithoutDataPath(const CopyColumn& c, const CopyRow& r, RptCell& rest) {
    if (r.o_totPathNum != 0) return RptRest::None;
    const CopyColumn* fourthFromEnd = &aSP[m_mediaOption ? 9 : 8];
    if (&c != fourthFromEnd) return RptRest::None;
    rest = na();
    return RptRest::EndRowKeepAfterRest;
}

RptCell genReportsStoragePolicies::getSP(const CopyRow& r) {
    htmlMarkup name = htmlMarkup::text(r.o_policyName);
    bool first = true;
    if (r.o_policyFlags & 0x100) addMark(name, 0x3D000AA7, first);
    if (isExternalHivecellBySPCopyId(r.o_copyId)) addMark(name, 0x3D0009A4, first);
    return RptCell::markup(name);
}

RptCell genReportsStoragePolicies::getCopy(const CopyRow& r) {
    htmlMarkup name = htmlMarkup::text(r.o_copyName);
    bool first = true;
    if (r.o_dedupeFlags & 0x40000) addMark(name, (r.o_dedupeFlags & 0x8000000) ? 0x3D000AA7 : 0x3D00087A, first);
    if (r.o_copyFlags & 0x80000) addMark(name, 0x3D000BAC, first);
    if (r.o_copyFlags & 0x400) addMark(name, 0x3D0003EC, first);
    if (r.o_copyFlags & 0x40) addMark(name, 0x3D000272, first);
    return RptCell::markup(name);
}

RptCell genReportsStoragePolicies::getCopyType(const CopyRow& r) {
    switch (r.o_copyType) {
        case 0: return msg(0x3D000176);
        case 2: return msg(0x3D000177);
        case 3: return msg(0x3D0008ED);
        case 4: return msg(0x3D000B06);
        case 5: return msg(0x3D000B05);
        case 6: return msg(0x3D000CE7);
        case 7: return msg(0x3D000CE8);
        default: return msg(0x3D000178);
    }
}

RptCell genReportsStoragePolicies::getSourceCopy(const CopyRow& r) {
    // The default copy, or a copy without a source of its own.
    if (r.o_isDefaultCopy != 0 || r.o_sourceCopyName[0] == '\0') return na();
    return RptCell::value(r.o_sourceCopyName);
}

RptCell genReportsStoragePolicies::getIsCopyActive(const CopyRow& r) { return flag(r.o_isActive != 0); }

RptCell genReportsStoragePolicies::getEffectiveDate(const CopyRow& r) {
    char buffer[1024];
    return RptCell::value(getDate(r.o_startTime, buffer));
}

RptCell genReportsStoragePolicies::getAuxCopyEndDate(const CopyRow& r) {
    char buffer[1024];
    return RptCell::value(getDate(r.o_endTime, buffer));
}

RptCell genReportsStoragePolicies::getEncryption(const CopyRow& r) {
    std::string text;
    getEncryptionType(text, r.o_encType, r.o_encKeyLen);
    return RptCell::value(text);
}

RptCell genReportsStoragePolicies::getCombineToNStreams(const CopyRow& r) {
    if (r.o_isDefaultCopy != 0) return na();
    if ((r.o_copyFlags & 0x4) && r.o_maxStreamNum != 0) return RptCell::value(std::to_string(r.o_maxStreamNum));
    return flag(false);
}

RptCell genReportsStoragePolicies::getMultiplexingFactor(const CopyRow& r) {
    if ((r.o_dedupeFlags & 0x40000) || (r.o_isDefaultCopy == 0 && !(r.o_copyFlags & 0x4)) || r.o_multiplex <= 1)
        return flag(false);
    return RptCell::value(std::to_string(r.o_multiplex));
}

RptCell genReportsStoragePolicies::getAllowParallelCopy(const CopyRow& r) {
    if (r.o_isDefaultCopy != 0) return na();
    return flag((r.o_copyFlags & 0x800) != 0);
}

RptCell genReportsStoragePolicies::getValidPeriod(const CopyRow& r) {
    if (r.o_ValidPeriod < 1) return na();
    std::string text = std::to_string(r.o_ValidPeriod);
    switch (r.o_ValidPeriodType) {
        case 1: text += " " + locText(0x55000323); break;
        case 2: text += " " + locText(0x550006C9); break;
        case 3: text += " " + locText(0x55000324); break;
        case 4: text += " " + locText(0x550006CA); break;
        default: break;
    }
    return RptCell::value(text);
}

// The copy's media, one per line in HTML, ", " after each in text.  A
// failed lookup leaves the cell empty, is logged once and makes the report
// end with 3.
RptCell genReportsStoragePolicies::getMedia(const CopyRow& r) {
    if (!m_mediaOption) return RptCell::notAvailable();
    CopyLookups& kept = lookupsOf(r.o_copyId);
    if (kept.mediaRead) return kept.media;
    kept.mediaRead = true;
    std::vector<std::string> names;
    YVMMDBInfoForRpt media;
    if (!media.getMediaListByAGC(r.o_copyId, names)) {
        noteLookupError("media of a copy", "genReportsStoragePolicies::getMedia",
                        "genReportsStoragePolicies::getMedia()::failed to get media list by copy [" +
                            std::to_string(r.o_copyId) + "] " + media.lastErrorText());
        return kept.media = RptCell::value("");
    }
    htmlMarkup list;
    for (const std::string& name : mediaNamesAsSeen(names, "genReportsStoragePolicies::getMedia")) {
        list.appendText(name);
        if (isReportText())
            list.appendText(", ");
        else
            list.appendRaw("<BR>");
    }
    return kept.media = RptCell::markup(list);
}

RptCell genReportsStoragePolicies::getIsDefault(const CopyRow& r) {
    if (r.o_totPathNum == 0) return na();
    return flag((r.o_dataPathFlag & 0x1) != 0);
}

RptCell genReportsStoragePolicies::getMA(const CopyRow& r) {
    if (r.o_totPathNum == 0) return na();
    // A media agent without display name is shown by its name.
    const char* display = r.o_mediaAgentDisplayName[0] != '\0' ? r.o_mediaAgentDisplayName : r.o_mediaAgentName;
    return RptCell::value(getClientNameA(display, r.o_mediaAgentName));
}

RptCell genReportsStoragePolicies::getLibrary(const CopyRow& r) {
    if (r.o_totPathNum == 0) return na();
    return RptCell::value(r.o_libraryName);
}

RptCell genReportsStoragePolicies::getScratchPool(const CopyRow& r) {
    if (r.o_totPathNum == 0) return na();
    return RptCell::value(r.o_spareGroupName);
}

RptCell genReportsStoragePolicies::getMasterPool(const CopyRow& r) {
    if (r.o_totPathNum == 0) return na();
    return RptCell::value(r.o_masterPoolName);
}

RptCell genReportsStoragePolicies::getDrivePool(const CopyRow& r) {
    if (r.o_totPathNum == 0) return na();
    return RptCell::value(r.o_drivePoolName);
}

RptCell genReportsStoragePolicies::getHWEncryption(const CopyRow& r) {
    if (r.o_totPathNum == 0) return na();
    return flag(r.o_HWEncryption > 0);
}

RptCell genReportsStoragePolicies::getHWCompression(const CopyRow& r) {
    if (r.o_totPathNum == 0) return na();
    return flag(r.o_HWCompression > 0);
}

// "Retention: rules"; the rules name the copy's calendar.  A copy without
// rules shows its calendar alone: "Retention: (Calendar: name)".
RptCell genReportsStoragePolicies::getRetention(const CopyRow& r) {
    CopyLookups& kept = lookupsOf(r.o_copyId);
    if (kept.retentionRead) return kept.retention;
    kept.retentionRead = true;
    htmlMarkup text = subtitle(0x3D0000EB);
    std::string rules;
    getCopyRetention(rules, 0, 0, 0, 0, 0, static_cast<unsigned long long>(r.o_copyId));
    if (r.o_calendar[0] != '\0' && rules.empty())
        text.appendText(" (" + locText(0x3D0004AC) + ": " + r.o_calendar + ")");
    text.appendRaw(rules, isReportText() ? " " + rules : std::string());
    return kept.retention = RptCell::markup(text);
}

RptCell genReportsStoragePolicies::getMediaRefreshInfo(const CopyRow& r) {
    if (!(r.o_copyFlags & 0x2000000)) return RptCell::notAvailable();
    htmlMarkup text = subtitle(0x3D0008EC);
    text.appendText(" " + locTextArgs(0x3D0008F0, {std::to_string(r.MR_refreshingDays),
                                                   std::to_string(r.MR_usePercentage)}));
    return RptCell::markup(text);
}

// The rule of a selective copy (type 2) as the archive manager words it;
// the not-available text without one.  A failed read leaves the row empty,
// is logged once and makes the report end with 3.
RptCell genReportsStoragePolicies::getSelectiveCopy(const CopyRow& r) {
    if (r.o_copyType != 2) return RptCell::notAvailable();
    CopyLookups& kept = lookupsOf(r.o_copyId);
    if (kept.selectiveRead) return kept.selective;
    kept.selectiveRead = true;
    htmlMarkup text = subtitle(0x3D0001A5);
    std::string rule;
    AMSelectiveCopy selective(r.o_copyId, nullptr);
    int rc = selective.lookupSelectiveCopy();
    if (rc == 0) rc = selective.getString(rule, r.o_copyFlags);
    if (rc != 0) {
        noteLookupError("selective copy rule", "genReportsStoragePolicies::insertCopyProperties",
                        "Could not read the selective-copy rule of copy [" + std::to_string(r.o_copyId) +
                            "]: error [" + std::to_string(rc) + "].");
        return kept.selective = RptCell::markup(text);
    }
    text.appendText(" " + (rule.empty() ? m_notAvailable : rule));
    return kept.selective = RptCell::markup(text);
}

// "Data Path:" and the path's items: a list in HTML, "caption#value, " in
// text.
RptCell genReportsStoragePolicies::getDataPath(const CopyRow& r) {
    const bool text = isReportText();
    if (r.o_totPathNum == 0) return text ? na() : RptCell::notAvailable();
    // The copy's default data path is written in bold.
    const bool bold = !text && (r.o_dataPathFlag & 0x1) != 0;
    htmlMarkup path;
    if (bold) path.appendRaw("<B>");
    if (!text) path.append(subtitle(0x3D000041)).appendRaw("<UL>");
    bool first = true;
    for (const auto& item : kDataPathItems) {
        RptCell (genReportsStoragePolicies::*const get)(const CopyRow&) = item.get;
        const RptCell value = (this->*get)(r);
        if (text) {
            if (!first) path.appendText(", ");
            path.appendText(locText(item.captionId) + "#" + value.plain());
        } else {
            path.appendRaw("<LI>").appendText(locText(item.captionId) + ": ");
            path.append(value.html());
        }
        first = false;
    }
    if (!text) path.appendRaw("</UL>");
    if (bold) path.appendRaw("</B>");
    return RptCell::markup(path);
}
