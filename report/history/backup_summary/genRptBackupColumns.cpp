// The job-table columns of the backup job summary report: identity, status,
// time and description columns, and size, transfer and media columns.
//
// A getter returns the cell of its column: data as a value (escaped where it
// enters the document), the report's own mark-up (line breaks, superscript
// marks) through htmlMarkup, or "not available" for no text.
#include <cstdio>
#include <cstring>

#include "YVMMDBInfoForRpt.h"
#include "genReportsBackupHistory.h"
#include "rptCriteria.h"
#include "rptValueText.h"

namespace {

constexpr int kBuffer = 5000;

}  // namespace

// Ignores its row and returns the same noneCell() that other getters here return when a report
// flag or column switch leaves their column out.
RptCell genReportsBackupHistory::noText(const RptBkpHistoryInfo_t&, const char*) { return noneCell(); }

// Passes both the display name and the plain client name to the two-name version in genReportBase.
// The call is qualified because a method of the same name in this class hides the base overloads
// from plain lookup unless a using declaration brings them in.
std::string genReportsBackupHistory::getClientNameA(const RptBkpHistoryInfo_t& row) const {
    return genReportBase::getClientNameA(row.o_clientDisplayName, row.o_clientName);
}

// The mark itself passes through dataMarkup, while the brackets or tags around it go in raw. The
// mark "1 " thus reads "(1 )" in a text report and becomes a superscript in HTML. In the
// two-argument appendRaw calls the first string is the HTML form and the second the text form.
void genReportsBackupHistory::addMark(htmlMarkup& text, const std::string& mark) {
    if (isReportText())
        text.appendRaw("", "(").append(dataMarkup(mark)).appendRaw("", ")");
    else
        text.appendRaw("<SUP>").append(dataMarkup(mark)).appendRaw("</SUP>");
}

// Text reports get no separator because addMark already encloses each mark in brackets, as in
// "(a)(b)". In HTML two adjacent superscripts would run together without the comma.
void genReportsBackupHistory::addMarkSeparator(htmlMarkup& text, bool hasMark) {
    if (hasMark && !isReportText()) text.appendRaw("<SUP>, </SUP>");
}

// ---- identity --------------------------------------------------------------------

RptCell genReportsBackupHistory::getHivecell(const RptBkpHistoryInfo_t&, const char*) {
    std::string name;
    // The name is filled in by reference and does not depend on the row.
    getHSName(name);
    return textCell(name);
}

RptCell genReportsBackupHistory::getTmZone(const RptBkpHistoryInfo_t& row, const char*) {
    const char* zone = getTimeZone(row.o_clientId);
    return textCell(zone ? zone : "");
}

// Builds the cell in a fixed order: the escaped name, the mark for a row that externalCell()
// accepts, then the owners. The owners follow without a blank, for instance "clientA(owner1,
// owner2)" for the list "owner1, owner2".
RptCell genReportsBackupHistory::getClient(const RptBkpHistoryInfo_t& row, const char*) {
    htmlMarkup text = dataMarkup(getClientNameA(row));
    if (externalCell(row)) addMark(text, locText(0x3D0009A4));
    // The pointer is tested before it is read, and an empty list is skipped so that no bare "()"
    // follows the name.
    if (row.o_clientOwnersList && *row.o_clientOwnersList)
        text.append(dataMarkup(std::string("(") + row.o_clientOwnersList + ")"));
    return markupCell(text);
}

RptCell genReportsBackupHistory::getClientGroupsDetails(const RptBkpHistoryInfo_t& row, const char*) {
    if (!optionNumber("option39")) return noneCell();
    // Under grouping 18 the cell shows o_cgName in place of the o_ClientGroups list. In the other
    // groupings a null list becomes an empty cell.
    if (groupBy() == 18) return textCell(row.o_cgName);
    return textCell(row.o_ClientGroups ? row.o_ClientGroups : "");
}

RptCell genReportsBackupHistory::getAppType(const RptBkpHistoryInfo_t& row, const char*) {
    char buffer[1024];
    return textCell(getAppTypeName(buffer, sizeof buffer, row.o_appTypeName));
}

