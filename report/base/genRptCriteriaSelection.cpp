// genReportBase: job, agent and client criteria.  Besides their lines, the
// writers fill the selected-id lists that the report bodies filter by.
#include "genReportBase.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "DBtable.h"
#include "rptConfigRecords.h"
#include "rptCriteria.h"
#include "rptCriteriaLookups.h"
#include "rptCriteriaNames.h"

namespace {

constexpr uint32_t kAllValue = 0x3D00016F;
constexpr uint32_t kNothingSelected = 0x3D000172;

// Both ends of a range belong to it. Either list may be empty, and callers pass an empty second
// list when they have single types alone.
bool inTypes(long type, std::initializer_list<long> singles, std::initializer_list<std::pair<long, long>> ranges) {
    for (long t : singles)
        if (type == t) return true;
    for (const auto& r : ranges)
        if (type >= r.first && type <= r.second) return true;
    return false;
}

bool jobIdTypes(long t) {
    return inTypes(t, {7705, 7724, 7732, 7733, 7746, 7751, 7752, 7762, 7771, 7775, 7792, 7794, 7795, 8009, 8011, 8019},
                   {{7715, 7720}, {7741, 7744}, {7757, 7759}, {7782, 7790}, {8001, 8007}, {8013, 8015}});
}

// Close to jobIdTypes but not the same: 7705, 7732 and 8007, for example, get a job id line and no
// status line. A new report type has to be weighed for each list separately.
bool jobStatusTypes(long t) {
    return inTypes(
        t, {7724, 7733, 7741, 7744, 7746, 7751, 7752, 7762, 7771, 7775, 7792, 7794, 7795, 8009, 8011, 8013, 8015, 8019},
        {{7715, 7720}, {7782, 7790}, {8001, 8006}});
}

bool appTypeTypes(long t) {
    return inTypes(t, {7710, 7711, 7737, 7738, 7744, 7788, 7791, 8003}, {{7714, 7720}, {7731, 7733}});
}

// Differs from appTypeTypes in two types: 7721 is in and 7744 is out.
bool subclientTypes(long t) {
    return inTypes(t, {7710, 7711, 7737, 7738, 7788, 7791, 8003}, {{7714, 7721}, {7731, 7733}});
}

bool clientTypes(long t) {
    return inTypes(t, {7710, 7711, 7737, 7738, 7744, 7788, 7791, 7792, 7796, 8003, 8006, 8007, 8009, 8011},
                   {{7714, 7721}, {7731, 7733}});
}

// The all-mark of the first entity of a list counts.
bool firstIsAll(const std::vector<CNMessageBase>& list) {
    // An all-mark on a later entry has no effect. An empty list gives false, so a caller may ask
    // this before it tests for emptiness.
    return !list.empty() && rptcrit::counts(list.front().getObject("flags"), "allMark");
}

std::string nameOf(rptcrit_db::NameKind kind, long long id) {
    std::string name;
    // The lookup takes an int, so ids outside 1 to 2147483647 give an empty name without a query,
    // and the cast cannot change the number.
    if (id > 0 && id <= 0x7FFFFFFFLL) rptcrit_db::entityName(kind, static_cast<int>(id), name);
    return name;
}

}  // namespace

// The writers below append to these lists, so they must be cleared before the criteria are built
// again, or ids from the earlier run stay in the filter. m_jobIdFilter is not reset here.
void genReportBase::clearSelectedLists() {
    m_clientIds.clear();
    m_appTypeIds.clear();
    m_mediaAgentIds.clear();
    m_reviewSets.clear();
    m_webServers.clear();
}

