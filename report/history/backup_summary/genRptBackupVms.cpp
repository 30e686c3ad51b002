// The virtual machines of virtualization jobs (agent type 106): the
// per-job machine section (HTML cell with summary and table, one text
// line), the per-job and the document XML elements, the status texts and
// colours, and the counts from the machine attributes.
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "Db/Proc/rptGetBackupVms.h"
#include "Db/Tbl/APP_VMProp.h"
#include "Db/Tbl/JMMorvaneUpdateStatus.h"
#include "EvDebug.h"
#include "YVPlatformInfo.h"
#include "YvFileOpen.h"
#include "YvPortability.h"
#include "genReportsBackupHistory.h"
#include "genRptXML.h"
#include "rptCriteria.h"

namespace {

// Text id shown in place of a value the machine's instance type does not have; used by both tables
// and the XML.
constexpr uint32_t kNotApplicableId = 0x3D000BF6;
// Bit of getReportFlags() that gates the failure reasons: the spanning row in HTML, the extra
// column of the delimited table and failureReason in the document XML.
constexpr uint64_t kFailureReasonBit = 0x40000ULL;

// A heap text of the machine row: empty when missing.
std::string heap(const char* text) { return text ? text : ""; }

// One status: the id of its localized text and the HTML background colour of its row.
struct VmStatusText {
    uint32_t id;
    const char* colour;
};
// Indexed by o_vmStatus, so the order of the entries is the meaning: status 1 picks the second
// pair, with #FF3366. Inserting or moving an entry shifts the text and colour of the statuses
// behind it.
const VmStatusText kVmStatus[] = {{0x3D00023C, "#CCFFCC"}, {0x3D000243, "#FF3366"}, {0x3D000A89, "#66ABDD"},
                                  {0x3D00023D, "#FFCC99"}, {0x3D000236, "#CC99FF"}, {0x3D000237, "#FFFFFF"},
                                  {0x3D000242, "#FFFFFF"}, {0x3D000235, "#FFFFFF"}, {0x3D000F18, "#FFFFFF"},
                                  {0x3D000F17, "#CCCCCC"}, {0x3D000E32, "#FFFFFF"}};

// Guards the index into kVmStatus. The table has 11 entries, so 0 to 10 pass; -1 and 11 fail and
// make the callers use their fallback text or colour.
bool vmStatusKnown(int status) {
    return status >= 0 && status < static_cast<int>(sizeof kVmStatus / sizeof kVmStatus[0]);
}

// The leading decimal number of an attribute value; 0 without digits.
long long leadingNumber(const char* text) {
    // strtoll sets errno on a range error but does not clear it on success, so a value left by an
    // earlier call would turn a good number into 0.
    errno = 0;
    const long long v = std::strtoll(text, nullptr, 10);
    // "12abc" gives 12; a number too large for long long sets ERANGE and gives 0 instead of the
    // clamped limit.
    return errno == 0 ? v : 0;
}

}  // namespace

// ---- machine list and attributes ---------------------------------------------------

int genReportsBackupHistory::forEachVm(const RptBkpHistoryInfo_t& row,
                                       const std::function<void(const RptGetBackupVms_t&)>& each) {
    // Reads the machines of one job and hands each to the callback. The reference passed points
    // into the local record, so a callback that wants to keep data has to copy it before it
    // returns.
    int reportJob = 0;
    // The error code, rather than 0, keeps callers that test for rc == 0 and an empty list from
    // printing "no machines" when the list was not read at all.
    if (!selectionJobId("genReportsBackupHistory::forEachVm", "RptGetBackupVms", reportJob)) return DB_ERR_EXECUTE;
    RptGetBackupVms rec(nullptr);
    rec.setIsolationType(4);
    rec.setValues(reportJob, row.o_jobId, row.o_hivecellId);
    const int rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] { each(*rec.getDataPtr()); });
    // A list that could not be read leaves the report incomplete (status 3).
    if (rc != 0)
        noteLookupError("protected machines", "genReportsBackupHistory::forEachVm",
                        "Error fetching protected VMs list for job id [" + std::to_string(row.o_jobId) + "]. Error[" +
                            logValue(rec.getErrorStr(rc)) + "]");
    // The error is already noted here, so callers need the code only to choose their output and
    // must not report it again.
    return rc;
}

// Shared by the attribute reads and the update-status read, so that a failed count is recorded
// under the caller's name with the job id.
void genReportsBackupHistory::noteVmCountError(const char* fn, int jobId, const char* error) {
    noteLookupError("virtual machine counts", fn,
                    "Error fetching VM client List for Job [" + std::to_string(jobId) + "]. Error [" +
                        logValue(error) + "]");
}

// The switch for machine output: the per-job cell, the document XML list and the table after the
// job table all ask here first.
bool genReportsBackupHistory::vmOptionOn() const { return columnSwitch(31); }

