// The readiness report: the network-resource and replication-set sections.
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Db/Proc/RptGetHCReadiness.h"
#include "Db/Proc/RptGetRepSetReadiness.h"
#include "EvDebug.h"
#include "EvEvent.h"
#include "genReportsHCReadiness.h"
#include "rptConfigRecords.h"

namespace {

constexpr const char* kWhite = "#FFFFFF";
constexpr const char* kReady = "#CCFFCC";
constexpr const char* kNotReady = "#FF99CC";
constexpr const char* kNoFileText = "Error creating new file for network details.";

using CellGetter = const htmlMarkup* (genReportsHCReadiness::*)(const RptGetHCReadiness_t*);

// One column of the network table.
struct SubclientColumn {
    uint32_t titleId;    // 0 ends the table
    int subclientLevel;  // 1: printed once per subclient, in white
    int mergeMode;       // HTML: -1 none, 0 prefix, 1 own cell, 2 joined with the prefix, 4 subclient list
    const char* alignment;
    CellGetter getter;
};

const SubclientColumn subclientInfo0[] = {
    {0x3D000088, 1, 1, "LEFT", &genReportsHCReadiness::getClient},
    {0x3D000089, 1, 0, "LEFT", &genReportsHCReadiness::getAgentType},
    {0x3D00008B, 1, 0, "LEFT", &genReportsHCReadiness::getInstance},
    {0x3D00008C, 1, 0, "LEFT", &genReportsHCReadiness::getBackupSet},
    {0x3D00008D, 1, 4, "LEFT", &genReportsHCReadiness::getSubclient},
    {0x3D00007B, 1, 1, "LEFT", &genReportsHCReadiness::getDataSP},
    {0x3D000744, 1, 1, "LEFT", &genReportsHCReadiness::getCopyType},
    {0x3D000D9F, 1, 1, "LEFT", &genReportsHCReadiness::getDDBMA},
    {0x3D0003CF, 0, -1, "LEFT", &genReportsHCReadiness::getIsDefault},
    {0x3D00005E, 0, 1, "LEFT", &genReportsHCReadiness::getMA},
    {0x3D00005D, 0, 1, "LEFT", &genReportsHCReadiness::getLibrary},
    {0x3D0003C9, 0, 0, "LEFT", &genReportsHCReadiness::getMasterPool},
    {0x3D0000D1, 0, 2, "LEFT", &genReportsHCReadiness::getDrivePool},
    {0x3D0000D3, 0, 0, "LEFT", &genReportsHCReadiness::getMAInferface},
    {0x3D0000D2, 0, 2, "LEFT", &genReportsHCReadiness::getClientInferface},
    {0x3D000BF4, 0, -1, "LEFT", &genReportsHCReadiness::getHCReadiness},
    {0, 0, 0, nullptr, nullptr},
};
constexpr uint32_t kMediaAgentTitleId = 0x3D00005E;
constexpr uint32_t kReadinessTitleId = 0x3D000BF4;
constexpr uint32_t kDataPathHeaderId = 0x3D000041;

bool inList(int value, std::initializer_list<int> list) {
    for (int v : list)
        if (v == value) return true;
    return false;
}

// Agent types without instances in the subclient list, and those also
// without backup sets.
bool skipsInstance(int t) { return inList(t, {600, 601, 602, 604, 605, 606, 607, 650, 652, 699}); }
bool skipsBackupSet(int t) {
    return inList(t, {2,  4,  5,  6,  9,  15, 16, 22, 23, 24, 25, 27, 31, 32, 40,  47, 48,
                      51, 53, 59, 61, 65, 67, 68, 70, 75, 76, 77, 79, 80, 81, 104, 128});
}

uint32_t copyTypeId(int copyType) {
    switch (copyType) {
        case 1: return 0x3D000178;
        case 2: return 0x3D000177;
        case 3: return 0x3D00075C;
        case 101: return 0x3D000DF0;
        case 102: return 0x3D000DF1;
        case 103: return 0x3D000DF3;
        case 104: return 0x3D000DF4;
        case 105: return 0x3D000DF2;
        case 106: return 0x3D000DF5;
        case 107: return 0x3D000DF6;
        default: return 0x3D000171;
    }
}

// One replication check: its bit, its code and its message; the argument
// list is the running number and the names given by `names`.
struct RepSetCheck {
    int bit;
    int RptGetRepSetReadiness_t::*code;
    uint32_t messageId;
    int names;  // 1 source, 2 destination, 3 source and destination, 4 destination and source
};
const RepSetCheck kRepSetChecks[] = {
    {0x01, &RptGetRepSetReadiness_t::o_HStoSourceErr, 0x3D0007A0, 1},
    {0x02, &RptGetRepSetReadiness_t::o_SourceToHSErr, 0x3D0007A1, 1},
    {0x04, &RptGetRepSetReadiness_t::o_HSToDestErr, 0x3D0007A2, 2},
    {0x08, &RptGetRepSetReadiness_t::o_DestToHSErr, 0x3D0007A3, 2},
    {0x10, &RptGetRepSetReadiness_t::o_SourceToDestErr, 0x3D0007A4, 3},
    {0x20, &RptGetRepSetReadiness_t::o_DestToSourceErr, 0x3D0007A5, 4},
};
constexpr int kDataInterfaceBit = 0x40;
constexpr int kCheckNotRun = 9999;

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return out;
}

