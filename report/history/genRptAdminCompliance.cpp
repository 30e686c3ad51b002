// The administrative job history's compliance blocks (search, tagging,
// MOSS, result set, legal hold), the job and report type cells and the plain
// cells of the library, media agent, task, mount-path, dump-folder and
// path-type columns.
#include <cstdint>
#include <string>

#include "CNMessageBase.h"
#include "YvText.h"
#include "genReportsAdminHistory.h"
#include "rptValueText.h"

namespace {

// Columns that may be null pass through here before they reach a std::string or a cell, because
// building a std::string from a null pointer is undefined.
const char* orEmpty(const char* text) { return text ? text : ""; }

// The form decides how a value prints and what an absent field shows: Text gives nothing after the
// label, Count and Number give 0, Time formats 0, and HoldTime gives a message instead of a time.
enum class LineForm { Text, Count, Time, Number, HoldTime };

struct BlockLine {
    const char* field;
    LineForm form;
    uint32_t label;
};

// One compliance block: its label cell (the column's title), the switch bit
// of the policy's operation bits (0: none), its part of the message and its
// lines in order.
struct ComplianceBlock {
    uint32_t label;
    int64_t bit;
    const char* entry;
    // Slots without an initialiser are zeroed, and the drawing loop stops at the first null field.
    // The longest block, legal hold, fills nine of the ten, so every block ends on such a slot.
    BlockLine lines[10];
};

// clang-format off
const ComplianceBlock kBlocks[] = {
    {0x3D0007B9, 0, "search",
     {{"field1", LineForm::Count, 0x3D00082C}, {"field2", LineForm::Time, 0x3D000081},
      {"field3", LineForm::Time, 0x3D000082}, {"field4", LineForm::Number, 0x3D00082B}}},
    {0x3D0007BA, 0x1, "tagging",
     {{"name", LineForm::Text, 0x3D0005EE}, {"field6", LineForm::Count, 0x3D0007C8},
      {"field7", LineForm::Count, 0x3D0007CA}, {"field8", LineForm::Count, 0x3D00082D},
      {"field9", LineForm::Time, 0x3D000081}, {"field10", LineForm::Time, 0x3D000082},
      {"field11", LineForm::Number, 0x3D00082B}}},
    {0x3D0007BC, 0x4, "moss",
     {{"name", LineForm::Text, 0x3D0007C0}, {"field6", LineForm::Count, 0x3D0007C9},
      {"field7", LineForm::Count, 0x3D0007CA}, {"field8", LineForm::Count, 0x3D00082D},
      {"field9", LineForm::Time, 0x3D000081}, {"field10", LineForm::Time, 0x3D000082},
      {"field11", LineForm::Number, 0x3D00082B}}},
    {0x3D0007C5, 0x8, "resultSet",
     {{"name", LineForm::Text, 0x3D0007C6}, {"field5", LineForm::Count, 0x3D0007C8},
      {"field6", LineForm::Count, 0x3D0007CA}, {"field7", LineForm::Count, 0x3D00082D},
      {"field8", LineForm::Time, 0x3D000081}, {"field9", LineForm::Time, 0x3D000082},
      {"field10", LineForm::Number, 0x3D00082B}}},
    {0x3D0007BB, 0x10, "legalHold",
     {{"name", LineForm::Text, 0x3D0007C2}, {"policy", LineForm::Text, 0x3D00007B},
      {"field9", LineForm::HoldTime, 0x3D0007CC}, {"field11", LineForm::Count, 0x3D0007C8},
      {"field12", LineForm::Count, 0x3D0007CA}, {"field13", LineForm::Count, 0x3D00082D},
      {"field14", LineForm::Time, 0x3D000081}, {"field15", LineForm::Time, 0x3D000082},
      {"field16", LineForm::Number, 0x3D00082B}}},
};
// clang-format on

enum { kSearch = 0, kTagging, kMoss, kResultSet, kLegalHold };

// The limit is compared with std::string sizes, so it counts bytes. List marks and labels use it
// up as well as the values.
constexpr size_t kBlockChars = 1023;

// A null column also gives the message as built, so callers test each field with has() and fall
// back to their defaults instead of handling an error.
CNMessageBase complianceInfo(const AdminRow& row) {
    CNMessageBase info("JobManager::compliancePolicyJobInfo");
    // Text that does not parse leaves the message as built.
    if (row.o_jobInfo) info.unserialize(row.o_jobInfo);
    return info;
}

}  // namespace