void genReportBase::insertJobId(CNMessageBase* options, std::string* buffer) {
    CNMessageBase& ro = options ? *options : m_reportOption;
    if (buffer) buffer->clear();
    if (!jobIdTypes(optionsReportType(ro))) return;
    std::string value;
    const CNMessageBase& events = ro.getObject("jobEventOptions");
    // The single job is read from the report's own options even when other options are passed;
    // those decide the report type and jobIdOption.
    const CNMessageBase& single = m_reportOption.getObject("jobSelectionOptions").getObject("singleJob");
    // Values 0 and 1 are not taken as job ids and fall through to the next source. A jobIdOption
    // of 4711 prints 4711, takes precedence over a single job and leaves m_jobIdFilter as it was.
    if (events.has("jobIdOption") && static_cast<uint32_t>(events.getInt64("jobIdOption")) > 1) {
        value = std::to_string(static_cast<int32_t>(events.getInt64("jobIdOption")));
    } else if (single.has("value")) {
        value = std::to_string(single.getInt64("value"));
        // From here on the writers that test this flag, such as insertJobStatus, insertClientName,
        // insertGroupBy and insertBkpLevel, keep their lines out and still fill their buffers.
        // This writer therefore has to run before them.
        m_jobIdFilter = true;
    } else {
        value = locText(kAllValue);
    }
    if (!m_isXml) critBullet(0x3D000120, value, buffer);

    const CNMessageBase& jobSel = m_reportOption.getObject("jobSelectionOptions");
    if (rptcrit::counts(jobSel, "jobReferenceFlag") && jobSel.has("jobReference") && !m_isXml) {
        // The reference is one decimal number that packs two parts: the low 24 bits and what lies
        // above them. 33554437 is 2 times 16777216 plus 5 and prints as "2:5", quotes included.
        // Text without leading digits is read as 0.
        const long long n = std::strtoll(jobSel.getString("jobReference").c_str(), nullptr, 10);
        critBullet(0x3D000CFD, "\"" + std::to_string(n / 16777216) + ":" + std::to_string(n & 16777215) + "\"",
                   nullptr);
    }
    if (buffer && !value.empty()) *buffer = value;
}

void genReportBase::insertJobStatus(CNMessageBase* options, std::string* buffer) {
    CNMessageBase& ro = options ? *options : m_reportOption;
    if (buffer) buffer->clear();
    if (!jobStatusTypes(optionsReportType(ro))) return;
    CNMessageBase* jobSel = ro.object("jobSelectionOptions");
    CNMessageBase* filter = jobSel ? jobSel->object("jobFilter") : nullptr;
    CNMessageBase* states = filter ? filter->object("jobStates") : nullptr;
    // Without a jobStates object there is nothing to describe: no line is written and the buffer
    // stays empty.
    if (!states) return;
    // The default is stored in the options themselves, not in a copy, so later readers of the same
    // options also see all states chosen.
    if (!states->has("allStates")) states->setInt64("allStates", 1);
    std::string value;
    if (!rptcrit::counts(*states, "allStates")) {
        static const struct {
            const char* field;
            uint32_t text;
        } kStates[] = {{"state2", 0x3D00023C}, {"state3", 0x3D000243},  {"state5", 0x3D000242},
                       {"state4", 0x3D00023D}, {"state10", 0x3D000AC2}, {"state6", 0x3D000222},
                       {"state7", 0x3D00023A}, {"state9", 0x3D000417},  {"state8", 0x3D000418}};
        const bool withLast = inTypes(m_reportType, {7715, 7716, 7717, 7788, 7792, 8003, 8006}, {});
        for (size_t i = 0; i < sizeof kStates / sizeof kStates[0]; ++i) {
            // The last two rows, state9 and state8 at indexes 7 and 8, are reached only for the
            // report types in withLast. The limit rests on the row order, so a state meant for
            // every report must be inserted before them and the 7 raised.
            if (i >= 7 && !withLast) break;
            if (rptcrit::counts(*states, kStates[i].field)) rptcrit::appendListItem(value, locText(kStates[i].text));
        }
    }
    // With allStates stored as 0 and no listed state set, the line still reads as all.
    if (value.empty()) value = locText(kAllValue);
    if (!m_isXml && !m_jobIdFilter) critBullet(0x3D000135, value, buffer);
    if (buffer && !value.empty()) *buffer = value;
}

