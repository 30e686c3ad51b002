// The XML getters of the backup job summary's columns: each fills fields of
// the job's Rpt::BackupJobDetails message (resources/messages/
// Rpt_BackupJobSummary.msg) from the row.  Values are data: the XML writer
// escapes them.
#include <cstdio>
#include <cstring>

#include "Db/Tbl/KRJobVolumeHistory.h"
#include "YVMMDBInfoForRpt.h"
#include "genReportsBackupHistory.h"
#include "rptCriteria.h"
#include "rptValueText.h"

// Walks the backupJob table up to the entry whose headerId is zero and runs the XML getter of each
// column that has one and that isColumnIncluded accepts. The getters write into the same job
// message, so they can meet each other's fields, as the size getters do with sizeUnit. Many test a
// switch of their own as well (report flags, columnSwitch, isSnapshotOnly) and leave their field
// out when it is off. Many others take the cell of the matching column getter and write its
// plain() text, so that value is worked out in one place.
void genReportsBackupHistory::fillJobDetails(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    for (const BackupJobColumn* c = backupJob; c->headerId; ++c) {
        if (!c->xmlGetter ||
            !isColumnIncluded(static_cast<unsigned long>(c->rule), static_cast<unsigned long>(c->headerId)))
            continue;
        (this->*(c->xmlGetter))(row, job);
    }
}

// ---- identity, status, time and descriptions ------------------------------------

void genReportsBackupHistory::getClientXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    std::string name = getClientNameA(row);
    // The owners follow the name without a blank: name "c1" with owners "ann" gives "c1(ann)". A
    // null or empty owners list leaves the name alone.
    if (row.o_clientOwnersList && *row.o_clientOwnersList) name += std::string("(") + row.o_clientOwnersList + ")";
    job.setString("client", name);
    // Written only for an external row; for other rows the field is absent rather than 0.
    if (externalCell(row)) job.setInt64("externalHivecell", 1);
}

void genReportsBackupHistory::getClientGroupsDetailsXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    std::string groups;
    // Grouping 18 takes o_cgName in place of the whole o_ClientGroups list. Without a list, or
    // with option39 at 0, groups stays empty and RptMissing::Empty is what setXmlValue is told to
    // do with it.
    if (row.o_ClientGroups && optionNumber("option39") != 0)
        groups = groupBy() == 18 ? std::string(row.o_cgName) : std::string(row.o_ClientGroups);
    setXmlValue(job, "clientGroups", groups, RptMissing::Empty);
}

void genReportsBackupHistory::getAppTypeXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    char buffer[1024];
    // The helper's return value is what is written; the buffer only lends it room.
    job.setString("agent", getAppTypeName(buffer, sizeof buffer, row.o_appTypeName));
}

void genReportsBackupHistory::getInstanceXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    char buffer[1024];
    job.setString("instance", getInstanceName(buffer, sizeof buffer, row.o_instanceName,
                                              static_cast<unsigned long long>(row.o_appType)));
}

void genReportsBackupHistory::getBackupsetXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    char buffer[1024];
    job.setString("backupSet", getBackupSetName(buffer, sizeof buffer, row.o_backupSetName,
                                                static_cast<unsigned long long>(row.o_appType)));
}

void genReportsBackupHistory::getSubclientXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    job.setString("subclient", row.o_subClientName);
}

void genReportsBackupHistory::getStoragePolicyXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    // Flag 0x10 governs both policy fields, so without it neither is written.
    if (!(getReportFlags() & 0x10)) return;
    const std::string name = policyCell(row.o_archGroup, row.o_archGroupName).plain();
    const std::string log = policyCell(row.o_logGroup, row.o_logGroupName).plain();
    // The log policy is written only when its printed name differs from the data policy's: "P1"
    // and "P1" give one field, "P1" and "P2" give two. The comparison uses name, not the N/A that
    // agent type 107 gets on the next line, so such a job can still carry a log policy.
    if (!log.empty() && log != name) job.setString("logStoragePolicy", log);
    job.setString("storagePolicy", row.o_appType == 107 ? naText() : name);
}

