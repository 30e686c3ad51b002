// Lists of a job that live on the machines of the domain (failed files,
// content-indexing failures, stubbed files, failed items of a replication
// pair): fetched by the report-information client into the work folder,
// written by its formatters, then deleted.
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "EvDebug.h"
#include "genReportsBackupHistory.h"
#include "rptConfigRecords.h"
#include "rptValueText.h"
#include "yvReportInfoServer.h"

namespace {

// One plain file-name component: not empty, not "." or "..", no "..", no
// separator and no control character.
bool isPlainComponent(const std::string& name) {
    // The search for ".." covers the name ".." itself and also refuses a name such as "a..b".
    if (name.empty() || name == "." || name.find("..") != std::string::npos) return false;
    // The bytes are taken as unsigned, since the UTF-8 bytes of a non-ASCII name would be negative
    // in a signed char and count as control characters below 0x20.
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
    return true;
}

// The caption of a list.  An agent type 3 job's failed items are its
// databases: "Failed databases" (the restore history's "Restored
// databases" would say the opposite of what the list holds).
constexpr uint32_t kFailedDatabases = 0x3D00F881;

uint32_t listCaption(int type, bool agentGroup, bool agentType3) {
    switch (type) {
        // agentGroup is tested first and wins over agent type 3. Types without a case, such as the
        // stubbed files' 21, get the default caption.
        case 1: return agentGroup ? 0x3D000283 : agentType3 ? kFailedDatabases : 0x3D000282;
        case 4: return 0x3D000481;
        case 12: return 0x3D000501;
        default: return 0x3D000AD6;
    }
}

}  // namespace

void genReportsBackupHistory::createReportInfoServer() {
    // Lists are fetched only into the work folder this run made.
    const std::string dir = m_workFolderMade ? getRemoteFileDir() : std::string();
    // m_ownInfoServer owns the object, and m_reportInfoServer is the plain pointer that the list
    // code uses and tests for null. A second call destroys the former server, so both have to be
    // set together.
    m_ownInfoServer.reset(new yvReportInfoServer(dir.c_str(), static_cast<int>(getLocaleId())));
    m_reportInfoServer = m_ownInfoServer.get();
}

std::string genReportsBackupHistory::getFilterFileDir() const {
    std::string dir = getReportDir();
    // Adds the separator only when it is missing: "/r" and "/r/" both give "/r/Backup".
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir + "Backup";
}

std::string genReportsBackupHistory::filterFilePath(const std::wstring& client) const {
    const std::string name = rptvt::wideToUtf8(client.c_str());
    // A name that is not one plain component gets no filter: the list is
    // written unfiltered rather than read from elsewhere.
    if (!isPlainComponent(name)) return std::string();
    // A client "srv1" gives "srv1.failed" in the filter folder.
    return getFilterFileDir() + "/" + name + ".failed";
}

// Closes a fetched list and deletes it, but only when it lies directly in the work folder or is a
// failed-machine list in its own folder. The file is closed even when there is no path, so callers
// must not use it afterwards.
void genReportsBackupHistory::dropListFile(FILE* file, const char* path) {
    static const char* const fn = "genReportsBackupHistory::insertFailedFiles";
    if (file) std::fclose(file);
    if (!path || !*path) return;
    EvDebug log;
    // Links and ".." are resolved first, so the folder test and the deletion both work on the real
    // location. If the path cannot be resolved, resolved stays empty, inside() refuses it and
    // nothing is deleted.
    char* real = ::realpath(path, nullptr);
    const std::string resolved = real ? real : "";
    std::free(real);
    // Fetched lists live in the work folder; the failed-machine lists
    // ("Job_....bkp") in the installation's report folder.
    auto inside = [&](const std::string& dir) {
        char* dirReal = dir.empty() ? nullptr : ::realpath(dir.c_str(), nullptr);
        const std::string folder = dirReal ? std::string(dirReal) + "/" : std::string();
        std::free(dirReal);
        // The folder ends in a slash here, so "/tmp/w" does not match "/tmp/w2/a". An unresolved
        // folder is empty and fails the size test. The last condition refuses files in subfolders:
        // "/tmp/w/a" passes, "/tmp/w/s/a" does not.
        return !resolved.empty() && folder.size() >= 2 && resolved.compare(0, folder.size(), folder) == 0 &&
               resolved.find('/', folder.size()) == std::string::npos;
    };
    const std::string base = resolved.substr(resolved.rfind('/') + 1);
    // The prefix and the suffix take eight characters, so a longer name has at least one between
    // them: "Job_7.bkp" passes, "Job_.bkp" does not.
    const bool vmList = base.compare(0, 4, "Job_") == 0 && base.size() > 8 &&
                        base.compare(base.size() - 4, 4, ".bkp") == 0 && inside(failedVmListFolder());
    if (!inside(getRemoteFileDir()) && !vmList) {
        log.debugLvl(6, fn, "Kept the list file [%s]: it is not in the work folder.", logValue(path).c_str());
        return;
    }
    if (::unlink(resolved.c_str()) != 0) {
        log.error(fn, "Failed to delete the list file [%s].", logValue(path).c_str());
        printErrorMsg(fn);
    }
}

