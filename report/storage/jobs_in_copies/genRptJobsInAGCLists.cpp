// The jobs in storage policy copies report: the four job lists (whole
// policies, extended-retention copies, ordinary copies, silo copies) and
// the cells they share.
#include <algorithm>
#include <cstdio>
#include <map>

#include "ArchiveManagerHS.h"
#include "Db/Proc/ArchSiloedVolumesPerJobByCopy.h"
#include "Db/Proc/ArchViewSILOJobsByCopy.h"
#include "Db/Proc/RptGetSiloJobClients.h"
#include "EvDebug.h"
#include "genReportJobsInAGC.h"
#include "rptConfigRecords.h"

namespace {

constexpr const char* kWhite = "#FFFFFF";
constexpr uint32_t kNotAvailable = 0x3D000171;
constexpr uint32_t kOn = 0x3D00018A;
constexpr uint32_t kOff = 0x3D00018B;
constexpr uint32_t kInfinite = 0x3D00018F;
constexpr uint32_t kExternalMark = 0x3D0009A4;
constexpr uint32_t kAll = 0x3D00016F;
// The caption of the note field of the delimited-text job lists.
constexpr uint32_t kNoteCaption = 0x3D000F90;

// The first side-list entry of a job (binary search on the job identity).
template <class T>
typename std::vector<T>::const_iterator firstOf(const std::vector<T>& list, const ArchiveJobId_t& id) {
    T key;
    key.jobId = id;
    return std::lower_bound(list.begin(), list.end(), key);
}

long long rangeBound(time_t t) { return t > 0 ? static_cast<long long>(t) : -1; }

}  // namespace

// ---- shared cells ----------------------------------------------------------------

std::string genReportJobsInAGC::sizeText(long long bytes) {
    char buffer[1024];
    return getSizeStr(buffer, bytes, m_unit);
}

std::string genReportJobsInAGC::sizeCaption(uint32_t id) {
    // Delimited text writes sizes of the automatic unit in bytes.
    if (m_unit == 0 && isReportText()) return locText(id) + sizeSuffix(5);
    return locText(id) + sizeSuffix(m_unit);
}

bool genReportJobsInAGC::timeZoneFields() { return cleanTextReport() && regFlag("bIncludeTimeZnInTxt") > 0; }

void genReportJobsInAGC::timeZoneHeader() {
    if (!timeZoneFields()) return;
    insertTableHeader(0x3D00005C, 1, 1);
    insertTableHeader(0x3D0000C8, 1, 1);
}

void genReportJobsInAGC::timeZoneCells(int clientId) {
    if (!timeZoneFields()) return;
    std::string name;
    getHSName(name);
    insertData(name.c_str(), kWhite, "LEFT");
    insertData(getTimeZone(clientId), kWhite, "LEFT");
}

void genReportJobsInAGC::naCell(const char* colour, int columns) {
    insertMsgDataWithSpannedNAText(kNotAvailable, colour, "CENTER", columns, 1);
}

void genReportJobsInAGC::msgCell(uint32_t id, const char* colour) { insertMsgData(id, colour, "LEFT"); }

void genReportJobsInAGC::writeTitle(uint32_t titleId, int span) {
    if (cleanTextReport()) {
        startTable();
    } else {
        insertTableTitle(titleId, span);
        if (isReportText()) textInsertNewline();
    }
    if (!isReportText()) startRow(nullptr);
}

bool genReportJobsInAGC::otherDomain(int hiveCellId) {
    auto it = m_otherDomain.find(hiveCellId);
    if (it != m_otherDomain.end()) return it->second;
    rptLookupOutcome outcome = RPT_LOOKUP_FOUND;
    const bool other = isExternalHivecellByHivecellId(hiveCellId, &outcome);
    if (outcome == RPT_LOOKUP_DB_ERROR)
        noteLookupError("genReportJobsInAGC::otherDomain", "The managed-domain lookup", -1);
    m_otherDomain[hiveCellId] = other;
    return other;
}

std::string genReportJobsInAGC::clientDisplayName(long long clientId, const std::string& fallback) {
    auto it = m_clientNames.find(clientId);
    if (it != m_clientNames.end()) return it->second.empty() ? fallback : it->second;
    std::string name;
    const int rc = rptcfg::getClientDisplayName(static_cast<int>(clientId), name);
    if (rc != 0) {
        name.clear();
        if (rc != DB_NO_DATA) noteLookupError("genReportJobsInAGC::genJobsInOneCopy", "The client name lookup", rc);
    }
    m_clientNames[clientId] = name;
    return name.empty() ? fallback : name;
}

std::string genReportJobsInAGC::savingText(long long base, long long reduced) {
    if (reduced <= 0 || reduced >= base) return "0%";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f%%", static_cast<double>((base - reduced) * 100) / base);
    return buffer;
}

