// The storage policy report's deduplication, store, copy association and
// uncopied-media sections.
#include <string>
#include <vector>

#include "ArchiveManagerHS.h"
#include "Db/Proc/RptGetCopySubclientAssociation.h"
#include "Db/Proc/RptGetDedupeProps.h"
#include "Db/Proc/RptGetSIStore.h"
#include "EvDebug.h"
#include "genReportsStoragePolicies.h"
#include "rptValueText.h"

namespace {

using SP = genReportsStoragePolicies;
using DedupColumn = RptColumn<SP, SP::DedupRow>;
using AssocColumn = RptColumn<SP, SP::AssocRow>;
using MediaColumn = RptColumn<SP, SP::MediaRow>;

// The row colour carries a state in two sections. A copy is white when bit 0x100000 of its flags
// is set and blue when it is not; a store is white once it has a sealed time and blue before that.
// The association and media tables use white throughout.
constexpr const char* kWhite = "#FFFFFF";
constexpr const char* kBlue = "#66ABDD";
constexpr uint32_t kAll = 0x3D00016F;
// "No media waiting for an auxiliary copy were found for the selected
// storage policies."
constexpr uint32_t kNoUncopiedMedia = 0x3D00FA90;

// The order of the entries matters: insertCopyDedupInfo reads this array by index to build its
// captions, the first ten as plain columns and the last five as the silo group. Adding or moving a
// column means changing kSiloGroupFirst, the count 15 in the title and both loops, and the group's
// span of 5 with it.
const DedupColumn kDedupColumns[] = {
    {0x3D00007B, {0, "LEFT"}, 0, nullptr, &SP::ddPolicy},
    {0x3D0000AF, {0, "LEFT"}, 0, nullptr, &SP::ddCopy},
    {0x3D000AA8, {0, "LEFT"}, 0, nullptr, &SP::ddGlobalPolicy},
    {0x3D0007FF, {0, "CENTER"}, 0, nullptr, &SP::ddBlockSize},
    {0x3D000653, {0, "CENTER"}, 0, nullptr, &SP::ddOldestObject},
    {0x3D000C9A, {0, "CENTER"}, 0, nullptr, &SP::ddMode},
    {0x3D000AAB, {0, "CENTER"}, 0, nullptr, &SP::ddStoreCompression},
    {0x3D000AAC, {0, "CENTER"}, 0, nullptr, &SP::ddClientSide},
    {0x3D000AF7, {0, "CENTER"}, 0, nullptr, &SP::ddDatabaseType},
    {0x3D000AB1, {0, "LEFT"}, 0, nullptr, &SP::ddSealingRule},
    // The silo group (the group header over the five in HTML).
    {0x3D000080, {0, "CENTER"}, 0, nullptr, &SP::ddSiloCopy},
    {0x3D000AAE, {0, "CENTER"}, 0, nullptr, &SP::ddSilosInCache},
    {0x3D000AAF, {0, "CENTER"}, 0, nullptr, &SP::ddSiloBackup},
    {0x3D000AB2, {0, "LEFT"}, 0, nullptr, &SP::ddSiloRestoreMA},
    {0x3D000AB3, {0, "LEFT"}, 0, nullptr, &SP::ddSiloRestoreDest},
};
// Indexes 0 to 9 are the plain columns and 10 to 14 the silo columns, so 10 + 5 gives the 15
// columns that the title spans.
constexpr int kSiloGroupFirst = 10;

// The five level columns must stay together, in the order of levelId and starting at index 2,
// because asAll works out a column's level from its position in this array.
const AssocColumn kAssociationColumns[] = {
    {0x3D00007B, {0, "LEFT"}, 0, nullptr, &SP::asPolicy},
    {0x3D0000AF, {0, "LEFT"}, 0, nullptr, &SP::asCopy},
    {0x3D000088, {0, "LEFT"}, 0, nullptr, &SP::asClient, nullptr, nullptr, nullptr, nullptr, &SP::asAll},
    {0x3D000089, {0, "LEFT"}, 0, nullptr, &SP::asAppType, nullptr, nullptr, nullptr, nullptr, &SP::asAll},
    {0x3D00008B, {0, "LEFT"}, 0, nullptr, &SP::asInstance, nullptr, nullptr, nullptr, nullptr, &SP::asAll},
    {0x3D00008C, {0, "LEFT"}, 0, nullptr, &SP::asBackupSet, nullptr, nullptr, nullptr, nullptr, &SP::asAll},
    {0x3D00008D, {0, "LEFT"}, 0, nullptr, &SP::asSubclient, nullptr, nullptr, nullptr, nullptr, &SP::asAll},
};

// The size must stay the last of the seven columns: the total line in insertAuxCopySourceMedia
// covers the first six and puts its sum under the seventh.
const MediaColumn kMediaColumns[] = {
    {0x3D00007B, {0, "LEFT"}, 0, nullptr, &SP::umPolicy},  {0x3D0000AF, {0, "LEFT"}, 0, nullptr, &SP::umCopy},
    {0x3D0005E7, {0, "RIGHT"}, 0, nullptr, &SP::umJobs},   {0x3D000073, {0, "LEFT"}, 0, nullptr, &SP::umMedia},
    {0x3D00005D, {0, "LEFT"}, 0, nullptr, &SP::umLibrary}, {0x3D0000B1, {0, "LEFT"}, 0, nullptr, &SP::umGroup},
    {0x3D0005E8, {0, "RIGHT"}, 0, nullptr, &SP::umSize},
};

// The association levels from the client down: the level's id in a row.
int levelId(const SP::AssocRow& r, int level) {
    // Levels run from 0 to 4; the default branch serves level 4, the subclient.
    switch (level) {
        case 0: return r.o_clientId;
        case 1: return r.o_appTypeId;
        case 2: return r.o_instanceId;
        case 3: return r.o_backupSetId;
        default: return r.o_subclientId;
    }
}

// The first level whose id is 0 or less (5: every level has an id).
int openLevel(const SP::AssocRow& r) {
    // The search stops at the first gap, whatever the deeper ids hold. A row with client 12,
    // application type 33 and instance 0 gives 2, even if its subclient id is set.
    for (int level = 0; level < 5; ++level)
        if (levelId(r, level) <= 0) return level;
    // 5 is greater than every level, so no "All" text appears in a row with all its ids.
    return 5;
}

}  // namespace

