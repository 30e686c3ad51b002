// The configuration summary's client properties: the last full-width row
// of a client (a field of its line in delimited text), the client's stored
// properties as a readable summary.
//
// The properties are read with a properties request for the one client
// (AppGetClientProperties), cleaned (the content-indexing switches are left
// out, the key pair is shown as two presence flags) and rendered through
// the report's job-options road: entity ids become names, only the fields
// marked as command parameters are shown, HTML or plain text.  What is
// shown is the row's client's properties, one "caption: value" item each
// (flags as Yes / No), under the row's own caption: not the answer's
// wrapping (the answer, its client entries and their client entities),
// which would only repeat the client the row is about.  In delimited text
// the items share the one field, separated by "; ".
//
// The key pair never enters the report: the platform answers how many
// bytes each key holds, measured where it is stored, and the flags are set
// from that.  Requests and answers are logged by their client id and size
// only (the road logs the cleaned document it renders, redacted).
#include <sstream>
#include <string>
#include <vector>

#include "CNMessageBase.h"
#include "Db/Proc/AppGetClientProperties.h"
#include "Db/Proc/RptGetClients.h"
#include "EvDebug.h"
#include "SprocWrapper.h"
#include "YVAgentInfo.h"
#include "YVPassword.h"
#include "genReportsStorageAssociation.h"
#include "genRptJobOptions.h"
#include "rptCriteria.h"

namespace {

constexpr const char* kFn = "getProperties";
constexpr const char* kCaller = "genReportsStorageAssociation::getProperties";
constexpr uint32_t kCaptionId = genReportsStorageAssociation::kPropertiesCaptionId;
// The property level asked for and the request's second setting.
constexpr int kPropertyLevel = 6;
constexpr int kOption4 = 0;
constexpr int kResponseGroup = 30;
constexpr int kResponseId = 801;
constexpr int kPropertiesGroup = 30;
constexpr int kPropertiesId = 136;

// The properties of the answer's entry for clientId (an empty properties
// message when the answer has no entry for it).
CNMessageBase propertiesOfClient(const CNMessageBase& response, int clientId) {
    for (const CNMessageBase& entry : response.getList("clientInfo")) {
        if (entry.getObject("clientEntity").getObject("client").getInt("clientId") == clientId &&
            entry.has("clientProperties"))
            return entry.getObject("clientProperties");
    }
    return CNMessageBase(kPropertiesGroup, kPropertiesId);
}

// The plain summary's lines as one field: "a: x; b: y".
std::string oneLine(const std::string& lines) {
    std::istringstream in(lines);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        const size_t first = line.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        if (!out.empty()) out += "; ";
        out += line.substr(first);
    }
    return out;
}

}  // namespace

// The client properties, once per client: the cache answers for the same
// client asked again.  A failed read is remembered as an empty text.
bool genReportsStorageAssociation::getProperties(const RptGetClients_t& row, htmlMarkup& cell) {
    if (row.o_id != m_lastPropertiesClientId) {
        m_lastPropertiesText.clear();
        m_lastPropertiesNone = !propertiesSummary(row.o_id, m_lastPropertiesText);
        m_lastPropertiesClientId = row.o_id;
    }
    if (m_lastPropertiesNone) return false;
    cell = rowSubtitle(kCaptionId);
    // The summary is the renderer's: HTML with every value escaped, or plain
    // lines that the field writer quotes.
    cell.appendRaw(m_lastPropertiesText, m_lastPropertiesText);
    return true;
}

// The rendered properties of one client into text (empty when they could
// not be read: logged and recorded, the report ends with 3).  False only
// when clients are not part of the report.
bool genReportsStorageAssociation::propertiesSummary(int clientId, std::string& text) {
    text.clear();
    if (!rptcrit::counts(getReportOption(), "option34")) return false;
    profileEachFieldBegin("getProperties");
    RptJobOptionsRequest req;
    req.caller = kCaller;
    req.html = !isTextCode();
    req.renderOptions.localeId = static_cast<int>(getLocaleId());
    req.renderOptions.collapsible = rptcrit::counts(getReportOption(), "option35");
    req.renderOptions.untitled = true;
    req.resolveEntityNames = true;
    req.messageGroup = kResponseGroup;
    req.messageId = kResponseId;
    req.read = [this, clientId](std::string& xml, std::string* error) {
        return readClientProperties(clientId, xml, error);
    };
    req.correct = [clientId](CNMessageBase& response) { response = propertiesOfClient(response, clientId); };
    req.readErrorLine = "The properties of client [" + std::to_string(clientId) + "] could not be read";
    req.namesErrorLine = "Error. Failed to convertIdToName";
    if (!genRptJobOptionsText(*this, req, text))
        text.clear();
    else if (!req.html)
        text = oneLine(text);
    profileEachFieldEnd("getProperties");
    return true;
}