// Opens the row of a list and returns what goes in front of its entries. In delimited text that is
// the caption in brackets; in HTML the caption is written here and the list mark is returned.
std::string genReportsBackupHistory::startListRow(const std::string& caption, const char* colour) {
    // A column count of 0 or less still gives a span of one column.
    const int width = m_columnCount > 0 ? m_columnCount : 1;
    if (isReportText()) {
        const std::string prefix = "(" + caption + ") ";
        insertSpanningRowStart(prefix.c_str(), colour, width);
        return prefix;
    }
    writeRaw(rptvt::formatText("<TR><td COLSPAN=%d ALIGN=LEFT VALIGN=TOP BGCOLOR=\"%s\"><font size=2>", width,
                               htmlEscapeData(colour ? colour : "").c_str()) +
             "<U>" + htmlEscapeData(caption) + "</U>:");
    // Outside delimited text the entries follow the list mark.
    return m_listMark ? m_listMark : "";
}

// In HTML only the message is escaped. The head goes out as it is, since it holds markup such as
// the list mark or a line break, so a caller must escape any data it puts there.
void genReportsBackupHistory::listMessage(const std::string& head, uint32_t id) {
    if (isReportText())
        textInsertData((head + locText(id)).c_str(), true);
    else
        writeItems(head + htmlEscapeData(locText(id)));
}

std::string genReportsBackupHistory::lineBreakText() const {
    return isReportText() ? std::string() : std::string(m_lineBreak ? m_lineBreak : "");
}

void genReportsBackupHistory::insertFailedFiles(const char* path, const char* colour, bool fetched,
                                                uint32_t notFetched) {
    // A list that was not fetched and one that cannot be opened both leave a null file and end in
    // the notFetched message.
    FILE* list = fetched ? openResultFile(path) : nullptr;
    const bool text = isReportText();
    const std::string prefix = startListRow(locText(listCaption(12, false, false)), colour);
    bool entriesWritten = false;
    if (list && m_reportInfoServer) {
        m_reportInfoServer->setHtml(!text);
        // The entries go straight into the file, past the writer: in HTML
        // their list is opened here (the row's end closes it).
        openItemList();
        // What the writer still holds must reach the file before the formatter writes to the same
        // file, or the row's start would land after its entries.
        flushFile();
        entriesWritten = m_reportInfoServer->insertResults(list, getRptFile(), prefix.c_str());
        if (!entriesWritten) listMessage(prefix, 0x3D000172);
    } else {
        listMessage(lineBreakText() + prefix, notFetched);
    }
    if (!text)
        insertSpanningRowEnd();
    else if (entriesWritten)
        textInsertNewline();  // the formatter's entries end their line
    // The file is released only here, after the formatter has read it, and whether or not the
    // formatter succeeded.
    if (list) dropListFile(list, path);
}

