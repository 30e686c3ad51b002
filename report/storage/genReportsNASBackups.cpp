// The NAS backup report (report type 7770).
#include "genReportsNASBackups.h"

#include <string>

#include "Db/Cursor/GetVolumeAndFileMarkerForArchFile.h"
#include "Db/Proc/RptNASClients.h"
#include "Db/Tbl/archFile.h"
#include "EvDebug.h"
#include "report/history/backup_summary/YVMMDBInfoForRpt.h"
#include "rptReportRegistry.h"

namespace {

constexpr const char* kRowColour = "#FFCC99";
constexpr const char* kNoticeColour = "#FF3366";
constexpr uint32_t kNoData = 0x230001E2;
constexpr int kColumns = 8;

// Captions in column order (the backup time has an id of its own here).
constexpr uint32_t kCaptions[kColumns] = {0x3D00007B, 0x3D0000AF, 0x3D0000B8, 0x3D0000B9,
                                          0x3D00E706, 0x3D0000BB, 0x3D000073, 0x3D0000BD};

// The report-type table builds this class for 7770.
const RptReportRegistration kRegistration("genReportsNASBackups",
                                          [](unsigned long long /*reportType*/, unsigned long long jobId)
                                              -> genReportBase* { return new genReportsNASBackups(jobId); });

}  // namespace

genReportsNASBackups::genReportsNASBackups(unsigned long long jobId)
    : genReportBase(7770, static_cast<unsigned long>(jobId)) {
    (void)kRegistration;
}

genReportsNASBackups::~genReportsNASBackups() = default;

std::string genReportsNASBackups::optionText() const {
    return "job " + std::to_string(getJobId()) + ", format " + std::to_string(getFormat());
}

int32_t genReportsNASBackups::generateReport() {
    static const char* const fn = "genReportsNASBackups::generateReport";
    int jobId = 0;
    if (!selectionJobId(fn, "RptNASClients", jobId)) return GEN_REP_FAILURE;
    insertRptHeader();
    int result = generateData();
    // The writer leaves the notes out after no data; the page still ends
    // after the no-data line (a restricted user meets it when none of the
    // archive files is his).
    if (result == GEN_REP_NO_DATA && isReportHTML()) htmlEndPage();
    insertNotes(0, nullptr);
    // A chunk or bar-code lookup that met a database error: the report
    // holds what could be read and is no success.
    if (result == GEN_REP_SUCCESS && hasDatabaseError()) result = GEN_REP_DB_ERROR;
    if (result == GEN_REP_SUCCESS && hasWriteError()) return GEN_REP_FILE_ERROR;
    return result;
}

int genReportsNASBackups::generateData() {
    static const char* const fn = "genReportsNASBackups::generateData";
    int jobId = 0;
    if (!selectionJobId(fn, "RptNASClients", jobId)) return GEN_REP_FAILURE;
    RptNASClients rec(nullptr);
    rec.setValues(jobId);
    RptNASClients_t* row = rec.getDataPtr();
    int rows = 0;
    std::string copyName;
    char level[1024];
    const int rc = yvdbrow::forEachRow(rec, row, [&] {
        if (++rows == 1) {
            startTable();
            for (uint32_t caption : kCaptions) insertTableHeader(caption, 1, 1);
            endRow();
        }
        // The procedure leaves the names of a policy the user may not see
        // (with its copies) empty: the policy reads hidden, the copy that
        // with its kind ("(primary copy)", "(secondary copy 2)"), so that
        // the rows of two copies stay two groups.
        bool answered = true;
        const std::string policy = policyText(*row, answered);
        // A policy that cannot be read says nothing of its copies either.
        const std::string copy =
            answered ? nameCell(NamedKind::Copy, row->o_StoragePolicyCopyId, row->o_StoragePolicyCopyName, fn)
                     : policy;
        // A group per copy name as the cell shows it: a row whose name
        // differs from the group's (exact bytes) opens a group, drawn with
        // a rule along its top (insertEmptyRow); a file of no copy is in no
        // group.
        const std::string group = row->o_StoragePolicyCopyId > 0 ? copy : std::string();
        if (copyName.empty()) {
            copyName = group;
        } else if (copyName != group) {
            // HTML only: in delimited text the copy field tells the groups
            // apart, and a blank line would end the table for a reader.
            if (!isReportText()) insertEmptyRow(kColumns, nullptr);
            copyName = group;
        }
        // A row of its own in HTML (a new line starts one in text).
        if (!isReportText()) startRow(kRowColour);
        insertData(policy.c_str(), kRowColour, "LEFT", 1, 1, false, false, nullptr);
        insertData(copy.c_str(), kRowColour, "LEFT", 1, 1, false, false, nullptr);
        insertData(row->o_clientName, kRowColour, "LEFT", 1, 1, false, false, nullptr);
        insertData(row->o_archFileName, kRowColour, "LEFT", 1, 1, false, false, nullptr);
        insertTime(row->o_backupTime, kRowColour, "LEFT", 1, 1);
        insertData(getBkpLevel(level, sizeof level, static_cast<unsigned long long>(row->o_backupLevel), 0, 0),
                   kRowColour, "LEFT", 1, 1, false, false, nullptr);
        getBarCodeNFileMark(row->o_archFileId, row->o_hivecellId);
        endRow();
    });
    int result = GEN_REP_SUCCESS;
    if (rc != 0) {
        EvDebug().debugLvl(6, fn, "Problem reading from Cursor rptNASClients with option [%s], error [%s]",
                           optionText().c_str(), rec.getErrorStr(rc));
        result = GEN_REP_DB_ERROR;
    } else if (rows == 0) {
        EvDebug().debugLvl(6, fn, "No row returned for option [%s] in rptNASClients", optionText().c_str());
        htmlInsertMessage(locText(kNoData).c_str(), kNoticeColour);
        setRetStatus(GEN_REP_NO_DATA);
        result = GEN_REP_NO_DATA;
    }
    // Only a table that was started is ended.
    if (rows > 0) endTable();
    return result;
}