// Passes the value of each attribute row with this name, for this job, to the callback. A failed
// read is noted and not returned, so the caller goes on with what it has counted so far.
void genReportsBackupHistory::countVmAttributes(const RptBkpHistoryInfo_t& row, const char* name,
                                                const std::function<void(const char*)>& each, const char* fn) {
    APP_VMProp rec(nullptr);
    rec.setWhere("(jobId = ?) AND (hiveCellId = ?) AND (attrName = ?)");
    // The values are bound in the order of the question marks in the where clause above; keep both
    // in step.
    rec.setWhereValues(
        {DBBindValue::ofInt(row.o_jobId), DBBindValue::ofInt(row.o_hivecellId), DBBindValue::ofText(name)});
    const int rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] { each(rec.getDataPtr()->attrVal); });
    if (rc != 0) noteVmCountError(fn, row.o_jobId, rec.getErrorStr(rc));
}

genReportsBackupHistory::VmCounts genReportsBackupHistory::vmStatusCounts(const RptBkpHistoryInfo_t& row,
                                                                          const char* fn) {
    // Counts from the vmStatus attributes first and falls back to the update-status rows when
    // there are none. Both ways fill the same slots, so the HTML and XML summaries need not know
    // the source.
    VmCounts counts;
    // Records that a row was seen, whatever its value. The fallback depends on this and not on the
    // total, and it must not run after attributes were found or machines would be counted twice.
    bool any = false;
    countVmAttributes(
        row, "vmStatus",
        [&](const char* value) {
            any = true;
            ++counts.total;
            const long long status = leadingNumber(value);
            // A status outside 0 to 4 raises the total but no slot, which keeps the index in
            // range. Values "0", "3" and "7" add 3 to the total and 1 each to slots 0 and 3.
            if (status >= 0 && status <= 4) ++counts.status[status];
        },
        fn);
    if (any) return counts;
    // No status attribute: the update-status rows of the job.
    JMMorvaneUpdateStatus rec(nullptr);
    rec.setWhere("(jobId = ?) AND (hiveCellId = ?)");
    rec.setWhereValues({DBBindValue::ofInt(row.o_jobId), DBBindValue::ofInt(row.o_hivecellId)});
    const int rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] {
        ++counts.total;
        const int status = rec.getDataPtr()->status;
        // This table numbers its statuses differently: 1 goes to slot 0, 2 to slot 1 and 3 to slot
        // 3. Other values raise just the total, so slots 2 and 4 get nothing from this source.
        if (status == 1) ++counts.status[0];
        if (status == 2) ++counts.status[1];
        if (status == 3) ++counts.status[3];
    });
    if (rc != 0) noteVmCountError(fn, row.o_jobId, rec.getErrorStr(rc));
    return counts;
}

// ---- texts and colours -------------------------------------------------------------

std::string genReportsBackupHistory::getVmStatus(const RptGetBackupVms_t& vm, const RptBkpHistoryInfo_t& row) {
    char text[1024];
    // Makes the buffer a valid empty string before fillStatus gets it.
    text[0] = '\0';
    // A job status of 2 or 4 overrides whatever the machine row says. getVmStatusColor tests in
    // the same order, so text and colour agree; change both together.
    if (row.o_status == 2 || row.o_status == 4) {
        fillStatus(row.o_status, text, sizeof text, false, true);
        return text;
    }
    // For type 1 rows o_vmStatus is read on the job status scale, through fillStatus, and not as
    // an index into kVmStatus.
    if (vm.o_type == 1) {
        fillStatus(vm.o_vmStatus, text, sizeof text, false, true);
        return text;
    }
    // Status 10 still finds its entry in the table; 11 or a negative value gets the fallback text.
    return locText(vmStatusKnown(vm.o_vmStatus) ? kVmStatus[vm.o_vmStatus].id : 0x3D000173);
}

std::string genReportsBackupHistory::getVmStatusColor(const RptGetBackupVms_t& vm, const RptBkpHistoryInfo_t& row) {
    char colour[1024];
    colour[0] = '\0';
    // Same precedence as getVmStatus: job status 2 or 4, then type 1 rows, then the machine's own
    // status.
    if (row.o_status == 2 || row.o_status == 4) return getHtmlColorByStatus(row.o_status, colour, false);
    if (vm.o_type == 1) return getHtmlColorByStatus(vm.o_vmStatus, colour, false);
    // An unknown status gives white, which several known entries use as well, so the colour alone
    // does not identify a status.
    return vmStatusKnown(vm.o_vmStatus) ? kVmStatus[vm.o_vmStatus].colour : "#FFFFFF";
}

std::string genReportsBackupHistory::getVmBackupType(const RptGetBackupVms_t& vm, const RptBkpHistoryInfo_t& row) {
    // Type 1 rows, operation type 59 and a backup type of 0 show "not applicable"; a type other
    // than 0, 1 or 2 falls through to an empty text.
    if (row.o_opType == 59 || vm.o_type == 1 || vm.o_vmBackupType == 0) return naText();
    return vm.o_vmBackupType == 1 ? locText(0x3D000B7F) : vm.o_vmBackupType == 2 ? locText(0x3D000B80) : "";
}

std::string genReportsBackupHistory::getHWVersion(const RptGetBackupVms_t& vm) {
    return vm.o_type == 1 ? naText() : std::string(vm.o_vmHardwareVersion);
}

