// The administrative job-history query over the demo rows (see
// YVHistoryClient.h).
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "EvDebug.h"
#include "../PlatformQuery.h"
#include "YVHistoryClient.h"

using platformdb::forEachRow;
using platformdb::OwnedText;
using platformdb::TableQuery;

// Runs the administrative job-history query and turns its rows into job and attempt records. init
// stores the focus and refuses an empty one. Both fetchAdminHistory forms clear the earlier
// results and go through runQuery, which builds the where clause from the filters that are set and
// walks the job view row by row. toJob converts a row, and readEntries adds its entry list when
// the row announces one. For the attempts query type the attempts of the one job follow in
// m_attempts. A failed read sets m_lastError and empties both result lists.
bool YVHistoryClient::init(const std::string& focus) {
    if (focus.empty()) return false;
    m_focus = focus;
    return true;
}

namespace {

// Numbers are read as 64-bit values and narrowed where the row keeps 32 bits
// (the demo rows hold values that fit).
#define ADMREQ_NUMBERS(N)                                                                                         \
    N(jobId)                                                                                                      \
    N(hiveCellId)                                                                                                 \
    N(opType)                                                                                                     \
    N(status)                                                                                                     \
    N(startTime) N(endTime) N(storagePolicyId) N(copyId) N(agingA) N(agingB) N(value5757) N(subKind) N(value5761) \
        N(count1) N(count2) N(count3) N(count4) N(count5) N(value4302) N(inventoryType) N(libraryId) N(value2754) \
            N(value5767) N(value5768) N(value2775) N(value2777) N(value2779) N(indexCount1) N(indexCount2)        \
                N(indexCount3) N(indexCount4) N(entityId) N(entityValueA) N(entityValueB) N(appId) N(value9067)   \
                    N(nameCode) N(value9483) N(id9569) N(id9702) N(id9701) N(id2012) N(entryCount)
// Each name serves as struct member, column name and select-list entry at once. A name added to
// either list therefore reaches JobRow, kJobColumns and the query together, while toJob has to be
// extended by hand.
#define ADMREQ_TEXTS(T)                                                                                   \
    T(storagePolicyName)                                                                                  \
    T(copyName)                                                                                           \
    T(text5760)                                                                                           \
    T(text7322)                                                                                           \
    T(text11138) T(libraryName) T(text4303) T(text2758) T(entityName) T(text2071) T(text2407) T(text9492) \
        T(detailsXml) T(text16035) T(text9569) T(text9702) T(text9701) T(text2012) T(text2013)

struct JobRow {
// Numbers start at 0 and texts at null, so a fresh row holds no indeterminate value.
#define ADMREQ_NUMBER_FIELD(name) long long name = 0;
#define ADMREQ_TEXT_FIELD(name) OwnedText name;
    ADMREQ_NUMBERS(ADMREQ_NUMBER_FIELD)
    ADMREQ_TEXTS(ADMREQ_TEXT_FIELD)
};

// #name turns the member name into the column name, so jobId yields {"jobId", 'b', 0,
// offsetof(JobRow, jobId)}. The trailing comma lets the expansions follow one another in the
// array.
#define ADMREQ_NUMBER_DESC(name) {#name, 'b', 0, offsetof(JobRow, name)},
#define ADMREQ_TEXT_DESC(name) {#name, 's', 0, offsetof(JobRow, name)},
const DBColumnDesc kJobColumns[] = {ADMREQ_NUMBERS(ADMREQ_NUMBER_DESC) ADMREQ_TEXTS(ADMREQ_TEXT_DESC)};
// Taken from the array itself, so it follows any change of the two lists.
constexpr int kJobColumnCount = static_cast<int>(sizeof(kJobColumns) / sizeof(kJobColumns[0]));

// Walks kJobColumns, which ties the select list to the order of the row layout. The separator is
// left out before the first name, so the text starts "jobId, hiveCellId, opType".
std::string jobColumnList() {
    std::string list;
    for (const DBColumnDesc& c : kJobColumns) {
        if (!list.empty()) list += ", ";
        list += c.name;
    }
    return list;
}

// Copies the texts into strings of their own because the row is reused for the next record; str()
// turns a null text into an empty string.
JMNWAdminHist90 toJob(const JobRow& r) {
    JMNWAdminHist90 j;
    j.jobId = r.jobId;
    j.hiveCellId = static_cast<int32_t>(r.hiveCellId);
    j.opType = r.opType;
    j.status = r.status;
    j.startTime = r.startTime;
    j.endTime = r.endTime;
    j.storagePolicyId = r.storagePolicyId;
    j.storagePolicyName = r.storagePolicyName.str();
    j.copyId = r.copyId;
    j.copyName = r.copyName.str();
    j.agingA = r.agingA;
    j.agingB = r.agingB;
    j.value5757 = r.value5757;
    j.subKind = r.subKind;
    j.text5760 = r.text5760.str();
    j.text7322 = r.text7322.str();
    j.text11138 = r.text11138.str();
    j.value5761 = r.value5761;
    j.count1 = r.count1;
    j.count2 = r.count2;
    j.count3 = r.count3;
    j.count4 = r.count4;
    j.count5 = r.count5;
    j.value4302 = static_cast<int32_t>(r.value4302);
    j.inventoryType = static_cast<int32_t>(r.inventoryType);
    j.libraryId = static_cast<int32_t>(r.libraryId);
    j.libraryName = r.libraryName.str();
    j.text4303 = r.text4303.str();
    j.text2758 = r.text2758.str();
    j.value2754 = r.value2754;
    // The count serves only as a flag; runQuery uses it to skip the entry query for jobs without
    // entries.
    j.hasEntryList = r.entryCount > 0;
    j.value5767 = static_cast<int32_t>(r.value5767);
    j.value5768 = static_cast<int32_t>(r.value5768);
    j.value2775 = r.value2775;
    j.value2777 = r.value2777;
    j.value2779 = r.value2779;
    j.indexCount1 = r.indexCount1;
    j.indexCount2 = r.indexCount2;
    j.indexCount3 = r.indexCount3;
    j.indexCount4 = r.indexCount4;
    j.entityId = static_cast<int32_t>(r.entityId);
    j.entityName = r.entityName.str();
    j.entityValueA = r.entityValueA;
    j.entityValueB = static_cast<int32_t>(r.entityValueB);
    j.text2071 = r.text2071.str();
    j.text2407 = r.text2407.str();
    j.text9492 = r.text9492.str();
    j.detailsXml = r.detailsXml.str();
    j.appId = static_cast<int32_t>(r.appId);
    j.value9067 = static_cast<int32_t>(r.value9067);
    j.nameCode = static_cast<int32_t>(r.nameCode);
    j.text16035 = r.text16035.str();
    j.value9483 = r.value9483;
    j.id9569 = static_cast<int32_t>(r.id9569);
    j.text9569 = r.text9569.str();
    j.id9702 = static_cast<int32_t>(r.id9702);
    j.text9702 = r.text9702.str();
    j.id9701 = static_cast<int32_t>(r.id9701);
    j.text9701 = r.text9701.str();
    j.id2012 = static_cast<int32_t>(r.id2012);
    j.text2012 = r.text2012.str();
    j.text2013 = r.text2013.str();
    return j;
}

// Members are found by offset, so a text may stand between the numbers. The order that counts is
// the one shared by kEntryColumns and the select list in readEntries.
struct EntryRow {
    long long first = 0;
    OwnedText text;
    long long second = 0;
    long long third = 0;
};
const DBColumnDesc kEntryColumns[] = {{"firstValue", 'b', 0, offsetof(EntryRow, first)},
                                      {"entryText", 's', 0, offsetof(EntryRow, text)},
                                      {"secondValue", 'b', 0, offsetof(EntryRow, second)},
                                      {"thirdValue", 'b', 0, offsetof(EntryRow, third)}};

struct AttemptRow {
    long long attempt = 0;
    long long phaseId = 0;
    OwnedText phaseName;
    long long status = 0;
    long long startTime = 0;
    long long endTime = 0;
    long long value2759 = 0;
    OwnedText reason;
};
// The entries follow the select list in runQuery, which also passes their count, 8, as a literal;
// both need changing along with this table.
const DBColumnDesc kAttemptColumns[] = {
    {"attempt", 'b', 0, offsetof(AttemptRow, attempt)},     {"phaseId", 'b', 0, offsetof(AttemptRow, phaseId)},
    {"phaseName", 's', 0, offsetof(AttemptRow, phaseName)}, {"status", 'b', 0, offsetof(AttemptRow, status)},
    {"startTime", 'b', 0, offsetof(AttemptRow, startTime)}, {"endTime", 'b', 0, offsetof(AttemptRow, endTime)},
    {"value2759", 'b', 0, offsetof(AttemptRow, value2759)}, {"reason", 's', 0, offsetof(AttemptRow, reason)}};

// Appends to job.entries in seq order and returns 0 or the database code. Entries read before a
// failure stay in the job, which runQuery then withholds from the caller.
int readEntries(JMNWAdminHist90& job) {
    EntryRow row;
    TableQuery q("RptAdminReqJobEntry", "firstValue, entryText, secondValue, thirdValue", kEntryColumns, 4, &row);
    q.setWhere("jobId = ?");
    q.setWhereValues({DBBindValue::ofInt(job.jobId)});
    q.setOrderBy("seq");
    return forEachRow(q, &row, [&] {
        // The values are matched by position, so they must follow the member order of the entry
        // type.
        job.entries.push_back({row.first, row.text.str(), row.second, row.third});
        return true;
    });
}

}  // namespace

