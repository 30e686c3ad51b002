// The stub recall history (report type 7732): standalone report, guest
// table section and XML document.
#include "genReportsStubRecallHistory.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "CNMessageBase.h"
#include "EvDebug.h"
#include "genRptXML.h"
#include "rptReportRegistry.h"

namespace {

constexpr uint32_t kTitleId = 0x3D0004EF;
constexpr uint32_t kNoRecallsId = 0x3D000BFF;
constexpr const char* kAlertColour = "#FF3366";
constexpr uint64_t kSizeInMB = 1ULL << 41;
constexpr uint64_t kSizeInGB = 1ULL << 42;

using S = genReportsStubRecallHistory;
using Column = RptColumn<S, RptStubRecallHistory_t>;

// The size column: its caption names the unit when the sizes have one.
RptColumnLayout sizeLayout() {
    RptColumnLayout l;
    l.align = "RIGHT";
    l.unitCaption = true;
    return l;
}

// caption, {width, align}, rule, inclusion, text getter, XML getter, message field
const Column kStubRecallJob[] = {
    {0x3D0000A4, {0, "LEFT"}, 0, nullptr, &S::getSourceClient, &S::getSourceClient, "sourceClient"},
    {0x3D0000A5, {0, "LEFT"}, 0, nullptr, &S::getDestinationClient, &S::getDestinationClient, "destinationClient"},
    {0x3D000C2B, {0, "LEFT"}, 1, &S::columnSelected, &S::getSrcClientGroup, &S::getSrcClientGroup, "sourceClientGroup"},
    {0x3D000C2C,
     {0, "LEFT"},
     1,
     &S::columnSelected,
     &S::getDestClientGroup,
     &S::getDestClientGroup,
     "destinationClientGroup"},
    {0x3D000089, {0, "LEFT"}, 0, nullptr, &S::getAppType, &S::getAppTypeXML, "agentType"},
    {0x3D00008B, {0, "LEFT"}, 0, nullptr, &S::getInstance, &S::getInstanceXML, "instance"},
    {0x3D00008C, {0, "LEFT"}, 0, nullptr, &S::getBackupset, &S::getBackupsetXML, "backupSet"},
    {0x3D000081, {0, "LEFT"}, 0, nullptr, &S::getStartTime, &S::getStartTime, "startTime"},
    {0x3D000082, {0, "LEFT"}, 0, nullptr, &S::getEndTime, &S::getEndTime, "endTime"},
    {0x3D0000C3, {0, "RIGHT"}, 0, nullptr, &S::getDuration, &S::getDuration, "duration"},
    {0x3D000084, sizeLayout(), 0, nullptr, &S::getSize, &S::getSizeXML, "size"},
    {0x3D00027D, {0, "LEFT"}, 0, nullptr, &S::getUser, &S::getUser, "user"},
    {0x3D0004D8, {0, "LEFT"}, 0, nullptr, &S::getStubRecallItemList, &S::getStubRecallItemList, "recalledItems"},
};

const RptReportRegistration kRegistration("genReportsStubRecallHistory",
                                          [](unsigned long long /*reportType*/,
                                             unsigned long long jobId) -> genReportBase* {
                                              return new genReportsStubRecallHistory(static_cast<unsigned long>(jobId));
                                          });

std::string textOf(const char* text) { return text ? std::string(text) : std::string(); }

}  // namespace

genReportsStubRecallHistory::genReportsStubRecallHistory(unsigned long jobId) : genReportBase(7732, jobId) {
    (void)kRegistration;
}

genReportsStubRecallHistory::~genReportsStubRecallHistory() = default;

// ---- getters -------------------------------------------------------------------

bool genReportsStubRecallHistory::columnSelected(const Column& column) {
    return column.rule == 0 || isOptionSelected(column.captionId, static_cast<int64_t>(getReportFlags()));
}

long long genReportsStubRecallHistory::durationOf(const RptStubRecallHistory_t& row) {
    if (row.o_startTime < 0 || row.o_endTime < 0) return -1;
    return static_cast<long long>(row.o_endTime) - row.o_startTime;
}

