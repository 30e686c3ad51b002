// The data aging troubleshooting report: the job table, one block per
// storage-policy copy (genReportsDataAgingTroubleShooting.h).
//
// The table is written through the writer, not as a column table: its
// group cells span the rows of their group (nested row groups of the
// writer, spans from the rows written), and in delimited text its composed
// cells split into several fields, so that every line has the header's
// fields (22, or 24 with the management server and the client's time zone).
// Composed cells are htmlMarkup: data pieces escaped, the report's breaks
// and links raw, with their delimited-text forms.
#include <cstdio>
#include <cstring>
#include <vector>

#include "Db/Proc/DaTSRptGetJobInfo.h"
#include "Db/Proc/daTSRptJobCopyVol.h"
#include "Db/Proc/daTSRptOptGetSPCopy.h"
#include "Db/RecordFamily.h"
#include "rptConfigRecords.h"
#include "genReportsDataAgingTroubleShooting.h"
#include "genRptDaReasons.h"

namespace {

constexpr const char* kJobCopyVolFn = "genReportsDataAgingTroubleShooting::daTSRptJobCopyVol";
// The text differs from the member that logs under it, daTSRptOutputJobSpInfo. Whoever searches a
// log for the copy list has to look for this name.
constexpr const char* kCopyListFn = "genReportsDataAgingTroubleShooting::daTSRptOutputSpInfo";
constexpr const char* kJobInfoFn = "genReportsDataAgingTroubleShooting::outputJobInfo";

// These are message ids, not texts: cachedText turns them into the words of the report when a cell
// is written.
constexpr uint32_t kNotAvailable = 0x3D000171;
constexpr uint32_t kNow = 0x3D0004F5;
constexpr uint32_t kNever = 0x3D0004F6;
constexpr uint32_t kSealed = 0x3D000BC9;
constexpr uint32_t kCopiesCaption = 0x3D0008D3;
constexpr uint32_t kIncomplete = 0x3D00DA01;
// The caption of the copy-retention field of delimited text.
constexpr uint32_t kCopyRetentionCaption = 0x3D00DA02;
// Width of the HTML table in both groupings.
constexpr int kHtmlColumns = 15;

// The colour of cells that stand for a whole group. It has the same value as the last choice of
// rowColour, so such a group cell and a retained job row look alike.
const char* const kGroupColour = "#FFCC99";
const char* const kSealedStoreColour = "#CC9999";

// Job flag bits and their texts, in the order of the cell.
const std::pair<int, uint32_t> kJobFlagTexts[] = {{0x1, 0x3D0009FB},       {0x2000000, 0x3D000BA1},
                                                  {0x1000000, 0x3D000DBB}, {0x20, 0x3D000EE2},
                                                  {0x8, 0x3D000DB9},       {0x10, 0x3D000DBA}};

// Chooses between the two colours for what can be freed, for job rows as well as for stores and
// volumes. All three conditions must hold; if one fails, the plain green is used.
bool mediaCondition(const DaTSRptGetJobInfo_t& r) {
    return r.o_MediaTypeId == 10001 && r.o_MountPathTypeId != 7 && (r.o_AgingRuleFlags & 0x8) != 0;
}

// Prunable: the media colours; else the failure and retained colours; a job
// kept by extended retention always in its own colour.
const char* rowColour(const DaTSRptGetJobInfo_t& r) {
    // Bit 0x1 is tested before bit 0x4, so a status of 5, with both bits set, takes the prunable
    // colours and not the failure colour. A status with neither bit falls to the last branch.
    const char* colour;
    if (r.o_PruneStatus & 0x1)
        colour = mediaCondition(r) ? "#CCCC99" : "#CCFFCC";
    else if (r.o_PruneStatus & 0x4)
        colour = "#FFCCCC";
    else
        colour = "#FFCC99";
    // Has to stay after the choice above, since it overwrites the colour whatever the prune status
    // was.
    if (r.o_JobRetainReason & dareason::kExtendedRetention) colour = "#CC99FF";
    return colour;
}

// Gives null when bit 0x1 is clear, which tells storeColour and volumeColour to go on to their own
// colours. The status is a parameter because the store and the volume each have one, separate from
// that of the job.
const char* freedColour(int pruneStatus, const DaTSRptGetJobInfo_t& r) {
    if (pruneStatus & 0x1) return mediaCondition(r) ? "#CCCC99" : "#CCFFCC";
    return nullptr;
}

// Storage grouping: the store cells' colour.
const char* storeColour(const DaTSRptGetJobInfo_t& r) {
    // The order of the tests matters. A row without a store, with an id below 1, is never shown as
    // freed or sealed; a store that can be freed shows that colour even when it is sealed; only
    // then does the sealed colour count.
    if (r.o_SIDBStoreId < 1) return kGroupColour;
    if (const char* c = freedColour(r.o_StorePruneStatus, r)) return c;
    return r.o_SIDBStatus == 1 ? kSealedStoreColour : kGroupColour;
}

// As storeColour, but a volume has no sealed state, so only the freed and group colours are
// possible.
const char* volumeColour(const DaTSRptGetJobInfo_t& r) {
    if (const char* c = freedColour(r.o_VolumePruneStatus, r)) return c;
    return kGroupColour;
}

// A composed cell: in HTML one cell; in delimited text the recipes that
// split give their first part as a field of its own (lead).
struct Composed {
    // Written to the report only in delimited text. In HTML the whole content is built up in cell,
    // and what lead holds is not used.
    htmlMarkup lead;
    htmlMarkup cell;
};

}  // namespace

