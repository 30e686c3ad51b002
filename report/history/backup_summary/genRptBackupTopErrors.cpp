// The most frequent job errors of the backup job summary report: a table of
// up to three sections (running, delayed and ended jobs) from the reply that
// the backup job history procedure counted.
#include "EvDebug.h"
#include "genReportsBackupHistory.h"
#include "rptCriteria.h"

namespace {

struct ErrorSection {
    const char* list;  // list field of JobManager::TopMostJobErrorsResp
    uint32_t titleId;
    std::initializer_list<int> states;  // job-state switches (23.1.2.N) that show it
};

}  // namespace

void genReportsBackupHistory::insertTopNFrequentErrors(const std::string& responseXml) {
    CNMessageBase response(21, 115);  // JobManager::TopMostJobErrorsResp
    // A reply that does not read stays empty: the table says there are no errors.
    if (!responseXml.empty() && response.unserialize(responseXml) != 0) {
        EvDebug log;
        log.debugLvl(6, "genReportsBackupHistory::insertTopNFrequentErrors",
                     "The most frequent errors could not be read.");
    }
    static const ErrorSection kSections[] = {
        {"runningJobErrors", 0x3D000BE7, {6}},
        {"delayedJobErrors", 0x3D000C0F, {7}},
        {"endedJobErrors", 0x3D000BE8, {2, 4, 10, 3, 5, 9}},
    };
    const char* white = "#FFFFFF";
    insertTableTitle(0x3D000BE5, 3);
    startRow(nullptr);
    insertTableHeader(0x3D000876, 1, 1);
    insertTableHeader(0x3D00009D, 1, 1);
    insertTableHeader(0x3D000BE6, 1, 1);
    endRow();
    bool anySection = false;
    for (const ErrorSection& section : kSections) {
        bool selected = summaryCountSelected(1);
        for (int state : section.states) selected = selected || summaryCountSelected(state);
        const std::vector<CNMessageBase>& errors = response.getList(section.list);
        if (!selected || errors.empty()) continue;
        anySection = true;
        insertDataSpanningRow(locText(section.titleId).c_str(), "#CCCCCC", 3, false, false);
        for (const CNMessageBase& e : errors) {
            startRow(nullptr);
            insertData(e.getString("errorCode").c_str(), white, "LEFT", 1, 1, false, false, nullptr);
            insertData(e.getString("description").c_str(), white, "LEFT", 1, 1, false, false, nullptr);
            insertData(static_cast<long long>(e.getInt64("occurrences")), white, "RIGHT", 1, 1, false);
            endRow();
        }
    }
    if (!anySection) insertDataSpanningRow("No errors found for the selected timerange", white, 3, false, false);
    endTable();
}