int genReportsStubRecallHistory::sizeUnitOf(uint64_t optionWord) {
    if (optionWord & kSizeInMB) return 2;
    if (optionWord & kSizeInGB) return 3;
    return 0;
}

// A recall is the row of both its clients: the one the user may not see
// reads hidden (the procedure leaves its name out).
RptCell S::getSourceClient(const RptStubRecallHistory_t& row) {
    return RptCell::value(nameCell(NamedKind::Client, row.o_srcClientId, row.o_srcClientName,
                                   "genReportsStubRecallHistory::getSourceClient"));
}
RptCell S::getDestinationClient(const RptStubRecallHistory_t& row) {
    return RptCell::value(
        nameCell(NamedKind::Client, row.o_destClientId, row.o_destClientName,
                 "genReportsStubRecallHistory::getDestinationClient"));
}

// An empty group is not available; the column exists only when selected.
RptCell S::getSrcClientGroup(const RptStubRecallHistory_t& row) {
    const std::string text =
        clientGroupsAsSeen(row.o_srcClientId, row.o_srcClientGrp, "genReportsStubRecallHistory::getSrcClientGroup");
    return text.empty() ? RptCell::notAvailable() : RptCell::value(text);
}
RptCell S::getDestClientGroup(const RptStubRecallHistory_t& row) {
    const std::string text = clientGroupsAsSeen(row.o_destClientId, row.o_destClientGrp,
                                                "genReportsStubRecallHistory::getDestClientGroup");
    return text.empty() ? RptCell::notAvailable() : RptCell::value(text);
}

RptCell S::getAppType(const RptStubRecallHistory_t& row) {
    char buffer[1024];
    RptCell cell = RptCell::value(getAppTypeName(buffer, sizeof buffer, row.o_appTypeName));
    // The notes name the full agent type of each abbreviation shown.
    const std::string shown = appTypeValue(row.o_appTypeName);
    std::string full;
    for (const char* p = row.o_appTypeName; *p; ++p)
        if (*p != ' ' || (!full.empty() && full.back() != ' ')) full += *p;
    if (!full.empty() && full.back() == ' ') full.pop_back();
    if (!shown.empty() && shown != full &&
        std::find_if(m_agentAbbreviations.begin(), m_agentAbbreviations.end(),
                     [&](const auto& a) { return a.first == shown; }) == m_agentAbbreviations.end())
        m_agentAbbreviations.emplace_back(shown, full);
    return cell;
}
RptCell S::getInstance(const RptStubRecallHistory_t& row) {
    char buffer[1024];
    return RptCell::value(
        getInstanceName(buffer, sizeof buffer, row.o_instanceName, static_cast<unsigned long long>(row.o_appType)));
}
RptCell S::getBackupset(const RptStubRecallHistory_t& row) {
    char buffer[1024];
    return RptCell::value(
        getBackupSetName(buffer, sizeof buffer, row.o_backupSetName, static_cast<unsigned long long>(row.o_appType)));
}
RptCell S::getStartTime(const RptStubRecallHistory_t& row) {
    char buffer[1024];
    return RptCell::value(getTimeStr(buffer, row.o_startTime));
}
RptCell S::getEndTime(const RptStubRecallHistory_t& row) {
    char buffer[1024];
    return RptCell::value(getTimeStr(buffer, row.o_endTime));
}
RptCell S::getDuration(const RptStubRecallHistory_t& row) {
    char buffer[1024];
    return RptCell::value(getDurationStr(buffer, durationOf(row)));
}
RptCell S::getSize(const RptStubRecallHistory_t& row) {
    char buffer[1024];
    return RptCell::value(getSizeStr(buffer, row.o_size, sizeUnitOf(m_optionWord)));
}
RptCell S::getUser(const RptStubRecallHistory_t& row) {
    return RptCell::value(userLoginAsSeen(row.o_userName, "genReportsStubRecallHistory::getUser"));
}
// A recall without items (one that failed before it named any) has none
// to show: not available, in HTML as in delimited text.
RptCell S::getStubRecallItemList(const RptStubRecallHistory_t& row) {
    const std::string items = textOf(row.o_objectName);
    return items.empty() ? RptCell::notAvailable() : RptCell::value(items);
}

