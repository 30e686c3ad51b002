// The media information report's resource pools: the pools under the
// report job's storage policy copies on managed NAS storage, asked of the
// storage-manager server of each copy's control host, a bold row per pool
// and a row per pool member.
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "ArchiveManagerHS.h"
#include "Db/Proc/RptOptGetStoragePoliciesForResourcePoolRequest.h"
#include "EvDebug.h"
#include "ManageONTAPDFM.h"
#include "YVPassword.h"
#include "genReportsMediaInfo.h"
#include "rptValueText.h"

namespace {

constexpr int kPoolColumns = 10;
constexpr const char* kDefaultPoolColour = "#CCFFCC";

// Pool and member statuses: the colour and the text of each.  A pool status
// beginning "member_" has no member form.
struct PoolStatus {
    const char* pool;
    const char* member;  // null: not a member status
    const char* colour;
    uint32_t textId;
};
const PoolStatus kPoolStatuses[] = {
    {"ok", "ok", "#CCFFCC", 0x3D000B1A},
    {"member_nearly_full", nullptr, "#CCFFCC", 0x3D000B19},
    {"nearly_full", "nearly_full", "#FF8040", 0x3D000B18},
    {"member_full", nullptr, "#CCFFCC", 0x3D000B17},
    {"full", "full", "#FF3366", 0x3D000B16},
};
constexpr uint32_t kUnknownStatusId = 0x3D000173;
constexpr uint32_t kNotAvailableId = 0x3D000171;

const uint32_t kPoolHeaderIds[kPoolColumns] = {0x3D00007B, 0x3D0000AF, 0x3D0000FF, 0x3D000B0E, 0x3D000B0F,
                                               0x3D000B10, 0x3D000B11, 0x3D000B15, 0x3D00E7A0, 0x3D000B13};

}  // namespace

