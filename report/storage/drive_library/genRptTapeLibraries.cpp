// The library and drive report: the tape library section (RptGetNonMagLibs)
// and the controllers of a library (RptGetLibControllers).
//
// The library rows are a column table of the walker (aTapeLib): the columns
// of width 100 are rows under the library in HTML and fields in delimited
// text, the drive and media counts share one cell joined by "/", and a
// library of another domain shows N/A in the flagged columns (stand-in
// cells; its flagged full-width rows are left out in HTML).
#include <cstdio>
#include <string>

#include "Db/Proc/RptGetLibControllers.h"
#include "Db/Proc/RptGetNonMagLibs.h"
#include "EvDebug.h"
#include "YVMMDBbase.h"
#include "genReportsDriveNLibrary.h"

namespace {

using X = genReportsDriveNLibrary;
using TapeRow = X::TapeRow;
using TapeColumn = RptColumn<X, TapeRow>;

constexpr uint32_t kLibraryCaption = 0x3D00005D;
constexpr uint32_t kDrivesCaption = 0x3D000366;
constexpr uint32_t kExternalMark = 0x3D0009A4;
constexpr const char* kWhite = "#FFFFFF";

using liblayout::cells;
using liblayout::fullWidth;

// The drive and media counts: one HTML cell of two columns, "3/40", under
// the header "Drives/<BR>Media"; a field each in delimited text.
constexpr RptColumnLayout sharedCount(RptShare share) {
    RptColumnLayout l;
    l.align = "RIGHT";
    l.span = 2;
    l.share = share;
    l.joint = "/";
    l.headerJoint = "/<BR>";
    return l;
}

const TapeColumn aTapeLib[] = {
    {kLibraryCaption, cells(2, "LEFT"), 0, nullptr, &X::tapeLib},
    {0x3D00006B, cells(2, "LEFT"), 0, nullptr, &X::getModel},
    {0x3D0000D8, cells(2, "LEFT"), 0, nullptr, &X::getVersion},
    {0x3D0003C8, cells(2, "LEFT"), 0, nullptr, &X::getInstallTime},
    {0x3D000364, cells(2, "LEFT"), 0, nullptr, &X::getDefaultScratchPool},
    {0x3D00006C, cells(2, "LEFT"), 0, nullptr, &X::getDefaultMediaType},
    {0x3D000365, cells(2, "RIGHT"), 1, nullptr, &X::getTimeout, nullptr, nullptr, nullptr, &X::tapeOtherDomain},
    {kDrivesCaption, sharedCount(RptShare::Opens), 0, nullptr, &X::getDriveNum},
    {0x3D00006E, sharedCount(RptShare::Completes), 0, nullptr, &X::getMediaNum},
    {0x3D00006D, cells(2, "RIGHT"), 1, nullptr, &X::getSlots, nullptr, nullptr, nullptr, &X::tapeOtherDomain},
    {0x3D00006F, cells(2, "RIGHT"), 1, nullptr, &X::getErrors, nullptr, nullptr, nullptr, &X::tapeOtherDomain},
    {0x3D000065, cells(3, "LEFT"), 0, nullptr, &X::getStatus},
    {0x3D00047F, cells(4, "LEFT"), 1, nullptr, &X::tapeUserGroups, nullptr, nullptr, nullptr, &X::tapeOtherDomain},
    {0x3D00003C, fullWidth(), 1, nullptr, &X::tapeOfflineReason, nullptr, nullptr, nullptr, &X::tapeOtherDomain},
    {0x3D000767, fullWidth(), 1, nullptr, &X::tapeJobCompletionRate, nullptr, nullptr, nullptr,
     &X::tapeOtherDomain},
    {0x3D0001BF, fullWidth(), 1, nullptr, &X::getMaSCSIId, nullptr, nullptr, nullptr, &X::tapeOtherDomain},
    {0x3D00003B, fullWidth(), 1, nullptr, &X::getLibAttribute, nullptr, nullptr, nullptr, &X::tapeOtherDomain},
    {0x3D00009D, fullWidth(), 0, nullptr, &X::tapeDescription},
};

bool standAlone(const TapeRow& r) { return r.o_libType == 4 || r.o_libType == 5; }

}  // namespace

// ---- controllers ---------------------------------------------------------------------

void genReportsDriveNLibrary::getLCPInfo(int libId, int libType) {
    static const char* const fn = "genReportsDriveNLibrary::getLCPInfo";
    if (m_lcpRead && m_lcpLib == libId) return;
    m_lcpLib = libId;
    m_lcpRead = true;
    m_lcpOnline = 0;
    m_lcpText.clear();
    RptGetLibControllers rec(nullptr);
    rec.setValues(libId);
    RptGetLibControllers_t* row = rec.getDataPtr();
    int rows = 0;
    const int rc = yvdbrow::forEachRow(rec, row, [&] {
        if (row->isLCPOnline) m_lcpOnline = 1;
        if (!m_seen.client(row->ClientId)) return;
        if (++rows > 1) m_lcpText += "; ";
        m_lcpText += row->MAName;
        if (row->isLCPOnline) m_lcpText += "**";
        if (libType != 4 && libType != 5) m_lcpText += std::string(" (") + row->SCSIId + ")";
    });
    if (m_seen.failed())
        noteLookupError("controller visibility", fn,
                        "Could not check which controllers user [" + std::to_string(getUserId()) + "] may see.");
    if (rc != 0) {
        // Not read: the text is N/A and the library's state is not derived
        // from its controllers; the report ends with 3.
        noteLookupError("library controllers", fn,
                        "RptGetLibControllers failed for lib [" + std::to_string(libId) + "]. Error [" +
                            rec.getErrorStr(rc) + "]");
        m_lcpOnline = -1;
        m_lcpText = m_notAvailable;
    } else if (rows == 0) {
        m_lcpText = m_notAvailable;
    }
}