void genReportJobsInAGC::writeAppSizeCell(long long appSize, long long compressed, const char* colour,
                                          bool withTextSaving) {
    const std::string size = sizeText(appSize);
    const bool saving = compressed > 0 && compressed < appSize;
    if (isReportText()) {
        insertData(size.c_str(), colour, "LEFT");
        if (!withTextSaving) return;
        if (saving)
            insertData(savingText(appSize, compressed).c_str(), colour, "LEFT");
        else
            insertMsgData(kNotAvailable, colour, "LEFT");
        return;
    }
    if (saving)
        insertData((size + " (" + savingText(appSize, compressed) + ")").c_str(), colour, "RIGHT");
    else
        insertData(size.c_str(), colour, "LEFT");
}

void genReportJobsInAGC::writeMediaSizeCell(long long appSize, long long onMedia, const char* colour) {
    const std::string size = sizeText(onMedia);
    const std::string saving = savingText(appSize, onMedia);
    if (isReportText()) {
        insertData(size.c_str(), colour, "LEFT");
        insertData(saving.c_str(), kWhite, "LEFT");
    } else {
        insertData((size + "(" + saving + ")").c_str(), colour, "LEFT");
    }
}

htmlMarkup genReportJobsInAGC::statusWithSymbols(long long state, long long attributes, bool other) {
    htmlMarkup m = htmlMarkup::text(dataStatusText(state));
    bool any = false;
    auto symbol = [&](uint32_t id, bool blank) {
        if (blank && any) m.appendText(" ");
        m.appendRaw("<SUP>", "(").appendText(locText(id)).appendRaw("</SUP>", ")");
        any = true;
    };
    if (attributes & 0x1) symbol(0x3D0003EF, false);
    if (attributes & 0x10) symbol(0x3D0009DF, true);
    if (attributes & 0x2) symbol(0x3D000603, true);
    if (attributes & 0x8) symbol(0x3D000769, true);
    if (attributes & 0x4) symbol(0x3D00075F, true);
    if (other) symbol(kExternalMark, false);
    return m;
}

void genReportJobsInAGC::writeJobCell(int jobId, long long state, long long attributes, bool other,
                                      const char* colour) {
    const htmlMarkup status = statusWithSymbols(state, attributes, other);
    if (isReportText()) {
        insertData(jobId, kWhite, "RIGHT");
        insertData(status, colour, "LEFT");
        return;
    }
    htmlMarkup cell = htmlMarkup::text(" " + std::to_string(jobId));
    cell.appendRaw("<BR>", " ").appendText("(").append(status).appendText(")");
    insertData(cell, colour, "CENTER");
}

namespace {

// The labels of a job's side-list entries, each followed by the separator.
template <class T, class Get>
htmlMarkup joinEntries(const std::vector<T>& list, const ArchiveJobId_t& id, Get get, const char* html,
                       const char* plain) {
    htmlMarkup m;
    for (auto it = firstOf(list, id); it != list.end() && it->jobId == id; ++it)
        m.appendText(get(*it)).appendRaw(html, plain);
    return m;
}

// The four text-only cells of the copy and extended-retention lists.
void textOnlyCells(genReportJobsInAGC& r, long long marker, long long attributes) {
    r.insertMsgData(marker != 0 ? kOn : kOff, kWhite, "LEFT");
    r.insertMsgData((attributes & 0x2) ? 0x3D000824 : (attributes & 0x8) ? 0x3D000825 : kNotAvailable, kWhite, "LEFT");
    r.insertMsgData((attributes & 0x1) ? kOn : kOff, kWhite, "LEFT");
    r.insertMsgData((attributes & 0x4) ? kOn : kOff, kWhite, "LEFT");
}

}  // namespace

// The copies a job was copied to (aux-copy state 1), or what its state says;
// another state shows the not-available text.
void genReportJobsInAGC::destinationCopiesCell(bool notAvailable, unsigned long long auxCopyState,
                                               const std::vector<JobDestCopy_t>& copies, const ArchiveJobId_t& job,
                                               const char* colour) {
    if (notAvailable || auxCopyState > 2) {
        insertMsgData(kNotAvailable, colour, "LEFT");
        return;
    }
    if (auxCopyState == 1) {
        const htmlMarkup names =
            joinEntries(copies, job, [](const JobDestCopy_t& e) { return e.copyName; }, "<BR>", " ");
        if (!names.empty()) {
            insertData(names, colour, "LEFT");
            return;
        }
    }
    insertMsgData(auxCopyState == 2 ? 0x3D0001AC : 0x3D0001AB, colour, "LEFT");
}

// ---- copy list ---------------------------------------------------------------------

