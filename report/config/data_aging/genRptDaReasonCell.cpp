// The data aging troubleshooting report: the reason cell of the job table,
// the help links of the reason bits and the notes that explain the reasons
// of the run (genReportsDataAgingTroubleShooting.h).  The bits, their
// orders and texts come from the one reason-bit table (genRptDaReasons.h).
#include <strings.h>

#include "Db/Proc/DaTSRptGetApplicableExtendedReason.h"
#include "Db/Proc/DaTSRptGetApplicableUnprunableReason.h"
#include "Db/Proc/DaTSRptGetJobInfo.h"
#include "genReportsDataAgingTroubleShooting.h"
#include "genRptDaReasons.h"

namespace {

constexpr const char* kNotesFn = "genReportsDataAgingTroubleShooting::getNotesPrunableReason";

// The help article of every reason bit, after the documentation base URL.
constexpr const char* kReasonArticle = "article?p=features/data_aging/data_aging_troubleshoot.htm";

// Prunable rows: aged, or aged by the cloud storage's own pruning.
constexpr uint32_t kWouldBeAged = 0x3D0002C8;
constexpr uint32_t kWouldBeAgedByStorage = 0x3D0002C9;

// Only a web address becomes a link.
bool isWebAddress(const std::string& url) {
    return strncasecmp(url.c_str(), "http://", 7) == 0 || strncasecmp(url.c_str(), "https://", 8) == 0;
}

}  // namespace

void genReportsDataAgingTroubleShooting::initReasonCodeLink() {
    for (size_t i = 0; i < dareason::kLinkOrderCount; ++i)
        m_unprunableReasonLinks[static_cast<int>(dareason::kLinkOrder[i])] = kReasonArticle;
    for (size_t i = 0; i < dareason::kExtendedLinkOrderCount; ++i)
        m_extendedReasonLinks[static_cast<int>(dareason::kExtendedLinkOrder[i])] = kReasonArticle;
}

void genReportsDataAgingTroubleShooting::getnotPrunableReasonCodeLink(int bit, std::string& path) const {
    auto it = m_unprunableReasonLinks.find(bit);
    path = it != m_unprunableReasonLinks.end() ? it->second : std::string();
}

void genReportsDataAgingTroubleShooting::getExtendedReasonCodeLink(int bit, std::string& path) const {
    auto it = m_extendedReasonLinks.find(bit);
    path = it != m_extendedReasonLinks.end() ? it->second : std::string();
}

void genReportsDataAgingTroubleShooting::appendData(const htmlMarkup& text, htmlMarkup& cell) {
    if (text.empty()) return;
    // Delimited text: ", " between the entries of the cell.
    if (!cell.empty()) cell.appendRaw("<BR>", cell.plain().empty() ? "" : ", ");
    cell.append(text);
}

void genReportsDataAgingTroubleShooting::appendReasonURL(const std::string& baseURL, int kind, int bit,
                                                        const std::string& label, htmlMarkup& cell) {
    std::string path;
    if (kind != 0)
        getExtendedReasonCodeLink(bit, path);
    else
        getnotPrunableReasonCodeLink(bit, path);
    // Delimited text: the label, no link; ", " between the reasons of the
    // cell, none after the last (the field ended in " , ").
    const std::string separator = cell.plain().empty() ? "" : ", ";
    if (isWebAddress(baseURL)) {
        cell.appendRaw("<A href='" + htmlAttr(baseURL + path) + "'>", separator);
        cell.appendText(label);
        cell.appendRaw("</A><BR>");
    } else {
        cell.appendRaw("", separator);
        cell.appendText(label);
        cell.appendRaw("<BR>");
    }
}

void genReportsDataAgingTroubleShooting::appendReason(int kind, uint32_t bit, uint32_t labelId, htmlMarkup& cell) {
    m_shownReasons.insert(labelId);
    appendReasonURL(m_docWebSiteURL, kind, static_cast<int>(bit), cachedText(labelId), cell);
}

