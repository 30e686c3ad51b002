// The database and mailbox sections of the backup job summary: nested
// tables under a job's row listing the protected databases of a database job
// (Exchange and SQL Server from the job's information item, Oracle from
// RptGetOraContent) and the mailboxes of a mailbox job; the protected
// databases as an XML record; and the archived PST list of a PST archiving
// job with its three lookups (members that no writer calls).
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CNMessageBase.h"
#include "Db/Proc/PopulateEntityNamesForAppId.h"
#include "Db/Proc/RptGetOraContent.h"
#include "Db/Tbl/JMMisc.h"
#include "DBtable.h"
#include "EvDebug.h"
#include "EvLocText.h"
#include "SprocWrapper.h"
#include "YVPlatformInfo.h"
#include "genReportsBackupHistory.h"
#include "genRptXML.h"
#include "rptValueText.h"
#include "yvReportInfoServer.h"

namespace {

const char* const kDatabaseFn = "genReportsBackupHistory::getDatabaseDetails";
const char* const kMailboxFn = "genReportsBackupHistory::getMailboxesDetails";
const char* const kPstFn = "genReportsBackupHistory::getArchivedPSTListXml";
const char* const kWhite = "#FFFFFF";
const char* const kHeaderColour = "#CCCCCC";
// The itemType that readJobInfoItem filters JMMisc rows by. Its log messages call that item
// JM_XMLJOB_INFO.
constexpr int kJobInfoItem = 28;
constexpr uint32_t kDatabasesTitle = 0x3D000DDA;
constexpr uint32_t kMailboxesTitle = 0x3D000ECB;
constexpr uint32_t kNaText = 0x3D000171;

// An o_opType of 59 passes this test and isDatabaseJob alike, so such a job goes through both
// sections. Which of them gets rows is then settled by the message name found in its information
// item.
bool isMailboxJob(const RptBkpHistoryInfo_t& row) { return row.o_opType == 59 || row.o_appType == 137; }
bool isOracleJob(const RptBkpHistoryInfo_t& row) { return row.o_appType == 22 || row.o_appType == 80; }
// Oracle jobs count as database jobs here, but callers must still test isOracleJob first, because
// their rows come from RptGetOraContent and not from the information item.
bool isDatabaseJob(const RptBkpHistoryInfo_t& row) {
    return row.o_opType == 59 || row.o_appType == 53 || row.o_appType == 81 || isOracleJob(row);
}
// Consulted by databaseSectionGate for Oracle jobs only; a database job of another kind is shown
// whatever its o_status.
bool oracleStatusShown(int status) { return status == 1 || status == 3 || status == 14; }

// Status words of the mailbox and Exchange database entries: the same
// English words in every locale.
struct StatusLook {
    const char* colour;
    const char* text;
};
// The codes are not those of exchangeDatabaseStatus: 1 is Failed here but Waiting there, and 3 is
// Success here but Failed there. The two tables cannot be merged or swapped. An unknown code gives
// a white row with an empty status cell.
StatusLook mailboxStatus(long long status) {
    switch (status) {
        case 1: return {"#FF3366", "Failed"};
        case 2: return {"#FFCC99", "Skipped"};
        case 3: return {"#CCFFCC", "Success"};
        case 4: return {"#00FFCC", "Suspended"};
        default: return {kWhite, ""};
    }
}
// Serves the nested table, which uses colour and text, and the XML record, which takes only the
// text. A changed word therefore shows in both outputs.
StatusLook exchangeDatabaseStatus(long long status) {
    switch (status) {
        case 0: return {kWhite, "None"};
        case 1: return {"#66ABDD", "Waiting"};
        case 2: return {"#66ABDD", "Processing"};
        case 3: return {"#FF3366", "Failed"};
        case 4: return {"#FFCC99", "Skipped"};
        case 5: return {"#CCFFCC", "Success"};
        case 6: return {"#00FFCC", "Suspended"};
        default: return {kWhite, ""};
    }
}
// Only codes 1 and 2 have a colour of their own; 3 to 7 stay white although sqlStatusId has a text
// for them.
const char* sqlRowColour(long long status) { return status == 1 ? "#CCFFCC" : status == 2 ? "#FF3366" : kWhite; }
// SQL status codes start at 1, hence the shift: status 4 reads ids[3], which is 0x3D000EED. The
// ids do not follow the code order, so they cannot be computed from it. Codes such as 0 or 8
// return 0, which NestedTable::message turns into an empty cell.
uint32_t sqlStatusId(long long status) {
    static const uint32_t ids[] = {0x3D000EF1, 0x3D000EF2, 0x3D000EF3, 0x3D000EED, 0x3D000EEE, 0x3D000EF0, 0x3D000EEF};
    return status >= 1 && status <= 7 ? ids[status - 1] : 0;
}
// Unlike the status codes these start at 0 and index the table directly: code 1 gives 0x3D000EF5.
// Anything outside 0 to 4 returns 0 and ends as an empty cell.
uint32_t sqlStartedFromId(long long code) {
    static const uint32_t ids[] = {0x3D000EF6, 0x3D000EF5, 0x3D000EF7, 0x3D000EF8, 0x3D000EF4};
    return code >= 0 && code <= 4 ? ids[code] : 0;
}
// Fixed English words for the XML record, where the nested table uses the catalogue texts of
// sqlStatusId. Only codes 1 to 3 have a word; any other code gives an empty string.
const char* sqlStatusWord(long long status) {
    switch (status) {
        case 1: return "Completed";
        case 2: return "Failed";
        case 3: return "Skipped";
        default: return "";
    }
}
// Takes the same codes 0 to 4 as sqlStartedFromId, so a new code has to be added to both tables at
// the same position.
const char* sqlStartedFromWord(long long code) {
    static const char* const words[] = {"NONE", "GUI", "OSC SCHEDULER", "PLUGIN", "COMMAND LINE"};
    return code >= 0 && code <= 4 ? words[code] : "";
}

// The job information messages, in the order the item's text is searched.
struct JobInfoKind {
    const char* name;  // searched in the item's text
    // Passed to the CNMessageBase constructor. The database writers later compare it with
    // getClassName() to tell SQL Server from Exchange, so the spelling must match the literal used
    // there.
    const char* className;
};
const JobInfoKind kMailboxKinds[] = {{"JobManager_ExchMbJobInfo", "JobManager::ExchMbJobInfo"}};
// The SQL name is searched first, so a text that holds both names is read as SQL. The writers
// treat every class other than JobManager::SQLJobInfo as Exchange; a third entry here would need a
// branch of its own in them.
const JobInfoKind kDatabaseKinds[] = {{"JobManager_SQLJobInfo", "JobManager::SQLJobInfo"},
                                      {"JobManager_ExchDbJobInfo", "JobManager::ExchDbJobInfo"}};

}  // namespace