// Looks a text up once and keeps it, since the same few words are needed for each job row. Callers
// hold the returned reference while further texts are added, as outputJobInfo does with the
// not-available text. The cache must therefore be a container whose entries stay in place on
// insert, and it must not be cleared during a table.
const std::string& genReportsDataAgingTroubleShooting::cachedText(uint32_t messageId) {
    auto it = m_textCache.find(messageId);
    if (it == m_textCache.end()) it = m_textCache.emplace(messageId, locText(messageId)).first;
    return it->second;
}

// Only chooses between two texts of the data column, and only for jobs whose o_AppFlags has bit
// 0x4 set.
bool genReportsDataAgingTroubleShooting::iDaIndexSpecial(int appType) {
    return appType == 26 || appType == 27 || appType == 28 || appType == 30 || appType == 31;
}

// Gives the text of the estimated aging date and, through align, how the cell is to be aligned:
// centred for a word such as the never text, left for a date. The caller must take align only
// after the call.
htmlMarkup genReportsDataAgingTroubleShooting::estimatedAgingCell(const DaTSRptGetJobInfo_t& r, bool zoneSuffix,
                                                                  const char*& align) {
    htmlMarkup aging;
    align = "CENTER";
    // Shared by both branches below. It captures align by reference, so writing a date also
    // switches the alignment that was set to centre above.
    auto date = [&]() {
        const ZonedDate zd = zonedDate(r.o_EstimatedAgingDate, r.o_TimeZoneToHonor);
        aging.appendText(zd.date);
        if (zoneSuffix && !zd.zone.empty()) {
            // The break is added only together with a zone, so a date without one does not end in
            // an empty line.
            aging.appendRaw(isReportText() ? "" : "<BR>", "\n");
            aging.appendText(zoneText(zd.zone.c_str()));
        }
        align = "LEFT";
    };
    const bool prunable = (r.o_PruneStatus & 0x1) != 0;
    // Two different fields are tested with the same bit value: here 0x2000000 belongs to
    // o_AppFlags, further down to o_JobRetainReason. In this first branch a prunable job reads as
    // now, and a date or never appears only when retain reason 0x100 is set; otherwise the cell
    // says not available.
    if (r.o_AppFlags & (0x2000000 | 0x4000000)) {
        if (prunable)
            aging.appendText(cachedText(kNow));
        else if (r.o_JobRetainReason & 0x100) {
            if (r.o_EstimatedAgingDate == -1)
                aging.appendText(cachedText(kNever));
            else
                date();
        } else {
            aging.appendText(cachedText(kNotAvailable));
        }
    } else if (r.o_JobRetainReason & 0x2000000) {
        // Tested before prunable, so in this branch a job with this retain reason reads as not
        // available even when its prune bit is set.
        aging.appendText(cachedText(kNotAvailable));
    } else if (prunable) {
        aging.appendText(cachedText(kNow));
    } else if (r.o_EstimatedAgingDate == -1) {
        // An estimated date of -1 means that the job is never aged. It has to be caught before
        // date(), which would otherwise convert -1 as if it were a time.
        aging.appendText(cachedText(kNever));
    } else {
        date();
    }
    return aging;
}

// Returns 0 on success, GEN_REP_FAILURE when the selected job id is refused, and otherwise the
// error of the database or of the procedure. A job id of 0 means that no single job is selected,
// and the check of the id is then left out.
int genReportsDataAgingTroubleShooting::daTSRptJobCopyVol() {
    int jobId = 0;
    if (getJobId() != 0 && !selectionJobId(kJobCopyVolFn, "DaTSRptJobCopyVol", jobId)) return GEN_REP_FAILURE;
    DaTSRptJobCopyVol rec(m_dbTran.get());
    int rc = rec.setValues(jobId);
    if (rc == 0) rc = rec.getOneRow(rec.getDataPtr(), false, -1, 0);
    if (rc != 0) {
        m_event.Debug(kJobCopyVolFn, "Failed with Error [%d]: [%s]", rc, rec.getErrorStr(rc));
        // Set only for a failure of the database call; an error that the procedure reports in
        // o_error, just below, leaves the flag alone.
        m_steps.databaseFailed = true;
        return rc;
    }
    if (rec.getDataPtr()->o_error != 0) {
        m_event.Debug(kJobCopyVolFn, "DaTSRptJobCopyVol failed with unknown error!");
        return rec.getDataPtr()->o_error;
    }
    m_event.DebugLvl(7, kJobCopyVolFn,
                     "Finished getting job information on each copy for data aging trouble shooting report!");
    return 0;
}