htmlMarkup genReportsDataAgingTroubleShooting::reasonCell(const DaTSRptGetJobInfo_t& row) {
    htmlMarkup cell;
    if (row.o_PruneStatus & 0x1) {
        const bool storagePrunes =
            row.o_MediaTypeId == 10001 && row.o_MountPathTypeId != 7 && (row.o_AgingRuleFlags & 0x8) != 0;
        cell.appendText(cachedText(storagePrunes ? kWouldBeAgedByStorage : kWouldBeAged));
        return cell;
    }

    const uint32_t reasons = static_cast<uint32_t>(row.o_JobRetainReason);
    for (size_t i = 0; i < dareason::kCellOrderCount; ++i) {
        const uint32_t bit = dareason::kCellOrder[i];
        if (!(reasons & bit)) continue;
        uint32_t label = 0;
        if (bit == dareason::kASRCycles) {
            label = dareason::kInfiniteRetentionLabel;
            for (size_t k = 0; k < dareason::kAgentLabelCount; ++k)
                if (row.o_AppFlags & dareason::kAgentLabels[k].appFlag) {
                    label = dareason::kAgentLabels[k].labelId;
                    break;
                }
        } else if (const dareason::ReasonBit* r = dareason::findReportedBit(bit)) {
            label = r->cellId;
        }
        if (label != 0) appendReason(0, bit, label, cell);
    }

    if (reasons & dareason::kExtendedRetention) {
        const uint32_t ext = static_cast<uint32_t>(row.o_ExtRetentionFlags);
        if (ext & dareason::kExtendedEveryFull)
            appendReason(1, dareason::kExtendedEveryFull, dareason::kExtendedEveryFullLabel, cell);
        const bool grace = (ext & 0x2000000) != 0;
        const bool shared = grace && (ext & 0x1000000) != 0;
        bool sharedAdded = false;
        for (size_t i = 0; i < dareason::kExtendedBitCount; ++i) {
            const dareason::ExtendedBit& e = dareason::kExtendedBits[i];
            if (!(ext & e.bit)) continue;
            if (shared) {
                // One label for the row, linked through the first bit that gave it.
                if (sharedAdded) continue;
                sharedAdded = true;
                appendReason(1, e.bit, dareason::kExtendedSharedLabel, cell);
            } else {
                appendReason(1, e.bit, grace ? e.graceLabelId : e.labelId, cell);
            }
        }
    }

    auto note = [&](uint32_t id) { appendData(htmlMarkup::text("(" + cachedText(id) + ")"), cell); };
    const long long app = row.o_AppFlags;
    if (app & 0x80000) note(0x3D0002E3);
    if (app & 0x10000)
        note(0x3D0002E0);
    else if (app & 0x8000)
        note(0x3D000677);
    if (app & (0x10000000 | 0x1000000)) note(0x3D000EDA);
    if (app & 0x800000000LL) note(0x3D000ED8);
    if (row.o_CopyIsActive == 0) note(0x3D000ED9);
    return cell;
}

template <class Family, class Row>
bool genReportsDataAgingTroubleShooting::readReasonWord(int Row::*column, uint32_t& word) {
    Family rec(m_dbTran.get());
    int rc = rec.setValues(0);
    if (rc == 0) rc = rec.getOneRow(rec.getDataPtr(), false, -1, 0);
    if (rc != 0) {
        noteLookupError("reason notes", kNotesFn,
                        rptvt::formatText("Failed with Error [%d]: [%s]", rc, rec.getErrorStr(rc)));
        return false;
    }
    word = static_cast<uint32_t>(rec.getDataPtr()->*column);
    return true;
}

const char* genReportsDataAgingTroubleShooting::getNotesPrunableReason(std::string& notes) {
    notes.clear();
    m_notesMarkup = htmlMarkup();

    // The two words of the run are read first: a procedure that fails
    // leaves the notes without reason entries, and the report incomplete.
    // The entries themselves are the labels the job table's cells showed,
    // each once, in the notes' order.  The words cannot choose them: one
    // word for all the job copies of the run cannot tell a job kept by an
    // extended rule with grace days (its cell's label by the job's own
    // extended bits) from one kept without, and a run holding both shows
    // and explains both labels.
    uint32_t reasons = 0;
    uint32_t extended = 0;
    if (!readReasonWord<DaTSRptGetApplicableUnprunableReason>(&DaTSRptGetApplicableUnprunableReason_t::o_jobRetainReason,
                                                              reasons) ||
        !readReasonWord<DaTSRptGetApplicableExtendedReason>(&DaTSRptGetApplicableExtendedReason_t::o_extRetentionFlag,
                                                            extended))
        return notes.c_str();

    const bool text = isReportText();
    const std::string listMark = text ? "#" : "<LI>";
    for (const dareason::NotesEntry& e : dareason::notesEntries()) {
        if (!m_shownReasons.count(e.titleId)) continue;
        const std::string title = locText(e.titleId);
        const std::string explanation = locText(e.explanationId);
        m_notesMarkup.appendRaw(listMark, "#");
        m_notesMarkup.appendText(title);
        m_notesMarkup.appendRaw(": ", ": ");
        m_notesMarkup.appendText(explanation);
        m_notesMarkup.appendRaw("\n", "\n");
    }
    notes = text ? m_notesMarkup.plain() : m_notesMarkup.html();
    return notes.c_str();
}
