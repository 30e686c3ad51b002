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
#include "Db/Tbl/JMMorvaneUpdateStatus.h"
#include "EvDebug.h"
#include "EvRptMgrGet.h"
#include "genReportsAdminHistory.h"
#include "rptValueText.h"

void genReportsAdminHistory::readUpdateClients(const AdminRow& row) {
    m_clients.clear();
    JMMorvaneUpdateStatus status(nullptr);
    status.setIsolationType(4);
    status.setWhere("(jobId = %d)", row.o_jobId);
    const JMMorvaneUpdateStatus_t* data = status.getDataPtr();
    const int rc = yvdbrow::forEachRow(status, status.getDataPtr(), [&] {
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
        // A job without client rows: blank cells, the row stays open.
        const int cells = getType() == 8004 ? 2 : 3;
        for (int i = 0; i < cells; ++i) insertData(text ? " " : "", colour, "LEFT", 1, 1, false, false, nullptr);
        return;
    }
    const UpdateClient& client = m_clients[index];
    char buffer[1040] = "";
    insertData(client.name.c_str(), colour, "LEFT", 1, 1, false, false, nullptr);
    if (getType() != 8004) {
        buffer[0] = '\0';
        getZupdateCategory(buffer, client.category, static_cast<int>(getLocaleId()));
        insertData(buffer, colour, "LEFT", 1, 1, false, false, nullptr);
    }
    buffer[0] = '\0';
    getZupdateStatus(buffer, client.status, static_cast<int>(getLocaleId()));
    insertData(buffer, colour, "LEFT", 1, 1, false, false, nullptr);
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
        if (!m_trailing.empty()) textInsertData(m_trailing.c_str(), true);
        endRow();
    }
}
