// The job history report's backup jobs section: one row per backup job of
// RptBkpHistoryInfo (or one small table per job in the condensed format),
// its size, throughput and colour cells, the backup form of the options row
// and the attempt sums of a job.
#include <climits>
#include <cstdio>
#include <list>

#include "Db/Tbl/JMBkpAtmptStats.h"
#include "EvDebug.h"
#include "YvHtml.h"
#include "YvText.h"
#include "genReportsJobHistory.h"
#include "genRptJobHistoryRows.h"
#include "genRptJobOptions.h"
#include "genRptOptions.h"
#include "rptCriteria.h"
#include "rptValueText.h"

namespace {

// The span of the table title and of the rows under a job. It must equal the HTML column count:
// job, the eight captions from client to end time, then size, media, transferred, throughput and
// user, which is 1 + 8 + 5 = 14. Schedule, compression and saving are delimited text fields and do
// not count.
constexpr int kBackupSpan = 14;
// Catalogue text shown in a cell when a size, saving or throughput does not apply to the job.
constexpr uint32_t kNotAvailable = 0x3D000171;
// Bits of getReportFlags(). The events, failure reason and description bits are tested both for
// the captions and for the values, so the two places must keep using the same bit or delimited
// text columns shift.
constexpr uint64_t kEventsBit = 0x4000;
constexpr uint64_t kFailureReasonBit = 0x40000;
constexpr uint64_t kDescriptionBit = 0x8000000000000ULL;
// Selects the throughput unit. The value and its caption are chosen separately, so both must test
// this bit.
constexpr uint64_t kThroughputInMBBit = 0x2000000000ULL;

// The five entity descriptions: caption and column, in the order written.
struct EntityDescription {
    uint32_t captionId;
    // Pointer to member, so one loop can read each description from whichever row is current with
    // r.*(d.text).
    char* RptBkpHistoryInfo_t::*text;
};
// The order is the column order in delimited text: the captions and the values are both produced
// by walking this array, so a new entry lands in the same place in both.
const EntityDescription kEntityDescriptions[] = {{0x3D000A8F, &RptBkpHistoryInfo_t::o_clientDesc},
                                                 {0x3D000A90, &RptBkpHistoryInfo_t::o_idaDesc},
                                                 {0x3D000A92, &RptBkpHistoryInfo_t::o_bkpSetDesc},
                                                 {0x3D000A91, &RptBkpHistoryInfo_t::o_instanceDesc},
                                                 {0x3D000A93, &RptBkpHistoryInfo_t::o_subclientDesc}};

// Null becomes an empty string here. Callers that must tell null from empty test the original
// pointer as well before they pass c_str() on.
std::wstring wideOf(const char* text) { return text ? rptvt::utf8ToWide(text) : std::wstring(); }

// Share of whole that part saves: whole 1000 and part 250 give (1000 - 250) / 1000 * 100 = 75.
// When nothing was saved (100 and 120) or whole is zero or negative, the result is a plain 0%,
// which also avoids the division by zero. With brackets the text starts with a space so that it
// can be appended to a size.
std::string percentText(long long whole, long long part, bool brackets) {
    std::string text = brackets ? " (" : "";
    if (whole > part && whole > 0) {
        const float saving =
            (static_cast<float>(whole) - static_cast<float>(part)) / static_cast<float>(whole) * 100.0f;
        rptvt::appendFixed(text, static_cast<double>(saving), 2);
    } else {
        text += '0';
    }
    text += '%';
    if (brackets) text += ')';
    return text;
}

}  // namespace

// ---- cells ---------------------------------------------------------------------------

std::string genReportsJobHistory::getStatusColor(const RptBkpHistoryInfo_t& row) {
    // The order of the tests decides the colour. Job 0 is white whatever else it holds; a zero
    // status means the row is coloured by its state; only then do state -1 and the error codes 7,
    // 8 and 11 override the colour of the status. The result is a std::string, so the caller never
    // holds a pointer into this local buffer.
    char colour[16] = "";
    if (row.o_jobId == 0) return "#FFFFFF";
    if (row.o_status == 0) return getHtmlColorByState(row.o_state, colour);
    if (row.o_state == -1) return "#CC9999";
    const int code = row.o_failureErrorCode;
    if (code == 8 || code == 7 || code == 11) return "#FF9999";
    return getHtmlColorByStatus(row.o_status, colour, false);
}