std::string genReportsBackupHistory::getOS(const RptGetBackupVms_t& vm) {
    return vm.o_type == 1 ? naText() : std::string(vm.o_operatingSystem);
}

std::string genReportsBackupHistory::getTransportMode(const RptGetBackupVms_t& vm, const RptBkpHistoryInfo_t& row) {
    return vm.o_type == 1 || row.o_opType == 59 ? naText() : std::string(vm.o_vmTransportMode);
}

std::string genReportsBackupHistory::getCBTStatus(const RptGetBackupVms_t& vm, const RptBkpHistoryInfo_t& row) {
    return vm.o_type == 1 || row.o_opType == 59 ? naText() : std::string(vm.o_vmCBTStatus);
}

std::string genReportsBackupHistory::getAppAwareStatus(const RptGetBackupVms_t& vm, const RptBkpHistoryInfo_t& row) {
    if (vm.o_type == 1) return naText();
    // The reverse of the transport mode and CBT rules: operation type 59 is one of the two, with
    // 4, that do show a value here.
    return row.o_opType == 59 || row.o_opType == 4 ? heap(vm.o_appAwareStatus) : naText();
}

std::string genReportsBackupHistory::getArchivingStatus(const RptGetBackupVms_t& vm) {
    // The codes 5, 6, 8 and 9 are the ones vmSummaryMarkup counts; a machine with another code has
    // an empty cell.
    switch (vm.o_vmStubStatus) {
        case 5: return locText(0x3D000D23);
        case 8: return locText(0x3D000D24);
        case 6: return locText(0x3D000D25);
        case 9: return locText(0x3D000D26);
        default: return "";
    }
}

std::string genReportsBackupHistory::poweredOffText(const RptGetBackupVms_t& vm) {
    return locText(vm.o_poweredOff ? 0x3D00018A : 0x3D00018B);
}

// ---- the per-job section -------------------------------------------------------------

std::vector<genReportsBackupHistory::VmCellText> genReportsBackupHistory::vmCells(const RptGetBackupVms_t& vm,
                                                                                  const RptBkpHistoryInfo_t& row,
                                                                                  int instanceType, bool text) {
    // Builds the cells of one machine in display order, for the text line and for the HTML table.
    // Header and data rows both come from here, which keeps their columns alike.
    const bool t101 = instanceType == 101;
    const bool t101or102 = isOneOf(instanceType, {101, 102});
    const bool cbt = isOneOf(instanceType, {101, 102, 401, 402, 601});
    const bool t7717 = getType() == 7717;
    // Text output passes unit 0 to sizeText; HTML uses the unit chosen for the report's cells.
    const int unit = text ? 0 : sizeCellUnit();
    // One buffer serves both times: add takes its value as a std::string, so the first time is
    // copied before the second call overwrites the buffer.
    char time[1024];
    std::vector<VmCellText> cells;
    int slot = 0;  // the column's place in the full list of columns
    auto add = [&](uint32_t header, bool shown, std::string value, bool right = false) {
        // The slot advances for hidden columns too, so a column has the same number for every
        // instance type. The hardware version is slot 11 and the operating system slot 12, even
        // for type 601, which has no slot 11 cell.
        ++slot;
        if (shown) cells.push_back({slot, header, std::move(value), right});
    };
    add(text ? 0x3D000B37 : 0x3D000B59, true, vm.o_vmName);
    add(0x3D000C81, true, heap(vm.o_host));
    // The header wording depends on the instance type, while the slot and the value do not.
    add(t101 ? 0x3D000C80 : 0x3D000D5F, true, vm.o_proxyAgent);
    add(0x3D000065, true, getVmStatus(vm, row));
    add(0x3D000B7C, true, sizeText(vm.o_vmSize, unit), true);
    add(0x3D000B2D, true, sizeText(vm.o_usedSpace, unit), true);
    add(0x3D000C82, true, sizeText(vm.o_guestSize, unit), true);
    add(0x3D000B7D, true, getTimeStr(time, vm.o_vmBkpStartTime));
    add(0x3D000B7E, true, getTimeStr(time, vm.o_vmBkpEndTime));
    add(t101 ? 0x3D000C83 : 0x3D000C84, true, heap(vm.o_toolsVersion));
    add(0x3D000B78, t101, getHWVersion(vm));
    add(0x3D000B81, true, getOS(vm));
    add(0x3D000B79, t101or102, getVmBackupType(vm, row));
    // The transport mode has two slots because its place differs: before the CBT status in text,
    // after the application-aware status in HTML. The two conditions exclude each other, so one
    // output never shows both.
    add(0x3D000B7A, text && t101, vm.o_vmTransportMode);
    add(0x3D000B7B, cbt, getCBTStatus(vm, row));
    add(0x3D000E2A, t101or102, getAppAwareStatus(vm, row));
    add(0x3D000B7A, !text && t101, getTransportMode(vm, row));
    // Type 301 machines show the host a second time, under a header of its own.
    add(0x3D000E27, instanceType == 301, heap(vm.o_host));
    add(0x3D000C40, t7717, getArchivingStatus(vm));
    add(0x3D000D27, t7717, poweredOffText(vm));
    add(0x3D000B8A, true, heap(vm.o_owners));
    // Text lines carry the reason as a last cell. In HTML the caller writes it as a row of its own
    // below the machine.
    add(0x3D00027E, text, heap(vm.o_failureReason));
    return cells;
}