// Closes the job table after a failed read, with a last line that says it is incomplete. It serves
// both readers, the copy list and the job rows, and what names the one that failed in the noted
// error.
void genReportsDataAgingTroubleShooting::endIncompleteJobTable(const char* fn, const char* what, int rc,
                                                              const char* error) {
    noteLookupError("job table", fn, rptvt::formatText("Failed to read %s. Error [%d]: %s", what, rc, error));
    const bool text = isReportText();
    // Open row groups are closed first, so that the line added below does not fall inside a cell
    // that spans the rows of a group.
    endRowGroups(0);
    // The table says it is incomplete, in its last row (a table of its own
    // when none was started).
    if (text) {
        // Delimited text has no table to close: m_jobTableOpen is set for HTML only. The line
        // stands alone and does not have the fields of the header.
        textInsertNewline();
        textInsertData(cachedText(kIncomplete).c_str(), true);
        return;
    }
    if (m_jobTableOpen)
        startRow("#FFCCCC");
    else
        startTable();  // its first row holds the line
    // Spans the full width, so the line takes the place of all 15 cells of a row.
    insertData(htmlMarkup::text(cachedText(kIncomplete)), "#FFCCCC", "LEFT", kHtmlColumns);
    endRow();
    endTable();
    // Cleared together with endTable, so that the flag keeps telling the truth about whether a
    // table is open.
    m_jobTableOpen = false;
}

// Reads the list of storage-policy copies, then has outputJobInfo write the jobs of each into one
// common table. The header and the start of the table are left to the first job row, so copies
// without jobs leave no empty table behind.
int genReportsDataAgingTroubleShooting::daTSRptOutputJobSpInfo() {
    int jobId = 0;
    if (getJobId() != 0 && !selectionJobId(kCopyListFn, "DaTSRptOptGetSPCopy", jobId)) return GEN_REP_FAILURE;

    // The copy list is held; the job rows are read copy by copy.
    std::vector<DaTSRptOptGetSPCopy_t> copies;
    // Declared outside the block because it is still needed after the record is gone. The block
    // ends the life of the record, and with it the reading of the list, before the first job query
    // starts.
    int rc = 0;
    {
        DaTSRptOptGetSPCopy rec(m_dbTran.get());
        rc = rec.setValues(0, jobId);
        if (rc == 0) rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] { copies.push_back(*rec.getDataPtr()); });
        if (rc != 0) {
            m_event.Debug(kCopyListFn, "Failed at DaTSRptOptGetSPCopy [%d]: [%s]", rc, rec.getErrorStr(rc));
            // An error after some rows is not the end: the copies read so far are still printed,
            // and the error is reported after them. With three copies read before the failure,
            // three blocks appear and then the incomplete line.
            if (copies.empty()) {
                // Nothing to show: the report stops here, incomplete.
                noteLookupError("job table", kCopyListFn,
                                rptvt::formatText("Failed to read the storage-policy copies. Error [%d]: %s", rc,
                                           rec.getErrorStr(rc)));
                return rc;
            }
        }
    }
    const int copyListRc = rc;
    // The error text is taken from the code, since the record that could give it no longer exists
    // at this point.
    const std::string copyListError = rc != 0 ? DBtable::errorCodeText(rc) : "";
    // An empty list here means a read without error, because a failed read with no copies has
    // already returned. Finding nothing is a success, so the result is 0.
    if (copies.empty()) {
        m_event.DebugLvl(7, kCopyListFn, "No data was found for the selected criteria.");
        return 0;
    }

    const bool text = isReportText();
    for (const DaTSRptOptGetSPCopy_t& copy : copies) {
        // The first copy that fails stops the report. After a failed read outputJobInfo has
        // already written the incomplete line and closed the table, so this path only logs and
        // must not do either again.
        if (outputJobInfo(copy.o_CopyId, copy.o_PolicyName, copy.o_CopyName) != 0) {
            m_event.DebugLvl(6, kCopyListFn, "Failed to print out job prune info");
            return -1;
        }
    }
    // The copies that were read are listed; a list that ended with an error
    // is said to be incomplete.
    if (copyListRc != 0) {
        // Comes after the loop, so the line stands below the copies that were read. If none of
        // them had a job row, no table is open and the line gets a table of its own.
        endIncompleteJobTable(kCopyListFn, "the storage-policy copies", copyListRc, copyListError.c_str());
        return -1;
    }
    // One table holds all copies, so it is closed here and not in outputJobInfo. The flag is false
    // when no copy had a job, and then there is nothing to end.
    if (!text && m_jobTableOpen) {
        endTable();
        m_jobTableOpen = false;
    }
    flushFile();
    return 0;
}