// ---- copy deduplication -------------------------------------------------------

int genReportsStoragePolicies::insertCopyDedupInfo() {
    static const char* const fn = "genReportsStoragePolicies::insertCopyDedupInfo";
    const bool text = isReportText();
    RptColumnTable<SP, DedupRow> table(*this, kDedupColumns);
    bool open = false;
    // The callback below reads the current record through row, which points into rec, so rec has
    // to live until the loop is done.
    RptGetDedupeProps rec(nullptr);
    DedupRow* row = rec.getDataPtr();
    int rc = rec.setValues(m_policyList.c_str());
    // The rows are read only when the policy list was accepted. Otherwise rc keeps the error of
    // setValues, and the test after the loop reports it like a failed read.
    if (rc == 0)
        rc = yvdbrow::forEachRow(rec, row, [&] {
            // The title and captions wait for the first row, so a selection without deduplicated
            // copies leaves no empty table in the report. The flag also tells the code after the
            // loop whether there is a table to end.
            if (!open) {
                open = true;
                if (text) {
                    // One header line; the silo columns name their group, so
                    // that a spreadsheet reader tells the silo copy from the
                    // copy.
                    const std::string silo = locText(0x3D000AAD) + ": ";
                    std::vector<std::string> captions;
                    // Captions 0 to 9 stand as they are and 10 to 14 get the group name in front,
                    // since a single text line has no second header row to show the grouping.
                    for (int i = 0; i < 15; ++i)
                        captions.push_back((i >= kSiloGroupFirst ? silo : std::string()) +
                                           locText(kDedupColumns[i].captionId));
                    writeCaptions(0x3D000AA6, captions);
                } else {
                    // Two header rows: the silo group over its five columns.
                    insertTableTitle(0x3D000AA6, 15);
                    // The first ten captions are two rows high and the silo caption is five
                    // columns wide but one row high. The second header row therefore holds just
                    // the five silo captions, which fall into the space below the group.
                    startRow(nullptr);
                    for (int i = 0; i < kSiloGroupFirst; ++i) insertTableHeader(kDedupColumns[i].captionId, 1, 2);
                    insertTableHeader(0x3D000AAD, 5, 1);
                    endRow();
                    startRow(nullptr);
                    for (int i = kSiloGroupFirst; i < 15; ++i) insertTableHeader(kDedupColumns[i].captionId, 1, 1);
                    endRow();
                }
            }
            table.writeRow(*row, (row->o_dedupeFlags & 0x100000) ? kWhite : kBlue);
        });
    // The table is ended before the error test, so that a read that fails after some rows still
    // leaves a closed table behind.
    if (open) endTable();
    if (rc != 0) {
        EvDebug().debugLvl(6, fn, "Error fetching dedupe-enabled storage policy copies: %s", rec.getErrorStr(rc));
        return GEN_REP_DB_ERROR;
    }
    // No rows is a normal outcome: it is logged, and the section still counts as successful.
    if (!open) EvDebug().debugLvl(6, fn, "No row returned in RptGetDedupeProps stored procedure.");
    return GEN_REP_SUCCESS;
}

