// genReportBase: the criteria of plain XML reports as one message,
// Rpt::Report_Criteria (resources/messages/Rpt_Criteria.msg), serialised
// without its XML declaration into the report file.
#include "genReportBase.h"

#include "CNMessageBase.h"
#include "EvDebug.h"
#include "genRptXML.h"
#include "rptCriteria.h"

namespace {

// Fills the report option from the task's XML option text: a report option
// document, or a job option document that holds one.  False when the text
// does not read as either.
bool reportOptionFromXml(const std::string& xml, CNMessageBase& reportOption) {
    // The text is read into a message of its own, so the caller's report option stays unchanged on
    // every path that returns false.
    CNMessageBase doc;
    if (doc.unserialize(xml) != 0) return false;
    if (doc.getClassName() == reportOption.getClassName()) {
        reportOption = doc;
        return true;
    }
    if (doc.getClassName() == "TMMsg::JobOption") {
        const CNMessageBase& inner = doc.getObject("reportJobOption").getObject("reportOption");
        // An inner option that is invalid or empty counts as a failure; copying it would wipe the
        // caller's option and still report success.
        if (inner.isValid() && !inner.empty()) {
            reportOption = inner;
            return true;
        }
    }
    return false;
}

}  // namespace

// Collects the criteria texts field by field into one message and writes it as a single line of
// XML. The insert methods each fill a shared buffer, and store moves it into the field named next
// to the call. A failure to read the options or to serialise is logged and writes no criteria, but
// the period and the selection bits are set in either case.
void genReportBase::insertReportCriteriaXml() {
    CNMessageBase criteria("Rpt::Report_Criteria");
    loadReportFlags();
    clearSelectedLists();
    CNMessageBase& ro = m_reportOption;
    EvDebug log;

    // The period and the selection bits of 7731 are set on every road, also
    // when the criteria message cannot be made.
    auto finishState = [this, &ro]() {
        // Works on the members as they stand when it is called, so on the normal path it runs
        // after all insert calls, and on the early exits before any of them.
        setReportPeriod(ro);
        if (m_reportType == 7731) {
            // The bits are only added, never removed: a type 7731 report with clients and a
            // library list gains 0x4001, and bits that were already set stay.
            if (!m_clientIds.empty()) m_flags |= 0x1;
            if (!m_mediaAgentIds.empty()) m_flags |= 0x8;
            if (!ro.getList("libraryList").empty()) m_flags |= 0x4000;
            if (!ro.getList("storagePolicyCopyList").empty()) m_flags |= 0x2;
        }
    };

    // The task's XML options are read only when the report option lacks its
    // common options.
    if (!ro.has("commonOpt")) {
        std::string xml;
        if (!rptcrit::taskXmlOptions(m_jobId, xml)) {
            log.error("insertReportCriteriaXml",
                      "unable to get XML option string for adminTask [%ld] from DB - exiting.", m_jobId);
            finishState();
            return;
        }
        if (!reportOptionFromXml(xml, ro)) {
            log.error("insertReportCriteriaXml", "XML Message unserilization failed");
            finishState();
            return;
        }
    }

    std::string buf;
    // An empty text leaves its field unset. The buffer is not cleared here, so every insert call
    // has to replace its content, or the previous criterion would be stored again under the next
    // name.
    auto store = [&criteria, &buf](const char* field) {
        if (!buf.empty()) criteria.setString(field, buf);
    };
    // The insert calls share this copy, so they all see the same bits; what finishState adds to
    // m_flags later does not reach them.
    const uint64_t flags = m_flags;

    insertScratchPool(&ro, &buf);
    store("scratchPool");
    insertJobId(&ro, &buf);
    store("jobId");
    insertGroupBy(flags, 0, &buf);
    store("groupBy");
    insertBkpLevel(flags, 0, &buf);
    store("backupLevel");
    insertJobOpType(flags, 0, &buf);
    store("jobOperation");
    insertJobStatus(&ro, &buf);
    store("jobStatus");
    insertRetentionJobs(flags, 0, &buf);
    store("retentionJobs");
    insertMediaStatus(flags, 0, &buf);
    store("mediaStatus");
    insertMediaLocation(flags, 0, &buf);
    store("mediaLocation");
    const CNMessageBase& audit = ro.getObject("auditTrailOptions");
    // The audit criteria are asked for only when their field is present, so a report without them
    // does not get a text made from a default level or an empty search.
    if (audit.has("playbackLevel")) {
        insertPlaybackLevel(static_cast<long>(static_cast<uint64_t>(audit.getInt64("playbackLevel"))), 0, &buf);
        store("playbackLevel");
    }
    if (audit.has("searchText")) {
        insertSearchString(audit.getString("searchText").c_str(), 0, &buf);
        store("searchText");
    }
    insertSchedTaskOptions(flags, 0, &buf);
    store("schedTaskOptions");
    insertMediaIncludeOpt(flags, 0, &buf);
    store("mediaInclude");
    insertJobPruneDetail(flags, 0, &buf);
    store("jobPruneDetail");
    insertSortBy(flags, 0, &buf);
    store("sortBy");
    insertSizeChangeOpt(&ro, &buf);
    store("sizeChange");
    // For the formats 3, 4, 5 and 14 the include list is neither built nor stored.
    if (m_format != 3 && m_format != 4 && m_format != 14 && m_format != 5) {
        insertIncludeList(flags, 0, &buf);
        store("includeList");
    }
    insertRecordDirector(flags, 0, &buf);
    store("recordDirector");
    insertMAName(&ro, &buf);
    store("mediaAgents");
    insertLibrary(0, &ro, 0, &buf);
    store("library0");
    insertLibrary(1, &ro, 0, &buf);
    store("library1");
    insertExportLocation(&ro, &buf, false);
    store("exportLocation1");
    insertLibrary(2, &ro, 0, &buf);
    store("library2");
    insertLibrary(3, &ro, 0, &buf);
    store("library3");
    insertExportLocation(&ro, &buf, true);
    store("exportLocation2");
    const CNMessageBase& jobSel = ro.getObject("jobSelectionOptions");
    // The selection is described at one level only: either the subclients, or the clients and
    // agent types. The two branches never fill each other's fields.
    if (rptcrit::counts(jobSel, "subclientLevel")) {
        insertSubclientName(&ro, &buf);
        store("subclients");
    } else {
        if (ro.has("entitySelection")) {
            insertClientName(&ro, &buf);
            // Set directly instead of through store, which would skip an empty text. The field is
            // thus present whenever there is an entity selection and absent when there is none.
            criteria.setString("clients", buf);  // kept even when empty
        }
        insertAppTypeName(&ro, &buf);
        store("agentTypes");
    }
    insertThroughputUnit(flags, 0, &buf);
    store("throughputUnit");
    insertSizeUnit(flags, 0, &buf);
    store("sizeUnit");
    insertReviewSet(&ro, &buf);
    store("reviewSets");
    insertWebServer(&ro, &buf);
    store("webServers");
    insertRptCopyLocation("", 0, &buf);
    store("copyLocation");
    insertLocale(static_cast<unsigned int>(m_locId), &buf);
    store("locale");
    // The switch alone is not enough; an empty description leaves the field out.
    if (jobSel.has("descriptionSwitch") && !jobSel.getString("description").empty()) {
        insertSubClientDescription(&ro, &buf);
        store("subclientDescription");
    }
    insertTimeOpt(flags, 0, &buf);
    store("timeOption");
    // Type 7766 takes part only when at least one of the bits 21, 22, 23 or 32 is set; other types
    // always do. Bit 32 needs the 64-bit constant. Whatever the call leaves in the buffer is
    // cleared before the period texts below use it.
    if (m_reportType != 7766 || (m_flags & (0x200000ULL | 0x400000ULL | 0x800000ULL | 0x100000000ULL)) != 0)
        insertTimePeriod(&ro, &buf);  // its text has no field

    // The period texts, by the same relative / absolute rule as the period.
    if (ro.has("timeRange")) {
        CNMessageBase* range = ro.object("timeRange");
        if (range && rptcrit::isRelativeRange(*range)) {
            buf.clear();
            getRelativeTime(range, &buf);
            store("relativeTime");
            // The fields of the form not in use are set to empty strings, directly because store
            // would leave them out. A reader of the XML finds all four period fields but text only
            // in those of one form.
            criteria.setString("timeZone", "");
            criteria.setString("fromTime", "");
            criteria.setString("toTime", "");
        } else if (range) {
            buf.clear();
            getTimeZone(range, &buf);
            store("timeZone");
            buf.clear();
            getFromTime(range, &buf);
            store("fromTime");
            buf.clear();
            getToTime(range, &buf);
            store("toTime");
            criteria.setString("relativeTime", "");
        }
    }

    // Done before serialising, so a failure there still leaves the report with its period and
    // bits.
    finishState();

    std::string xml;
    if (criteria.serialize(xml) != 0) {
        log.error("insertReportCriteriaXml", "The criteria message could not be serialised.");
        return;
    }
    rptRemoveXmlDeclarations(xml);
    xml += "\n";
    // Without an open report file the message is built and then dropped, while the state set above
    // remains.
    if (m_reportFile) writeRaw(xml);
}
