// The library and drive report: the drives under each tape library (report
// flag bit 0x400, always on in a standalone run).
//
// The drive rows are a column table of the walker (aDrive): nine cells 27
// columns wide and two full-width rows below, the offline reason and the
// drive's controllers with their SCSI addresses.  In delimited text every
// drive line starts with the fields of its library (the library table's
// line stays open) and a library without drives has one line with N/A
// drive fields.  Drives of another domain show N/A in the flagged cells and
// have no offline-reason row.
#include <cstdio>
#include <string>
#include <vector>

#include "Db/Proc/RptGetDriveControllersByDriveId.h"
#include "Db/Proc/RptGetNonMagLibs.h"
#include "EvDebug.h"
#include "YVMMDBbase.h"
#include "YVMMdriveInfo.h"
#include "genReportsDriveNLibrary.h"
#include "report/history/backup_summary/YVMMDBInfoForRpt.h"

namespace {

using X = genReportsDriveNLibrary;
using DriveColumn = RptColumn<X, DriveInfo>;

// This caption and the next serve twice: as the column's caption in aDrive and as the underlined
// label that the getter puts inside its own full-width row. One constant for both uses keeps them
// in step.
constexpr uint32_t kDriveControllersCaption = 0x3D00E701;
constexpr uint32_t kOfflineReasonCaption = 0x3D00003C;
constexpr const char* kHeaderColour = "#CCCCCC";

using liblayout::fullWidth;
// Every cell of the drive table is left-aligned and only the width varies. Eight cells of 2 and
// the odometer's 11 make the 27 columns of a drive row, so widening one cell means narrowing
// another.
constexpr RptColumnLayout cells(int w) { return liblayout::cells(w, "LEFT"); }

// Columns flagged for another domain's drive have the stand-in hook.
const DriveColumn aDrive[] = {
    {0x3D000072, cells(2), 0, nullptr, &X::getDrive},
    {0x3D00006B, cells(2), 0, nullptr, &X::getModel},
    {0x3D0000D8, cells(2), 0, nullptr, &X::getVersion},
    {0x3D000074, cells(2), 1, nullptr, &X::getJobId, nullptr, nullptr, nullptr, &X::driveOtherDomain},
    {0x3D000073, cells(2), 1, nullptr, &X::getMedia, nullptr, nullptr, nullptr, &X::driveOtherDomain},
    {0x3D000079, cells(2), 1, nullptr, &X::getLastCleanTime, nullptr, nullptr, nullptr, &X::driveOtherDomain},
    {0x3D000065, cells(2), 0, nullptr, &X::getStatus},
    {0x3D00005F, cells(2), 0, nullptr, &X::getEnabled},
    {0x3D000368, cells(11), 1, nullptr, &X::getOdometer, nullptr, nullptr, nullptr, &X::driveOtherDomain},
    {kOfflineReasonCaption, fullWidth(), 1, nullptr, &X::getOfflineReason, nullptr, nullptr, nullptr,
     &X::driveOtherDomain},
    {kDriveControllersCaption, fullWidth(), 0, nullptr, &X::getMaSCSIId},
};

}  // namespace

// ---- rules ---------------------------------------------------------------------------

const char* genReportsDriveNLibrary::driveColour(const DriveInfo& d) {
    // The first match wins, so an unusable drive keeps this colour whatever its flag, media or
    // jobs say.
    if (!d.usable()) return "#FF99CC";
    if (d.flags & 0x100) return "#FFCC99";
    if (d.mediaId <= 0) return "#CCFFFF";
    // The empty test has to come first, because front() on an empty vector is undefined. A first
    // job id of 0 counts as no job.
    if (d.jobIds.empty() || d.jobIds.front() == 0) return "#CC99FF";
    // What remains is a usable drive without the 0x100 flag, with media loaded and a first job id
    // other than 0.
    return "#CCFFCC";
}

// Turns a stored address into display text, with the outcome decided by the parsed bus number.
// Name "A", bus 0, target 3 and lun 1 give "A:0:3:1". A bus of -2 selects the fallback when there
// is one, and any other negative bus, including the initial -1, gives N/A.
std::string genReportsDriveNLibrary::parseScsiID(const std::string& address, const std::string& fallback) {
    int port = -1, bus = -1, target = -1, lun = -1;
    std::string name;
    YVMMdriveInfo::ParseScsiAddress(address, port, name, bus, target, lun);
    if (bus >= 0) return name + ":" + std::to_string(bus) + ":" + std::to_string(target) + ":" + std::to_string(lun);
    if (bus == -2 && !fallback.empty()) return fallback;
    if (m_notAvailable.empty()) m_notAvailable = locText(0x3D000171);
    return m_notAvailable;
}