// A code of a data interface pair entry; a missing or unreadable one is 0.
int pairCode(const std::vector<std::string>& parts, size_t index) {
    if (index >= parts.size() || parts[index].empty()) return 0;
    char* end = nullptr;
    const long value = std::strtol(parts[index].c_str(), &end, 10);
    if (*end != '\0' || value < INT32_MIN || value > INT32_MAX) return 0;
    return static_cast<int>(value);
}

}  // namespace

std::string genReportsHCReadiness::linesInOneField(const std::string& text, bool headings) {
    std::string out;
    for (const std::string& line : split(text, '\n')) {
        const size_t b = line.find_first_not_of(" \r\t");
        if (b == std::string::npos) continue;
        const size_t e = line.find_last_not_of(" \r\t");
        if (!out.empty()) out += headings && out.back() == ':' ? " " : "; ";
        out += line.substr(b, e - b + 1);
    }
    return out;
}

// ---------------------------------------------------------------------------
// Cell getters
// ---------------------------------------------------------------------------

const htmlMarkup* genReportsHCReadiness::getClient(const RptGetHCReadiness_t* row) {
    htmlMarkup cell = htmlMarkup::text(row->o_clientName);
    std::string groups;
    if (getClientGroupList(static_cast<unsigned int>(row->o_clientId), groups)) {
        // In HTML the list is mark-up already (names escaped, the report's breaks).
        if (isReportText()) {
            cell.appendText("(" + groups + ")");
        } else {
            cell.appendRaw("<BR>");
            cell.appendText("(");
            cell.appendRaw(groups, groups);
            cell.appendText(")");
        }
    }
    return setValue(cell);
}

const htmlMarkup* genReportsHCReadiness::getAgentType(const RptGetHCReadiness_t* row) {
    char buffer[1024];
    return setValueText(getAppTypeName(buffer, sizeof buffer, row->o_appTypeName));
}

const htmlMarkup* genReportsHCReadiness::getInstance(const RptGetHCReadiness_t* row) {
    char buffer[1024];
    return setValueText(
        getInstanceName(buffer, sizeof buffer, row->o_instanceName, static_cast<unsigned long long>(row->o_appType)));
}

const htmlMarkup* genReportsHCReadiness::getBackupSet(const RptGetHCReadiness_t* row) {
    char buffer[1024];
    return setValueText(
        getBackupSetName(buffer, sizeof buffer, row->o_backupSetName, static_cast<unsigned long long>(row->o_appType)));
}

const htmlMarkup* genReportsHCReadiness::getSubclient(const RptGetHCReadiness_t* row) {
    return setValueText(row->o_subClientName);
}