RptCell genReportsStoragePolicies::ddPolicy(const DedupRow& r) { return RptCell::value(r.o_policyName); }
RptCell genReportsStoragePolicies::ddCopy(const DedupRow& r) { return RptCell::value(r.o_copyName); }
RptCell genReportsStoragePolicies::ddGlobalPolicy(const DedupRow& r) { return RptCell::value(r.o_GDPolicyName); }
RptCell genReportsStoragePolicies::ddBlockSize(const DedupRow& r) {
    return RptCell::value(std::to_string(r.o_SIBlockSizeKB));
}
RptCell genReportsStoragePolicies::ddOldestObject(const DedupRow& r) {
    return RptCell::value(std::to_string(r.o_oldestObjArchiveTime));
}

// Bit 0x800000 is tested before 0x80000 for both kinds of copy, but only a primary copy can show
// the two together. Flags 0x880000 give "C9B text : C9C text" (ids 0x3D000C9B and 0x3D000C9C) on a
// primary copy, and the text 0x3D000C86 alone on another copy. With neither bit set, both kinds
// show the cell of flag(false).
RptCell genReportsStoragePolicies::ddMode(const DedupRow& r) {
    const int f = r.o_dedupeFlags;
    if (r.o_isPrimaryCopy > 0) {
        if (f & 0x800000) {
            std::string text = locText(0x3D000C9B);
            if (f & 0x80000) text += " : " + locText(0x3D000C9C);
            return RptCell::value(text);
        }
        if (f & 0x80000) return msg(0x3D000C9C);
        return flag(false);
    }
    if (f & 0x800000) return msg(0x3D000C86);
    if (f & 0x80000) return msg(0x3D000C85);
    return flag(false);
}

// This reads the store's own flags, o_SIDBStoreFlags, while ddClientSide tests the same bit value
// 0x2 in o_dedupeFlags. The two fields must not be exchanged.
RptCell genReportsStoragePolicies::ddStoreCompression(const DedupRow& r) {
    return flag((r.o_SIDBStoreFlags & 0x2) != 0);
}
RptCell genReportsStoragePolicies::ddClientSide(const DedupRow& r) { return flag((r.o_dedupeFlags & 0x2) != 0); }

// Bit 0x4000000 counts only when 0x2000000 is set too; without that one the first text is shown
// whatever the other bit says.
RptCell genReportsStoragePolicies::ddDatabaseType(const DedupRow& r) {
    if (!(r.o_dedupeFlags & 0x2000000)) return msg(0x3D000AF8);
    return msg((r.o_dedupeFlags & 0x4000000) ? 0x3D000AF9 : 0x3D000AFA);
}

