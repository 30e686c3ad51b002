// Archive manager client over the demo tables (see ArchiveManagerHS.h).
#include "ArchiveManagerHS.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

#include "../PlatformQuery.h"
#include "DBtable.h"

using platformdb::OwnedText;
using platformdb::TableQuery;

// Reads uncopied media, selective-copy rules, job lists and copy roles from the database into the
// caller's objects. The job lists share one path: JobFilter builds the where text and its bound
// values, readJobs walks the view rpt_jc_jobs, and a fill function turns each row into a list
// element. The get calls for jobs collect the elements through holdJobs and append them after a
// complete read, whereas the forEach calls pass them one by one to the caller's function. Names
// and, for a single copy, the side lists are read before the first job.
int ArchiveManagerHS::getUncopiedMedia(int policyId, int /*flags*/, GetUncopiedMediaListRet_t* reply) {
    if (!reply) return 0;
    struct Row {
        long long copyNumber = 0, jobs = 0, bytes = 0;
        OwnedText media, library, group, policy, copy;
    } row;
    static const DBColumnDesc cols[] = {
        {"copyNumber", 'b', 0, offsetof(Row, copyNumber)}, {"numJobs", 'b', 0, offsetof(Row, jobs)},
        {"dataSize", 'b', 0, offsetof(Row, bytes)},        {"mediaName", 's', 0, offsetof(Row, media)},
        {"libraryName", 's', 0, offsetof(Row, library)},   {"mediaGroup", 's', 0, offsetof(Row, group)},
        {"policyName", 's', 0, offsetof(Row, policy)},     {"copyName", 's', 0, offsetof(Row, copy)}};
    TableQuery q("rpt_uncopied_media",
                 "copyNumber, numJobs, dataSize, mediaName, libraryName, mediaGroup, policyName, copyName", cols, 8,
                 &row);
    q.setWhere("archGroupId = ?");
    q.setWhereValues({DBBindValue::ofInt(policyId)});
    // Sorting by copy keeps the rows of one copy together, which the per-stream sums below rely
    // on.
    q.setOrderBy("copyId, mediaId");
    // Rows are gathered in local lists, so a read that fails halfway leaves the reply untouched.
    std::list<GetMediaListByJobCopyEl_t> media;
    std::list<UncopiedBytesPerStreamEl_t> streams;
    const int rc = platformdb::forEachRow(q, &row, [&] {
        GetMediaListByJobCopyEl_t el;
        el.numJobs = static_cast<int32_t>(row.jobs);
        el.dataSize = row.bytes;
        el.mediaName = row.media.str();
        el.libraryName = row.library.str();
        el.mediaGroup = row.group.str();
        el.storagePolicyName = row.policy.str();
        el.copyName = row.copy.str();
        media.push_back(std::move(el));
        // Only the last stream is compared, so a new element starts whenever the copy number
        // changes. Rows with copy numbers 1, 1, 2 and sizes 10, 20, 5 give the sums 30 and 5.
        if (streams.empty() || streams.back().streamNumber != static_cast<int32_t>(row.copyNumber))
            streams.push_back({static_cast<int32_t>(row.copyNumber), 0});
        streams.back().uncopiedBytes += row.bytes;
        return true;
    });
    if (rc != 0) return rc;
    // splice hangs the nodes behind what the reply already holds without copying an element.
    reply->bytesPerStream.splice(reply->bytesPerStream.end(), streams);
    reply->mediaList.splice(reply->mediaList.end(), media);
    return 0;
}

