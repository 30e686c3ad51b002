// The client cells of the software-update jobs (7724, 7771, 7783: client,
// category, status; 8004: client, status) from JMMorvaneUpdateStatus.
//
// The job's client rows are read before its row is written, so that in
// HTML the job's other cells span exactly the rows the clients write: the
// first client continues the job's row, each later one starts its own (in
// the job's colour), and the last one's row is left open for the row end
// and the rows under the job.  In delimited text every client after the
// first gets a line of its own that repeats the job's other fields (those
// before the client cells and those after them), so every line keeps the
// header's field count.
//
// A client the report's user may not see is left out of the job's clients;
// a row without a client id names a machine that is no client of the
// domain, shown only to a user who may see the whole domain.
//
// Log-monitoring jobs (8015) get their clients' statuses in a titled table
// of four columns under the job's row, in one row of the job table whose
// cell spans the table's width.  A user who may not see the whole domain
// reads the rows of the clients he may see alone: the rows name a client
// by its name, and a name that is no client of the domain is his to read
// only with the right on the whole domain.
#include <map>

#include "Db/Proc/RptLmClientStatusInfo.h"
#include "Db/Tbl/JMMorvaneUpdateStatus.h"
#include "EvDebug.h"
#include "EvRptMgrGet.h"
#include "genReportsAdminHistory.h"
#include "rptConfigRecords.h"
#include "rptValueText.h"

void genReportsAdminHistory::readUpdateClients(const AdminRow& row) {
    m_clients.clear();
    JMMorvaneUpdateStatus status(nullptr);
    status.setIsolationType(4);
    status.setWhere("(jobId = ?)");
    status.setWhereValues({DBBindValue::ofInt(row.o_jobId)});
    const JMMorvaneUpdateStatus_t* data = status.getDataPtr();
    const int rc = yvdbrow::forEachRow(status, status.getDataPtr(), [&] {
        if (userSeesUpdatedClient(data->clientId, "getClient"))
            m_clients.push_back({data->clientName, data->category, data->status});
    });
    if (rc != 0)
        noteLookupError(
            "update status", "getClient",
            rptvt::formatText("Error fetching Morvan Update client list. Error[%s]", status.getErrorStr(rc)));
}

void genReportsAdminHistory::writeClientCells(size_t index) {
    const bool text = isReportText();
    const char* colour = m_rowColour.c_str();
    if (index >= m_clients.size()) {
        // A job without client rows: blank cells, the row stays open.  In
        // text they are empty fields, as the page's cells are empty (the
        // field writer would give an empty value the not-available text).
        const int cells = getType() == 8004 ? 2 : 3;
        for (int i = 0; i < cells; ++i)
            if (text)
                textInsertEmptyField();
            else
                insertData("", colour, "LEFT", 1, 1, false, false, nullptr);
        return;
    }
    const UpdateClient& client = m_clients[index];
    // A client's category or status that has no name (a status the client
    // has not reported) is not known: N/A in every format.
    auto cell = [&](const char* value) { insertDataOrNotAvailable(value, colour); };
    char buffer[1040] = "";
    cell(client.name.c_str());
    if (getType() != 8004) {
        buffer[0] = '\0';
        getZupdateCategory(buffer, client.category, static_cast<int>(getLocaleId()));
        cell(buffer);
    }
    buffer[0] = '\0';
    getZupdateStatus(buffer, client.status, static_cast<int>(getLocaleId()));
    cell(buffer);
}

RptCell genReportsAdminHistory::getClient(const AdminRow&) {
    if (m_condensed) return naCell();
    writeClientCells(0);
    if (!isReportText()) {
        // HTML: every later client on a row of its own; the last row stays
        // open for the caller.
        for (size_t i = 1; i < m_clients.size(); ++i) {
            endRow();
            startRow(m_rowColour.c_str());
            writeClientCells(i);
        }
    }
    return textCell("");
}

RptCell genReportsAdminHistory::getClientStatus(const AdminRow& row) { return getClient(row); }

int genReportsAdminHistory::clientRowSpan() const {
    return m_clients.size() > 1 ? static_cast<int>(m_clients.size()) : 1;
}

void genReportsAdminHistory::writeLaterClientLines() {
    for (size_t i = 1; i < m_clients.size(); ++i) {
        for (const std::string& f : m_linePrefix) textInsertData(f.c_str(), false);
        writeClientCells(i);
        for (const std::string& f : m_lineSuffix) textInsertData(f.c_str(), false);
        endRow();
    }
}

// ---- the log-monitoring client table of 8015 -----------------------------------

