// Catalog media cells (8001) and the byte-count cells (7775) of the
// administrative job history.
#include <map>
#include <string>

#include "CNMessageBase.h"
#include "EvDebug.h"
#include "genReportsAdminHistory.h"

namespace {

// Turns a null column into an empty string, because std::string must not be constructed from a
// null pointer.
std::string orEmpty(const char* text) { return text ? text : ""; }

}  // namespace

RptCell genReportsAdminHistory::getBarcode(const AdminRow& row) {
    EvDebug log;
    log.debug("genReportsAdminHistory::getBarcode", "Barcode= %s", logValue(orEmpty(row.o_barcode)).c_str());
    return textCell(orEmpty(row.o_barcode));
}

RptCell genReportsAdminHistory::getCatalogLibraryName(const AdminRow& row) {
    return textCell(orEmpty(row.o_libraryName));
}

RptCell genReportsAdminHistory::getMediaCreationTime(const AdminRow& row) {
    char buffer[1100] = "";
    return textCell(getTimeStr(buffer, static_cast<long long>(row.o_mediaCreationTime)));
}

RptCell genReportsAdminHistory::getLastChunkWrittenTime(const AdminRow& row) {
    char buffer[1100] = "";
    return textCell(getTimeStr(buffer, static_cast<long long>(row.o_lastChunkWrittenTime)));
}

// Groups the catalogue's jobs by client and prints one group per client. Entries (B, job 7, level
// 1), (A, job 5, level 2) and (B, job 9, level 2) come out as "A{5(I)}" and then "B{7(D), 9(I)}".
// A row without the XML column gives an empty cell.
RptCell genReportsAdminHistory::getCatalogClientJobInfo(const AdminRow& row) {
    if (!row.o_catalogJobInfoXml) return textCell("");
    CNMessageBase list("MediaManager::MediaCatalogInfoRespList");
    // A catalogue that does not read gives the entries it holds (none).
    (void)list.unserialize(row.o_catalogJobInfoXml);
    // Clients in byte order, each with its jobs in catalogue order.
    std::map<std::string, std::string> jobsByClient;
    for (const CNMessageBase& entry : list.getList("entries")) {
        // Level 1 is marked D; any other level, including one that is absent and reads as
        // something else, is marked I.
        const std::string job = std::to_string(static_cast<long long>(entry.getInt64("jobId"))) + "(" +
                                (entry.getInt64("level") == 1 ? "D" : "I") + ")";
        // The job goes at the end of the client's existing text, which keeps catalogue order
        // within a client while the map orders the clients.
        auto it = jobsByClient.find(entry.getString("client"));
        if (it == jobsByClient.end())
            jobsByClient.emplace(entry.getString("client"), job);
        else
            it->second += ", " + job;
    }
    const bool html = !isReportText();
    htmlMarkup cell;
    for (const auto& client : jobsByClient) {
        cell.appendText(client.first + "{" + client.second + "}");
        // The separator follows each client, the last one included. The second argument is the
        // plain-text form, so an HTML report breaks the line where plain text has a semicolon.
        cell.appendRaw(html ? std::string(m_lineBreak) : std::string(";"), ";");
    }
    return RptCell::markup(cell);
}

// ---- byte counts ------------------------------------------------------------------------

RptCell genReportsAdminHistory::byteCountCell(long long bytes) {
    char buffer[1100] = "";
    return textCell(getSizeStr(buffer, bytes, sizeCellUnit()));
}

RptCell genReportsAdminHistory::getBytesTransferred(const AdminRow& row) { return byteCountCell(row.o_nwTransBytes); }
RptCell genReportsAdminHistory::getApplicationSize(const AdminRow& row) { return byteCountCell(row.o_applicationSize); }
RptCell genReportsAdminHistory::getWriteSize(const AdminRow& row) { return byteCountCell(row.o_dataWritten); }
