// A job's stored options as the text of a report cell (see genRptJobOptions.h).
#include "genRptJobOptions.h"

#include <boost/regex.hpp>
#include <cstdlib>
#include <sstream>

#include "CNMessageBase.h"
#include "EvDebug.h"
#include "EvLocText.h"
#include "JobOptionsFilterer.h"
#include "XmlReqReportHelper.h"
#include "XmlTraverse.h"
#include "genReportBase.h"
#include "genRptXML.h"
#include "rptHiddenCopy.h"
#include "rptConfigRecords.h"

// Records the read errors of this road on the report (a friend of it).
class RptJobOptionsAccess {
public:
    static void noteError(genReportBase& report, const char* kind, const char* caller, const std::string& line,
                          const std::string& dbError) {
        std::string text = line;
        if (!dbError.empty()) text += " [" + logValue(dbError) + "]";
        report.noteLookupError(kind, caller, text);
    }
};

namespace {

const char* callerOf(const char* caller) { return caller && *caller ? caller : "genReportBase::getOptionsList"; }

bool readOptions(genReportBase& report, const char* caller, int64_t jobId,
                 const std::function<int(std::string&, std::string*)>& read, const std::string& errorLine,
                 std::string& xml) {
    std::string error;
    const int rc = read ? read(xml, &error) : rptcfg::getXMLJobOptions(caller, jobId, xml, &error);
    if (rc == 0) return true;
    xml.clear();
    RptJobOptionsAccess::noteError(report, "job options", caller, errorLine, error);
    return false;
}

// The document as a TMMsg::JobOption (or the message of group/id); an
// empty message when it is none.
void unserialiseJobOption(const std::string& xml, CNMessageBase& jobOption, int group = 12, int id = 262) {
    TMMsg::RegisterSubsystem();
    jobOption = CNMessageBase(group, id);
    // The reader puts a declaration in front of a document that may carry
    // its own: the message reads without any.
    std::string document = xml;
    rptRemoveXmlDeclarations(document);
    if (!document.empty()) jobOption.unserialize(document);
}

}  // namespace