void genReportsBackupHistory::getJobIdXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    job.setInt64("jobId", row.o_jobId);
    // The marks from here to aged are written as 1 or left out, never as 0, so a reader of the
    // message has to test for presence.
    if (row.o_initFrom == 3) job.setInt64("restarted", 1);
    if (row.o_opType == 43) job.setInt64("workflowJob", 1);
    if (row.o_contentIdx > 0) job.setInt64("contentIndexed", 1);
    if (row.o_attributes & 0x100000) job.setInt64("attributeMark", 1);
    if (dataStatusMarked(row)) job.setInt64("dataStatusMark", 1);
    if (row.o_agedTime > 0) job.setInt64("aged", 1);
    if (row.o_xmlJobInfo && *row.o_xmlJobInfo) {
        CNMessageBase info(21, 117);  // JobManager::BkpJobDetailsXml
        // unserialize returns 0 on success. The has() test keeps a missing copyMark apart from a
        // stored 0, because 0 is a value of its own here and sets jobInfoMark0. Values other than
        // 0 and 1 set neither mark.
        if (info.unserialize(row.o_xmlJobInfo) == 0 && info.has("copyMark")) {
            const int64_t v = info.getInt64("copyMark");
            if (v == 0) job.setInt64("jobInfoMark0", 1);
            if (v == 1) job.setInt64("jobInfoMark1", 1);
        }
    }
    // A row with job id 0 or state 0 gets the empty text instead of an answer. With both nonzero,
    // o_TrueUp 0 gives "No" and any other value "Yes".
    setXmlValue(job, "trueUp", row.o_jobId != 0 && row.o_state != 0 ? (row.o_TrueUp != 0 ? "Yes" : "No") : "",
             RptMissing::Empty);
}

void genReportsBackupHistory::getStatusXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    job.setInt64("statusCode", row.o_status);
    const int code = row.o_failureErrorCode;
    const std::string status = statusText(row, false);
    job.setInt64("failureErrorCode", code);
    job.setString("status", status);
    // Statuses without a case below, 0 among them, keep this group, so statusGroup is written for
    // every job.
    uint32_t group = 0x3D000A83;
    switch (row.o_status) {
        case 1: group = 0x3D000A80; break;
        case 2: group = 0x3D000A82; break;
        case 3: group = 0x3D000A81; break;
        case 6: group = 0x3D000A7F; break;
        case 12: group = 0x3D000A7E; break;
        case 13: group = 0x3D000262; break;
        default: break;
    }
    job.setString("statusGroup", locText(group));
}

void genReportsBackupHistory::getLevelXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    char buffer[1024];
    // The level is read from the buffer afterwards, not from a return value as with the name
    // helpers above.
    getAdvBkpLevel(buffer, sizeof buffer, static_cast<unsigned long long>(row.o_bkpLevel),
                   static_cast<unsigned long long>(row.o_appType), static_cast<unsigned long long>(row.o_attributes),
                   row.o_opType);
    job.setString("backupLevel", buffer);
    if (row.o_opType == 59)
        job.setInt64("opType59", 1);
    else if (row.o_opType == 60)
        job.setInt64("opType60", 1);
}

void genReportsBackupHistory::getScanTypeXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    job.setString("scanType", getScanType(row, "").plain());
}

void genReportsBackupHistory::getStartTimeXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    job.setString("startTime", getStartTime(row, "").plain());
}

void genReportsBackupHistory::getWriteStartTimeXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    job.setString("writeStartTime", getWriteStartTime(row, "").plain());
}

void genReportsBackupHistory::getEndTimeXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    // Status 0 writes currentPhase and any other status writes endTime, so a job carries one of
    // the two fields and not both.
    if (row.o_status == 0)
        job.setString("currentPhase", row.o_currentPhaseName);
    else
        job.setString("endTime", getEndTime(row, "").plain());
}