const char* genReportsDriveNLibrary::tapeColour(const TapeRow& r) {
    getLCPInfo(r.o_libId, r.o_libType);
    if (m_lcpOnline == 0) return "#FF99CC";
    return libraryColour(r.o_LibEnabled, r.o_LibBroken, r.o_LibSoftState, r.o_extendedAttributes);
}

// ---- getters ------------------------------------------------------------------------------

bool genReportsDriveNLibrary::tapeOtherDomain(const TapeColumn& /*c*/, const TapeRow& r, RptCell& cell) {
    if (!otherDomainLibrary(r.o_libId)) return false;
    // N/A in the row and in delimited text; no full-width row in HTML.
    cell = RptCell::notAvailable();
    return true;
}

RptCell genReportsDriveNLibrary::tapeLib(const TapeRow& r) {
    htmlMarkup name = htmlMarkup::text(r.o_libName);
    if (r.o_BarCodeReaderPresent == 0) addMark(name, "*");
    if (otherDomainLibrary(r.o_libId)) addMark(name, locText(kExternalMark));
    return RptCell::markup(name);
}

RptCell genReportsDriveNLibrary::getModel(const TapeRow& r) {
    return RptCell::value(std::string(r.o_libVendor) + " " + r.o_libModel);
}

RptCell genReportsDriveNLibrary::getVersion(const TapeRow& r) { return RptCell::value(r.o_firmwareRevision); }

RptCell genReportsDriveNLibrary::getInstallTime(const TapeRow& r) {
    char buffer[1024];
    return RptCell::value(getTimeStr(buffer, static_cast<long>(r.o_installtime)));
}

RptCell genReportsDriveNLibrary::getDefaultScratchPool(const TapeRow& r) {
    return RptCell::value(r.o_defaultScratchPool);
}

RptCell genReportsDriveNLibrary::getDefaultMediaType(const TapeRow& r) { return RptCell::value(r.o_mediaTypeName); }

RptCell genReportsDriveNLibrary::getTimeout(const TapeRow& r) {
    if (standAlone(r)) return na();
    return RptCell::value(std::to_string(r.o_mounttimeoutsec) + "/" + std::to_string(r.o_unmounttimeoutsec));
}

RptCell genReportsDriveNLibrary::getDriveNum(const TapeRow& r) { return RptCell::value(countText(r.o_driveCount)); }

RptCell genReportsDriveNLibrary::getMediaNum(const TapeRow& r) {
    if (standAlone(r)) return na();
    return RptCell::value(countText(static_cast<long long>(r.o_mediaNum) + r.o_mediInDriveNum));
}

RptCell genReportsDriveNLibrary::getSlots(const TapeRow& r) {
    if (standAlone(r)) return na();
    return RptCell::value(std::to_string(r.o_mailSlotNum) + "/" +
                          std::to_string(static_cast<long long>(r.o_slotNum) - r.o_occupiedSlotNum -
                                         r.o_mediInDriveNum) +
                          "/" + std::to_string(r.o_slotNum));
}

RptCell genReportsDriveNLibrary::getErrors(const TapeRow& r) {
    return RptCell::value(std::to_string(r.o_NumberOfSoftErrors) + "/" + std::to_string(r.o_NumberOfHardErrors));
}

RptCell genReportsDriveNLibrary::getStatus(const TapeRow& r) {
    getLCPInfo(r.o_libId, r.o_libType);
    // A controller state that could not be read (-1) counts as online.
    const bool usable = m_lcpOnline != 0 && r.o_LibEnabled != 0 && r.o_LibBroken == 0 && r.o_LibSoftState != 0;
    std::string text = locText(usable ? 0x3D00022F : 0x3D000230) + "/ " +
                       locText(r.o_LibEnabled ? 0x3D00018C : 0x3D00018D);
    if (r.o_extendedAttributes & 0x200) text += " (" + locText(0x3D000615) + ")";
    return RptCell::value(text);
}

RptCell genReportsDriveNLibrary::tapeUserGroups(const TapeRow& r) {
    return RptCell::value(r.o_userGroups ? r.o_userGroups : "");
}

RptCell genReportsDriveNLibrary::tapeOfflineReason(const TapeRow& r) {
    YVMMDBbase mb;
    std::string text;
    int code = 0;
    mb.getLibraryStatusReasonString(r.o_OfflineReason, text, code, static_cast<int>(getLocaleId()));
    htmlMarkup cell = underlined(0x3D00003C);
    cell.appendText(reasonText(text));
    return RptCell::markup(cell);
}

