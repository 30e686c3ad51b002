// The administrative job history's compliance blocks (search, tagging,
// MOSS, result set, legal hold), the job and report type cells and the plain
// cells of the library, media agent, task, mount-path, dump-folder and
// path-type columns.
#include <cstdint>
#include <memory>
#include <string>

#include "CNMessageBase.h"
#include "YvText.h"
#include "genReportsAdminHistory.h"
#include "rptValueText.h"

namespace {

const char* orEmpty(const char* text) { return text ? text : ""; }

enum class LineForm { Text, Count, Time, Number, HoldTime };

struct BlockLine {
    const char* field;
    LineForm form;
    uint32_t label;
    // The field of the block's summary part that carries the line.
    const char* xml;
};

// One compliance block: its label cell (the column's title), the switch bit
// of the policy's operation bits (0: none), its part of the message, its
// part of the job's XML summary and its lines in order.
struct ComplianceBlock {
    uint32_t label;
    int64_t bit;
    const char* entry;
    const char* summaryField;
    BlockLine lines[10];
};

// clang-format off
const ComplianceBlock kBlocks[] = {
    {0x3D0007B9, 0, "search", "searchInfo",
     {{"field1", LineForm::Count, 0x3D00082C, "itemsFound"}, {"field2", LineForm::Time, 0x3D000081, "startTime"},
      {"field3", LineForm::Time, 0x3D000082, "endTime"}, {"field4", LineForm::Number, 0x3D00082B, "resultCode"}}},
    {0x3D0007BA, 0x1, "tagging", "tagInfo",
     {{"name", LineForm::Text, 0x3D0005EE, "tagSet"}, {"field6", LineForm::Count, 0x3D0007C8, "itemsProcessed"},
      {"field7", LineForm::Count, 0x3D0007CA, "failedFiles"}, {"field8", LineForm::Count, 0x3D00082D, "itemsSkipped"},
      {"field9", LineForm::Time, 0x3D000081, "startTime"}, {"field10", LineForm::Time, 0x3D000082, "endTime"},
      {"field11", LineForm::Number, 0x3D00082B, "resultCode"}}},
    {0x3D0007BC, 0x4, "moss", "mossInfo",
     {{"name", LineForm::Text, 0x3D0007C0, "site"}, {"field6", LineForm::Count, 0x3D0007C9, "processedFiles"},
      {"field7", LineForm::Count, 0x3D0007CA, "failedFiles"}, {"field8", LineForm::Count, 0x3D00082D, "itemsSkipped"},
      {"field9", LineForm::Time, 0x3D000081, "startTime"}, {"field10", LineForm::Time, 0x3D000082, "endTime"},
      {"field11", LineForm::Number, 0x3D00082B, "resultCode"}}},
    {0x3D0007C5, 0x8, "resultSet", "resultSetInfo",
     {{"name", LineForm::Text, 0x3D0007C6, "name"}, {"field5", LineForm::Count, 0x3D0007C8, "itemsProcessed"},
      {"field6", LineForm::Count, 0x3D0007CA, "failedFiles"}, {"field7", LineForm::Count, 0x3D00082D, "itemsSkipped"},
      {"field8", LineForm::Time, 0x3D000081, "startTime"}, {"field9", LineForm::Time, 0x3D000082, "endTime"},
      {"field10", LineForm::Number, 0x3D00082B, "resultCode"}}},
    {0x3D0007BB, 0x10, "legalHold", "legalHoldInfo",
     {{"name", LineForm::Text, 0x3D0007C2, "name"}, {"policy", LineForm::Text, 0x3D00007B, "storagePolicy"},
      {"field9", LineForm::HoldTime, 0x3D0007CC, "retention"}, {"field11", LineForm::Count, 0x3D0007C8, "itemsProcessed"},
      {"field12", LineForm::Count, 0x3D0007CA, "failedFiles"}, {"field13", LineForm::Count, 0x3D00082D, "itemsSkipped"},
      {"field14", LineForm::Time, 0x3D000081, "startTime"}, {"field15", LineForm::Time, 0x3D000082, "endTime"},
      {"field16", LineForm::Number, 0x3D00082B, "resultCode"}}},
};
// clang-format on

enum { kSearch = 0, kTagging, kMoss, kResultSet, kLegalHold };

constexpr size_t kBlockChars = 1023;

// Whether the policy of a job switched a block on (the search always is).
bool blockSwitchedOn(const CNMessageBase& info, const ComplianceBlock& block) {
    const CNMessageBase& policy = info.getObject("policy");
    const int64_t bits = policy.has("operationBits") ? policy.getInt64("operationBits") : 0;
    return block.bit == 0 || (bits & block.bit) != 0;
}

// The stored value of a line: its number (0 when absent) or its text.
int64_t storedNumber(const CNMessageBase& entry, const BlockLine& line) {
    return entry.has(line.field) ? entry.getInt64(line.field) : 0;
}
std::string storedText(const CNMessageBase& entry, const BlockLine& line) {
    return entry.has(line.field) ? entry.getString(line.field) : std::string();
}

// A legal hold's retention: its end time, or none ("Infinite") when it holds
// for ever (0 or less), in every format alike.
std::string holdTimeText(genReportBase& report, int64_t stored, const std::string& infinite) {
    const int32_t t = static_cast<int32_t>(stored);
    char buffer[1100] = "";
    return t > 0 ? std::string(report.getTimeStr(buffer, t)) : infinite;
}

}  // namespace