const htmlMarkup* genReportsHCReadiness::getDataSP(const RptGetHCReadiness_t* row) {
    if (row->o_dataStoragePolicy <= 1) return setValueText(locText(kNotAvailableId));
    // A policy the job's user may not see comes with its name and its copy's
    // empty: the cell reads hidden, never "/".
    htmlMarkup cell = htmlMarkup::text(
        dataPolicyHidden(row) ? hiddenNameText() : std::string(row->o_dataStoragePolicyName) + "/" + row->o_SPCopyName);
    if (row->o_isLogAG) {
        if (isReportText())
            cell.appendText("(*)");
        else
            cell.appendRaw("<SUP>", "").appendText("*").appendRaw("</SUP>", "");
    }
    return setValue(cell);
}

const htmlMarkup* genReportsHCReadiness::getDDBMA(const RptGetHCReadiness_t* row) {
    static const char* const fn = "genReportsHCReadiness::getDDBMA";
    // The stores of a policy the job's user may not see are hidden with it.
    if (dataPolicyHidden(row)) return setValueText(hiddenNameText());
    if (!row->o_allDDBInfo || !*row->o_allDDBInfo) return nullptr;
    CNMessageBase info("Rpt::RptDDBMAResp");
    if (const int rc = info.unserialize(row->o_allDDBInfo)) {
        EvDebug log;
        log.error(fn, "Error [%d] returned from unserialize.", rc);
    }
    htmlMarkup cell;
    const bool html = !isReportText();
    bool firstEntry = true;
    for (const CNMessageBase& entry : info.getList("ddbList")) {
        // HTML ends each entry with a line break; delimited text separates
        // the entries by "; " within the field.
        if (!html && !firstEntry) cell.appendText("; ");
        firstEntry = false;
        cell.appendText(entry.getString("name"));
        bool first = true;
        for (const CNMessageBase& ma : entry.getList("mediaAgents")) {
            cell.appendText(first ? "(" : " ,");
            cell.appendText(ma.getString("name"));
            first = false;
        }
        if (!first) cell.appendText(")");
        if (html) cell.appendRaw("<BR>");
    }
    return setValue(cell);
}

const htmlMarkup* genReportsHCReadiness::getCopyType(const RptGetHCReadiness_t* row) {
    std::string text = locText(copyTypeId(row->o_CopyType));
    if (row->o_flags & 0x400) text += " (" + locText(0x3D00075B) + ")";
    if (row->o_CopyType == 1 && row->o_defaultCopyId != 0) text = locText(0x3D000176);
    return setValueText(text);
}

const htmlMarkup* genReportsHCReadiness::getIsDefault(const RptGetHCReadiness_t* row) {
    if (row->o_dataPathNum == 0) return nullptr;
    return setValueText(locText((row->o_dataPathFlag & 0x1) ? 0x3D00018A : 0x3D00018B));
}

// A data path always goes through a media agent and a library and has a
// drive pool, so where the job's user may not see them the rows bring
// their names empty: such a cell reads "Hidden from this user".  The
// interface of a media agent the user may not see is hidden with it; an
// interface of a media agent the user may see that is empty is absent and
// stays empty.  The client's interface is the path's end on the row's own
// client, which the user may see: it is shown as it is.
namespace {
bool isEmpty(const char* s) { return !s || !*s; }
}  // namespace

bool genReportsHCReadiness::dataPolicyHidden(const RptGetHCReadiness_t* row) const {
    return getUserId() != 0 && row->o_dataStoragePolicy > 1 && isEmpty(row->o_dataStoragePolicyName);
}

bool genReportsHCReadiness::dataPathAgentHidden(const RptGetHCReadiness_t* row) const {
    return getUserId() != 0 && row->o_dataPathNum != 0 && isEmpty(row->o_mediaAgentName);
}