std::string genReportsNASBackups::policyText(const RptNASClients_t& row, bool& answered) {
    static const char* const fn = "genReportsNASBackups::policyText";
    // The procedure gives the name of a policy the user may see; where it
    // left the name out, the archive file's policy decides the cell.
    if (row.o_StoragePolicyName[0]) return row.o_StoragePolicyName;
    ArchFile file(nullptr);
    file.setWhere("id = ? AND hiveCellId = ?");
    file.setWhereValues({DBBindValue::ofInt(row.o_archFileId), DBBindValue::ofInt(row.o_hivecellId)});
    long long policyId = 0;
    int found = 0;
    const int rc = yvdbrow::forEachRow(file, file.getDataPtr(), [&] {
        if (found++ == 0) policyId = file.getDataPtr()->archGroupId;
    });
    if (rc != 0 || found == 0) {
        // Unanswered: the name stays hidden and the report is no success.
        answered = false;
        noteLookupError("archive file storage policy", fn,
                        "The storage policy of archive file [" + std::to_string(row.o_archFileId) + ":" +
                            std::to_string(row.o_hivecellId) + "] cannot be read: " +
                            (rc != 0 ? std::string(file.getErrorStr(rc)) : std::string("no such archive file")));
        return hiddenNameText();
    }
    return nameCell(NamedKind::StoragePolicy, policyId, "", fn);
}

void genReportsNASBackups::getBarCodeNFileMark(int archFileId, int hiveCellId) {
    static const char* const fn = "genReportsNASBackups::getBarCodeNFileMark";
    const bool text = isReportText();
    htmlMarkup codes, marks;
    GetVolumeAndFileMarkerForArchFile rec(nullptr);
    rec.setValues(archFileId, hiveCellId);
    GetVolumeAndFileMarkerForArchFile_t* row = rec.getDataPtr();
    YVMMDBInfoForRpt mm;
    std::string barcode;
    int rows = 0;
    const int rc = yvdbrow::forEachRow(rec, row, [&] {
        if (++rows > 1 && text) {
            codes.appendRaw("", "; ");
            marks.appendRaw("", "; ");
        }
        if (mm.getMediaBarCodeByVolumeId(row->volumeId, barcode)) {
            // Each chunk's medium by the media rule, a line of its own beside
            // its file marker.
            codes.appendText(mediaListAsSeen(barcode, fn));
        } else {
            if (mm.lastError() != 0)
                noteLookupError("media bar code", fn, mm.lastErrorText());
            else  // a medium without a bar code: nothing to show, no fault
                EvDebug().debugLvl(6, fn, "No media bar code for volume ID [%d].", row->volumeId);
            // HTML: a blank entry that keeps its line; text: an empty entry.
            codes.appendRaw("&nbsp;", "");
        }
        marks.appendText(std::to_string(row->fileMarkerNo));
        if (!text) {
            codes.appendRaw("<BR>", "");
            marks.appendRaw("<BR>", "");
        }
    });
    if (rc != 0) {
        EvDebug().debugLvl(6, fn, "Problem reading from Cursor, error [%s]", rec.getErrorStr(rc));
        noteLookupError("archive file chunks", fn,
                        "The chunks of archive file [" + std::to_string(archFileId) + "] cannot be read: " +
                            rec.getErrorStr(rc));
    } else if (rows == 0) {
        EvDebug().debugLvl(6, fn, "No row returned for archFile [%d]", archFileId);
    }
    // An archive file without media (no chunk read, no bar code) reads N/A
    // on the page as in delimited text.
    const htmlMarkup notAvailable = htmlMarkup::text(locText(0x3D000171));
    auto shown = [&](const htmlMarkup& m) -> const htmlMarkup& {
        return m.plain().find_first_not_of(" \t\r\n;") == std::string::npos ? notAvailable : m;
    };
    insertData(shown(codes), kRowColour, "LEFT", 1, 1, false, nullptr);
    insertData(shown(marks), kRowColour, "LEFT", 1, 1, false, nullptr);
}