int genReportJobsInAGC::genJobsInOneCopy(std::vector<cJobs>& jobs) {
    static const char* const fn = "genReportJobsInAGC::genJobsInOneCopy";
    const bool text = isReportText();
    const bool media = (getReportFlags() & 0x10000) != 0;
    m_unit = getSizeUnit();
    const int span = media ? 20 : 19;
    writeTitle(0x3D000C56, span);
    timeZoneHeader();
    insertTableHeader(0x3D000B38);
    insertTableHeader(0x3D0000FE);
    insertTableHeaderParenth2(0x3D000074, 0x3D000065);
    for (uint32_t id : {0x3D000088u, 0x3D000089u, 0x3D00008Bu, 0x3D00008Cu, 0x3D00008Du}) insertTableHeader(id);
    insertTableHeaderParenth2(0x3D0000BB, 0x3D0005FB);
    insertTableHeader(0x3D000081);
    insertTableHeader(0x3D000082);
    if (text) {
        insertTableHeader(sizeCaption(0x3D00077A).c_str());
        insertTableHeader(0x3D0009A8);
    } else {
        insertTableHeader(sizeCaption(0x3D00073F).c_str());
    }
    insertTableHeader(sizeCaption(0x3D0004F2).c_str());
    if (text) {
        insertTableHeader(sizeCaption(0x3D000AA3).c_str());
        insertTableHeader(0x3D000B28);
    } else {
        insertTableHeaderParenth2(0x3D000AA3, 0x3D000B28);
    }
    for (uint32_t id : {0x3D00053Au, 0x3D0004B0u, 0x3D000539u, 0x3D00053Bu}) insertTableHeader(id);
    if (media) insertTableHeader(0x3D000073);
    insertTableHeader(0x3D0000F5);
    if (text)
        for (uint32_t id : {0x3D0007C4u, 0x3D0005FCu, 0x3D0008A2u, 0x3D0008A3u, kNoteCaption}) insertTableHeader(id);
    endRow();

    ArchiveManagerHS am(nullptr);
    GetJobListByAGCArgs_t args;
    GetJobListByAGCRet_t reply;
    args.localeId = getLocaleId();
    args.agedOption = getAgedOpt();
    args.wholeJobs = true;
    args.verificationHistory = (getReportFlags() & 0x1000000) != 0;
    args.withMedia = media;
    args.backupLevel = getBkpLevelOpt();
    args.fromTime = rangeBound(getReportPeriodStart());
    args.toTime = rangeBound(getReportPeriodEnd());
    args.copyFilter = getCopyFilterOpt();
    args.orderBy = getOrderByCode();
    args.userId = static_cast<int32_t>(getUserId());
    std::vector<int> clients;
    getClientIds(clients, selectedClientIds());
    bool rows = false;
    for (const cJobs& entry : jobs) {
        bool source = false, second = false;
        if (am.isSourceCopy(entry.policyId, entry.copyId, source, second, nullptr) < 0) {
            EvDebug().error(fn, "getJobListByAGC for copy %d failed", entry.copyId);
            endTable();
            return GEN_REP_DB_ERROR;
        }
        args.archGroupId = entry.policyId;
        args.copyId = entry.copyId;
        args.clientIds.assign(clients.begin(), clients.end());
        reply.jobList.clear();
        reply.mediaList.clear();
        if (am.getJobListByAGC(&args, &reply) != 0) {
            EvDebug().error(fn, "getJobListByAGC for copy %d failed", entry.copyId);
            endTable();
            return GEN_REP_DB_ERROR;
        }
        if (reply.jobList.empty()) continue;
        long long totApp = 0, totComp = 0, totMedia = 0, totXfer = 0;
        for (const JobInfoListEl_t& j : reply.jobList) {
            rows = true;
            char colour[8];
            getHtmlColorByStatus(static_cast<int>(j.dataState), static_cast<int>(j.verifyStatus),
                                 static_cast<int>(j.jobFlags), static_cast<int>(j.marker), colour);
            const bool other = otherDomain(j.jobId.hiveCellId);
            if (!text) startRow(colour);
            timeZoneCells(static_cast<int>(j.clientId));
            insertData(reply.policyName.c_str(), colour, "LEFT");
            insertData(reply.copyName.c_str(), colour, "LEFT");
            writeJobCell(j.jobId.jobId, j.dataState, j.attributes, other, colour);
            std::string client = clientDisplayName(j.clientId, j.clientName);
            if (!j.clientQualifier.empty()) client += "(" + j.clientQualifier + ")";
            insertData(client.c_str(), colour, "LEFT");
            char buffer[1024];
            insertData(getAppTypeName(buffer, sizeof buffer, j.appTypeName.c_str()), colour, "LEFT");
            insertData(getInstanceName(buffer, sizeof buffer, j.instanceName.c_str(), j.appTypeId), colour, "LEFT");
            insertData(getBackupSetName(buffer, sizeof buffer, j.backupSetName.c_str(), j.appTypeId), colour, "LEFT");
            insertData(j.subclientName.c_str(), colour, "LEFT");
            getAdvBkpLevel(buffer, sizeof buffer, j.backupLevel, j.appTypeId, j.advLevelFlags, static_cast<int>(j.opType));
            char counts[64];
            std::snprintf(counts, sizeof counts, "(%lld/%lld)", j.firstCount, j.secondCount);
            if (text) {
                insertData(buffer, kWhite, "LEFT");
                insertData(counts, colour, "CENTER");
            } else {
                htmlMarkup level = htmlMarkup::text(std::string(" ") + buffer);
                level.appendRaw("<BR>", " ").appendText(counts);
                insertData(level, colour, "CENTER");
            }
            insertTime(static_cast<long>(j.startTime), colour, "LEFT");
            insertTime(static_cast<long>(j.endTime), colour, "LEFT");
            writeAppSizeCell(j.appSize, j.compressedSize, colour);
            if (second)
                insertData(sizeText(j.transferredSize).c_str(), colour, "LEFT");
            else
                insertMsgData(kNotAvailable, colour, "LEFT");
            writeMediaSizeCell(j.appSize, j.sizeOnMedia, colour);
            if (second)
                insertMsgData(kNotAvailable, colour, "LEFT");
            else
                insertTime(static_cast<long>(j.copyTime), colour, "LEFT");
            if (other) {
                insertMsgData(kNotAvailable, colour, "LEFT");
            } else {
                htmlMarkup verification;
                getDataVerificationInfo(verification, static_cast<int>(j.verifyStatus), static_cast<int>(j.verifyTime));
                if (args.verificationHistory)
                    for (auto it = firstOf(reply.verifyList, j.jobId); it != reply.verifyList.end() && it->jobId == j.jobId;
                         ++it)
                        if (it->verifyTime != j.verifyTime) {
                            verification.appendRaw("", " ");
                            getDataVerificationInfo(verification, it->verifyStatus, it->verifyTime);
                        }
                insertData(verification, colour, "LEFT");
            }
            if (j.retainTime > 0)
                insertTimeBig(j.retainTime, colour, "LEFT");
            else
                insertMsgData(j.retainTime == -2 ? kNotAvailable : kInfinite, colour, "LEFT");
            if (args.agedOption != 0)
                insertTimeBig(j.agedTime, colour, "LEFT");
            else
                insertMsgData(kNotAvailable, colour, "LEFT");
            if (media)
                insertData(joinEntries(reply.mediaList, j.jobId, [](const JobMedia_t& e) { return e.mediaLabel; },
                                       "<BR>", " "),
                           colour, "LEFT");
            destinationCopiesCell(other || !source || (j.jobFlags & 0x1), j.auxCopyState, reply.destCopyList, j.jobId,
                                  colour);
            if (text) {
                textOnlyCells(*this, j.marker, j.attributes);
                insertData(second ? "" : j.note.c_str(), colour, "LEFT");
            }
            endRow();
            if (!text && !second && !j.note.empty()) insertDataSpanningRow(j.note.c_str(), colour, span, false, false);
            if (second || j.copyTime != 0) {
                totApp += j.appSize;
                totComp += j.compressedSize;
                totMedia += j.sizeOnMedia;
                totXfer += j.transferredSize;
            }
        }
        if (!text) {
            startRow(kWhite);
            insertData("", kWhite, "LEFT");
            insertData("", kWhite, "LEFT");
            insertData(locText(kAll).c_str(), kWhite, "CENTER");
            for (int i = 0; i < 8; ++i) insertData("", kWhite, "LEFT");
            writeAppSizeCell(totApp, totComp, kWhite);
            if (second)
                insertData(sizeText(totXfer).c_str(), kWhite, "LEFT");
            else
                insertMsgData(kNotAvailable, kWhite, "LEFT");
            writeMediaSizeCell(totApp, totMedia, kWhite);
            for (int i = 0; i < 4 + (media ? 1 : 0) + 1; ++i) insertData("", kWhite, "LEFT");
            endRow();
        }
    }
    endTable();
    return rows ? GEN_REP_SUCCESS : GEN_REP_NO_DATA;
}