// Appends m_oracleInstances in brackets to the instance name, such as "inst (db1, db2)". That list
// is a member and not part of the row, so it has to match the row being written when this getter
// runs.
RptCell genReportsBackupHistory::getInstance(const RptBkpHistoryInfo_t& row, const char*) {
    char buffer[1024];
    std::string text =
        getInstanceName(buffer, sizeof buffer, row.o_instanceName, static_cast<unsigned long long>(row.o_appType));
    if (!m_oracleInstances.empty()) {
        text += " (";
        bool first = true;
        for (const std::string& name : m_oracleInstances) {
            if (!first) text += ", ";
            text += name;
            first = false;
        }
        text += ")";
    }
    return textCell(text);
}

RptCell genReportsBackupHistory::getBackupset(const RptBkpHistoryInfo_t& row, const char*) {
    char buffer[1024];
    return textCell(
        getBackupSetName(buffer, sizeof buffer, row.o_backupSetName, static_cast<unsigned long long>(row.o_appType)));
}

RptCell genReportsBackupHistory::getSubclient(const RptBkpHistoryInfo_t& row, const char*) {
    return textCell(row.o_subClientName);
}

// Turns a policy id and name into a cell through nameValue, with a null name passed as an empty
// string. getStoragePolicy calls it once for the data policy and once for the log policy.
RptCell genReportsBackupHistory::policyCell(int policyId, const char* name) {
    return nameValue(NamedKind::StoragePolicy, policyId, name ? name : "", "genReportsBackupHistory::policyCell");
}

RptCell genReportsBackupHistory::getStoragePolicy(const RptBkpHistoryInfo_t& row, const char*) {
    if (!(getReportFlags() & 0x10)) return noneCell();
    // Application type 107 gets the "not available" text before any policy is looked at, even if
    // the row carries policy ids.
    if (row.o_appType == 107) return textCell(naText());
    // The data policy, then the log policy where it is another.  A job of
    // no storage policy (a workflow engine's) has no value: not available,
    // in HTML as in delimited text.
    std::string text = policyCell(row.o_archGroup, row.o_archGroupName).plain();
    // Both policies are taken as plain text so that they can be compared and joined, and the
    // joined string becomes a cell once, at the end. With data policy "P1" and log policy "P1" the
    // cell reads "P1"; with log policy "P2" it holds both names.
    const std::string log = policyCell(row.o_logGroup, row.o_logGroupName).plain();
    if (!log.empty() && log != text) {
        shouldIAddComma(text);
        text += log;
    }
    if (text.empty()) return textCell(naText());
    return textCell(text);
}

// Writes the job number, then the marks that qualify it, in the order of the tests below. The
// variable "marked" records whether a mark has already been written, which decides if a later one
// needs a separator.
RptCell genReportsBackupHistory::getJobId(const RptBkpHistoryInfo_t& row, const char*) {
    if (row.o_jobId == 0) return textCell(naText());
    std::string id = std::to_string(row.o_jobId);
    // The cell name is joined to the number before escaping, so job 500 from cell X reads
    // "500(X)". It appears just for hivecell ids above 2, and not in template type 1.
    if (row.o_hivecellId > 2 && getTemplateType() != 1) {
        id += '(';
        id += row.o_cellName;
        id += ')';
    }
    htmlMarkup text = dataMarkup(id);
    bool marked = false;
    auto mark = [&](const std::string& m) {
        addMark(text, m);
        marked = true;
    };
    // These first four marks are written back to back without a separator; the two literal ones
    // bring their own trailing blank. The marks after them go through separatedMark.
    if (row.o_initFrom == 3) mark("* ");
    if (row.o_opType == 43) mark("1 ");
    if (row.o_TrueUp != 0) mark(locText(0x3D000EB4));
    if (row.o_contentIdx > 0) mark(locText(0x3D0004F0));
    // The separator must come before the mark, since mark() sets "marked". If none of the earlier
    // tests matched, the first separated mark starts without a comma.
    auto separatedMark = [&](uint32_t id) {
        addMarkSeparator(text, marked);
        mark(locText(id));
    };
    if (row.o_attributes & 0x100000) separatedMark(0x3D000520);
    if (dataStatusMarked(row)) separatedMark(0x3D000947);
    // An aged job is marked unless its status is 1 or 3. dataStatusMarked demands exactly one of
    // those two statuses, so this mark and the one before it cannot both appear on a job.
    if (row.o_agedTime > 0 && row.o_status != 1 && row.o_status != 3) separatedMark(0x3D0009EE);
    if (row.o_xmlJobInfo && *row.o_xmlJobInfo) {
        CNMessageBase info(21, 117);  // JobManager::BkpJobDetailsXml
        // A result of 0 means the XML was read. has() is asked first because the value 0 selects a
        // mark of its own, so a missing field must not be taken for 0. XML that cannot be read, or
        // a value other than 0 and 1, simply adds no mark.
        if (info.unserialize(row.o_xmlJobInfo) == 0 && info.has("copyMark")) {
            const int64_t v = info.getInt64("copyMark");
            if (v == 0) separatedMark(0x3D000990);
            if (v == 1) separatedMark(0x3D000991);
        }
    }
    // Bit 0x40 counts only while bit 0x10 is set; there it picks between two texts, and alone it
    // adds nothing.
    if (row.o_bkpAttributesEx & 0x10) separatedMark((row.o_bkpAttributesEx & 0x40) ? 0x3D000D44 : 0x3D000D43);
    return markupCell(text);
}