// Delimited text takes any title id and builds the caption itself. HTML goes through
// getSizeColCondensed, and an id which that method does not accept gets no header cell at all,
// leaving the header one column short of its rows.
void genReportsJobHistory::insertSizeColHeader(uint32_t titleId) {
    const std::string caption = getSizeColCondensed(titleId);
    if (caption.empty() && !isTextCode()) return;
    if (isTextCode()) {
        std::string label = locText(titleId);
        const long unit = optionSizeUnit();
        // Only units 1 and 2 have a name to show; with any other value the caption stands without
        // a unit.
        if (unit == 1 || unit == 2) label += "(" + locText(unit == 1 ? 0x3D000275 : 0x3D000274) + ")";
        platform::utf8Cut(label, 1023);
        insertTableHeader(label.c_str(), 1, 1);
        return;
    }
    insertTableHeader(htmlMarkup::raw(caption, caption), 1, 1);
}

// Caption of a size column with its unit, as mark-up for HTML and as plain text otherwise. An id
// outside this list returns an empty string, so a new size column for HTML has to be added here
// first.
std::string genReportsJobHistory::getSizeColCondensed(uint32_t titleId) {
    if (titleId != 0x3D00073F && titleId != 0x3D000740 && titleId != 0x3D000084 && titleId != 0x3D000741 &&
        titleId != 0x3D0004F2)
        return std::string();
    std::string label = locText(titleId);
    // The cut comes before the escaping. Cutting the escaped text could split an entity such as
    // &amp; in the middle.
    platform::utf8Cut(label, 1023);
    // HTML mark-up: the title and unit are escaped, the line break is ours.
    std::string out = isTextCode() ? label : platform::htmlEscape(label);
    const long unit = optionSizeUnit();
    if (unit == 1 || unit == 2) {
        const std::string unitText = "(" + locText(unit == 1 ? 0x3D000275 : 0x3D000274) + ")";
        if (!isTextCode()) out += m_lineBreak ? m_lineBreak : "";
        out += isTextCode() ? unitText : platform::htmlEscape(unitText);
    }
    return out;
}

std::string genReportsJobHistory::bkpThroughputText(const RptBkpHistoryInfo_t& row) {
    // A negative size on application type 106 means there is no figure to divide by the time, so
    // N/A is shown instead of a throughput.
    if (row.o_appType == 106 && row.o_uncompSize < 0) return locText(kNotAvailable);
    char buffer[1100];
    if (getReportFlags() & kThroughputInMBBit) return getThroughputInMB(buffer, row.o_uncompSize, row.o_bkpTime);
    return getThroughputInGB(buffer, row.o_uncompSize, row.o_bkpTime);
}

// Instance name of the job, followed in brackets by the instances that getOnDemandOracleInstance
// lists for it. Two entries A and B give "name (A, B)"; an empty list leaves the name alone.
std::string genReportsJobHistory::bkpInstanceText(const RptBkpHistoryInfo_t& row) {
    char buffer[1100];
    std::string text =
        getInstanceName(buffer, sizeof buffer, row.o_instanceName, static_cast<unsigned long long>(row.o_appType));
    std::list<std::string> instances;
    getOnDemandOracleInstance(row.o_jobId, row.o_appType, static_cast<long long>(row.o_attributes), instances, nullptr);
    if (!instances.empty()) {
        std::string joined;
        for (const std::string& n : instances) joined += (joined.empty() ? "" : ", ") + n;
        text += " (" + joined + ")";
    }
    return text;
}