// The sealing rule; the store size in whole gigabytes, as it is set (a
// size in units of 1,024 GB would show every size below 1,024 GB as 0).
std::string genReportsStoragePolicies::sealingRuleText(const DedupRow& r) {
    // The order of the tests decides the text. Type 3 with both a count and a size has to come
    // before the tests for one of them, or the other limit would be dropped. Type 3 with count 30
    // and size 500 gives 0x3D000AB9 with both numbers, and with size 0 it gives 0x3D000AB7 with 30
    // alone. Type 4 with a count ignores the size; with count 0 and size 500 it falls through to
    // the size text 0x3D000AB8.
    const std::string n = std::to_string(r.o_sealStoreNumPeriod);
    const std::string g = rptvt::groupThousands(std::to_string(r.o_sealStoreDataSizeGB));
    if (r.o_sealStorePeriodType == 4 && r.o_sealStoreNumPeriod > 0) return locTextArgs(0x3D000AB6, {n});
    if (r.o_sealStorePeriodType == 3 && r.o_sealStoreNumPeriod > 0 && r.o_sealStoreDataSizeGB > 0)
        return locTextArgs(0x3D000AB9, {g, n});
    if (r.o_sealStorePeriodType == 3 && r.o_sealStoreNumPeriod > 0) return locTextArgs(0x3D000AB7, {n});
    if (r.o_sealStoreDataSizeGB > 0) return locTextArgs(0x3D000AB8, {g});
    return locText(0x3D000171);
}

RptCell genReportsStoragePolicies::ddSealingRule(const DedupRow& r) { return RptCell::value(sealingRuleText(r)); }

// The silo cells hold values only with silo storage (0x200000).
RptCell genReportsStoragePolicies::ddSiloCopy(const DedupRow& r) {
    return (r.o_dedupeFlags & 0x200000) ? RptCell::value(r.o_siloCopyName) : na();
}
RptCell genReportsStoragePolicies::ddSilosInCache(const DedupRow& r) {
    return (r.o_dedupeFlags & 0x200000) ? RptCell::value(std::to_string(r.o_silosInCache)) : na();
}
RptCell genReportsStoragePolicies::ddSiloBackup(const DedupRow& r) {
    // Without silo storage the cell reads as not applicable, which keeps it apart from a silo copy
    // whose bit 0x1000000 is simply off.
    return (r.o_dedupeFlags & 0x200000) ? flag((r.o_dedupeFlags & 0x1000000) != 0) : na();
}
RptCell genReportsStoragePolicies::ddSiloRestoreMA(const DedupRow& r) {
    if (!(r.o_dedupeFlags & 0x200000)) return na();
    // The restore media agent of the silo, unless the user may not see it.
    return RptCell::value(m_seen.clientNamed(r.o_siloRestoreMA) ? std::string(r.o_siloRestoreMA) : hiddenNameText());
}
RptCell genReportsStoragePolicies::ddSiloRestoreDest(const DedupRow& r) {
    return (r.o_dedupeFlags & 0x200000) ? RptCell::value(r.o_siloRestoreDest) : na();
}

// ---- deduplication stores ---------------------------------------------------------

std::string genReportsStoragePolicies::savingText(long long application, long long toBeFreed, long long store) {
    // A store that is empty, or not smaller than the application data, shows a plain "0" without a
    // percent sign. For sizes that are not negative this also keeps the total below above zero, so
    // the division is defined.
    if (store <= 0 || application <= store) return "0";
    const float total = static_cast<float>(application + toBeFreed);
    // The data still to be freed counts as application data. With application 1000, to be freed
    // 200 and store 300, the total is 1200 and the saving (1200 - 300) / 1200, shown as 75.00%.
    const float saving = (total - static_cast<float>(store)) / total * 100.0f;
    return rptvt::formatText("%.2f%%", static_cast<double>(saving));
}