// The tests go from special to general: no job, then fixed texts for certain error codes, then the
// finished status, then the running state. The html argument chooses between the two forms of a
// text.
std::string genReportsBackupHistory::statusText(const RptBkpHistoryInfo_t& row, bool html) {
    if (row.o_jobId == 0) return naText();
    const int code = row.o_failureErrorCode;
    // Status -1 has a fixed text for four error codes, while status -2 has one for code 12 alone.
    // Status -2 with code 7 therefore falls through to fillStatus. These tests must stay ahead of
    // the general branch, which would otherwise take both statuses because they are not 0.
    if (row.o_status == -1 && isOneOf(code, {7, 8, 11, 12})) return locText(html ? 0x3D000E34 : 0x3D000417);
    if (row.o_status == -2 && code == 12) return locText(html ? 0x3D000E35 : 0x3D000E32);
    char buffer[1024];
    // Status 0 is the one value that leads to the running state; negative statuses count as
    // finished here.
    if (row.o_status != 0)
        fillStatus(row.o_status, buffer, sizeof buffer, html, true);
    else
        fillRunningState(row.o_state, buffer, sizeof buffer, html);
    // The std::string return type copies the text out of the local buffer before the buffer goes
    // away.
    return buffer;
}

// All three conditions must hold. With data status 2 and status 1, application type 46 is marked
// but type 45, being on the exception list, is not.
bool genReportsBackupHistory::dataStatusMarked(const RptBkpHistoryInfo_t& row) {
    return row.o_dataStatus == 2 && (row.o_status == 1 || row.o_status == 3) &&
           !isOneOf(row.o_appType, {45, 56, 57, 58, 66, 67, 68, 73, 82, 83, 89, 90});
}

RptCell genReportsBackupHistory::getStatus(const RptBkpHistoryInfo_t& row, const char*) {
    return textCell(statusText(row, !isReportText()));
}

RptCell genReportsBackupHistory::getScheduleName(const RptBkpHistoryInfo_t& row, const char*) {
    return textCell(row.o_schedName);
}

// The level text comes from getAdvBkpLevel and is escaped first; the operation type may then add
// one note and the sub-operation type another.
RptCell genReportsBackupHistory::getLevel(const RptBkpHistoryInfo_t& row, const char*) {
    char buffer[1024];
    getAdvBkpLevel(buffer, sizeof buffer, static_cast<unsigned long long>(row.o_bkpLevel),
                   static_cast<unsigned long long>(row.o_appType), static_cast<unsigned long long>(row.o_attributes),
                   row.o_opType);
    htmlMarkup text = dataMarkup(buffer);
    // A note is a line of its own in HTML; in text it is set apart from the
    // level by "; " (written right after it, "ISnapshot Backup" read as
    // one word).
    auto note = [&](const std::string& n) { text.appendRaw("<BR>", "; ").append(dataMarkup(n)); };
    const int op = row.o_opType;
    if (op == 97)
        note(locText(0x230007AC));
    else if (op == 59 && row.o_subOpType == 96)
        note(locText(0x3D000C8C));
    else if (op == 60)
        note(locText(0x3D000828));
    else if (op == 59)
        note(locText(0x3D0007D9));
    else if (op == 65)
        note(locText(0x230007EB));
    else if (op == 94)
        note("(" + locText(0x23000775) + ")");
    else if (op == 109)
        note(locText(0x23000B11));
    // Stands outside the chain, so it can add a second note: operation 65 with sub-operation 82
    // gets both.
    if (row.o_subOpType == 82) note(locText(0x3D000AA2));
    return markupCell(text);
}