// ---------------------------------------------------------------------------
// Nested tables
// ---------------------------------------------------------------------------

// A table under the job's row: nothing is written until the first row, so
// an empty list writes nothing; the destructor closes what was started.
class genReportsBackupHistory::NestedTable {
public:
    // centred: header cells as table headers (centred), else left-aligned data.
    NestedTable(genReportsBackupHistory& report, uint32_t titleId, std::vector<uint32_t> headers, bool centred = false)
        : m_report(report), m_titleId(titleId), m_headers(std::move(headers)), m_centred(centred) {}
    // Closes the table on every way out of the writer, early returns after a failed read included,
    // so the writers need no call to end() themselves.
    ~NestedTable() { end(); }
    // Starts the table when it is not started yet, then a row; cells in
    // cellColour (the row's colour when null).
    void row(const char* colour, const char* cellColour = nullptr) {
        // The first row opens the surrounding structure: a spanning row in the job's table, then
        // the nested table with its title and header row. Later rows skip this block, and a list
        // without entries never reaches it.
        if (!m_started) {
            m_started = true;
            m_report.insertSpanningRowStart("", kWhite, m_report.m_columnCount);
            // The title spans as many columns as there are headers, so the header list also fixes
            // the table's width.
            m_report.insertTableTitle(m_titleId, static_cast<int>(m_headers.size()));
            m_report.startRow(nullptr);
            for (uint32_t id : m_headers) {
                if (m_centred)
                    m_report.insertTableHeader(id, 1, 1);
                else
                    m_report.insertMsgData(id, kHeaderColour, "LEFT", 1, 1);
            }
            m_report.endRow();
        }
        // The cell colour wins over the row colour, and white is the last resort. For example
        // row("#FF3366") gives red cells, while row(nullptr, kWhite) starts the row without a
        // colour and paints its cells white. Only the pointer is kept, so the string must stay
        // valid until the row's last cell is written.
        m_colour = cellColour ? cellColour : colour ? colour : kWhite;
        m_report.startRow(colour);
    }
    void text(const std::string& value) {
        m_report.insertData(value.c_str(), m_colour, "LEFT", 1, 1, false, false, nullptr);
    }
    void size(long long bytes) { m_report.insertSize(bytes, m_colour, "RIGHT", 1, 1); }
    void time(long long when) { m_report.insertTimeBig(when, m_colour, "LEFT", 1, 1); }
    // A catalogue text; no id (0): an empty cell.
    void message(uint32_t id) {
        if (id)
            m_report.insertMsgData(id, m_colour, "LEFT", 1, 1);
        else
            text("");
    }
    void endRow() { m_report.endRow(); }
    void end() {
        // Covers the table that never got a row as well as a second call, such as the destructor's
        // after an explicit end(). Without it, closing calls would be written for a table that was
        // never opened.
        if (!m_started) return;
        // With the flag cleared, a later row() would open a new table with its own title and
        // headers.
        m_started = false;
        // Closed in the reverse order of opening: the nested table first, then the spanning row
        // that holds it.
        m_report.endTable();
        m_report.insertSpanningRowEnd();
    }

private:
    // A reference to the report that receives all output, so the table object must not outlive it.
    genReportsBackupHistory& m_report;
    uint32_t m_titleId;
    std::vector<uint32_t> m_headers;
    bool m_centred;
    bool m_started = false;
    // Set by row() and used by each cell method until the next row, which is why row() has to come
    // before any cell.
    const char* m_colour = kWhite;
};