void genReportBase::insertAppTypeName(CNMessageBase* options, std::string* buffer) {
    CNMessageBase& ro = options ? *options : m_reportOption;
    if (buffer) buffer->clear();
    if (!appTypeTypes(optionsReportType(ro))) return;
    std::string value;
    if (!ro.has("idaList")) {
        value = locText(kAllValue);
        // An id of 0 is put in the list as the mark for every type. A missing idaList and an
        // all-mark both lead to it, while a list that is present but empty adds no id and reads as
        // nothing selected.
        m_appTypeIds.push_back(0);
    } else {
        const std::vector<CNMessageBase>& list = ro.getList("idaList");
        if (list.empty()) {
            value = locText(kNothingSelected);
        } else if (firstIsAll(list)) {
            value = locText(kAllValue);
            m_appTypeIds.push_back(0);
        } else {
            for (const CNMessageBase& e : list) {
                long long id = 0;
                // An entry without an applicationId can only show its own appName. Its id stays 0,
                // so it appears in the line but adds nothing to m_appTypeIds.
                if (e.has("applicationId"))
                    id = e.getInt("applicationId");
                else
                    rptcrit::appendListItem(value, e.getString("appName"));
                if (id <= 0) continue;
                // Type 33 stands for a group of six ids, itself included, and all six go into the
                // filter. The line shows only the name looked up for 33.
                if (id == 33) {
                    for (uint64_t member : {1, 11, 33, 34, 42, 43}) m_appTypeIds.push_back(member);
                } else {
                    m_appTypeIds.push_back(static_cast<uint64_t>(id));
                }
                std::string name;
                if (rptcrit_db::entityName(rptcrit_db::NameKind::AppType, static_cast<int>(id), name))
                    rptcrit::appendListItem(value, name);
            }
        }
    }
    if (!m_isXml && !m_jobIdFilter) critBullet(0x3D000130, value, buffer);
    if (buffer && !value.empty()) *buffer = value;
}

// Builds one path per entry, in the order client, application type, instance, backup set,
// subclient, and gathers exclusions separately. It writes text only and adds nothing to the
// selected-id lists.
void genReportBase::insertSubclientName(CNMessageBase* options, std::string* buffer) {
    CNMessageBase& ro = options ? *options : m_reportOption;
    if (buffer) buffer->clear();
    if (!subclientTypes(optionsReportType(ro))) return;
    const std::vector<CNMessageBase>& list = ro.getList("subclientList");
    std::string value;
    std::string excluded;
    bool lastHasNoIds = false;
    // The path of a subclient whose client the report's user may not see
    // reads hidden, once in the list and once among the exclusions.
    bool hiddenListed[2] = {false, false};
    for (const CNMessageBase& e : list) {
        const long long client = e.has("clientId") ? e.getInt("clientId") : 0;
        const long long appType = e.has("applicationId") ? e.getInt("applicationId") : 0;
        const long long instance = e.has("instanceId") ? e.getInt("instanceId") : 0;
        const long long backupset = e.has("backupsetId") ? e.getInt("backupsetId") : 0;
        const long long subclient = e.has("subclientId") ? e.getInt("subclientId") : 0;
        // An instance name is shown only for application types that have named instances; for
        // others the path goes from the type straight to the backup set.
        const bool named = rptcrit::hasNamedInstances(static_cast<long>(appType));
        const bool exclude = e.getObject("flags").getInt64("exclude") == 1;
        std::string path;
        // The right to see the client is checked before any name is looked up, and the hidden text
        // replaces the whole path, so the names below the client do not show either.
        if (client > 0 && !userSeesNamed(NamedKind::Client, client, "genReportBase::insertSubclientName")) {
            // The continue below skips the assignment at the end of the loop, so the flag has to
            // be cleared here. Otherwise a repeated hidden entry could leave it true from the
            // entry before and turn the line into the all text.
            lastHasNoIds = false;
            if (hiddenListed[exclude]) continue;
            hiddenListed[exclude] = true;
            path = hiddenNameText();
        } else {
            // A slash is added only if a later id is set. Client 2, application type 33 and
            // subclient 7 without instance or backup set give client/type/subclient, with no empty
            // parts between.
            if (client) {
                path += nameOf(rptcrit_db::NameKind::ClientName, client);
                if (appType || instance || backupset || subclient) path += "/";
            }
            if (appType) {
                path += nameOf(rptcrit_db::NameKind::AppType, appType);
                if (instance || backupset || subclient) path += "/";
            }
            if (instance && named) {
                path += nameOf(rptcrit_db::NameKind::Instance, instance);
                if (backupset || subclient) path += "/";
            }
            if (backupset) {
                path += nameOf(rptcrit_db::NameKind::Backupset, backupset);
                if (subclient) path += "/";
            }
            if (subclient) path += nameOf(rptcrit_db::NameKind::Subclient, subclient);
        }
        if (exclude) {
            // The label is placed once, ahead of the first excluded path; later paths are joined
            // to it with a comma and a blank.
            if (excluded.empty())
                excluded = locText(0x3D000BF9) + ":" + path;
            else
                excluded += ", " + path;
        } else {
            rptcrit::appendListItem(value, path);
        }
        // The flag describes the entry just handled, so after the loop it tells about the last
        // one. A last entry without any ids makes the line read as all, in place of the paths
        // gathered before it.
        lastHasNoIds = !client && !appType && !instance && !backupset && !subclient;
    }
    if (list.empty())
        value = locText(kNothingSelected);
    else if (lastHasNoIds)
        value = locText(kAllValue);
    // Exclusions are added after the value has been settled, so they also follow the all text, set
    // off by a semicolon.
    if (!list.empty() && !excluded.empty()) value += "; " + excluded;
    if (!m_isXml && !m_jobIdFilter) critBullet(0x3D000879, value, buffer);
    if (buffer && !value.empty()) *buffer = value;
}