void genReportsBackupHistory::getWriteEndTimeXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    job.setString("writeEndTime", getWriteEndTime(row, "").plain());
}

void genReportsBackupHistory::getUserXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    // Without flag 0x20000000 the field is left out altogether, not written empty.
    if (getReportFlags() & 0x20000000) job.setString("user", row.o_userName);
}

// A description is a line under the job's row on the page; a job without
// one reads N/A, as its field in text does.
void genReportsBackupHistory::getJobDescriptionXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    // A null description is turned into an empty one first, so both take the same way through
    // setXmlValue.
    if (columnSwitch(19)) setXmlValue(job, "jobDescription", row.o_jobDescription ? row.o_jobDescription : "");
}

void genReportsBackupHistory::getClientDescriptionXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    // Switch 28 governs the client, agent, backup set and instance descriptions together; the
    // job's and the subclient's have switches of their own.
    if (columnSwitch(28)) setXmlValue(job, "clientDescription", row.o_clientDesc ? row.o_clientDesc : "");
}

void genReportsBackupHistory::getIdaDescriptionXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    if (columnSwitch(28)) setXmlValue(job, "agentDescription", row.o_idaDesc ? row.o_idaDesc : "");
}

void genReportsBackupHistory::getBkpsetDescriptionXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    if (columnSwitch(28)) setXmlValue(job, "backupSetDescription", row.o_bkpSetDesc ? row.o_bkpSetDesc : "");
}

void genReportsBackupHistory::getInstanceDescriptionXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    if (columnSwitch(28)) setXmlValue(job, "instanceDescription", row.o_instanceDesc ? row.o_instanceDesc : "");
}

void genReportsBackupHistory::getSubClientDescriptionXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    // The option's presence is enough here, whatever its value.
    if (jobSelection().has("descriptionSwitch"))
        setXmlValue(job, "subclientDescription", row.o_subclientDesc ? row.o_subclientDesc : "");
}

// ---- sizes, times, counts, media -----------------------------------------------------

void genReportsBackupHistory::setSizeUnitXml(CNMessageBase& job) {
    const CNMessageBase& filter = jobSelection().getObject("jobFilter");
    const int unit = filter.has("sizeUnit") ? filter.getInt("sizeUnit") : 0;
    // Only units 1 and 2 have a caption; any other value, or a filter without sizeUnit, writes
    // nothing. More than one size getter calls this for the same job, and the has() test leaves
    // the first caption in place.
    if ((unit == 1 || unit == 2) && !job.has("sizeUnit"))
        job.setString("sizeUnit", locText(unit == 1 ? 0x3D000275 : 0x3D000274));
}

void genReportsBackupHistory::getSizeOfApplicationXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    // The test stands before setSizeUnitXml, so a snapshot-only report does not get a unit without
    // a size.
    if (isSnapshotOnly()) return;
    setSizeUnitXml(job);
    // Only for agent type 106 does a negative size read as N/A: -1 gives N/A, while 0 still goes
    // through sizeText. Negative sizes of other agent types are passed to sizeText as they are.
    job.setString("applicationSize",
                  row.o_appType == 106 && row.o_uncompSize < 0 ? naText() : sizeText(row.o_uncompSize, sizeUnit()));
}

void genReportsBackupHistory::getSizeOfTransferredDataXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    if (isSnapshotOnly()) return;
    setSizeUnitXml(job);
    job.setString("transferredData", getSizeOfTransferredData(row, "").plain());
}

void genReportsBackupHistory::getSizeOnMediaXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    if (isSnapshotOnly()) return;
    job.setString("sizeOnMedia", getSizeOnMedia(row, "").plain());
}

void genReportsBackupHistory::getSpaceSavingPercentXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    // Jobs of operation type 60 get no spaceSaving field at all.
    if (row.o_opType == 60) return;
    job.setString("spaceSaving", spaceSavingText(row, " "));
}

void genReportsBackupHistory::getStubSizeXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    job.setInt64("stubSize", row.o_stubSize);
}