int genReportsStoragePolicies::insertDedupeStoreInfo() {
    static const char* const fn = "genReportsStoragePolicies::insertDedupeStoreInfo";
    const bool text = isReportText();
    bool open = false;
    // A store is recognised as new by comparing its id with the row before, so the partitions of
    // one store must arrive next to each other. Rows of two stores mixed together would start a
    // new group and repeat the store cells at each change.
    int lastStore = -1;
    RptGetSIStore rec(nullptr);
    RptGetSIStore_t* row = rec.getDataPtr();
    int rc = rec.setValues(m_policyList.c_str());
    if (rc == 0)
        rc = yvdbrow::forEachRow(rec, row, [&] {
            if (!open) {
                open = true;
                // Only the title depends on m_clean; the captions follow in either case. The
                // title's span of 20 is the number of fields that writeStoreRow fills, and the
                // caption lists below must add up to it: 3 + 4 + 3 + 4 + 1 + 3 + 2.
                if (m_clean) {
                    startTable();
                } else {
                    insertTableTitle(0x3D00064E, 20);
                    if (text) textInsertNewline();
                }
                if (!text) startRow(nullptr);
                for (uint32_t id : {0x3D00007Bu, 0x3D0000AFu, 0x3D000651u}) insertTableHeader(id, 1, 2);
                if (text) {
                    // The database backup's fields name it: "Job ID" and
                    // "Start Time" alone would not say of what.
                    const std::string backup = locText(0x3D000C0A) + ": ";
                    for (uint32_t id : {0x3D00005Eu, 0x3D000650u}) insertTableHeader(id, 1, 1);
                    for (uint32_t id : {0x3D000074u, 0x3D000081u})
                        insertTableHeader((backup + locText(id)).c_str(), 1, 1);
                } else {
                    // Each of these two group captions covers two columns. Their four captions
                    // follow in the second header row, below, while the other captions are two
                    // rows high.
                    insertTableHeader(0x3D00064F, 2, 1);
                    insertTableHeader(0x3D000C0A, 2, 1);
                }
                for (uint32_t id : {0x3D000A96u, 0x3D000A97u, 0x3D000A98u}) insertTableHeader(id, 1, 2);
                for (uint32_t id : {0x3D00077Au, 0x3D000CFAu, 0x3D000A99u, 0x3D0007F9u})
                    insertTableHeader(sizeCaption(id).c_str(), 1, 2);
                insertTableHeader(0x3D000779, 1, 2);
                for (uint32_t id : {0x3D000B27u, 0x3D0008F4u, 0x3D0008F5u}) insertTableHeader(sizeCaption(id).c_str(), 1, 2);
                for (uint32_t id : {0x3D000539u, 0x3D0008F6u}) insertTableHeader(id, 1, 2);
                endRow();
                if (!text) {
                    startRow(nullptr);
                    for (uint32_t id : {0x3D00005Eu, 0x3D000650u, 0x3D000074u, 0x3D000081u})
                        insertTableHeader(id, 1, 1);
                    endRow();
                }
            }
            // The name is overwritten in the row itself, and this must happen before
            // writeStoreRow, which prints o_clientName as it finds it.
            if (!m_seen.clientNamed(row->o_clientName)) hideNameIn(row->o_clientName, sizeof row->o_clientName);
            const bool newStore = row->o_SIDBStoreId != lastStore;
            // The store cells span the partitions written (a row group).
            if (newStore && !text) beginRowGroup();
            writeStoreRow(*row, newStore);
            lastStore = row->o_SIDBStoreId;
        });
    if (open) {
        // The last store's group is ended before the table that holds it.
        endRowGroup();
        endTable();
    }
    if (rc != 0) {
        EvDebug().debugLvl(6, fn, "Error fetching single instance store list. Error[%s]", rec.getErrorStr(rc));
        return GEN_REP_DB_ERROR;
    }
    if (!open) EvDebug().debugLvl(6, fn, "No row returned in RptGetSIStore sp.");
    return GEN_REP_SUCCESS;
}