htmlMarkup genReportsBackupHistory::vmSummaryMarkup(const RptBkpHistoryInfo_t& row) {
    static const char* const fn = "genReportsBackupHistory::insertVMSummaryInfo";
    const bool t7717 = getType() == 7717;
    // Indexed directly by the status code, hence ten entries although just 5, 6, 8 and 9 are
    // counted.
    long long stub[10] = {0};
    long long savings = 0;
    if (t7717) {
        countVmAttributes(
            row, "vmStubStatus",
            [&](const char* value) {
                const long long s = leadingNumber(value);
                // The test also protects the array: a code outside the four would otherwise index
                // past its end or below its start.
                if (s == 5 || s == 6 || s == 8 || s == 9) ++stub[s];
            },
            fn);
        savings = getTotalSpaceSavingsPerSubclient(row);
    }
    // A failed read inside these helpers is noted and leaves a smaller count or 0, so the summary
    // is written in any case.
    const VmCounts counts = vmStatusCounts(row, fn);
    const long long poweredOff = getPoweredOffVMsCountByJob(row);
    htmlMarkup out = htmlMarkup::raw("<BR><STRONG>", " ");
    // Puts one value into its localized sentence and writes it as a line of the list; a null list
    // mark is replaced by an empty one.
    auto bullet = [&](uint32_t id, const std::string& value) {
        out.appendRaw(m_listMark ? m_listMark : "", " ")
            .append(dataMarkup(locTextArgs(id, {value})))
            .appendRaw("<BR>", " ");
    };
    // The three lines after the total cover slots 0, 1 and 3. Machines in slots 2 or 4, or with a
    // status outside the slots, are in the total alone, so the lines need not add up to it.
    bullet(0x3D000B84, std::to_string(counts.total));
    bullet(0x3D000B85, std::to_string(counts.status[0]));
    bullet(0x3D000B87, std::to_string(counts.status[1]));
    bullet(0x3D000B88, std::to_string(counts.status[3]));
    if (t7717) {
        bullet(0x3D000D28, std::to_string(stub[5]));
        bullet(0x3D000D29, std::to_string(stub[8]));
        bullet(0x3D000D2D, sizeText(row.o_stubSize, 0));
        bullet(0x3D000D2F, sizeText(savings, 0));
        bullet(0x3D000D2A, std::to_string(stub[6]));
        bullet(0x3D000D2B, std::to_string(stub[9]));
    }
    bullet(0x3D000D2E, std::to_string(poweredOff));
    out.appendRaw("</STRONG>", "");
    return out;
}

long long genReportsBackupHistory::getTotalSpaceSavingsPerSubclient(const RptBkpHistoryInfo_t& row) {
    // Adds up the guest sizes of the machines whose vmStubStatus in this same job is '5'. The
    // subquery finds those machines by VMclientId, and the outer query reads their vmGuestSize
    // rows.
    APP_VMProp rec(nullptr);
    rec.setWhere(
        "(jobId = ?) AND (hiveCellId = ?) AND (attrName = ?) AND VMclientId IN (SELECT VMclientId FROM APP_VMProp "
        "WHERE jobId = ? AND hiveCellId = ? AND attrName = ? AND attrVal = '5')");
    // Six values for six question marks: job, cell and attribute name for the outer query, then
    // the same three for the subquery.
    rec.setWhereValues({DBBindValue::ofInt(row.o_jobId), DBBindValue::ofInt(row.o_hivecellId),
                        DBBindValue::ofText("vmGuestSize"), DBBindValue::ofInt(row.o_jobId),
                        DBBindValue::ofInt(row.o_hivecellId), DBBindValue::ofText("vmStubStatus")});
    unsigned long long total = 0;
    const int rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] {
        // Decimal, "0x" hexadecimal or leading-zero octal.
        total += std::strtoull(rec.getDataPtr()->attrVal, nullptr, 0);
    });
    if (rc != 0) {
        noteVmCountError("getTotalSpaceSavingsPerSubclient", row.o_jobId, rec.getErrorStr(rc));
        // A sum broken off by an error would look like a real saving, so it is dropped and 0 is
        // returned.
        return 0;
    }
    return static_cast<long long>(total);
}