// Loads rule and day for m_copyId and keeps them in the object. A copy without a rule is no error:
// it gives 0 and leaves the rule at 0.
int AMSelectiveCopy::lookupSelectiveCopy() {
    struct Row {
        long long rule = 0, day = 0;
    } row;
    static const DBColumnDesc cols[] = {{"rule", 'b', 0, offsetof(Row, rule)},
                                       {"dayNumber", 'b', 0, offsetof(Row, day)}};
    TableQuery q("RptSpSelectiveRule", "rule, dayNumber", cols, 2, &row);
    q.setWhere("copyId = ?");
    q.setWhereValues({DBBindValue::ofInt(m_copyId)});
    const int rc = platformdb::readOne(q, &row);
    // Set even when the read failed, so getString returns the remembered error instead of querying
    // again.
    m_loaded = true;
    // Cleared before the result is looked at, so a repeated lookup cannot leave an earlier rule
    // standing.
    m_rule = 0;
    m_dayNumber = 0;
    if (rc == 0) {
        m_rule = static_cast<int>(row.rule);
        m_dayNumber = static_cast<int>(row.day);
    }
    m_lookupResult = rc == DB_NO_DATA ? 0 : rc;
    return m_lookupResult;
}

// Appends the rule's description to text without clearing it first, and leaves text alone on an
// error. Rule 2 with day 1 and flag 0x1000 adds "Last full backup of each week, weeks starting on
// Monday".
int AMSelectiveCopy::getString(std::string& text, int copyFlags) {
    // The first call triggers the lookup; later calls work from the stored rule.
    if (!m_loaded) lookupSelectiveCopy();
    if (m_lookupResult != 0) return m_lookupResult;
    static const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    const char* which = (copyFlags & 0x1000) != 0 ? "Last" : "First";
    switch (m_rule) {
        case 1: text += "All full backups"; break;
        case 2:
            text += std::string(which) + " full backup of each week";
            // The range check protects the index into the seven names of kDays; a day outside it
            // only drops the weekday part.
            if (m_dayNumber >= 0 && m_dayNumber <= 6) text += std::string(", weeks starting on ") + kDays[m_dayNumber];
            break;
        case 3:
            text += std::string(which) + " full backup of each month";
            // Days of the month count from 1, so a 0 means no start day is mentioned.
            if (m_dayNumber >= 1 && m_dayNumber <= 31)
                text += ", months starting on day " + std::to_string(m_dayNumber);
            break;
        case 4: text += std::string(which) + " full backup of each quarter"; break;
        case 5: text += std::string(which) + " full backup of each half year"; break;
        case 6: text += std::string(which) + " full backup of each year"; break;
        // Rule 0, the state without a stored rule, lands here with the unknown rules: nothing is
        // appended and the result is still 0.
        default: break;
    }
    return 0;
}

// ---- job lists ----------------------------------------------------------------