void genReportsStoragePolicies::writeStoreRow(const RptGetSIStore_t& r, bool newStore) {
    const bool text = isReportText();
    // The colour is taken for each partition row on its own, but the spanning store cells take
    // theirs from the store's first row.
    const char* colour = r.o_SealedTime > 0 ? kWhite : kBlue;
    char buffer[1024];
    // A store's cells: in HTML one cell across the store's partition rows;
    // in text every line of the store holds them, as it holds the store's
    // names (a line of its own reads whole, without the line above it).
    auto storeCell = [&](const std::string& value, const char* align) {
        if (text)
            insertValue(value, colour, align);
        else if (newStore)
            insertGroupSpanningData(value.c_str(), colour, align);
    };
    // A time below 1 means that there is none. The result is a string with its own copy of the
    // text, so the next call can use the same buffer again.
    auto time = [&](long t) { return t < 1 ? m_notAvailable : std::string(getTimeStr(buffer, t)); };
    auto size = [&](long long bytes) { return sizeText(bytes); };

    // Only HTML needs a row to be started; in text the endRow at the bottom is enough to finish
    // the line.
    if (!text) startRow(colour);
    // Names: every line in text.
    if (text) {
        insertData(r.o_policyName, colour, "LEFT", 1, 1);
        insertData(r.o_copyName, colour, "LEFT", 1, 1);
        insertData(r.o_SIDBStoreName, colour, "LEFT", 1, 1);
    } else if (newStore) {
        insertGroupSpanningData(r.o_policyName, colour, "LEFT");
        insertGroupSpanningData(r.o_copyName, colour, "LEFT");
        insertGroupSpanningData(r.o_SIDBStoreName, colour, "LEFT");
    }
    insertData(r.o_clientName, colour, "LEFT", 1, 1);
    insertData(r.o_accessPath, colour, "LEFT", 1, 1);
    // Without a backup job, HTML shows one cell across the job and time columns. Text has no
    // spans, so a second field is written to keep the later fields under their captions.
    if (r.o_LastDDBBackupJobId < 1) {
        insertData(m_notAvailable.c_str(), colour, "RIGHT", 2, 1);
        if (text) insertData(m_notAvailable.c_str(), colour, "RIGHT", 1, 1);
    } else {
        insertData(std::to_string(r.o_LastDDBBackupJobId).c_str(), colour, "RIGHT", 1, 1);
        insertData(time(r.o_LastDDBBackupTime).c_str(), colour, "RIGHT", 1, 1);
    }
    storeCell(time(r.o_LastRecoveryTime), "RIGHT");
    storeCell(time(r.o_SealedTime), "RIGHT");
    uint32_t reason = 0;
    // Reasons without a case here, 0, 7 and 8 among them, leave the id at 0, and the cell then
    // shows the not-available text.
    switch (r.o_SealedReason) {
        case 1: reason = 0x3D000A9A; break;
        case 2: reason = 0x3D000A9B; break;
        case 3: reason = 0x3D000A9C; break;
        case 4: reason = 0x3D000A9D; break;
        case 5: reason = 0x3D000A9E; break;
        case 6: reason = 0x3D000AD0; break;
        case 9: reason = 0x5400028A; break;
        default: break;
    }
    storeCell(reason ? locText(reason) : m_notAvailable, "RIGHT");
    storeCell(size(r.o_sizeOfApplication), "RIGHT");
    storeCell(size(r.o_AppSizeToBeFreed), "RIGHT");
    storeCell(size(r.o_sizeOfStore), "RIGHT");
    // This column is a difference: a store size of 500 with 120 in o_sizeOffDisk shows 380.
    storeCell(size(r.o_sizeOfStore - r.o_sizeOffDisk), "RIGHT");
    storeCell(savingText(r.o_sizeOfApplication, r.o_AppSizeToBeFreed, r.o_sizeOfStore), "RIGHT");
    // The baseline size is shown only while the store is not sealed.
    storeCell(r.o_SealedTime < 1 ? size(r.o_SizeForBaseline) : m_notAvailable, "RIGHT");
    const bool silo = (r.o_dedupeFlags & 0x200000) != 0;
    storeCell(silo ? size(r.o_sizeOfSiloedData) : m_notAvailable, "RIGHT");
    storeCell(silo ? size(r.o_sizeOfNotSiloedData) : m_notAvailable, "RIGHT");
    // Three cases: a negative value stands for the fixed text 0x3D00018F, 0 means not available,
    // and a positive value is a time.
    if (r.o_retainUntil < 0)
        storeCell(locText(0x3D00018F), "CENTER");
    else
        storeCell(r.o_retainUntil < 1 ? m_notAvailable : std::string(getTimeStrBig(buffer, r.o_retainUntil)),
                  "RIGHT");
    storeCell(std::to_string(r.o_retainedByJobId), "RIGHT");
    endRow();
}

// ---- copy association --------------------------------------------------------------

