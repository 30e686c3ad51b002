// The jobs in storage policy copies report: the summary section, the copy
// table (what lies on each copy and what is still to copy) and the client
// table (per client, grouped by client group with a subtotal per group).
#include <ctime>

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

}  // namespace

int genReportJobsInAGC::genSummary(std::vector<unsigned long>& /*policies*/) {
    static const char* const fn = "genReportJobsInAGC::genSummary";
    const bool text = isReportText();
    const time_t start = time(nullptr);
    m_unit = getSizeUnit();
    const bool tz = timeZoneFields();
    int jobId = 0;
    if (!selectionJobId(fn, "rptGetDataOnCopySummary", jobId)) return GEN_REP_FAILURE;

    // ---- copy table -------------------------------------------------------------
    insertTableTitle(0x3D000B65, 13 + (tz ? 2 : 0));
    if (text) {
        textInsertNewline();
        insertData(locText(0x3D000B75).c_str(), kGrey, "LEFT");
        textInsertNewline();
    } else {
        insertDataSpanningRow(locText(0x3D000B75).c_str(), kGrey, 13, false, false);
        startRow(nullptr);
    }
    if (tz) {
        insertTableHeader(0x3D00005C, 1, 1);
        insertTableHeader(0x3D0000C8, 1, 1);
    }
    insertTableHeader(0x3D00007B, 1, 2);
    insertTableHeader(0x3D0000AF, 1, 2);
    insertTableHeader(0x3D0000FF, 1, 2);
    insertTableHeader(0x3D000B69, 1, 2);
    insertTableHeader(sizeCaption(0x3D000B2C).c_str(), 1, 2);
    // The size on media in the run's unit, over its saving.
    if (text) {
        insertTableHeader(sizeCaption(0x3D000741).c_str(), 1, 2);
        insertTableHeader(0x3D000B28, 1, 2);
    } else {
        htmlMarkup caption = htmlMarkup::text(sizeCaption(0x3D000741));
        caption.appendRaw("<BR>", " ").appendText("(" + locText(0x3D000B28) + ")");
        insertTableHeader(caption, 1, 2);
    }
    insertTableHeader(0x3D000B6A, 1, 2);
    insertTableHeader(sizeCaption(0x3D000B6B).c_str(), 1, 2);
    if (text) {
        insertTableHeaderParenth(0x3D000086, 0x3D000B71);
        insertTableHeaderParenth(0x3D000211, 0x3D000B71);
        insertTableHeaderParenth(0x3D000074, 0x3D000B70);
        insertTableHeaderParenth(0x3D000081, 0x3D000B70);
        insertTableHeaderParenth(0x3D000065, 0x3D000B70);
    } else {
        insertTableHeader(0x3D000B71, 2, 1);
        insertTableHeader(0x3D000B70, 3, 1);
        endRow();
        startRow(nullptr);
        for (uint32_t id : {0x3D000086u, 0x3D000211u, 0x3D000074u, 0x3D000081u, 0x3D000065u})
            insertTableHeader(id, 1, 1);
    }
    endRow();

    int jobsOn = 0, jobsTo = 0;
    long long bytesOn = 0, bytesMedia = 0, bytesTo = 0;
    bool fetched = false;
    std::string hsName, zone;
    if (tz) {
        getHSName(hsName);
        zone = getTimeZone(2);
    }
    {
        RptGetDataOnCopySummary rec(nullptr);
        RptGetDataOnCopySummary_t* r = rec.getDataPtr();
        int rc = rec.setValues(jobId);
        if (rc == 0)
            rc = yvdbrow::forEachRow(rec, r, [&] {
                fetched = true;
                if (!canSeePolicy(static_cast<unsigned long>(r->ArchGroupId))) return;
                const char* colour = r->CopyType == 0 ? "#CCFFCC" : r->JobsToCopy != 0 ? "#FF99CC" : "#99FFFF";
                if (!text) startRow(nullptr);
                if (tz) {
                    insertData(hsName.c_str(), colour, "LEFT");
                    insertData(zone.c_str(), colour, "LEFT");
                }
                insertData(r->ArchGroupName, colour, "LEFT");
                insertData(r->CopyName, colour, "LEFT");
                insertData(locText(copyTypeText(r->CopyType)).c_str(), colour, "LEFT");
                insertData(static_cast<int>(r->JobsOnCopy), colour, "RIGHT");
                insertData(sizeText(r->BytesOnCopy).c_str(), colour, "LEFT");
                writeMediaSizeCell(r->BytesOnCopy, r->BytesOnMedia, colour);
                if (r->CopyType != 0) {
                    insertData(static_cast<int>(r->JobsToCopy), colour, "RIGHT");
                    insertData(sizeText(r->BytesToCopy).c_str(), colour, "LEFT");
                    if (r->BytesOfThroughput >= 1 && r->SecondsOfThroughput >= 1) {
                        const float perHour = static_cast<float>(static_cast<double>(r->BytesOfThroughput) * 3600.0 /
                                                                 r->SecondsOfThroughput / 1024 / 1024 / 1024);
                        const float hours = static_cast<float>(static_cast<double>(r->SecondsOfThroughput) *
                                                               static_cast<double>(r->BytesToCopy) /
                                                               static_cast<double>(r->BytesOfThroughput) / 3600.0);
                        insertData(perHour, colour, "RIGHT");
                        insertData(hours, colour, "RIGHT");
                    } else {
                        naCell(colour, 2);
                    }
                    if (r->LastAuxCopyJobId >= 1) {
                        insertData(static_cast<int>(r->LastAuxCopyJobId), colour, "RIGHT");
                        insertTime(r->LastAuxCopyJobStartTime, colour, "LEFT", 1, 1);
                        if (r->LastAuxCopyJobStatus > 0) {
                            char status[256];
                            fillStatus(r->LastAuxCopyJobStatus, status, sizeof status, false, true);
                            insertData(status, colour, "LEFT");
                        } else if (r->LastAuxCopyJobStatus == 0) {
                            const int s = r->LastAuxCopyJobState;
                            msgCell(s == 1 || s == 4 || s == 9 ? 0x3D000222 : 0x3D00023A, colour);
                        } else {
                            naCell(colour);
                        }
                    } else {
                        naCell(colour, 3);
                    }
                } else {
                    naCell(colour, 7);
                }
                jobsOn += r->JobsOnCopy;
                jobsTo += r->JobsToCopy;
                bytesOn += r->BytesOnCopy;
                bytesMedia += r->BytesOnMedia;
                bytesTo += r->BytesToCopy;
                endRow();
            });
        if (rc != 0) {
            EvDebug().debugLvl(6, fn, "DB error: %s.", rec.getErrorStr(rc));
            endTable();
            return GEN_REP_DB_ERROR;
        }
    }
    if (fetched) {
        if (text) {
            // Under the time-zone fields, the policy and the copy.
            for (int i = 0; i < (tz ? 4 : 2); ++i) textInsertData("");
            insertData(locText(kTotal).c_str(), kWhite, "RIGHT");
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
    insertTableTitle(0x3D000CFE, 11);
    {
        htmlMarkup note = htmlMarkup::text(locText(0x3D000B77));
        note.appendRaw("<BR>", " ").appendText(locText(0x3D000B76));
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
    insertTableHeader(kClientGroupCaption, 1, 2);
    insertTableHeader(0x3D000088, 1, 2);
    struct Caption {
        uint32_t id;
        bool sized;
        uint32_t group;
    };
    static const Caption kClientCaptions[] = {
        {0x3D000B69, false, 0x3D0003EA}, {0x3D000B2C, true, 0x3D0003EA}, {0x3D000AA3, true, 0x3D0003EA},
        {0x3D000B6C, false, 0x3D0003EA}, {0x3D000B6D, true, 0x3D0003EA}, {0x3D000B6A, false, 0x3D0003EA},
        {0x3D000B6B, true, 0x3D0003EA},  {0x3D000B6F, false, 0x3D000B67}, {0x3D000B6E, false, 0x3D000B67}};
    if (!text) {
        insertTableHeader(0x3D0003EA, 7, 1);
        insertTableHeader(0x3D000B67, 2, 1);
        endRow();
        startRow(nullptr);
    }
    for (const Caption& c : kClientCaptions) {
        const std::string caption = c.sized ? sizeCaption(c.id) : locText(c.id);
        if (text)
            insertTableHeaderParenth(caption.c_str(), c.group);
        else
            insertTableHeader(caption.c_str(), 1, 1);
    }
    endRow();

    GroupSums sums;
    int previous = -1;
    bool clientRows = false;
    auto age = [&](int restorable, const char* colour, const char* naAlign) {
        if (restorable >= 1)
            insertData(static_cast<int>((start - restorable) / 86400), colour, "RIGHT");
        else
            insertMsgData(0x3D000171, colour, naAlign);
    };
    auto subtotal = [&] {
        if (text) {
            textInsertData("");
            insertData(locText(kTotal).c_str(), kWhite, "RIGHT");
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
        age(sums.earliest, kWhite, "LEFT");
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
            const char* colour = r->JobsToCopy != 0 ? "#FF99CC" : "#CCFFCC";
            if (!text) startRow(nullptr);
            insertData(r->ClientGroupName, colour, "LEFT");
            insertData(r->ClientName, colour, "LEFT");
            insertData(static_cast<int>(r->JobsOnPrimary), colour, "RIGHT");
            insertData(sizeText(r->BytesOfAFs).c_str(), colour, "LEFT");
            insertData(sizeText(r->BytesOnMedia).c_str(), colour, "LEFT");
            insertData(static_cast<int>(r->JobsCopied), colour, "RIGHT");
            insertData(sizeText(r->BytesCopied).c_str(), colour, "LEFT");
            insertData(static_cast<int>(r->JobsToCopy), colour, "RIGHT");
            insertData(sizeText(r->BytesToCopy).c_str(), colour, "LEFT");
            insertTime(r->RestorableFromAuxCopy, colour, "LEFT", 1, 1);
            age(r->RestorableFromAuxCopy, colour, "LEFT");
            endRow();
            previous = r->ClientGroupId;
            sums.jobsOnPrimary += r->JobsOnPrimary;
            sums.jobsCopied += r->JobsCopied;
            sums.jobsToCopy += r->JobsToCopy;
            sums.appBytes += r->BytesOfAFs;
            sums.mediaBytes += r->BytesOnMedia;
            sums.copiedBytes += r->BytesCopied;
            sums.toCopyBytes += r->BytesToCopy;
            if (sums.earliest < 0 || r->RestorableFromAuxCopy < sums.earliest) sums.earliest = r->RestorableFromAuxCopy;
        });
    if (rc != 0) {
        EvDebug().debugLvl(6, fn, "DB error: %s.", rec.getErrorStr(rc));
        endTable();
        return GEN_REP_DB_ERROR;
    }
    if (clientRows) subtotal();
    endTable();
    return GEN_REP_SUCCESS;
}
