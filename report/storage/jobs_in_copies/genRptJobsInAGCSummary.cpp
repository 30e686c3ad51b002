// The jobs in storage policy copies report: the summary section, the copy
// table (what lies on each copy and what is still to copy) and the client
// table (per client, grouped by client group with a subtotal per group),
// both column tables; their totals and subtotal rows are written here.
//
// The rows of both tables are plain white: the row colours of the page are
// those of the job data-status legend, which would read a copy with jobs
// still to copy as unavailable data.  What a row holds is in its cells.
#include <algorithm>
#include <ctime>
#include <map>
#include <vector>

#include "Db/Proc/rptClientAuxCopySummary.h"
#include "Db/Proc/rptGetDataOnCopySummary.h"
#include "EvDebug.h"
#include "genReportJobsInAGC.h"

namespace {

constexpr const char* kWhite = "#FFFFFF";
constexpr const char* kGrey = "#CCCCCC";
constexpr uint32_t kTotal = 0x3D0000A7;
// The copy type of a policy's primary copy and the client group column.
constexpr uint32_t kPrimaryCaption = 0x3D000F91;
constexpr uint32_t kClientGroupCaption = 0x3D000F93;
// Group captions.
constexpr uint32_t kThroughputGroup = 0x3D000B71;
constexpr uint32_t kLastJobGroup = 0x3D000B70;
constexpr uint32_t kPrimaryGroup = 0x3D0003EA;
constexpr uint32_t kRestoreGroup = 0x3D000B67;
// What a summary table without a row the user may see says.
constexpr uint32_t kNoCopies = 0x3D00F960;
constexpr uint32_t kNoClients = 0x3D00F961;
// "The job counts and sizes of a copy take in every job on it, those of
// clients you may not see as well."
constexpr uint32_t kCountsOfEveryClient = 0x3D00FA27;
// "The jobs of a client are counted on the storage policies you may see alone."
constexpr uint32_t kClientJobsOfPoliciesSeen = 0x3D00FA40;

uint32_t copyTypeText(int type) {
    switch (type) {
        case 0: return kPrimaryCaption;
        case 2: return 0x3D000177;
        case 3: return 0x3D0008ED;
        case 4: return 0x3D000B06;
        case 5: return 0x3D000B05;
        case 6: return 0x3D000CE7;
        case 7: return 0x3D000CE8;
        default: return 0x3D000178;
    }
}

// Sums of a client group.
struct GroupSums {
    int jobsOnPrimary = 0, jobsCopied = 0, jobsToCopy = 0;
    long long appBytes = 0, mediaBytes = 0, copiedBytes = 0, toCopyBytes = 0;
    int earliest = -1;
};

using R = genReportJobsInAGC;
using CopyColumn = RptColumn<R, RptGetDataOnCopySummary_t>;
using ClientColumn = RptColumn<R, RptClientAuxCopySummary_t>;

template <class Row>
RptColumn<R, Row> column(uint32_t caption, RptCell (R::*text)(const Row&), const char* align = "LEFT",
                         uint32_t group = 0, bool unit = false) {
    RptColumn<R, Row> c;
    c.captionId = caption;
    c.layout.align = align;
    c.layout.groupCaptionId = group;
    c.layout.unitCaption = unit;
    c.text = text;
    return c;
}

const std::vector<CopyColumn>& copyColumns() {
    static const std::vector<CopyColumn> c = [] {
        using Row = RptGetDataOnCopySummary_t;
        std::vector<CopyColumn> c = {
            column<Row>(0x3D00005C, &R::summaryServer), column<Row>(0x3D0000C8, &R::summaryZone),
            column<Row>(0x3D00007B, &R::summaryPolicy), column<Row>(0x3D0000AF, &R::summaryCopy),
            column<Row>(0x3D0000FF, &R::summaryCopyType), column<Row>(0x3D000B69, &R::summaryJobsOnCopy, "RIGHT"),
            column<Row>(0x3D000B2C, &R::summaryBytesOnCopy, "LEFT", 0, true),
            column<Row>(0x3D000741, &R::summaryBytesOnMedia, "LEFT", 0, true),
            column<Row>(0x3D000B28, &R::summaryMediaSaving),
            column<Row>(0x3D000B6A, &R::summaryJobsToCopy, "RIGHT"),
            column<Row>(0x3D000B6B, &R::summaryBytesToCopy, "LEFT", 0, true),
            column<Row>(0x3D000086, &R::summaryThroughput, "RIGHT", kThroughputGroup),
            column<Row>(0x3D000211, &R::summaryHoursToCopy, "RIGHT", kThroughputGroup),
            column<Row>(0x3D000074, &R::summaryLastJobId, "RIGHT", kLastJobGroup),
            column<Row>(0x3D000081, &R::summaryLastJobStart, "LEFT", kLastJobGroup),
            column<Row>(0x3D000065, &R::summaryLastJobStatus, "LEFT", kLastJobGroup)};
        c[0].included = c[1].included = &R::summaryTimeZoneFields;
        // The size on media with its saving in one HTML cell, two fields in text.
        c[7].layout.share = RptShare::Opens;
        c[7].layout.joint = "";
        c[8].layout.share = RptShare::Completes;
        c[8].layout.bracketedCaption = true;
        // The primary copy has nothing to copy: one not-available cell to the
        // end of its row; so has a copy without a last auxiliary copy job.
        c[9].restOfRow = c[13].restOfRow = &R::summaryNothingToCopy;
        return c;
    }();
    return c;
}

const std::vector<ClientColumn>& clientColumns() {
    static const std::vector<ClientColumn> c = [] {
        using Row = RptClientAuxCopySummary_t;
        return std::vector<ClientColumn>{
            column<Row>(kClientGroupCaption, &R::summaryClientGroup), column<Row>(0x3D000088, &R::summaryClient),
            column<Row>(0x3D000B69, &R::summaryJobsOnPrimary, "RIGHT", kPrimaryGroup),
            column<Row>(0x3D000B2C, &R::summaryBytesOfAFs, "LEFT", kPrimaryGroup, true),
            column<Row>(0x3D000AA3, &R::summaryClientBytesOnMedia, "LEFT", kPrimaryGroup, true),
            column<Row>(0x3D000B6C, &R::summaryJobsCopied, "RIGHT", kPrimaryGroup),
            column<Row>(0x3D000B6D, &R::summaryBytesCopied, "LEFT", kPrimaryGroup, true),
            column<Row>(0x3D000B6A, &R::summaryClientJobsToCopy, "RIGHT", kPrimaryGroup),
            column<Row>(0x3D000B6B, &R::summaryClientBytesToCopy, "LEFT", kPrimaryGroup, true),
            column<Row>(0x3D000B6F, &R::summaryRestorable, "LEFT", kRestoreGroup),
            column<Row>(0x3D000B6E, &R::summaryDaysRestorable, "LEFT", kRestoreGroup)};
    }();
    return c;
}

}  // namespace