long long genReportsBackupHistory::getPoweredOffVMsCountByJob(const RptBkpHistoryInfo_t& row) {
    // Lets the database count the rows instead of walking them; the where clause admits just the
    // value '1'.
    APP_VMProp rec(nullptr);
    rec.setWhere("(jobId = ?) AND (hiveCellId = ?) AND (attrName = ?) AND (attrVal = '1')");
    rec.setWhereValues({DBBindValue::ofInt(row.o_jobId), DBBindValue::ofInt(row.o_hivecellId),
                        DBBindValue::ofText("vmIsPoweredOffByCurrJob")});
    long count = 0;
    const int rc = rec.getRowsInTable(&count, true);
    if (rc != 0) {
        noteLookupError("virtual machine counts", "getPoweredOffVMsCountByJob",
                        "Failed to get powered off VMs count. JobId [" + std::to_string(row.o_jobId) +
                            "], HiveCellId [" + std::to_string(row.o_hivecellId) + "]. Error [" +
                            logValue(rec.getErrorStr(rc)) + "]");
        // The error is noted above, so the 0 shown in the summary comes with a record that the
        // count failed.
        return 0;
    }
    return count;
}

RptCell genReportsBackupHistory::getVMSpecDetails_V10(const RptBkpHistoryInfo_t& row, const char* /*colour*/) {
    static const char* const fn = "genReportsBackupHistory::getVMSpecDetails";
    // Jobs of another agent type, or the option being off, leave an empty cell and no database
    // read takes place.
    if (row.o_appType != 106 || !vmOptionOn()) return noneCell();
    const bool text = isReportText();
    const bool collapsible = optionNumber("option35") != 0;
    // Text reports need a second switch, m_includeProtectedVMTable, besides the machine option.
    if (text && !m_includeProtectedVMTable) return noneCell();
    EvDebug log;
    const std::string caption = locText(0x3D000B5A);
    // Set by a row of type 3, which is a marker and not a machine. It ends the listing and selects
    // the message shown when no machine was listed.
    bool kind3 = false;
    int listed = 0;
    if (text) {
        // This local string hides the method subtitle() within the text branch; the HTML branch
        // below calls the method.
        const std::string subtitle = "(" + caption + ") ";
        std::string line = subtitle;
        const int rc = forEachVm(row, [&](const RptGetBackupVms_t& vm) {
            // The callback returns nothing and so cannot stop the walk; rows after the marker are
            // skipped here.
            if (kind3) return;
            if (vm.o_type == 3) {
                kind3 = true;
                return;
            }
            ++listed;
            // Each machine starts with the caption again, which separates it from the one before
            // on the single long line.
            line += subtitle;
            for (const VmCellText& c : vmCells(vm, row, vm.o_instanceType, true))
                line += locText(c.header) + " [" + c.value + "] ";
        });
        // Both tests are needed: with rc != 0 the list is unknown rather than empty, and the
        // "none" message would be wrong.
        if (rc == 0 && listed == 0) {
            line += locText(kind3 ? 0x3D000D30 : 0x3D000B5B);
            log.debugLvl(6, fn, "No row found for jobId [%d] in RptGetBackupVms", row.o_jobId);
        }
        return textCell(line);
    }
    htmlMarkup out = subtitle(0x3D000B5A, false, collapsible);
    htmlMarkup table;
    // Filled from the first machine and then used for every row, which fixes the column count of
    // the whole table.
    std::vector<int> headerSlots;  // the header's columns, by their place in the full list
    const uint64_t flags = getReportFlags();
    const int rc = forEachVm(row, [&](const RptGetBackupVms_t& vm) {
        if (kind3) return;
        if (vm.o_type == 3) {
            kind3 = true;
            return;
        }
        // Summary, table start and header wait for the first machine, so a job without machines
        // gets just the message table below.
        if (++listed == 1) {
            out.append(vmSummaryMarkup(row));
            table.appendRaw("<table border=\"1\" cellpadding=\"4\" cellspacing=\"0\"><tr>");
            // The first machine's instance type decides the header. If it is 601, a later 101
            // machine has no hardware version column to appear in.
            for (const VmCellText& c : vmCells(vm, row, vm.o_instanceType, false)) {
                table.appendRaw("<td bgcolor=\"#CCCCCC\" align=\"LEFT\"><font size=2>")
                    .append(dataMarkup(locText(c.header)))
                    .appendRaw("</font></td>");
                headerSlots.push_back(c.slot);
            }
            table.appendRaw("</tr>");
        }
        // Every row has the header's columns; a cell that the machine's own
        // instance type does not have shows "not applicable".
        const std::string colour = getVmStatusColor(vm, row);
        const std::vector<VmCellText> own = vmCells(vm, row, vm.o_instanceType, false);
        table.appendRaw("<tr bgcolor=\"" + htmlEscapeData(colour) + "\">");
        // Cells are matched by slot and not by position. With a header from type 101, a 601
        // machine lacks slots 11, 13, 16 and 17, and those cells read "not applicable" while the
        // others stay under their own header.
        for (const int slot : headerSlots) {
            const VmCellText* cell = nullptr;
            for (const VmCellText& c : own)
                if (c.slot == slot) cell = &c;
            table
                .appendRaw(std::string("<td bgcolor=\"") + htmlEscapeData(colour) + "\" align=\"" +
                           (cell && cell->right ? "RIGHT" : "LEFT") + "\"><font size=2>")
                .append(dataMarkup(cell ? cell->value : locText(kNotApplicableId)))
                .appendRaw("</font></td>");
        }
        table.appendRaw("</tr>");
        const std::string reason = heap(vm.o_failureReason);
        // The reason spans as many columns as the header has and repeats the machine's colour, so
        // it reads as part of the row above.
        if (!reason.empty() && (flags & kFailureReasonBit))
            table
                .appendRaw("<tr><td colspan=" + std::to_string(headerSlots.size()) + " bgcolor=\"" +
                           htmlEscapeData(colour) + "\" align=\"LEFT\"><font size=2>")
                .append(subtitle(0x3D00027E, false, false))
                .append(dataMarkup(reason))
                .appendRaw("</font></td></tr>");
    });
    // The table was opened with the first machine, so it is closed and attached on the same
    // condition, even when the read failed later on.
    if (listed > 0) {
        table.appendRaw("</table>");
        out.append(table);
    }
    if (rc == 0 && listed == 0) {
        out.appendRaw(
               "<table border=\"1\" cellpadding=\"4\" cellspacing=\"0\"><tr><td colspan=3 bgcolor=\"#FFFFFF\"><font "
               "size=2>")
            .append(dataMarkup(locText(kind3 ? 0x3D000D30 : 0x3D000B5B)))
            .appendRaw("</font></td></tr></table>");
        log.debugLvl(6, fn, "No row found for jobId [%d] in RptGetBackupVms", row.o_jobId);
    }
    // A collapsible sub-title's hidden block ends with the cell.
    return detailCell(out.html());
}