bool genReportsDriveNLibrary::otherDomainDrive(int driveId) {
    return otherDomainOf(driveId, m_domainDrive, m_domainDriveAnswer, &genReportBase::isExternalHivecellByDriveId);
}

bool genReportsDriveNLibrary::driveOtherDomain(const DriveColumn& /*c*/, const DriveInfo& d, RptCell& cell) {
    // On false the cell is left untouched; it is replaced only for a drive of another domain.
    if (!otherDomainDrive(d.driveId)) return false;
    // N/A in the row and in delimited text; no full-width row in HTML.
    cell = RptCell::notAvailable();
    return true;
}

// ---- getters -------------------------------------------------------------------------

RptCell genReportsDriveNLibrary::getDrive(const DriveInfo& d) { return RptCell::value(d.driveName); }

RptCell genReportsDriveNLibrary::getModel(const DriveInfo& d) { return RptCell::value(d.vendor + " " + d.product); }

RptCell genReportsDriveNLibrary::getVersion(const DriveInfo& d) { return RptCell::value(d.firmwareRevision); }

RptCell genReportsDriveNLibrary::getJobId(const DriveInfo& d) {
    if (d.jobIds.empty()) return na();
    std::string text;
    for (int id : d.jobIds) {
        // The comma goes before every id but the first, so jobs 12 and 15 read "12,15".
        if (!text.empty()) text += ",";
        text += std::to_string(id);
    }
    return RptCell::value(text);
}

RptCell genReportsDriveNLibrary::getMedia(const DriveInfo& d) {
    // The label counts only with a positive media id; without one the cell gets an empty string,
    // even if the record still holds a label.
    return RptCell::value(d.mediaId > 0 ? d.mediaLabel : std::string());
}

RptCell genReportsDriveNLibrary::getLastCleanTime(const DriveInfo& d) {
    // A time below 1 means no recorded cleaning and shows N/A, not a date at the start of the
    // epoch.
    if (d.lastCleanTime < 1) return na();
    char buffer[1024];
    return RptCell::value(getTimeStr(buffer, static_cast<long>(d.lastCleanTime)));
}

RptCell genReportsDriveNLibrary::getStatus(const DriveInfo& d) {
    // Usability is tested before the 0x100 flag, the same order as in driveColour, so the status
    // text and the row colour agree.
    if (!d.usable()) return msg(0x3D000230);
    return msg((d.flags & 0x100) ? 0x3D000615 : 0x3D00022F);
}

RptCell genReportsDriveNLibrary::getEnabled(const DriveInfo& d) { return msg(d.enabled ? 0x3D00018A : 0x3D00018B); }

RptCell genReportsDriveNLibrary::getOdometer(const DriveInfo& d) {
    const int* o = d.odometer;
    // The caption takes the counters in the order 2, 3, 0, 1, 4, 5, not in array order. The last
    // two are divided by 60 and truncated: 150 becomes 2 and 59 becomes 0.
    return RptCell::value(locTextArgs(0x3D000369, {std::to_string(o[2]), std::to_string(o[3]), std::to_string(o[0]),
                                                   std::to_string(o[1]), std::to_string(o[4] / 60),
                                                   std::to_string(o[5] / 60)}));
}

RptCell genReportsDriveNLibrary::getOfflineReason(const DriveInfo& d) {
    htmlMarkup cell = underlined(kOfflineReasonCaption);
    // A usable drive has no reason to look up, so its row shows the label followed by N/A.
    if (d.usable()) {
        if (m_notAvailable.empty()) m_notAvailable = locText(0x3D000171);
        cell.appendText(m_notAvailable);
        return RptCell::markup(cell);
    }
    YVMMDBbase mb;
    std::string text;
    int code = 0;
    mb.getDriveOfflineString(d.offlineReason, text, code, static_cast<int>(getLocaleId()));
    cell.appendText(reasonText(text));
    return RptCell::markup(cell);
}