namespace {

const uint32_t kUnknownCode = 0x3D000173;  // "Unknown"

uint32_t lmStatusText(int status) {
    static const uint32_t kIds[] = {0x3D000173, 0x3D000371, 0x3D000235, 0x3D000243,
                                    0x3D000236, 0x3D000A8B, 0x3D000234, 0x3D000E32};
    return status >= 0 && status <= 7 ? kIds[status] : 0;
}

uint32_t lmReasonText(int reason) {
    static const uint32_t kIds[] = {0x3D000E86, 0x3D000243, 0x3D000E85, 0x3D000E87, 0x3D000234, 0x3D000E80,
                                    0x3D000E7D, 0x3D000E7D, 0x3D000E79, 0x3D000E78, 0x3D000E77, 0x3D000E76,
                                    0x3D000E83, 0x3D000E7B, 0x3D000E82, 0x3D000E7E, 0x3D000E88, 0x3D000E74,
                                    0x3D000236, 0x3D000E81, 0x3D000E75, 0x3D000E7F, 0x3D000E7C, 0x3D000E84};
    if (reason == 5002) return 0x3D000E7A;
    return reason >= 1 && reason <= 24 ? kIds[reason - 1] : 0;
}

}  // namespace

bool genReportsAdminHistory::getClientStatusLM(int jobId) {
    static const char* const fn = "getClientStatusLM";
    // Whether the report's user may read the row of the client of this
    // name; a question that cannot be answered denies and ends the report
    // with 3 (noteLookupError).
    std::map<std::string, bool> seen;
    auto maySee = [&](const std::string& name) {
        const auto known = seen.find(name);
        if (known != seen.end()) return known->second;
        bool answered = true;
        bool yes = canUserSeeNode(0, 0, 0, 0, 0, 2018, 2, &answered);
        if (!yes && answered) {
            // Client names are unique: several rows of one name are an error.
            int id = 0;
            const int rc = rptcfg::getClientIdByName(name, id);
            if (rc != 0 && rc != DB_NO_DATA)
                noteLookupError("log-monitoring client", fn,
                                rptvt::formatText("Could not read the client [%s]. Error [%d]", name.c_str(), rc));
            yes = rc == 0 && userSeesClient(id, fn);
        } else if (!answered) {
            noteLookupError("client visibility", fn,
                            rptvt::formatText("Could not check the visibility of the domain for user [%ld].",
                                              getUserId()));
        }
        return seen[name] = yes;
    };
    RptLmClientStatusInfo rec(nullptr);
    const RptLmClientStatusInfo_t* row = rec.getDataPtr();
    rec.setValues(jobId);
    bool opened = false;
    // Delimited text: one line per row, ended by endRow.
    const bool text = isReportText();
    // A code without a text is written as "Unknown (code)": the row keeps
    // its four cells, and a reader sees a word, with the code to look up.
    auto codeCell = [&](uint32_t id, int code) {
        if (id)
            insertMsgData(id, "#FFFFFF", "LEFT", 1, 1);
        else
            insertData((locText(kUnknownCode) + " (" + std::to_string(code) + ")").c_str(), "#FFFFFF", "LEFT", 1, 1,
                       false, false, nullptr);
    };
    const int rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] {
        if (!maySee(row->o_ClientName)) return;
        if (!opened) {
            // HTML: one row of the job table whose cell spans the table's
            // width holds the titled client table (the spanning row opens its
            // own row; the title opens the table).  Delimited text: the
            // titled table under the job's line, one blank line before its
            // title and one after it, as every titled table.
            if (!text) insertSpanningRowStart("", "#FFFFFF", m_columnCount > 0 ? m_columnCount : 1);
            insertTableTitle(0x3D000E89, 4);
            startRow(nullptr);  // in text the title line's end
            for (uint32_t id : {0x3D00094Eu, 0x3D000D4Cu, 0x3D000E73u, 0x3D000E72u}) insertTableHeader(id, 1, 1);
            endRow();
            opened = true;
        }
        if (!text) startRow(nullptr);
        insertData(row->o_ClientName, "#FFFFFF", "LEFT", 1, 1, false, false, nullptr);
        codeCell(lmStatusText(row->o_Status), row->o_Status);
        codeCell(lmReasonText(row->o_Reason), row->o_Reason);
        insertData(row->o_NoOfLineMatch, "#FFFFFF", "RIGHT", 1, 1, false);
        endRow();
    });
    // The section is closed on every way out, so the tables stay balanced.
    if (opened) {
        endTable();
        if (!text) insertSpanningRowEnd();
    }
    if (rc != 0) {
        EvDebug log;
        log.debug(fn, "Error fetching info. Error [%s]", rec.getErrorStr(rc));
        return false;
    }
    return true;
}