RptCell S::getAppTypeXML(const RptStubRecallHistory_t& row) { return RptCell::value(row.o_appTypeName); }
RptCell S::getInstanceXML(const RptStubRecallHistory_t& row) { return RptCell::value(row.o_instanceName); }
RptCell S::getBackupsetXML(const RptStubRecallHistory_t& row) { return RptCell::value(row.o_backupSetName); }
RptCell S::getSizeXML(const RptStubRecallHistory_t& row) { return RptCell::value(std::to_string(row.o_size)); }

long long genReportsStubRecallHistory::groupKey(const RptStubRecallHistory_t& row) const {
    if (m_optionWord & 0x20) return row.o_srcClientId;
    if (m_optionWord & 0x40) return row.o_destClientId;
    if (m_optionWord & 0x80) return row.o_appType;
    return -1;
}

// ---- the run -------------------------------------------------------------------

int32_t genReportsStubRecallHistory::generateReport() {
    setRetStatus(GEN_REP_SUCCESS);
    // RptStubRecallHistory takes the job id as 32 bits: a larger id is
    // refused before anything is written.
    int reportJob = 0;
    if (!selectionJobId("genReportsStubRecallHistory::generateReport", "RptStubRecallHistory", reportJob)) {
        setRetStatus(GEN_REP_FAILURE);
        return GEN_REP_FAILURE;
    }
    if (m_isXml || getFormat() == 12) {
        int status = genStubRecallHistoryDetailsXML(0);
        if (status != GEN_REP_DB_ERROR && status != GEN_REP_FAILURE && hasWriteError()) status = GEN_REP_FILE_ERROR;
        setRetStatus(static_cast<genRepStatus>(status));
        return status;
    }

    insertRptHeader();
    // The size unit comes from the flag word the header loaded; the group
    // breaks come from the group-by option alone, the one the criteria's
    // "Group by" line names, so a group bit that the task's flag word
    // carries of its own does not break the rows by another key.
    constexpr uint64_t kGroupBits = 0x20 | 0x40 | 0x80;
    const uint64_t taskFlags = getReportFlags();
    setReportFlags(0);
    setGroupByFlag();
    const uint64_t optionGroupBits = getReportFlags();
    setReportFlags(taskFlags | optionGroupBits);
    m_optionWord = (taskFlags & ~kGroupBits) | (optionGroupBits & kGroupBits);

    int status = genStubRecallHistoryDetails(0);
    if (status == GEN_REP_NO_DATA) htmlInsertMessage(locText(kNoRecallsId).c_str(), kAlertColour);
    std::string abbreviations;
    for (const auto& a : m_agentAbbreviations)
        abbreviations += (abbreviations.empty() ? "" : "; ") + a.first + " = " + a.second;
    insertNotes(0, abbreviations.empty() ? nullptr : abbreviations.c_str());
    if (status != GEN_REP_DB_ERROR && status != GEN_REP_FAILURE && hasWriteError()) status = GEN_REP_FILE_ERROR;
    setRetStatus(static_cast<genRepStatus>(status));
    return status;
}

int genReportsStubRecallHistory::readRows(int jobId, const char* fn,
                                          const std::function<void(RptStubRecallHistory_t&)>& each) {
    EvDebug log;
    // The procedure takes the job id as a 32-bit number: a larger id would
    // name another job.
    int id = jobId;
    if (id == 0 && !selectionJobId(fn, "RptStubRecallHistory", id)) return GEN_REP_FAILURE;
    RptStubRecallHistory rec(nullptr);
    rec.setIsolationType(4);
    int rows = 0;
    int rc = rec.setValues(id);
    if (rc == 0) {
        RptStubRecallHistory_t* row = rec.getDataPtr();
        rc = yvdbrow::forEachRow(rec, row, [&] {
            ++rows;
            each(*row);
        });
    }
    if (rc != 0) {
        log.error(fn, "Error fetching Stub Recall list for task [%ld]. Error [%s]", static_cast<long>(id),
                  rec.getErrorStr(rc));
        return GEN_REP_DB_ERROR;
    }
    if (rows == 0) {
        log.debugLvl(6, fn, "no row found for task [%ld] in rptStubRecallHistoryInfo", static_cast<long>(id));
        return GEN_REP_NO_DATA;
    }
    return GEN_REP_SUCCESS;
}