// ---- cells of the copy table ---------------------------------------------------------

bool genReportJobsInAGC::summaryTimeZoneFields(const RptColumn<genReportJobsInAGC, RptGetDataOnCopySummary_t>&) {
    return timeZoneFields();
}
RptRest genReportJobsInAGC::summaryNothingToCopy(const RptColumn<genReportJobsInAGC, RptGetDataOnCopySummary_t>& c,
                                                 const RptGetDataOnCopySummary_t& r, RptCell& rest) {
    // Before the job counts to copy: the primary copy; before the last job:
    // a copy without one.
    const bool none = c.captionId == 0x3D000B6A ? r.CopyType == 0 : r.LastAuxCopyJobId < 1;
    if (!none) return RptRest::None;
    rest = RptCell::notAvailable();
    return RptRest::EndRow;
}
RptCell genReportJobsInAGC::summaryServer(const RptGetDataOnCopySummary_t&) { return RptCell::value(m_hsName); }
RptCell genReportJobsInAGC::summaryZone(const RptGetDataOnCopySummary_t&) { return RptCell::value(m_summaryZone); }
RptCell genReportJobsInAGC::summaryPolicy(const RptGetDataOnCopySummary_t& r) {
    return RptCell::value(r.ArchGroupName);
}
RptCell genReportJobsInAGC::summaryCopy(const RptGetDataOnCopySummary_t& r) { return RptCell::value(r.CopyName); }
RptCell genReportJobsInAGC::summaryCopyType(const RptGetDataOnCopySummary_t& r) {
    return RptCell::value(catalogueText(copyTypeText(r.CopyType)));
}
RptCell genReportJobsInAGC::summaryJobsOnCopy(const RptGetDataOnCopySummary_t& r) {
    return RptCell::value(countText(r.JobsOnCopy));
}
RptCell genReportJobsInAGC::summaryBytesOnCopy(const RptGetDataOnCopySummary_t& r) {
    return RptCell::value(sizeText(r.BytesOnCopy));
}
RptCell genReportJobsInAGC::summaryBytesOnMedia(const RptGetDataOnCopySummary_t& r) {
    return RptCell::value(sizeText(r.BytesOnMedia));
}
RptCell genReportJobsInAGC::summaryMediaSaving(const RptGetDataOnCopySummary_t& r) {
    const std::string saving = savingText(r.BytesOnCopy, r.BytesOnMedia);
    return RptCell::value(isReportText() ? saving : "(" + saving + ")");
}
RptCell genReportJobsInAGC::summaryJobsToCopy(const RptGetDataOnCopySummary_t& r) {
    return r.CopyType == 0 ? RptCell::notAvailable() : RptCell::value(countText(r.JobsToCopy));
}
RptCell genReportJobsInAGC::summaryBytesToCopy(const RptGetDataOnCopySummary_t& r) {
    return r.CopyType == 0 ? RptCell::notAvailable() : RptCell::value(sizeText(r.BytesToCopy));
}
// GB per hour of the last throughput sample, and the hours the rest takes at
// that speed; without a sample one not-available cell across both.
bool genReportJobsInAGC::hasThroughput(const RptGetDataOnCopySummary_t& r) {
    return r.CopyType != 0 && r.BytesOfThroughput >= 1 && r.SecondsOfThroughput >= 1;
}
RptCell genReportJobsInAGC::floatCell(float value) {
    if (value < 0) return RptCell::value(m_na);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3f", static_cast<double>(value));
    return RptCell::value(buffer);
}
RptCell genReportJobsInAGC::summaryThroughput(const RptGetDataOnCopySummary_t& r) {
    if (r.CopyType == 0) return RptCell::notAvailable();
    if (!hasThroughput(r)) return RptCell::notAvailable().withAlign("CENTER").spanning(2);
    return floatCell(static_cast<float>(static_cast<double>(r.BytesOfThroughput) * 3600.0 / r.SecondsOfThroughput /
                                        1024 / 1024 / 1024));
}
RptCell genReportJobsInAGC::summaryHoursToCopy(const RptGetDataOnCopySummary_t& r) {
    if (!hasThroughput(r)) return RptCell::notAvailable();
    return floatCell(static_cast<float>(static_cast<double>(r.SecondsOfThroughput) *
                                        static_cast<double>(r.BytesToCopy) /
                                        static_cast<double>(r.BytesOfThroughput) / 3600.0));
}
RptCell genReportJobsInAGC::summaryLastJobId(const RptGetDataOnCopySummary_t& r) {
    if (r.CopyType == 0 || r.LastAuxCopyJobId < 1) return RptCell::notAvailable();
    return RptCell::value(std::to_string(r.LastAuxCopyJobId));
}
RptCell genReportJobsInAGC::summaryLastJobStart(const RptGetDataOnCopySummary_t& r) {
    if (r.CopyType == 0 || r.LastAuxCopyJobId < 1) return RptCell::notAvailable();
    char buffer[1024];
    return RptCell::value(getTimeStr(buffer, r.LastAuxCopyJobStartTime));
}
RptCell genReportJobsInAGC::summaryLastJobStatus(const RptGetDataOnCopySummary_t& r) {
    if (r.CopyType == 0 || r.LastAuxCopyJobId < 1) return RptCell::notAvailable();
    if (r.LastAuxCopyJobStatus > 0) {
        char status[256];
        fillStatus(r.LastAuxCopyJobStatus, status, sizeof status, false, true);
        return RptCell::value(status);
    }
    if (r.LastAuxCopyJobStatus == 0) {
        const int s = r.LastAuxCopyJobState;
        return RptCell::value(catalogueText(s == 1 || s == 4 || s == 9 ? 0x3D000222 : 0x3D00023A));
    }
    return RptCell::value(m_na).withAlign("CENTER");
}