// Draws one block as a single cell of "label: value" lines. The index must be one of the enum
// constants above, which follow the order of kBlocks.
RptCell genReportsAdminHistory::complianceBlock(const AdminRow& row, int which) {
    const ComplianceBlock& block = kBlocks[which];
    const CNMessageBase info = complianceInfo(row);
    // HTML: the block's label cell beside the job's cells (delimited text
    // and the condensed layout name the block in the header or the caption).
    if (!isReportText() && !m_condensed)
        insertData(locText(block.label).c_str(), m_rowColour.c_str(), "LEFT", 1, 1, false, false, nullptr);
    const CNMessageBase& policy = info.getObject("policy");
    const int64_t bits = policy.has("operationBits") ? policy.getInt64("operationBits") : 0;
    // The search block has bit 0 and is therefore shown whatever the policy says. With operation
    // bits 0x5, tagging (0x1) and MOSS (0x4) are drawn while result set (0x8) and legal hold
    // (0x10) give the n/a cell. In HTML the label cell is already out by now, so the row keeps its
    // number of cells either way.
    if (block.bit != 0 && !(bits & block.bit)) return naCell();

    const CNMessageBase& entry = info.getObject(block.entry);
    const std::string marker = m_listMark ? m_listMark : "";
    htmlMarkup cell;
    size_t budget = kBlockChars;
    for (const BlockLine& line : block.lines) {
        if (!line.field || budget == 0) break;
        std::string value;
        // An absent field does not drop its line: the label is still written, followed by the
        // default of its form.
        const bool set = entry.has(line.field);
        switch (line.form) {
            case LineForm::Text: value = set ? entry.getString(line.field) : std::string(); break;
            case LineForm::Count:
                value = std::to_string(static_cast<unsigned long long>(set ? entry.getInt64(line.field) : 0));
                break;
            case LineForm::Number:
                // Number keeps the low 32 bits as a signed value, so a stored -1 prints as -1,
                // whereas Count would print it as a large unsigned number.
                value = std::to_string(static_cast<int32_t>(set ? entry.getInt64(line.field) : 0));
                break;
            case LineForm::Time: {
                char buffer[1100] = "";
                value = getTimeStr(buffer, static_cast<long>(set ? entry.getInt64(line.field) : 0));
                break;
            }
            case LineForm::HoldTime: {
                const int32_t t = static_cast<int32_t>(set ? entry.getInt64(line.field) : 0);
                char buffer[1100] = "";
                // Zero, a negative value or an absent field means there is no time to format, so
                // the message text takes its place.
                value = t > 0 ? std::string(getTimeStr(buffer, t)) : locText(0x3D00018F);
                break;
            }
        }
        // The block holds at most 1,023 characters; what does not fit is cut
        // (never inside a character).
        std::string text = locText(line.label) + ": " + value;
        // A mark needs at least one byte of text after it. With 4 bytes left and a mark of 4, the
        // block ends here and no bare mark is left at its end.
        if (marker.size() >= budget) break;
        cell.appendRaw(marker, marker);
        budget -= marker.size();
        if (text.size() > budget) {
            // With 30 bytes left and a mark of 4, a text of 40 bytes is cut to at most 26. Nothing
            // may follow a cut line, so the loop ends even if the cut left a byte or two over.
            platform::utf8Cut(text, budget);
            cell.appendText(text);
            break;
        }
        cell.appendText(text);
        budget -= text.size();
    }
    return RptCell::markup(cell);
}

RptCell genReportsAdminHistory::getSearchInfo(const AdminRow& row) { return complianceBlock(row, kSearch); }
RptCell genReportsAdminHistory::getTaggingInfo(const AdminRow& row) { return complianceBlock(row, kTagging); }
RptCell genReportsAdminHistory::getMossInfo(const AdminRow& row) { return complianceBlock(row, kMoss); }
RptCell genReportsAdminHistory::getResultSetInfo(const AdminRow& row) { return complianceBlock(row, kResultSet); }
RptCell genReportsAdminHistory::getLegalHoldInfo(const AdminRow& row) { return complianceBlock(row, kLegalHold); }