// Writes the archived messages straight into the report file. A null path stands for a failed
// fetch; an empty path, or a file that cannot be opened, for a fetch that gave no list. The two
// cases get different messages at the end.
void genReportsBackupHistory::insertArchivedMsg(const char* path) {
    const bool text = isReportText();
    const long format = getFormat();
    const bool html = format == 1 || format == 3 || format == 4 || format == 13 || format == 6 || format == 14;
    const std::string prefix = html ? "<BR>" : "\n";
    FILE* list = path && *path ? openResultFile(path) : nullptr;
    uint32_t message = 0;
    if (list && m_reportInfoServer) {
        m_reportInfoServer->setHtml(!text);
        // Flushed for the same reason as in insertFailedFiles: the formatter writes past the
        // writer.
        flushFile();
        const uint64_t flags = getReportFlags();
        // Holds only for formats 2 and 5, and only when both low flag bits are clear.
        const bool plain = (format == 2 || format == 5) && (flags & 0x3ULL) == 0;
        if (!m_reportInfoServer->getBackedUpFile(list, getRptFile(), false, prefix.c_str(), plain, 0,
                                                 const_cast<char*>(getTextDelim()), true))
            message = 0x3D000172;
        else if (text)
            textInsertNewline();  // the formatter's entries end their line
    } else {
        // A null path gives 0x3D00037D, any other path 0x3D000287.
        message = path ? 0x3D000287 : 0x3D00037D;
    }
    if (message) listMessage(lineBreakText() + prefix, message);
    if (list) dropListFile(list, path);
}

int genReportsBackupHistory::formatterLimit() const {
    const CNMessageBase& columns = jobSelection().getObject("columns");
    if (!columns.has("column41")) return -1;
    const long long value = columns.getInt64("column41");
    // A stored 0 becomes 1, while a missing, negative or too large value gives -1: 500 stays 500,
    // -5 and 3000000000 both give -1.
    if (value == 0) return 1;
    return value < 0 || value > 0x7FFFFFFF ? -1 : static_cast<int>(value);
}

int genReportsBackupHistory::fetchLimit() {
    const CNMessageBase& columns = jobSelection().getObject("columns");
    if (!columns.has("column40")) return -1;
    const long long value = columns.getInt64("column40");
    // Nonzero values are range-checked as in formatterLimit; only a stored 0 goes on to the
    // setting below.
    if (value != 0) return value < 0 || value > 0x7FFFFFFF ? -1 : static_cast<int>(value);
    // A negative m_protectedLimitRemoved means the setting has not been looked up yet. The answer
    // is then kept as 0 or 1, so later jobs do not read it again.
    if (m_protectedLimitRemoved < 0)
        m_protectedLimitRemoved = isAdvancedSettingTrue(*this, L"bRemoveProtectedObjectsLimit", L"Reports") ? 1 : 0;
    // With the setting on the limit is 0, otherwise 1.
    return m_protectedLimitRemoved == 1 ? 0 : 1;
}

int genReportsBackupHistory::genArchivedMessages() {
    if (isMultiFileReport() && !startNewReportFile(0)) return GEN_REP_FAILURE;
    const CNMessageBase& single = jobSelection().getObject("singleJob");
    // Without a job there is nothing to fetch, so an ordinary report with header and message is
    // written and GEN_REP_NO_DATA is both set and returned.
    if (!single.has("value")) {
        insertRptHeader();
        htmlInsertMessage(locText(0x230001E2).c_str(), "#FF3366");
        closeReportFile();
        setRetStatus(GEN_REP_NO_DATA);
        return GEN_REP_NO_DATA;
    }
    const long long jobId = single.getInt64("value");
    // Has to come before createReportInfoServer, which reads m_workFolderMade and the folder's
    // path when it builds the server.
    saveOpenWorkFolder();
    createReportInfoServer();
    char path[1025];
    // Starts empty, so a call that fills in no path leaves an empty name and not leftover bytes.
    path[0] = '\0';
    // The list stands alone, without the report's header, criteria or
    // notes; in HTML it is still a page of its own, titled by the report.
    const bool page = !isReportText() && !hasXmlWriter();
    if (page) {
        htmlStartPage();
        writeRaw("<META http-equiv=Content-Type content=\"text/html; charset=utf-8\"></HEAD><BODY>");
    }
    // 0 means the list was fetched. On any other code the path is not used, and the null passed
    // instead picks the message for a failed fetch.
    if (m_reportInfoServer->getArchivedMsg2(jobId, path, 2, 0, 0, fetchLimit()) == 0)
        insertArchivedMsg(path);
    else
        insertArchivedMsg(nullptr);
    if (page) {
        writeRaw("</BODY>");
        htmlEndPage();
    }
    closeReportFile();
    // Asked after closeReportFile, so that an error in the last writes still turns the result into
    // GEN_REP_FILE_ERROR.
    const int result = hasWriteError() ? GEN_REP_FILE_ERROR : GEN_REP_SUCCESS;
    setRetStatus(static_cast<genRepStatus>(result));
    return result;
}