int genReportsStoragePolicies::insertCopyAssociation() {
    static const char* const fn = "genReportsStoragePolicies::insertCopyAssociation";
    RptColumnTable<SP, AssocRow> table(*this, kAssociationColumns);
    // Unlike the two sections above, the captions are written before anything is read, so the
    // table appears even when no row follows or the read fails. That is why table.end() below
    // needs no condition.
    writeHeader(table, 0x3D00002E);
    RptGetCopySubclientAssociation rec(nullptr);
    AssocRow* row = rec.getDataPtr();
    int rc = rec.setValues(m_policyList.c_str());
    if (rc == 0)
        rc = yvdbrow::forEachRow(rec, row, [&] {
            // The return skips just this row. A row without a client id covers all clients, so
            // there is no single client to check and it stays in the report.
            if (row->o_clientId > 0 && !m_seen.client(row->o_clientId)) return;
            table.writeRow(*row, kWhite);
        });
    table.end();
    if (rc != 0) {
        EvDebug().debugLvl(6, fn, "Error fetching application list for copy. Error [%s]", rec.getErrorStr(rc));
        return GEN_REP_DB_ERROR;
    }
    return GEN_REP_SUCCESS;
}

// HTML: at the first level without an id, one "All" cell across the rest.
RptRest genReportsStoragePolicies::asAll(const AssocColumn& c, const AssocRow& r, RptCell& rest) {
    // The position is found by subtracting addresses, so c must refer to an element of
    // kAssociationColumns itself and not to a copy. The instance column at index 4 gives level 2.
    const int level = static_cast<int>(&c - &kAssociationColumns[2]);
    // For a row open at level 2, the client and application type columns return None and are
    // written normally; the instance column then writes "All" and ends the row, so the backup set
    // and subclient get no cells of their own.
    if (openLevel(r) != level) return RptRest::None;
    rest = msg(kAll);
    return RptRest::EndRow;
}

RptCell genReportsStoragePolicies::asPolicy(const AssocRow& r) { return RptCell::value(r.o_policyName); }
RptCell genReportsStoragePolicies::asCopy(const AssocRow& r) { return RptCell::value(r.o_copyName); }

// In delimited text the levels from the first one without an id on hold
// the "All" text, so that the line keeps its fields.
RptCell genReportsStoragePolicies::asClient(const AssocRow& r) {
    // Each of the five level cells compares openLevel with its own level, from 0 here to 4 in
    // asSubclient. A row open at level 2 shows its client and application type names, then "All"
    // three times.
    return openLevel(r) <= 0 ? msg(kAll) : RptCell::value(r.o_clientName);
}
RptCell genReportsStoragePolicies::asAppType(const AssocRow& r) {
    return openLevel(r) <= 1 ? msg(kAll) : RptCell::value(r.o_appTypeName);
}
RptCell genReportsStoragePolicies::asInstance(const AssocRow& r) {
    if (openLevel(r) <= 2) return msg(kAll);
    char buffer[1024];
    return RptCell::value(getInstanceName(buffer, sizeof buffer, r.o_instanceName,
                                          static_cast<unsigned long long>(r.o_appTypeId)));
}
RptCell genReportsStoragePolicies::asBackupSet(const AssocRow& r) {
    if (openLevel(r) <= 3) return msg(kAll);
    char buffer[1024];
    return RptCell::value(getBackupSetName(buffer, sizeof buffer, r.o_backupSetName,
                                           static_cast<unsigned long long>(r.o_appTypeId)));
}
RptCell genReportsStoragePolicies::asSubclient(const AssocRow& r) {
    return openLevel(r) <= 4 ? msg(kAll) : RptCell::value(r.o_subclientName);
}

// ---- media waiting for an auxiliary copy ------------------------------------------------