// ---- XML -------------------------------------------------------------------------------

void genReportsBackupHistory::fillVmDetails(const RptGetBackupVms_t& vm, const RptBkpHistoryInfo_t& row,
                                            CNMessageBase& details, bool document) {
    // Fills one machine element for both XML forms. With document set it is an entry of the
    // document-wide list, otherwise of a job's own element; the two forms differ in which instance
    // types have a value.
    const int it = vm.o_instanceType;
    const std::string na = locText(kNotApplicableId);
    char time[1024];
    details.setString("name", vm.o_vmName);
    details.setString("status", getVmStatus(vm, row));
    details.setString("size", sizeText(vm.o_vmSize, 0));
    details.setString("usedSpace", sizeText(vm.o_usedSpace, 0));
    details.setString("startTime", getTimeStr(time, vm.o_vmBkpStartTime));
    details.setString("endTime", getTimeStr(time, vm.o_vmBkpEndTime));
    // Outside type 101 the document form writes "not applicable", while the per-job form leaves
    // the field out.
    if (it == 101)
        details.setString("hardwareVersion", vm.o_vmHardwareVersion);
    else if (document)
        details.setString("hardwareVersion", na);
    details.setString("operatingSystem", getOS(vm));
    details.setString("backupType", isOneOf(it, {101, 102}) ? getVmBackupType(vm, row) : na);
    // Type 102 has a transport mode in the document form but "not applicable" in the per-job form.
    details.setString("transportMode",
                      (document ? isOneOf(it, {101, 102}) : it == 101) ? getTransportMode(vm, row) : na);
    // Here the per-job form is the wider one: types 401 and 402 show their CBT status there and
    // "not applicable" in the document form.
    details.setString("cbtStatus", (document ? isOneOf(it, {101, 102}) : isOneOf(it, {101, 102, 401, 402}))
                                       ? getCBTStatus(vm, row)
                                       : na);
    details.setString("owners", heap(vm.o_owners));
    // The per-job form writes the reason, possibly empty, whatever the flags say; the document
    // form needs the failure-reason bit.
    if (!document || (getReportFlags() & kFailureReasonBit))
        details.setString("failureReason", heap(vm.o_failureReason));
    details.setString("guestSize", sizeText(vm.o_guestSize, 0));
    details.setString("toolsVersion", heap(vm.o_toolsVersion));
    details.setString("poweredOff", poweredOffText(vm));
    details.setString("host", heap(vm.o_host));
    details.setString("proxy", vm.o_proxyAgent);
}

void genReportsBackupHistory::getVMSpecDetailsXML_V10(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    // Checks the agent type alone; vmOptionOn() is not asked in this method.
    if (row.o_appType != 106) return;
    CNMessageBase* vmDetails = job.object("vmSpecDetails");
    if (!vmDetails) return;
    // Counted separately from the machine list below, so the summary stands even if that list
    // cannot be read.
    const VmCounts counts = vmStatusCounts(row, "genReportsBackupHistory::insertVMSummaryInfoXML");
    CNMessageBase* summary = vmDetails->object("summary");
    if (summary) {
        // Names the slots of VmCounts: 0 completed, 1 failed, 2 partly successful, 3 completed
        // with errors, 4 not started. Slots 2 and 4 are filled from vmStatus attributes alone.
        summary->setInt64("completed", counts.status[0]);
        summary->setInt64("completedWithErrors", counts.status[3]);
        summary->setInt64("failed", counts.status[1]);
        summary->setInt64("notStarted", counts.status[4]);
        summary->setInt64("partlySuccessful", counts.status[2]);
    }
    // A list that could not be read is recorded by forEachVm.
    (void)forEachVm(row, [&](const RptGetBackupVms_t& vm) {
        if (CNMessageBase* details = vmDetails->addObject("machines")) fillVmDetails(vm, row, *details, false);
    });
}