// ---------------------------------------------------------------------------
// The job information item
// ---------------------------------------------------------------------------

int genReportsBackupHistory::readJobInfoItem(const RptBkpHistoryInfo_t& row, bool mailboxes, CNMessageBase& info) {
    // Returns 0 with info replaced by the job's message, or -1 with info untouched. Each failure
    // is reported in here, at a level that fits its cause, so callers only pass the -1 on. The
    // flag picks the log wording as well as the list of message names to search for.
    const char* fn = mailboxes ? kMailboxFn : kDatabaseFn;
    const char* what = mailboxes ? "Mailboxes" : "database";
    EvDebug log;
    JMMisc item(nullptr);
    item.setWhere("itemType = %d AND jobId = ?", kJobInfoItem);
    item.setWhereValues({DBBindValue::ofInt(row.o_jobId)});
    const int rc = item.getOneRow(item.getDataPtr(), false, -1, 0);
    // Tested ahead of the general failure because it has its own message: with several items for
    // one job there is no rule for choosing one, so none is used.
    if (rc == DB_MORE_THAN_ONE_ROW) {
        log.error(fn, "The job id [%d] has too many JM_XMLJOB_INFO set. Could not get %s status details.", row.o_jobId,
                  what);
        return -1;
    }
    if (rc != 0) {
        const std::string text = rptvt::formatText(
            "Unable to get JM_XMLJOB_INFO for job id [%d] error [%d]. Could not get %s status details.", row.o_jobId,
            rc, what);
        // No item is no data (the job has no such details, which is no
        // fault); any other failure is a database error of the report.
        if (rc == DB_NO_DATA)
            log.debugLvl(5, fn, "%s", text.c_str());
        else
            noteLookupError("JMMisc", fn, text);
        return -1;
    }
    // A null data field becomes an empty text. No message name is found in it, so it ends at the
    // error after both searches.
    const std::string data = item.getDataPtr()->data ? item.getDataPtr()->data : "";
    const JobInfoKind* first = mailboxes ? std::begin(kMailboxKinds) : std::begin(kDatabaseKinds);
    const JobInfoKind* last = mailboxes ? std::end(kMailboxKinds) : std::end(kDatabaseKinds);
    for (const JobInfoKind* kind = first; kind != last; ++kind) {
        // The kind is recognised by its name occurring anywhere in the text, before any parsing;
        // the first entry that matches wins.
        if (data.find(kind->name) == std::string::npos) continue;
        // The class is set before the text is parsed, and it stays set even if parsing fails, so
        // callers can rely on getClassName() whenever the result is 0.
        info = CNMessageBase(kind->className);
        // A text that names the message but does not parse gives an empty list.
        info.unserialize(data);
        return 0;
    }
    // The item of the other section (a mailbox job's mailboxes asked for as
    // databases, a job that is both): this section has no details of the
    // job, which is no fault.
    const JobInfoKind* otherFirst = mailboxes ? std::begin(kDatabaseKinds) : std::begin(kMailboxKinds);
    const JobInfoKind* otherLast = mailboxes ? std::end(kDatabaseKinds) : std::end(kMailboxKinds);
    // This second search only decides how the miss is logged: a known message of the other section
    // is a debug line, a text with neither name an error. The result is -1 either way.
    for (const JobInfoKind* kind = otherFirst; kind != otherLast; ++kind) {
        if (data.find(kind->name) == std::string::npos) continue;
        log.debugLvl(5, fn, "The JM_XMLJOB_INFO of job id [%d] holds no %s status details.", row.o_jobId, what);
        return -1;
    }
    log.error(fn, "Unable to parse JM_XMLJOB_INFO for job id [%d] error [%d]. Could not get %s status details.",
              row.o_jobId, rc, what);
    return -1;
}