void genRptHideUnseenNames(genReportBase& report, const char* caller, std::string& xml) {
    if (report.getUserId() == 0) return;
    using Kind = genReportBase::NamedKind;
    static const struct {
        const char* idAttr;
        const char* nameAttr;
        Kind kind;
    } kNames[] = {{"clientId", "clientName", Kind::Client},
                  {"mediaAgentId", "mediaAgentName", Kind::MediaAgent},
                  {"clientGroupId", "clientGroupName", Kind::ClientGroup},
                  {"libraryId", "libraryName", Kind::Library},
                  {"storagePolicyId", "storagePolicyName", Kind::StoragePolicy},
                  {"copyId", "copyName", Kind::Copy},
                  {"subclientId", "subclientName", Kind::Subclient},
                  {"backupsetId", "backupsetName", Kind::BackupSet},
                  {"instanceId", "instanceName", Kind::Instance},
                  {"appTypeId", "appName", Kind::AgentType},
                  {"userId", "userName", Kind::User},
                  {"userGroupId", "userGroupName", Kind::UserGroup}};
    static const boost::regex pair(R"re( ([A-Za-z]+Id)="(-?[0-9]+)" ([A-Za-z]+Name)="([^"]*)")re");
    std::string out;
    size_t done = 0;
    for (auto it = boost::sregex_iterator(xml.begin(), xml.end(), pair); it != boost::sregex_iterator(); ++it) {
        const boost::smatch& m = *it;
        for (const auto& n : kNames) {
            if (m[1] != n.idAttr || m[3] != n.nameAttr || m[4].length() == 0) continue;
            const long long id = std::strtoll(m[2].str().c_str(), nullptr, 10);
            if (report.userSeesNamed(n.kind, id, caller)) break;
            std::string hidden = report.hiddenNameText();
            if (n.kind == Kind::Copy) {
                std::string text;
                if (hiddenCopyText(hidden, id, report.getLocaleId(), text) == 0) hidden = text;
            }
            const size_t value = static_cast<size_t>(m.position(4));
            out.append(xml, done, value - done);
            out += rptXmlEscape(hidden);
            done = value + static_cast<size_t>(m.length(4));
            break;
        }
    }
    if (done == 0) return;
    out.append(xml, done, std::string::npos);
    xml.swap(out);
}

bool genRptReadJobOption(genReportBase& report, const char* caller, int64_t jobId, CNMessageBase& jobOption,
                         const std::string& readErrorLine) {
    caller = callerOf(caller);
    std::string xml;
    const bool ok = readOptions(report, caller, jobId, nullptr, readErrorLine, xml);
    unserialiseJobOption(ok ? xml : std::string(), jobOption);
    return ok;
}

RptRedactedJobOption genRptReadRedactedJobOption(genReportBase& report, const char* caller, int64_t jobId,
                                                 CNMessageBase& redacted) {
    CNMessageBase jobOption(12, 262);
    if (!genRptReadJobOption(report, caller, jobId, jobOption)) return RptRedactedJobOption::readFailed;
    std::string xml;
    if (jobOption.serialize(xml) != 0) return RptRedactedJobOption::redactFailed;
    redacted = CNMessageBase(12, 262);
    if (redacted.unserialize(CNRedactXml(xml)) != 0) return RptRedactedJobOption::redactFailed;
    return RptRedactedJobOption::done;
}

bool genRptJobOptionsText(genReportBase& report, const RptJobOptionsRequest& request, std::string& text) {
    text.clear();
    const char* caller = callerOf(request.caller);
    std::string xml;
    if (!readOptions(report, caller, request.jobId, request.read, request.readErrorLine, xml)) return false;

    CNMessageBase jobOption;
    unserialiseJobOption(xml, jobOption, request.messageGroup, request.messageId);
    if (jobOption.empty()) return true;
    if (request.correct) request.correct(jobOption);
    if (request.filterer) request.filterer->filterXml(&jobOption);

    xml.clear();
    if (jobOption.serialize(xml, true) != 0) return true;
    if (request.rewrite) request.rewrite(xml);
    XmlReqReportHelper helper;
    XmlTraverse::traverse(xml, helper, true, false, nullptr);

    if (request.resolveEntityNames) {
        std::string error;
        std::string named;
        if (rptcfg::convertEntityIdsToNames(caller, xml, named, &error) != 0) {
            RptJobOptionsAccess::noteError(report, "entity names", caller, request.namesErrorLine, error);
            return false;
        }
        if (!named.empty()) xml = named;
        genRptHideUnseenNames(report, caller, xml);
    }

    EvDebug log;
    log.debugLvl(6, caller, "Summary API input : [%s]", CNXmlForLog(xml).c_str());

    ContextFormatOpts renderOptions = request.renderOptions;
    if (request.backupLevelWords) {
        // getBkpType names a level it does not know N/A: that one keeps its number.
        const std::string notAvailable = EvLocTextString(0x3D000171, static_cast<int>(report.getLocaleId()));
        renderOptions.valueWord = [&report, notAvailable](const std::string& className, const std::string& field,
                                                          long long value, std::string& word) {
            if (className != "TMMsg::BackupOption" || field != "backupLevel") return false;
            CNMessageBase option("TMMsg::BackupOption");
            option.setInt64("backupLevel", value);
            std::string level;
            report.getBkpType(&option, level);
            if (level.empty() || level == notAvailable) return false;
            word = level;
            return true;
        };
    }
    YvXMLSummary summary;
    if (request.html) {
        HTMLRenderContext context(renderOptions);
        if (summary.getSummaryInfo(xml, context) == 0) context.DumpToString(text);
    } else {
        std::ostringstream stream;
        DefaultRenderContext context(stream, renderOptions);
        if (summary.getSummaryInfo(xml, context) == 0) text = stream.str();
    }
    log.debugLvl(8, caller, "getSummaryInfo() Output : [%s]", logValue(text).c_str());
    return true;
}