// ---- policy list -------------------------------------------------------------------

int genReportJobsInAGC::genJobsInPolicy(std::vector<cJobs>& jobs) {
    static const char* const fn = "genReportJobsInAGC::genJobsInPolicy";
    const bool text = isReportText();
    m_unit = getSizeUnit();
    writeTitle(0x3D000C57, 17);
    timeZoneHeader();
    insertTableHeader(0x3D000B38);
    insertTableHeader(0x3D000074);
    for (uint32_t id : {0x3D000088u, 0x3D000089u, 0x3D00008Bu, 0x3D00008Cu, 0x3D00008Du}) insertTableHeader(id);
    insertTableHeaderParenth2(0x3D0000BB, 0x3D0005FB);
    insertTableHeader(0x3D000081);
    insertTableHeader(0x3D000082);
    if (text) {
        insertTableHeader(sizeCaption(0x3D00077A).c_str());
        insertTableHeader(0x3D0009A8);
    } else {
        insertTableHeader(sizeCaption(0x3D00073F).c_str());
    }
    insertTableHeader(sizeCaption(0x3D0004F2).c_str());
    if (text) {
        insertTableHeader(sizeCaption(0x3D000AA3).c_str());
        insertTableHeader(0x3D000B28);
    } else {
        insertTableHeaderParenth2(0x3D000AA3, 0x3D000B28);
    }
    for (uint32_t id : {0x3D000539u, 0x3D000639u, 0x3D00063Au, 0x3D000795u}) insertTableHeader(id);
    if (text) insertTableHeader(0x3D0007C4);
    endRow();

    ArchiveManagerHS am(nullptr);
    GetJobListByPolicyArgs_t args;
    GetJobListByPolicyRet_t reply;
    args.agedOption = getAgedOpt();
    args.backupLevel = getBkpLevelOpt();
    args.fromTime = rangeBound(getReportPeriodStart());
    args.toTime = rangeBound(getReportPeriodEnd());
    args.copyFilter = getCopyFilterOpt() & 0x10;
    args.orderBy = getOrderByCode();
    std::vector<int> clients;
    getClientIds(clients, selectedClientIds());
    bool rows = false;
    for (const cJobs& entry : jobs) {
        args.archGroupId = entry.policyId;
        args.clientIds.assign(clients.begin(), clients.end());
        reply.jobList.clear();
        if (am.getJobListByPolicy(&args, &reply) != 0) {
            EvDebug().error(fn, "getJobListByPolicy for policy %d failed", entry.policyId);
            endTable();
            return GEN_REP_DB_ERROR;
        }
        long long totApp = 0, totComp = 0, totMedia = 0, totXfer = 0;
        bool entryRows = false;
        for (const BkpInfoListEl_t& j : reply.jobList) {
            if (!canSeeClient(static_cast<unsigned long long>(j.clientId))) continue;
            entryRows = rows = true;
            const int aged = (args.agedOption != 0 && j.agedTime > 0) ? 1 : 0;
            char colour[8];
            getHtmlColorByStatus(100, 0, aged, static_cast<int>(j.marker), colour);
            const bool other = otherDomain(j.jobId.hiveCellId);
            if (!text) startRow(colour);
            timeZoneCells(static_cast<int>(j.clientId));
            insertData(reply.policyName.c_str(), colour, "LEFT");
            insertData(static_cast<int>(j.jobId.jobId), colour, "RIGHT");
            insertData(j.clientName.c_str(), colour, "LEFT");
            char buffer[1024];
            insertData(getAppTypeName(buffer, sizeof buffer, j.appTypeName.c_str()), colour, "LEFT");
            insertData(getInstanceName(buffer, sizeof buffer, j.instanceName.c_str(), j.appTypeId), colour, "LEFT");
            insertData(getBackupSetName(buffer, sizeof buffer, j.backupSetName.c_str(), j.appTypeId), colour, "LEFT");
            insertData(j.subclientName.c_str(), colour, "LEFT");
            getAdvBkpLevel(buffer, sizeof buffer, j.backupLevel, j.appTypeId, j.advLevelFlags, static_cast<int>(j.opType));
            char counts[64];
            std::snprintf(counts, sizeof counts, "(%lld/%lld)", j.firstCount, j.secondCount);
            if (text) {
                insertData(buffer, kWhite, "LEFT");
                insertData(counts, colour, "LEFT");
            } else {
                insertData((std::string(buffer) + " " + counts).c_str(), colour, "LEFT");
            }
            insertTime(static_cast<long>(j.startTime), colour, "LEFT");
            insertTime(static_cast<long>(j.endTime), colour, "LEFT");
            writeAppSizeCell(j.appSize, j.compressedSize, colour);
            insertData(sizeText(j.transferredSize).c_str(), colour, "LEFT");
            writeMediaSizeCell(j.appSize, j.sizeOnMedia, colour);
            if (aged)
                insertTimeBig(j.agedTime, colour, "LEFT");
            else if (j.retainTime > 0)
                insertTimeBig(j.retainTime, colour, "LEFT");
            else
                insertMsgData(j.retainTime == -2 ? kNotAvailable : kInfinite, colour, "LEFT");
            if (other) {
                for (int i = 0; i < 3; ++i) insertMsgData(kNotAvailable, colour, "LEFT");
            } else {
                const long long v = j.verifyFlags;
                insertMsgData((v & 0x100)  ? 0x3D0004AF
                              : (v & 0x80) ? 0x3D000102
                              : (v & 0x40) ? 0x3D000103
                              : (v & 0x20) ? 0x3D00063B
                              : (v & 0x10) ? 0x3D0001FB
                              : (v & 0x8)  ? 0x3D0001FC
                                           : kNotAvailable,
                              colour, "LEFT");
                insertTime(static_cast<long>(j.verifyTime), colour, "LEFT");
                const int s = j.stateCode;
                insertMsgData(s == 100 ? 0x3D000103 : s == 101 ? 0x3D0001FB : (s == 102 || s == 103) ? 0x3D00063B : 0x3D0001FC,
                              colour, "LEFT");
            }
            if (text) insertMsgData(j.marker != 0 ? kOn : kOff, kWhite, "LEFT");
            endRow();
            totApp += j.appSize;
            totComp += j.compressedSize;
            totMedia += j.sizeOnMedia;
            totXfer += j.transferredSize;
        }
        if (entryRows && !text) {
            startRow(kWhite);
            insertData("", kWhite, "LEFT");
            insertData(locText(kAll).c_str(), kWhite, "CENTER");
            for (int i = 0; i < 8; ++i) insertData("", kWhite, "LEFT");
            writeAppSizeCell(totApp, totComp, kWhite);
            insertData(sizeText(totXfer).c_str(), kWhite, "LEFT");
            insertData(sizeText(totMedia).c_str(), kWhite, "LEFT");
            for (int i = 0; i < 4; ++i) insertData("", kWhite, "LEFT");
            endRow();
        }
    }
    endTable();
    return rows ? GEN_REP_SUCCESS : GEN_REP_NO_DATA;
}