void genReportsBackupHistory::getSizeChangeXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    if (isSnapshotOnly()) return;
    // The HTML form of the marks.
    if (row.o_percentageChange == -200)
        job.setString("sizeChange", naText() + "**");
    else if (row.o_percentageChange == -500)
        job.setString("sizeChange", naText() + "***");
    else
        job.setString("sizeChange", std::to_string(row.o_percentageChange) + "%");
}

void genReportsBackupHistory::getTransferTimeXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    if (!isSnapshotOnly()) job.setString("transferTime", getTransferTime(row, "").plain());
}

void genReportsBackupHistory::getCurrentTransferTimeXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    if (!isSnapshotOnly()) job.setString("currentTransferTime", getCurrentTransferTime(row, "").plain());
}

void genReportsBackupHistory::getThroughputXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    if (!isSnapshotOnly()) job.setString("throughput", getThroughput(row, "").plain());
}

void genReportsBackupHistory::getCurrentThroughputXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    if (!isSnapshotOnly()) job.setString("currentThroughput", getCurrentThroughput(row, "").plain());
}

void genReportsBackupHistory::getObjectsXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    job.setString("objects", getObjects(row, "").plain());
}

void genReportsBackupHistory::getKRDestinationXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    // Only agent types 47 and 50 have a destination, and a snapshot-only report leaves it out for
    // them too.
    if ((row.o_appType != 47 && row.o_appType != 50) || isSnapshotOnly()) return;
    // The volumes joined by ", " whatever the format.
    job.setString("destination", getKRDestination(row, "").plain());
}

void genReportsBackupHistory::getFailedFilesXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    job.setString("failedFiles", getFailedFiles(row, "").plain());
}

void genReportsBackupHistory::getFailedFoldersXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    job.setString("failedFolders", getFailedFolders(row, "").plain());
}

void genReportsBackupHistory::getMediaXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    // Kept in 64 bits, as getReportFlags carries flags above bit 31; getMAXml tests one of them.
    const uint64_t flags = getReportFlags();
    if (!(flags & 0x10000)) return;
    YVMMDBInfoForRpt media;
    std::vector<std::string> names;
    std::vector<MediaPlace> places;
    // Flag 0x10000 decides whether media are listed at all, and 0x10000000 which query lists them:
    // getMediaByJobId when set, the primary copy's media when clear. Both fill names and places,
    // which mediaSeen needs together.
    const bool ok = (flags & 0x10000000)
                        ? media.getMediaByJobId(row.o_jobId, row.o_hivecellId, names, &places)
                        : media.getPrimaryCopyMediaByJobId(row.o_jobId, row.o_hivecellId, names, &places);
    // On failure the method returns before the media field is cleared, so the job's field stays as
    // it was. The failure is noted only when the lookup left an error code.
    if (!ok) {
        if (media.lastError() != 0)
            noteLookupError("media of a job", "genReportsBackupHistory::getMedia", media.lastErrorText());
        return;
    }
    names = mediaSeen(names, places);
    // Only "YV_MAGNETIC" is disk media here; "YV_MAGNETIC (I)" stays a name.
    job.clear("media");
    bool diskShown = false;
    for (const std::string& name : names) {
        if (name == "YV_MAGNETIC") {
            // Disk media are reported once per job, at the place of the first one: "YV_MAGNETIC",
            // "T1", "YV_MAGNETIC" gives the disk caption and then "T1". Other names are written as
            // often as they come.
            if (diskShown) continue;
            diskShown = true;
            job.addString("media", locText(0x3D000184));
        } else {
            job.addString("media", name);
        }
    }
}

void genReportsBackupHistory::getDriveXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    if (getReportFlags() & 0x80000000ULL) job.setString("drives", getDrive(row, "").plain());
}

void genReportsBackupHistory::getMAXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    // This flag is bit 32, so a copy of the flags in 32 bits would lose it and the column would
    // vanish.
    if (getReportFlags() & 0x100000000ULL) job.setString("mediaAgent", getMA(row, "").plain());
}
