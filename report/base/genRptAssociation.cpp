// genReportBase: the association block of a scheduled task and the
// instance-script list of a job.
#include <algorithm>
#include <string>

#include "EvDebug.h"
#include "genReportBase.h"
#include "rptConfigRecords.h"
#include "rptValueText.h"

namespace {

constexpr uint32_t kAssociationCaption = 0x3D0000CC;
constexpr uint32_t kNotAvailable = 0x3D000171;
constexpr uint32_t kAll = 0x3D00016F;
constexpr uint32_t kScriptCaption = 0x3D000607;

// An id that is absent, zero or negative counts as not set, so the name that goes with it is not
// printed.
bool setAtLeastOne(const CNMessageBase& e, const char* field) { return e.has(field) && e.getInt64(field) >= 1; }

}  // namespace

void genReportBase::getAssociation(const CNMessageBase& taskInfo, std::string& text) {
    text.clear();
    const std::vector<CNMessageBase>& entities = taskInfo.getList("associations");
    // With no associations the text stays empty, without even the caption.
    if (entities.empty()) return;
    text = detailLabel(kAssociationCaption, false, false);
    // The block's own list mark: "<LI>" in HTML, "#" in delimited text; the
    // report's list mark stays as it is.
    const std::string mark = isTextCode() ? "#" : "<LI>";
    const std::string na = locText(kNotAvailable);
    for (const CNMessageBase& e : entities) {
        // An entity without a type gets -1, matches neither special case below and is printed as a
        // general line.
        const long long type = e.has("entityType") ? e.getInt64("entityType") : -1;
        if (type == 17) {
            if (setAtLeastOne(e, "storagePolicyId") && e.has("storagePolicyName"))
                text += mark + detailData(locTextArgs(0x3D0002B7, {e.getString("storagePolicyName")}));
            // The else belongs to the copy test alone: a copy without a positive id or without a
            // name prints the "all" text.
            if (setAtLeastOne(e, "storagePolicyCopyId") && e.has("storagePolicyCopyName"))
                text += detailData(locTextArgs(0x3D0002AA, {e.getString("storagePolicyCopyName")}));
            else
                text += detailData(locText(kAll));
            continue;
        }
        if (type == 32 || type == 33) {
            text += mark + detailData(locText(0x3D0009FC));
            continue;
        }
        // Each part starts as "not available", so the line keeps all its positions when fields are
        // missing.
        std::string agent = na, owner = na, instance = na, backupSet = na, subclient = na;
        if (setAtLeastOne(e, "applicationId") && e.has("appName")) agent = e.getString("appName");
        // A client group wins over a client name and is set in parentheses.
        if (e.has("clientGroupName"))
            owner = "(" + e.getString("clientGroupName") + ")";
        else if (e.has("clientName"))
            owner = e.getString("clientName");
        if (e.has("instanceName")) instance = e.getString("instanceName");
        // An id present with value 0 means all and overrides any name; an absent id falls through
        // to the name.
        if (e.has("backupsetId") && e.getInt64("backupsetId") == 0)
            backupSet = locText(kAll);
        else if (e.has("backupsetName"))
            backupSet = e.getString("backupsetName");
        if (e.has("subclientId") && e.getInt64("subclientId") == 0)
            subclient = locText(kAll);
        else if (e.has("subclientName"))
            subclient = e.getString("subclientName");
        // The mark is the system's own; the names are data.
        const std::string line = locTextArgs(0x3D0001FF, {"\x01", agent, owner, instance, backupSet, subclient});
        // The byte 1 holds the place of the mark while the localized text is built. Splitting
        // there lets detailData work on the text on both sides while the mark goes in untouched.
        const size_t at = line.find('\x01');
        if (at == std::string::npos) {
            text += detailData(line);
        } else {
            text += detailData(line.substr(0, at)) + mark + detailData(line.substr(at + 1));
        }
    }
}

int genReportBase::getOnDemandOracleInstance(int jobId, int agentType, long long attributes,
                                             std::list<std::string>& names, std::string* text) {
    names.clear();
    const bool scripted = agentType == 2 || agentType == 22 || agentType == 23 || agentType == 80;
    // A job that does not qualify is no error: names and text are left empty and the result is 0.
    if (!(jobId > 0 && scripted && (attributes & 0x800000))) {
        if (text) text->clear();
        return 0;
    }
    std::string intro;
    if (text) {
        const std::string label = detailLabel(kScriptCaption, false, false);
        // Delimited text repeats line break and label for each row, so no rows means empty text.
        // HTML writes the label once, even with no rows, and starts each row with the list mark.
        if (isTextCode()) {
            text->clear();
            intro = std::string(m_lineBreak ? m_lineBreak : "") + label;
        } else {
            *text = label;
            intro = m_listMark ? m_listMark : "";
        }
    }
    std::vector<rptcfg::JobOptionAttribute> rows;
    const int rc = rptcfg::getJobOptionsByName(jobId, "OracleInstanceScript", rows);
    for (const rptcfg::JobOptionAttribute& row : rows) {
        const std::string& value = row.attributeValue;
        const size_t plus = value.find('+');
        // Only the first plus splits: "A+b+c" gives instance "A" and script "b+c". Without a plus
        // the whole value is the instance, and no text is written for it.
        const std::string instance = plus == std::string::npos ? value : value.substr(0, plus);
        if (plus != std::string::npos && text) {
            char status[rptvt::kTextBufSize];
            status[0] = '\0';
            fillStatus(static_cast<int>(row.attributeValueInt), status, sizeof status, false, false);
            *text +=
                intro + detailData(instance) + ": " + detailData(value.substr(plus + 1)) + " - " + detailData(status);
        }
        names.push_back(instance);
    }
    // A failed lookup is noted only after the rows it did deliver were handled; the caller gets
    // those along with the nonzero code.
    if (rc != 0)
        noteLookupError("instance scripts", "genReportBase::getOnDemandOracleInstance",
                        rptvt::formatText("Error fetching backup script List for Job [%d]. Error [%d]", jobId, rc));
    if (names.size() > 1) {
        // unique drops only adjacent equals, so the sort must come first. The text keeps row order
        // and repeats.
        names.sort();
        names.unique();
    }
    return rc;
}