// Shared by the nested table and the XML record, so both cover the same jobs. It tests the column
// switch, then the job kind, then the status of an Oracle job. With log false, an unsupported job
// is passed over silently.
bool genReportsBackupHistory::databaseSectionGate(const RptBkpHistoryInfo_t& row, const char* fn, bool log) {
    if (!columnSwitch(35)) return false;
    if (!isDatabaseJob(row)) {
        if (log)
            EvDebug().debugLvl(5, fn, "Jobid [%d] does not support database details, skipping data collection.",
                               row.o_jobId);
        return false;
    }
    // An Oracle job with status 2 is left out without a log line, whereas an o_appType 81 job with
    // the same status passes.
    return !isOracleJob(row) || oracleStatusShown(row.o_status);
}

// ---------------------------------------------------------------------------
// HTML and text sections
// ---------------------------------------------------------------------------

int genReportsBackupHistory::getMailboxesDetails(const RptBkpHistoryInfo_t* row) {
    // A missing row or a switched-off column is not an error: the result is 0, the same as for a
    // section that was written.
    if (!row || !columnSwitch(45)) return 0;
    if (!isMailboxJob(*row)) {
        EvDebug().debugLvl(5, kMailboxFn, "Jobid [%d] does not support Mailboxes details, skipping data collection.",
                           row->o_jobId);
        return 0;
    }
    CNMessageBase info;
    // The -1 also covers a job that simply has no item, so it does not by itself mean a database
    // error.
    if (readJobInfoItem(*row, true, info) != 0) return -1;
    // The six header ids stand in the order of the six cells written in the loop. A column added
    // to one must be added to the other at the same place, or values end up under the wrong
    // header.
    NestedTable table(*this, kMailboxesTitle, {0x3D000ECA, 0x3D000ECD, 0x3D000D50, 0x3D000D51, 0x3D000D4C, 0x3D000D4D});
    for (const CNMessageBase& mailbox : info.getList("mailboxes")) {
        const StatusLook look = mailboxStatus(mailbox.getInt64("status"));
        table.row(look.colour);
        table.text(mailbox.getString("mailboxName"));
        table.text(mailbox.getString("emailAddress"));
        table.size(mailbox.getInt64("mailboxSize"));
        table.size(mailbox.getInt64("backedUpSize"));
        table.text(look.text);
        table.text(mailbox.getString("reason"));
        table.endRow();
    }
    return 0;
}

// Both the SQL table and the XML record pass the backup device through here, so a name withheld
// from one is withheld from the other. Any new output of the device needs the same call.
std::string genReportsBackupHistory::backupDeviceAsSeen(const std::string& device) {
    return maySeeAttemptPlace(true, device) ? device : hiddenNameText();
}