RptCell genReportsDriveNLibrary::getMaSCSIId(const DriveInfo& d) {
    static const char* const fn = "genReportsDriveNLibrary::getDriveSCSIId";
    htmlMarkup cell = underlined(kDriveControllersCaption);
    RptGetDriveControllersByDriveId rec(nullptr);
    rec.setIsolationType(4);
    rec.setValues(d.driveId);
    RptGetDriveControllersByDriveId_t* row = rec.getDataPtr();
    std::string text;
    int rows = 0;
    const int rc = yvdbrow::forEachRow(rec, row, [&] {
        if (!m_seen.client(row->o_clientId)) return;
        // Only controllers the user may see are counted, so a hidden first controller leaves no
        // stray "; " at the start. An active one gets "**" after its name, as in "ma1** (A:0:3:1):
        // " followed by its access state.
        if (++rows > 1) text += "; ";
        text += row->o_clientName;
        if (row->o_DriveControllerActive) text += "**";
        text += " (" + parseScsiID(row->o_SCSIId, row->o_AccessPath) + "): ";
        text += locText(row->o_DriveAccessible ? 0x3D00054C : 0x3D00054D);
    });
    // Checked once after the loop, so a failed visibility check is noted once for the drive and
    // not once per controller.
    if (m_seen.failed())
        noteLookupError("controller visibility", fn,
                        "Could not check which controllers user [" + std::to_string(getUserId()) + "] may see.");
    if (rc != 0) {
        // Not read: N/A in place of the controllers (also after rows read
        // before the error), and the report ends with 3.
        noteLookupError("drive controllers", fn,
                        "getDriveCntrlInfo failed for drive [" + std::to_string(d.driveId) + "-" + d.driveName +
                            "]: " + rec.getErrorStr(rc) + ".");
        text.clear();
    }
    // No controller (or none read): N/A.
    if (text.empty()) {
        // A drive whose controllers are all hidden from the user also ends here, since hidden rows
        // add no text.
        if (m_notAvailable.empty()) m_notAvailable = locText(0x3D000171);
        text = m_notAvailable;
    }
    cell.appendText(text);
    return RptCell::markup(cell);
}

// ---- writing -------------------------------------------------------------------------

void genReportsDriveNLibrary::writeDriveCaptions() {
    // No row is started here: in delimited text these captions continue the header line that
    // insertNonMagLibInfo left open after the library's captions.
    RptColumnTable<X, DriveInfo> table(*this, aDrive);
    table.writeHeader(false);
}

// Writes one library with its drives. In HTML the library row comes once, above the drives; in
// delimited text it is repeated before each drive, whose fields complete the open line.
void genReportsDriveNLibrary::insertDriveDetails(const TapeRow& row, int span) {
    static const char* const fn = "genReportsDriveNLibrary::insertDriveDetails";
    if (row.o_libId < 0) return;
    const bool text = isReportText();
    if (!text) insertTapeLibDetails(row, span);
    YVMMDBInfoForRpt mm;
    const bool read = mm.getDriveListByLibId(row.o_libId, &m_drives);
    RptColumnTable<X, DriveInfo> table(*this, aDrive);
    // A failed read and an empty list give the same output, but only the failed read is noted as
    // an error.
    if (!read || m_drives.empty()) {
        if (!read) noteLookupError("drive list", fn, mm.lastErrorText());
        EvDebug().debugLvl(6, fn, "getDriveListByLibId failed for library [%d].", row.o_libId);
        if (text) {
            insertTapeLibDetails(row, span);
            if (m_notAvailable.empty()) m_notAvailable = locText(0x3D000171);
            // The count comes from the column table, so the line keeps as many fields as a real
            // drive line when aDrive changes. endRow then closes the line that the library fields
            // left open.
            for (int i = 0; i < table.fields(); ++i) insertData(m_notAvailable.c_str(), "#FFFFFF", "LEFT");
            endRow();
        }
        return;
    }
    // HTML repeats the drive header under each library that has drives; delimited text already has
    // its drive captions in the single header line.
    if (!text) {
        startRow(kHeaderColour);
        table.writeHeader(false);
    }
    for (const DriveInfo& d : m_drives) {
        if (text) insertTapeLibDetails(row, span);
        table.writeRow(d, driveColour(d));
    }
}