int YVAdminHistRepClnt::fetchAdminHistory() {
    m_jobs.clear();
    m_attempts.clear();
    return runQuery([this](JMNWAdminHist90& job) {
        // The job can be moved from because runQuery does not touch it after this call.
        m_jobs.push_back(std::move(job));
        return true;
    });
}

// Hands the jobs straight to the caller, so m_jobs stays empty however the query ends. Returning
// false from the callback ends the walk early.
int YVAdminHistRepClnt::fetchAdminHistory(const std::function<bool(JMNWAdminHist90&)>& each) {
    m_jobs.clear();
    m_attempts.clear();
    return runQuery(each);
}

// Returns 1 for success and 0 for failure, unlike the database codes it works with, where 0 is
// success. An unknown query type also gives 0 but leaves m_lastError at 0.
int YVAdminHistRepClnt::runQuery(const std::function<bool(JMNWAdminHist90&)>& each) {
    static const char* const fn = "YVAdminHistRepClnt::fetchAdminHistory";
    m_lastError = 0;
    if (m_queryType != kQueryDetails && m_queryType != kQueryAttempts) {
        EvDebug().error(fn, "Unknown query type [%d].", m_queryType);
        return 0;
    }
    // Attempts belong to one job; without a job id the result is an empty success instead of a
    // query over all jobs.
    if (m_queryType == kQueryAttempts && getJobID() == 0) return 1;

    JobRow row;
    // Static, so the list is built once and the pointer given to the query stays valid.
    static const std::string columns = jobColumnList();
    TableQuery q("RptAdminReqJobView", columns.c_str(), kJobColumns, kJobColumnCount, &row);
    // The always-true start lets each added clause begin with AND. Job 42 alone gives "1 = 1 AND
    // jobId = ?" with 42 bound.
    std::string where = "1 = 1";
    std::vector<DBBindValue> values;
    auto add = [&](const char* clause, int64_t value) {
        where += " AND ";
        where += clause;
        // Clause and value are added together, which keeps the placeholders and the bound values
        // in the same order.
        values.push_back(DBBindValue::ofInt(value));
    };
    if (getJobID() != 0) add("jobId = ?", getJobID());
    // These filters apply to the details query only; a zero leaves a filter out.
    if (m_queryType == kQueryDetails) {
        if (getJobIdRange_f() != 0) add("jobId >= ?", getJobIdRange_f());
        if (getJobIdRange_t() != 0) add("jobId <= ?", getJobIdRange_t());
        // Both bounds test the start time, the upper one exclusively: 100 to 200 takes a job
        // started at 199 but not one started at 200, so adjoining windows share no job.
        if (getStartTime() != 0) add("startTime >= ?", getStartTime());
        if (getEndTime() != 0) add("startTime < ?", getEndTime());
        if (m_opType != 0) add("opType = ?", m_opType);
        if (getStoragepolicyId() != 0) add("storagePolicyId = ?", getStoragepolicyId());
    }
    // The text goes in as the argument of %s so that it is not itself read as a format.
    q.setWhere("%s", where.c_str());
    q.setWhereValues(values);
    q.setOrderBy("jobId");
    // Together with the order by jobId, the limit keeps the lowest job ids.
    if (m_queryType == kQueryDetails && m_rows > 0) q.setTop(m_rows);

    // One row at a time: its entry list is read while the job cursor stays
    // open, then the row goes to the caller.
    int entriesRc = 0;
    int rc = forEachRow(q, &row, [&] {
        JMNWAdminHist90 job = toJob(row);
        if (job.hasEntryList) entriesRc = readEntries(job);
        // A failed entry read ends the walk before the incomplete job reaches the caller.
        return entriesRc == 0 && each(job);
    });
    // Stopping from inside the callback need not show in rc, so the entry error is carried over
    // here.
    if (rc == 0) rc = entriesRc;
    if (rc == 0 && m_queryType == kQueryAttempts) {
        AttemptRow a;
        TableQuery aq("RptAdminReqAttempt",
                      "attempt, phaseId, phaseName, status, startTime, endTime, value2759, reason", kAttemptColumns, 8,
                      &a);
        aq.setWhere("jobId = ?");
        aq.setWhereValues({DBBindValue::ofInt(getJobID())});
        aq.setOrderBy("attempt");
        rc = forEachRow(aq, &a, [&] {
            JMNWAdminAttemptHist h;
            h.value4164 = a.attempt;
            h.id5763 = a.phaseId;
            h.text5763 = a.phaseName.str();
            h.status = a.status;
            h.startTime = a.startTime;
            h.endTime = a.endTime;
            // A start of 100 and an end of 160 give 60; an end of 0, or one before the start,
            // gives 0 instead of a negative duration.
            h.duration = a.endTime > a.startTime ? a.endTime - a.startTime : 0;
            h.value2759 = a.value2759;
            h.text4303 = a.reason.str();
            m_attempts.push_back(std::move(h));
            return true;
        });
    }
    // Partial results are dropped here, but jobs already passed to a caller's function cannot be
    // recalled.
    if (rc != 0) {
        EvDebug().error(fn, "The administrative job history could not be read. Error [%d].", rc);
        m_lastError = rc;
        m_jobs.clear();
        m_attempts.clear();
        return 0;
    }
    return 1;
}