int genReportsBackupHistory::getDatabaseDetails(const RptBkpHistoryInfo_t* row) {
    if (!row || !databaseSectionGate(*row, kDatabaseFn, true)) return 0;
    // Decided before the information item is read, since this branch does not use it. A job with
    // o_opType 59 and o_appType 22 therefore takes the Oracle way.
    if (isOracleJob(*row)) {
        NestedTable table(*this, kDatabasesTitle, {0x3D000E36, 0x3D000E37, 0x3D000E38}, true);
        const int rc = insertProtectedDatabasesTableForOracle(row, table);
        // The table is closed whatever the read gave (the destructor), so a
        // read that fails after the first row leaves balanced tables.
        if (rc == 0) return 0;
        oracleReadFailed(*row, rc);
        return -1;
    }
    CNMessageBase info;
    if (readJobInfoItem(*row, false, info) != 0) return -1;
    if (info.getClassName() == "JobManager::SQLJobInfo") {
        // Eleven headers for the eleven cells below, in the same order.
        NestedTable table(*this, kDatabasesTitle,
                          {0x3D000DDD, 0x3D000DDC, 0x3D000D4C, 0x3D00027E, 0x3D000DDE, 0x3D000B7D, 0x3D000B7E,
                           0x3D000B2D, 0x3D000DDF, 0x3D000DE0, 0x3D000DE1});
        for (const CNMessageBase& db : info.getList("databases")) {
            const long long status = db.getInt64("status");
            table.row(sqlRowColour(status));
            table.text(db.getString("databaseName"));
            table.text(db.getString("instanceName"));
            // SQL status and start source are catalogue texts in the report's language, unlike the
            // Exchange status, which is a fixed English word.
            table.message(sqlStatusId(status));
            table.text(db.getString("reason"));
            table.text(db.getString("backupType"));
            table.time(db.getInt64("startTime"));
            table.time(db.getInt64("endTime"));
            table.size(db.getInt64("size"));
            table.text(backupDeviceAsSeen(db.getString("backupDevice")));
            table.text(db.getString("recoveryModel"));
            table.message(sqlStartedFromId(db.getInt64("startedFrom")));
            table.endRow();
        }
        return 0;
    }
    // Reached only for the Exchange message, the one other class readJobInfoItem can return for
    // databases. Its seven headers match the seven cells in the loop.
    NestedTable table(*this, kDatabasesTitle,
                      {0x3D000DDB, 0x3D000DDC, 0x3D000B2C, 0x3D000B7D, 0x3D000B7E, 0x3D000D4C, 0x3D000D4D});
    for (const CNMessageBase& db : info.getList("databases")) {
        const StatusLook look = exchangeDatabaseStatus(db.getInt64("status"));
        table.row(look.colour);
        table.text(db.getString("databaseName"));
        table.text(db.getString("serverName"));
        table.size(db.getInt64("size"));
        table.time(db.getInt64("startTime"));
        table.time(db.getInt64("endTime"));
        table.text(look.text);
        table.text(db.getString("reason"));
        table.endRow();
    }
    return 0;
}

int genReportsBackupHistory::forEachOracleRow(const RptBkpHistoryInfo_t& row,
                                              const std::function<void(const RptGetOraContent_t&)>& each) {
    // Runs the procedure for the job and hands each row to the callback while the cursor is open.
    // The row reference points into the cursor's own data area, so a callback must take what it
    // needs before it returns.
    RptGetOraContent content(nullptr);
    content.setValues(row.o_jobId, row.o_hivecellId);
    int count = 0;
    int rc = 0;
    while ((rc = content.getNextRow(content.getDataPtr(), &count, -1, 0)) == 0) each(*content.getDataPtr());
    content.closeCursor();
    // DB_NO_DATA is the normal end of the rows and becomes 0 if the count shows that some were
    // read. Three rows and then the end give 0; an immediate end gives DB_NO_DATA, which tells the
    // caller there was nothing. Any other code is returned as it is, even after rows have already
    // been handed over.
    return rc == DB_NO_DATA && count > 0 ? 0 : rc;
}

// Expects a code other than 0 from forEachOracleRow. An empty result is only a debug line;
// anything else is also noted as a lookup error of the report.
void genReportsBackupHistory::oracleReadFailed(const RptBkpHistoryInfo_t& row, int rc) {
    const std::string text = rptvt::formatText(
        "Unable to get Protected Databases info for job id [%d] error [%d]. Could not get database status details.",
        row.o_jobId, rc);
    // No row is no data: the job recorded no protected database.
    if (rc == DB_NO_DATA)
        EvDebug().debugLvl(5, kDatabaseFn, "%s", text.c_str());
    else
        noteLookupError("RptGetOraContent", kDatabaseFn, text);
}