const htmlMarkup* genReportsHCReadiness::getMA(const RptGetHCReadiness_t* row) {
    if (row->o_dataPathNum == 0) return nullptr;
    return setValueText(dataPathAgentHidden(row) ? hiddenNameText() : std::string(row->o_mediaAgentName));
}

bool genReportsHCReadiness::dataPathLibraryHidden(const RptGetHCReadiness_t* row) const {
    return getUserId() != 0 && row->o_dataPathNum != 0 && isEmpty(row->o_libraryAliasName);
}

const htmlMarkup* genReportsHCReadiness::getLibrary(const RptGetHCReadiness_t* row) {
    if (row->o_dataPathNum == 0) return nullptr;
    return setValueText(dataPathLibraryHidden(row) ? hiddenNameText() : std::string(row->o_libraryAliasName));
}

const htmlMarkup* genReportsHCReadiness::getMasterPool(const RptGetHCReadiness_t* row) {
    return row->o_dataPathNum == 0 ? nullptr : setValueText("");
}

const htmlMarkup* genReportsHCReadiness::getDrivePool(const RptGetHCReadiness_t* row) {
    if (row->o_dataPathNum == 0) return nullptr;
    return setValueText(dataPathAgentHidden(row) && isEmpty(row->o_drivePoolName) ? hiddenNameText()
                                                                                  : std::string(row->o_drivePoolName));
}

const htmlMarkup* genReportsHCReadiness::getMAInferface(const RptGetHCReadiness_t* row) {
    if (row->o_dataPathNum == 0) return nullptr;
    return setValueText(dataPathAgentHidden(row) && isEmpty(row->o_mediaAgentInterface)
                            ? hiddenNameText()
                            : std::string(row->o_mediaAgentInterface));
}

const htmlMarkup* genReportsHCReadiness::getClientInferface(const RptGetHCReadiness_t* row) {
    if (row->o_dataPathNum == 0) return nullptr;
    return setValueText(row->o_clientInterface);
}

const htmlMarkup* genReportsHCReadiness::getHCReadiness(const RptGetHCReadiness_t* row) {
    if (hcrId == 0 || !readinessEngine) return nullptr;
    // The engine's words on a data path speak of its library and the
    // library's mount paths: the user reads them only when he may see the
    // library (the library rule); otherwise they are hidden like its name.
    std::string text = dataPathLibraryHidden(row) ? hiddenNameText()
                                                  : readinessEngine->getErrorStringBySubClientAndDP(
                                                        static_cast<unsigned long>(row->o_subClient),
                                                        static_cast<unsigned long>(row->o_dataPathId));
    // No result for the data path (one the check did not reach): not
    // available, in HTML after the label and in delimited text alike.
    if (text.empty()) text = locText(kNotAvailableId);
    if (isReportText()) {
        for (char& c : text)
            if (c == '\n') c = ' ';
        return setValueText(text);
    }
    htmlMarkup cell = htmlMarkup::raw("<U>");
    cell.appendText(locText(kReadinessTitleId)).appendRaw("</U>:").appendText(text);
    return setValue(cell);
}

// The end of a section read from a procedure: the result from the fetch and,
// in single-file output, the end of the table when one was started (the
// tables stay balanced).  A fetch error keeps the rows written and is a
// database error of the report.
int genReportsHCReadiness::endFetchedSection(int rc, int rowCount, const char* error, const char* fn) {
    int result = 1;
    if (rc != DB_NO_DATA) {
        noteLookupError(fn, fn, rptvt::formatText("Error fetching subclient list. Error[%s]", error));
        result = -1;
    } else if (rowCount == 0) {
        result = 0;
    }
    if (!isMultiFileReport() && rowCount > 0) endTable();
    return result;
}

// ---------------------------------------------------------------------------
// Network-resource section
// ---------------------------------------------------------------------------