// ---- cells of the client table -------------------------------------------------------

RptCell genReportJobsInAGC::summaryClientGroup(const RptClientAuxCopySummary_t& r) {
    return RptCell::value(r.ClientGroupName);
}
RptCell genReportJobsInAGC::summaryClient(const RptClientAuxCopySummary_t& r) { return RptCell::value(r.ClientName); }
RptCell genReportJobsInAGC::summaryJobsOnPrimary(const RptClientAuxCopySummary_t& r) {
    return RptCell::value(countText(r.JobsOnPrimary));
}
RptCell genReportJobsInAGC::summaryBytesOfAFs(const RptClientAuxCopySummary_t& r) {
    return RptCell::value(sizeText(r.BytesOfAFs));
}
RptCell genReportJobsInAGC::summaryClientBytesOnMedia(const RptClientAuxCopySummary_t& r) {
    return RptCell::value(sizeText(r.BytesOnMedia));
}
RptCell genReportJobsInAGC::summaryJobsCopied(const RptClientAuxCopySummary_t& r) {
    return RptCell::value(countText(r.JobsCopied));
}
RptCell genReportJobsInAGC::summaryBytesCopied(const RptClientAuxCopySummary_t& r) {
    return RptCell::value(sizeText(r.BytesCopied));
}
RptCell genReportJobsInAGC::summaryClientJobsToCopy(const RptClientAuxCopySummary_t& r) {
    return RptCell::value(countText(r.JobsToCopy));
}
RptCell genReportJobsInAGC::summaryClientBytesToCopy(const RptClientAuxCopySummary_t& r) {
    return RptCell::value(sizeText(r.BytesToCopy));
}
RptCell genReportJobsInAGC::summaryRestorable(const RptClientAuxCopySummary_t& r) {
    char buffer[1024];
    return RptCell::value(getTimeStr(buffer, r.RestorableFromAuxCopy));
}
RptCell genReportJobsInAGC::summaryDaysRestorable(const RptClientAuxCopySummary_t& r) {
    return daysSinceCell(r.RestorableFromAuxCopy);
}
// Whole days from a time to the start of the summary; not available without
// a time.
RptCell genReportJobsInAGC::daysSinceCell(int time) {
    if (time < 1) return RptCell::value(m_na);
    return RptCell::value(countText(static_cast<int>((m_summaryStart - time) / 86400))).withAlign("RIGHT");
}