int genReportsStoragePolicies::insertAuxCopySourceMedia() {
    static const char* const fn = "genReportsStoragePolicies::insertAuxCopySourceMedia";
    const bool text = isReportText();
    RptColumnTable<SP, MediaRow> table(*this, kMediaColumns);
    // The size caption goes through sizeCaption, unlike the other six, which is why the captions
    // are collected here and not written straight from the column table.
    std::vector<std::string> captions;
    for (const MediaColumn& c : kMediaColumns)
        captions.push_back(c.captionId == 0x3D0005E8 ? sizeCaption(c.captionId) : locText(c.captionId));
    writeCaptions(0x3D0005E6, captions);
    ArchiveManagerHS manager(nullptr);
    GetUncopiedMediaListRet_t answer;
    const std::string total = locText(0x3D0003E7);
    bool anyMedia = false, failed = false;
    for (int policyId : m_policyIds) {
        // One answer object serves all policies. It is emptied first, so that media of the policy
        // before cannot be listed and added up again under this one.
        answer.mediaList.clear();
        const int rc = manager.getUncopiedMedia(policyId, 0, &answer);
        if (rc != 0) {
            // The policy's media are left out; the report ends with 3.
            noteLookupError("uncopied media", fn,
                            "Could not read the uncopied media of policy [" + std::to_string(policyId) +
                                "]: error [" + std::to_string(rc) + "].");
            // This flag holds back the "no media" line at the end: with a policy unread, the
            // report cannot say that nothing is waiting.
            failed = true;
            continue;
        }
        anyMedia = anyMedia || !answer.mediaList.empty();
        long long bytes = 0;
        for (MediaRow& media : answer.mediaList) {
            // The library name is replaced in the answer itself, before the row is written,
            // because umLibrary prints it without a check. The medium's name is left alone here
            // and is checked in umMedia.
            if (!m_seen.libraryNamed(media.libraryName)) media.libraryName = hiddenNameText();
            table.writeRow(media, kWhite);
            // Rows with hidden names are still written, so their sizes belong in the total as
            // well.
            bytes += media.dataSize;
        }
        // A policy without media gets no total line, and in the clean form no policy gets one.
        if (answer.mediaList.empty() || m_clean) continue;
        // In delimited text the total is the next line of the table (a
        // blank line would end the table before it).
        if (!text) startRow(kWhite);
        // In HTML the label spans six columns. In text it fills one field and five missing ones
        // follow, so that 1 + 5 + 1 fields put the sum in the seventh, under the sizes.
        insertData(total.c_str(), kWhite, "RIGHT", 6, 1);
        if (text)
            for (int i = 1; i < 6; ++i) insertMissing(kWhite, "RIGHT");
        insertData(sizeText(bytes).c_str(), kWhite, "RIGHT", 1, 1);
        endRow();
    }
    // The line appears only when every policy could be read and none had media; an empty policy
    // list ends here as well.
    if (!anyMedia && !failed) {
        // No listed policy has data waiting: the table says so, where its
        // captions would stand over no row.
        const std::string none = locText(kNoUncopiedMedia);
        if (text) {
            insertData(none.c_str(), kWhite, "LEFT", 1, 1);
        } else {
            startRow(kWhite);
            insertData(none.c_str(), kWhite, "CENTER", 7, 1);
        }
        endRow();
    }
    endTable();
    // The section returns success even when a policy could not be read; that failure is passed on
    // through noteLookupError alone.
    return GEN_REP_SUCCESS;
}

RptCell genReportsStoragePolicies::umPolicy(const MediaRow& r) { return RptCell::value(r.storagePolicyName); }
RptCell genReportsStoragePolicies::umCopy(const MediaRow& r) { return RptCell::value(r.copyName); }
RptCell genReportsStoragePolicies::umJobs(const MediaRow& r) { return RptCell::value(std::to_string(r.numJobs)); }
// A medium by the media rule: one of a library the user may not see reads
// as hidden, as its library does beside it.
RptCell genReportsStoragePolicies::umMedia(const MediaRow& r) {
    return RptCell::value(mediumSeen(r.mediaName, "genReportsStoragePolicies::umMedia") ? r.mediaName
                                                                                        : hiddenNameText());
}
RptCell genReportsStoragePolicies::umLibrary(const MediaRow& r) { return RptCell::value(r.libraryName); }
RptCell genReportsStoragePolicies::umGroup(const MediaRow& r) { return RptCell::value(r.mediaGroup); }
RptCell genReportsStoragePolicies::umSize(const MediaRow& r) { return RptCell::value(sizeText(r.dataSize)); }