// ---- extended-retention list ---------------------------------------------------------

int genReportJobsInAGC::genERJobsInOneCopy(std::vector<cJobs>& jobs) {
    static const char* const fn = "genReportJobsInAGC::genERJobsInOneCopy";
    const bool text = isReportText();
    const bool media = (getReportFlags() & 0x10000) != 0;
    m_unit = getSizeUnit();
    const int span = media ? 15 : 14;
    writeTitle(0x3D000C74, span);
    timeZoneHeader();
    insertTableHeader(0x3D000B38);
    insertTableHeader(0x3D0000FE);
    insertTableHeaderParenth2(0x3D000074, 0x3D000065);
    for (uint32_t id : {0x3D00007Fu, 0x3D0000C1u, 0x3D00007Eu, 0x3D000081u, 0x3D000082u}) insertTableHeader(id);
    insertTableHeader(sizeCaption(0x3D00077A).c_str());
    if (text) {
        insertTableHeader(sizeCaption(0x3D000AA3).c_str());
        insertTableHeader(0x3D000B28);
    } else {
        insertTableHeaderParenth2(0x3D000AA3, 0x3D000B28);
    }
    for (uint32_t id : {0x3D00053Au, 0x3D000539u, 0x3D00053Bu}) insertTableHeader(id);
    if (media) insertTableHeader(0x3D000073);
    insertTableHeader(0x3D0000F5);
    if (text)
        for (uint32_t id : {0x3D0007C4u, 0x3D0005FCu, 0x3D0008A2u, 0x3D0008A3u, kNoteCaption}) insertTableHeader(id);
    endRow();

    ArchiveManagerHS am(nullptr);
    GetJobListByAGCArgs_t args;
    GetERJobsByAGCRet_t reply;
    args.localeId = getLocaleId();
    args.agedOption = getAgedOpt();
    args.wholeJobs = true;
    args.verificationHistory = (getReportFlags() & 0x1000000) != 0;
    args.withMedia = media;
    args.backupLevel = getBkpLevelOpt();
    args.fromTime = rangeBound(getReportPeriodStart());
    args.toTime = rangeBound(getReportPeriodEnd());
    args.orderBy = getOrderByCode();
    // Only jobs of clients the user may see.
    args.userId = static_cast<int32_t>(getUserId());
    std::vector<int> clients;
    getClientIds(clients, selectedClientIds());
    bool rows = false;
    for (const cJobs& entry : jobs) {
        args.archGroupId = entry.policyId;
        args.copyId = entry.copyId;
        args.clientIds.assign(clients.begin(), clients.end());
        bool source = false, second = false;
        if (am.isSourceCopy(entry.policyId, entry.copyId, source, second, nullptr) < 0) {
            EvDebug().error(fn, "isSourceCopy for policy %d copy %d failed", entry.policyId, entry.copyId);
            endTable();
            return GEN_REP_DB_ERROR;
        }
        reply.jobList.clear();
        reply.mediaList.clear();
        const int rc = am.getERJobsByAGC(&args, &reply);
        if (rc != 0) {
            EvDebug().error(fn, "getERJobsByAGC for copy %d failed", entry.copyId);
            endTable();
            return GEN_REP_DB_ERROR;
        }
        if (reply.jobList.empty()) continue;
        long long totApp = 0, totMedia = 0;
        for (const ERJobInfoEl_t& j : reply.jobList) {
            rows = true;
            char colour[8];
            getHtmlColorByStatus(static_cast<int>(j.dataState), static_cast<int>(j.verifyStatus),
                                 static_cast<int>(j.jobFlags), static_cast<int>(j.marker), colour);
            if (!text) startRow(nullptr);
            timeZoneCells(2);
            insertData(reply.policyName.c_str(), colour, "LEFT");
            insertData(reply.copyName.c_str(), colour, "LEFT");
            writeJobCell(j.jobId.jobId, j.dataState, j.attributes, false, colour);
            insertData(j.firstName.c_str(), colour, "LEFT");
            insertData(j.destination.c_str(), colour, "LEFT");
            char buffer[1024];
            insertData(getBkpLevel(buffer, sizeof buffer, j.backupLevel, 0, 0), colour, "LEFT");
            insertTime(static_cast<long>(j.startTime), colour, "LEFT");
            insertTime(static_cast<long>(j.endTime), colour, "LEFT");
            insertData(sizeText(j.appSize).c_str(), colour, "LEFT");
            writeMediaSizeCell(j.appSize, j.sizeOnMedia, colour);
            if (second)
                insertMsgData(kNotAvailable, colour, "LEFT");
            else
                insertTime(static_cast<long>(j.copyTime), colour, "LEFT");
            if (j.retainTime > 0)
                insertTimeBig(j.retainTime, colour, "LEFT");
            else
                insertMsgData(j.retainTime == -2 ? kNotAvailable : kInfinite, colour, "LEFT");
            if (args.agedOption != 0)
                insertTimeBig(j.agedTime, colour, "LEFT");
            else
                insertMsgData(kInfinite, colour, "LEFT");
            if (media)
                insertData(joinEntries(reply.mediaList, j.jobId, [](const JobMedia_t& e) { return e.mediaLabel; },
                                       "<BR>", " "),
                           colour, "LEFT");
            destinationCopiesCell(!source || (j.jobFlags & 0x1), j.auxCopyState, reply.destCopyList, j.jobId, colour);
            if (text) {
                textOnlyCells(*this, j.marker, j.attributes);
                insertData(second ? "" : j.note.c_str(), colour, "LEFT");
            }
            if (second || j.copyTime != 0) {
                totApp += j.appSize;
                totMedia += j.sizeOnMedia;
            }
            endRow();
            if (!text && !second && !j.note.empty()) insertDataSpanningRow(j.note.c_str(), colour, span, false, false);
        }
        if (!text) {
            startRow(kWhite);
            insertData("", kWhite, "LEFT");
            insertData("", kWhite, "LEFT");
            insertData(locText(kAll).c_str(), kWhite, "CENTER");
            for (int i = 0; i < 5; ++i) insertData("", kWhite, "LEFT");
            insertData(sizeText(totApp).c_str(), kWhite, "LEFT");
            insertData(sizeText(totMedia).c_str(), kWhite, "LEFT");
            if (second)
                insertMsgData(kNotAvailable, kWhite, "LEFT");
            else
                insertData("", kWhite, "LEFT");
            for (int i = 0; i < 2 + (media ? 1 : 0) + 1; ++i) insertData("", kWhite, "LEFT");
            endRow();
        }
    }
    endTable();
    return rows ? GEN_REP_SUCCESS : GEN_REP_NO_DATA;
}