int genReportsHCReadiness::insertNetworkResourceReadiness() {
    static const char* const fn = "genReportsHCReadiness::insertNetworkResourceReadiness";
    EvDebug log;
    RptGetHCReadiness rec(nullptr);
    rec.setIsolationType(4);
    int rc = rec.setValues(static_cast<int>(getJobId()), hcrId);

    const bool multi = isMultiFileReport();
    const bool text = isReportText();
    const char* listMark = text ? "#" : "<LI>";
    // Every printed data path takes a data row and, when the engine gives
    // readiness texts, a readiness row under it.
    const bool readinessRows = hcrId >= 1 && readinessEngine != nullptr;

    int rowCount = 0;
    int groupCount = 0;
    htmlMarkup subclientList;
    int previousSubclient = -1;
    RptGetHCReadiness_t* row = rec.getDataPtr();
    while (rc == 0 && (rc = rec.getNextRow(row, &rowCount)) == 0) {
        if (rowCount == 1) {
            // The section's file of a multi-file report, with its first row.
            if (multi && !startNewReportFile(3)) {
                log.error(fn, "%s", kNoFileText);
                return -1;
            }
            // The header.
            startTable();
            for (const SubclientColumn* c = subclientInfo0; c->titleId; ++c) {
                if (text) {
                    insertTableHeader(c->titleId, 1, 1);
                    continue;
                }
                if (c->titleId == kMediaAgentTitleId) {
                    insertTableHeader(kDataPathHeaderId, 4, 1);
                    endRow();
                    startRow("#CCCCCC");
                }
                const int rows = c->subclientLevel ? 2 : 1;
                if (c->mergeMode == 1) {
                    insertTableHeader(c->titleId, 1, rows);
                } else if (c->mergeMode == 2) {
                    insertTableHeader2((c - 1)->titleId, c->titleId, 1, rows);
                } else if (c->mergeMode == 4) {
                    std::string title;
                    for (const SubclientColumn* t = c - 3; t <= c; ++t) {
                        if (t != c - 3) title += "/ ";
                        title += locText(t->titleId);
                    }
                    insertTableHeader(title.c_str(), 1, rows);
                }
            }
            endRow();
        }

        ++groupCount;
        const int paths = row->o_dataPathNum;
        if (paths == 0 || paths == 1 || groupCount % paths == 1) {
            if (row->o_isNonRealSubClients) {
                subclientList = htmlMarkup::text(locText(kNotAvailableId));
            } else {
                subclientList.appendRaw(listMark, text ? listMark : "");
                subclientList.append(*getAgentType(row));
                if (!skipsInstance(row->o_appType)) {
                    subclientList.appendText("/");
                    subclientList.append(*getInstance(row));
                    if (!skipsBackupSet(row->o_appType)) {
                        subclientList.appendText("/");
                        subclientList.append(*getBackupSet(row));
                    }
                }
                subclientList.appendText("/");
                subclientList.appendText(row->o_subClientName);
            }
        }
        // In HTML only the last subclient of a group is printed: its
        // subclient cell lists the whole group, and the group's data paths
        // follow it.  Delimited text has a field for each of agent type,
        // instance, backup set and subclient, so every subclient of the
        // group gets its own lines there.
        if (!text && ((paths > 0 && groupCount <= paths * (row->o_scNum - 1)) ||
                      (paths == 0 && groupCount < row->o_scNum)))
            continue;

        const char* colour = kNotReady;
        if (paths == 0) {
            colour = kWhite;
        } else if (row->o_HCRStatus == 0) {
            colour = kReady;
        } else if (row->o_appType == 53) {
            bool found = false;
            const int propRc = rptcfg::hasNetworkResourceEntry(row->o_clientId, found);
            if (found && (row->o_HCRStatus & ~0x40) == 0) colour = kReady;
            if (propRc != 0)
                noteLookupError("client property", fn,
                                rptvt::formatText("Error reading the client property of client [%d]. Error [%s]",
                                                  row->o_clientId, DBtable::errorCodeText(propRc)));
        }
        const bool bold = (row->o_dataPathFlag & 0x1) != 0;
        const bool policiesBothOne = row->o_dataStoragePolicy == 1 && row->o_logStoragePolicy == 1;
        const int rowsPerPath = readinessRows && (paths > 0 || policiesBothOne) ? 2 : 1;
        const bool firstOfSubclient = row->o_subClient != previousSubclient;

        if (!text) startRow(nullptr);
        htmlMarkup prefix;
        bool policiesNA = false;
        for (const SubclientColumn* c = subclientInfo0; c->titleId; ++c) {
            const htmlMarkup* value = (this->*(c->getter))(row);
            const bool last = c->titleId == kReadinessTitleId;
            if (!c->subclientLevel && !last && policiesBothOne) {
                // The data path part is one N/A cell; the readiness row follows.
                if (!policiesNA) {
                    insertMsgData(kNotAvailableId, kWhite, "CENTER", 4, 1);
                    if (text)
                        for (int i = 0; i < 6; ++i) insertMsgData(kNotAvailableId, kWhite, "CENTER", 4, 1);
                    policiesNA = true;
                }
                continue;
            }
            // Without data paths the data-path part is one not-available
            // cell (already written above when both policies are 1, whose
            // readiness row follows as the spans say).
            if (!c->subclientLevel && paths == 0 && !policiesBothOne) {
                insertMsgData(kNotAvailableId, colour, "CENTER", 4, 1);
                if (!text) break;
                continue;
            }
            const htmlMarkup none;
            if (!value) {
                // Every delimited row has the header's fields, and every HTML
                // row the table's cells: a missing value is the writer's
                // missing cell, the same on the page as in the field.
                if (text) {
                    insertMissing(kWhite);
                    continue;
                }
                if (!c->subclientLevel || (c->mergeMode != 1 && c->mergeMode != 4)) continue;
                value = &none;
            }
            if (text) {
                insertData(*value, kWhite, "LEFT", 1, 1);
                continue;
            }
            if (last) {
                endRow();
                startRow(nullptr);
                insertData(*value, colour, c->alignment, 4, 1, bold);
                continue;
            }
            if (c->mergeMode == -1) continue;
            if (c->mergeMode == 0) {
                prefix = *value;
                continue;
            }
            if (!c->subclientLevel) {
                if (c->mergeMode == 2) {
                    // A side without a value reads N/A, as its field does;
                    // two absent values are one N/A, not a bare "/".
                    const bool first = hasText(prefix.plain()), second = hasText(value->plain());
                    const htmlMarkup missing = htmlMarkup::text(locText(kNotAvailableId));
                    htmlMarkup joined = first ? prefix : missing;
                    if (first || second) joined.appendText("/").appendRaw("<BR>").append(second ? *value : missing);
                    insertData(joined, colour, c->alignment, 1, 1, bold);
                } else {
                    insertData(*value, colour, c->alignment, 1, 1, bold);
                }
                continue;
            }
            // Subclient-level cells span the rows actually written.
            const bool spansSubclient = c->titleId == 0x3D000088 || c->mergeMode == 4;
            if (spansSubclient && !firstOfSubclient) continue;
            const int span = spansSubclient && paths > 0 ? paths * rowsPerPath : rowsPerPath;
            insertValue(c->mergeMode == 4 ? subclientList : *value, kWhite, c->alignment, 1, span);
        }
        endRow();
        previousSubclient = row->o_subClient;
        if (groupCount >= paths * row->o_scNum) {
            subclientList = htmlMarkup();
            groupCount = 0;
            previousSubclient = -1;
        }
    }

    return endFetchedSection(rc, rowCount, rec.getErrorStr(rc), fn);
}