// Fills m_clientIds as well as the line. Direct clients come first, then the members of the chosen
// groups; the group ids themselves are not stored. Two separate checks apply: end-user security
// drops an entry altogether, while names.hides keeps its id and only conceals the name.
void genReportBase::insertClientName(CNMessageBase* options, std::string* buffer) {
    CNMessageBase& ro = options ? *options : m_reportOption;
    if (buffer) buffer->clear();
    if (!clientTypes(optionsReportType(ro))) return;
    // No entitySelection means neither a line nor an id, which differs from a selection without
    // entries, reported below as nothing selected.
    if (!ro.has("entitySelection")) return;
    const CNMessageBase& sel = ro.getObject("entitySelection");
    const bool secured = getEndUserSecurity();
    const int owner = static_cast<int>(getScheduleOwnerId());
    // The clients the schedule owner may see, fetched once when needed.
    // A set the database could not give denies everything and marks the
    // report with a database error.
    bool haveVisibleClients = false;
    std::set<int> visibleClients;
    auto databaseFailed = [this]() { m_retStatus = GEN_REP_DB_ERROR; };
    // A set holding just 0 means that the owner may see every client. An empty set denies all of
    // them. An id outside the int range passes only in the unrestricted case, since it cannot be
    // looked up in the set.
    auto clientVisible = [&](long long id) {
        if (!secured) return true;
        if (!haveVisibleClients) {
            bool ok = false;
            visibleClients = getAllClientIds4User(owner, &ok);
            if (!ok) databaseFailed();
            // Set even after a failed fetch, so the query is not repeated for each id and the
            // failure is recorded once.
            haveVisibleClients = true;
        }
        if (id <= 0 || id > 0x7FFFFFFFLL) return visibleClients == std::set<int>{0};
        return visibleClients == std::set<int>{0} || visibleClients.count(static_cast<int>(id)) > 0;
    };

    std::string value;
    if (rptcrit::counts(sel, "allClients")) {
        value = locText(kAllValue);
        m_clientIds.push_back(0);
    } else {
        // Counts the entries that put something in the line, hidden ones included. It decides at
        // the end between the list and the nothing-selected text.
        int named = 0;
        // A client or group the report's user may not see stays selected and
        // reads hidden (RptCritNames).
        RptCritNames names(*this, "genReportBase::insertClientName");
        if (sel.has("clientList")) {
            // The id -1 is a dummy and the answer is ignored. The call makes the query run even if
            // the list turns out empty, so a database failure is marked in that case too.
            if (secured) clientVisible(-1);  // fetch once
            for (const CNMessageBase& e : sel.getList("clientList")) {
                const long long id = e.getInt("clientId");
                if (id == 0) continue;
                if (!clientVisible(id)) continue;
                // The id is stored before the name is tested, so a client with a hidden or empty
                // name still takes part in the report's filter.
                m_clientIds.push_back(static_cast<uint64_t>(id));
                if (names.hides(NamedKind::Client, id)) {
                    ++named;
                    continue;
                }
                std::string name = nameOf(rptcrit_db::NameKind::ClientDisplay, id);
                if (!name.empty()) {
                    rptcrit::appendListItem(names.value(), name);
                    ++named;
                }
            }
        }
        const std::vector<CNMessageBase>& groups = sel.getList("clientGroupList");
        if (sel.has("clientGroupList")) {
            std::set<int> visibleGroups;
            if (secured) {
                bool ok = false;
                visibleGroups = getAllClientGroupIds4User(owner, &ok);
                if (!ok) databaseFailed();
            }
            const std::string suffix = locText(0x3D0003E8);
            std::vector<long long> groupIds;
            for (const CNMessageBase& e : groups) {
                const long long id = e.has("clientGroupId") ? e.getInt("clientGroupId") : 0;
                if (id == 0) continue;
                // The rule for groups matches that for clients: a set of just 0 allows every
                // group, and otherwise the id must be in the set.
                if (secured && !(visibleGroups == std::set<int>{0} || visibleGroups.count(static_cast<int>(id))))
                    continue;
                // The group is noted before its name is tested, so the members of a group with a
                // hidden name still join the selection.
                groupIds.push_back(id);
                if (names.hides(NamedKind::ClientGroup, id)) {
                    ++named;
                    continue;
                }
                std::string name = nameOf(rptcrit_db::NameKind::ClientGroup, id);
                if (!name.empty()) {
                    // The suffix marks the name as a group, so a client and a group with the same
                    // name can be told apart in the line.
                    rptcrit::appendListItem(names.value(), name + suffix);
                    ++named;
                }
            }
            if (!groupIds.empty()) {
                std::vector<int> members;
                const int rc = rptcfg::getClientsInClientGroups(groupIds, members);
                if (rc != 0) {
                    // The members read before the failure still join; the
                    // selection is incomplete, and the report says so.
                    noteLookupError("client group members", "genReportBase::insertClientName",
                                    rptvt::formatText("Error fetching the clients of the selected client groups. "
                                                      "Error [%s]",
                                                      DBtable::errorCodeText(rc)));
                }
                for (int member : members) {
                    // Under end-user security only the members the owner may
                    // see join the selection.
                    if (!clientVisible(member)) continue;
                    // A client chosen directly and also through a group, or through two groups,
                    // enters the list once.
                    if (!isIdInTheList(m_clientIds, static_cast<uint64_t>(member)))
                        m_clientIds.push_back(static_cast<uint64_t>(member));
                }
            }
        }
        value = named == 0 ? locText(kNothingSelected) : names.value();
    }
    if (!m_isXml && !m_jobIdFilter) critBullet(0x3D000132, value, buffer);
    if (buffer && !value.empty()) *buffer = value;
}