// Works in two ways. With a saving pointer it returns the bare size and stores the percentage,
// without brackets, in *saving. With null it returns one string: size, line feed in HTML, then the
// percentage in brackets. For 1000 bytes of application data and 250 on media, the saving is 75
// percent in both. mediaMarkup relies on that line feed to find where to break.
std::string genReportsJobHistory::getSizeOnMedia(const RptBkpHistoryInfo_t& row, std::string* saving) {
    char buffer[1100];
    std::string out = getSizeStr(buffer, row.o_sizeOnMedia, sizeCellUnit());
    // For these three statuses the size is still written, but the saving is replaced by N/A.
    const bool notAvailable = row.o_status == 2 || row.o_status == 9 || row.o_status == 4;
    if (saving) {
        *saving = notAvailable ? locText(kNotAvailable) : percentText(row.o_uncompSize, row.o_sizeOnMedia, false);
        return out;
    }
    // The line break goes in as the writer's own mark-up (see the callers).
    if (!isTextCode()) out += '\n';
    if (notAvailable)
        out += " (" + locText(kNotAvailable) + ")";
    else
        out += percentText(row.o_uncompSize, row.o_sizeOnMedia, true);
    return out;
}

void genReportsJobHistory::getSizeOfApplication(const RptBkpHistoryInfo_t& row, std::string& size,
                                                std::string& compression) {
    // Cleared first because HTML never fills it: there the percentage becomes part of the size
    // text, and only delimited text has a separate compression field.
    compression.clear();
    // Operation type 58 has no application size. Delimited text still needs both fields filled, so
    // N/A goes into each.
    if (row.o_opType == 58) {
        size = locText(kNotAvailable);
        if (isTextCode()) compression = size;
        return;
    }
    char buffer[1100];
    size = getSizeStr(buffer, row.o_uncompSize, sizeCellUnit());
    // A compressed size of zero means no figure, not a full saving. Passing 0 as the whole makes
    // percentText answer 0%; with 1000 and 0 passed straight through it would report 100%.
    const bool saved = row.o_compBkpSize > 0 && row.o_uncompSize > 0;
    const std::string percent = percentText(saved ? row.o_uncompSize : 0, row.o_compBkpSize, !isTextCode());
    if (isTextCode())
        compression = percent;
    else
        size += percent;
}

namespace {
// A size-on-media text as HTML: its line feed becomes the report's line
// break, the rest is data.
htmlMarkup mediaMarkup(const std::string& text, const char* lineBreak) {
    // Cuts at the first line feed and drops the feed itself. Both halves go in as text, so only
    // the line break is raw mark-up.
    const size_t cut = text.find('\n');
    if (cut == std::string::npos) return htmlMarkup::text(text);
    htmlMarkup m = htmlMarkup::text(text.substr(0, cut));
    m.appendRaw(lineBreak ? lineBreak : "<BR>", "").appendText(text.substr(cut + 1));
    return m;
}
}  // namespace

// ---- the options row -------------------------------------------------------------------

void genReportsJobHistory::insertJobOptionsRow(long long jobId, const char* colour, int span,
                                               const std::function<void(std::string&)>& rewrite) {
    // The options row exists only in HTML, with option34 on and for a real job number. Both the
    // backup and the restore rows come through here.
    if (isTextCode() || !optionOn("option34") || jobId == 0) return;
    RptJobOptionsRequest request;
    request.caller = "genReportsJobHistory::getOptionsList";
    request.jobId = jobId;
    request.html = true;
    request.renderOptions.localeId = getLocaleId();
    request.renderOptions.collapsible = optionOn("option35");
    std::string text;
    // If the rendering fails or is empty, the row is left out and the report goes on.
    if (!genRptJobOptionsText(*this, request, text) || text.empty()) return;
    // The callback edits finished mark-up, so whatever it inserts must already be escaped. An
    // empty function is allowed and skips the step.
    if (rewrite) rewrite(text);
    // The renderer's mark-up, every value in it escaped.
    htmlInsertDataSpanningRow(htmlMarkup::raw(text, text), span, colour, "LEFT", false);
}

