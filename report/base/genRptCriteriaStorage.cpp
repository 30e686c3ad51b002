// genReportBase: storage, media and export criteria (libraries and shelves,
// export locations, scratch pools, media tracking, storage policies and
// copies, web servers).
#include "genReportBase.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <initializer_list>

#include "EvDebug.h"
#include "rptCriteria.h"
#include "rptCriteriaNames.h"
#include "rptCriteriaLookups.h"

namespace {

// Both constants are text ids, not texts. They reach the output through locText, so a branch that
// yields "all" or "nothing selected" needs no database lookup.
constexpr uint32_t kAllValue = 0x3D00016F;
constexpr uint32_t kNothingSelected = 0x3D000172;

bool oneOf(long type, std::initializer_list<long> types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

// A sub-options object whose mode field is 1 when the options leave it out
// (written back, as the later criteria lines read it); null when missing.
CNMessageBase* withDefaultMode(CNMessageBase* options, const char* modeField) {
    if (options && !options->has(modeField)) options->setInt64(modeField, 1);
    return options;
}

// The media reports (media information, media movement) list the media of
// every library and shelf when the options name none, and their criteria
// lines say All; elsewhere (the configuration summary) an empty selection
// selects nothing.
bool emptySelectsAll(long type) { return type == 7766 || type == 7767; }

// Value of a library or shelf list: all (all-mark, or a first id of 0 where
// that means all), else the names of the ids of at least 1 that are found,
// a library the report's user may not see read as hidden (RptCritNames).  An
// empty list reads emptyText.
std::string entityListValue(genReportBase& report, const std::vector<CNMessageBase>& list, const char* idField,
                            bool zeroMeansAll, rptcrit_db::NameKind kind, long minId, uint32_t emptyText,
                            const std::function<std::string(uint32_t)>& text) {
    // This has to come first, because front() below needs at least one entry.
    if (list.empty()) return text(emptyText);
    const CNMessageBase& first = list.front();
    // Only the first entry decides whether the list means all; a mark on a later entry has no
    // effect. With zeroMeansAll false, a first id of 0 goes on to the loop and is dropped there,
    // since both callers pass a minId of 1.
    if (rptcrit::counts(first.getObject("flags"), "allMark") || (zeroMeansAll && first.getInt(idField) == 0))
        return text(kAllValue);
    RptCritNames names(report, "genReportBase::insertLibrary");
    for (const CNMessageBase& e : list) {
        // Names are looked up by 32-bit id: a larger id names nothing there
        // and is left out rather than cut.
        const long long id = e.getInt64(idField);
        // The upper bound protects the cast to int below: 4294967297 cut to 32 bits would be 1 and
        // would print the name of another entity.
        if (id < minId || id > INT_MAX) continue;
        std::string name;
        // The hide check runs before the lookup, so the real name of a hidden entry is never
        // fetched. Shelf ids pass through here as well and are checked under the Library kind too.
        if (!names.hides(genReportBase::NamedKind::Library, id) &&
            rptcrit_db::entityName(kind, static_cast<int>(id), name))
            rptcrit::appendListItem(names.value(), name);
    }
    return names.value();
}

}  // namespace

// Writes one library or shelf line. The kind and the report type together choose a label and a
// pair of lists, and entityListValue turns the chosen list into text. Kind 1 reads shelves only,
// and so does kind 3 for type 7767; the others try the library list first and fall back to the
// shelf list.
void genReportBase::insertLibrary(int kind, CNMessageBase* options, unsigned long type, std::string* buffer) {
    CNMessageBase& ro = options ? *options : m_reportOption;
    if (buffer) buffer->clear();
    // The type held in the options wins; the parameter counts only when the options give 0.
    long t = optionsReportType(ro);
    if (t == 0) t = static_cast<long>(type);
    if (!oneOf(t, {7766, 7767, 7731, 7738, 7740})) return;
    // These three types have no shelf lines, so kinds 1 and 3 end here.
    if (oneOf(t, {7731, 7738, 7740}) && (kind == 1 || kind == 3)) return;
    if (kind < 0 || kind > 3) return;
    const int mode = ro.getObject("mediaMovementOptions").getInt("trackingMode");
    const bool tracking = t == 7767 && mode != 2;

    // These defaults stay in force for kinds 2 and 3 when the type is not 7767, which makes both
    // behave like kind 0 there.
    uint32_t label = 0x3D00011B;
    const char* libraryList = "libraryList";  // null: a shelf kind
    const char* shelfList = "shelfList";
    switch (kind) {
        case 0: label = tracking ? 0x3D000756 : 0x3D00011B; break;
        case 1:
            label = tracking ? 0x3D000755 : 0x3D0003D6;
            // A null library list sends the value selection below straight to the shelf list.
            libraryList = nullptr;
            break;
        case 2:
            if (t == 7767) {
                // With tracking mode 2, kinds 2 and 3 give no line at all, while kinds 0 and 1
                // still give theirs under the plain label.
                if (mode == 2) return;
                label = 0x3D000759;
                libraryList = "libraryListKind2";
                shelfList = "shelfListKind3";
            }
            break;
        case 3:
            if (t == 7767) {
                if (mode == 2) return;
                label = 0x3D000758;
                libraryList = nullptr;
                shelfList = "shelfListKind3";
            }
            break;
    }
    // Type 7738 gets a line only if the options carry a library list; for this type a shelf list
    // does not stand in for it. The other types go on and may end with the text for an empty
    // selection.
    if (t == 7738 && (!libraryList || !ro.has(libraryList))) return;

    auto text = [this](uint32_t id) { return locText(id); };
    // For example, an empty list reads as all for 7766 but as nothing selected for 7731.
    const uint32_t none = emptySelectsAll(t) ? kAllValue : kNothingSelected;
    std::string value;
    // The null test must stay in front of has(). A library list that is present but empty still
    // wins over a filled shelf list and reads as the empty text.
    if (libraryList && ro.has(libraryList)) {
        value = entityListValue(*this, ro.getList(libraryList), "libraryId", t == 7767 || t == 7738,
                                rptcrit_db::NameKind::Library, 1, none, text);
    } else if (ro.has(shelfList) && !ro.getList(shelfList).empty()) {
        // An id of 0 means all only for 7767 here. Type 7738 cannot arrive at this branch, because
        // it was turned away above unless its library list exists.
        value = entityListValue(*this, ro.getList(shelfList), "shelfId", t == 7767, rptcrit_db::NameKind::Library, 1,
                                none, text);
    } else {
        value = locText(none);
    }
    // Only the presence of the field is tested, not its value. The extra item is appended after
    // the value is complete, so it can also follow the text for all.
    if (kind == 2 && t == 7767 && ro.getObject("mediaMovementOptions").has("trackingExtra"))
        rptcrit::appendListItem(value, locText(0x3D00099F));
    // In an XML run no bullet is written and the value leaves only through the buffer.
    if (!m_isXml) critBullet(label, value, buffer);
    // critBullet was given the same buffer, so this assignment must come after it: the caller then
    // gets the bare value. An empty value leaves the buffer as it was.
    if (buffer && !value.empty()) *buffer = value;
}

// Writes the export location line for the first or the second list. Both lists share the same
// rules for values; they differ in label, and the second gives no line for type 7767 in tracking
// mode 2.
void genReportBase::insertExportLocation(CNMessageBase* options, std::string* buffer, bool secondList) {
    CNMessageBase& ro = options ? *options : m_reportOption;
    if (buffer) buffer->clear();
    const long t = optionsReportType(ro);
    if (t != 7766 && t != 7767) return;
    const int mode = ro.getObject("mediaMovementOptions").getInt("trackingMode");
    const char* list = secondList ? "exportLocationList2" : "exportLocationList";
    // A missing list gives no line, while a list that is present but empty reads as nothing
    // selected, even for the media reports where an empty library list reads as all.
    if (!ro.has(list)) return;
    uint32_t label;
    if (secondList) {
        if (t == 7767 && mode == 2) return;
        label = 0x3D00075A;
    } else {
        label = (t == 7767 && mode != 2) ? 0x3D000757 : 0x3D00011C;
    }
    const std::vector<CNMessageBase>& entries = ro.getList(list);
    std::string value;
    if (entries.empty()) {
        value = locText(kNothingSelected);
    } else if (rptcrit::counts(entries.front().getObject("flags"), "allMark") ||
               (t == 7767 && entries.front().getInt("locationId") == -1)) {
        // The all-mark works for both types, but a first id of -1 means all only for 7767. For
        // 7766 such an entry falls to the loop and is skipped as negative.
        value = locText(kAllValue);
    } else {
        for (const CNMessageBase& e : entries) {
            const int id = e.getInt("locationId");
            // Id 0 is accepted here, unlike in the library and shelf lists, where ids start at 1.
            if (id < 0) continue;
            std::string name;
            if (rptcrit_db::entityName(rptcrit_db::NameKind::ExportLocation, id, name))
                rptcrit::appendListItem(value, name);
        }
    }
    if (!m_isXml) critBullet(label, value, buffer);
    if (buffer && !value.empty()) *buffer = value;
}

void genReportBase::insertScratchPool(CNMessageBase* options, std::string* buffer) {
    CNMessageBase& ro = options ? *options : m_reportOption;
    if (buffer) buffer->clear();
    if (optionsReportType(ro) != 7756) return;
    // Without scratchPoolOptions there is no line. Options without a mode get 1, which takes the
    // default branch below and reads as all.
    CNMessageBase* sp = withDefaultMode(ro.object("scratchPoolOptions"), "selectionMode");
    if (!sp) return;
    std::string value;
    switch (sp->getInt("selectionMode")) {
        case 3: value = locText(0x3D0001FA); break;
        // The count is placed in the text as an unsigned 32-bit number, so a count of 5 appears as
        // "5".
        case 2: value = critText(0x3D0001F9, {std::to_string(static_cast<uint32_t>(sp->getInt64("count")))}); break;
        default: value = locText(kAllValue); break;
    }
    if (!m_isXml) critBullet(0x3D00011F, value, buffer);
    if (buffer && !value.empty()) *buffer = value;
}

// Writes the tracking mode as one whole line without a label. The buffer is only emptied here and
// receives no text.
void genReportBase::insertVarnokTrackingOpt(CNMessageBase* options, std::string* buffer) {
    CNMessageBase& ro = options ? *options : m_reportOption;
    if (buffer) buffer->clear();
    if (optionsReportType(ro) != 7767) return;
    // The default is stored in the options themselves, so a method that reads trackingMode after
    // this one sees 1.
    CNMessageBase* mm = withDefaultMode(ro.object("mediaMovementOptions"), "trackingMode");
    if (!mm) return;
    std::string text;
    switch (mm->getInt("trackingMode")) {
        case 1: text = locText(0x3D00093F); break;
        case 2: text = critText(0x3D000941, {"2"}); break;
        case 3: text = critText(0x3D000940, {"2"}); break;
        case 4: text = critText(0x3D000942, {"2"}); break;
        // A mode outside 1 to 4 has no text and so gives no line.
        default: return;
    }
    critWholeLine(text);
}

void genReportBase::insertTrackingPolicy(CNMessageBase* options, std::string* buffer) {
    CNMessageBase& ro = options ? *options : m_reportOption;
    if (buffer) buffer->clear();
    // For type 7767 this test is the counterpart of the one in insertStoragePolicyNCopy: that
    // method needs mode 2 and this one refuses it, so at most one of the two lines appears. Change
    // them together.
    if (optionsReportType(ro) != 7767 || ro.getObject("mediaMovementOptions").getInt("trackingMode") == 2) return;
    const std::vector<CNMessageBase>& list = ro.getList("trackingPolicyList");
    std::string value;
    if (list.empty()) {
        // No policy named: the report lists the movements of every one.
        value = locText(kAllValue);
    } else if (rptcrit::counts(list.front().getObject("flags"), "allMark")) {
        value = locText(kAllValue);
    } else {
        for (const CNMessageBase& e : list) {
            const int id = e.getInt("trackingPolicyId");
            // Id 0 is looked up like any other; only negative ids are dropped.
            if (id < 0) continue;
            std::string name;
            if (rptcrit_db::entityName(rptcrit_db::NameKind::TrackingPolicy, id, name))
                rptcrit::appendListItem(value, name);
        }
    }
    // The bullet is requested whether or not m_isXml is set, and what critBullet leaves in the
    // buffer is final.
    critBullet(0x3D000128, value, buffer);
}

// Writes storage policies together with their copies. Each listed entry adds the policy name,
// followed by the copy name in brackets if the entry carries a copyId.
void genReportBase::insertStoragePolicyNCopy(CNMessageBase* options, std::string* buffer) {
    CNMessageBase& ro = options ? *options : m_reportOption;
    if (buffer) buffer->clear();
    const long t = optionsReportType(ro);
    if (!oneOf(t,
               {7714, 7715, 7731, 7738, 7739, 7741, 7758, 7762, 7766, 7767, 7775, 7786, 7787, 7794, 7796, 8013, 8019}))
        return;
    if (t == 7767 && ro.getObject("mediaMovementOptions").getInt("trackingMode") != 2) return;
    if (!ro.has("storagePolicyCopyList")) return;
    const std::vector<CNMessageBase>& list = ro.getList("storagePolicyCopyList");
    std::string value;
    if (list.empty()) {
        value = locText(kNothingSelected);
    } else if (rptcrit::counts(list.front(), "allStoragePolicies")) {
        value = locText(kAllValue);
    } else {
        // A policy the user may not see is named by neither it nor its copy.
        RptCritNames names(*this, "genReportBase::insertStoragePolicyNCopy");
        // This is a reference into names, so the brackets added below land in the same string as
        // the policy names.
        std::string& listed = names.value();
        for (const CNMessageBase& e : list) {
            const long long policy = e.getInt("storagePolicyId");
            const int copyId = e.has("copyId") ? e.getInt("copyId") : 0;
            std::string name;
            // A hidden policy drops the whole entry. The copy gets its own check only when the
            // entry has no positive policy id, since otherwise the policy has already decided.
            if (names.hides(NamedKind::StoragePolicy, policy) || (policy <= 0 && names.hides(NamedKind::Copy, copyId)))
                continue;
            if (policy != 0 && policy > 0 &&
                rptcrit_db::entityName(rptcrit_db::NameKind::StoragePolicy, static_cast<int>(policy), name))
                rptcrit::appendListItem(listed, name);
            // The brackets are attached directly to the text before them, without a list
            // separator: policy P with copy C reads "P (C)". They depend on the field being
            // present, so a copyId of 0 adds empty brackets.
            if (e.has("copyId")) {
                std::string copy;
                if (copyId > 0) rptcrit_db::entityName(rptcrit_db::NameKind::Copy, copyId, copy);
                listed += " (" + copy + ")";
            }
        }
        // The text is copied out because names, which owns it, ends with this block.
        value = listed;
    }
    const uint32_t label = oneOf(t, {7731, 7775, 7787, 8013}) ? 0x3D00011D : 0x3D00011E;
    if (!m_isXml) critBullet(label, value, buffer);
    if (buffer && !value.empty()) *buffer = value;
}

// Uses the same list as insertStoragePolicyNCopy but names policies only. A caller that passes a
// buffer gets the bare value and no line; a caller without one gets the line.
void genReportBase::insertStoragePolicy(CNMessageBase* options, std::string* buffer) {
    CNMessageBase& ro = options ? *options : m_reportOption;
    if (buffer) buffer->clear();
    if (!oneOf(optionsReportType(ro), {7731, 7750, 7770}) || !ro.has("storagePolicyCopyList")) return;
    const std::vector<CNMessageBase>& list = ro.getList("storagePolicyCopyList");
    std::string value;
    if (list.empty()) {
        value = locText(kNothingSelected);
    } else if (rptcrit::counts(list.front(), "allStoragePolicies")) {
        value = locText(kAllValue);
    } else {
        RptCritNames names(*this, "genReportBase::insertStoragePolicy");
        for (const CNMessageBase& e : list) {
            const long long policy = e.getInt("storagePolicyId");
            std::string name;
            if (policy > 0 && !names.hides(NamedKind::StoragePolicy, policy) &&
                rptcrit_db::entityName(rptcrit_db::NameKind::StoragePolicy, static_cast<int>(policy), name))
                rptcrit::appendListItem(names.value(), name);
        }
        value = names.value();
    }
    // The value is stored even when it is empty, and the return keeps the bullet from being
    // written as well.
    if (buffer) {
        *buffer = value;
        return;
    }
    critBullet(0x3D00011E, value, nullptr);
}

// Besides writing its line, this method collects host names in m_webServers. The line shows server
// names, while the member receives hosts.
void genReportBase::insertWebServer(CNMessageBase* options, std::string* buffer) {
    CNMessageBase& ro = options ? *options : m_reportOption;
    if (buffer) buffer->clear();
    if (!oneOf(optionsReportType(ro), {7776, 7778, 7779, 7793})) return;
    const CNMessageBase& ci = ro.getObject("contentIndexingOptions");
    if (!ci.has("webServers")) return;
    const std::vector<CNMessageBase>& list = ci.getList("webServers");
    std::string value;
    if (list.empty()) {
        value = locText(kNothingSelected);
    } else if (rptcrit::counts(list.front().getObject("flags"), "allMark")) {
        value = locText(kAllValue);
        // The line itself only says all, but m_webServers still needs real hosts, so they are
        // looked up from the database client by client. A client without a host name is left out.
        std::vector<int> clients;
        std::string error;
        const int rc = rptcrit_db::webServerClients(clients, &error);
        for (int client : clients) {
            std::string host;
            if (rptcrit_db::entityName(rptcrit_db::NameKind::ClientNetHost, client, host)) m_webServers.push_back(host);
        }
        EvDebug log;
        // A failed query and an empty answer are only logged; the line still reads as all.
        if (rc != 0)
            log.debugLvl(6, "insertWebServer", "Error fetching Web Client Id. Error[%s]", error.c_str());
        else if (clients.empty())
            log.debugLvl(6, "insertWebServer", "Installed web server packages found: [%d] rows.", 0);
    } else {
        for (const CNMessageBase& e : list) {
            // An entry without a positive id adds neither a host nor a name.
            if (!e.has("webServerId") || e.getInt("webServerId") <= 0) continue;
            m_webServers.push_back(e.getString("hostName"));
            rptcrit::appendListItem(value, e.getString("webServerName"));
        }
    }
    // Hosts are appended above and the member is not cleared in this method, so the sort covers
    // earlier contents too, and duplicates remain.
    std::sort(m_webServers.begin(), m_webServers.end());
    if (!m_isXml) critBullet(0x3D0009AE, value, buffer);
    if (buffer && !value.empty()) *buffer = value;
}