namespace {

// One job of a copy as the view rpt_jc_jobs gives it.
struct JobRow {
    // The defaults matter little once a row is read, but the member names do: JOB_COL uses them as
    // column names too.
    long long jobId = 0, hiveCellId = 0, copyId = 0, clientId = 0;
    OwnedText clientName;
    long long appTypeId = 0;
    OwnedText appTypeName, backupSetName, subclientName, instanceName;
    long long startTime = 0, endTime = 0, opType = 0, bkpLevel = 0, firstCount = 0, secondCount = 0;
    long long appSize = 0, compSize = 0, dataState = 0, verifyStatus = 0, verifyTime = 0, retainTime = 0;
    long long agedTime = 0, copyTime = 0, marker = 0, jobFlags = 0, auxCopyState = 0, attributes = 0;
    OwnedText note;
    long long sizeOnMedia = 0, transferred = 0;
};

// JOB_COL(jobId, 'b') becomes {"jobId", 'b', 0, offsetof(JobRow, jobId)}, so a member cannot be
// renamed without renaming the view's column.
#define JOB_COL(name, kind) {#name, kind, 0, offsetof(JobRow, name)}
const DBColumnDesc kJobCols[] = {
    JOB_COL(jobId, 'b'),        JOB_COL(hiveCellId, 'b'),    JOB_COL(copyId, 'b'),       JOB_COL(clientId, 'b'),
    JOB_COL(clientName, 's'),   JOB_COL(appTypeId, 'b'),     JOB_COL(appTypeName, 's'),  JOB_COL(backupSetName, 's'),
    JOB_COL(subclientName, 's'), JOB_COL(instanceName, 's'), JOB_COL(startTime, 'b'),    JOB_COL(endTime, 'b'),
    JOB_COL(opType, 'b'),       JOB_COL(bkpLevel, 'b'),      JOB_COL(firstCount, 'b'),   JOB_COL(secondCount, 'b'),
    JOB_COL(appSize, 'b'),      JOB_COL(compSize, 'b'),      JOB_COL(dataState, 'b'),    JOB_COL(verifyStatus, 'b'),
    JOB_COL(verifyTime, 'b'),   JOB_COL(retainTime, 'b'),    JOB_COL(agedTime, 'b'),     JOB_COL(copyTime, 'b'),
    JOB_COL(marker, 'b'),       JOB_COL(jobFlags, 'b'),      JOB_COL(auxCopyState, 'b'), JOB_COL(attributes, 'b'),
    JOB_COL(note, 's'),         JOB_COL(sizeOnMedia, 'b'),   JOB_COL(transferred, 'b')};
#undef JOB_COL
constexpr int kJobColCount = static_cast<int>(sizeof(kJobCols) / sizeof(kJobCols[0]));
// Written by hand in the order of kJobCols. A new column has to be added to JobRow, kJobCols and
// this text at the same position in the last two, or values land in the wrong members.
const char* const kJobSelect =
    "jobId, hiveCellId, copyId, clientId, clientName, appTypeId, appTypeName, backupSetName, subclientName, "
    "instanceName, startTime, endTime, opType, bkpLevel, firstCount, secondCount, appSize, compSize, dataState, "
    "verifyStatus, verifyTime, retainTime, agedTime, copyTime, marker, jobFlags, auxCopyState, attributes, note, "
    "sizeOnMedia, transferred";

// The filters every job list shares, as a where text with bound values.
// Copy filter bits: 0x1 jobs on the copy (state 100 or above), 0x4 jobs
// still to copy, 0x8 jobs under a legal hold (attribute 0x10), 0x10 jobs of
// extended retention (attribute 0x1); several bits: any of them.
struct JobFilter {
    // The clauses and the bound values must grow in step, because the placeholders are matched to
    // values by position.
    std::string where;
    std::vector<DBBindValue> values;

