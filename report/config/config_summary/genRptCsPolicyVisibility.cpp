// The visibility checks of the configuration summary for what a section
// names beside its own rows: storage policies (subclients, subclient
// policies, legal holds; every policy id above 0 names a policy, id 1 is a
// policy like any other), clients (the machines of a virtual client) and
// subclients (the index-cache content of a media agent).
// Each is asked once per entity and report; a check that cannot be
// answered denies and is a lookup error of the report.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Db/Tbl/archGroup.h"
#include "genReportsStorageAssociation.h"

namespace {

constexpr uint64_t kStoragePolicyEntity = 2231;

}  // namespace

namespace {

// The answer for `id` from `known`, else asked (`ask` with answered) and kept.
template <class Id, class Ask>
bool rememberedAnswer(std::unordered_map<Id, bool>& known, Id id, Ask ask, const std::function<void()>& unanswered) {
    const auto found = known.find(id);
    if (found != known.end()) return found->second;
    bool answered = true;
    const bool yes = ask(answered) && answered;
    if (!answered) unanswered();
    known[id] = yes;
    return yes;
}

}  // namespace

bool genReportsStorageAssociation::canSeeStoragePolicy(int policyId, const char* fn) {
    if (policyId <= 0) return true;
    return rememberedAnswer(
        m_policyVisible, policyId,
        [&](bool& answered) {
            return canUserSeeNode(0, 0, 0, 0, 0, kStoragePolicyEntity, static_cast<uint64_t>(policyId), &answered);
        },
        [&] {
            noteLookupError("storage policy visibility", fn,
                            "The visibility of storage policy [" + std::to_string(policyId) + "] could not be read");
        });
}

bool genReportsStorageAssociation::canSeeClient(int clientId, const char* fn) {
    if (clientId <= 0) return false;
    return rememberedAnswer(
        m_clientVisible, clientId,
        [&](bool& answered) { return canUserSeeNode(static_cast<uint64_t>(clientId), 0, 0, 0, 0, 0, 0, &answered); },
        [&] {
            noteLookupError("client visibility", fn,
                            "The visibility of client [" + std::to_string(clientId) + "] could not be read");
        });
}

bool genReportsStorageAssociation::canSeeStoragePolicyNamed(const std::string& name, const char* fn) {
    if (name.empty()) return true;
    ArchGroup rec(nullptr);
    rec.setIsolationType(4);
    rec.setWhere("name = ?");
    rec.setWhereValues({DBBindValue::ofText(name)});
    std::vector<int> ids;
    ArchGroup_t* row = rec.getDataPtr();
    const int rc = yvdbrow::forEachRow(rec, row, [&] { ids.push_back(row->id); });
    if (rc != 0) {
        noteLookupError("storage policy visibility", fn,
                        "The storage policies named [" + name + "] could not be read. Error [" +
                            std::string(rec.getErrorStr(rc)) + "]");
        return false;
    }
    for (int id : ids)
        if (!canSeeStoragePolicy(id, fn)) return false;
    return true;
}

bool genReportsStorageAssociation::canSeeSubclient(long long subclientId, const char* fn) {
    if (subclientId <= 0) return false;
    return rememberedAnswer(
        m_subclientVisible, subclientId,
        [&](bool& answered) {
            return canUserSeeNode(0, 0, 0, 0, static_cast<uint64_t>(subclientId), 0, 0, &answered);
        },
        [&] {
            noteLookupError("subclient visibility", fn,
                            "The visibility of subclient [" + std::to_string(subclientId) + "] could not be read");
        });
}
