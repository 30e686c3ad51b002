// The visibility checks of the configuration summary for what a section
// names beside its own rows: storage policies (subclients, subclient
// policies, legal holds; every policy id above 0 names a policy, id 1 is a
// policy like any other), clients (the machines of a virtual client) and
// subclients (the index-cache content of a media agent).
// Each is asked once per entity and report; a check that cannot be
// answered denies and is a lookup error of the report.
#include <cstring>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Db/Tbl/APP_Client.h"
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

// The password a client row carries is never kept; other rows carry none.
void forget(APP_Client_t& row) { std::memset(row.client_password, 0, sizeof row.client_password); }
void forget(ArchGroup_t&) {}

}  // namespace

// Whether every row of `Family` named `name` is visible (`visible` by id);
// an empty name, or one no row bears, names nothing to hide.  A failed read
// denies and is a lookup error of `kind`.
template <class Family, class Visible>
bool genReportsStorageAssociation::everyNamedVisible(const std::string& name, const char* kind, const char* what,
                                                     const char* fn, Visible visible) {
    if (name.empty()) return true;
    Family rec(nullptr);
    rec.setIsolationType(4);
    rec.setWhere("name = ?");
    rec.setWhereValues({DBBindValue::ofText(name)});
    std::vector<int> ids;
    auto* row = rec.getDataPtr();
    const int rc = yvdbrow::forEachRow(rec, row, [&] { ids.push_back(row->id); });
    forget(*row);
    if (rc != 0) {
        noteLookupError(kind, fn,
                        std::string("The ") + what + " named [" + name + "] could not be read. Error [" +
                            rec.getErrorStr(rc) + "]");
        return false;
    }
    for (int id : ids)
        if (!visible(id)) return false;
    return true;
}

bool genReportsStorageAssociation::canSeeStoragePolicy(int policyId, const char* fn) {
    if (policyId <= 1) return true;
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
    return everyNamedVisible<ArchGroup>(name, "storage policy visibility", "storage policies", fn,
                                        [&](int id) { return canSeeStoragePolicy(id, fn); });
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

bool genReportsStorageAssociation::canSeeClientNamed(const std::string& name, const char* fn) {
    return everyNamedVisible<APP_Client>(name, "client visibility", "clients", fn,
                                         [&](int id) { return canSeeClient(id, fn); });
}