    void add(const std::string& clause) { where += where.empty() ? clause : " AND " + clause; }
    // Appends to whatever the caller has added before, so a caller's own placeholder and value
    // come first. Options left at their neutral value add no clause.
    void common(long long from, long long to, long long aged, long long level, long long copyFilter,
                const std::vector<int32_t>& clients, int32_t userId) {
        if (from > 0) {
            add("startTime >= ?");
            values.push_back(DBBindValue::ofInt(from));
        }
        // The lower bound tests the start and this one the end, both inclusively. A window from
        // 100 to 200 takes a job running from 100 to 200 but not one running from 150 to 201.
        if (to > 0) {
            add("endTime <= ?");
            values.push_back(DBBindValue::ofInt(to));
        }
        // 0 asks for jobs not aged and 1 for aged ones; another value adds no clause and lists
        // both kinds.
        if (aged == 0) add("agedTime <= 0");
        if (aged == 1) add("agedTime > 0");
        // The level is a bit mask: 6 takes jobs of level 2 as well as level 4. -1 switches the
        // test off.
        if (level != -1) {
            add("(bkpLevel & ?) <> 0");
            values.push_back(DBBindValue::ofInt(level));
        }
        std::string any;
        // Places OR between the parts but not before the first one.
        auto orPart = [&](const char* part) { any += any.empty() ? part : std::string(" OR ") + part; };
        if (copyFilter & 0x1) orPart("dataState >= 100");
        if (copyFilter & 0x4) orPart("dataState < 100");
        if (copyFilter & 0x8) orPart("(attributes & 16) <> 0");
        if (copyFilter & 0x10) orPart("(attributes & 1) <> 0");
        // The parentheses are needed because AND binds tighter than OR. Filter 0x14 gives
        // "(dataState < 100 OR (attributes & 1) <> 0)"; without them the second part would bypass
        // the earlier clauses.
        if (!any.empty()) add("(" + any + ")");
        // An empty list means no restriction. Three clients give "clientId IN (?, ?, ?)" with the
        // ids bound in the same order.
        if (!clients.empty()) {
            std::string list;
            for (int32_t id : clients) {
                list += list.empty() ? "?" : ", ?";
                values.push_back(DBBindValue::ofInt(id));
            }
            add("clientId IN (" + list + ")");
        }
        // A user id of 0 or below leaves the visibility limit out, which is how streamPolicyJobs
        // calls this.
        if (userId > 0) {
            add("clientId IN (SELECT clientId FROM rpt_jc_client_visible WHERE userId = ?)");
            values.push_back(DBBindValue::ofInt(userId));
        }
    }
};

// Each order ends in hiveCellId and jobId, so jobs with the same client name or start time still
// come in a definite sequence. The code only selects a fixed text and never enters the query
// itself.
const char* orderFor(long long code) {
    switch (code) {
        case 1: return "clientName, hiveCellId, jobId";
        case 2: return "startTime, hiveCellId, jobId";
        default: return "hiveCellId, jobId";
    }
}

// Reads the jobs the filter selects, calling each(row) per job; each
// returns false to stop.
template <class Each>
int readJobs(JobFilter& filter, long long order, Each each) {
    // The same row is filled for every record, so its text pointers are good only during the
    // callback.
    JobRow row;
    TableQuery q("rpt_jc_jobs", kJobSelect, kJobCols, kJobColCount, &row);
    q.setWhere("%s", filter.where.c_str());
    q.setWhereValues(filter.values);
    q.setOrderBy(orderFor(order));
    return platformdb::forEachRow(q, &row, [&] { return each(row); });
}

// A text column into a reply's text, reusing the text's room (the stream
// fills one element again and again).
void setText(std::string& to, const OwnedText& from) {
    // A null column has to clear the target, or the reused element would show the text of the row
    // before.
    if (from.p)
        to.assign(from.p);
    else
        to.clear();
}

// The cell comes first and the job second, the reverse of the order in JobRow.
ArchiveJobId_t idOf(const JobRow& r) {
    return ArchiveJobId_t(static_cast<int32_t>(r.hiveCellId), static_cast<int32_t>(r.jobId));
}

// table becomes part of the query text and cannot be bound, so callers pass literals; the id is
// bound. An unknown id gives 0 and leaves name as it was.
int readName(const char* table, long long id, std::string& name) {
    struct Row {
        OwnedText name;
    } row;
    static const DBColumnDesc cols[] = {{"name", 's', 0, offsetof(Row, name)}};
    TableQuery q(table, "name", cols, 1, &row);
    q.setWhere("id = ?");
    q.setWhereValues({DBBindValue::ofInt(id)});
    const int rc = platformdb::readOne(q, &row);
    if (rc == 0) name = row.name.str();
    return rc == DB_NO_DATA ? 0 : rc;
}

// The side lists of a copy's jobs: media (when asked), destination copies
// and earlier verifications, each sorted by the job identity.
template <class Reply>
int readSideLists(long long copyId, bool withMedia, Reply* reply) {
    // The three lists are built locally and moved into the reply at the end, so a failure in one
    // of the reads leaves the reply's lists as they were.
    std::vector<JobMedia_t> media;
    if (withMedia) {
        struct Row {
            long long job = 0, cell = 0;
            OwnedText label;
        } row;
        static const DBColumnDesc cols[] = {{"jobId", 'b', 0, offsetof(Row, job)},
                                           {"hiveCellId", 'b', 0, offsetof(Row, cell)},
                                           {"barcode", 's', 0, offsetof(Row, label)}};
        // The media of the job history (RptJhMedia), where a job's media on
        // each copy are recorded.
        TableQuery q("RptJhJobMedia m JOIN RptJhMedia mm ON mm.id = m.mediaId",
                     "m.jobId AS jobId, m.hiveCellId AS hiveCellId, mm.barcode AS barcode", cols, 3, &row);
        q.setWhere("m.copyId = ?");
        q.setWhereValues({DBBindValue::ofInt(copyId)});
        // Cell before job, so that the media of one job stand next to each other.
        q.setOrderBy("m.hiveCellId, m.jobId, mm.barcode");
        const int rc = platformdb::forEachRow(q, &row, [&] {
            media.emplace_back(ArchiveJobId_t(static_cast<int32_t>(row.cell), static_cast<int32_t>(row.job)),
                               row.label.str());
            return true;
        });
        if (rc != 0) return rc;
    }
    std::vector<JobDestCopy_t> dest;
    {
        struct Row {
            long long job = 0, cell = 0;
            OwnedText name;
        } row;
        static const DBColumnDesc cols[] = {{"jobId", 'b', 0, offsetof(Row, job)},
                                           {"hiveCellId", 'b', 0, offsetof(Row, cell)},
                                           {"name", 's', 0, offsetof(Row, name)}};
        TableQuery q("RptJcDestCopy d JOIN archGroupCopy c ON c.id = d.destCopyId",
                     "d.jobId AS jobId, d.hiveCellId AS hiveCellId, c.name AS name", cols, 3, &row);
        q.setWhere("d.copyId = ?");
        q.setWhereValues({DBBindValue::ofInt(copyId)});
        // Sorted by cell and job first, so the destinations of one job are adjacent; destCopyId
        // fixes their sequence.
        q.setOrderBy("d.hiveCellId, d.jobId, d.destCopyId");
        const int rc = platformdb::forEachRow(q, &row, [&] {
            dest.push_back({ArchiveJobId_t(static_cast<int32_t>(row.cell), static_cast<int32_t>(row.job)),
                            row.name.str()});
            return true;
        });
        if (rc != 0) return rc;
    }
    std::vector<JobArchCheck_t> checks;
    {
        struct Row {
            long long job = 0, cell = 0, time = 0, status = 0;
        } row;
        static const DBColumnDesc cols[] = {
            {"jobId", 'b', 0, offsetof(Row, job)},
            {"hiveCellId", 'b', 0, offsetof(Row, cell)},
            {"verifyTime", 'b', 0, offsetof(Row, time)},
            {"verifyStatus", 'b', 0, offsetof(Row, status)}};
        TableQuery q("RptJcVerification", "jobId, hiveCellId, verifyTime, verifyStatus", cols, 4, &row);
        q.setWhere("copyId = ?");
        q.setWhereValues({DBBindValue::ofInt(copyId)});
        // Within a job the verifications run from the earliest to the latest.
        q.setOrderBy("hiveCellId, jobId, verifyTime");
        const int rc = platformdb::forEachRow(q, &row, [&] {
            checks.push_back({ArchiveJobId_t(static_cast<int32_t>(row.cell), static_cast<int32_t>(row.job)),
                              static_cast<int32_t>(row.time), static_cast<int32_t>(row.status)});
            return true;
        });
        if (rc != 0) return rc;
    }
    // Media are added to those already in the reply, while the two lists below replace their
    // predecessors.
    reply->mediaList.insert(reply->mediaList.end(), std::make_move_iterator(media.begin()),
                            std::make_move_iterator(media.end()));
    // The new media arrive sorted, but older entries may stand before them, so the joined list is
    // sorted again. The stable sort keeps equal entries in their sequence.
    std::stable_sort(reply->mediaList.begin(), reply->mediaList.end());
    reply->destCopyList = std::move(dest);
    reply->verifyList = std::move(checks);
    return 0;
}

template <class Reply>
int readNames(long long policyId, long long copyId, Reply* reply) {
    // The copy's name is read only if the policy's name could be. The policy name may thus be set
    // although an error is returned.
    int rc = readName("archGroup", policyId, reply->policyName);
    if (rc == 0) rc = readName("archGroupCopy", copyId, reply->copyName);
    return rc;
}

// The fields a policy's and a copy's job list element have alike (every
// field a row gives is set, so one element can be filled row after row).
template <class El>
void fillJob(El& el, const JobRow& r) {
    // El can be any element type with these members; fields that only one of the lists has are set
    // by fillPolicyJob or fillCopyJob.
    el.jobId = idOf(r);
    el.clientId = r.clientId;
    setText(el.clientName, r.clientName);
    el.appTypeId = r.appTypeId;
    setText(el.appTypeName, r.appTypeName);
    setText(el.backupSetName, r.backupSetName);
    setText(el.subclientName, r.subclientName);
    setText(el.instanceName, r.instanceName);
    el.startTime = r.startTime;
    el.endTime = r.endTime;
    el.opType = r.opType;
    el.backupLevel = r.bkpLevel;
    el.firstCount = r.firstCount;
    el.secondCount = r.secondCount;
    el.appSize = r.appSize;
    el.compressedSize = r.compSize;
    el.sizeOnMedia = r.sizeOnMedia;
    el.transferredSize = r.transferred;
    el.marker = r.marker;
    el.retainTime = r.retainTime;
    el.agedTime = r.agedTime;
}

void fillPolicyJob(BkpInfoListEl_t& el, const JobRow& r) {
    fillJob(el, r);
    // Verification flags: 0x100 verified (5), 0x80 verification failed
    // (4), 0x10 partly verified (3), 0x8 not verified (0).
    switch (r.verifyStatus) {
        case 5: el.verifyFlags = 0x100; break;
        case 4: el.verifyFlags = 0x80; break;
        case 3: el.verifyFlags = 0x10; break;
        case 0: el.verifyFlags = 0x8; break;
        // The explicit 0 is needed because the element is reused; otherwise an unknown status
        // would keep the flag of the job before.
        default: el.verifyFlags = 0; break;
    }
    el.verifyTime = r.verifyTime;
    el.stateCode = static_cast<int32_t>(r.dataState);
}

// Passes the verification status on as stored, whereas fillPolicyJob translates it into flags.
void fillCopyJob(JobInfoListEl_t& el, const JobRow& r) {
    fillJob(el, r);
    el.dataState = r.dataState;
    el.jobFlags = r.jobFlags;
    el.auxCopyState = static_cast<unsigned long long>(r.auxCopyState);
    el.verifyTime = r.verifyTime;
    el.verifyStatus = r.verifyStatus;
    setText(el.note, r.note);
    el.attributes = r.attributes;
    el.copyTime = r.copyTime;
}

// Does not go through fillJob, since this element carries joined names instead of separate ones.
void fillERJob(ERJobInfoEl_t& el, const JobRow& r) {
    el.jobId = idOf(r);
    el.startTime = r.startTime;
    el.endTime = r.endTime;
    el.dataState = r.dataState;
    el.backupLevel = r.bkpLevel;
    // setText replaces the former row's name before anything is appended. Client "alpha" with
    // subclient "docs" gives "alpha/docs", and without a subclient just "alpha".
    setText(el.firstName, r.clientName);
    if (r.subclientName.p && *r.subclientName.p) el.firstName.append("/").append(r.subclientName.p);
    setText(el.destination, r.appTypeName);
    // Built the same way from application type and backup set; a null or empty set adds no slash.
    if (r.backupSetName.p && *r.backupSetName.p) el.destination.append("/").append(r.backupSetName.p);
    el.jobFlags = r.jobFlags;
    el.auxCopyState = static_cast<unsigned long long>(r.auxCopyState);
    setText(el.note, r.note);
    el.attributes = r.attributes;
    el.appSize = r.appSize;
    el.sizeOnMedia = r.sizeOnMedia;
    el.verifyStatus = r.verifyStatus;
    el.marker = r.marker;
    el.retainTime = r.retainTime;
    el.copyTime = r.copyTime;
    el.agedTime = r.agedTime;
}

// The jobs of a whole policy, each filled into one element and handed to
// each; the policy's name first.
template <class Each>
int streamPolicyJobs(const GetJobListByPolicyArgs_t& args, GetJobListByPolicyRet_t* reply, Each each) {
    // A failed name read ends the call before any job is handed over.
    const int rc = readName("archGroup", args.archGroupId, reply->policyName);
    if (rc != 0) return rc;
    // A job of a policy is listed once, from the policy's primary copy.
    JobFilter f;
    f.add("copyId = (SELECT defaultCopy FROM archGroup WHERE id = ?)");
    // Bound before common() runs, because its placeholder stands first in the where text.
    f.values.push_back(DBBindValue::ofInt(args.archGroupId));
    // Of the copy filter only the extended-retention bit is let through: 0x15 becomes 0x10. The 0
    // for the user leaves out the visibility limit.
    f.common(args.fromTime, args.toTime, args.agedOption, args.backupLevel, args.copyFilter & 0x10, args.clientIds,
             0);
    // One element serves all rows, which saves new text buffers per job but obliges the callback
    // to copy what it keeps.
    BkpInfoListEl_t el;
    return readJobs(f, args.orderBy, [&](const JobRow& r) {
        fillPolicyJob(el, r);
        return each(el);
    });
}

// The jobs of one copy (the request's filter), each filled into one element
// and handed to each; the side lists and names first, so that a job's cells
// can look them up.
template <class El, class Reply, class Fill, class Each>
int streamCopyJobs(const GetJobListByAGCArgs_t& args, Reply* reply, Fill fill, Each each) {
    // These results are already in the reply if the job read fails later, so a filled side list
    // does not prove success.
    int rc = readSideLists(args.copyId, args.withMedia, reply);
    if (rc == 0) rc = readNames(args.archGroupId, args.copyId, reply);
    if (rc != 0) return rc;
    JobFilter f;
    f.add("copyId = ?");
    f.values.push_back(DBBindValue::ofInt(args.copyId));
    f.common(args.fromTime, args.toTime, args.agedOption, args.backupLevel, args.copyFilter, args.clientIds,
             args.userId);
    // El cannot be deduced from the arguments, so callers name it and must pass a fill function
    // that takes the same type.
    El el;
    return readJobs(f, args.orderBy, [&](const JobRow& r) {
        fill(el, r);
        return each(el);
    });
}

// A stream's jobs kept in the reply's job list, appended only when the
// whole list was read.
template <class List, class Stream>
int holdJobs(List& into, Stream stream) {
    List jobs;
    const int rc = stream([&](const typename List::value_type& el) {
        // A copy and not a move: the element belongs to the stream and is filled again for the
        // next row.
        jobs.push_back(el);
        return true;
    });
    // The collected jobs are discarded here, but names and side lists already written to the reply
    // remain.
    if (rc != 0) return rc;
    into.splice(into.end(), jobs);
    return 0;
}

}  // namespace