void genReportBase::insertMAName(CNMessageBase* options, std::string* buffer) {
    CNMessageBase& ro = options ? *options : m_reportOption;
    if (buffer) buffer->clear();
    if (!inTypes(optionsReportType(ro), {7715, 7731, 7741, 7758, 7791}, {})) return;
    if (!ro.has("mediaAgentList")) return;
    const std::vector<CNMessageBase>& list = ro.getList("mediaAgentList");
    std::string value;
    // The emptiness test comes first because front() on an empty vector is undefined. Once the
    // first entry carries the mark field, the ids of the entries are not read.
    if (!list.empty() && list.front().getObject("flags").has("allMark")) {
        if (list.front().getObject("flags").getInt64("allMark") != 0) {
            m_mediaAgentIds.push_back(0);
            value = locText(kAllValue);
        }
    } else if (list.empty()) {
        value = locText(kNothingSelected);
    } else {
        RptCritNames names(*this, "genReportBase::insertMAName");
        for (const CNMessageBase& e : list) {
            const long long id = e.getInt("mediaAgentId");
            if (id <= 0) continue;
            // The id is stored before the name check, so an agent with a hidden or missing name is
            // still filtered by.
            m_mediaAgentIds.push_back(static_cast<uint64_t>(id));
            if (names.hides(NamedKind::MediaAgent, id)) continue;
            // The media agent id is looked up as a client id: the display name comes from the same
            // name kind that insertClientName uses.
            std::string name = nameOf(rptcrit_db::NameKind::ClientDisplay, id);
            if (!name.empty()) rptcrit::appendListItem(names.value(), name);
        }
        value = names.value();
    }
    if (!m_isXml) critBullet(0x3D00011A, value, buffer);
    if (buffer && !value.empty()) *buffer = value;
}