// The policy name does not depend on the operation bits, so it appears even where the blocks of
// that policy are n/a.
RptCell genReportsAdminHistory::getCompliancePolicy(const AdminRow& row) {
    const CNMessageBase info = complianceInfo(row);
    const CNMessageBase& policy = info.getObject("policy");
    return textCell(policy.has("policyName") ? policy.getString("policyName") : std::string());
}

// Turns the stored id list into comma-separated text: ids 12 and 15 become "12,15". A null column,
// or a message without the list, gives an empty cell.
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

// The general type name is put into the buffer first. Types 35, 31 and 0 then replace it where
// their own fields allow a more exact name.
RptCell genReportsAdminHistory::getJobType(const AdminRow& row) {
    char buffer[1024] = "";
    getAdminTypeName(buffer, sizeof buffer, row.o_opType);
    if (row.o_opType == 35) {
        const uint32_t id = row.o_ER_BkpLevel == 1   ? 0x23000657
                            : row.o_ER_BkpLevel == 2 ? 0x23000658
                            : row.o_ER_BkpLevel == 3 ? 0x2300076A
                                                     : 0;
        // Overwrites the general name with that of the level. A level other than 1, 2 or 3 leaves
        // id at 0 and keeps the general name.
        if (id != 0) m_event.evPrintf(id, buffer, sizeof buffer, 0);
    } else if (row.o_opType == 31) {
        // Zero and positive cloud ids have names of their own; a negative one falls through to the
        // general name.
        if (row.o_cloudId == 0) return textCell(locText(0x3D0001D5));
        if (row.o_cloudId > 0) return textCell(locText(0x3D000EB2));
    } else if (row.o_opType == 0) {
        return textCell(locText(0x3D00016F));
    }
    return textCell(buffer);
}

// For type 62 the agent is added in brackets, so report "Usage" with agent "Files" reads "Usage
// (Files)". The null test has to come before the comparison, which builds a std::string from the
// pointer.
RptCell genReportsAdminHistory::getReportType(const AdminRow& row) {
    std::string text = orEmpty(row.o_reportName);
    if (row.o_opType == 62 && row.o_srmAgentName && std::string(row.o_srmAgentName) != "Unknown")
        text += std::string(" (") + row.o_srmAgentName + ")";
    return textCell(text);
}

RptCell genReportsAdminHistory::getSRMAgentName(const AdminRow& row) { return textCell(orEmpty(row.o_srmAgentName)); }

// The description needs both a stored text and its bit in the report flags; without either the
// cell is not available.
RptCell genReportsAdminHistory::getJobDescription(const AdminRow& row) {
    if (!row.o_jobDescription || !(getReportFlags() & 0x8000000000000ULL)) return RptCell::notAvailable();
    const std::wstring wide = rptvt::utf8ToWide(row.o_jobDescription);
    std::string text;
    // Delimited text takes whatever getJobDescStr left in the text, even when it returned false;
    // HTML shows the cell as not available then.
    if (getJobDescStr(wide.c_str(), text) || isReportText()) return markupCell(text);
    return RptCell::notAvailable();
}

RptCell genReportsAdminHistory::getMountPathName(const AdminRow& row) { return textCell(orEmpty(row.o_mountPathName)); }
// The dump folder is read from the same column as the mount path.
RptCell genReportsAdminHistory::getDumpFolder(const AdminRow& row) { return textCell(orEmpty(row.o_mountPathName)); }
RptCell genReportsAdminHistory::getLibrary(const AdminRow& row) { return textCell(row.o_libName); }
RptCell genReportsAdminHistory::getMA(const AdminRow& row) { return textCell(orEmpty(row.o_MAName)); }

RptCell genReportsAdminHistory::getTaskOption(const AdminRow& row) {
    return textCell(locText(row.o_taskOption == 1 ? 0x3D000797 : 0x3D000171));
}

RptCell genReportsAdminHistory::getTaskStatus(const AdminRow& row) {
    // Every nonzero task status gives the same text; the cell does not tell the values apart.
    return textCell(locText(row.o_taskStatus != 0 ? 0x3D000243 : 0x3D00023C));
}

RptCell genReportsAdminHistory::getPathType(const AdminRow& row) {
    return textCell(locText(row.o_InvenType == 0 ? 0x3D0009AC : 0x3D0009AD));
}