// Missing arguments give 0, the same as a successful call without jobs, and nothing is read.
int ArchiveManagerHS::getJobListByPolicy(GetJobListByPolicyArgs_t* args, GetJobListByPolicyRet_t* reply) {
    if (!args || !reply) return 0;
    return holdJobs(reply->jobList, [&](auto each) { return streamPolicyJobs(*args, reply, each); });
}

// Fills the side lists and both names besides the jobs; a call on a used reply appends to its job
// list.
int ArchiveManagerHS::getJobListByAGC(GetJobListByAGCArgs_t* args, GetJobListByAGCRet_t* reply) {
    if (!args || !reply) return 0;
    return holdJobs(reply->jobList,
                    [&](auto each) { return streamCopyJobs<JobInfoListEl_t>(*args, reply, fillCopyJob, each); });
}

// Takes the same request and filter as getJobListByAGC and differs in the element type and its
// fill function.
int ArchiveManagerHS::getERJobsByAGC(GetJobListByAGCArgs_t* args, GetERJobsByAGCRet_t* reply) {
    if (!args || !reply) return 0;
    return holdJobs(reply->jobList,
                    [&](auto each) { return streamCopyJobs<ERJobInfoEl_t>(*args, reply, fillERJob, each); });
}

// Leaves the reply's jobList alone and sets just the policy name. Jobs handed over before a
// failure have already reached the caller, so the return code has to be checked after the walk.
int ArchiveManagerHS::forEachJobByPolicy(GetJobListByPolicyArgs_t* args, GetJobListByPolicyRet_t* reply,
                                         const std::function<bool(const BkpInfoListEl_t&)>& each) {
    if (!args || !reply) return 0;
    return streamPolicyJobs(*args, reply, each);
}