const CNMessageBase& genReportsAdminHistory::complianceInfo(const AdminRow& row) {
    const std::string text = orEmpty(row.o_jobInfo);
    ParsedComplianceInfo* parsed = m_complianceInfo.get();
    if (parsed && parsed->row == &row && parsed->jobId == row.o_jobId && parsed->text == text) return parsed->info;
    if (!parsed) {
        m_complianceInfo = std::make_unique<ParsedComplianceInfo>();
        parsed = m_complianceInfo.get();
    }
    parsed->row = &row;
    parsed->jobId = row.o_jobId;
    parsed->text = text;
    parsed->info = CNMessageBase("JobManager::compliancePolicyJobInfo");
    // Text that does not parse leaves the message as built.  A job whose
    // information is another message (an information-management job's
    // statistics) has no compliance policy: nothing to read, no fault.
    if (row.o_jobInfo && text.find("<JobManager_compliancePolicyJobInfo") != std::string::npos)
        parsed->info.unserialize(row.o_jobInfo);
    return parsed->info;
}

RptCell genReportsAdminHistory::complianceBlock(const AdminRow& row, int which) {
    const ComplianceBlock& block = kBlocks[which];
    const CNMessageBase& info = complianceInfo(row);
    // HTML: the block's label cell beside the job's cells (delimited text
    // and the condensed layout name the block in the header or the caption).
    if (!isReportText() && !m_condensed)
        insertData(locText(block.label).c_str(), m_rowColour.c_str(), "LEFT", 1, 1, false, false, nullptr);
    if (!blockSwitchedOn(info, block)) return naCell();

    const CNMessageBase& entry = info.getObject(block.entry);
    const std::string marker = m_listMark ? m_listMark : "";
    htmlMarkup cell;
    size_t budget = kBlockChars;
    for (const BlockLine& line : block.lines) {
        if (!line.field || budget == 0) break;
        std::string value;
        switch (line.form) {
            case LineForm::Text: value = storedText(entry, line); break;
            case LineForm::Count:
                value = std::to_string(static_cast<unsigned long long>(storedNumber(entry, line)));
                break;
            case LineForm::Number: value = std::to_string(static_cast<int32_t>(storedNumber(entry, line))); break;
            case LineForm::Time: {
                char buffer[1100] = "";
                value = getTimeStr(buffer, static_cast<long>(storedNumber(entry, line)));
                break;
            }
            case LineForm::HoldTime: value = holdTimeText(*this, storedNumber(entry, line), locText(0x3D00018F)); break;
        }
        // A time's text ends in a blank: the next line's mark follows the
        // value itself ("06:46:40#End Time", not "06:46:40 #End Time").
        if (line.form == LineForm::Time || line.form == LineForm::HoldTime)
            value.erase(value.find_last_not_of(' ') + 1);
        // The block holds at most 1,023 characters; what does not fit is cut
        // (never inside a character).
        std::string text = locText(line.label) + ": " + value;
        if (marker.size() >= budget) break;
        cell.appendRaw(marker, marker);
        budget -= marker.size();
        if (text.size() > budget) {
            platform::utf8Cut(text, budget);
            cell.appendText(text);
            break;
        }
        cell.appendText(text);
        budget -= text.size();
    }
    return RptCell::markup(cell);
}

