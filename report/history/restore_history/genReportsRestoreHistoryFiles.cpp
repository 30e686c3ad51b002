// The restore history report's per-job additions: the restored and failed
// file lists fetched through the report-information client, and the table
// of replicated virtual machines of report type 8014.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "EvDebug.h"
#include "genReportsRestoreHistory.h"
#include "rptValueText.h"

using R = genReportsRestoreHistory;

namespace {

constexpr uint64_t kFailedFilesFlag = 0x20000ULL;
// This is bit 33, so the report flags have to be kept in 64 bits for the test to work. It is
// independent of the failed-files bit: one, both or neither may be set.
constexpr uint64_t kRestoredFilesFlag = 0x200000000ULL;
constexpr const char* kWhite = "#FFFFFF";

// The agent types whose list has the headline 0x3D000283. Agent type 3 is not among them:
// getRestoreFileList treats it apart as typeB, with its own headline.
bool isTypeA(int appType) { return appType == 2 || appType == 22 || appType == 23 || appType == 80 || appType == 128; }

// The real path of an existing entry, or "" when it cannot be resolved.
std::string realPathOf(const std::string& path) {
    // realpath writes into a buffer given by the caller and expects room for PATH_MAX bytes.
    char buffer[PATH_MAX];
    // A resolved path is absolute and so has at least one character, which leaves the empty string
    // free to mean failure.
    return ::realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

}  // namespace

// ---- file lists ----------------------------------------------------------------------

bool genReportsRestoreHistory::readListFile(const std::string& listFile, int filterWord, bool typeA,
                                            const std::string& prefix, std::vector<std::string>& lines,
                                            bool* filterFailed) {
    // Cleared before the first return, so it becomes true in one case alone: the file passed the
    // checks but getRestoreFileFilter failed. Callers use it to choose between the texts
    // 0x3D000172 and 0x3D000284.
    if (filterFailed) *filterFailed = false;
    if (listFile.empty() || !m_workFolderMade || !m_reportInfoServer) return false;
    // Only a plain file inside this report's work folder is read, never
    // through a link, and only for reading.
    const std::string folder = realPathOf(m_remoteFileDir);
    const std::string file = realPathOf(listFile);
    // The slash is part of the comparison so that a sibling folder does not match. With folder
    // "/w/r1", the file "/w/r1/a" passes, while "/w/r10/a" is refused because its sixth character
    // is 0 and not a slash. The length test also refuses the folder itself.
    if (folder.empty() || file.size() <= folder.size() + 1 || file.compare(0, folder.size() + 1, folder + "/") != 0)
        return false;
    // O_NOFOLLOW makes the open fail when the last part of the path is a link, and O_NONBLOCK
    // keeps a named pipe without a writer from holding up the report.
    const int fd = ::open(listFile.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    // The answer is kept in a variable so that the descriptor is closed whichever way the test
    // ends. Directories, devices and pipes fail it.
    const bool plain = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    if (!plain) return false;
    if (!m_reportInfoServer->getRestoreFileFilter(filterWord, listFile.c_str(), lines, typeA, prefix.c_str())) {
        if (filterFailed) *filterFailed = true;
        return false;
    }
    return true;
}

// One list block: the headline, then one line per entry (after the list
// mark in HTML, on its own line in delimited text), or the not-available
// texts of a list that could not be read or filtered.
htmlMarkup genReportsRestoreHistory::restoreFileBlock(const std::string& listFile, const std::string& text, bool typeA,
                                                      bool typeB, int listKind) {
    const uint64_t flags = getReportFlags();
    const bool restored = (flags & kRestoredFilesFlag) != 0;
    const bool failed = (flags & kFailedFilesFlag) != 0;
    char headline[rptvt::kTextBufSize];
    // Stays 0 unless the block has to pick one kind of entry out of a mixed list.
    int filterWord = 0;
    if (typeA) {
        getSubtitledStr(headline, 0x3D000283u, false, false);
    } else if (typeB) {
        getSubtitledStr(headline, 0x3D000D1Eu, false, false);
    } else {
        std::string label = locText(0x3D0001F8);
        // A listKind of 1 or 2 says that the file already holds one kind of entry, so the label
        // names the kind and filterWord stays 0. With 0 the report flags decide.
        if (listKind == 1) {
            // A list fetched as the restored files alone: its own label once.
            label += " - " + locText(0x3D000103);
        } else if (listKind == 2) {
            label += " - " + locText(0x3D000102);
        } else if (restored != failed) {
            // Exactly one flag is set here: restored files give filter 3, failed files give 4, and
            // the label names the same kind. With both flags set the list goes unfiltered under
            // the bare label.
            filterWord = restored ? 3 : 4;
            label += " - " + locText(restored ? 0x3D000103 : 0x3D000102);
        }
        getSubtitledStr(headline, label.c_str(), false, false);
    }
    const bool text_ = isReportText();
    htmlMarkup block = htmlMarkup::raw(headline, headline);
    // Delimited text: the list is part of one field, its entries separated
    // by "; " after the caption (an entry may hold blanks itself, so a
    // blank cannot tell two entries from one).
    bool first = true;
    // Adds one entry to the block. Entries a and b make " a; b" after the caption in delimited
    // text. In HTML the list mark goes in raw and the entry is escaped, as file names are data.
    auto line = [&](const std::string& entry) {
        if (text_)
            block.appendRaw("", (first ? " " : "; ") + entry);
        else
            block.appendRaw(m_listMark).appendText(entry);
        first = false;
    };
    // A text given by the caller takes the place of the file. With neither, as after a fetch that
    // left the path empty, the line says that the list is not available.
    if (!text.empty() || listFile.empty()) {
        if (!text.empty())
            line(text);
        else
            line(locText(0x3D000284));
        return block;
    }
    std::vector<std::string> entries;
    bool filterFailed = false;
    // Types A and B are read with the same switch, though their headlines differ. A list that is
    // read but has no entries leaves the headline standing alone.
    if (readListFile(listFile, filterWord, typeA || typeB, "", entries, &filterFailed)) {
        for (const std::string& e : entries) line(e);
    } else {
        line(locText(filterFailed ? 0x3D000172 : 0x3D000284));
    }
    return block;
}

RptCell genReportsRestoreHistory::getRestoreFileList(const RptRstHistoryInfo_t& row) {
    static const char* const fn = "genReportsRestoreHistory::getRestoreFileList";
    const uint64_t flags = getReportFlags();
    const bool restored = (flags & kRestoredFilesFlag) != 0;
    const bool failed = (flags & kFailedFilesFlag) != 0;
    // Without a wanted kind of file, or without a positive job id, there is no cell and nothing is
    // fetched.
    if ((!restored && !failed) || row.o_jobId <= 0) return RptCell::notAvailable();

    // Operation type 29 shows the single path of the row and needs no list file.
    if (row.o_optype == 29) {
        // Status 1 counts as restored and any higher status as failed, and the matching flag must
        // be set. Status 1 with only the failed flag gives the not-available text, and so does
        // status 0 with any flags.
        const bool shown = (restored && row.o_status == 1) || (failed && row.o_status > 0 && row.o_status != 1);
        return RptCell::markup(restoreFileBlock("", shown ? row.o_path : naText(), false, false, 0));
    }
    const bool typeA = isTypeA(row.o_appType);
    const bool typeB = row.o_appType == 3;
    char path[1024];
    if (row.o_appType == 84 || row.o_appType == 107) {
        // The work folder has to be there before the lists are fetched, because readListFile
        // accepts nothing from outside it.
        prepareWorkFolder(fn, false);
        htmlMarkup lists;
        if (restored) {
            path[0] = '\0';
            m_reportInfoServer->getFLRRstJobFiles(row.o_srcClientId, row.o_jobId, false, path);
            lists.append(restoreFileBlock(path, "", typeA, typeB, 1));
        }
        if (failed) {
            // The separator is needed only when the restored list stands before this one. In
            // delimited text it keeps both lists in one field.
            if (restored && isReportText()) lists.appendRaw("", "; ");
            if (restored && !isReportText()) lists.appendRaw("<BR>");
            // Cleared again for the second fetch: if that call wrote nothing, the path of the
            // restored list would still be here and would be shown under the failed label.
            path[0] = '\0';
            m_reportInfoServer->getFLRRstJobFiles(row.o_srcClientId, row.o_jobId, true, path);
            lists.append(restoreFileBlock(path, "", typeA, typeB, 2));
        }
        return RptCell::markup(lists);
    }
    // The other agent types have one list for both kinds, hence listKind 0 below. Without a client
    // the path stays empty and the block reads not available.
    path[0] = '\0';
    if (m_reportInfoServer)
        m_reportInfoServer->getJobInfo(2, row.o_jobId, path, false, row.o_hivecellId, row.o_destClientId, row.o_appType,
                                       0, 0);
    return RptCell::markup(restoreFileBlock(path, "", typeA, typeB, 0));
}

// Gives the bare lines, without headline or filter. A list that cannot be read still leaves one
// line that says so.
void genReportsRestoreHistory::insertRestoreFiles(const std::string& listFile, std::vector<std::string>& lines,
                                                  bool typeA) {
    bool filterFailed = false;
    if (!readListFile(listFile, 0, typeA, "", lines, &filterFailed))
        lines.push_back(locText(filterFailed ? 0x3D000172 : 0x3D000284));
}

// ---- replicated machines (8014) -------------------------------------------------------

namespace {

using VM = RptReplicationVMsForJob_t;
using VMColumn = RptColumn<genReportsRestoreHistory, VM>;

constexpr RptColumnLayout left() { return {0, "LEFT", 1, false, false}; }
constexpr RptColumnLayout right() { return {0, "RIGHT", 1, false, false}; }

// The headers and the rows are both made from this table, so they keep the same order. The title
// in insertReplicationVMInfo spans 14 columns, the number of entries here, and has to change with
// it.
const VMColumn kVmColumns[] = {
    {0x3D000DE2, left(), 0, nullptr, &R::vmSourceVM, nullptr, nullptr},
    {0x3D000DE3, left(), 0, nullptr, &R::vmDestinationVM, nullptr, nullptr},
    {0x3D000C81, left(), 0, nullptr, &R::vmHost, nullptr, nullptr},
    {0x3D000065, left(), 0, nullptr, &R::vmStatus, nullptr, nullptr},
    {0x3D00027E, left(), 0, nullptr, &R::vmFailureReason, nullptr, nullptr},
    {0x3D000C80, left(), 0, nullptr, &R::vmAgent, nullptr, nullptr},
    {0x3D000DE4, left(), 0, nullptr, &R::vmToolsVersion, nullptr, nullptr},
    {0x3D000B7A, left(), 0, nullptr, &R::vmTransportMode, nullptr, nullptr},
    {0x3D000DE5, left(), 0, nullptr, &R::vmPowerStatus, nullptr, nullptr},
    {0x3D000DE6, right(), 0, nullptr, &R::vmRestoredSize, nullptr, nullptr},
    {0x3D000DF7, left(), 0, nullptr, &R::vmSyncStatus, nullptr, nullptr},
    {0x3D000DF8, left(), 0, nullptr, &R::vmLastSyncedBackupJob, nullptr, nullptr},
    {0x3D000E28, left(), 0, nullptr, &R::vmFailoverStatus, nullptr, nullptr},
    {0x3D00093E, left(), 0, nullptr, &R::vmScheduleName, nullptr, nullptr},
};

}  // namespace

RptCell genReportsRestoreHistory::vmSourceVM(const VM& vm) { return RptCell::value(vm.o_vmSourceVM); }
RptCell genReportsRestoreHistory::vmDestinationVM(const VM& vm) { return RptCell::value(vm.o_vmDestinationVM); }
RptCell genReportsRestoreHistory::vmHost(const VM& vm) { return RptCell::value(vm.o_vmHost); }

RptCell genReportsRestoreHistory::vmStatus(const VM& vm) {
    // Indexed by o_vmStatus, so the order of the ids matters: status 2 reads as 0x3D000A89. The
    // range test has to come before the lookup.
    static const uint32_t kIds[] = {0x3D00023C, 0x3D000243, 0x3D000A89, 0x3D000A8B, 0x3D000236};
    // An unknown status is not available.
    if (vm.o_vmStatus < 0 || vm.o_vmStatus > 4) return RptCell::notAvailable();
    return RptCell::value(locText(kIds[vm.o_vmStatus]));
}

RptCell genReportsRestoreHistory::vmFailureReason(const VM& vm) { return RptCell::value(vm.o_vmFailureReason); }
RptCell genReportsRestoreHistory::vmAgent(const VM& vm) { return RptCell::value(vm.o_vmAgent); }
RptCell genReportsRestoreHistory::vmToolsVersion(const VM& vm) { return RptCell::value(vm.o_vmToolsVersion); }
RptCell genReportsRestoreHistory::vmTransportMode(const VM& vm) { return RptCell::value(vm.o_vmTransportMode); }

RptCell genReportsRestoreHistory::vmPowerStatus(const VM& vm) {
    // Not known, powered on, powered off, suspended: the machine's own
    // power words, never a job's or an update's status.
    static const uint32_t kIds[] = {0x3D000BF6, 0x3D00FB70, 0x3D00FB71, 0x3D00FB72};
    const int s = vm.o_vmPowerStatus;
    // A value outside 0 to 3 reads as not known, the same as 0, whereas vmStatus gives no cell for
    // an unknown value.
    return RptCell::value(locText(s >= 0 && s <= 3 ? kIds[s] : 0x3D000BF6));
}

RptCell genReportsRestoreHistory::vmRestoredSize(const VM& vm) {
    char buffer[1100];
    return RptCell::value(getSizeStr(buffer, vm.o_vmRestoredSize, sizeCellUnit()));
}

RptCell genReportsRestoreHistory::vmSyncStatus(const VM& vm) {
    const int s = vm.o_syncStatus;
    // The ids run on without gaps: status 0 is 0x3D000DF9 and status 8 is 0x3D000E01. The id after
    // those, 0x3D000E02, serves any other value.
    return RptCell::value(locText(s >= 0 && s <= 8 ? 0x3D000DF9u + static_cast<uint32_t>(s) : 0x3D000E02u));
}

RptCell genReportsRestoreHistory::vmLastSyncedBackupJob(const VM& vm) {
    // Job 0 means that there is none, so the cell is left empty and shows no 0.
    return RptCell::value(vm.o_lastSyncedBackupJob != 0 ? std::to_string(vm.o_lastSyncedBackupJob) : std::string());
}

RptCell genReportsRestoreHistory::vmFailoverStatus(const VM& vm) {
    const long long s = vm.o_failoverStatus;
    // Built like vmSyncStatus on another run of ids, 0x022A1B42 to 0x022A1B4A. The range is tested
    // on the full 64-bit value, before the cast could cut it down.
    return RptCell::value(locText(s >= 0 && s <= 8 ? 0x022A1B42u + static_cast<uint32_t>(s) : 0x3D000173u));
}

RptCell genReportsRestoreHistory::vmScheduleName(const VM& vm) { return RptCell::value(vm.o_scheduleName); }

int genReportsRestoreHistory::insertReplicationVMInfo(int jobId) {
    static const char* const fn = "insertReplicationVMInfo";
    RptReplicationVMsForJob rec(nullptr);
    // The getters read through this one pointer, whose contents change from row to row, so nothing
    // may keep it for later rows.
    VM* vm = rec.getDataPtr();
    rec.setValues(jobId);
    RptColumnTable<genReportsRestoreHistory, VM> table(*this, kVmColumns);
    int rows = 0;
    const bool nested = getFormat() != 3;
    const int rc = yvdbrow::forEachRow(rec, vm, [&] {
        // True for the first row alone. Opening the table here, and not before the loop, leaves no
        // empty table for a job without machines.
        if (rows++ == 0) {
            // The machines' own table in a row across the job table.
            // The condensed layout has no job table to hold it: the
            // machines' table stands on its own there.
            if (nested) insertSpanningRowStart("", kWhite, m_columnCount > 0 ? m_columnCount : 1);
            insertTableTitle(0x3D000DE7, 14);
            startRow(nullptr);
            for (const VMColumn& c : kVmColumns) {
                // The size column is the exception: its caption also names the unit.
                if (c.captionId != 0x3D000DE6) {
                    insertTableHeader(c.captionId, 1, 1);
                    continue;
                }
                // Indexed by the unit option: 2 gives " (GB)", 4 gives " (Bytes)". A value outside
                // 1 to 5 adds nothing to the caption.
                static const char* const kUnits[] = {"", " (MB)", " (GB)", " (KB)", " (Bytes)", " (TB)"};
                const long unit = optionSizeUnit();
                const std::string caption = locText(0x3D000DE6) + (unit >= 1 && unit <= 5 ? kUnits[unit] : "");
                insertTableHeader(caption.c_str(), 1, 1);
            }
            endRow();
        }
        table.writeRow(*vm, kWhite);
    });
    // Runs before the error test, because a read that fails midway may already have opened the
    // table. The closing order is the reverse of the opening: first the machines' table, then the
    // row around it.
    if (rows > 0) {
        endTable();
        if (nested) insertSpanningRowEnd();
    }
    // An error outweighs the rows already written: they stay in the report, but the caller gets
    // the error code.
    if (rc != 0) {
        noteLookupError("replicated machines", fn,
                        std::string("Error fetching info. Error [") + logValue(rec.getErrorStr(rc)) + "]");
        return GEN_REP_DB_ERROR;
    }
    return rows > 0 ? GEN_REP_SUCCESS : GEN_REP_NO_DATA;
}