// Writes the options row and, for some application types, replaces one catalogue text in it by the
// name of the job's backup level. For example, level 2 on application type 4 swaps text 0x3D0009F9
// for 0x3D000181; a level outside 1, 2 and 256 leaves levelId at 0 and the text as rendered.
void genReportsJobHistory::getOptionsList(const RptBkpHistoryInfo_t& row, const char* colour, int span) {
    const int app = row.o_appType;
    const uint32_t levelId = row.o_bkpLevel == 2     ? 0x3D000181
                             : row.o_bkpLevel == 256 ? 0x3D00025D
                             : row.o_bkpLevel == 1   ? 0x3D000257
                                                     : 0;
    const bool relabel = levelId != 0 && (app == 4 || app == 5 || app == 16 || app == 70 || app == 81 || app == 125);
    // The lambda captures locals by reference. That holds because insertJobOptionsRow calls it
    // before returning; it must not be stored for later.
    insertJobOptionsRow(row.o_jobId, colour, span, [&](std::string& text) {
        if (!relabel) return;
        // Catalogue texts into rendered mark-up: escaped as the renderer
        // escapes its values.
        const std::string from = platform::htmlEscape(locText(0x3D0009F9));
        const std::string to = platform::htmlEscape(locText(levelId));
        // An empty search text would match at every position, and the loop below would keep
        // inserting.
        if (from.empty()) return;
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1))
            text.replace(at, from.size(), to);
    });
}

// ---- rows under a job ----------------------------------------------------------------

htmlMarkup genReportsJobHistory::jobStatusMarkup(const std::string& job, const std::string& marks,
                                                 const std::string& status) {
    // The job number and status are data and are added as text. The marks are added raw, so they
    // must be mark-up already and must not carry values from the database unescaped.
    htmlMarkup m = htmlMarkup::text(job);
    m.appendRaw(marks, marks).appendRaw("<BR>", " ").appendText(status);
    return m;
}

// A missing option counts as off, the same as a stored zero.
bool genReportsJobHistory::entityDescriptionsOn() const {
    int64_t on = 0;
    return rptOptionInt(getReportOption(), {23, 2, 28}, on) && on != 0;
}

// Captions for the fields that insertJobExtras writes in delimited text. The order (reason,
// description, entities, events) and the conditions must mirror that method, or the values end up
// under the wrong captions.
void genReportsJobHistory::insertJobExtrasHeaders(const std::vector<uint32_t>& entityCaptions) {
    const uint64_t flags = getReportFlags();
    if (flags & kFailureReasonBit) insertTableHeader(0x3D00027Eu, 1, 1);
    if (flags & kDescriptionBit) insertTableHeader(0x3D000A94u, 1, 1);
    if (entityDescriptionsOn())
        for (uint32_t id : entityCaptions) insertTableHeader(id, 1, 1);
    if (flags & kEventsBit) insertTableHeader(0x3D00027Fu, 1, 1);
}

// Writes what follows the main cells of a job. In delimited text a switched-on item is always
// written, even when empty, so that each line has the same number of fields; in HTML it becomes a
// spanning row of its own, and an empty one is skipped.
void genReportsJobHistory::insertJobExtras(const JobExtras& x, const char* c, int span) {
    const uint64_t flags = getReportFlags();
    const bool text = isTextCode();
    auto extra = [&](bool given, const std::string& markup) {
        if (text)
            insertData(htmlMarkup::raw(markup, markup), c, "LEFT", 1, 1, false, nullptr);
        else if (given)
            insertDetailSpanningRow(markup, c, span, false);
    };
    if (flags & kFailureReasonBit) {
        std::string reason;
        bool given = false;
        // For an external job the reason stays empty: a blank field in delimited text, no row in
        // HTML.
        if (!x.external) {
            // Kept in a named variable so that the pointer from c_str() stays valid through the
            // call. Null is passed on as null, not as an empty string.
            const std::wstring wide = wideOf(x.failReason);
            given = getFailureReasonStr(x.failReason ? wide.c_str() : nullptr, reason, x.status);
            if (given && x.failReasonIds) getKBHyperLinks(reason, x.failReasonIds);
        }
        extra(given, reason);
    }
    if (flags & kDescriptionBit) {
        const std::wstring wide = wideOf(x.jobDescription);
        std::string description;
        getJobDescStr(x.jobDescription ? wide.c_str() : nullptr, description);
        extra(!description.empty(), description);
    }
    // There is no option test here. The callers fill this list only when entityDescriptionsOn() is
    // true, which is the test the captions use too.
    for (const auto& d : x.entityDescriptions) {
        const std::wstring wide = wideOf(d.second);
        std::string out;
        const bool given = getEntityDescStr(d.first, d.second ? wide.c_str() : nullptr, out);
        extra(given, out);
    }
    if (flags & kEventsBit) {
        if (text) {
            std::string events;
            // Events are not looked up for an external job, but the empty field is still written
            // to keep the columns aligned.
            if (!x.external) getEventInfo(x.jobId, events);
            insertData(htmlMarkup::raw(events, events), c, "LEFT", 1, 1, false, nullptr);
        } else if (!x.external) {
            insertEventInfo(x.jobId, c, span);
        }
    }
}