void genReportsBackupHistory::forEachReportVm(
    const char* fn,
    const std::function<void(const RptBkpHistoryInfo_t&, const RptGetBackupVms_t&)>& each) {
    // Runs the report's history query again and reads the machine list of each virtualization job
    // inside that walk, so machines come out grouped by job in history order.
    RptBkpHistoryInfo again(nullptr);
    again.setIsolationType(4);
    int reportJob = 0;
    // Without the report job id there is nothing to bind, so the callback is not called and the
    // caller's list stays empty.
    if (!selectionJobId(fn, "RptBkpHistoryInfo", reportJob)) return;
    again.setValues(reportJob);
    // Points into the record that the walk refills, so the row passed on is valid during the
    // callback alone.
    const RptBkpHistoryInfo_t* row = again.getDataPtr();
    const int walk = yvdbrow::forEachRow(again, again.getDataPtr(), [&] {
        // Rows with a type of 1 or more are summary rows and have no machines of their own.
        if (row->o_type >= 1 || row->o_appType != 106) return;
        // A list that could not be read is recorded by forEachVm.
        (void)forEachVm(*row, [&](const RptGetBackupVms_t& vm) {
            // Marker rows of type 3 are left out here, so the callers see real machines and need
            // no test of their own.
            if (vm.o_type != 3) each(*row, vm);
        });
    });
    if (walk != 0)
        noteLookupError("protected machines", fn,
                        "Error fetching backup history list for task [" + std::to_string(genReportBase::getJobId()) +
                            "]. Error [" + logValue(again.getErrorStr(walk)) + "]");
}

void genReportsBackupHistory::insertVMSpecDetailsXml() {
    // Collects the machines of all jobs in one message and writes it once. With the option off the
    // message is still written, without machines.
    CNMessageBase machines(61, 45);
    if (vmOptionOn())
        forEachReportVm("genReportsBackupHistory::getVMSpecDetailsXML",
                        [&](const RptBkpHistoryInfo_t& row, const RptGetBackupVms_t& vm) {
                            if (CNMessageBase* details = machines.addObject("machines"))
                                fillVmDetails(vm, row, *details, true);
                        });
    writeXmlFragment(machines);
}

// ---- the protected-machine table after the job table -------------------------------

int genReportsBackupHistory::getVMSpecDetails() {
    static const char* const fn = "genReportsBackupHistory::getVMSpecDetails";
    if (!vmOptionOn()) return 0;
    const bool text = isReportText();
    const bool t7717 = getType() == 7717;
    const bool reasons = (getReportFlags() & kFailureReasonBit) != 0;
    // 17 headers from the list plus the owners make 18; type 7717 adds two more. A change to the
    // headers has to be repeated here, since the title and the spanning reason row use this width.
    const int columns = t7717 ? 20 : 18;
    const std::string na = locText(kNotApplicableId);
    bool open = false;
    // Run for the first machine, so a report without machines gets neither title nor header. The
    // order here must match the order of the insert calls for the data row.
    auto header = [&] {
        insertTableTitle(0x3D000B5A, columns);
        open = true;
        startRow(nullptr);
        static const uint32_t kHeaders[] = {0x3D000074, 0x3D000B59, 0x3D000C80, 0x3D000065, 0x3D000B7C, 0x3D000B2D,
                                            0x3D000C82, 0x3D000B7D, 0x3D000B7E, 0x3D000E2F, 0x3D000B78, 0x3D000B81,
                                            0x3D000B79, 0x3D000B7A, 0x3D000B7B, 0x3D000E2A, 0x3D000E27};
        for (uint32_t id : kHeaders) insertTableHeader(id, 1, 1);
        if (t7717) {
            insertTableHeader(0x3D000C40, 1, 1);
            insertTableHeader(0x3D000D27, 1, 1);
        }
        insertTableHeader(0x3D000B8A, 1, 1);
        if (text && reasons) insertTableHeader(0x3D00027E, 1, 1);
        endRow();
    };
    forEachReportVm(fn, [&](const RptBkpHistoryInfo_t& row, const RptGetBackupVms_t& vm) {
        if (!open) header();
        const std::string colour = getVmStatusColor(vm, row);
        // Points into colour, which lives until the end of this callback and so outlasts the calls
        // that use it.
        const char* c = colour.c_str();
        const int it = vm.o_instanceType;
        const bool t101or102 = it == 101 || it == 102;
        if (!text) startRow(c);
        insertIdData(static_cast<long long>(row.o_jobId), c, "LEFT");
        insertData(vm.o_vmName, c, "LEFT");
        insertData(vm.o_proxyAgent, c, "LEFT");
        insertData(getVmStatus(vm, row).c_str(), c, "LEFT");
        insertSize(vm.o_vmSize, c, "RIGHT", 1, 1);
        insertSize(vm.o_usedSpace, c, "RIGHT", 1, 1);
        insertSize(vm.o_guestSize, c, "RIGHT", 1, 1);
        insertTime(vm.o_vmBkpStartTime, c, "LEFT", 1, 1);
        insertTime(vm.o_vmBkpEndTime, c, "LEFT", 1, 1);
        insertData(heap(vm.o_toolsVersion).c_str(), c, "LEFT");
        // The columns are fixed for the whole table, so a value the instance type does not have is
        // replaced by "not applicable" instead of being left out.
        insertData((it == 101 ? getHWVersion(vm) : na).c_str(), c, "LEFT");
        insertData(getOS(vm).c_str(), c, "LEFT");
        insertData((t101or102 ? getVmBackupType(vm, row) : na).c_str(), c, "LEFT");
        insertData((t101or102 ? getTransportMode(vm, row) : na).c_str(), c, "LEFT");
        insertData((t101or102 ? getCBTStatus(vm, row) : na).c_str(), c, "LEFT");
        insertData((t101or102 ? getAppAwareStatus(vm, row) : na).c_str(), c, "LEFT");
        // Every machine's host is known to the job, not only a type 301
        // machine's: the per-job section names it in every format, so the
        // table does too.
        insertData((vm.o_host && *vm.o_host ? heap(vm.o_host) : na).c_str(), c, "LEFT");
        // The two extra cells stand between host and owners, as in the header.
        if (t7717) {
            insertData(getArchivingStatus(vm).c_str(), c, "LEFT");
            insertData(poweredOffText(vm).c_str(), c, "LEFT");
        }
        insertData(heap(vm.o_owners).c_str(), c, "LEFT");
        const std::string reason = heap(vm.o_failureReason);
        // In delimited text the reason column is in every row (empty
        // when there is none), as in the header.
        if (text && reasons) insertData(reason.c_str(), "#FFFFFF", "LEFT");
        endRow();
        // HTML shows the reason in a row of its own, and just for machines that have one, so it
        // follows endRow().
        if (!text && reasons && !reason.empty())
            insertDetailSpanningRow(detailLabel(0x3D00027E, false, false) + detailData(reason), c, columns, false);
    });
    // The table is open only if at least one machine was written.
    if (open) endTable();
    return 0;
}

