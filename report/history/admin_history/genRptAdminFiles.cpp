// The administrative job history's lists fetched from the clients: the
// information-management result files of 7746, the erased objects of 7757
// and the difference tables of 7786; and the job-options cell.
//
// Fetched files are opened read-only and never through a link, and opened or
// deleted only when they lie inside the report's work folder.  Entries are
// data: escaped in HTML; in delimited text each list is a line of its own
// after the job's line, its entries separated by "; ".
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CNMessageBase.h"
#include "Db/Proc/RptGetXMLJobOptions.h"
#include "EvDebug.h"
#include "JobOptionsFilterer.h"
#include "SprocWrapper.h"
#include "genRptJobOptions.h"
#include "genReportsAdminHistory.h"
#include "rptValueText.h"
#include "yvReportInfoServer.h"

namespace {

// Size of the path buffers lent to the report server calls below. The last byte is set to zero
// after each call, so at most 1024 characters of a path are used.
constexpr size_t kPathBytes = 1025;

// A field that is absent counts as zero, so an option the request does not carry reads as off; a
// value other than zero, negative ones included, reads as on.
bool counts(const CNMessageBase& message, const char* field) {
    return message.has(field) && message.getInt64(field) != 0;
}

}  // namespace

// Returns a stream the caller must fclose, or null for an empty path, a path outside the work
// folder or a failed open. Only the folder refusal is logged here and fills refused; in the other
// cases refused stays as it was, and the caller has to report the missing file itself.
FILE* genReportsAdminHistory::openFetched(const char* path, std::string* refused) const {
    if (!path || !*path) return nullptr;
    if (!isInWorkFolder(path)) {
        if (refused) *refused = path;
        EvDebug log;
        log.error("genReportsAdminHistory::openFetched", "Refused the fetched file [%s]: it is not in the work folder.",
                  logValue(path).c_str());
        return nullptr;
    }
    // O_NOFOLLOW makes the open fail when the last component of the path is a symbolic link, and
    // O_CLOEXEC keeps the descriptor out of programs this process executes.
    const int fd = ::open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return nullptr;
    FILE* file = ::fdopen(fd, "r");
    // fdopen takes over the descriptor only when it succeeds. On failure it would leak unless
    // closed here; after success the caller's fclose closes both.
    if (!file) ::close(fd);
    return file;
}

// Applies the same folder rule as openFetched, but returns silently when the path is empty or
// outside. A failed delete is logged and does not reach the caller; the text in what serves only
// that log line.
void genReportsAdminHistory::deleteFetched(const char* path, const char* what) const {
    if (!path || !*path || !isInWorkFolder(path)) return;
    if (::unlink(path) != 0) {
        EvDebug log;
        log.debugLvl(6, "genReportsAdminHistory::insertInfoMgtFiles", "failed to delete the %s [%s], [%s]", what,
                     logValue(path).c_str(), std::strerror(errno));
        printErrorMsg("genReportsAdminHistory::insertInfoMgtFiles");
    }
}

void genReportsAdminHistory::insertInfoMgtFiles(const char* contentIndexPath, const char* legalHoldPath, bool failed,
                                                std::vector<std::string>* list) {
    if (!list) return;
    if (!contentIndexPath && !legalHoldPath) {
        list->push_back(locText(0x3D000171));
        return;
    }
    // The position tells the kind of file: 0 is the content index, 1 the legal hold. The choice of
    // reader below depends on it.
    const char* paths[2] = {contentIndexPath, legalHoldPath};
    for (int i = 0; i < 2; ++i) {
        const char* path = paths[i];
        if (!path) continue;
        // Only getBackedUpFile reads from this stream; insertResults takes the path. The open
        // still comes first for both, so a path that openFetched turns down never reaches either
        // reader.
        FILE* file = openFetched(path);
        if (!file) {
            EvDebug log;
            log.debug("genReportsAdminHistory::insertInfoMgtFiles", "Unable to open the file[%s]",
                      logValue(path).c_str());
            list->push_back(locText(0x3D000284));
            continue;
        }
        bool copied = false;
        // Only the legal hold file of the list that is not the failed one has the getBackedUpFile
        // format; it is the one fetched with getArchivedMsg. The content index in both modes, and
        // the legal hold file of failed items, go to insertResults.
        if (i == 1 && !failed)
            copied = m_reportInfo && m_reportInfo->getBackedUpFile(file, *list);
        else
            copied = m_reportInfo && m_reportInfo->insertResults(path, *list);
        std::fclose(file);
        if (!copied) list->push_back(locText(0x3D00F8B2));  // "None"
    }
    // Both deletes wait until the reading is done, and also cover a file that could not be opened.
    // A fetched path therefore serves one call only: a second call with it would find no file.
    deleteFetched(contentIndexPath, "temp content index result file");
    deleteFetched(legalHoldPath, "Legal Hold result file");
}