// The properties request of one client, the procedure's answer and its
// cleaning: 0 with xml the cleaned response; else non-zero with the cause
// in *error (xml empty).
int genReportsStorageAssociation::readClientProperties(int clientId, std::string& xml, std::string* error) {
    EvDebug log;
    xml.clear();
    auto fail = [&](int rc, const std::string& cause) {
        xml.clear();
        if (error) *error = cause;
        return rc;
    };

    CNMessageBase request("App::GetClientPropertiesRequest");
    CNMessageBase* header = request.object("header");
    CNMessageBase* options = request.object("options");
    CNMessageBase* entity = request.object("clients") ? request.object("clients")->addObject("entities") : nullptr;
    std::string requestText;
    if (!header || !options || !entity || !header->object("user")->setInt64("userId", getUserId()) ||
        !header->object("locale")->setInt64("localeId", getLocaleId()) ||
        !options->setInt64("propertyLevel", kPropertyLevel) || !options->setInt64("option4", kOption4) ||
        !entity->setInt64("clientId", clientId) || request.serialize(requestText, false) != 0) {
        log.error(kFn, "Failed to serialize");
        return fail(1, "Failed to serialize");
    }
    log.debugLvl(10, kFn, "AppGetClientPropertiesProc Input: client [%d], request of [%zu] bytes", clientId,
                 requestText.size());

    profileEachFieldBegin("AppGetClientPropertiesProc");
    std::string answer;
    {
        SprocWrapper<AppGetClientProperties, AppGetClientProperties_t> proc(kFn, nullptr);
        std::string dbError;
        proc.getCursor()->setValues(requestText.c_str());
        const int rc = proc.getXMLFromCursor(answer, &dbError, false, true);
        if (rc != 0) {
            profileEachFieldEnd("AppGetClientPropertiesProc");
            log.error(kFn, "getXMLFromCursor() Failed.Ret Code:[%d] ErrStr:[%s].", rc, logValue(dbError).c_str());
            return fail(rc, dbError);
        }
    }
    log.debugLvl(10, kFn, "AppGetClientPropertiesProc output: client [%d], answer of [%zu] bytes", clientId,
                 answer.size());
    CNMessageBase response("App::GetClientPropertiesResponse");
    const int unserialised = response.unserialize(answer);
    profileEachFieldEnd("AppGetClientPropertiesProc");
    if (unserialised != 0) {
        log.error(kFn, "Failed to unserialize");
        return fail(1, "Failed to unserialize");
    }

    // Each client's entry: the content-indexing switches left out, the key
    // flags from the sizes of its keys (a key that could not be measured
    // gets no flag: unknown is not "absent").
    std::vector<CNMessageBase> entries = response.getList("clientInfo");
    response.clear("clientInfo");
    for (CNMessageBase& entry : entries) {
        const int id = entry.getObject("clientEntity").getObject("client").getInt("clientId");
        CNMessageBase* props = entry.object("clientProperties");
        if (!props) continue;
        props->clear("EnableContentIndexing");
        if (props->has("contentIndexing")) props->object("contentIndexing")->clear("EnableOnlineContentIndex");
        ClientProperties keys(id);
        long long privateBytes = 0;
        long long publicBytes = 0;
        const int privateRc = keys.getRSAPriKeySF(privateBytes);
        if (privateRc != 0) log.debugLvl(1, kFn, "getRsaPriKeySF call failed for clientId %d", id);
        const int publicRc = keys.getRSAPubKey(publicBytes);
        if (publicRc != 0) log.debugLvl(1, kFn, "getRsaPubkey call failed for clientId %d", id);
        if (privateRc != 0 || publicRc != 0) {
            noteLookupError("client keys", kCaller,
                            "The keys of client [" + std::to_string(id) + "] could not be read, code [" +
                                std::to_string(privateRc != 0 ? privateRc : publicRc) + "]");
        }
        props->clear("privateRSAKeyPresent");
        props->clear("publicRSAKeyPresent");
        if (privateRc == 0) props->setBool("privateRSAKeyPresent", privateBytes != 0);
        if (publicRc == 0) props->setBool("publicRSAKeyPresent", publicBytes != 0);
        *response.addObject("clientInfo") = entry;
    }
    if (response.serialize(xml, true) != 0) {
        log.error(kFn, "Failed to serialize");
        return fail(1, "Failed to serialize");
    }
    return 0;
}

// Key columns of a client row are cleared once the row is written: the
// whole buffer, not its first byte.
void genReportsStorageAssociation::wipeClientKeys(RptGetClients_t& row) {
    YVSecureWipe(row.o_rsaPriKeySF, sizeof row.o_rsaPriKeySF);
}