// ---------------------------------------------------------------------------
// Replication-set section
// ---------------------------------------------------------------------------

// The procedure lists the sets whose source the job's user may see and
// leaves the name of a destination the user may not see empty: the cell
// and the failure lines read it as hidden, as every other name of the
// report, never as no destination.
std::string genReportsHCReadiness::repSetDestination(const RptGetRepSetReadiness_t* row) const {
    if (getUserId() != 0 && isEmpty(row->o_destClientName)) return hiddenNameText();
    return row->o_destClientName;
}

htmlMarkup genReportsHCReadiness::getErrorStrForRepSets(const RptGetRepSetReadiness_t* row) {
    if (row->o_resultFlag == 0) return htmlMarkup::text(locText(0x3D000380));
    // Each failure message starts its own line: HTML shows the line feeds
    // as line breaks (the writer), delimited text the lines separated by
    // "; " within the field.
    std::string out = locText(0x3D000381);
    EvHiveCellReadiness engine;
    const std::string source = row->o_sourceClientName;
    const std::string destination = repSetDestination(row);
    int n = 0;
    // One failure line: the announcing message formatted with the running
    // number and the names, then the engine's text for the code.
    auto failureLine = [&](uint32_t messageId, std::initializer_list<std::string> names, int code) {
        EvEvent event;
        event.setLocaleId(static_cast<int>(getLocaleId()));
        event << ++n;
        for (const std::string& name : names) event << name;
        char buffer[1024];
        out += event.evPrintf(messageId, buffer, sizeof buffer, 0);
        out += engine.getRVLErrorStrings(static_cast<int>(getLocaleId()), code);
    };
    for (const RepSetCheck& check : kRepSetChecks) {
        const int code = row->*(check.code);
        if (!(row->o_resultFlag & check.bit) || code == kCheckNotRun) continue;
        switch (check.names) {
            case 1: failureLine(check.messageId, {source}, code); break;
            case 2: failureLine(check.messageId, {destination}, code); break;
            case 3: failureLine(check.messageId, {source, destination}, code); break;
            default: failureLine(check.messageId, {destination, source}, code); break;
        }
    }
    if (row->o_resultFlag & kDataInterfaceBit) {
        for (const std::string& entry : split(row->o_DIPErrorCodes, ',')) {
            if (entry.empty()) continue;
            const std::vector<std::string> parts = split(entry, '*');
            const int first = pairCode(parts, 1);
            const int second = pairCode(parts, 2);
            if (first != kCheckNotRun && first != 0) failureLine(0x3D0007B3, {source, destination, parts[0]}, first);
            if (second != kCheckNotRun && second != 0) failureLine(0x3D0007B4, {source, destination, parts[0]}, second);
        }
    }
    return htmlMarkup::text(isReportText() ? linesInOneField(out) : out);
}