// False means that nothing was fetched and the result is untouched: the report flag is off, the
// job id is not positive, or the file server did not start. True does not promise a file; the
// paths may still be empty.
bool genReportsAdminHistory::fetchInfoMgtFiles(const AdminRow& row, bool failed, InfoMgtFetch& fetched) {
    const uint64_t bit = failed ? 0x20000ULL : 0x1000000000ULL;
    if (!(getReportFlags() & bit) || row.o_jobId <= 0 || !initRemoteFileServer()) return false;
    const CNMessageBase& info = complianceInfo(row);
    const CNMessageBase& policy = info.getObject("policy");
    const std::string policyText = policy.has("policyText") ? policy.getString("policyText") : std::string();
    const CNMessageBase& hold = info.getObject("legalHold");

    // Both buffers start empty, so a call that writes nothing leaves an empty path, which
    // openFetched turns into null.
    char contentIndex[kPathBytes] = "";
    char legalHold[kPathBytes] = "";
    m_reportInfo->getInfoMgtJobFiles(row.o_jobId, policyText.c_str(), contentIndex, failed, 2);
    // Must come before the buffer is assigned to a string below, which reads up to the first zero
    // byte.
    contentIndex[kPathBytes - 1] = '\0';
    // A legal hold counts only with a name that is not empty. Otherwise its fetch is skipped and
    // useLegalHold stays off.
    const bool holdAdmitted = hold.has("name") && !hold.getString("name").empty();
    if (holdAdmitted) {
        // The two calls report success differently: the first by true, getArchivedMsg by zero. The
        // comparison brings both to one bool.
        const bool got = failed ? m_reportInfo->getInfoMgtLegalHoldJobResult(legalHold, row.o_jobId, policyText.c_str())
                                : m_reportInfo->getArchivedMsg(row.o_jobId, legalHold, 0) == 0;
        // Drops whatever a failed call left in the buffer. useLegalHold stays set, so the hold is
        // still marked as wanted, with an empty path.
        if (!got) legalHold[0] = '\0';
        legalHold[kPathBytes - 1] = '\0';
    }
    // Bit 0x4 decides whether the content index is wanted: operationBits 6 (4 + 2) has it, 3 (2 +
    // 1) does not, and an absent field counts as 0.
    const int64_t bits = policy.has("operationBits") ? policy.getInt64("operationBits") : 0;
    fetched.contentIndex = contentIndex;
    fetched.legalHold = legalHold;
    fetched.useContentIndex = (bits & 0x4) != 0;
    fetched.useLegalHold = holdAdmitted;
    return true;
}

// Writes the list itself, as trailing lines in delimited text or as a row of its own in HTML. The
// returned cell is notAvailable on every path, so it does not tell whether a list was written.
RptCell genReportsAdminHistory::infoMgtFiles(const AdminRow& row, bool failed) {
    InfoMgtFetch fetched;
    if (!fetchInfoMgtFiles(row, failed, fetched)) return RptCell::notAvailable();
    const char* contentIndexPath = fetched.contentIndexPath();
    const char* legalHoldPath = fetched.legalHoldPath();

    // Label, then per admitted file its heading and entries.
    const bool text = isReportText();
    const std::string label = detailLabel(failed ? 0x3D0007CA : 0x3D0007C9, false, false);
    const char* paths[2] = {contentIndexPath, legalHoldPath};
    const uint32_t headings[2] = {0x3D0007BC, 0x3D0007BB};
    if (text) {
        // Delimited text: each file's list a line of its own after the
        // job's line, "(label) --heading-- entry; entry".
        if (!contentIndexPath && !legalHoldPath) appendTrailingList(label + locText(0x3D000171), {});
        // One call per file, with the other path null, keeps each file's entries under its own
        // heading and deletes only the file just read.
        for (int i = 0; i < 2; ++i) {
            if (!paths[i]) continue;
            std::vector<std::string> entries;
            insertInfoMgtFiles(i == 0 ? paths[i] : nullptr, i == 1 ? paths[i] : nullptr, failed, &entries);
            appendTrailingList(label + "--" + locText(headings[i]) + "-- ", entries);
        }
        return RptCell::notAvailable();
    }
    const std::string marker = m_listMark ? m_listMark : "";
    const std::string lineBreak = m_lineBreak ? m_lineBreak : "";
    const std::string& prefix = marker;
    // Opens the row that ownRowEnd closes below; a return added between the two would leave it
    // open.
    ownRowStart(htmlMarkup::raw(label, label));
    // The head goes out as raw mark-up and the data as text. Anything read from a fetched file
    // must be passed as data, never as part of the head.
    auto line = [&](const std::string& head, const std::string& data) {
        htmlMarkup m;
        m.appendRaw(head, head);
        m.appendText(data);
        ownRowLine(m);
    };
    if (!contentIndexPath && !legalHoldPath) {
        line("", locText(0x3D000171));
    } else {
        for (int i = 0; i < 2; ++i) {
            if (!paths[i]) continue;
            line(lineBreak + "--", locText(headings[i]) + "--");
            std::vector<std::string> one;
            insertInfoMgtFiles(i == 0 ? paths[i] : nullptr, i == 1 ? paths[i] : nullptr, failed, &one);
            for (const std::string& entry : one) line(lineBreak + prefix, entry);
        }
    }
    ownRowEnd();
    return RptCell::notAvailable();
}

