// Pieces of the client and subclient-policy sections (genRptCsClientParts.h).
#include "genRptCsClientParts.h"

#include "genReportBase.h"

namespace rptcsclients {

// An id 0 anywhere drops the list built so far, so {13, 0, 29} gives the empty text just as {0}
// does. Repeated ids are kept as they come. The text ends in " AND ", so another condition has to
// follow it.
std::string agentTypeFilter(const std::vector<uint64_t>& appTypeIds) {
    if (appTypeIds.empty()) return std::string();
    std::string list;
    for (uint64_t id : appTypeIds) {
        if (id == 0) return std::string();
        if (!list.empty()) list += ',';
        list += std::to_string(id);
    }
    return "A.appTypeId IN (" + list + ") AND ";
}

bool agentTypeWithoutData(int agentType) {
    switch (agentType) {
        case 600: case 601: case 602: case 604: case 605: case 606: case 607: case 650: case 652: case 699:
            return true;
        default: return false;
    }
}

bool agentTypeWithUserAccounts(int agentType) {
    switch (agentType) {
        case 81: case 4: case 16: case 70: case 8: case 14: case 35: case 44: case 45: case 54: case 55: case 56:
        case 57: case 67: case 68: case 82:
            return true;
        default: return false;
    }
}

// These four types are also in agentTypeWithUserAccounts; a type added only here would fail that
// test.
bool userAccountsByInstance(int agentType) {
    return agentType == 81 || agentType == 4 || agentType == 16 || agentType == 70;
}

// No type yields 1 or 7, and an unlisted type yields -1, so check the result before using it as an
// index.
int globalFilterGroup(int agentType) {
    switch (agentType) {
        case 1: case 2: case 11: case 33: case 34: case 42: case 43: return 0;
        case 3: case 17: case 18: case 19: case 20: case 21: case 29: case 36: case 38: case 63: return 2;
        case 4: case 10: case 12: return 3;
        case 8: case 14: case 54: return 4;
        case 45: case 56: case 57: return 5;
        case 67: case 68: return 6;
        case 13: return 8;
        default: return -1;
    }
}

void writeSubclientPolicyHead(genReportBase& report, bool text, uint32_t titleId, const uint32_t (&captions)[8],
                              int columns) {
    report.insertTableTitle(titleId, columns);
    if (text) {
        report.startRow();  // ends the title line
        for (uint32_t caption : captions) report.insertTableHeader(caption, 1, 1);
        report.endRow();
        return;
    }
    // The HTML table is seven columns wide for eight captions: three two-row cells plus the four
    // under captions[3], where captions[4] and captions[5] share one cell.
    report.startRow();
    for (int i = 0; i < 3; ++i) report.insertTableHeader(captions[i], 1, 2);
    report.insertTableHeader(captions[3], 4, 1);
    report.endRow();
    report.startRow();
    // captions[3] appears twice, first as the group heading and here over the group's first
    // column. This row has four cells only, because the two-row cells above already fill the first
    // three columns.
    report.insertTableHeader(captions[3], 1, 1);
    report.insertTableHeader2(captions[4], captions[5], 1, 1);
    report.insertTableHeader(captions[6], 1, 1);
    report.insertTableHeader(captions[7], 1, 1);
    report.endRow();
}

}  // namespace rptcsclients
