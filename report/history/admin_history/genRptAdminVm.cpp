// The virtual-machine cells of 8005 from the job's stored task: the client
// recorded on the task (display and host name) and, from the first machine
// request of the task's options, the vCenter, ESX server, datastore and
// address.  A job without a machine entry gets empty cells.  The options
// reach the log only redacted.
#include <memory>
#include <string>

#include "CNMessageBase.h"
#include "EvAdmTask.h"
#include "EvDebug.h"
#include "YVClient.h"
#include "genReportsAdminHistory.h"

namespace {

// The vCenter part of the request; null (after the log line) without one.
const CNMessageBase* vCenterOf(const CNMessageBase& request, const char* fn) {
    if (!request.has("details") || !request.getObject("details").has("vCenter")) {
        EvDebug log;
        log.debugLvl(6, fn, "Failed to get vCenter options.");
        return nullptr;
    }
    // Points into the request that was passed in, so the caller must keep that request alive while
    // it uses the result.
    return &request.getObject("details").getObject("vCenter");
}

}  // namespace

// Keeps the task of one job, so that the cells of a row share a single load. The pointer is good
// until a call for another job replaces the kept task. Null means that the load failed; this is
// not remembered, and the next cell tries again.
const genReportsAdminHistory::VmTaskRead* genReportsAdminHistory::vmTask(const AdminRow& row) {
    if (m_vmTask && m_vmTask->jobId == row.o_jobId) return m_vmTask.get();
    EvAdmTask task(static_cast<uint64_t>(static_cast<int64_t>(row.o_jobId)), 0, nullptr);
    if (task.load() != 0) return nullptr;
    auto read = std::make_unique<VmTaskRead>();
    read->jobId = row.o_jobId;
    // The return codes are stored instead of ending the read, because the two parts fail
    // independently: vmClientName needs only the client id, firstVmRequest only the options.
    read->clientIdRc = task.getOptionInt(EvTask::kPropClientId, read->clientId, nullptr);
    read->xmlRc = task.getXMLOptions(read->xml, nullptr);
    if (read->xmlRc == 0) {
        read->jobOption = CNMessageBase(12, 262);
        read->valid = read->jobOption.isValid();
        // parseRc is set only for a valid message, and valid only when the options were read. A
        // reader must therefore test xmlRc, valid and parseRc in that order, as firstVmRequest
        // does.
        if (read->valid) read->parseRc = read->jobOption.unserialize(read->xml);
    }
    m_vmTask = std::move(read);
    return m_vmTask.get();
}

// Goes down from the stored options to the first machine request, with a log line of its own for
// each step that can fail. The request is assigned only on success; on false the callers return an
// empty cell.
bool genReportsAdminHistory::firstVmRequest(const AdminRow& row, const char* fn, CNMessageBase& request) {
    const int jobId = row.o_jobId;
    EvDebug log;
    const VmTaskRead* task = vmTask(row);
    if (!task || task->xmlRc != 0) {
        log.debugLvl(6, fn, "Error. Failed to get job Options List. Job Id [%d]", jobId);
        return false;
    }
    const std::string& xml = task->xml;
    log.debugLvl(10, fn, "Job options XML for job [%d] : [%s]", jobId, CNXmlForLog(xml).c_str());
    if (!task->valid) {
        log.debugLvl(6, fn, "Failed to Intitialize  TMMsg::JobOption for job [ %d ]", jobId);
        return false;
    }
    if (task->parseRc != 0) {
        log.debugLvl(6, fn, "Failed to unserialize TMMsg::JobOption from string [%s].", CNXmlForLog(xml).c_str());
        return false;
    }
    const CNMessageBase& jobOption = task->jobOption;
    const CNMessageBase& options = jobOption.getObject("reportJobOption");
    // The order of the tests matters: options is questioned only once reportJobOption is known to
    // be present.
    if (!jobOption.has("reportJobOption") || !options.has("vmRequest")) {
        log.debugLvl(6, fn, "Failed to get job XML options. VM options not set.");
        return false;
    }
    const CNMessageBase& vm = options.getObject("vmRequest");
    if (!vm.has("vmOpReq") || vm.getList("vmOpReq").empty()) {
        log.debugLvl(6, fn, "Failed to get job XML options. Lazarine Mode options not set.");
        return false;
    }
    // Only the first entry is used, so a job with several machines shows the values of the first.
    // The emptiness test above is what permits front().
    request = vm.getList("vmOpReq").front();
    return true;
}