int genReportsStubRecallHistory::genStubRecallHistoryDetails(int jobId) {
    static const char* const fn = "genReportsStubRecallHistory::genStubRecallHistoryDetails";
    RptColumnTable<S, RptStubRecallHistory_t> table(*this, kStubRecallJob);
    // Sizes of a fixed unit are bare numbers: the header says which unit.
    switch (sizeUnitOf(m_optionWord)) {
        case 2: table.setCaptionUnit(" (" + locText(0x3D000275) + ")"); break;
        case 3: table.setCaptionUnit(" (" + locText(0x3D000274) + ")"); break;
        default: break;
    }
    const bool clean = cleanTextReport();
    // Group breaks of the HTML table: the first row of a group is drawn
    // with a rule along its top (insertEmptyRow).
    const bool breaks = !isTextCode() && groupKey(RptStubRecallHistory_t()) != -1;
    long long lastKey = 0;
    bool first = true;
    const int status = readRows(jobId, fn, [&](RptStubRecallHistory_t& row) {
        if (first) {
            if (clean)
                table.writeHeader();
            else
                table.writeHeaderWithTitle(kTitleId);
            m_columnCount += table.htmlColumns();
            lastKey = groupKey(row);
        } else if (breaks) {
            const long long key = groupKey(row);
            if (key != lastKey) {
                insertEmptyRow(table.htmlColumns(), nullptr);
                lastKey = key;
            }
        }
        first = false;
        char colour[16];
        table.writeRow(row, getHtmlColorByStatus(row.o_status, colour, false));
    });
    // The table is closed on every way out, a failed fetch included.
    table.end();
    if (status == GEN_REP_SUCCESS && table.status() != GEN_REP_SUCCESS) return table.status();
    return status;
}

int genReportsStubRecallHistory::genStubRecallHistoryDetailsXML(int jobId) {
    static const char* const fn = "genReportsStubRecallHistory::genStubRecallHistoryDetailsXML";
    EvDebug log;
    writeRaw("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Rpt_StubRecallHistory>\n");
    insertReportTitleXml();
    insertReportDetailsXml();
    insertReportCriteriaXml();
    insertRightsNoticeXml();

    RptColumnTable<S, RptStubRecallHistory_t> table(*this, kStubRecallJob);
    bool serialised = true;
    int status = readRows(jobId, fn, [&](RptStubRecallHistory_t& row) {
        // Each recall starts clean: nothing of the previous one carries over.
        CNMessageBase details(61, 49);
        for (const Column* c : table.includedColumns()) {
            const RptCell cell = (this->*(c->xml))(row);
            // A value that is not available (a client without a group) reads
            // as in the text output.
            setXmlValue(details, c->xmlName, cell.hasValue() ? cell.plain() : std::string());
        }
        std::string text;
        if (details.serialize(text, true) != 0) {
            serialised = false;
            return;
        }
        // The platform writes its declaration whatever the flag: a fragment
        // inside the root holds none.
        rptRemoveXmlDeclarations(text);
        text += "\n";
        writeRaw(text);
    });
    if (!serialised) {
        log.error(fn, "A stub recall could not be serialised; the document is incomplete.");
        if (status == GEN_REP_SUCCESS) status = GEN_REP_FAILURE;
    }
    // Without a recall the document says so, in the page's words.
    if (status == GEN_REP_NO_DATA) insertReportMessageXml(kNoRecallsId);
    writeRaw("</Rpt_StubRecallHistory>\n");
    closeReportFile();
    return status;
}
