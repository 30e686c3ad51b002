// genReportBase: short lists that reports print in one cell: the client
// groups of a client, the storage policies to walk, the media of an
// administrative job and the media that a data-aging job recycled.  A fetch
// error keeps what was read, reaches the caller and ends the report with 3.
#include <climits>
#include <string>
#include <vector>

#include "DBtable.h"
#include "Db/RecordFamily.h"
#include "Db/Tbl/APP_ClientGroup.h"
#include "Db/ZUVodi/DAMediaRecycledAlertInfo.h"
#include "EvDebug.h"
#include "genReportBase.h"
#include "rptConfigRecords.h"

bool genReportBase::getClientGroupList(unsigned int clientId, std::string& list, rptLookupOutcome* outcome) {
    static const char* const fn = "genReportBase::getClientGroupList";
    list.clear();
    if (outcome) *outcome = RPT_LOOKUP_NO_ROW;
    const bool text = isTextCode();
    APP_ClientGroup rec(nullptr);
    rec.setWhere("id IN (select clientGroupId from app_ClientGroupAssoc where clientId = ?)");
    rec.setWhereValues({DBBindValue::ofInt(static_cast<long long>(clientId))});
    bool any = false;
    const int rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] {
        // In HTML the list is mark-up: the names are data, the line breaks
        // between them the report's own.  In delimited text "; " keeps two
        // groups apart ("Servers; Databases", never one "Servers Databases").
        if (!list.empty()) list += text ? "; " : m_lineBreak;
        list += text ? std::string(rec.getDataPtr()->name) : htmlText(rec.getDataPtr()->name);
        any = true;
    });
    if (rc != 0) {
        noteLookupError("client group list", fn,
                        rptvt::formatText("Error fetching group list for [%ld]. Error [%s]",
                                          static_cast<long>(clientId), rec.getErrorStr(rc)),
                        outcome);
        return any;
    }
    if (any && outcome) *outcome = RPT_LOOKUP_FOUND;
    return any;
}

bool genReportBase::getAGList(std::vector<unsigned long long>& ids) {
    std::vector<int> read;
    const int rc = rptcfg::getAGList(read);
    for (int id : read) ids.push_back(static_cast<unsigned long long>(static_cast<unsigned int>(id)));
    if (rc == 0) return true;
    noteLookupError("storage policy list", "genReportBase::getAGList",
                    rptvt::formatText("Error fetching storage policy list. Error [%s]", DBtable::errorCodeText(rc)));
    return false;
}

void genReportBase::getERMedia(const wchar_t* text, std::string& media) {
    const std::string narrow = rptvt::wideToUtf8(text);
    media.clear();
    if (narrow.find('[') == std::string::npos) {
        media = narrow;
        return;
    }
    size_t field = 0;
    size_t pos = narrow.find('[');
    while (pos != std::string::npos) {
        const size_t close = narrow.find(']', pos + 1);
        if (field % 4 == 0 && close != std::string::npos) {
            if (field != 0) media += ", ";
            media += narrow.substr(pos + 1, close - pos - 1);
        }
        ++field;
        pos = narrow.find('[', pos + 1);
    }
}

void genReportBase::getPruneMedia(int jobIdHigh, int jobIdLow, std::string& media, rptLookupOutcome* outcome) {
    static const char* const fn = "genReportBase::getPruneMedia";
    media.clear();
    if (outcome) *outcome = RPT_LOOKUP_NO_ROW;
    const long long jobId =
        static_cast<long long>((static_cast<unsigned long long>(static_cast<unsigned int>(jobIdHigh)) << 32) |
                               static_cast<unsigned int>(jobIdLow));
    EvDebug log;
    if (jobId > INT_MAX) {
        // The view holds 32-bit job ids: a larger id is never narrowed into
        // the id of another job.
        log.error(fn, "Job id [%lld] does not fit the recycled-media view; no media listed.", jobId);
        return;
    }
    DAMediaRecycledAlertInfo rec(nullptr);
    rec.setWhere(" jobid = ?");
    rec.setWhereValues({DBBindValue::ofInt(static_cast<int>(jobId))});
    int rows = 0;
    const int rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] {
        if (rows++) media += ", ";
        media += rec.getDataPtr()->BarCode;
    });
    if (rc != 0) {
        noteLookupError(
            "recycled media", fn,
            rptvt::formatText("Error fetching media list for job [%lld]. Error [%s]", jobId, rec.getErrorStr(rc)),
            outcome);
        return;
    }
    if (rows == 0)
        media += locText(0x3D00F8B2);  // "None": the job recycled no media
    else if (outcome)
        *outcome = RPT_LOOKUP_FOUND;
}