// A missing task or client id is logged but does not end the method. The lookup then runs with the
// id it has, 0 without a task, and its return code decides between a name and an empty cell.
RptCell genReportsAdminHistory::vmClientName(const AdminRow& row, bool hostName) {
    const char* fn =
        hostName ? "genReportsAdminHistory::getLZnVMClientHostName" : "genReportsAdminHistory::getLZnVMClient";
    EvDebug log;
    const VmTaskRead* task = vmTask(row);
    const int64_t clientId = task ? task->clientId : 0;
    if (!task || task->clientIdRc != 0 || clientId == 0)
        log.debugLvl(6, fn, "Failed to get clientid for job [ %d ], clientId [%d]", row.o_jobId,
                     static_cast<int>(clientId));
    YVClient client(static_cast<int>(clientId));
    std::string name;
    const int rc = hostName ? client.getNetworkHostname(name, nullptr) : client.getDisplayName(name);
    if (rc != 0) {
        log.debugLvl(6, fn, "Failed to get Client name for client id [ %d ]", static_cast<int>(clientId));
        // Keeps text left by a failed lookup out of the cell.
        name.clear();
    }
    return textCell(name);
}

RptCell genReportsAdminHistory::getLZnVMClient(const AdminRow& row) { return vmClientName(row, false); }
RptCell genReportsAdminHistory::getLZnVMClientHostName(const AdminRow& row) { return vmClientName(row, true); }

// The value of which selects the field: 0 the vCenter name, 1 the ESX server, anything else the
// datastore name. A missing request or vCenter part gives an empty cell.
RptCell genReportsAdminHistory::vmVCenterText(const AdminRow& row, const char* fn, int which) {
    CNMessageBase request;
    if (!firstVmRequest(row, fn, request)) return textCell("");
    const CNMessageBase* vCenter = vCenterOf(request, fn);
    if (!vCenter) return textCell("");
    if (which == 0) return textCell(vCenter->getString("vCenterName"));
    if (which == 1) return textCell(vCenter->getString("esxServer"));
    // The datastore is a nested object, so its presence is tested before its name is read; the two
    // fields above are plain strings of vCenter itself.
    return textCell(vCenter->has("dataStore") ? vCenter->getObject("dataStore").getString("name") : "");
}

RptCell genReportsAdminHistory::getVCenterName(const AdminRow& row) {
    return vmVCenterText(row, "genReportsAdminHistory::getVCenterName", 0);
}
RptCell genReportsAdminHistory::getEsxServer(const AdminRow& row) {
    return vmVCenterText(row, "genReportsAdminHistory::getEsxServer", 1);
}
RptCell genReportsAdminHistory::getDataStoreName(const AdminRow& row) {
    return vmVCenterText(row, "genReportsAdminHistory::getDataStoreName", 2);
}

RptCell genReportsAdminHistory::getVMIP(const AdminRow& row) {
    static const char* const fn = "genReportsAdminHistory::getVMIP";
    CNMessageBase request;
    if (!firstVmRequest(row, fn, request)) return textCell("");
    const CNMessageBase& response = request.getObject("response");
    // Without a client in the response the cell is empty, not "DHCP"; that default applies only
    // from here on.
    if (!request.has("response") || !response.has("clients") || response.getList("clients").empty()) {
        EvDebug log;
        log.debugLvl(6, fn, "Failed to get Uni Press Response options.");
        return textCell("");
    }
    // Stands unless an explicit address replaces it, so a client without an interface or protocol
    // entry also shows "DHCP".
    std::string ip = "DHCP";
    const CNMessageBase& interfaces = response.getList("clients").front().getObject("network").getObject("interfaces");
    if (interfaces.has("interface") && !interfaces.getList("interface").empty()) {
        const CNMessageBase& first = interfaces.getList("interface").front();
        if (first.has("protocol") && !first.getList("protocol").empty()) {
            const CNMessageBase& protocol = first.getList("protocol").front();
            // Only the first protocol of the first interface counts. With dhcp 1 the default
            // stays; with dhcp 0 the ip string replaces it, even when that string is empty.
            if (protocol.getInt64("dhcp") == 0) ip = protocol.getObject("address").getString("ip");
        }
    }
    return textCell(ip);
}