// ---- the list columns of the job table ---------------------------------------------

genReportsBackupHistory::FetchedList genReportsBackupHistory::readFetchedList(int type, const std::wstring& client,
                                                                              const char* path, bool fetched,
                                                                              bool skipLogs) {
    // Turns a fetched file into entries and a message that listCell or setListField can present,
    // so the page, text and XML forms share one way of reading. A message of 0 means there is
    // none.
    FetchedList out;
    FILE* list = fetched ? openResultFile(path) : nullptr;
    if (!list || !m_reportInfoServer) {
        out.message = 0x3D000284;
        out.lineBreak = true;
    } else if (type == 12 || type == 4) {
        // Types 12 and 4 are read by path. The open file serves here as proof that the list can be
        // read, and dropListFile closes it below. They are tested before skipLogs, which therefore
        // has no effect on them.
        if (!m_reportInfoServer->insertResults(path, out.entries)) out.message = 0x3D000172;
    } else if (skipLogs) {
        // The entries are replaced by a message, but the fetched file is still deleted below.
        out.message = 0x3D000439;
    } else if (!m_reportInfoServer->getFailedBackUpFile(list, out.entries, filterFilePath(client).c_str(), "",
                                                        formatterLimit())) {
        out.message = 0x3D000172;
    }
    if (list) dropListFile(list, path);
    return out;
}

RptCell genReportsBackupHistory::listCell(uint32_t captionId, const FetchedList& list) {
    if (isReportText()) {
        // Delimited text: one field, the caption in brackets, then the
        // entries and the message separated by "; " (entries may hold
        // blanks themselves, so a blank cannot tell them apart).
        std::string line = "(" + locText(captionId) + ") ";
        bool first = true;
        for (const std::string& e : list.entries) {
            line += (first ? "" : "; ") + e;
            first = false;
        }
        // The message follows the entries as one more item: two entries and a message give
        // "(caption) a; b; message".
        if (list.message) line += (first ? "" : "; ") + locText(list.message);
        return textCell(line);
    }
    const std::string mark = m_listMark ? m_listMark : "";
    htmlMarkup out = htmlMarkup::raw("<U>" + htmlEscapeData(locText(captionId)) + "</U>:");
    // The marks are added raw because they are markup, the entries through dataMarkup because they
    // are data.
    for (const std::string& e : list.entries) out.appendRaw(mark).append(dataMarkup(e));
    if (list.message) {
        if (list.lineBreak) out.appendRaw(m_lineBreak ? m_lineBreak : "");
        out.appendRaw(mark).append(dataMarkup(locText(list.message)));
    }
    return markupCell(out);
}

void genReportsBackupHistory::setListField(CNMessageBase& job, const char* field, const FetchedList& list) {
    job.clear(field);  // a later list of the same field replaces the earlier one
    for (const std::string& e : list.entries) job.addString(field, e);
    // The message becomes the last item of the same field, so a reader of the XML cannot tell it
    // from an entry by its place in the message alone.
    if (list.message) job.addString(field, locText(list.message));
}

bool genReportsBackupHistory::listWanted(const RptBkpHistoryInfo_t& row) const {
    // The null test matters to the callers: fetchFailedFiles and jobInfoListCell use
    // m_reportInfoServer without testing it, so this must be asked first.
    return row.o_jobId > 0 && row.o_status != 9 && m_reportInfoServer != nullptr;
}