int genReportsMediaInfo::insertResourcePoolInfo() {
    static const char* const fn = "genReportsMediaInfo::insertResourcePoolInfo";
    // The texts of the statuses and copy types, once for the section.
    std::vector<std::string> statusTexts;
    for (const PoolStatus& s : kPoolStatuses) statusTexts.push_back(locText(s.textId));
    const std::string unknownText = locText(kUnknownStatusId);
    const std::string notAvailable = locText(kNotAvailableId);
    const std::string mirrorText = locText(0x3D000B0C);
    const std::string vaultText = locText(0x3D000B0B);
    struct Shown {
        const char* colour;
        const std::string* text;
    };
    auto statusOf = [&](const std::string& status, bool member) {
        for (size_t i = 0; i < sizeof kPoolStatuses / sizeof kPoolStatuses[0]; ++i) {
            const PoolStatus& s = kPoolStatuses[i];
            if (status == (member ? (s.member ? s.member : "") : s.pool) && !status.empty())
                return Shown{s.colour, &statusTexts[i]};
        }
        return Shown{kDefaultPoolColour, &unknownText};
    };
    // Sizes in units of 1,024 bytes, shown in GB; a size too large for a
    // byte count is not available.
    auto sizeText = [&](long long kilobytes) {
        if (kilobytes > LLONG_MAX / 1024) return notAvailable;
        return rptvt::sizeText(kilobytes < 0 ? -1 : kilobytes * 1024, 3, static_cast<int>(getFormat()),
                               static_cast<long long>(getLocaleId()));
    };

    const bool text = isReportText();
    bool tableOpen = false;
    bool stopped = false;
    int result = GEN_REP_NO_DATA;
    int lastControlHost = 0;
    std::unique_ptr<ManageONTAPDFM> client;
    std::vector<ResourcePoolInfo> pools;

    // A member row's value that does not exist (the aggregate of a member
    // shown whole) reads N/A, on the page as in its line; a pool row (the
    // page only) leaves the member columns empty: they are no part of it.
    auto writeRow = [&](const std::string (&cells)[kPoolColumns], const char* colour, bool bold) {
        if (!text) startRow(nullptr);
        for (const std::string& cell : cells) {
            if (bold)
                insertBoldData(cell.c_str(), colour, "LEFT", true, 1);
            else
                insertValue(cell, colour, "LEFT");
        }
        endRow();
    };

    int jobId = 0;
    if (!selectionJobId(fn, "rptOptGetStoragePoliciesForResourcePoolRequest", jobId)) return GEN_REP_FAILURE;
    RptOptGetStoragePoliciesForResourcePoolRequest rec(nullptr);
    const RptOptGetStoragePoliciesForResourcePoolRequest_t* r = rec.getDataPtr();
    int rc = rec.setValues(jobId, 0);
    if (rc == 0)
        rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] {
            // After a failure the remaining rows are read and left.
            if (stopped) return;
            const RptOptGetStoragePoliciesForResourcePoolRequest_t& R = *r;
            // A copy without a control host has no storage manager to ask.
            if (R.o_controlHostId == 0) {
                EvDebug().debugLvl(6, fn, "Copy [%d] has no control host: its resource pools are not shown.",
                                   R.o_copyId);
                return;
            }
            if (!tableOpen) {
                insertTableTitle(0x3D000B0D, kPoolColumns);
                startRow(nullptr);
                for (uint32_t id : kPoolHeaderIds) insertTableHeader(id, 1, 1);
                endRow();
                tableOpen = true;
            }
            if (R.o_controlHostId != lastControlHost) {
                lastControlHost = R.o_controlHostId;
                client.reset();
                std::string server, user, password;
                ArchiveManagerHS manager(nullptr);
                const int login = manager.getDFMServerLogin(0, 0, R.o_controlHostId, server, user, password, nullptr);
                if (login != 0) {
                    EvDebug().error(fn, "Unable to get DFM Server login parameters for ContolHostId[%d]",
                                    R.o_controlHostId);
                    // No login, or one that cannot be decrypted: 1; the
                    // logins unreadable: a database error.
                    result = login == ArchiveManagerHS::kNoDfmLogin || login == ArchiveManagerHS::kDfmPasswordUnreadable
                                 ? GEN_REP_FAILURE
                                 : GEN_REP_DB_ERROR;
                    stopped = true;
                    return;
                }
                unsigned long hiveServ = 0, routing = 0;
                int lookup = GetHiveServClientId(hiveServ);
                if (lookup == 0 && GetArrayControllerByControlHostId(server, R.o_controlHostId, routing, &lookup) &&
                    routing != hiveServ)
                    EvDebug().debugLvl(6, fn, "Using ArrayController [clientId:%ld] for routing DFMServer calls",
                                       static_cast<long>(routing));
                else
                    routing = 0;
                if (lookup != 0) {
                    YVSecureWipe(password);
                    EvDebug().error(fn, "The routing client of control host [%d] could not be read: database code [%d].",
                                    R.o_controlHostId, lookup);
                    result = GEN_REP_DB_ERROR;
                    stopped = true;
                    return;
                }
                client.reset(new ManageONTAPDFM(0, server, user, password, routing, "", 0, true));
                // The client holds the password now.
                YVSecureWipe(password);
            }
            pools.clear();
            if (!client->DFMResourcePoolList(pools, R.o_ExtRelationId, R.o_NodeId)) {
                // The client's texts never carry the login.
                std::string why;
                const int code = client->GetLastError(why);
                EvDebug().error(fn,
                                "Failed to get resource pool list for ContolHostId[%d], ExtRelationId[%d] and "
                                "NodeId[%d]: [%d] %s",
                                R.o_controlHostId, R.o_ExtRelationId, R.o_NodeId, code, logValue(why).c_str());
                result = GEN_REP_FAILURE;
                stopped = true;
                return;
            }
            const std::string copyType = R.o_copyType == 1 ? mirrorText : vaultText;
            for (const ResourcePoolInfo& pool : pools) {
                result = GEN_REP_SUCCESS;
                if (!text) {
                    const Shown shown = statusOf(pool.status, false);
                    const std::string cells[kPoolColumns] = {R.o_policyName, R.o_copyName,  copyType,
                                                             R.o_DFM,        pool.name,     "",
                                                             "",             *shown.text,   sizeText(pool.totalSize),
                                                             sizeText(pool.totalSize - pool.usedSize)};
                    writeRow(cells, shown.colour, true);
                }
                for (const ResourcePoolMemberInfo& member : pool.members) {
                    Shown shown{kDefaultPoolColour, &notAvailable};
                    std::string system = member.name, aggregate;
                    if (member.kind != 1) {
                        shown = statusOf(member.status, true);
                        const size_t colon = member.name.find(':');
                        if (colon == std::string::npos) {
                            aggregate = member.name;
                        } else {
                            system = member.name.substr(0, colon);
                            aggregate = member.name.substr(colon + 1);
                        }
                    }
                    const std::string cells[kPoolColumns] = {R.o_policyName, R.o_copyName, copyType,
                                                             R.o_DFM,        pool.name,    system,
                                                             aggregate,      *shown.text,  sizeText(member.totalSize),
                                                             sizeText(member.totalSize - member.usedSize)};
                    writeRow(cells, shown.colour, false);
                }
            }
        });
    if (tableOpen) endTable();
    if (rc != 0) {
        EvDebug().error(fn, "The copies of the resource pools could not be read: %s", logValue(rec.getErrorStr(rc)).c_str());
        return GEN_REP_DB_ERROR;
    }
    if (result == GEN_REP_NO_DATA && !tableOpen)
        EvDebug().debugLvl(6, fn, "no row found in RptOptGetStoragePoliciesForResourcePoolRequest");
    // A table of copies whose pools the storage managers did not list is
    // still a table written.
    if (result == GEN_REP_NO_DATA && tableOpen) result = GEN_REP_SUCCESS;
    return result;
}
