// The configuration summary's pre/post-command section (option 26): the
// commands of the selected subclients' scan, backup and snapshot phases and
// the user they run as, one row per subclient.  In HTML the agent shares a
// cell with the instance and the backup set with the subclient (10
// columns); delimited text has a field per column (12).
#include "Db/Proc/RptGetPrePostInfo.h"
#include "genReportsStorageAssociation.h"
#include "genRptCsColumnSection.h"

namespace {

using SA = genReportsStorageAssociation;
using PrePostColumn = RptColumn<SA, RptGetPrePostInfo_t>;

constexpr uint32_t kPrePostTitleId = 0x3D000893;

// The first column of a shared HTML cell: " /" and a line break between the
// two values and the two captions.
RptColumnLayout opensPair() {
    RptColumnLayout layout;
    layout.share = RptShare::Opens;
    layout.joint = " /<BR>";
    layout.headerJoint = " /<BR>";
    return layout;
}

RptColumnLayout completesPair() {
    RptColumnLayout layout;
    layout.share = RptShare::Completes;
    return layout;
}

const PrePostColumn kPrePostColumns[] = {
    {0x3D000088, {}, 0, nullptr, &SA::getPrePostClient},
    {0x3D000089, opensPair(), 0, nullptr, &SA::getPrePostAgent},
    {0x3D00008B, completesPair(), 0, nullptr, &SA::getPrePostInstance},
    {0x3D00008C, opensPair(), 0, nullptr, &SA::getPrePostBackupSet},
    {0x3D00008D, completesPair(), 0, nullptr, &SA::getPrePostSubclient},
    {0x3D000894, {}, 0, nullptr, &SA::getPrePostPreIfind},
    {0x3D000895, {}, 0, nullptr, &SA::getPrePostPostIfind},
    {0x3D000896, {}, 0, nullptr, &SA::getPrePostPreBackup},
    {0x3D000897, {}, 0, nullptr, &SA::getPrePostPostBackup},
    {0x3D000898, {}, 0, nullptr, &SA::getPrePostPreSnap},
    {0x3D000899, {}, 0, nullptr, &SA::getPrePostPostSnap},
    {0x3D0000A0, {}, 0, nullptr, &SA::getPrePostUser},
};

}  // namespace

// The pre/post commands of the selected subclients, one row each.
int genReportsStorageAssociation::getPrePostInfo() {
    return cstable::writeColumnSection<RptGetPrePostInfo>(
        *this, "genReportsStorageAssosiation::getPrePostInfo", "RptGetPrePostInfo", kPrePostTitleId, kPrePostColumns,
        [](RptGetPrePostInfo& rec, int jobId) { return rec.setValues(jobId); });
}

RptCell genReportsStorageAssociation::getPrePostClient(const RptGetPrePostInfo_t& row) {
    return RptCell::value(getClientNameA(row.o_clientDisplayName, row.o_clientName));
}

RptCell genReportsStorageAssociation::getPrePostAgent(const RptGetPrePostInfo_t& row) {
    return cstable::cutValue(row.o_appTypeName);
}

RptCell genReportsStorageAssociation::getPrePostInstance(const RptGetPrePostInfo_t& row) {
    char name[1024];
    return RptCell::value(getInstanceName(name, sizeof name, row.o_instanceName, row.o_appType));
}

RptCell genReportsStorageAssociation::getPrePostBackupSet(const RptGetPrePostInfo_t& row) {
    char name[1024];
    return RptCell::value(getBackupSetName(name, sizeof name, row.o_bsName, row.o_appType));
}

RptCell genReportsStorageAssociation::getPrePostSubclient(const RptGetPrePostInfo_t& row) {
    return cstable::cutValue(row.o_subclientName);
}

RptCell genReportsStorageAssociation::getPrePostPreIfind(const RptGetPrePostInfo_t& row) {
    return cstable::cutValue(row.o_preifind);
}

RptCell genReportsStorageAssociation::getPrePostPostIfind(const RptGetPrePostInfo_t& row) {
    return cstable::cutValue(row.o_postifind);
}

RptCell genReportsStorageAssociation::getPrePostPreBackup(const RptGetPrePostInfo_t& row) {
    return cstable::cutValue(row.o_prebackup);
}

RptCell genReportsStorageAssociation::getPrePostPostBackup(const RptGetPrePostInfo_t& row) {
    return cstable::cutValue(row.o_postbackup);
}

RptCell genReportsStorageAssociation::getPrePostPreSnap(const RptGetPrePostInfo_t& row) {
    return cstable::cutValue(row.o_presnap);
}

RptCell genReportsStorageAssociation::getPrePostPostSnap(const RptGetPrePostInfo_t& row) {
    return cstable::cutValue(row.o_postsnap);
}

RptCell genReportsStorageAssociation::getPrePostUser(const RptGetPrePostInfo_t& row) {
    return cstable::cutValue(row.o_user);
}