// Side lists and names are in the reply before the first callback, so the callback may use them.
// The element it receives is valid only during that call.
int ArchiveManagerHS::forEachJobByAGC(GetJobListByAGCArgs_t* args, GetJobListByAGCRet_t* reply,
                                      const std::function<bool(const JobInfoListEl_t&)>& each) {
    if (!args || !reply) return 0;
    return streamCopyJobs<JobInfoListEl_t>(*args, reply, fillCopyJob, each);
}

// The callback returns false to stop early, for example once enough jobs have been shown.
int ArchiveManagerHS::forEachERJobByAGC(GetJobListByAGCArgs_t* args, GetERJobsByAGCRet_t* reply,
                                        const std::function<bool(const ERJobInfoEl_t&)>& each) {
    if (!args || !reply) return 0;
    return streamCopyJobs<ERJobInfoEl_t>(*args, reply, fillERJob, each);
}

// source tells whether another copy of the same policy takes this one as its source, second
// whether it is the policy's default copy.
int ArchiveManagerHS::isSourceCopy(int policyId, int copyId, bool& source, bool& second, DBtran* /*transaction*/) {
    // Both results are reset before the query, so they are false on a failure and for an unknown
    // copy.
    source = false;
    second = false;
    struct Row {
        long long source = 0, primary = 0;
    } row;
    static const DBColumnDesc cols[] = {{"isSource", 'b', 0, offsetof(Row, source)},
                                       {"isPrimary", 'b', 0, offsetof(Row, primary)}};
    TableQuery q("archGroupCopy c JOIN archGroup a ON a.id = c.archGroupId",
                 "EXISTS (SELECT 1 FROM archGroupCopy d WHERE d.archGroupId = c.archGroupId AND d.sourceCopyId = c.id "
                 "AND d.id <> c.id) AS isSource, (a.defaultCopy = c.id) AS isPrimary",
                 cols, 2, &row);
    // Both ids must match: a copy that exists under a different policy counts as not found.
    q.setWhere("c.id = ? AND c.archGroupId = ?");
    q.setWhereValues({DBBindValue::ofInt(copyId), DBBindValue::ofInt(policyId)});
    const int rc = platformdb::readOne(q, &row);
    if (rc == DB_NO_DATA) return 0;
    // Failures leave as negative numbers whatever their sign in the database layer: 5 and -5 both
    // come back as -5.
    if (rc != 0) return rc > 0 ? -rc : rc;
    source = row.source != 0;
    second = row.primary != 0;
    return 0;
}
