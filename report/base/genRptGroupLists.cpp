// genReportBase: short lists that reports print in one cell: the client
// groups of a client, the storage policies to walk, the media of an
// administrative job and the media that a data-aging job recycled.  A fetch
// error keeps what was read, reaches the caller and ends the report with 3.
#include <climits>
#include <string>
#include <vector>

#include "DBtable.h"
#include "Db/RecordFamily.h"
#include "Db/Cursor/rptMediumPlaces.h"
#include "Db/Tbl/APP_ClientGroup.h"
#include "Db/ZUVodi/DAMediaRecycledAlertInfo.h"
#include "EvDebug.h"
#include "genReportBase.h"
#include "rptConfigRecords.h"

namespace {

struct ClientGroup {
    long long id;
    std::string name;
};

// The client groups a client is in, in the table's order; "" or the text
// of the error that stopped the read (what was read before it is kept).
std::string readClientGroups(long long clientId, std::vector<ClientGroup>& groups) {
    APP_ClientGroup rec(nullptr);
    rec.setWhere("id IN (select clientGroupId from app_ClientGroupAssoc where clientId = ?)");
    rec.setWhereValues({DBBindValue::ofInt(clientId)});
    const int rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] {
        groups.push_back({rec.getDataPtr()->id, rec.getDataPtr()->name});
    });
    return rc == 0 ? std::string()
                   : rptvt::formatText("Error fetching group list for [%lld]. Error [%s]", clientId,
                                       rec.getErrorStr(rc));
}

}  // namespace

bool genReportBase::getClientGroupList(unsigned int clientId, std::string& list, rptLookupOutcome* outcome) {
    static const char* const fn = "genReportBase::getClientGroupList";
    list.clear();
    if (outcome) *outcome = RPT_LOOKUP_NO_ROW;
    const bool text = isTextCode();
    std::vector<ClientGroup> groups;
    const std::string error = readClientGroups(static_cast<long long>(clientId), groups);
    // In HTML the list is mark-up: the names are data, the line breaks
    // between them the report's own.  In delimited text "; " keeps two
    // groups apart ("Servers; Databases", never one "Servers Databases").
    for (const ClientGroup& g : groups) {
        if (!list.empty()) list += text ? "; " : m_lineBreak;
        list += text ? g.name : htmlText(g.name);
    }
    const bool any = !groups.empty();
    if (!error.empty()) {
        noteLookupError("client group list", fn, error, outcome);
        return any;
    }
    if (any && outcome) *outcome = RPT_LOOKUP_FOUND;
    return any;
}

std::string genReportBase::clientGroupsAsSeen(long long clientId, const char* rowGroups, const char* fn) {
    if (clientId <= 0 || userSeesNamed(NamedKind::Client, clientId, fn)) return rowGroups ? rowGroups : "";
    std::vector<ClientGroup> groups;
    const std::string error = readClientGroups(clientId, groups);
    // What could not be read is not shown as none.
    bool hidden = !error.empty();
    if (hidden) noteLookupError("client group list", fn, error);
    std::string list;
    for (const ClientGroup& g : groups) {
        if (!userSeesNamed(NamedKind::ClientGroup, g.id, fn)) {
            hidden = true;
            continue;
        }
        if (!list.empty()) list += ", ";
        list += g.name;
    }
    if (hidden) list += (list.empty() ? "" : ", ") + hiddenNameText();
    return list;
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

bool genReportBase::mediumPlaceSeen(const MediaPlace& place) {
    return userSeesEntity(kLibraryEntity, place.libraryId) && userSeesEntity(kStoragePolicyEntity, place.policyId);
}

std::string genReportBase::mediumNameAsSeen(const std::string& barCode, const MediaPlace& place) {
    return mediumPlaceSeen(place) ? barCode : hiddenNameText();
}

namespace {

// The names whose index `seen` takes, those it does not giving way to one
// `hidden` where the first of them stands.
template <class Seen>
std::vector<std::string> namesSeen(const std::vector<std::string>& names, const std::string& hidden, Seen seen) {
    std::vector<std::string> out;
    bool hiddenShown = false;
    for (size_t i = 0; i < names.size(); ++i) {
        if (seen(i)) {
            out.push_back(names[i]);
        } else if (!hiddenShown) {
            out.push_back(hidden);
            hiddenShown = true;
        }
    }
    return out;
}

}  // namespace

std::vector<std::string> genReportBase::mediaSeen(const std::vector<std::string>& names,
                                                  const std::vector<MediaPlace>& places) {
    return namesSeen(names, hiddenNameText(),
                     [&](size_t i) { return mediumPlaceSeen(i < places.size() ? places[i] : MediaPlace{}); });
}

bool genReportBase::mediumSeen(const std::string& barCode, const char* fn) {
    if (m_userId == 0 || barCode.empty()) return true;
    // Asked once per report for each bar code: a history names the same
    // media in row after row.
    const auto known = m_mediumSeen.find(barCode);
    if (known != m_mediumSeen.end()) return known->second;
    RptMediumPlaces rec(nullptr);
    int rc = rec.setValues(barCode.c_str());
    RptMediumPlaces_t* row = rec.getDataPtr();
    // A bar code that several media carry is seen only where each of them is.
    bool seen = true;
    if (rc == 0)
        rc = yvdbrow::forEachRow(rec, row, [&] {
            if (!mediumPlaceSeen({row->o_libraryId, row->o_policyId})) seen = false;
        });
    if (rc == 0 || rc == DB_NO_DATA) return m_mediumSeen[barCode] = seen;
    // Not answered: not kept, so that it is asked again and still denies.
    noteLookupError("place of a medium", fn,
                    rptvt::formatText("Error fetching the place of medium [%s]. Error [%s]", barCode.c_str(),
                                      rec.getErrorStr(rc)));
    return false;
}

std::vector<std::string> genReportBase::mediaNamesAsSeen(const std::vector<std::string>& names, const char* fn) {
    if (m_userId == 0) return names;
    return namesSeen(names, hiddenNameText(), [&](size_t i) { return mediumSeen(names[i], fn); });
}

std::string genReportBase::mediaListAsSeen(const std::string& list, const char* fn, const std::string& sep) {
    if (list.empty() || m_userId == 0) return list;
    std::vector<std::string> names;
    for (size_t from = 0;;) {
        const size_t at = list.find(sep, from);
        names.push_back(list.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + sep.size();
    }
    std::string text;
    for (const std::string& name : mediaNamesAsSeen(names, fn)) text += (text.empty() ? "" : sep) + name;
    return text;
}

std::string genReportBase::mediaInTextAsSeen(const std::string& text, const char* fn) {
    if (m_userId == 0) return text;
    std::string out;
    size_t from = 0;
    for (size_t open = text.find('['); open != std::string::npos; open = text.find('[', from)) {
        const size_t close = text.find(']', open + 1);
        if (close == std::string::npos) break;
        const std::string name = text.substr(open + 1, close - open - 1);
        out += text.substr(from, open + 1 - from);
        out += mediumSeen(name, fn) ? name : hiddenNameText();
        from = close;
    }
    return out + text.substr(from);
}