// Writes the captions once for the whole table; their order must match the cells that
// outputJobInfo writes for the same grouping. In HTML each grouping has 10 columns of its own and
// 5 common ones, 15 in all. In delimited text the composed captions split, which gives 15 and 7,
// so 22 fields.
void genReportsDataAgingTroubleShooting::printJobColumnHeader(int /*copyId*/, int orderByClient,
                                                             const std::string& /*policyName*/,
                                                             const std::string& /*copyName*/) {
    const bool text = isReportText();
    if (!text) {
        // The header row is the first row of the table.
        startTable();
        m_jobTableOpen = true;
    } else if (!cleanTextReport()) {
        startRow();
    }
    // The two extra fields, which make 24 of the 22, depend on the same condition as
    // timeZoneFields in outputJobInfo. If only one of the two places changed, the captions would
    // stand over the wrong values.
    if (cleanTextReport() && regFlag("bIncludeTimeZnInTxt") > 0) {
        insertTableHeader(0x3D00005C, 1, 1);
        insertTableHeader(0x3D0000C8, 1, 1);
    }
    // Only the value 1 selects the grouping by client; any other value gives the grouping by
    // storage, the same test as byClient in outputJobInfo.
    if (orderByClient == 1) {
        insertTableHeader(0x3D00007B, 1, 1);
        insertTableHeader(0x3D0000AF, 1, 1);
        insertTableHeader(0x3D000088, 1, 1);
        insertTableHeader(0x3D000089, 1, 1);
        // Instance, backup set and subclient are three fields in delimited text but share one HTML
        // cell, as in the rows.
        if (text) {
            insertTableHeader(0x3D00008B, 1, 1);
            insertTableHeader(0x3D00008C, 1, 1);
            insertTableHeader(0x3D00008D, 1, 1);
        } else {
            htmlMarkup h = htmlMarkup::text(cachedText(0x3D00008B));
            h.appendRaw(" /<BR>").appendText(cachedText(0x3D00008C));
            h.appendRaw(" /<BR>").appendText(cachedText(0x3D00008D));
            insertTableHeader(h, 1, 1);
        }
        insertTableHeaderParenth2(0x3D000074, 0x3D000065, 1, 1);
        insertTableHeaderParenth2(0x3D000A9F, 0x3D000C0C, 1, 1);
        insertTableHeaderParenth2(0x3D000073, 0x3D000C0D, 1, 1);
        insertTableHeader(0x3D000611, 1, 1);
        insertTableHeader(0x3D000612, 1, 1);
    } else {
        // Storage grouping: policy, copy, store and volume come first because their cells span the
        // rows below them, and the client columns move behind the job.
        insertTableHeader(0x3D00007B, 1, 1);
        insertTableHeader(0x3D0000AF, 1, 1);
        insertTableHeaderParenth2(0x3D000A9F, 0x3D000C0C, 1, 1);
        insertTableHeaderParenth2(0x3D000073, 0x3D000C0D, 1, 1);
        insertTableHeaderParenth2(0x3D000074, 0x3D000065, 1, 1);
        insertTableHeader(0x3D000611, 1, 1);
        insertTableHeader(0x3D000612, 1, 1);
        insertTableHeader(0x3D000088, 1, 1);
        insertTableHeaderSlash2(0x3D000089, 0x3D00008B, 1, 1);
        insertTableHeaderSlash2(0x3D00008C, 0x3D00008D, 1, 1);
    }
    // From here on the columns are the same in both groupings.
    insertTableHeader(0x3D000081, 1, 1);
    insertTableHeader(0x3D00052F, 1, 1);
    insertDataNoWrap(0x3D0000F7, "#CCCCCC", "CENTER");
    insertTableHeaderParenth2(0x3D000622, 0x3D000613, 1, 1);
    if (text) {
        insertTableHeader(0x3D000C4F, 1, 1);
        // The last field: no delimiter after it.
        textInsertData(cachedText(kCopyRetentionCaption).c_str(), true);
    } else {
        insertTableHeader(0x3D000C4F, 1, 1);
        endRow();
    }
}