// ---- silo list -------------------------------------------------------------------------

int genReportJobsInAGC::genSiloJobsInOneCopy(std::vector<cJobs>& jobs) {
    static const char* const fn = "genReportJobsInAGC::genSiloJobsInOneCopy";
    const bool text = isReportText();
    const bool media = (getReportFlags() & 0x10000) != 0;
    m_unit = getSizeUnit();
    writeTitle(0x3D000C58, 9);
    timeZoneHeader();
    insertTableHeader(0x3D000B38);
    insertTableHeader(0x3D0000FE);
    insertTableHeaderParenth2(0x3D000074, 0x3D000065);
    insertTableHeader(0x3D000081);
    insertTableHeader(0x3D000082);
    insertTableHeader(sizeCaption(0x3D00073F).c_str());
    if (text) insertTableHeader(0x3D0009A8);
    insertTableHeader(sizeCaption(0x3D000AA3).c_str());
    insertTableHeader(0x3D000651);
    insertTableHeader(0x3D0009F2);
    if (text) {
        insertTableHeader(0x3D0005FC);
        insertTableHeader(0x3D0008A3);
    }
    endRow();

    const int from = static_cast<int>(getReportPeriodStart());
    const int to = static_cast<int>(getReportPeriodEnd());
    const int order = getOrderByCode();
    const int aged = getAgedOpt();
    const int filter = getCopyFilterOpt();
    bool rows = false;
    std::vector<JobMedia_t> volumes;
    for (const cJobs& entry : jobs) {
        std::string policyName, copyName;
        int rc = rptcfg::getPolicyName(entry.policyId, policyName);
        if (rc == 0) rc = rptcfg::getCopyName(entry.copyId, copyName);
        if (rc != 0 && rc != DB_NO_DATA) noteLookupError(fn, "The policy and copy name lookup", rc);
        volumes.clear();
        if (media) {
            ArchSiloedVolumesPerJobByCopy rec(nullptr);
            ArchSiloedVolumesPerJobByCopy_t* v = rec.getDataPtr();
            rc = rec.setValues(entry.copyId, from, to, order);
            if (rc == 0)
                rc = yvdbrow::forEachRow(rec, v, [&] {
                    volumes.emplace_back(ArchiveJobId_t(v->o_hiveCellId, v->o_jobId), v->o_volumeName);
                });
            if (rc != 0) {
                EvDebug().error(fn,
                                "Error from stored procedure archSiloedVolumesPerJobByCopy for copyId [%d] startTime "
                                "[%d] endTime [%d]: %s",
                                entry.copyId, from, to, rec.getErrorStr(rc));
                endTable();
                return GEN_REP_DB_ERROR;
            }
            // The search below needs them in job order, whatever the order
            // the procedure gave.
            std::stable_sort(volumes.begin(), volumes.end());
        }
        // The clients of the copy's silo jobs: the procedure takes no user,
        // so each job's client is tested here.
        std::map<long long, long long> clientOf;
        {
            RptGetSiloJobClients clients(nullptr);
            RptGetSiloJobClients_t* c = clients.getDataPtr();
            rc = clients.setValues(entry.copyId);
            if (rc == 0)
                rc = yvdbrow::forEachRow(clients, c, [&] {
                    clientOf[(static_cast<long long>(c->o_hiveCellId) << 32) | static_cast<uint32_t>(c->o_jobId)] =
                        c->o_clientId;
                });
            if (rc != 0) {
                EvDebug().error(fn, "Error reading the clients of the jobs of copy [%d]: [%d]", entry.copyId, rc);
                endTable();
                return GEN_REP_DB_ERROR;
            }
        }
        long long totApp = 0, totComp = 0, totMedia = 0;
        bool entryRows = false;
        ArchViewSILOJobsByCopy rec(nullptr);
        ArchViewSILOJobsByCopy_t* r = rec.getDataPtr();
        rc = rec.setValues(entry.copyId, from, to, aged, filter, order);
        if (rc == 0)
            rc = yvdbrow::forEachRow(rec, r, [&] {
                const long long key = (static_cast<long long>(r->o_hiveCellId) << 32) | static_cast<uint32_t>(r->o_jobId);
                auto client = clientOf.find(key);
                // A job whose client cannot be found is hidden.
                if (client == clientOf.end() || client->second <= 0 || !canSeeClient(static_cast<unsigned long long>(client->second))) return;
                entryRows = rows = true;
                char colour[8];
                getHtmlColorByStatus(r->o_jobStatus, 0, 0, 0, colour);
                const bool other = otherDomain(r->o_hiveCellId);
                if (!text) startRow(colour);
                timeZoneCells(2);
                insertData(policyName.c_str(), colour, "LEFT");
                insertData(copyName.c_str(), colour, "LEFT");
                writeJobCell(r->o_jobId, r->o_jobStatus, r->o_jobCopyAttributes, other, colour);
                insertTime(r->o_startTime, colour, "LEFT");
                insertTime(r->o_endTime, colour, "LEFT");
                writeAppSizeCell(r->o_totalUncompBytes, r->o_totalCompBytes, colour);
                insertData(sizeText(r->o_sizeOnMedia).c_str(), colour, "LEFT");
                insertData(r->o_SIDBStoreName, colour, "LEFT");
                if (media)
                    insertData(joinEntries(volumes, ArchiveJobId_t(r->o_hiveCellId, r->o_jobId),
                                           [](const JobMedia_t& e) { return e.mediaLabel; }, "<BR>", " "),
                               colour, "LEFT");
                else
                    insertMsgData(kNotAvailable, colour, "LEFT");
                if (text) {
                    const int a = r->o_jobCopyAttributes;
                    insertMsgData((a & 0x2) ? 0x3D000824 : (a & 0x8) ? 0x3D000825 : kNotAvailable, kWhite, "LEFT");
                    insertMsgData((a & 0x4) ? kOn : kOff, kWhite, "LEFT");
                }
                totApp += r->o_totalUncompBytes;
                totComp += r->o_totalCompBytes;
                totMedia += r->o_sizeOnMedia;
                endRow();
            });
        if (rc != 0) {
            EvDebug().error(fn,
                            "Error from stored procedure archViewSILOJobsByCopy for copyId [%d] startTime [%d] "
                            "endTime [%d]: %s",
                            entry.copyId, from, to, rec.getErrorStr(rc));
            endTable();
            return GEN_REP_DB_ERROR;
        }
        // A copy without jobs is skipped; the later silo copies still follow.
        if (!entryRows || text) continue;
        startRow(kWhite);
        insertData("", kWhite, "LEFT");
        insertData("", kWhite, "LEFT");
        insertData(locText(kAll).c_str(), kWhite, "CENTER");
        insertData("", kWhite, "LEFT");
        insertData("", kWhite, "LEFT");
        writeAppSizeCell(totApp, totComp, kWhite);
        insertData(sizeText(totMedia).c_str(), kWhite, "LEFT");
        insertData("", kWhite, "LEFT");
        if (media)
            insertData("", kWhite, "LEFT");
        else
            insertMsgData(kNotAvailable, kWhite, "LEFT");
        endRow();
    }
    endTable();
    return rows ? GEN_REP_SUCCESS : GEN_REP_NO_DATA;
}