void genReportsAdminHistory::complianceBlockXml(const AdminRow& row, int which, CNMessageBase& summary) {
    const ComplianceBlock& block = kBlocks[which];
    const CNMessageBase& info = complianceInfo(row);
    if (!blockSwitchedOn(info, block)) return;
    const CNMessageBase& entry = info.getObject(block.entry);
    CNMessageBase* part = summary.object(block.summaryField);
    if (!part) return;
    // The lines' values in their own types: texts (cleaned for XML), whole
    // numbers, result codes as 32-bit numbers, times as the report writes
    // them; a hold's retention as the HTML and text name it.
    for (const BlockLine& line : block.lines) {
        if (!line.field) break;
        switch (line.form) {
            case LineForm::Text: part->setString(line.xml, xmlValue(storedText(entry, line))); break;
            case LineForm::Count: part->setInt64(line.xml, storedNumber(entry, line)); break;
            case LineForm::Number: part->setInt64(line.xml, static_cast<int32_t>(storedNumber(entry, line))); break;
            case LineForm::Time: {
                char buffer[1100] = "";
                part->setString(line.xml, getTimeStr(buffer, static_cast<long>(storedNumber(entry, line))));
                break;
            }
            case LineForm::HoldTime:
                part->setString(line.xml, holdTimeText(*this, storedNumber(entry, line), locText(0x3D00018F)));
                break;
        }
    }
}

void genReportsAdminHistory::getSearchInfoXml(const AdminRow& row, CNMessageBase& summary) {
    complianceBlockXml(row, kSearch, summary);
}
void genReportsAdminHistory::getTaggingInfoXml(const AdminRow& row, CNMessageBase& summary) {
    complianceBlockXml(row, kTagging, summary);
}
void genReportsAdminHistory::getMossInfoXml(const AdminRow& row, CNMessageBase& summary) {
    complianceBlockXml(row, kMoss, summary);
}
void genReportsAdminHistory::getResultSetInfoXml(const AdminRow& row, CNMessageBase& summary) {
    complianceBlockXml(row, kResultSet, summary);
}
void genReportsAdminHistory::getLegalHoldInfoXml(const AdminRow& row, CNMessageBase& summary) {
    complianceBlockXml(row, kLegalHold, summary);
}

RptCell genReportsAdminHistory::getSearchInfo(const AdminRow& row) { return complianceBlock(row, kSearch); }
RptCell genReportsAdminHistory::getTaggingInfo(const AdminRow& row) { return complianceBlock(row, kTagging); }
RptCell genReportsAdminHistory::getMossInfo(const AdminRow& row) { return complianceBlock(row, kMoss); }
RptCell genReportsAdminHistory::getResultSetInfo(const AdminRow& row) { return complianceBlock(row, kResultSet); }
RptCell genReportsAdminHistory::getLegalHoldInfo(const AdminRow& row) { return complianceBlock(row, kLegalHold); }

