// genReportBase: criteria of the log-monitoring report (policies, entities
// of the second kind, options and grouping).
#include "genReportBase.h"

#include "rptCriteria.h"

// The lines are written straight to the report, and the unnamed buffer parameter is not used, so a
// caller gets no text back. A null options pointer selects the report's own options for the entity
// list.
void genReportBase::insertLogMonitoringCriteria(CNMessageBase* options, std::string* /*buffer*/) {
    const CNMessageBase& ro = options ? *options : m_reportOption;
    const std::vector<CNMessageBase>& list = ro.getList("logMonitoringList");

    // Any nonzero exclude value counts here, whereas insertSubclientName accepts exactly 1.
    auto excluded = [](const CNMessageBase& e) { return e.getObject("flags").getInt64("exclude") != 0; };
    // label ":" names joined by "," (no blanks); written only with a name.
    auto nameLine = [this](uint32_t label, const std::vector<std::string>& names) {
        // An empty list writes no line, so callers need not check first. The names a and b give
        // the label, a colon and then a,b.
        if (names.empty()) return;
        std::string line = locText(label) + ":";
        for (size_t i = 0; i < names.size(); ++i) {
            if (i) line += ",";
            line += names[i];
        }
        critWholeLine(line);
    };

    // One entry of type 113 anywhere in the list means all policies, so the whole list is searched
    // before any line is written.
    bool allPolicies = false;
    for (const CNMessageBase& e : list)
        if (e.getInt("entityType") == 113) {
            allPolicies = true;
            break;
        }

    if (allPolicies) {
        // With all policies taken, only the exceptions are worth naming: type 90 entries marked as
        // excluded go on a line of their own, and the others are not listed.
        critWholeLine(locText(0x3D000C43) + ":" + locText(0x3D00016F));
        std::vector<std::string> names;
        for (const CNMessageBase& e : list)
            if (e.getInt("entityType") == 90 && excluded(e)) names.push_back(e.getString("policyName"));
        nameLine(0x3D000C9D, names);
    } else {
        std::vector<std::string> policies, entities;
        for (const CNMessageBase& e : list) {
            if (e.getInt("entityType") == 90 && !excluded(e)) policies.push_back(e.getString("policyName"));
            if (e.getInt("entityType") == 96 && !excluded(e)) entities.push_back(e.getString("secondName"));
        }
        nameLine(0x3D000C43, policies);
        nameLine(0x3D000C44, entities);
    }
    // Excluded entries of type 96 are listed in both cases, which is why this loop stands after
    // the branches.
    std::vector<std::string> excludedEntities;
    for (const CNMessageBase& e : list)
        if (e.getInt("entityType") == 96 && excluded(e)) excludedEntities.push_back(e.getString("secondName"));
    nameLine(0x3D000C9E, excludedEntities);

    // Options line, always written.
    const CNMessageBase& events = m_reportOption.getObject("jobEventOptions");
    const CNMessageBase& lm = events.getObject("logMonitoring");
    std::string line = locText(0x3D00009F);
    if (lm.getInt64("optionA") != 0) line += ":" + locText(0x3D000C47);
    // The first option needs a colon and later ones a comma, so the line built so far is searched
    // for a colon. With optionA off and the other two on, B's text follows a colon and C's text a
    // comma.
    if (lm.getInt64("optionB") != 0) line += (line.find(':') == std::string::npos ? ":" : ",") + locText(0x3D000C46);
    if (lm.getInt64("optionC") != 0) line += (line.find(':') == std::string::npos ? ":" : ",") + locText(0x3D000248);
    critWholeLine(line);

    // Grouping line, always written; the value is cut to 31 bytes at a
    // character boundary.
    std::string grouping = locText(events.getInt("groupBy") == 19 ? 0x3D000C43 : 0x3D000088);
    rptcrit::utf8Cut(grouping, 31);
    critBullet(0x3D000125, grouping, nullptr);
}