int genReportsHCReadiness::insertRepSetReadiness() {
    static const char* const fn = "genReportsHCReadiness::insertRepSetReadiness";
    EvDebug log;
    const bool multi = isMultiFileReport();
    RptGetRepSetReadiness rec(nullptr);
    rec.setIsolationType(4);
    int rc = rec.setValues(static_cast<int>(getJobId()));
    int rowCount = 0;
    RptGetRepSetReadiness_t* row = rec.getDataPtr();
    while (rc == 0 && (rc = rec.getNextRow(row, &rowCount)) == 0) {
        if (rowCount == 1) {
            if (multi && !startNewReportFile(5)) {
                log.error(fn, "%s", kNoFileText);
                return -1;
            }
            insertTableTitle(static_cast<uint32_t>(0x3D00079E), 4);
            startRow(nullptr);
            for (uint32_t id : {0x3D0004DAu, 0x3D0000A4u, 0x3D0000A5u, 0x3D000BF4u}) insertTableHeader(id, 1, 1);
            endRow();
        }
        const char* colour = row->o_resultFlag == 0 ? kReady : kNotReady;
        // A record is one line in delimited text (the header's end of row
        // already ends the line before it).
        if (!isReportText()) startRow(nullptr);
        insertData(row->o_repSetName, colour, "LEFT", 1, 1);
        insertData(row->o_sourceClientName, colour, "LEFT", 1, 1);
        insertData(repSetDestination(row).c_str(), colour, "LEFT", 1, 1);
        insertData(getErrorStrForRepSets(row), colour, "LEFT", 1, 1);
        endRow();
    }
    return endFetchedSection(rc, rowCount, rec.getErrorStr(rc), fn);
}