RptCell genReportsAdminHistory::getCompliancePolicy(const AdminRow& row) {
    const CNMessageBase& info = complianceInfo(row);
    const CNMessageBase& policy = info.getObject("policy");
    return textCell(policy.has("policyName") ? policy.getString("policyName") : std::string());
}

RptCell genReportsAdminHistory::getQualifiedJobs(const AdminRow& row) {
    if (!row.o_bkpjobIdXml) return textCell("");
    CNMessageBase stats("JobManager::InfoMgmtJobStats");
    stats.unserialize(row.o_bkpjobIdXml);
    std::string text;
    if (stats.has("jobIds"))
        for (int64_t id : stats.getIntList("jobIds")) {
            if (!text.empty()) text += ",";
            text += std::to_string(static_cast<long long>(id));
        }
    return textCell(text);
}

RptCell genReportsAdminHistory::getJobType(const AdminRow& row) {
    char buffer[1024] = "";
    getAdminTypeName(buffer, sizeof buffer, row.o_opType);
    if (row.o_opType == 35) {
        const uint32_t id = row.o_ER_BkpLevel == 1   ? 0x23000657
                            : row.o_ER_BkpLevel == 2 ? 0x23000658
                            : row.o_ER_BkpLevel == 3 ? 0x2300076A
                                                     : 0;
        if (id != 0) m_event.evPrintf(id, buffer, sizeof buffer, 0);
    } else if (row.o_opType == 31) {
        if (row.o_cloudId == 0) return textCell(locText(0x3D0001D5));
        if (row.o_cloudId > 0) return textCell(locText(0x3D000EB2));
    } else if (row.o_opType == 0) {
        return textCell(locText(0x3D00016F));
    }
    return textCell(buffer);
}

RptCell genReportsAdminHistory::getReportType(const AdminRow& row) {
    std::string text = orEmpty(row.o_reportName);
    if (row.o_opType == 62 && row.o_srmAgentName && std::string(row.o_srmAgentName) != "Unknown")
        text += std::string(" (") + row.o_srmAgentName + ")";
    return textCell(text);
}

RptCell genReportsAdminHistory::getSRMAgentName(const AdminRow& row) { return textCell(orEmpty(row.o_srmAgentName)); }

const char* genReportsAdminHistory::jobDescriptionShown(const AdminRow& row) {
    return (getReportFlags() & 0x8000000000000ULL) ? row.o_jobDescription : nullptr;
}

RptCell genReportsAdminHistory::getJobDescription(const AdminRow& row) {
    const char* description = jobDescriptionShown(row);
    if (!description) return RptCell::notAvailable();
    const std::wstring wide = rptvt::utf8ToWide(description);
    std::string text;
    if (getJobDescStr(wide.c_str(), text) || isReportText()) return markupCell(text);
    return RptCell::notAvailable();
}

RptCell genReportsAdminHistory::getMountPathName(const AdminRow& row) { return textCell(orEmpty(row.o_mountPathName)); }
RptCell genReportsAdminHistory::getDumpFolder(const AdminRow& row) { return textCell(orEmpty(row.o_mountPathName)); }
RptCell genReportsAdminHistory::getLibrary(const AdminRow& row) { return textCell(row.o_libName); }
RptCell genReportsAdminHistory::getMA(const AdminRow& row) { return textCell(orEmpty(row.o_MAName)); }

RptCell genReportsAdminHistory::getTaskOption(const AdminRow& row) {
    return textCell(locText(row.o_taskOption == 1 ? 0x3D000797 : 0x3D000171));
}

RptCell genReportsAdminHistory::getTaskStatus(const AdminRow& row) {
    return textCell(locText(row.o_taskStatus != 0 ? 0x3D000243 : 0x3D00023C));
}

RptCell genReportsAdminHistory::getPathType(const AdminRow& row) {
    return textCell(locText(row.o_InvenType == 0 ? 0x3D0009AC : 0x3D0009AD));
}
