// The DB2 log details column of the backup job summary: the log ranges a
// DB2 job archived (first and last log number and time) with the node and
// chain numbers taken from the names of its log files ("a_b_<node>_<chain>").
#include <cstdio>
#include <string>
#include <vector>

#include "Db/Tbl/archDB2Log.h"
#include "Db/Tbl/archFile.h"
#include "EvDebug.h"
#include "genReportsBackupHistory.h"
#include "rptValueText.h"

namespace {

// Bound to fileType in both queries of this file, so that the log entries and the file names come
// from the same kind of archive file.
constexpr int kLogFileType = 4;
const char* const kFn = "genReportsBackupHistory::getDB2LogDetails";

bool isDb2Agent(int appType) { return appType == 37 || appType == 62 || appType == 103; }

}  // namespace

// Splits a name at its underscores and drops empty parts, so "a__b" gives two parts and not three.
// The loop has no condition of its own: the terminating zero has to pass through the first branch,
// which stores the last part before leaving. A null name reads as empty and gives no parts.
std::vector<std::string> genReportsBackupHistory::nameParts(const char* name) {
    std::vector<std::string> parts;
    std::string part;
    for (const char* p = name ? name : "";; ++p) {
        if (*p == '_' || *p == '\0') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
            if (*p == '\0') break;
        } else {
            part += *p;
        }
    }
    return parts;
}

// Calls each for every log record whose archive file belongs to the job. The record passed is the
// query's own row buffer, so a callback should copy what it wants to keep. Errors are noted here,
// which is why the callers can ignore the returned code.
int genReportsBackupHistory::forEachDb2Log(const RptBkpHistoryInfo_t& row,
                                           const std::function<void(const ArchDB2Log_t&)>& each) {
    ArchDB2Log logs(nullptr);
    logs.setWhere("archFileId IN (SELECT id FROM archFile WHERE jobId = ? AND fileType = ?)");
    logs.setWhereValues({DBBindValue::ofInt(row.o_jobId), DBBindValue::ofInt(kLogFileType)});
    int entries = 0;
    const int rc = yvdbrow::forEachRow(logs, logs.getDataPtr(), [&] {
        ++entries;
        each(*logs.getDataPtr());
    });
    if (rc != 0)
        noteLookupError("archDB2Log", kFn,
                        rptvt::formatText("Error fetching Log Details. Error[%s]", logs.getErrorStr(rc)));
    else if (entries == 0)
        EvDebug().debugLvl(6, kFn, "No rows found");
    return rc;
}

int genReportsBackupHistory::forEachLogFile(const RptBkpHistoryInfo_t& row, int archFileId,
                                            const std::function<void(const ArchFile_t&)>& each) {
    ArchFile files(nullptr);
    // A negative archFileId means all log files of the job; 0 or more narrows the query to that
    // one file, which must still belong to the job.
    if (archFileId >= 0) {
        files.setWhere("id = ? AND jobId = ? AND fileType = ?");
        files.setWhereValues(
            {DBBindValue::ofInt(archFileId), DBBindValue::ofInt(row.o_jobId), DBBindValue::ofInt(kLogFileType)});
    } else {
        files.setWhere("jobId = ? AND fileType = ?");
        files.setWhereValues({DBBindValue::ofInt(row.o_jobId), DBBindValue::ofInt(kLogFileType)});
    }
    int found = 0;
    const int rc = yvdbrow::forEachRow(files, files.getDataPtr(), [&] {
        ++found;
        each(*files.getDataPtr());
    });
    if (rc != 0)
        noteLookupError("archFile", kFn,
                        rptvt::formatText("Error fetching chain number details for JobId[%d]. Error[%s]", row.o_jobId,
                                          files.getErrorStr(rc)));
    else if (found == 0)
        EvDebug().debugLvl(6, kFn, "No rows found for jobId [%d]", row.o_jobId);
    return rc;
}

RptCell genReportsBackupHistory::getDB2LogDetails(const RptBkpHistoryInfo_t& row, const char*) {
    if (isReportText() || !isDb2Agent(row.o_appType)) return noneCell();
    htmlMarkup cell;
    char time[rptvt::kTextBufSize];
    auto labelled = [&](uint32_t id, const std::string& value) { cell.append(dataMarkup(locText(id) + ":" + value)); };
    bool first = true;
    forEachDb2Log(row, [&](const ArchDB2Log_t& log) {
        // The subtitle is written with the first record only. The same flag tells at the end
        // whether any record came, and without one the column stays empty instead of showing a
        // bare subtitle.
        if (first) cell.append(subtitle(0x3D000ABA, false, false));
        first = false;
        cell.appendRaw(m_listMark);
        labelled(0x3D000ABB, std::to_string(log.firstLogNumber));
        cell.append(dataMarkup("; "));
        labelled(0x3D000ABC, std::to_string(log.lastLogNumber));
        cell.append(dataMarkup("; "));
        // Both times are formatted in the one buffer, so each has to be in the cell before the
        // next call.
        labelled(0x3D000ABD, getTimeStr(time, log.firstLogTime));
        cell.append(dataMarkup("; "));
        labelled(0x3D000ABE, getTimeStr(time, log.lastLogTime));
        // Here only the file of this log record is looked up, unlike in the XML form.
        forEachLogFile(row, log.archFileId, [&](const ArchFile_t& file) {
            cell.append(dataMarkup("; "));
            const std::vector<std::string> parts = nameParts(file.name);
            // A name "a_b_0_12" gives node 0 and chain 12. With three parts only the node is
            // shown, and with fewer neither; in both cases a line break takes the place of the
            // chain number.
            if (parts.size() >= 3) labelled(0x3D000AC0, parts[2]);
            if (parts.size() >= 4) {
                cell.append(dataMarkup("; "));
                labelled(0x3D000AC1, parts[3]);
            } else {
                cell.appendRaw(m_lineBreak);
            }
        });
    });
    if (first) return noneCell();
    return markupCell(cell);
}

void genReportsBackupHistory::getDB2LogDetailsXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    if (!isDb2Agent(row.o_appType)) return;
    // Asked for before any record is read, so it does not depend on whether the job has log
    // records.
    CNMessageBase* details = job.object("db2LogDetails");
    char time[rptvt::kTextBufSize];
    forEachDb2Log(row, [&](const ArchDB2Log_t& log) {
        CNMessageBase* entry = details->addObject("logs");
        entry->setInt64("firstLogNumber", log.firstLogNumber);
        entry->setInt64("lastLogNumber", log.lastLogNumber);
        entry->setString("firstLogTime", getTimeStr(time, log.firstLogTime));
        entry->setString("lastLogTime", getTimeStr(time, log.lastLogTime));
        // Every entry lists the node and chain numbers of all the job's log files.
        forEachLogFile(row, -1, [&](const ArchFile_t& file) {
            // Each file gets its entry even when its name has too few parts; the missing numbers
            // are then left out of it.
            CNMessageBase* numbers = entry->addObject("nodeChainNumbers");
            const std::vector<std::string> parts = nameParts(file.name);
            if (parts.size() >= 3) numbers->setString("nodeNumber", parts[2]);
            if (parts.size() >= 4) numbers->setString("chainNumber", parts[3]);
        });
    });
}
