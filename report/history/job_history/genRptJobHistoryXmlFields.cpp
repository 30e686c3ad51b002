// Fields of a backup job's Rpt::BackupJobDetails in the job history's XML
// document that draw on more than the job row: the snapshot destinations,
// the retention date and type, the media agent and the subclient content.
#include "DBtable.h"
#include "Db/Proc/RptGetSubClientContent.h"
#include "EvDebug.h"
#include "report/history/backup_summary/genReportsBackupHistory.h"
#include "genReportsJobHistory.h"
#include "genRptOptions.h"
#include "rptValueText.h"

namespace {

constexpr uint32_t kNoRetentionEnd = 0x3D00018F;  // "Infinite"
constexpr uint32_t kNoRetention = 0x3D000171;     // "N/A": a job that kept no data
constexpr uint64_t kOwnMediaAgentBit = 0x8;
constexpr uint64_t kContentBit = 0x10000;
constexpr uint64_t kMediaAgentBit = 0x100000000ULL;

// Field of Rpt::ScContent that a content row goes to, by the row's own
// type: content rows (1, 21) field 1, filter rows (2, 4, 22) field 4, any
// other row field 2.
const char* contentListOf(int contentType) {
    if (contentType == 1 || contentType == 21) return "content";
    if (contentType == 2 || contentType == 4 || contentType == 22) return "exclusions";
    return "filters";
}

}  // namespace

void genReportsJobHistory::getSnapDestinationXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    if (row.o_appType != 47 && row.o_appType != 50) return;
    // A failed read keeps the volumes read before it (the report ends with 3).
    std::string text;
    getSnapDestinationText(row.o_jobId, row.o_hivecellId, text);
    job.setString("destination", xmlText(text));
}

bool genReportsJobHistory::retentionOptionOn() const {
    for (short kind : {3, 2, 4})
        if (rptOptionOn(getReportOption(), {23, 1, 7, kind})) return true;
    return false;
}

void genReportsJobHistory::getRetentionXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job,
                                           genReportsBackupHistory& backup) {
    if (!retentionOptionOn()) return;
    std::string period = locText(kNoRetentionEnd);
    if (row.o_jobId != 0) {
        const long long end =
            genReportsBackupHistory::retentionEnd(row.o_servStartDate, row.o_retentionDays, row.o_pinJobEndTime);
        char buffer[rptvt::kTextBufSize];
        if (end >= 1) period = getTimeStrBig(buffer, end);
        if (end == 0) period = locText(kNoRetention);
    }
    job.setString("retentionPeriod", period);
    job.setString("retentionType", backup.retentionTypeText(row));
}

void genReportsJobHistory::getMediaAgentXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    const uint64_t flags = getReportFlags();
    if (!(flags & kMediaAgentBit)) return;
    std::string agent;
    if (flags & kOwnMediaAgentBit)
        agent = row.o_MAId > 0 ? row.o_MAName : "";
    else if (row.o_MAList)
        agent = row.o_MAList;
    // As the job table's cell: empty for a job, N/A in a row without a job id.
    setXmlValue(job, "mediaAgent", xmlText(agent), row.o_jobId == 0 ? RptMissing::NotAvailable : RptMissing::Empty);
}

void genReportsJobHistory::getSubClientContentXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    if (!(getReportFlags() & kContentBit)) return;
    static const char* const fn = "genReportsJobHistory::getSubClientContentXml";
    CNMessageBase lists(61, 39);  // Rpt::ScContent
    RptGetSubClientContent rec(nullptr);
    RptGetSubClientContent_t* content = rec.getDataPtr();
    int rc = rec.setValues(row.o_appType, row.o_subClient, row.o_servEndDate);
    int rows = 0;
    int count = 0;
    while (rc == 0 && (rc = rec.getNextRow(content, &count)) == 0) {
        ++rows;
        if (!content->o_content || !content->o_content[0]) continue;
        std::string entry;
        subClientContentEntry(
            static_cast<unsigned>(row.o_appType), *content, "", [](const std::string& t) { return xmlText(t); }, entry);
        lists.addString(contentListOf(content->o_ContentType), entry);
    }
    if (rc == DB_NO_DATA) {
        if (rows == 0) {
            EvDebug log;
            log.debugLvl(6, fn, "no row found for subClientId [%ld] in RptGetSubClientContent",
                         static_cast<long>(row.o_subClient));
        }
    } else {
        // The entries read before the error stay; the report ends with 3.
        noteLookupError("subclient contents", fn,
                        rptvt::formatText("Error fetching subClient contents. Error[%s]", rec.getErrorStr(rc)));
    }
    *job.object("scContent") = lists;
}