RptCell genReportsAdminHistory::getInfoMgtJobFiles(const AdminRow& row) { return infoMgtFiles(row, false); }
RptCell genReportsAdminHistory::getInfoMgtJobFailedFiles(const AdminRow& row) { return infoMgtFiles(row, true); }

// Passes both paths in one call, so the entries form one flat list without headings, content index
// first. The failed and the other list differ only in the field they fill.
void genReportsAdminHistory::infoMgtFilesXml(const AdminRow& row, bool failed, CNMessageBase& summary) {
    InfoMgtFetch fetched;
    if (!fetchInfoMgtFiles(row, failed, fetched)) return;
    std::vector<std::string> entries;
    insertInfoMgtFiles(fetched.contentIndexPath(), fetched.legalHoldPath(), failed, &entries);
    const char* field = failed ? "infoMgtFailedFiles" : "infoMgtFiles";
    for (const std::string& entry : entries) summary.addString(field, xmlValue(entry));
}

void genReportsAdminHistory::getInfoMgtJobFilesXml(const AdminRow& row, CNMessageBase& summary) {
    infoMgtFilesXml(row, false, summary);
}
void genReportsAdminHistory::getInfoMgtJobFailedFilesXml(const AdminRow& row, CNMessageBase& summary) {
    infoMgtFilesXml(row, true, summary);
}

// Asked by both the cell and the XML variant before anything is fetched, so a report without this
// column costs no call to a client.
bool genReportsAdminHistory::eraseOptionOn() {
    const CNMessageBase& columns = getReportOption().getObject("jobSelectionOptions").getObject("columns");
    return counts(columns, "column11");
}

// False only when the file server did not start, with entries unchanged. An unreadable file still
// returns true, because its message is an entry that the XML variant must write as well.
bool genReportsAdminHistory::erasedObjects(const AdminRow& row, std::vector<std::string>& entries) {
    if (!initRemoteFileServer()) return false;
    char path[kPathBytes] = "";
    long long totalSize = row.o_totalSize;
    m_reportInfo->getErasedJobFiles(row.o_jobId, row.o_libraryId, totalSize, path, row.o_hivecellId);
    path[kPathBytes - 1] = '\0';
    FILE* file = openFetched(path);
    if (!file) {
        EvDebug log;
        log.debug("genReportsAdminHistory::getEraseObjects", "Unable to open the file[%s]", logValue(path).c_str());
        // The list could not be read: that line alone, no "none" after it
        // as if the list had been read and found empty.
        entries.push_back(locText(0x3D000284));
        return true;
    }
    const bool copied = m_reportInfo->getBackedUpFile(file, entries);
    std::fclose(file);
    if (!copied) entries.push_back(locText(0x3D00F8B2));  // "None"
    return true;
}

// The result of erasedObjects is not looked at here: if the server did not start, the label is
// written without entries.
RptCell genReportsAdminHistory::getEraseObjects(const AdminRow& row) {
    if (!eraseOptionOn()) return RptCell::notAvailable();
    const std::string label = detailLabel(0x3D0009FA, false, false);
    std::vector<std::string> entries;
    if (isReportText()) {
        // Delimited text: the list a line of its own after the job's line.
        erasedObjects(row, entries);
        appendTrailingList(label, entries);
        return RptCell::notAvailable();
    }
    const std::string marker = m_listMark ? m_listMark : "";
    const std::string lineBreak = m_lineBreak ? m_lineBreak : "";
    ownRowStart(htmlMarkup::raw(label, label));
    erasedObjects(row, entries);
    for (const std::string& entry : entries) {
        htmlMarkup m;
        m.appendRaw(lineBreak + marker, lineBreak + marker);
        m.appendText(entry);
        ownRowLine(m);
    }
    ownRowEnd();
    return RptCell::notAvailable();
}

void genReportsAdminHistory::getEraseObjectsXml(const AdminRow& row, CNMessageBase& summary) {
    if (!eraseOptionOn()) return;
    std::vector<std::string> entries;
    if (!erasedObjects(row, entries)) return;
    for (const std::string& entry : entries) summary.addString("erasedObjects", xmlValue(entry));
}