// The row of a table without a row the user may see: the table's own words
// for it (what it would have listed) across the table, one field in text.
// The report's no-data line is the page's alone: under a table it would
// contradict the other sections' rows.
void genReportJobsInAGC::noRowsLine(uint32_t messageId, int span) {
    // A job list of a user who may not see every entity leaves out the jobs
    // of the clients he may not see: it says that none of a client he may
    // see was found, not that the copy holds none.
    static const std::map<uint32_t, uint32_t> kOfClientsSeen = {
        {0x3D00F962, 0x3D00FA23}, {0x3D00F963, 0x3D00FA24}, {0x3D00F964, 0x3D00FA25}, {0x3D00F965, 0x3D00FA26}};
    const auto restricted = kOfClientsSeen.find(messageId);
    if (restricted != kOfClientsSeen.end() && !seesEveryEntity()) messageId = restricted->second;
    const std::string line = locText(messageId);
    if (isReportText()) {
        insertData(line.c_str(), kWhite, "LEFT");
    } else {
        startRow(kWhite);
        insertData(line.c_str(), kWhite, "CENTER", span);
    }
    endRow();
}

int genReportJobsInAGC::genSummary(std::vector<unsigned long>& /*policies*/) {
    static const char* const fn = "genReportJobsInAGC::genSummary";
    const bool text = isReportText();
    m_summaryStart = getDataTime();
    m_unit = getSizeUnit();
    m_na = catalogueText(0x3D000171);
    const bool tz = timeZoneFields();
    int jobId = 0;
    if (!selectionJobId(fn, "rptGetDataOnCopySummary", jobId)) return GEN_REP_FAILURE;
    m_hsName.clear();
    m_summaryZone.clear();
    if (tz) {
        getHSName(m_hsName);
        m_summaryZone = getTimeZone(2);
    }

    // ---- copy table -------------------------------------------------------------
    RptColumnTable<genReportJobsInAGC, RptGetDataOnCopySummary_t> copies(*this, copyColumns().data(),
                                                                         copyColumns().size());
    copies.setCaptionUnit(captionUnit());
    insertTableTitle(0x3D000B65, 13 + (tz ? 2 : 0));
    // The counts are the copy's, whoever's jobs they are: a user who may
    // not see every entity reads that they take in jobs he is not shown.
    std::vector<uint32_t> notes = {0x3D000B75};
    if (!seesEveryEntity()) notes.push_back(kCountsOfEveryClient);
    if (text) {
        textInsertNewline();
        for (uint32_t note : notes) {
            insertData(locText(note).c_str(), kGrey, "LEFT");
            textInsertNewline();
        }
    } else {
        for (uint32_t note : notes) insertDataSpanningRow(locText(note).c_str(), kGrey, 13, false, false);
        startRow(nullptr);
    }
    copies.writeHeader(false);

    int jobsOn = 0, jobsTo = 0;
    long long bytesOn = 0, bytesMedia = 0, bytesTo = 0;
    bool fetched = false, copyRows = false;
    m_summaryShown = false;
    {
        RptGetDataOnCopySummary rec(nullptr);
        RptGetDataOnCopySummary_t* r = rec.getDataPtr();
        int rc = rec.setValues(jobId);
        if (rc == 0)
            rc = yvdbrow::forEachRow(rec, r, [&] {
                fetched = true;
                const auto policy = static_cast<unsigned long>(r->ArchGroupId);
                if (std::find(m_hiddenLeftOut.begin(), m_hiddenLeftOut.end(), policy) != m_hiddenLeftOut.end()) return;
                if (!canSeePolicy(policy)) return;
                copyRows = true;
                copies.writeRow(*r, kWhite);
                jobsOn += r->JobsOnCopy;
                jobsTo += r->JobsToCopy;
                bytesOn += r->BytesOnCopy;
                bytesMedia += r->BytesOnMedia;
                bytesTo += r->BytesToCopy;
            });
        if (rc != 0) {
            EvDebug().debugLvl(6, fn, "DB error: %s.", rec.getErrorStr(rc));
            endTable();
            return GEN_REP_DB_ERROR;
        }
    }
    if (!copyRows) {
        // No copy the user may see: the table says so (a totals row of
        // zeros would read as copies that hold nothing).
        noRowsLine(kNoCopies, 13 + (tz ? 2 : 0));
    } else if (fetched) {
        if (text) {
            // The label first, as HTML shows it across the columns it
            // spans; the fields it spans stay empty (not N/A).
            insertData(locText(kTotal).c_str(), kWhite, "RIGHT");
            for (int i = 0; i < (tz ? 4 : 2); ++i) writeRaw(m_delimiter);
        } else {
            startRow(kWhite);
            insertData(locText(kTotal).c_str(), kWhite, "RIGHT", 3 + (tz ? 2 : 0));
        }
        insertData(jobsOn, kWhite, "RIGHT");
        insertData(sizeText(bytesOn).c_str(), kWhite, "LEFT");
        writeMediaSizeCell(bytesOn, bytesMedia, kWhite);
        insertData(jobsTo, kWhite, "RIGHT");
        insertData(sizeText(bytesTo).c_str(), kWhite, "LEFT");
        naCell(kWhite, 5);
        endRow();
    }
    endTable();

    // ---- client table -------------------------------------------------------------
    RptColumnTable<genReportJobsInAGC, RptClientAuxCopySummary_t> clients(*this, clientColumns().data(),
                                                                          clientColumns().size());
    clients.setCaptionUnit(captionUnit());
    insertTableTitle(0x3D000CFE, 11);
    {
        htmlMarkup note = htmlMarkup::text(locText(0x3D000B77));
        note.appendRaw("<BR>", " ").appendText(locText(0x3D000B76));
        // A user who may not see every entity: a client's row counts the
        // jobs on the storage policies he may see, those his lists show.
        if (!seesEveryEntity()) note.appendRaw("<BR>", " ").appendText(locText(kClientJobsOfPoliciesSeen));
        if (text) {
            textInsertNewline();
            insertData(note, kGrey, "LEFT");
            textInsertNewline();
        } else {
            startRow(nullptr);
            insertData(note, kGrey, "LEFT", 11);
            endRow();
            startRow(nullptr);
        }
    }
    clients.writeHeader(false);

    GroupSums sums;
    int previous = -1;
    bool clientRows = false;
    auto subtotal = [&] {
        if (text) {
            // The label first, over the group's and the client's fields.
            insertData(locText(kTotal).c_str(), kWhite, "RIGHT");
            writeRaw(m_delimiter);
        } else {
            startRow(kWhite);
            insertData(locText(kTotal).c_str(), kWhite, "RIGHT", 2);
        }
        insertData(sums.jobsOnPrimary, kWhite, "RIGHT");
        insertData(sizeText(sums.appBytes).c_str(), kWhite, "LEFT");
        insertData(sizeText(sums.mediaBytes).c_str(), kWhite, "LEFT");
        insertData(sums.jobsCopied, kWhite, "RIGHT");
        insertData(sizeText(sums.copiedBytes).c_str(), kWhite, "LEFT");
        insertData(sums.jobsToCopy, kWhite, "RIGHT");
        insertData(sizeText(sums.toCopyBytes).c_str(), kWhite, "LEFT");
        insertTime(sums.earliest, kWhite, "LEFT", 1, 1);
        const RptCell days = daysSinceCell(sums.earliest);
        insertData(days.plain().c_str(), kWhite, days.align() ? days.align() : "LEFT");
        endRow();
        sums = GroupSums();
    };
    RptClientAuxCopySummary rec(nullptr);
    RptClientAuxCopySummary_t* r = rec.getDataPtr();
    int rc = rec.setValues(jobId);
    if (rc == 0)
        rc = yvdbrow::forEachRow(rec, r, [&] {
            if (!canSeeClient(static_cast<unsigned long long>(r->ClientId))) return;
            if (r->ClientGroupId != previous && previous >= 0) subtotal();
            clientRows = true;
            clients.writeRow(*r, kWhite);
            previous = r->ClientGroupId;
            sums.jobsOnPrimary += r->JobsOnPrimary;
            sums.jobsCopied += r->JobsCopied;
            sums.jobsToCopy += r->JobsToCopy;
            sums.appBytes += r->BytesOfAFs;
            sums.mediaBytes += r->BytesOnMedia;
            sums.copiedBytes += r->BytesCopied;
            sums.toCopyBytes += r->BytesToCopy;
            // A client without an auxiliary copy (a time below 1) has no
            // restorable point: it leaves the group's earliest one as it is.
            if (r->RestorableFromAuxCopy >= 1 &&
                (sums.earliest < 1 || r->RestorableFromAuxCopy < sums.earliest))
                sums.earliest = r->RestorableFromAuxCopy;
        });
    if (rc != 0) {
        EvDebug().debugLvl(6, fn, "DB error: %s.", rec.getErrorStr(rc));
        endTable();
        return GEN_REP_DB_ERROR;
    }
    if (clientRows)
        subtotal();
    else
        noRowsLine(kNoClients, 11);
    endTable();
    m_summaryShown = copyRows || clientRows;
    return GEN_REP_SUCCESS;
}