bool genReportsBackupHistory::fetchFailedFiles(const RptBkpHistoryInfo_t& row, char* path, bool withLimit) {
    // The source depends on the agent type: 84 and 107 ask for the files of the report period, 106
    // may take its failed machines from getFailedVMsForVSABackup, and the rest ask for list 1 of
    // the job.
    if (row.o_appType == 84 || row.o_appType == 107)
        return m_reportInfoServer->getFLRBkpJobFiles(row.o_clientId, row.o_jobId, true, path, getReportPeriodStart(),
                                                     getReportPeriodEnd());
    if (row.o_appType == 106 && shouldIUseJMTables(row.o_jobId, row.o_hivecellId, row.o_clientId))
        return getFailedVMsForVSABackup(row, path) != 0;
    if (withLimit)
        return m_reportInfoServer->getJobInfo2(1, row.o_jobId, path, false, row.o_hivecellId, row.o_clientId,
                                               row.o_appType, row.o_subClient, row.o_servStartDate, row.o_servEndDate,
                                               fetchLimit());
    // getJobInfo returns 0 on success, so its result is turned round into the true that callers
    // expect.
    return m_reportInfoServer->getJobInfo(1, row.o_jobId, path, false, row.o_hivecellId, row.o_clientId, row.o_appType,
                                          row.o_subClient, row.o_servStartDate) == 0;
}

RptCell genReportsBackupHistory::getFailedFileList(const RptBkpHistoryInfo_t& row, const char*) {
    const int a = row.o_appType;
    // Agent types 9, 15 and 53 have no such list. The tests come before the fetch, so an unwanted
    // list costs no request.
    if (a == 9 || a == 15 || a == 53 || !(getReportFlags() & 0x20000ULL) || !listWanted(row)) return noneCell();
    char path[1025];
    path[0] = '\0';
    const bool fetched = fetchFailedFiles(row, path, true);
    // The group picks the caption and, together with m_skipRMANLog, decides whether the entries
    // are replaced by a message; agent type 3 is treated the same way for the latter.
    const bool group = a == 2 || a == 22 || a == 23 || a == 80 || a == 128;
    const std::wstring client = genReportBase::getClientNameW(row.o_clientDisplayName, row.o_clientName);
    return listCell(listCaption(1, group, a == 3),
                    readFetchedList(1, client, path, fetched, m_skipRMANLog && (group || a == 3)));
}

void genReportsBackupHistory::getFailedFileListXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    const int a = row.o_appType;
    if (a == 9 || a == 15 || a == 53 || !(getReportFlags() & 0x20000ULL) || !listWanted(row)) return;
    char path[1025];
    path[0] = '\0';
    // The XML form fetches without fetchLimit and passes false for skipLogs, so it gives the
    // entries even where the page shows a message in their place.
    const bool fetched = fetchFailedFiles(row, path, false);
    const std::wstring client = genReportBase::getClientNameW(row.o_clientDisplayName, row.o_clientName);
    setListField(job, "failedFileList", readFetchedList(1, client, path, fetched, false));
}

// Serves the page and the XML form of the lists that getJobInfo delivers. With a job it fills the
// job's field and returns an empty cell, which the XML callers ignore; with a null job it returns
// the finished cell. Callers must have asked listWanted.
RptCell genReportsBackupHistory::jobInfoListCell(const RptBkpHistoryInfo_t& row, int type, CNMessageBase* job) {
    char path[1025];
    path[0] = '\0';
    const bool fetched =
        m_reportInfoServer->getJobInfo(type, row.o_jobId, path, false, row.o_hivecellId, row.o_clientId, row.o_appType,
                                       row.o_subClient, row.o_servStartDate) == 0;
    const int a = row.o_appType;
    const bool group = a == 2 || a == 22 || a == 23 || a == 80;
    const std::wstring client = genReportBase::getClientNameW(row.o_clientDisplayName, row.o_clientName);
    const FetchedList list =
        readFetchedList(type, client, path, fetched, job == nullptr && m_skipRMANLog && (group || a == 3));
    if (job) {
        // Types other than 4 share failedFileList with getFailedFileListXml, so when both columns
        // are on, the one that runs later stays.
        setListField(*job, type == 4 ? "ciFailureList" : "failedFileList", list);
        return noneCell();
    }
    return listCell(listCaption(type, group, a == 3), list);
}

RptCell genReportsBackupHistory::getContentIndexingFailure(const RptBkpHistoryInfo_t& row, const char*) {
    // This flag is bit 43, so it too needs the 64-bit flags.
    if (!(getReportFlags() & 0x80000000000ULL) || !listWanted(row)) return noneCell();
    return jobInfoListCell(row, 4, nullptr);
}