// Maps scan types 1 to 4 to localized texts; any other value, 0 included, gives "not available".
RptCell genReportsBackupHistory::getScanType(const RptBkpHistoryInfo_t& row, const char*) {
    switch (row.o_scanType) {
        case 1: return textCell(locText(0x3D0004B4));
        case 2: return textCell(locText(0x3D0004B5));
        case 3: return textCell(locText(0x3D0004B6));
        case 4: return textCell(locText(0x3D000BEF));
        default: return textCell(naText());
    }
}

RptCell genReportsBackupHistory::getStartTime(const RptBkpHistoryInfo_t& row, const char*) {
    char buffer[1100];
    return textCell(getTimeStr(buffer, row.o_servStartDate));
}

RptCell genReportsBackupHistory::getWriteStartTime(const RptBkpHistoryInfo_t& row, const char*) {
    char buffer[1100];
    // A time below 1 means no write start is recorded, so the cell stays empty and no date is
    // formatted from it. getWriteEndTime follows the same rule.
    return textCell(row.o_writeStartTime < 1 ? "" : getTimeStr(buffer, row.o_writeStartTime));
}

RptCell genReportsBackupHistory::getEndTime(const RptBkpHistoryInfo_t& row, const char*) {
    // Status 0 is the running case, as in statusText. Such a job has no end yet, so the name of
    // its current phase stands in this column.
    if (row.o_status == 0) return textCell(row.o_currentPhaseName);
    char buffer[1100];
    return textCell(getTimeStr(buffer, row.o_servEndDate));
}

RptCell genReportsBackupHistory::getWriteEndTime(const RptBkpHistoryInfo_t& row, const char*) {
    char buffer[1100];
    return textCell(row.o_writeEndTime < 1 ? "" : getTimeStr(buffer, row.o_writeEndTime));
}

RptCell genReportsBackupHistory::getUser(const RptBkpHistoryInfo_t& row, const char*) {
    if (!(getReportFlags() & 0x20000000)) return noneCell();
    return textCell(userLoginAsSeen(row.o_userName, "genReportsBackupHistory::getUser").c_str());
}

// ---- descriptions ----------------------------------------------------------------

// The job description under its caption, its web addresses made links
// (HTML); in text the bare description, also when it is empty.
RptCell genReportsBackupHistory::getJobDescription(const RptBkpHistoryInfo_t& row, const char*) {
    if (!columnSwitch(19)) return noneCell();
    const std::wstring wide = row.o_jobDescription ? rptvt::utf8ToWide(row.o_jobDescription) : std::wstring();
    std::string text;
    // A null description is handed on as a null pointer, which keeps "no description" distinct
    // from an empty one. The return value tells whether anything was added; in HTML nothing added
    // means no cell text, while the text report has already returned by then.
    const bool appended = getJobDescStr(row.o_jobDescription ? wide.c_str() : nullptr, text);
    if (isReportText()) return textCell(text);
    if (!appended) return noneCell();
    // getJobDescStr escapes the description where it joins the caption.
    return RptCell::markup(htmlMarkup::raw(text));
}

// Shared by the client, agent, instance, backup set and subclient descriptions. In a text report a
// null description reads "not available" and an empty one stays an empty field; in HTML both leave
// the cell without text, so no caption stands alone. The description is escaped, and the
// underlined caption before it is written in HTML only.
RptCell genReportsBackupHistory::entityDescription(uint32_t captionId, const char* description) {
    const bool text = isReportText();
    if (!description) return text ? textCell(naText()) : noneCell();
    if (!*description) return text ? textCell("") : noneCell();
    htmlMarkup cell;
    if (!text) cell.appendRaw("<U>").append(dataMarkup(locText(captionId))).appendRaw("</U>:");
    cell.append(dataMarkup(description));
    return markupCell(cell);
}

RptCell genReportsBackupHistory::getClientDescription(const RptBkpHistoryInfo_t& row, const char*) {
    // Switch 28 governs four of the entity descriptions together.
    if (!columnSwitch(28)) return noneCell();
    return entityDescription(0x3D000A8F, row.o_clientDesc);
}