// Writes the rows of one copy and returns 0, or -1 when the job id is refused or the read fails.
// Each row is handled in turn: find which groups begin, compose the texts, write the cells of the
// grouping, then the common ones. The table itself stays open for the next copy.
int genReportsDataAgingTroubleShooting::outputJobInfo(int copyId, const std::string& policyName,
                                                     const std::string& copyName) {
    int jobId = 0;
    if (getJobId() != 0 && !selectionJobId(kJobInfoFn, "DaTSRptGetJobInfo", jobId)) return -1;

    const bool text = isReportText();
    const bool htmlBreaks = storeBreaksAreHtml();
    // Two kinds of break: brk always separates, as a line break or a comma, while softBrk is empty
    // when the breaks are not HTML. A place that needs a separator uses brk; the end of a cell
    // uses softBrk, so that no field ends in a comma.
    const std::string brk = htmlBreaks ? "<BR>" : ", ";
    const std::string softBrk = htmlBreaks ? "<BR>" : "";
    const std::string lineBrk = text ? "\n" : "<BR>";
    auto sep = [&](htmlMarkup& m, const std::string& s) { appendSeparator(m, s); };

    const bool timeZoneFields = cleanTextReport() && regFlag("bIncludeTimeZnInTxt") > 0;
    const bool zoneSuffix = timeZoneAfterDates();
    const std::string& na = cachedText(kNotAvailable);

    // The copy's retention, asked once per copy.
    std::string copyRetention;
    // The retention is asked for on the first job row, so a copy without jobs costs no lookup.
    bool copyRetentionRead = false;

    int grouping = 0;
    bool firstRow = true;
    // The store starts at -1 because 0 is a value that occurs, for jobs without a store, and the
    // first row must still begin a group. These variables are local, so each copy begins its
    // groups afresh even when it goes on with the same client or store.
    int lastStore = -1, lastVolume = 0, lastClient = 0, lastAgent = 0, lastSubclient = 0;
    int rowCount = 0;
    // One buffer serves the status, the backup level and the agent name in turn. Each result is
    // therefore copied into a string before the next call overwrites it.
    char buf[4096];

    // Adds the zone together with the separators around it, or nothing at all. Callers can thus
    // pass their breaks without checking whether there is a zone.
    auto zone = [&](htmlMarkup& m, const std::string& tz, const std::string& before, const std::string& after) {
        // The zone of the date before it (zonedDate).
        if (!zoneSuffix || tz.empty()) return;
        sep(m, before);
        m.appendText(zoneText(tz.c_str()));
        sep(m, after);
    };

    DaTSRptGetJobInfo rec(m_dbTran.get());
    int rc = rec.setValues(jobId, copyId);
    if (rc == 0) rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] {
        // Refers to the record's own row, which the next row replaces; what has to last longer is
        // kept in the variables outside the lambda.
        const DaTSRptGetJobInfo_t& r = *rec.getDataPtr();
        ++rowCount;
        grouping = r.o_OrderByClient;
        const bool byClient = grouping == 1;
        // The counter belongs to the report and not to the copy, so the captions appear once,
        // above the first job of the first copy that has any. The grouping of that row decides
        // their order.
        if (m_jobHeaderCount == 0) {
            printJobColumnHeader(copyId, grouping, policyName, copyName);
            ++m_jobHeaderCount;
        }
        if (!copyRetentionRead) {
            getCopyRetention(copyRetention, 0, 0, 0, 0, 0, static_cast<unsigned long long>(copyId));
            copyRetentionRead = true;
        }
        // In HTML each copy gets a full-width row with its name and retention. Delimited text has
        // no such row, since each line there carries the policy, the copy and the retention as
        // fields.
        if (firstRow && !text) {
            htmlMarkup subtitle = htmlMarkup::raw("<U>").appendText(cachedText(kCopiesCaption)).appendRaw("</U>:");
            subtitle.appendText(" (" + policyName + "/" + copyName + ") ");
            subtitle.appendRaw("<BR>");
            // The retention goes in raw, as markup, while the policy and copy names before it are
            // escaped by appendText.
            subtitle.appendRaw(copyRetention);
            startRow("#CCCCCC");
            insertData(subtitle, "#CCCCCC", "LEFT", kHtmlColumns);
            endRow();
        }
        firstRow = false;

        // Which groups start with this row (HTML; text repeats every cell).
        bool newStore = false, newVolume = false, newClient = false, newAgent = false, newSubclient = false;
        if (text) {
            newStore = newVolume = newClient = newAgent = newSubclient = true;
        } else if (byClient) {
            // Only the previous row is compared, so the rows of one client, agent and subclient
            // must arrive next to each other; otherwise the same group would appear twice. A
            // change at an outer level also restarts the inner ones: a new client begins a new
            // agent cell even when the agent type is the same as in the row before.
            if (r.o_ClientId != lastClient) {
                newClient = newAgent = newSubclient = true;
                beginRowGroup(0);
            } else if (r.o_AppType != lastAgent) {
                newAgent = newSubclient = true;
                beginRowGroup(1);
            } else if (r.o_AppId != lastSubclient) {
                newSubclient = true;
                beginRowGroup(2);
            }
            // Completes the levels from the outside in. A new client begins levels 0, 1 and 2, a
            // new agent levels 1 and 2, and a new subclient level 2 alone.
            if (newClient) beginRowGroup(1);
            if (newAgent) beginRowGroup(2);
        } else {
            // The same scheme with two levels: a new store also begins a new volume, even when the
            // volume id did not change.
            if (r.o_SIDBStoreId != lastStore) {
                newStore = newVolume = true;
                beginRowGroup(0);
                beginRowGroup(1);
            } else if (r.o_VolumeId != lastVolume) {
                newVolume = true;
                beginRowGroup(1);
            }
        }
        if (newClient) {
            lastClient = r.o_ClientId;
            lastAgent = 0;
        }
        if (newAgent) lastAgent = r.o_AppType;
        if (newSubclient) lastSubclient = r.o_AppId;
        if (newStore) {
            lastStore = r.o_SIDBStoreId;
            lastVolume = 0;
        }
        if (newVolume) lastVolume = r.o_VolumeId;

        const char* colour = rowColour(r);
        startRow(colour);

        if (timeZoneFields) {
            // The name is read once for the whole report and kept in the member, not once per copy
            // or row.
            if (!m_hsNameRead) {
                getHSName(m_hsName);
                m_hsNameRead = true;
            }
            textInsertData(m_hsName.c_str());
            // The client's zone by its id; a failed lookup leaves it empty
            // (not available) and the report incomplete.
            textInsertData(getTimeZone(r.o_ClientId));
        }

        // ---- composed texts ------------------------------------------------
        Composed store;
        // Both parts are filled, so that delimited text still has its two store fields and the
        // columns after them do not shift.
        if (r.o_SIDBStoreId < 1) {
            store.lead = htmlMarkup::text(na);
            store.cell = htmlMarkup::text(na);
        } else {
            // In HTML head and rest are the same object, so the date continues the cell that the
            // id and name began. In delimited text they are two fields: store 5 gives its id and
            // name in the first and its date in the second.
            htmlMarkup& head = text ? store.lead : store.cell;
            head.appendText(std::to_string(r.o_SIDBStoreId));
            sep(head, brk);
            head.appendText(r.o_SIDBStoreName);
            htmlMarkup& rest = store.cell;
            // Two values are not dates: 0 stands for now and -1 for never. They must not reach
            // zonedDate.
            const bool dated = r.o_StoreEstAgingDate != 0 && r.o_StoreEstAgingDate != -1;
            if (text) {
                // Delimited text: the date (and its zone) and the sealed
                // mark, a break between them and none at the field's end.
                if (dated) {
                    const ZonedDate zd = zonedDate(r.o_StoreEstAgingDate, r.o_VolumeEstAgingDateTZ);
                    rest.appendText(zd.date);
                    zone(rest, zd.zone, brk, "");
                } else {
                    rest.appendText(cachedText(r.o_StoreEstAgingDate == 0 ? kNow : kNever));
                }
                // The separator is written only when the sealed mark follows, so the field does
                // not end in one. With a zone the order is date, zone, mark.
                if (r.o_SIDBStatus == 1) sep(rest, brk);
            } else if (!dated) {
                sep(rest, softBrk);
                rest.appendText(cachedText(r.o_StoreEstAgingDate == 0 ? kNow : kNever));
                sep(rest, brk);
            } else {
                sep(rest, softBrk);
                const ZonedDate zd = zonedDate(r.o_StoreEstAgingDate, r.o_VolumeEstAgingDateTZ);
                rest.appendText(zd.date);
                sep(rest, brk);
                // The separator goes behind the zone here, because the one after the date has
                // already been written. Without a zone nothing is added and the single break
                // remains.
                zone(rest, zd.zone, "", brk);
            }
            if (r.o_SIDBStatus == 1) {
                rest.appendText("(" + cachedText(kSealed) + ")");
                sep(rest, softBrk);
            } else {
                sep(rest, softBrk);
            }
        }

        Composed volume;
        {
            // The same split as for the store: one shared cell in HTML, two fields in delimited
            // text.
            htmlMarkup& head = text ? volume.lead : volume.cell;
            // The job table lists copies of the policies the user may see:
            // the medium goes by its library.
            head.appendText(mediumNameAsSeen(r.o_BarCode, {r.o_LibraryId, 0}));
            sep(head, brk);
            head.appendText(r.o_LibraryName);
            // In delimited text the barcode and library are a field of their
            // own: no break at its end (as the store field).
            if (!text) sep(head, brk);
            htmlMarkup& rest = volume.cell;
            if (r.o_VolumeEstAgingDate == 0 || r.o_VolumeEstAgingDate == -1) {
                rest.appendText(cachedText(r.o_VolumeEstAgingDate == 0 ? kNow : kNever));
                if (!byClient) sep(rest, softBrk);
            } else {
                const ZonedDate zd = zonedDate(r.o_VolumeEstAgingDate, r.o_VolumeEstAgingDateTZ);
                rest.appendText(zd.date);
                sep(rest, softBrk);
                // In delimited text a single space joins the date and its zone, where the store
                // field uses brk.
                zone(rest, zd.zone, text ? " " : "", softBrk);
            }
        }

        // Job: id, status and flags (and the domain of another domain's job).
        std::string status = fillStatus(r.o_JobStatus, buf, sizeof buf, false, true) ? std::string(buf) : na;
        std::vector<std::string> flags;
        // The texts follow the order of the table and not the size of the bits: flags of 0x28 give
        // the text of 0x20 before that of 0x8.
        for (const auto& f : kJobFlagTexts) {
            if (!(r.o_JobFlags & f.first)) continue;
            const std::string& t = cachedText(f.second);
            // A message made only of blanks is dropped, since it would leave an empty line in HTML
            // or a lone # in delimited text.
            if (t.find_first_not_of(" \t\r\n") != std::string::npos) flags.push_back(t);
        }
        htmlMarkup jobCell;
        if (!text) {
            // The HTML cell begins with the job id; in delimited text the id is left out here,
            // because writeJob gives it a field of its own.
            jobCell.appendText(std::to_string(r.o_JobId)).appendRaw("<BR>").appendText(status).appendRaw("<BR>");
            if (r.o_HiveCellId != 2) jobCell.appendText(std::string("(") + r.o_HiveCellName + ")").appendRaw("<BR>");
            for (size_t i = 0; i < flags.size(); ++i) {
                if (i) jobCell.appendRaw("<BR>");
                jobCell.appendText(flags[i]);
            }
        } else {
            // As the HTML cell: the status, another domain's name, the
            // flags; "#" between them.
            jobCell.appendText(status);
            // With another domain and two flags the field reads status, #(name), #first, #second.
            // Each part brings its own #, so none is left over at the end.
            if (r.o_HiveCellId != 2) jobCell.appendText(std::string("#(") + r.o_HiveCellName + ")");
            for (size_t i = 0; i < flags.size(); ++i) jobCell.appendText("#" + flags[i]);
        }

        // The level is used only when the call succeeded and left some text in the buffer; the
        // buffer is looked at after the call, never before. Otherwise the cell says not available.
        const std::string level =
            getAdvBkpLevel(buf, sizeof buf, static_cast<unsigned long long>(r.o_BkpLevel),
                           static_cast<unsigned long long>(r.o_AppType), static_cast<unsigned long long>(r.o_BkpAttributes), 0) &&
                    *buf
                ? std::string(buf)
                : na;
        const std::string& data = (r.o_AppFlags & 0x4)
                                      ? cachedText(iDaIndexSpecial(r.o_AppType) ? 0x3D0001B5 : 0x3D0001B4)
                                      : cachedText(0x3D0001B6);

        const std::wstring clientW = getClientNameW(r.o_ClientDisplayName, r.o_ClientName);
        char clientBuf[2048];
        const std::string client = getUTF8(clientBuf, static_cast<int>(sizeof clientBuf), clientW.c_str());
        const std::string agent = getAppTypeName(buf, sizeof buf, r.o_AppTypeName);
        // The instance and the backup set have buffers of their own, apart from the shared buf.
        char instBuf[1024], setBuf[1024];
        const std::string instance = getInstanceName(instBuf, sizeof instBuf, r.o_InstanceName,
                                                     static_cast<unsigned long long>(r.o_AppType));
        const std::string backupSet = getBackupSetName(setBuf, sizeof setBuf, r.o_BackupSetName,
                                                       static_cast<unsigned long long>(r.o_AppType));
        const std::string subclient = r.o_SubclientName;

        const ZonedDate startDate = zonedDate(r.o_StartTime, r.o_TimeZoneToHonor);
        htmlMarkup start = htmlMarkup::text(startDate.date);
        zone(start, startDate.zone, lineBrk, "");

        const char* agingAlign = "CENTER";
        // Must come before the cell is written further down, as the call also sets agingAlign.
        const htmlMarkup aging = estimatedAgingCell(r, zoneSuffix, agingAlign);
        const bool prunable = (r.o_PruneStatus & 0x1) != 0;

        const htmlMarkup reasons = reasonCell(r);

        Composed cycle;
        {
            // With cycle 5, full cycle 2 and sequence 3, HTML shows 5 (2 / 3) in one cell, while
            // delimited text has 5 in the first field and (2 / 3) in the second. A cycle id or
            // sequence of 0 is shown as not available.
            htmlMarkup& head = text ? cycle.lead : cycle.cell;
            head.appendText(r.o_CycleId != 0 ? std::to_string(r.o_CycleId) : na);
            std::string tail = " (" + std::to_string(r.o_fullCycleNum) + " / " +
                               (r.o_cyclesequence != 0 ? std::to_string(r.o_cyclesequence) : na) + ")";
            cycle.cell.appendText(tail);
        }
        // A job no other job retains (one that would be aged among them)
        // reads N/A in every format.
        const bool retained = !prunable && r.o_retainedByJobIds && *r.o_retainedByJobIds;
        // The string is built from the list only when retained is true, that is, when the list is
        // present and not empty.
        const htmlMarkup retainedBy = htmlMarkup::text(retained ? std::string(r.o_retainedByJobIds) : na);

        // ---- the grouping's cells --------------------------------------------
        auto spanning = [&](const htmlMarkup& m, const char* c, int level) {
            // The level must be one for which beginRowGroup was called before this row, which is
            // why the callers test newClient, newAgent and the like first.
            insertGroupSpanningData(m, c, "CENTER", false, level);
        };
        auto cell = [&](const htmlMarkup& m, const char* c, const char* align) { insertData(m, c, align, 1, 1); };
        auto writeStore = [&](const char* c, bool spans) {
            // Delimited text comes first and ignores spans: each line repeats both fields. In HTML
            // the storage grouping writes one spanning cell, and the client grouping an ordinary
            // cell in each row.
            if (text) {
                cell(store.lead, c, "CENTER");
                cell(store.cell, c, "CENTER");
            } else if (spans) {
                spanning(store.cell, c, 0);
            } else {
                cell(store.cell, c, "CENTER");
            }
        };
        auto writeVolume = [&](const char* c, bool spans) {
            if (text) {
                cell(volume.lead, c, "CENTER");
                cell(volume.cell, c, "CENTER");
            } else if (spans) {
                spanning(volume.cell, c, 1);
            } else {
                cell(volume.cell, c, "CENTER");
            }
        };
        auto writeJob = [&]() {
            if (text) {
                insertData(static_cast<long>(r.o_JobId), "#FFFFFF", "RIGHT", 1, 1, false);
                cell(jobCell, colour, "CENTER");
            } else {
                cell(jobCell, colour, "CENTER");
            }
        };
        const htmlMarkup policyText = htmlMarkup::text(policyName);
        const htmlMarkup copyText = htmlMarkup::text(copyName);

        if (byClient) {
            // In HTML a row that begins no group leaves these cells out, because those of an
            // earlier row still cover it; such a row starts with the job cell. In delimited text
            // all the group flags are true, so each line is complete.
            if (newClient) {
                spanning(policyText, kGroupColour, 0);
                spanning(copyText, kGroupColour, 0);
                spanning(htmlMarkup::text(client), kGroupColour, 0);
            }
            if (newAgent) spanning(htmlMarkup::text(agent), kGroupColour, 1);
            if (newSubclient) {
                if (text) {
                    cell(htmlMarkup::text(instance), kGroupColour, "CENTER");
                    cell(htmlMarkup::text(backupSet), kGroupColour, "CENTER");
                    cell(htmlMarkup::text(subclient), kGroupColour, "CENTER");
                } else {
                    htmlMarkup m = htmlMarkup::text(instance);
                    m.appendRaw(" /<BR>").appendText(backupSet).appendRaw(" /<BR>").appendText(subclient);
                    spanning(m, kGroupColour, 2);
                }
            }
            writeJob();
            const char* sc = colour;
            // Here the store stands in a job row and takes the row's colour. Only a sealed store
            // that cannot be freed yet stands out; a row without a store never does.
            if (r.o_SIDBStoreId >= 1 && !(r.o_StorePruneStatus & 0x1) && r.o_SIDBStatus == 1) sc = kSealedStoreColour;
            writeStore(sc, false);
            writeVolume(colour, false);
            cell(htmlMarkup::text(level), colour, "LEFT");
            cell(htmlMarkup::text(data), colour, "CENTER");
        } else {
            // The policy, copy and store cells share one colour, so the state of the store shows
            // across the whole group.
            const char* sc = storeColour(r);
            if (newStore) {
                spanning(policyText, sc, 0);
                spanning(copyText, sc, 0);
                writeStore(sc, true);
            }
            if (newVolume) writeVolume(volumeColour(r), true);
            writeJob();
            cell(htmlMarkup::text(level), colour, "LEFT");
            cell(htmlMarkup::text(data), colour, "CENTER");
            cell(htmlMarkup::text(client), colour, "LEFT");
            if (text) {
                cell(htmlMarkup::text(agent), colour, "LEFT");
                cell(htmlMarkup::text(instance), colour, "LEFT");
                cell(htmlMarkup::text(backupSet), colour, "LEFT");
                cell(htmlMarkup::text(subclient), colour, "LEFT");
            } else {
                // The pairs must be those of the header: agent with instance, and backup set with
                // subclient. Delimited text writes the same four values as separate fields in the
                // same order.
                htmlMarkup a = htmlMarkup::text(agent);
                a.appendRaw(" /<BR>").appendText(instance);
                cell(a, colour, "LEFT");
                htmlMarkup b = htmlMarkup::text(backupSet);
                b.appendRaw(" /<BR>").appendText(subclient);
                cell(b, colour, "LEFT");
            }
        }

        // ---- the common cells ------------------------------------------------
        cell(start, colour, "LEFT");
        cell(aging, colour, agingAlign);
        cell(reasons, colour, "CENTER");
        if (text) cell(cycle.lead, colour, "CENTER");
        cell(cycle.cell, colour, "CENTER");
        cell(retainedBy, colour, "CENTER");
        if (text) {
            // The copy's retention: the last field of the line.
            textInsertData(copyRetention.c_str(), true);
        } else {
            // Only HTML ends its row here; in delimited text the last field, written without a
            // delimiter, completes the line.
            endRow();
        }
    });
    // Runs after a failed read too, so the groups that were open when the rows stopped still get
    // their spans. It also keeps a group from reaching into the block of the next copy.
    endRowGroups(0);
    m_event.DebugLvl(6, kJobInfoFn, "TOTAL [%d] JOBS PROCESSED", rowCount);
    // Keeps the grouping of the last copy printed, or 0 when that copy had no rows.
    m_lastOrderByClient = rowCount > 0 ? grouping : 0;
    if (rc != 0) {
        m_event.DebugLvl(6, kJobInfoFn, "Failed to GET JOB AGING INFO from temp tables -- Error [%d]: %s", rc,
                         rec.getErrorStr(rc));
        // The rows read before the error stay in the report, and the incomplete line goes below
        // them. This also closes the table, so the caller must not end it again after the -1.
        endIncompleteJobTable(kJobInfoFn, "the job rows", rc, rec.getErrorStr(rc));
        return -1;
    }
    flushFile();
    return 0;
}
