// genReportsBackupHistory: the sub-client contents of a job as the four
// lists of Rpt::ScContent (XML form of the contents column).
#include "Db/Proc/RptGetSubClientContent.h"
#include "DBtable.h"
#include "EvDebug.h"
#include "genReportsBackupHistory.h"
#include "rptValueText.h"

namespace {

// List of a row: 1 content (kinds 1 and 21), 4 exclusions (kinds 2, 4 and
// 22), otherwise 2 filters (kind 13 returned fifth) or 3 other lists.
int listOf(const RptGetSubClientContent_t& row) {
    if (row.o_ContentType == 1 || row.o_ContentType == 21) return 1;
    if (row.o_ContentType == 2 || row.o_ContentType == 4 || row.o_ContentType == 22) return 4;
    // Kind 13 at any other return position goes to list 3, together with all kinds not named
    // above.
    return row.o_ContentType == 13 && row.o_returnOrder == 5 ? 2 : 3;
}

// Indexed by the result of listOf, so the order must follow its numbers 1 to 4; slot 0 only fills
// the gap.
const char* const kListNames[] = {"", "content", "filters", "other", "exclusions"};

}  // namespace

void genReportsBackupHistory::getScContentXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    if (!contentsSelected()) return;
    // Switch 4 opens all four lists, 43 alone only the content list, and 44 alone the other three.
    const bool contents = columnSwitch(4) || columnSwitch(43);
    const bool others = columnSwitch(4) || columnSwitch(44);
    const char* const fn = "genReportsBackupHistory::getScContentXml";
    // Negative keys are refused before the query is built; the job then gets no scContent.
    if (row.o_appType < 0 || row.o_subClient < 0 || row.o_servEndDate < 0) {
        EvDebug log;
        log.error(fn, "Refused the subclient [%d] of agent type [%d] at [%lld].", static_cast<int>(row.o_subClient),
                  static_cast<int>(row.o_appType), static_cast<long long>(row.o_servEndDate));
        return;
    }
    RptGetSubClientContent rec(nullptr);
    RptGetSubClientContent_t* content = rec.getDataPtr();
    int rc = rec.setValues(static_cast<int>(row.o_appType), static_cast<int>(row.o_subClient),
                           static_cast<int>(row.o_servEndDate));
    CNMessageBase lists(61, 39);
    int rows = 0;
    int count = 0;
    bool withContent = false;  // a row with content was read: the job gets the (maybe empty) lists
    // A failed setValues skips the loop. Otherwise it runs until getNextRow returns nonzero, so rc
    // afterwards holds either the end of the data or an error.
    while (rc == 0 && (rc = rec.getNextRow(content, &count)) == 0) {
        ++rows;
        if (!content->o_content || !content->o_content[0]) continue;
        withContent = true;
        const int list = listOf(*content);
        if (list == 1 ? contents : others) {
            std::string entry;
            // The lambda hands the text back unchanged, because escaping is left to the XML
            // writer.
            subClientContentEntry(
                static_cast<unsigned>(row.o_appType), *content, " ", [](const std::string& t) { return t; }, entry);
            lists.addString(kListNames[list], entry);
        }
    }
    // This comes before rc is examined, so rows read ahead of an error still reach the job.
    if (withContent) *job.object("scContent") = lists;
    // DB_NO_DATA is the normal end of the rows; only other codes go on to noteLookupError.
    if (rc == DB_NO_DATA) {
        if (rows == 0) {
            EvDebug log;
            log.debugLvl(6, fn, "no row found for subClientId [%ld] in RptGetSubClientContent",
                         static_cast<long>(row.o_subClient));
        }
        return;
    }
    noteLookupError("subclient contents", fn,
                    rptvt::formatText("Error fetching subClient contents. Error[%s]", rec.getErrorStr(rc)));
}