// ---- attempts ------------------------------------------------------------------------

bool genReportsJobHistory::getBackupAttemptInfo(int cellId, int jobId, long long& bytes, long long& seconds) {
    // Sums the attempts of one job. Both results are zeroed first, so a job without attempts
    // returns true with 0 and 0. After a fetch error the method returns false and the results may
    // hold a partial sum, so they should not be used then.
    bytes = 0;
    seconds = 0;
    JMBkpAtmptStats attempts(nullptr);
    attempts.setWhere("jobId = ? ");
    attempts.setWhereValues({DBBindValue::ofInt(jobId)});
    // Points at the table object's row buffer, which holds the current attempt each time the
    // callback runs.
    JMBkpAtmptStats_t* a = attempts.getDataPtr();
    const int rc = yvdbrow::forEachRow(attempts, a, [&] {
        bytes += a->unCompBytes;
        // Time counts only for attempts that moved data. Attempts of 500 bytes in 60 seconds and 0
        // bytes in 30 seconds give 500 bytes and 60 seconds, so idle attempts do not lower a
        // throughput worked out from the sums.
        if (a->unCompBytes > 0 || a->compBytes > 0) seconds += a->elapsedTime;
    });
    if (rc != 0) {
        EvDebug log;
        log.debugLvl(6, "getBackupAttemptInfo", "Error fetching attempt list for job [%d-%d]. Error [%s]", cellId,
                     jobId, attempts.getErrorStr(rc));
        return false;
    }
    return true;
}

// ---- the section ---------------------------------------------------------------------

namespace {
// The cell texts of one job, worked out once and then laid out either as a condensed table or as a
// table row. compression and saving are filled for delimited text only. The strings are copies,
// because the buffer they are formatted in is reused.
struct BackupRowTexts {
    std::string job, marks, status, client, agent, instance, backupSet, level, size, compression, media, saving,
        transferred, throughput;
};
}  // namespace