void genReportsBackupHistory::getContentIndexingFailureXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    if (!(getReportFlags() & 0x80000000000ULL) || !listWanted(row)) return;
    jobInfoListCell(row, 4, &job);
}

RptCell genReportsBackupHistory::getStubbedFileList(const RptBkpHistoryInfo_t& row, const char*) {
    if (!columnSwitch(8) || !listWanted(row)) return noneCell();
    return jobInfoListCell(row, 21, nullptr);
}

void genReportsBackupHistory::getStubbedFileListXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    if (!columnSwitch(8) || !listWanted(row)) return;
    jobInfoListCell(row, 21, &job);
}

// Gathers the archived messages of a job for both forms. shown tells the caller whether the column
// applies to the row: when false, the page shows an empty cell and the XML gets no field; when
// true, there may still be only a message.
genReportsBackupHistory::FetchedList genReportsBackupHistory::archivedList(const RptBkpHistoryInfo_t& row, bool xml,
                                                                           bool& shown) {
    FetchedList out;
    shown = false;
    const int a = row.o_appType;
    if (!(getReportFlags() & 0x1000000000ULL) || row.o_jobId <= 0 || row.o_status == 9 || a == 106) return out;
    const int support = isBkpFileListSupported(a);
    // An agent type with support -1 passes only if it is named here. Types 59, 60, 77 and 52 are
    // named for the page form alone, so for them the XML form stops here.
    if (support == -1 && !(xml ? isOneOf(a, {5, 81, 128, 84, 107}) : isOneOf(a, {5, 81, 128, 84, 107, 59, 60, 77, 52})))
        return out;
    // Maps the code of a fetch to its message; codes without a case, such as -1, get 0x3D000287.
    auto codeText = [](int code) -> uint32_t {
        return code == 2    ? 0x3D00037F
               : code == 1  ? 0x3D00037E
               : code == 0  ? 0x3D00037D
               : code == -2 ? 0x3D000480
                            : 0x3D000287;
    };
    // Operation type 30 gets the message of code 0 without a fetch, and so also when there is no
    // report-information server.
    if (row.o_opType == 30) {
        shown = true;
        out.message = codeText(0);
        out.lineBreak = true;
        return out;
    }
    if (!m_reportInfoServer) return out;
    shown = true;
    char path[1025];
    path[0] = '\0';
    int code = 0;
    bool fetched = false;
    if (a == 84 || a == 107) {
        // This call gives only true or false, so code stays 0 and a failure here shows the message
        // of code 0.
        fetched = m_reportInfoServer->getFLRBkpJobFiles(row.o_clientId, row.o_jobId, false, path, 0, 0);
    } else {
        code = xml ? m_reportInfoServer->getArchivedMsg(row.o_jobId, path, row.o_hivecellId)
                   : m_reportInfoServer->getArchivedMsg2(row.o_jobId, path, row.o_hivecellId, row.o_servStartDate,
                                                         row.o_servEndDate, fetchLimit());
        fetched = code == 0;
    }
    // A fetch can succeed and still name no file, so the path is tested as well; that case ends in
    // 0x3D000287 below and not in a message from codeText.
    FILE* list = fetched && path[0] ? openResultFile(path) : nullptr;
    if (list) {
        if (!m_reportInfoServer->getBackedUpFile(list, out.entries)) out.message = 0x3D000172;
        dropListFile(list, path);
    } else {
        out.message = fetched ? 0x3D000287 : codeText(code);
        out.lineBreak = true;
    }
    return out;
}

RptCell genReportsBackupHistory::getArchivedMsg(const RptBkpHistoryInfo_t& row, const char*) {
    bool shown = false;
    const FetchedList list = archivedList(row, false, shown);
    // Unlike an empty list, which still shows its caption, a column that does not apply gives no
    // cell text at all.
    return shown ? listCell(0x3D00037C, list) : noneCell();
}

void genReportsBackupHistory::getArchivedMsgXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    bool shown = false;
    const FetchedList list = archivedList(row, true, shown);
    if (shown) setListField(job, "archivedMessages", list);
}
