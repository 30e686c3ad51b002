// genReportBase: job option lists, subclient content lists, job-manager
// settings of an agent type, update-status lines and content-indexing
// results.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "DBtable.h"
#include "Db/Proc/RptGetSubClientContent.h"
#include "Db/Tbl/JMMorvaneUpdateStatus.h"
#include "EvDebug.h"
#include "EvRptMgrGet.h"
#include "YVGlobalParamJM.h"
#include "genReportBase.h"
#include "rptCriteria.h"
#include "rptDetailTexts.h"
#include "rptValueText.h"
#include "yvReportInfoServer.h"

namespace {

constexpr uint32_t kContentCaption = 0x3D00036E;
constexpr uint32_t kNoResultSource = 0x3D000D04;
constexpr uint32_t kResultFileUnreadable = 0x3D000284;
constexpr uint32_t kNoResults = 0x3D000172;

// Plain membership test; the order of the list does not matter and an empty list matches nothing.
bool inList(std::initializer_list<unsigned int> list, unsigned int v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

// A field that is absent counts as off, the same as one set to 0; has() is asked first, so the
// value is read only from a field that is there.
bool optionOn(const CNMessageBase& message, const char* field) {
    return message.has(field) && message.getInt64(field) != 0;
}

// A null buffer or a size of 0 is skipped without a write, so a caller that passes a size of 0
// must not read the buffer afterwards.
void copyBounded(char* buffer, size_t size, const std::string& text) {
    if (buffer && size > 0) rptvt::copyOut(buffer, text, size);
}

// Heading group of a content type: 0 types 1 and 21, 1 types 2, 4 and 22,
// 2 type 13, 3 any other.
int headingGroup(int contentType) {
    if (contentType == 1 || contentType == 21) return 0;
    if (contentType == 2 || contentType == 4 || contentType == 22) return 1;
    if (contentType == 13) return 2;
    return 3;
}
// Indexed by the result of headingGroup(), so the order here must follow its groups. A fifth group
// would need a new entry here and a larger headingDone array in getSubClientContents().
constexpr uint32_t kHeadings[] = {0x3D0000D5, 0x3D000376, 0x3D000358, 0x3D000375};

}  // namespace

// ---- option lists ---------------------------------------------------------

void genReportBase::getAdvanceOptions(std::string& out, int bits, bool agentFlag, bool nonDefaultSubclient) {
    out.clear();
    // Bit 16 is cleared up front, so it never yields a text. For example, bits 0x10030 become
    // 0x30, and the loop then lists the texts of 0x10 and 0x20, parted by a comma.
    const uint32_t word = static_cast<uint32_t>(bits) & ~0x10000u;
    // Only bits 4 to 30 are looked at; bits 0 to 3 and the sign bit are ignored whatever the
    // caller passes.
    for (int n = 4; n <= 30; ++n) {
        const uint32_t bit = 1u << n;
        // Bit 6 is left out for all callers, while the next two tests drop bits only for certain
        // ones: bits 21 and 22 when agentFlag is set, bit 12 only when nonDefaultSubclient is set
        // as well.
        if (bit == 0x40) continue;
        if (agentFlag && (bit == 0x200000 || bit == 0x400000)) continue;
        if (agentFlag && nonDefaultSubclient && bit == 0x1000) continue;
        if (!(word & bit)) continue;
        // The comma goes in front of a text and depends on what out already holds, so there is no
        // trailing separator to cut off and skipped bits leave no gap.
        if (!out.empty()) out += ", ";
        out += lookupTypeLocaleText(rptdetail::backupTypes, bit, 0);
    }
}

void genReportBase::getAdvanceOptions(char* buffer, size_t size, int bits, bool agentFlag, bool nonDefaultSubclient) {
    std::string out;
    getAdvanceOptions(out, bits, agentFlag, nonDefaultSubclient);
    copyBounded(buffer, size, out);
}

void genReportBase::getRestoreOptions(std::string& out, long long bits, int agentType) {
    out.clear();
    // Taken as unsigned so that the bit tests do not depend on the sign. The loop ends at bit 62,
    // so a negative value does not get an entry for its sign bit.
    const uint64_t word = static_cast<uint64_t>(bits);
    for (int n = 0; n <= 62; ++n) {
        // The constant must be 64 bits wide, because n goes past 31.
        const uint64_t bit = 1ULL << n;
        if (!(word & bit)) continue;
        if (!out.empty()) out += ", ";
        // The text of a restore bit is looked up together with the agent type, unlike the backup
        // bits above, which are looked up by bit alone.
        out += lookupTypeByApp(rptdetail::restoreTypes, bit, agentType);
    }
}

void genReportBase::getRestoreOptions(char* buffer, size_t size, long long bits, int agentType) {
    std::string out;
    getRestoreOptions(out, bits, agentType);
    copyBounded(buffer, size, out);
}

// ---- subclient contents ---------------------------------------------------

int genReportBase::getSubClientContents(unsigned int agentType, unsigned int subclientId, unsigned int atTime,
                                        std::string& out) {
    out.clear();
    const bool text = isTextCode();
    // The mark may be null, and a std::string must not be built from a null pointer.
    const std::string mark = m_listMark ? m_listMark : "";
    // What parts a heading, or an entry that has no list mark, from what
    // stands before it: a line break in HTML; in text a blank right after
    // the caption or a heading, else "; ", so that it does not run into the
    // last entry ("...\Co; Filters:#*.tmp").
    bool opened = false;  // the caption or a heading was the last thing written
    // Captures opened by reference, so each call answers for the state at that moment. In text,
    // the first heading after the caption gets a blank, and a heading after an entry gets "; ".
    auto separator = [&]() { return text ? std::string(opened ? " " : "; ") : std::string("<BR>"); };
    // The list is opened before anything can fail, so each return below has to be preceded by
    // endList().
    out += startList(false);

    const CNMessageBase& columns = m_reportOption.getObject("jobSelectionOptions").getObject("columns");
    const CNMessageBase& summary = m_reportOption.getObject("configSummaryOptions");
    const bool all = optionOn(columns, "column4") || optionOn(summary, "flag12");
    // Bit 1 lets content rows through (types 1 and 21), bit 2 the rows of other types. column4 or
    // flag12 alone gives 3, which shows both; with only column44 on, the mask is 2 and content
    // rows are skipped.
    int mask = 0;
    if (all || optionOn(columns, "column43") || optionOn(summary, "flag28")) mask |= 1;
    if (all || optionOn(columns, "column44") || optionOn(summary, "flag29")) mask |= 2;

    // For these agent types a heading also carries the number of items.
    const bool counted = inList({8, 14, 45, 54, 56, 57, 67, 68, 105, 106}, agentType);

    // The parameters are unsigned but setValues() takes int, so anything above 0x7FFFFFFF would
    // not survive the casts below. Such a call is logged and returns 0 with an opened and closed
    // list, not an error code.
    if (agentType > 0x7FFFFFFFu || subclientId > 0x7FFFFFFFu || atTime > 0x7FFFFFFFu) {
        EvDebug log;
        log.error("genReportBase::getSubClientContents", "Refused the subclient [%u] of agent type [%u] at [%u].",
                  subclientId, agentType, atTime);
        out += endList(false);
        return 0;
    }
    RptGetSubClientContent rec(nullptr);
    RptGetSubClientContent_t* row = rec.getDataPtr();
    int rc = rec.setValues(static_cast<int>(agentType), static_cast<int>(subclientId), static_cast<int>(atTime));
    bool labelled = false;
    bool headingDone[4] = {false, false, false, false};
    int rows = 0;
    int count = 0;
    // A failure of setValues() skips the loop and keeps its code in rc, so it reaches the same
    // error handling below as a failed fetch.
    while (rc == 0 && (rc = rec.getNextRow(row, &count)) == 0) {
        // Counted before the empty and masked rows are dropped, so the log line after the loop
        // appears only when the query gave no row at all.
        ++rows;
        const std::string entry = row->o_content ? row->o_content : "";
        if (entry.empty()) continue;
        // The caption waits for the first row with content, so an empty result shows none. It
        // comes before the mask test, so it is written even if that row is then filtered out.
        if (!labelled) {
            out += detailLabel(kContentCaption, false, false);
            labelled = true;
            opened = true;
        }
        const bool contentRow = row->o_ContentType == 1 || row->o_ContentType == 21;
        if (!(mask & (contentRow ? 1 : 2))) continue;
        const int group = headingGroup(row->o_ContentType);
        // A heading is written once, before the first shown entry of its group. Nothing is sorted
        // here, so entries stand under their own heading only if the rows arrive grouped by type.
        if (!headingDone[group]) {
            headingDone[group] = true;
            out += separator() + detailData(locText(kHeadings[group])) + ":";
            opened = true;
            // The number is the capacity of the row that opens the group; later rows of the group
            // do not change it. A capacity of 1 gives " (1 item)", 0 gives " (0 item)" and 5 gives
            // " (5 items)".
            if (counted) {
                char number[rptvt::kTextBufSize];
                getNumStr(number, static_cast<long long>(row->o_capacity));
                out += std::string(" (") + number + (row->o_capacity <= 1 ? " item)" : " items)");
            }
        }
        // Rows of agent type 81 with attribute type 119 get no list mark; subClientContentEntry()
        // starts them with the separator instead.
        if (agentType != 81 || row->o_attrType != 119) out += mark;
        subClientContentEntry(
            agentType, *row, separator(), [this](const std::string& t) { return detailData(t); }, out);
        // Reset only after the entry, since the separator passed above must still tell whether a
        // heading came directly before it.
        opened = false;
    }
    out += endList(false);
    // Running out of rows is the normal end of the loop and is reported as 0. Any other code is
    // recorded and returned, with out holding the closed list of the rows read so far.
    if (rc == DB_NO_DATA) {
        if (rows == 0) {
            EvDebug log;
            log.debugLvl(6, "genReportBase::getSubClientContents",
                         "no row found for subClientId [%ld] in RptGetSubClientContent",
                         static_cast<long>(subclientId));
        }
        return 0;
    }
    noteLookupError("subclient contents", "genReportBase::getSubClientContents",
                    rptvt::formatText("Error fetching subClient contents. Error[%s]", rec.getErrorStr(rc)));
    return rc;
}

void genReportBase::subClientContentEntry(unsigned int agentType, const RptGetSubClientContent_t& row,
                                          const std::string& separator,
                                          const std::function<std::string(const std::string&)>& data,
                                          std::string& out) {
    // The two groups share no agent type, and 47, 50, 78 and 81 are in neither, so the order of
    // the branches below does not decide the outcome. field2Server picks within groupA and
    // emptyWords within groupB.
    const bool groupA = inList({6, 7, 9, 15, 51, 52, 53, 59, 60, 77}, agentType);
    const bool groupB = inList({8, 14, 26, 30, 35, 44, 45, 54, 55, 56, 57, 67, 68, 82, 105}, agentType);
    const bool field2Server = inList({7, 52, 60}, agentType);
    const bool emptyWords = inList({35, 44, 55, 82}, agentType);
    const std::string entry = row.o_content ? row.o_content : "";
    const bool contentRow = row.o_ContentType == 1 || row.o_ContentType == 21;

    const std::string field1 = row.o_field1;
    const std::string field2 = row.o_field2;
    if (groupA) {
        // Types 7, 52 and 60 take this value from field2 and add field5 to it; the rest of the
        // group takes it from field1, which leaves field2 free for the choice of text further
        // down.
        const std::string& server = field2Server ? field2 : field1;
        if (contentRow && !server.empty()) {
            out += data(locText(0x3D0004A3)) + data(server);
            if (field2Server) out += data(locText(0x3D0005EB)) + data(row.o_field5);
        }
        std::string cleaned;
        rptvt::weedOutDocSymbol(entry, cleaned);
        if (!cleaned.empty()) {
            if (contentRow) out += data(locText(0x3D0004A2));
            out += data(cleaned);
        }
        // Exactly "1:1:1:1" selects the first text and any other non-empty value the second. Types
        // that already used field2 above are excluded, so it is not shown twice.
        if (!field2Server && !field2.empty())
            out += data(locText(0x3D0004B1)) + data(locText(field2 == "1:1:1:1" ? 0x3D00018A : 0x3D00018B));
    } else if (groupB) {
        std::string cleaned;
        rptvt::weedOutMBSymbol(entry, cleaned);
        if (emptyWords) {
            // For these types an entry that is empty after cleaning is replaced by two fixed
            // words, so that the line is not blank; the append below then adds no text of its own.
            if (cleaned.empty()) out += data(locText(0x3D00016F)) + " " + data(locText(0x3D0001F3));
            out += data(cleaned);
        } else {
            if (!cleaned.empty()) {
                // Labels go only before content rows; a row of another type shows the bare text.
                if (contentRow) out += data(locText(0x3D0003F5));
                out += data(cleaned);
            }
            if (!field1.empty() && contentRow) out += data(locText(0x3D0003F6)) + data(field1);
            if (!field2.empty()) {
                if (contentRow) {
                    out += data(locText(0x3D0003F7)) + data(field2);
                } else {
                    // Keeps the last slash and what follows: "/a/b/c" adds "/c". A value without a
                    // slash adds nothing.
                    const size_t slash = field2.rfind('/');
                    if (slash != std::string::npos) out += data(field2.substr(slash));
                }
            }
        }
    } else if (agentType == 47 || agentType == 50) {
        out += data(row.o_mountPoint);
        // A capacity of 0 or less leaves out the size bracket altogether.
        if (row.o_capacity > 0) {
            char size[rptvt::kTextBufSize];
            getSizeStr(size, static_cast<long long>(row.o_capacity), 0);
            out += " [" + data(size) + "]";
        }
        char app[2048];
        std::string appName = row.o_appTypeName;
        // The limit of 2047 leaves room for the terminator in the 2048 bytes. The buffer is not
        // initialised, so app[0] may be read only after weedOutAppSymbol() has reported success.
        if (weedOutAppSymbol(appName.substr(0, rptvt::utf8Prefix(appName, 2047)).c_str(), app) && app[0])
            out += " [" + data(app) + "]";
    } else if (agentType == 78) {
        std::string cleaned;
        // The presence of "/MB" anywhere in the entry decides which of the two cleaning routines
        // is used.
        if (entry.find("/MB") != std::string::npos)
            rptvt::weedOutMBSymbol(entry, cleaned);
        else
            rptvt::weedOutSymbol(entry, cleaned);
        out += data(cleaned);
    } else if (agentType == 81) {
        // weedOutPath() changes its argument in place, so it works on a copy.
        std::string cut = entry;
        weedOutPath(cut, '\x13');
        if (row.o_attrType == 119) {
            // Stands in for the list mark that getSubClientContents() leaves out for this
            // attribute type.
            out += separator + data(locText(0x3D000604));
            // Only the first colon is replaced: "a:b:c" becomes "a", the localized text, then
            // "b:c".
            const size_t colon = cut.find(':');
            if (colon == std::string::npos) {
                out += data(cut);
            } else {
                // The share's text stands for its first colon.
                out += data(cut.substr(0, colon)) + data(locText(0x3D000605)) + data(cut.substr(colon + 1));
            }
        } else {
            out += data(cut);
        }
    } else {
        std::string cut = entry;
        weedOutPath(cut, '\x13');
        out += data(cut);
    }
}

// ---- job-manager settings ---------------------------------------------------

int genReportBase::getJobMgrProperties(int agentType, int& chunkMB, int& second, int& intervalSec, int* dbError) {
    // The outputs are reset before any check, so a caller sees zeros rather than old values when
    // the agent type is turned down.
    chunkMB = 0;
    second = 0;
    intervalSec = 0;
    if (dbError) *dbError = 0;
    int i = 0;
    // Stops at a match, at the first entry that is 0 or less, or at the end of the table. The
    // bound has to be tested first, as the other two conditions read the entry.
    while (i < rptcrit::kSupportedAppTypeCount && rptcrit::supportedAppTypes[i] > 0 &&
           rptcrit::supportedAppTypes[i] != agentType)
        ++i;
    const int reached = i < rptcrit::kSupportedAppTypeCount ? rptcrit::supportedAppTypes[i] : 0;
    // A positive type that is not found ends on an entry of 0 or less, or on the table end read as
    // 0, and is refused with 0. Type 0 can never match inside the scan and is let through when the
    // scan runs out.
    if (reached != agentType && !(agentType == 0 && reached <= 0)) return 0;
    // The two reads are independent: if the chunk size fails, the interval is still fetched. The
    // method returns 1 even then, so a database error shows only through dbError.
    const int chunkRc = yvglobalparam::getChunkSizeMB(agentType, chunkMB, nullptr);
    if (chunkRc != 0)
        jobMgrReadFailed(chunkRc, rptvt::formatText("getChunkSizeMB failed for apptype %d", agentType), dbError);
    const int intervalRc = yvglobalparam::getUpdateIntervalSec(agentType, intervalSec, nullptr);
    if (intervalRc != 0)
        jobMgrReadFailed(intervalRc, rptvt::formatText("getUpdateIntervalSec failed for apptype %d", agentType),
                         dbError);
    return 1;
}

// A refused value (1) is logged; a database error is recorded for the
// report and given back in *dbError.
void genReportBase::jobMgrReadFailed(int rc, const std::string& line, int* dbError) {
    if (rc == 1) {
        EvDebug log;
        log.error("genReportBase::getJobMgrProperties", "%s", line.c_str());
        return;
    }
    noteLookupError("job-manager settings", "genReportBase::getJobMgrProperties", line);
    // The first error wins; if both reads fail, the caller gets the code of the chunk size read.
    if (dbError && *dbError == 0) *dbError = rc;
}

// ---- update status -------------------------------------------------------------

int genReportBase::getZUpdateStatus(std::string& out, int, unsigned int jobId) {
    // Lines are appended to out without clearing it, so text the caller has already put there
    // stays in front.
    JMMorvaneUpdateStatus rec(nullptr);
    rec.setWhere("(jobId = ?)");
    // The id is bound as a value and widened to 64 bits, so ids above 0x7FFFFFFF stay positive.
    rec.setWhereValues({DBBindValue::ofInt(static_cast<long long>(jobId))});
    rec.setOrderBy("clientName");
    JMMorvaneUpdateStatus_t* row = rec.getDataPtr();
    const int rc = yvdbrow::forEachRow(rec, row, [&] {
        // Only the updated clients the report's user may see (a row without a
        // client id only with the right on the whole domain).
        if (!userSeesUpdatedClient(row->clientId, "genReportBase::getZUpdateStatus")) return;
        getBulletString(out, detailData(row->clientName).c_str(), nullptr);
        char status[rptvt::kTextBufSize];
        // Terminated up front, so that the append below has a valid string even if no status text
        // is written.
        status[0] = '\0';
        getZupdateStatus(status, row->status, static_cast<int>(m_locId));
        out += detailData(status);
    });
    if (rc == 0) return 0;
    noteLookupError("update status", "genReportBase::getZUpdateStatus",
                    rptvt::formatText("Error fetching Morvan Update client list. Error[%s]", rec.getErrorStr(rc)));
    return rc;
}

// ---- content-indexing results --------------------------------------------------

// Opens a result file for reading when it is a plain file (never through a
// link); null otherwise.
FILE* genReportBase::openResultFile(const char* path) {
    if (!path || !*path) return nullptr;
    // O_NONBLOCK keeps the open from hanging on a pipe without a writer, since the file type is
    // known only after the fstat() below.
    const int fd = ::open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return nullptr;
    struct stat st;
    // The type is checked on the open descriptor and not on the path, so the file tested is the
    // one that will be read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    // On success the stream owns the descriptor and fclose() releases both; on failure the
    // descriptor still belongs to this method and must be closed here.
    FILE* file = ::fdopen(fd, "r");
    if (!file) ::close(fd);
    return file;
}

// Closes the result file and removes it when it lies in the folder of the
// report (the work folders of fetched files live there); a file anywhere
// else is left alone.
void genReportBase::dropResultFile(FILE* file, const char* path) {
    if (file) std::fclose(file);
    if (!path || !*path) return;
    // With a null second argument realpath() allocates its result, which is why it is copied and
    // then freed; free() accepts the null of a failed call.
    char* real = ::realpath(path, nullptr);
    std::string resolved = real ? real : "";
    std::free(real);
    char* folderReal = ::realpath(installationReportFolder().c_str(), nullptr);
    // The added slash makes the prefix test stop at a folder boundary: with folder "/rep", the
    // file "/rep2/x" does not match "/rep/".
    std::string folder = folderReal ? std::string(folderReal) + "/" : std::string();
    std::free(folderReal);
    EvDebug log;
    // Both paths are resolved first, so ".." and links do not affect the comparison. A path or
    // folder that cannot be resolved is empty here, and the file is kept.
    if (resolved.empty() || folder.size() < 2 || resolved.compare(0, folder.size(), folder) != 0) {
        log.debugLvl(6, "genReportBase::insertContentIndexingResults",
                     "Kept the result file [%s]: it is not in the report folder.", path);
        return;
    }
    if (::unlink(resolved.c_str()) != 0) {
        log.debugLvl(6, "genReportBase::insertContentIndexingResults",
                     "failed to delete the temp content index result file");
        printErrorMsg("genReportBase::insertContentIndexingResults");
    }
}

// Writes one captioned block to the report, holding either the results or a single line saying why
// there are none. A result file that could be opened is closed and perhaps removed at the end,
// even when source is null.
void genReportBase::insertContentIndexingResults(yvReportInfoServer* source, const char* path, const char* colour,
                                                 int span, int resultType) {
    FILE* file = openResultFile(path);
    const uint32_t caption = (resultType == 5 || resultType == 2)   ? 0x3D000640
                             : (resultType == 6 || resultType == 3) ? 0x3D000501
                                                                    : 0x3D000282;
    const std::string label = detailLabel(caption, false, false);
    const bool text = isTextCode();
    // In text the label has not been written yet and travels with the first line as its prefix. In
    // HTML it already stands in the table cell, so the list mark is used.
    const std::string prefix = text ? label : std::string(m_listMark ? m_listMark : "");
    const std::string lineBreak = m_lineBreak ? m_lineBreak : "";
    if (m_reportFile) {
        if (text) {
            textInsertNewline();
        } else {
            writeRaw(rptvt::formatText("<TR><td COLSPAN=%d ALIGN=\"LEFT\" VALIGN=TOP BGCOLOR=\"%s\"><font size=2>",
                                       span, htmlEscapeData(colour ? colour : "").c_str()) +
                     label);
        }
    }
    // Only the message body is escaped for HTML; head is passed on as it is, because it may hold
    // the line break and list mark.
    auto line = [&](const std::string& head, uint32_t id) {
        const std::string body = locText(id);
        if (!m_reportFile) return;
        if (text)
            textInsertData((head + body).c_str(), true);
        else
            writeItems(head + htmlEscapeData(body));
    };
    // Used where the results were never asked for; in HTML it adds a line break after the label.
    // The line for a failed insertResults() uses the bare prefix.
    const std::string head = (text ? std::string() : lineBreak) + prefix;
    if (!source) {
        line(head, kNoResultSource);
    } else if (file) {
        source->setHtml(!text);
        // The source writes to m_reportFile itself, so what this object has written must be
        // flushed first to keep the order.
        flushFile();
        if (!source->insertResults(file, m_reportFile, prefix.c_str())) line(prefix, kNoResults);
    } else {
        line(head, kResultFileUnreadable);
    }
    // Closes the cell and row opened above, so it has to depend on the same conditions as the
    // opening.
    if (m_reportFile) {
        if (text)
            textInsertNewline();
        else
            writeRaw("</font></TD></TR>");
    }
    if (file) dropResultFile(file, path);
}

void genReportBase::insertContentIndexingResults(yvReportInfoServer* source, const char* path,
                                                 std::vector<std::string>* list) {
    // Returns before the file is opened, so without a list the result file is neither read nor
    // removed.
    if (!list) return;
    FILE* file = openResultFile(path);
    if (file && source) source->insertResults(path, *list);
    // Runs whether or not a source was given, so an opened file is not left open.
    if (file) dropResultFile(file, path);
}