int genReportsBackupHistory::insertProtectedDatabasesTableForOracle(const RptBkpHistoryInfo_t* row,
                                                                    NestedTable& table) {
    // Fetched once before the read, not once per row.
    const std::string na = locText(kNaText);
    return forEachOracleRow(*row, [&](const RptGetOraContent_t& r) {
        // The row gets no colour of its own because these rows carry no status; the cells are
        // white.
        table.row(nullptr, kWhite);
        // An empty pluggable database name is shown as the not-available text, so the first column
        // is not left blank. The XML record does the same.
        table.text(r.o_pdbName[0] ? r.o_pdbName : na);
        table.text(r.o_tblSpaceName);
        table.text(r.o_datafileName);
        table.endRow();
    });
}

// ---------------------------------------------------------------------------
// XML record
// ---------------------------------------------------------------------------

int genReportsBackupHistory::getDatabaseDetailsXml(const RptBkpHistoryInfo_t* row, CNMessageBase& info) {
    if (!row || !databaseSectionGate(*row, kDatabaseFn, true)) return 0;
    // One buffer serves the size, the start time and the end time in turn. Each call overwrites
    // it, so each text has to go to setString before the next one is made.
    char buffer[rptvt::kTextBufSize];
    if (isOracleJob(*row)) {
        const std::string na = locText(kNaText);
        const int rc = forEachOracleRow(*row, [&](const RptGetOraContent_t& r) {
            // Entries are added to info as the rows arrive. If the read fails later, the ones
            // already added stay there, although the result is -1.
            CNMessageBase* d = info.addObject("databases");
            d->setString("serverType", "Oracle Server");
            d->setString("pdbName", r.o_pdbName[0] ? r.o_pdbName : na);
            d->setString("name", r.o_tblSpaceName);
            d->setString("datafileName", r.o_datafileName);
        });
        if (rc == 0) return 0;
        oracleReadFailed(*row, rc);
        return -1;
    }
    CNMessageBase job;
    if (readJobInfoItem(*row, false, job) != 0) return -1;
    const bool sql = job.getClassName() == "JobManager::SQLJobInfo";
    for (const CNMessageBase& db : job.getList("databases")) {
        CNMessageBase* d = info.addObject("databases");
        // For SQL Server and Exchange "name" is the database, while the Oracle entries put the
        // tablespace there. A reader of the record needs serverType to tell them apart.
        d->setString("name", db.getString("databaseName"));
        d->setString("reason", db.getString("reason"));
        if (sql) {
            d->setString("serverType", "SQL Server");
            // The SQL instance here, the server name for Exchange: one field whose meaning depends
            // on serverType.
            d->setString("secondName", db.getString("instanceName"));
            d->setString("status", sqlStatusWord(db.getInt64("status")));
            d->setString("size", getSizeStr(buffer, db.getInt64("size"), 0));
            d->setString("startTime", getTimeStrBig(buffer, db.getInt64("startTime")));
            d->setString("endTime", getTimeStrBig(buffer, db.getInt64("endTime")));
            d->setString("backupType", db.getString("backupType"));
            d->setString("backupDevice", backupDeviceAsSeen(db.getString("backupDevice")));
            d->setString("recoveryModel", db.getString("recoveryModel"));
            d->setString("startedFrom", sqlStartedFromWord(db.getInt64("startedFrom")));
        } else {
            d->setString("serverType", "Exchange Server");
            d->setString("secondName", db.getString("serverName"));
            d->setString("status", exchangeDatabaseStatus(db.getInt64("status")).text);
            d->setString("size", getSizeStr(buffer, db.getInt64("size"), 0));
            d->setString("startTime", getTimeStrBig(buffer, db.getInt64("startTime")));
            d->setString("endTime", getTimeStrBig(buffer, db.getInt64("endTime")));
        }
    }
    return 0;
}

