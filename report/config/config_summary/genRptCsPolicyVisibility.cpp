// The visibility checks of the configuration summary for what a section
// names beside its own rows: storage policies (subclients, subclient
// policies, legal holds; every policy id above 0 names a policy, id 1 is a
// policy like any other), clients (the machines of a virtual client),
// subclients (the index-cache content of a media agent), and the media
// agents and libraries of a subclient's data paths.
// Each is asked once per entity and report; a check that cannot be
// answered denies and is a lookup error of the report.
#include <cstring>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Db/Tbl/APP_Client.h"
#include "Db/Tbl/MMLibrary.h"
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
void forget(MMLibrary_t&) {}

// How a family's rows are found by name, and their ids: a library by the
// alias the pages show, everything else by its name.
const char* nameWhere(const APP_Client*) { return "name = ?"; }
const char* nameWhere(const ArchGroup*) { return "name = ?"; }
const char* nameWhere(const MMLibrary*) { return "AliasName = ?"; }
int rowId(const APP_Client_t& row) { return row.id; }
int rowId(const ArchGroup_t& row) { return row.id; }
int rowId(const MMLibrary_t& row) { return row.LibraryId; }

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
    rec.setWhere("%s", nameWhere(static_cast<const Family*>(nullptr)));
    rec.setWhereValues({DBBindValue::ofText(name)});
    std::vector<int> ids;
    auto* row = rec.getDataPtr();
    const int rc = yvdbrow::forEachRow(rec, row, [&] { ids.push_back(rowId(*row)); });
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

// (A data path's cells ask for the same media agent and library row after
// row: each name is looked up once per report.)
bool genReportsStorageAssociation::canSeeMediaAgentNamed(const std::string& name, const char* fn) {
    if (getUserId() == 0) return true;
    const auto known = m_mediaAgentNamedVisible.find(name);
    if (known != m_mediaAgentNamedVisible.end()) return known->second;
    return m_mediaAgentNamedVisible[name] =
               everyNamedVisible<APP_Client>(name, "media agent visibility", "media agents", fn,
                                             [&](int id) { return userSeesNamed(NamedKind::MediaAgent, id, fn); });
}

bool genReportsStorageAssociation::canSeeLibraryNamed(const std::string& aliasName, const char* fn) {
    if (getUserId() == 0) return true;
    const auto known = m_libraryNamedVisible.find(aliasName);
    if (known != m_libraryNamedVisible.end()) return known->second;
    return m_libraryNamedVisible[aliasName] =
               everyNamedVisible<MMLibrary>(aliasName, "library visibility", "libraries", fn,
                                            [&](int id) { return userSeesNamed(NamedKind::Library, id, fn); });
}