RptCell genReportsDriveNLibrary::tapeJobCompletionRate(const TapeRow& r) {
    htmlMarkup cell = underlined(0x3D000767);
    cell.appendText(jobsOfLibrary(r.o_libId));
    return RptCell::markup(cell);
}

RptCell genReportsDriveNLibrary::getMaSCSIId(const TapeRow& r) {
    getLCPInfo(r.o_libId, r.o_libType);
    htmlMarkup cell = underlined(0x3D0001BF);
    cell.appendText(m_lcpText);
    return RptCell::markup(cell);
}

RptCell genReportsDriveNLibrary::getLibAttribute(const TapeRow& r) {
    htmlMarkup list;
    if (!addLibAttribute(r, list) && isReportText()) return RptCell::notAvailable();
    return RptCell::markup(list);
}

// Every library has its description row in HTML and its field in text,
// empty when it has none.
RptCell genReportsDriveNLibrary::tapeDescription(const TapeRow& r) { return descriptionCell(r.o_description); }

// ---- writing -------------------------------------------------------------------------------

void genReportsDriveNLibrary::insertTapeLibDetails(const TapeRow& row, int /*span*/) {
    // The walker's table of this section is made by insertNonMagLibInfo;
    // a single call (the drive details) writes the library row alone.
    // In delimited text with drives the line stays open for the drive's
    // fields.
    RptColumnTable<X, TapeRow> table(*this, aTapeLib);
    table.continueTextLines(drivesShown());
    table.writeRow(row, tapeColour(row));
}

void genReportsDriveNLibrary::insertNonMagLibInfo(int jobId, int span) {
    static const char* const fn = "genReportsStorageAssociation::insertNonMagLibInfo";
    if (m_notAvailable.empty()) m_notAvailable = locText(0x3D000171);
    const bool text = isReportText();
    const bool drives = drivesShown();
    RptColumnTable<X, TapeRow> table(*this, aTapeLib);
    RptGetNonMagLibs rec(nullptr);
    rec.setValues(procedureJobId(jobId));
    TapeRow* row = rec.getDataPtr();
    int rowNumber = 0;
    int summarySpan = 1;
    int lastLib = -1;
    bool headerWritten = false;
    const int rc = yvdbrow::forEachRow(rec, row, [&] {
        const TapeRow& r = *row;
        if (++rowNumber == 1) {
            tableForRows();
            if (r.o_libId > 0) {
                summarySpan = r.o_libId;
                m_nothingWritten = false;
            }
            // A group boundary (in text an empty line) parts the section
            // from the one above.
            if (!m_nothingWritten) separatorRow(span);
            insertSubtitleRow(0x3D00001E, span);
        }
        if (r.o_type >= 1) {
            if (text) {
                if (rowNumber == 1) {
                    insertTableHeader(kLibraryCaption, 1, 1);
                    insertTableHeader(kDrivesCaption, 1, 1);
                    endRow();
                }
                if (r.o_type == 2)
                    insertTableHeader((locText(0x3D0000A7) + ": " + std::to_string(r.o_libId)).c_str(), 1, 1);
                else
                    insertTableHeader(r.o_libName, 1, 1);
                insertData(countText(r.o_driveCount).c_str(), kWhite, "RIGHT");
                endRow();
                return;
            }
            startRow(kWhite);
            if (r.o_type == 2) {
                insertTableHeader(0x3D0005F4, 4, 1);
                insertData(countText(r.o_libId).c_str(), kWhite, "RIGHT", 10, 1);
                insertTableHeader(0x3D0007AF, 4, 1);
                insertData(countText(r.o_driveCount).c_str(), kWhite, "RIGHT", 9, 1);
            } else {
                if (rowNumber == 2) insertTableHeader(kLibraryCaption, 4, summarySpan);
                insertData(r.o_libName, kWhite, "LEFT", 10, 1);
                if (rowNumber == 2) insertTableHeader(kDrivesCaption, 4, summarySpan);
                insertData(countText(r.o_driveCount).c_str(), kWhite, "RIGHT", 9, 1);
            }
            endRow();
            return;
        }
        if (!headerWritten) {
            headerWritten = true;
            // In delimited text an empty line first: the summary block
            // above is a table of its own.
            startRow("#CCCCCC");
            // With drives the header line of delimited text carries the
            // drive captions after the library's.
            table.continueTextLines(drives && text);
            table.writeHeader(false);
            if (drives && text) writeDriveCaptions();
        }
        if (r.o_libId != lastLib) {
            if (lastLib >= 1 && !text) separatorRow(span);
            // A new library: its controllers and answers are read anew.
            m_lcpRead = false;
            m_lcpOnline = -1;
            m_lcpText.clear();
            lastLib = r.o_libId;
        }
        if (drives)
            insertDriveDetails(r, span);
        else
            table.writeRow(r, tapeColour(r));
    });
    if (rc != 0)
        noteSectionFailure(fn, "RptGetNonMagLib", rec.getErrorStr(rc));
}