void genReportBase::insertReviewSet(CNMessageBase* options, std::string* buffer) {
    CNMessageBase& ro = options ? *options : m_reportOption;
    if (buffer) buffer->clear();
    if (!inTypes(optionsReportType(ro), {7776, 7793}, {})) return;
    const CNMessageBase& ci = ro.getObject("contentIndexingOptions");
    if (!ci.has("reviewSets")) return;
    const std::vector<CNMessageBase>& list = ci.getList("reviewSets");
    std::string value;
    // This test may come before the one for an empty list, because firstIsAll gives false for it.
    // The mark for all is the text "0" here, since this list holds keys and not numbers.
    if (firstIsAll(list)) {
        value = locText(kAllValue);
        m_reviewSets.push_back("0");
    } else if (list.empty()) {
        value = locText(kNothingSelected);
    } else {
        for (const CNMessageBase& e : list) {
            // The numeric id only serves to sort out unusable entries; what the filter receives is
            // the entry's reviewSetKey, and the line shows its name.
            if (!e.has("reviewSetId") || e.getInt("reviewSetId") <= 0) continue;
            m_reviewSets.push_back(e.getString("reviewSetKey"));
            rptcrit::appendListItem(value, e.getString("reviewSetName"));
        }
    }
    if (!m_isXml) critBullet(0x3D0009AF, value, buffer);
    if (buffer && !value.empty()) *buffer = value;
}

void genReportBase::insertSubClientDescription(CNMessageBase* options, std::string* buffer) {
    const CNMessageBase& ro = options ? *options : m_reportOption;
    if (buffer) buffer->clear();
    const CNMessageBase& jobSel = ro.getObject("jobSelectionOptions");
    // The presence of the switch field is what counts; its value is not read. If the description
    // is empty, the label is still written outside XML.
    if (!jobSel.has("descriptionSwitch")) return;
    // The option texts are UTF-8 already; the text keeps its own length.
    const std::string text = jobSel.getString("description");
    if (!m_isXml) critBullet(0x3D000C29, text, buffer);
    if (buffer && !text.empty()) *buffer = text;
}

void genReportBase::insertJobDescription(const CNMessageBase* jobOptions, std::string* buffer) {
    // The fallback here is m_jobOption, not the report options that the other writers in this
    // group fall back to.
    const CNMessageBase& jo = jobOptions ? *jobOptions : m_jobOption;
    if (buffer) buffer->clear();
    const CNMessageBase& common = jo.getObject("commonOption");
    if (!common.has("description")) return;
    const std::string text = common.getString("description");
    if (!m_isXml) critBullet(0x3D000A6E, text, buffer);
    if (buffer && !text.empty()) *buffer = text;
}

void genReportBase::insertViewPerfJobsOnly(CNMessageBase* options, std::string* /*buffer*/) {
    const CNMessageBase& ro = options ? *options : m_reportOption;
    const CNMessageBase& cols = ro.getObject("jobSelectionOptions").getObject("columns");
    // column30 only decides whether the fixed text appears; there is no value to show, and the
    // unnamed buffer parameter is not filled.
    if (!rptcrit::counts(cols, "column30")) return;
    if (!m_isXml) critWholeLine(locText(0x3D000BEA));
}

void genReportBase::insertViewJobsWithFailedItemsOnlyStatus(CNMessageBase options) {
    // Both conditions are needed: the switch must count and a status must be stored, so a missing
    // status does not print as a number.
    if (!rptcrit::counts(options, "failedItemsOnly") || !options.has("failedItemsStatus")) return;
    critBullet(0x3D000BE9, std::to_string(options.getInt("failedItemsStatus")), nullptr);
}

// Gives 1 only for a selection made of client groups alone. All clients, any directly listed
// client or no group at all give 0 before a lookup is made.
int genReportBase::isExternalClientGroup(CNMessageBase* options) {
    const CNMessageBase& ro = options ? *options : m_reportOption;
    const CNMessageBase& sel = ro.getObject("entitySelection");
    if (rptcrit::counts(sel, "allClients")) return 0;
    if (!sel.getList("clientList").empty()) return 0;
    const std::vector<CNMessageBase>& groups = sel.getList("clientGroupList");
    if (groups.empty()) return 0;
    int result = 1;
    for (const CNMessageBase& g : groups) {
        std::string flag;
        // A group whose flag text cannot be read is skipped and leaves the result as it is.
        if (!rptcrit_db::entityName(rptcrit_db::NameKind::ClientGroupFlag, g.getInt("clientGroupId"), flag)) continue;
        // The flag arrives as decimal text, and a single group without bit 0x100 turns the result
        // to 0. The text 276 is 0x114 and has the bit; 255 does not.
        if ((std::strtol(flag.c_str(), nullptr, 10) & 0x100) == 0) result = 0;
    }
    return result;
}