RptCell genReportsBackupHistory::getIdaDescription(const RptBkpHistoryInfo_t& row, const char*) {
    if (!columnSwitch(28)) return noneCell();
    return entityDescription(0x3D000A90, row.o_idaDesc);
}

RptCell genReportsBackupHistory::getBkpsetDescription(const RptBkpHistoryInfo_t& row, const char*) {
    if (!columnSwitch(28)) return noneCell();
    return entityDescription(0x3D000A92, row.o_bkpSetDesc);
}

RptCell genReportsBackupHistory::getInstanceDescription(const RptBkpHistoryInfo_t& row, const char*) {
    if (!columnSwitch(28)) return noneCell();
    return entityDescription(0x3D000A91, row.o_instanceDesc);
}

RptCell genReportsBackupHistory::getSubClientDescription(const RptBkpHistoryInfo_t& row, const char*) {
    // The subclient description asks the job selection for its own criterion and not column switch
    // 28.
    if (!rptcrit::counts(jobSelection(), "descriptionSwitch")) return noneCell();
    return entityDescription(0x3D000A93, row.o_subclientDesc);
}

// ---- sizes, times and counts ------------------------------------------------------

RptCell genReportsBackupHistory::getSizeOfApplication(const RptBkpHistoryInfo_t& row, const char*) {
    if (isSnapshotOnly()) return noneCell();
    // For application type 106 a negative size stands for an unknown one and must not be formatted
    // as a number.
    const std::string size =
        row.o_appType == 106 && row.o_uncompSize < 0 ? naText() : sizeText(row.o_uncompSize, sizeUnit());
    // A saving is claimed only if both sizes are positive and the compressed one is smaller. Sizes
    // 1000 and 250 go to savingPercentText, while 1000 and 1000, or a compressed size of 0, show
    // "0%". The test also keeps a zero or negative application size out of the percentage.
    const bool saved = row.o_compBkpSize > 0 && row.o_uncompSize > 0 && row.o_compBkpSize < row.o_uncompSize;
    if (isReportText()) {
        // Two fields: the size (the cell's lead field) and the saving.
        RptCell cell = textCell(saved ? savingPercentText(row.o_uncompSize, row.o_compBkpSize, "") : "0%");
        cell.withLead(size);
        return cell;
    }
    return textCell(size + (saved ? savingPercentText(row.o_uncompSize, row.o_compBkpSize, " (", ")") : " (0%)"));
}

RptCell genReportsBackupHistory::getSizeOfTransferredData(const RptBkpHistoryInfo_t& row, const char*) {
    if (isSnapshotOnly()) return noneCell();
    // Here -1 marks an unknown amount for every application type, unlike the size columns that
    // test type 106.
    if (row.o_transferredDataSize == -1) return textCell(naText());
    return textCell(sizeText(row.o_transferredDataSize, sizeUnit()));
}

RptCell genReportsBackupHistory::getSizeOnMedia(const RptBkpHistoryInfo_t& row, const char*) {
    if (isSnapshotOnly()) return noneCell();
    if (row.o_appType == 106 && row.o_sizeOnMedia < 0) return textCell(naText());
    return textCell(sizeText(row.o_sizeOnMedia, sizeUnit()));
}

RptCell genReportsBackupHistory::getSpaceSavingPercent(const RptBkpHistoryInfo_t& row, const char*) {
    // In HTML the saving goes into brackets after the size on media, with no
    // blank inside them; a text field keeps its leading blank.
    return textCell(spaceSavingText(row, isReportText() ? " " : ""));
}

// Statuses 2, 4 and 9, and an unknown media size for type 106, give "not available" before the
// sizes are compared. With an application size of 1000, a media size of 400 is passed on for a
// percentage, whereas 1000 or 1200 gives "0%", so growth is not shown as a negative saving.
std::string genReportsBackupHistory::spaceSavingText(const RptBkpHistoryInfo_t& row, const char* lead) {
    if (isOneOf(row.o_status, {2, 4, 9})) return naText();
    if (row.o_appType == 106 && row.o_sizeOnMedia < 0) return naText();
    return row.o_sizeOnMedia < row.o_uncompSize ? savingPercentText(row.o_uncompSize, row.o_sizeOnMedia, lead)
                                                : std::string("0%");
}

RptCell genReportsBackupHistory::getStubSize(const RptBkpHistoryInfo_t& row, const char*) {
    // Passes a fixed 0 where the other size columns pass sizeUnit(), so the unit chosen for the
    // report is not handed on here.
    return textCell(sizeText(row.o_stubSize, 0));
}