// ---- the failed-machine list ------------------------------------------------------------

std::string genReportsBackupHistory::failedVmListFolder() {
    // The "Reports" folder below the software directory that belongs to the current focus.
    YVPI_PlatformBase platformBase;
    platformBase.setFocus(YVPI_Focus::getFocus());
    return platform::joinPath(platformBase.getSoftwareDirectory(), "Reports");
}

// Writes the machines with status 1 or 3 to a new file and returns its name in path. 1 means the
// list was read to its end, even if no machine qualified and the file is empty; 0 means there is
// no usable result.
int genReportsBackupHistory::getFailedVMsForVSABackup(const RptBkpHistoryInfo_t& row, char* path) {
    static const char* const fn = "getFailedVMsForVSABackup";
    EvDebug log;
    if (!path) {
        log.debugLvl(7, fn, "Invalid resultFileName for jobid [%d]", row.o_jobId);
        return 0;
    }
    // Process id, thread id and time keep parallel runs for the same job from sharing a file. Five
    // numbers of at most 20 characters and 12 fixed ones make 112, so 160 bytes hold the name
    // whole.
    char name[160];
    std::snprintf(name, sizeof name, "Job_%lld_%lld_%ld_%ld_%lld.bkp",
                  static_cast<long long>(genReportBase::getJobId()), static_cast<long long>(row.o_jobId),
                  static_cast<long>(::getpid()), static_cast<long>(::syscall(SYS_gettid)),
                  static_cast<long long>(std::time(nullptr)));
    const std::string full = platform::joinPath(failedVmListFolder(), name);
    // The path must fit the caller's buffer of 1,025 bytes whole: a cut
    // path would name another file.
    if (full.size() >= 1025) {
        // A path of 1,024 characters still fits with its terminator; from 1,025 on the caller gets
        // an empty string.
        path[0] = '\0';
        log.debugLvl(7, fn, "Failed to open Result File [%s]", logValue(full).c_str());
        return 0;
    }
    // The extra byte copies the terminating zero.
    std::memcpy(path, full.c_str(), full.size() + 1);
    // Mode 0600 limits the file with machine names and failure reasons to the account that writes
    // it.
    RptOutFile file(platform::fopenForWrite(full, platform::WriteOpen::Replace, 0600, true));
    if (!file) {
        log.debugLvl(7, fn, "Failed to open Result File [%s]", logValue(full).c_str());
        return 0;
    }
    const int rc = forEachVm(row, [&](const RptGetBackupVms_t& vm) {
        if (vm.o_vmStatus != 1 && vm.o_vmStatus != 3) return;
        // Gives lines such as "[vm01] reason"; without a reason the brackets and a blank remain.
        const std::string line = "[" + std::string(vm.o_vmName) + "] " + heap(vm.o_failureReason) + "\n";
        file.write(line);
    });
    file.close();
    // A list broken off by an error is not passed off as complete.
    if (rc != 0) return 0;
    return 1;
}