std::string genReportsBackupHistory::databaseDetailsXmlText(const RptBkpHistoryInfo_t* row) {
    CNMessageBase info("Rpt::ProtectedDatabaseInfo");
    // The result is deliberately not needed here: a closed gate, a null row or a failed read still
    // gives a record, with whatever entries were added before.
    getDatabaseDetailsXml(row, info);
    std::string xml;
    if (info.serialize(xml) != 0) {
        EvDebug().error(kDatabaseFn, "The protected databases of job [%d] could not be serialised.",
                        row ? row->o_jobId : 0);
        return std::string();
    }
    rptRemoveXmlDeclarations(xml);
    // The added line end means a successful result is never empty, so an empty string can stand
    // for a failed serialisation. insertDatabaseDetailsXml relies on that.
    return xml + "\n";
}

void genReportsBackupHistory::insertDatabaseDetailsXml(const RptBkpHistoryInfo_t* row) {
    const std::string xml = databaseDetailsXmlText(row);
    if (!xml.empty()) writeRaw(xml);
}

// ---------------------------------------------------------------------------
// Archived PST list and its lookups
// ---------------------------------------------------------------------------

void genReportsBackupHistory::getArchivedPSTListXml(const RptBkpHistoryInfo_t* row, CNMessageBase& job) {
    if (!row || !columnSwitch(42) || row->o_appType != 54) return;
    EvDebug log;
    if (!m_reportInfoServer) {
        log.debug(kPstFn, "yvReportInfoServer is null");
        return;
    }
    char path[1025] = {0};
    // Only a result of 1 counts as success. The call fills path with the name of the file that is
    // read next, not with the list itself.
    if (m_reportInfoServer->getArchivedPSTFilesList(row->o_jobId, path) != 1) {
        log.debug(kPstFn, "Failed to get archived PSTs list from MA");
        return;
    }
    std::string input;
    // A file that cannot be read counts as an empty list, and anything read up to the failure is
    // dropped. The procedure is still called.
    if (!platform::readWholeFile(path, input)) input.clear();
    DBtran tran(false);
    SprocWrapper<PopulateEntityNamesForAppId, PopulateEntityNamesForAppId_t> names(kPstFn, &tran);
    names.getCursor()->setValues(input.c_str());
    std::string output;
    // A failed read leaves an empty text (the wrapper logs it).
    if (names.getXMLFromCursor(output, nullptr, false, true) != 0) output.clear();
    CNMessageBase list("JobManager::PSTArch_Reports");
    list.unserialize(output);
    // The whole list replaces the job's archivedPSTs object. If the job message offers no such
    // object, nothing is stored.
    if (CNMessageBase* target = job.object("archivedPSTs")) *target = list;
}

// The caller's buffer needs at least 8 characters: seven for a colour such as #FF3366 and one for
// the terminator. Status 1 is green, 2 to 6 are red, and 0 or 7 gives white. A null buffer is left
// alone.
void genReportsBackupHistory::getPSTStatusColor(int status, char* colour) {
    if (!colour) return;
    const char* c = status == 1 ? "#CCFFCC" : (status >= 2 && status <= 6) ? "#FF3366" : kWhite;
    std::snprintf(colour, 8, "%s", c);
}

// An owner type or status without a text of its own (0, or a code the
// table does not know) is not available ("N/A"): nothing was selected.
const char* genReportsBackupHistory::getPSTOwnerType(int type, char* buffer) {
    // Indexed directly by the type: 2 gives 0x3D000D53. The caller supplies a buffer of at least
    // 1024 characters, and the returned pointer is that same buffer, so the text lasts only until
    // it is reused.
    static const uint32_t ids[] = {0x3D000171, 0x3D000D52, 0x3D000D53, 0x3D000D54, 0x3D000D55};
    EvGetLocText(type >= 0 && type <= 4 ? ids[type] : 0x3D000171, buffer, 1024, static_cast<int>(getLocaleId()));
    return buffer;
}

const char* genReportsBackupHistory::getPSTStatus(int status, char* buffer) {
    // Seven entries for codes 0 to 6, so the range check below must grow with the table. Status 4,
    // for example, gives 0x3D000D57. The buffer rules are those of getPSTOwnerType.
    static const uint32_t ids[] = {0x3D000171, 0x3D000371, 0x3D000243, 0x3D000D56, 0x3D000D57, 0x3D000D58, 0x3D000D59};
    EvGetLocText(status >= 0 && status <= 6 ? ids[status] : 0x3D000171, buffer, 1024, static_cast<int>(getLocaleId()));
    return buffer;
}