RptCell genReportsBackupHistory::getSizeChange(const RptBkpHistoryInfo_t& row, const char*) {
    if (isSnapshotOnly()) return noneCell();
    const bool text = isReportText();
    // -200 and -500 are signal values, not percentages, and must be caught before the number is
    // formatted. They read as "not available" with two or three asterisks, in brackets in a text
    // report. An ordinary value such as -35 becomes "-35%".
    if (row.o_percentageChange == -200) return textCell(naText() + (text ? "(**)" : "**"));
    if (row.o_percentageChange == -500) return textCell(naText() + (text ? "(***)" : "***"));
    return textCell(std::to_string(row.o_percentageChange) + "%");
}

RptCell genReportsBackupHistory::getTransferTime(const RptBkpHistoryInfo_t& row, const char*) {
    if (isSnapshotOnly()) return noneCell();
    char buffer[1100];
    return textCell(getDurationStr(buffer, row.o_bkpTime));
}

RptCell genReportsBackupHistory::getCurrentTransferTime(const RptBkpHistoryInfo_t& row, const char*) {
    if (isSnapshotOnly()) return noneCell();
    // Without a job or a running state there is no current transfer, so the field is empty but
    // still present. getCurrentThroughput applies the same test.
    if (row.o_jobId == 0 || row.o_state == 0) return textCell("");
    char buffer[1100];
    return textCell(getDurationStr(buffer, row.o_currentTime));
}

// Chooses MB or GB throughput for both the total and the current column. The flag is bit 37, so
// the report flags must be kept in 64 bits; a 32-bit copy would lose it and GB would be used
// throughout.
std::string genReportsBackupHistory::throughputText(long long bytes, int seconds) {
    char buffer[1100];
    if (getReportFlags() & 0x2000000000ULL) return getThroughputInMB(buffer, bytes, seconds);
    return getThroughputInGB(buffer, bytes, seconds);
}

RptCell genReportsBackupHistory::getThroughput(const RptBkpHistoryInfo_t& row, const char*) {
    if (isSnapshotOnly()) return noneCell();
    if (row.o_appType == 106 && row.o_uncompSize < 0) return textCell(naText());
    return textCell(throughputText(row.o_uncompSize, row.o_bkpTime));
}

RptCell genReportsBackupHistory::getCurrentThroughput(const RptBkpHistoryInfo_t& row, const char*) {
    if (isSnapshotOnly()) return noneCell();
    if (row.o_jobId == 0 || row.o_state == 0) return textCell("");
    // Uses the size and time of the current transfer, where getThroughput uses the totals of the
    // job.
    return textCell(throughputText(row.o_currentSize, row.o_currentTime));
}

RptCell genReportsBackupHistory::getObjects(const RptBkpHistoryInfo_t& row, const char*) {
    char buffer[1100];
    return textCell(getNumStr(buffer, static_cast<long long>(row.o_objects)));
}

RptCell genReportsBackupHistory::getFailedFiles(const RptBkpHistoryInfo_t& row, const char*) {
    char buffer[1100];
    // Adds the failures of the scan and of the backup: 3 and 2 give 5. The folder column does the
    // same with its own counters.
    return textCell(getNumStr(buffer, row.o_scanFileFailures + row.o_bkpFileFailures));
}

RptCell genReportsBackupHistory::getFailedFolders(const RptBkpHistoryInfo_t& row, const char*) {
    char buffer[1100];
    return textCell(getNumStr(buffer, row.o_scanFolderFailures + row.o_bkpFolderFailures));
}

// ---- destinations, media, drives, media agents -------------------------------------

RptCell genReportsBackupHistory::getKRDestination(const RptBkpHistoryInfo_t& row, const char*) {
    // Only application types 47 and 50 have this column filled; for them, a row without a valid
    // job id gives an empty cell without a lookup.
    if ((row.o_appType != 47 && row.o_appType != 50) || isSnapshotOnly()) return noneCell();
    htmlMarkup text;
    if (row.o_jobId <= 0) return markupCell(text);
    const bool html = !isReportText();
    std::vector<std::string> volumes;
    std::string error;
    const int rc = readSnapDestinations(row.o_jobId, row.o_hivecellId, volumes, error);
    for (size_t i = 0; i < volumes.size(); ++i) {
        if (i > 0) text.appendRaw(html ? "<BR>" : ", ", ", ");
        text.append(dataMarkup(volumes[i]));
    }
    // The result is tested after the loop, so an error is noted without losing the volumes already
    // read.
    if (rc != 0)
        noteLookupError("snapshot destination", "genReportsBackupHistory::getKRDestination",
                        rptvt::formatText("Error fetching destination client List for Job [%d]. Error [%s]",
                                          row.o_jobId, error.c_str()));
    // The volumes read before an error stay in the cell.
    return markupCell(text);
}