// Writes two tables by going through the same jobs twice, first for the pairs and then for the
// files. Without a file server or without jobs it returns before either title is written.
void genReportsAdminHistory::getFLRDissimilarFiles(const std::vector<int>& jobIds) {
    static const char* const fn = "genReportsAdminHistory::getFLRDissimilarFiles";
    EvDebug log;
    if (!initRemoteFileServer()) {
        log.debug(fn, "Failed to initialize ReportInfoServer");
        return;
    }
    if (jobIds.empty()) return;
    // parseXMLForDVReport enters a refused job here in the first pass and then stays silent in the
    // log in the second. Entries kept from an earlier call would suppress the log line of a new
    // refusal.
    m_refusedDifferenceFiles.clear();
    // The pairs of each job's difference file; the rows of a file are
    // written by its reader.
    auto pass = [&](bool summary) {
        // A job whose fetch fails or yields no path is skipped, and the remaining jobs go on.
        for (int jobId : jobIds) {
            char path[kPathBytes] = "";
            if (!m_reportInfo->getFLRDissimilarFiles(jobId, path)) {
                log.debug(fn, "Failed to get dissimilar file list from remote client for jobId [%d]", jobId);
                continue;
            }
            path[kPathBytes - 1] = '\0';
            if (!*path) continue;
            FILE* file = openFetched(path);
            if (file) {
                // One byte past the cap is enough to refuse it.
                std::string content;
                char chunk[4096];
                // The size is tested before each read, so the content can exceed the cap by at
                // most one chunk of 4096 bytes.
                for (size_t n; content.size() <= kDifferenceFileMaxBytes &&
                               (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
                    content.append(chunk, n);
                std::fclose(file);
                parseXMLForDVReport(jobId, content, summary);
            }
            // The pair pass leaves the file in place, and the difference pass, which runs last,
            // removes it, whether or not it could be opened.
            if (!summary) deleteFetched(path, "difference file");
        }
    };
    insertTableTitle(0x3D000BF5, 5);
    startRow(nullptr);
    for (uint32_t id : {0x3D000074u, 0x3D0006AEu, 0x3D0004DEu, 0x3D0004DCu, 0x3D00010Bu}) insertTableHeader(id, 1, 1);
    endRow();
    pass(true);
    endTable();
    // The 13 columns are the two headers below plus the eleven ids from 0x3D000BAE to 0x3D000BB8.
    // parseXMLForDVReport writes as many cells: five single ones and four source and destination
    // couples. Its job line spans 12 after the job id, so a new column must change all of these.
    insertTableTitle(0x3D000BAD, 13);
    startRow(nullptr);
    insertTableHeader(0x3D000074u, 1, 1);
    insertTableHeader(0x3D0006AEu, 1, 1);
    for (uint32_t id = 0x3D000BAE; id <= 0x3D000BB8; ++id) insertTableHeader(id, 1, 1);
    endRow();
    pass(false);
    endTable();
}

RptCell genReportsAdminHistory::getOptionsList(const AdminRow& row) {
    const CNMessageBase& option = getReportOption();
    if (!counts(option, "option34") || row.o_jobId == 0) return RptCell::notAvailable();
    RptJobOptionsRequest request;
    request.caller = "genReportsAdminHistory::getOptionsList";
    request.jobId = row.o_jobId;
    request.html = !isReportText();
    request.renderOptions.localeId = static_cast<int>(getLocaleId());
    request.renderOptions.collapsible = counts(option, "option35");
    // The request keeps only a pointer to this local, and its read function captures locals by
    // reference, so the request must not be used after this method returns.
    const JobOptionsFilterer filterer(row.o_jobId, row.o_opType, 0);
    request.filterer = &filterer;
    // The options of the job in its own domain.
    request.read = [&](std::string& xml, std::string* error) {
        SprocWrapper<RptGetXMLJobOptions, RptGetXMLJobOptions_t> wrapper(request.caller, nullptr);
        wrapper.getCursor()->setValues(row.o_jobId, row.o_hivecellId);
        return wrapper.getXMLFromCursor(xml, error, false, true);
    };
    request.readErrorLine =
        rptvt::formatText("Error. Failed to XML string from GetRptXMLJobOptionsProc for JobId [%d] and HiveCellId [%d]",
                          row.o_jobId, row.o_hivecellId);
    std::string text;
    // A failed rendering and an empty text both end as notAvailable.
    if (!genRptJobOptionsText(*this, request, text) || text.empty()) return RptCell::notAvailable();
    // HTML: the renderer's mark-up, its values escaped; text: plain lines.
    return request.html ? markupCell(text) : textCell(text);
}