// Runs the section: finds the selection's job, lets jobFragments call the lambda for each fetched
// row, and turns the outcome into a GEN_REP_ code. In the table layout the lambda opens the table
// on the first job and adds one row per job; in the condensed layout each job gets its own closed
// table.
int genReportsJobHistory::getBkpJobInfo() {
    static const char* const fn = "genReportsJobHistory::getBkpJobInfo";
    EvDebug log;
    const uint64_t flags = getReportFlags();
    const bool text = isTextCode();
    const bool condensed = getFormat() == 3;
    const bool clean = cleanTextReport();
    // The schedule name is an extra field of delimited text only. The header and the row both test
    // this value and must go on doing so together.
    const bool schedule = text && regFlag("bIncludeTimeZnInTxt") > 0;
    const bool descriptions = entityDescriptionsOn();

    int reportJob = 0;
    // Nothing has been written yet, so failing here leaves no open table behind.
    if (!selectionJobId(fn, "RptBkpHistoryInfo", reportJob)) return GEN_REP_FAILURE;

    RptBkpHistoryInfo rec(nullptr);
    bool tableOpen = false;
    int externalCell = -1;
    const jobhistrows::SectionRun run =
        jobhistrows::jobFragments(rec, reportJob, [&](const RptBkpHistoryInfo_t& r) {
            // Remembers the last cell found to be external, and the next line compares the row
            // with it. With cell 5 external, a row from cell 5 sets the value and is external; a
            // following row from cell 2 leaves it at 5 and is not.
            if (isExternalHivecellByHivecellId(r.o_hivecellId)) externalCell = r.o_hivecellId;
            const bool external = r.o_hivecellId == externalCell;

            BackupRowTexts t;
            t.job = std::to_string(static_cast<long long>(r.o_jobId));
            // Jobs of cells above 2 carry the cell's name: job 1234 of a cell named east reads
            // 1234(east).
            if (r.o_hivecellId > 2) t.job += "(" + std::string(r.o_cellName) + ")";
            if (r.o_initFrom == 3) addSymbol(t.marks, "* ");
            if (external) addSymbol(t.marks, locText(0x3D0009A4).c_str());
            if (r.o_opType == 43) addSymbol(t.marks, "1");
            {
                char buffer[1024] = "";
                // Status 0 stands for a job without a final status, so its running state is shown
                // instead. The colour and the end time make the same distinction.
                if (r.o_status != 0)
                    fillStatus(r.o_status, buffer, sizeof buffer, false, !text);
                else
                    fillRunningState(r.o_state, buffer, sizeof buffer, false);
                t.status = buffer;
            }
            t.client = r.o_clientName;
            if (r.o_clientOwnersList && *r.o_clientOwnersList)
                t.client += "(" + std::string(r.o_clientOwnersList) + ")";
            // Shared by several calls below. Each result is copied into a string of t before the
            // next call overwrites the buffer.
            char buffer[1024];
            t.agent = getAppTypeName(buffer, sizeof buffer, r.o_appTypeName);
            t.instance = bkpInstanceText(r);
            t.backupSet = getBackupSetName(buffer, sizeof buffer, r.o_backupSetName,
                                           static_cast<unsigned long long>(r.o_appType));
            getAdvBkpLevel(buffer, sizeof buffer, static_cast<unsigned long long>(r.o_bkpLevel),
                           static_cast<unsigned long long>(r.o_appType),
                           static_cast<unsigned long long>(r.o_attributes), r.o_opType);
            t.level = buffer;
            getSizeOfApplication(r, t.size, t.compression);
            // An external domain's job has no application size of its own:
            // HTML shows N/A in its place, delimited text writes the size
            // field and N/A as the compression.
            if (external) (text ? t.compression : t.size) = locText(kNotAvailable);
            // Delimited text: the saving is a field of its own.
            t.media = getSizeOnMedia(r, text ? &t.saving : nullptr);
            t.transferred = getSizeStr(buffer, r.o_transferredDataSize, sizeCellUnit());
            t.throughput = bkpThroughputText(r);

            const std::string colour = text ? std::string() : getStatusColor(r);
            // Points into colour, which therefore has to live until the last cell of this job is
            // written. Delimited text passes an empty colour.
            const char* c = colour.c_str();
            // A job that still has status 0 has no end time, so the cell shows its current phase.
            auto endTime = [&](const char* cellColour) {
                if (r.o_status != 0)
                    insertTime(r.o_servEndDate, cellColour, "LEFT", 1, 1);
                else
                    insertData(r.o_currentPhaseName, cellColour, "LEFT", 1, 1);
            };

            // Returns before the shared table is opened. tableOpen stays false, so the endTable()
            // after the loop does not run on top of the one in here.
            if (condensed) {
                htmlStartTableCenter();
                // Starts a row and leaves it open: each use must be followed by a value cell and
                // endRow().
                auto label = [&](const htmlMarkup& caption) {
                    startRow(c);
                    insertData(caption, c, "LEFT", 1, 1, true, nullptr);
                };
                label(htmlMarkup::text(locText(0x3D000892) + "(" + locText(0x3D000065) + ")"));
                insertData(jobStatusMarkup(t.job, t.marks, t.status), c, "LEFT", 1, 1, false, nullptr);
                endRow();
                insertCondensedRowMsgid(0x3D000088, t.client.c_str(), c, "LEFT", "LEFT", 1);
                insertCondensedRowMsgid(0x3D000089, t.agent.c_str(), c, "LEFT", "LEFT", 1);
                insertCondensedRowMsgid(0x3D00008B, t.instance.c_str(), c, "LEFT", "LEFT", 1);
                insertCondensedRowMsgid(0x3D00008C, t.backupSet.c_str(), c, "LEFT", "LEFT", 1);
                insertCondensedRowMsgid(0x3D00008D, r.o_subClientName, c, "LEFT", "LEFT", 1);
                insertCondensedRowMsgid(0x3D00007E, t.level.c_str(), c, "LEFT", "LEFT", 1);
                label(htmlMarkup::text(locText(0x3D000081)));
                insertTime(r.o_servStartDate, c, "LEFT", 1, 1);
                endRow();
                label(htmlMarkup::text(locText(0x3D00008E)));
                endTime(c);
                endRow();
                const std::string sizeCaption = getSizeColCondensed(0x3D00073F);
                label(htmlMarkup::raw(sizeCaption, sizeCaption));
                insertData(t.size.c_str(), c, "RIGHT", 1, 1);
                endRow();
                htmlMarkup mediaCaption = htmlMarkup::text(locText(0x3D000741));
                mediaCaption.appendRaw(m_lineBreak ? m_lineBreak : "<BR>", " ").appendText(locText(0x3D000A7D));
                label(mediaCaption);
                insertData(mediaMarkup(t.media, m_lineBreak), c, "RIGHT", 1, 1, false, nullptr);
                endRow();
                const std::string transferCaption = getSizeColCondensed(0x3D0004F2);
                label(htmlMarkup::raw(transferCaption, transferCaption));
                insertData(t.transferred.c_str(), c, "RIGHT", 1, 1);
                endRow();
                insertCondensedRowMsgid((flags & kThroughputInMBBit) ? 0x3D000087 : 0x3D000086, t.throughput.c_str(), c,
                                        "LEFT", "LEFT", 1);
                insertCondensedRowMsgid(0x3D00027D, userLoginAsSeen(r.o_userName, "genReportsJobHistory").c_str(), c,
                                        "LEFT", "LEFT", 1);
                endTable();
                return true;
            }

            // The header waits for the first job, so a selection without jobs leaves no empty
            // table.
            if (!tableOpen) {
                if (!clean) {
                    insertTableTitle(0x3D0008AB, kBackupSpan);
                    startRow(nullptr);
                } else {
                    startTable();
                }
                insertTableHeaderParenth2(0x3D000892, 0x3D000065, 1, 1);
                if (schedule) insertTableHeader(0x3D00093Eu, 1, 1);
                for (uint32_t id : {0x3D000088u, 0x3D000089u, 0x3D00008Bu, 0x3D00008Cu, 0x3D00008Du, 0x3D00007Eu,
                                    0x3D000081u, 0x3D00008Eu})
                    insertTableHeader(id, 1, 1);
                if (text) {
                    // getSizeColCondensed does not accept this id. It works here because
                    // insertSizeColHeader builds the delimited text caption on its own.
                    insertSizeColHeader(0x3D00077A);
                    insertTableHeader(0x3D0009A8u, 1, 1);
                } else {
                    insertSizeColHeader(0x3D00073F);
                }
                if (text) {
                    // Size and saving: two fields, each with its caption.
                    insertTableHeader(0x3D000741u, 1, 1);
                    insertTableHeader(0x3D000A7Du, 1, 1);
                } else {
                    htmlMarkup media = htmlMarkup::text(locText(0x3D000741));
                    media.appendRaw(m_lineBreak ? m_lineBreak : "<BR>", "");
                    media.appendText(locText(0x3D000A7D));
                    insertTableHeader(media, 1, 1);
                }
                insertSizeColHeader(0x3D0004F2);
                insertTableHeader((flags & kThroughputInMBBit) ? 0x3D000087u : 0x3D000086u, 1, 1);
                insertTableHeader(0x3D00027Du, 1, 1);
                if (text) {
                    // Collected in array order. insertJobExtrasHeaders decides whether the entity
                    // captions are written at all.
                    std::vector<uint32_t> captions;
                    for (const EntityDescription& d : kEntityDescriptions) captions.push_back(d.captionId);
                    insertJobExtrasHeaders(captions);
                }
                // Delimited text: the first job's line start ends the header line.
                if (!text) endRow();
                tableOpen = true;
            }

            startRow(c);
            if (text) {
                // Delimited text puts the marks right behind the number in one field and gives the
                // status the next field; HTML stacks all three in one cell.
                insertData((t.job + t.marks).c_str(), c, "CENTER", 1, 1);
                insertData(t.status.c_str(), c, "CENTER", 1, 1);
                if (schedule) insertData(r.o_schedName, c, "LEFT", 1, 1);
            } else {
                insertData(jobStatusMarkup(t.job, t.marks, t.status), c, "CENTER", 1, 1, false, nullptr);
            }
            insertData(t.client.c_str(), c, "LEFT", 1, 1);
            insertData(t.agent.c_str(), c, "LEFT", 1, 1);
            insertData(t.instance.c_str(), c, "LEFT", 1, 1);
            insertData(t.backupSet.c_str(), c, "LEFT", 1, 1);
            insertData(r.o_subClientName, c, "LEFT", 1, 1);
            insertData(t.level.c_str(), c, "LEFT", 1, 1);
            insertTime(r.o_servStartDate, c, "LEFT", 1, 1);
            endTime(c);
            insertData(t.size.c_str(), c, "RIGHT", 1, 1);
            if (text) insertData(t.compression.c_str(), c, "RIGHT", 1, 1);
            if (text) {
                insertData(t.media.c_str(), c, "RIGHT", 1, 1);
                insertData(t.saving.c_str(), c, "RIGHT", 1, 1);
            } else {
                insertData(mediaMarkup(t.media, m_lineBreak), c, "RIGHT", 1, 1, false, nullptr);
            }
            insertData(t.transferred.c_str(), c, "RIGHT", 1, 1);
            insertData(t.throughput.c_str(), c, "LEFT", 1, 1);
            insertData(userLoginAsSeen(r.o_userName, "genReportsJobHistory").c_str(), c, "LEFT", 1, 1);
            // In HTML the row must be closed before the extras, which are rows of their own. In
            // delimited text the extras are further fields of the same line, so it stays open.
            if (!text) endRow();

            // Extra rows (fields in delimited text).
            JobExtras extras;
            // The texts are passed as the row's own pointers, so extras must be used up before the
            // next row is fetched.
            extras.jobId = r.o_jobId;
            extras.status = r.o_status;
            extras.failReason = r.o_failReason;
            extras.jobDescription = r.o_jobDescription;
            extras.external = external;
            if (descriptions)
                for (const EntityDescription& d : kEntityDescriptions)
                    extras.entityDescriptions.emplace_back(d.captionId, r.*(d.text));
            insertJobExtras(extras, c, kBackupSpan);
            // Delimited text: the next job's line start, or the table's end,
            // ends the line (an end here would leave a blank line under it).
            if (!text) {
                // An external job gets no options row.
                if (!external) getOptionsList(r, c, kBackupSpan);
            }
            return true;
        });
    const int rc = run.rc;
    const int jobRows = run.written;
    const bool stopped = run.stopped;

    // The table is ended on every way out.
    if (tableOpen) endTable();
    // Tested before the row count: an error after some jobs were written is still reported as a
    // database error, although those rows remain in the report.
    if (rc != 0) {
        log.debugLvl(6, fn, "Error fetching backup history list for [%s]. Error [%s]", "", rec.getErrorStr(rc));
        return GEN_REP_DB_ERROR;
    }
    if (jobRows == 0) {
        // A run that was stopped also ends with no data, but the message that no jobs were found
        // is kept out of the log, since the search did not finish.
        if (!stopped) log.debugLvl(6, fn, "No backup history jobs found for [%s]", "");
        return GEN_REP_NO_DATA;
    }
    return GEN_REP_SUCCESS;
}