// Looks up the media names of the job, passes them through mediaSeen, and lists them with all disk
// media folded into one entry.
RptCell genReportsBackupHistory::getMedia(const RptBkpHistoryInfo_t& row, const char*) {
    const uint64_t flags = getReportFlags();
    if (!(flags & 0x10000)) return noneCell();
    if (row.o_opType == 60) return textCell(naText());
    YVMMDBInfoForRpt media;
    std::vector<std::string> names;
    std::vector<MediaPlace> places;
    // Flag 0x10000000 selects the lookup by job; without it the lookup is limited to the primary
    // copy. Both fill the names and their places.
    const bool ok = (flags & 0x10000000)
                        ? media.getMediaByJobId(row.o_jobId, row.o_hivecellId, names, &places)
                        : media.getPrimaryCopyMediaByJobId(row.o_jobId, row.o_hivecellId, names, &places);
    if (!ok) {
        // A failed lookup with error 0 is not noted; either way the cell is left empty.
        if (media.lastError() != 0)
            noteLookupError("media of a job", "genReportsBackupHistory::getMedia", media.lastErrorText());
        return textCell("");
    }
    names = mediaSeen(names, places);
    const bool html = getFormat() != 2;
    htmlMarkup text;
    bool diskShown = false;
    for (size_t i = 0; i < names.size(); ++i) {
        const bool disk = names[i] == "YV_MAGNETIC" || names[i] == "YV_MAGNETIC (I)";
        // Disk entries after the first are skipped before the separator is written, so no stray
        // separator is left. The names "YV_MAGNETIC", "T1", "YV_MAGNETIC (I)" give the disk label
        // and "T1". Entry 0 is never skipped, which is why i > 0 is enough to decide on a
        // separator.
        if (disk && diskShown) continue;
        if (i > 0) text.appendRaw(html ? "<BR>" : ", ", ", ");
        if (disk) {
            text.append(dataMarkup(locText(0x3D000184)));
            diskShown = true;
        } else {
            text.append(dataMarkup(names[i]));
        }
    }
    return markupCell(text);
}

RptCell genReportsBackupHistory::getDrive(const RptBkpHistoryInfo_t& row, const char*) {
    if (!(getReportFlags() & 0x80000000ULL)) return noneCell();
    // A row without a job, or with status 9, gives an empty field and saves the database lookup.
    if (row.o_jobId < 1 || row.o_status == 9) return textCell("");
    YVMMDBInfoForRpt media;
    std::vector<std::string> names;
    std::vector<MediaPlace> places;
    // An error is noted but does not end the method; the names gathered so far are still shown.
    if (!media.getDrivesByJobId(row.o_jobId, names, places) && media.lastError() != 0)
        noteLookupError("drives of a job", "genReportsBackupHistory::getDrive", media.lastErrorText());
    // A drive goes with its library.
    std::string text;
    // The brackets around the conditional are needed because + binds tighter than ?:. Without them
    // an empty text would add "" in place of the first name, and since the text would then stay
    // empty, no drive would ever be listed.
    for (const std::string& name : mediaSeen(names, places)) text += (text.empty() ? "" : ", ") + name;
    return textCell(text);
}

RptCell genReportsBackupHistory::getMA(const RptBkpHistoryInfo_t& row, const char*) {
    if (!(getReportFlags() & 0x100000000ULL)) return noneCell();
    // Under grouping 14 the cell shows the single o_MAName, otherwise the list in o_MAList. The id
    // passed to nameValue is o_MAId in both cases, and a null name becomes an empty string.
    const char* name = groupBy() == 14 ? row.o_MAName : row.o_MAList;
    return nameValue(NamedKind::MediaAgent, row.o_MAId, name ? name : "", "genReportsBackupHistory::getMA");
}
