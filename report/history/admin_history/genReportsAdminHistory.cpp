// The administrative job history report: set-up, work folder, the driver
// (summary table, job table, condensed layout) and the rows a cell writes
// under its job.
#include "genReportsAdminHistory.h"
#include "report/history/rptRemoteClientFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Db/Tbl/JMMorvaneUpdateStatus.h"
#include "EvDebug.h"
#include "rptReportRegistry.h"
#include "rptValueText.h"
#include "YvText.h"
#include "yvReportInfoServer.h"

namespace {

const RptReportRegistration kRegistration(
    "genReportsAdminHistory", [](unsigned long long reportType, unsigned long long jobId) -> genReportBase* {
        return new genReportsAdminHistory(static_cast<unsigned long>(reportType), static_cast<unsigned long>(jobId));
    });

constexpr uint32_t kNoDataId = 0x230001E2;
constexpr const char* kAlertColour = "#FF3366";
constexpr uint32_t kUserTitle = 0x3D00027D;
constexpr uint32_t kClientTitle = 0x3D000088;
constexpr size_t kTitleChars = 1023;

bool isUpdateType(long type) { return type == 7783 || type == 7771 || type == 7724 || type == 8004; }

bool isComplianceBlock(uint32_t title) {
    return title == 0x3D0007B9 || title == 0x3D0007BA || title == 0x3D0007BC || title == 0x3D0007C5 ||
           title == 0x3D0007BB;
}

bool isSizeTitle(uint32_t title) {
    return title == 0x3D000084 || title == 0x3D000740 || title == 0x3D000B2C || title == 0x3D0004F2 ||
           title == 0x3D000AA3;
}

// "title (suffix)", bounded as the catalogue's 1,024-byte buffers are.
std::string withParenthesis(const std::string& title, const std::string& suffix) {
    std::string text = title + " (" + suffix + ")";
    platform::utf8Cut(text, kTitleChars);
    return text;
}

}  // namespace

genReportsAdminHistory::genReportsAdminHistory(unsigned long reportType, unsigned long jobId)
    : genReportBase(reportType, jobId) {
    (void)kRegistration;
}

genReportsAdminHistory::~genReportsAdminHistory() {
    m_reportInfo.reset();
    // Content-indexing reports keep their fetched files; a folder that was
    // never made needs no removal.
    if (m_workFolderMade && getType() != 7787 && !removeDir(getRemoteFileDir())) {
        EvDebug log;
        log.debug("genReportsAdminHistory::~genReportsAdminHistory",
                  "failed to remove the remote client file directory");
    }
    // A content-indexing report's folder that nothing was fetched into is
    // no file kept: it goes (rmdir leaves a folder that holds files).
    if (m_workFolderMade && getType() == 7787) ::rmdir(getRemoteFileDir().c_str());
}

bool genReportsAdminHistory::isForThisType(const AdminColumn& column) {
    const uint32_t type = adminRuleType(column.rule);
    return type == 0 || static_cast<long>(type) == getType();
}

// ---- work folder ---------------------------------------------------------------

std::string genReportsAdminHistory::getRemoteFileDir() const {
    const std::string dir = getReportDir();
    // Without an absolute report folder there is no work folder: a relative
    // one would land in the host's current folder.
    if (dir.empty() || dir[0] != '/') return std::string();
    char name[96];
    std::snprintf(name, sizeof name, "remoteClientFiles_%lld_%lld", static_cast<long long>(getReportTime()),
                  static_cast<long long>(genReportBase::getJobId()));
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

bool genReportsAdminHistory::initRemoteFileServer() {
    if (m_reportInfo) return true;
    static const char* const fn = "genReportsAdminHistory::initRemoteFileServer";
    const std::string dir = getRemoteFileDir();
    if (!makeWorkFolder(dir, fn)) return false;
    m_workFolderMade = true;
    m_reportInfo = std::make_unique<yvReportInfoServer>(dir.c_str(), static_cast<int>(getLocaleId()));
    m_reportInfo->setHtml(!isReportText());
    return true;
}

bool genReportsAdminHistory::isInWorkFolder(const std::string& path) const {
    if (!m_workFolderMade || path.empty()) return false;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    char* real = ::realpath(path.c_str(), nullptr);
    char* folder = ::realpath(getRemoteFileDir().c_str(), nullptr);
    bool inside = false;
    if (real && folder) {
        const std::string prefix = std::string(folder) + "/";
        inside = std::strncmp(real, prefix.c_str(), prefix.size()) == 0;
    }
    std::free(real);
    std::free(folder);
    return inside;
}

// ---- report -----------------------------------------------------------------------

int32_t genReportsAdminHistory::generateReport() {
    setRetStatus(GEN_REP_SUCCESS);
    // RptAdminHistoryInfo takes the job id as 32 bits: a larger id is
    // refused before anything is written.
    int reportJob = 0;
    if (!selectionJobId("genReportsAdminHistory::generateReport", "RptAdminHistoryInfo", reportJob)) {
        setRetStatus(GEN_REP_FAILURE);
        return GEN_REP_FAILURE;
    }
    if (m_isXml || hasXmlWriter() || getFormat() == 12) {
        // The document is complete and its file closed: no header, no notes.
        int result = genAdminHistoryDetailsXml();
        if (result == GEN_REP_SUCCESS && hasWriteError()) result = GEN_REP_FILE_ERROR;
        if (result != GEN_REP_NO_DATA) setRetStatus(static_cast<genRepStatus>(result));
        return result;
    }
    insertRptHeader();
    int result = genAdminHistoryDetails();
    if (result == GEN_REP_FAILURE) return result;
    // A report without data writes no notes: its page ends after the
    // no-data line (a restricted user meets it whenever no job is hers).
    if (result == GEN_REP_NO_DATA && isReportHTML()) htmlEndPage();
    insertNotes(0, nullptr);
    if (result == GEN_REP_SUCCESS && hasWriteError()) result = GEN_REP_FILE_ERROR;
    setRetStatus(static_cast<genRepStatus>(result));
    return result;
}

std::string genReportsAdminHistory::sizeUnitLabel() const {
    switch (optionSizeUnit()) {
        case 1: return locText(0x3D000275);
        case 2: return locText(0x3D000274);
        default: return std::string();
    }
}

bool genReportsAdminHistory::headerAdmitted(const AdminColumn& column) const {
    const int kind = adminRuleKind(column.rule);
    if (kind != 0 && !isOptionSelected(column.captionId, static_cast<int64_t>(getReportFlags()))) return false;
    return kind == 0 || kind == 1 || (kind == 2 && isTextCode());
}

int genReportsAdminHistory::writeJobHeader(const std::vector<const AdminColumn*>& columns) {
    const long type = getType();
    const bool text = isTextCode();
    const uint64_t flags = getReportFlags();
    int cells = 0;
    bool blocksHeader = false;
    for (const AdminColumn* c : columns) {
        const uint32_t title = c->captionId;
        if (type == 7746 && isComplianceBlock(title)) {
            // Delimited text: one field per block.  HTML: one empty cell
            // over the label and block columns beside the job's cells.
            if (text) {
                insertTableHeader(title, 1, 1);
                ++cells;
            } else if (!blocksHeader) {
                insertTableHeader("", 2, 1);
                cells += 2;
                blocksHeader = true;
            }
            continue;
        }
        if (!headerAdmitted(*c)) continue;
        if (isSizeTitle(title) && optionSizeUnit() != 0) {
            insertTableHeader(withParenthesis(locText(title), sizeUnitLabel()).c_str(), 1, 1);
        } else if (title == 0x3D000892 && type == 7741) {
            insertTableHeader(withParenthesis(locText(title), locText(0x3D0007B0)).c_str(), 1, 1);
        } else if (title == 0x3D000086 && (flags & 0x2000000000ULL)) {
            insertTableHeader(0x3D000087, 1, 1);
        } else if (title == kClientTitle && (type == 7783 || type == 7771 || type == 7724)) {
            insertTableHeader(0x3D000088, 1, 1);
            insertTableHeader(0x3D00077D, 1, 1);
            insertTableHeader(0x3D0000A2, 1, 1);
            cells += 2;
        } else if (title == kClientTitle && type == 8004) {
            insertTableHeader(0x3D000088, 1, 1);
            insertTableHeader(0x3D00077D, 1, 1);
            cells += 1;
        } else {
            insertTableHeader(title, 1, 1);
        }
        ++cells;
    }
    m_columnCount += cells;
    return cells;
}

void genReportsAdminHistory::writeSummaryRow(const AdminRow& row, const AdminColumn* columns) {
    const bool text = isTextCode();
    if (!text) startRow(nullptr);
    m_rowColour = "#FFFFFF";
    for (size_t i = 0; i < adminSummaryRows; ++i) {
        const AdminColumn& c = columns[i];
        const RptCell cell = (this->*c.text)(row);
        if (text)
            insertData(cell.plain().c_str(), "#FFFFFF", c.layout.align, 1, 1, false, false, nullptr);
        else
            insertData(cell.html(), "#FFFFFF", c.layout.align, 1, 1, false, nullptr);
    }
    endRow();
}

void genReportsAdminHistory::appendTrailing(const std::string& text) {
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (!line.empty()) m_trailing.push_back(line);
        start = end + 1;
    }
}

void genReportsAdminHistory::appendTrailingList(const std::string& label, const std::vector<std::string>& entries) {
    // Entries are data: a line break in one stays inside its field.
    std::string line = label;
    for (size_t i = 0; i < entries.size(); ++i) line += (i == 0 ? "" : "; ") + entries[i];
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (!line.empty()) m_trailing.push_back(line);
}

std::string genReportsAdminHistory::spanRowStart(const char* align, const std::string& colour) const {
    return rptvt::formatText("<TR><td COLSPAN=%d ALIGN=%s VALIGN=TOP BGCOLOR=\"%s\"><font size=2>",
                             m_columnCount > 0 ? m_columnCount : 1, align, htmlAttr(colour).c_str());
}

void genReportsAdminHistory::ownRowStart(const htmlMarkup& label) {
    m_ownRowOpen = true;
    if (isTextCode()) {
        m_ownRow = label.plain();
        return;
    }
    m_below += spanRowStart("LEFT", m_rowColour) + label.html();
}

void genReportsAdminHistory::ownRowLine(const htmlMarkup& line) {
    if (!m_ownRowOpen) return;
    if (isTextCode())
        m_ownRow += line.plain();
    else
        m_below += line.html();
}

void genReportsAdminHistory::ownRowEnd() {
    if (!m_ownRowOpen) return;
    m_ownRowOpen = false;
    if (isTextCode()) {
        appendTrailingList(m_ownRow, {});
        m_ownRow.clear();
    } else {
        m_below += "</font></TD></TR>";
    }
}

void genReportsAdminHistory::writeJobRow(const AdminRow& row, const std::vector<const AdminColumn*>& columns,
                                         bool condensed) {
    const long type = getType();
    const bool text = isTextCode();
    const bool userShown = (getReportFlags() & 0x20000000) != 0;
    const char* colour = m_rowColour.c_str();
    m_trailing.clear();
    m_below.clear();
    m_linePrefix.clear();
    m_lineSuffix.clear();
    // Fields of a delimited line, kept for the later client lines.
    bool afterClients = false;
    auto field = [&](const std::string& value) {
        textInsertData(value.c_str(), false);
        if (!m_clients.empty()) (afterClients ? m_lineSuffix : m_linePrefix).push_back(value);
    };
    // Counts of one job never show for another (the count cell sets them).
    m_failedItems = m_successItems = m_skippedItems = m_folderItems = -1;
    int block = 0;
    for (const AdminColumn* c : columns) {
        const int kind = adminRuleKind(c->rule);
        const uint32_t title = c->captionId;
        if (condensed) {
            // Only the columns of the condensed layout are asked.
            if (!c->layout.condensed) continue;
            const RptCell cell = (this->*c->text)(row);
            if (!cell.hasValue()) continue;
            startRow(colour);
            insertData(locText(title).c_str(), colour, "LEFT", 1, 1, true, false, nullptr);
            insertData(cell.html(), colour, "LEFT", 1, 1, false, nullptr);
            endRow();
            continue;
        }
        if (type == 7746 && isComplianceBlock(title)) {
            // HTML: label and block on a row of their own beside the job's
            // cells (each block after the first starts its row).
            if (!text && block > 0) startRow(colour);
            const RptCell cell = (this->*c->text)(row);
            if (text) {
                textInsertData(cell.plain().c_str(), false);
            } else {
                insertData(cell.html(), colour, "LEFT", 1, 1, false, nullptr);
                endRow();
            }
            ++block;
            continue;
        }
        const RptCell cell = (this->*c->text)(row);
        const bool has = cell.hasValue();
        if (kind == 2 || kind == 3) {
            if (text) {
                if (kind == 2 && headerAdmitted(*c))
                    field(has ? cell.plain() : std::string());
                else if (has)
                    appendTrailing(cell.plain());
            } else if (has) {
                m_below += spanRowStart("\"LEFT\"", colour) + cell.html().html() + "</font></TD></TR>";
            }
            continue;
        }
        // The client cells of the update jobs write their own cells.
        if (isUpdateType(type) && title == kClientTitle) {
            afterClients = true;
            continue;
        }
        // An optional column that is not shown has no header cell: no cell.
        if (kind == 1 && !headerAdmitted(*c)) continue;
        if (text) {
            field(has ? cell.plain() : std::string());
            continue;
        }
        // A cell without a value keeps its place, so that the row has its
        // header's width; it reads N/A, as its delimited field does (the
        // field writer gives a value without text the not-available text).
        int rows = (type == 7746 && (kind == 0 || (title == kUserTitle && userShown))) ? 5 : 1;
        if (!afterClients && isUpdateType(type)) rows = clientRowSpan();
        if (has && cell.plain().find_first_not_of(" \t\r\n") != std::string::npos)
            insertData(cell.html(), colour, c->layout.align, 1, rows, false, nullptr);
        else
            insertData(naCell().plain().c_str(), colour, c->layout.align, 1, rows, false, false, nullptr);
    }
}

int genReportsAdminHistory::genAdminHistoryDetails() {
    static const char* const fn = "genReportsAdminHistory::genAdminHistoryDetails";
    EvDebug log;
    const long type = getType();
    const bool text = isTextCode();
    const bool condensed = getFormat() == 3 && !text;
    m_condensed = condensed;
    const int64_t flags = static_cast<int64_t>(getReportFlags());
    const AdminColumn* summary = type == 7775 ? adminStorageGroupSummary : adminSummary;
    RptColumnTable<genReportsAdminHistory, RptAdminHistoryInfo_t> jobTable(*this, adminJob, adminJobRows);
    const std::vector<const AdminColumn*>& columns = jobTable.includedColumns();

    RptAdminHistoryInfo rec(nullptr);
    RptAdminHistoryInfo_t* row = rec.getDataPtr();
    int reportJob = 0;
    if (!selectionJobId(fn, "RptAdminHistoryInfo", reportJob)) return GEN_REP_FAILURE;
    rec.setValues(reportJob);

    bool firstRow = true;
    bool firstJob = true;
    bool jobWritten = false;
    bool summaryOpen = false;
    bool jobTableOpen = false;
    int ended = -1;
    std::vector<int> jobIds;
    const int rc = yvdbrow::forEachRow(rec, row, [&] {
        if (ended >= 0) return;
        if (row->o_rowType > 0) {
            if (firstRow) {
                if (isMultiFileReport() && !startNewReportFile(1)) {
                    ended = GEN_REP_FAILURE;
                    return;
                }
                if (!text) {
                    insertTableTitle(0x3D000020, 9);
                    startRow(nullptr);
                    summaryOpen = true;
                }
                for (size_t i = 0; i < adminSummaryRows; ++i) insertTableHeader(summary[i].captionId, 1, 1);
                endRow();
            }
            firstRow = false;
            writeSummaryRow(*row, summary);
            return;
        }
        firstRow = false;
        if (firstJob) {
            // A table that was never opened gets no end.
            if (summaryOpen) {
                endTable();
                summaryOpen = false;
            }
            if (!(skipCopySummaryToHeader() && (getEmailType() == 2 || getEmailType() == 3))) copyToHeader();
            // Once, in the condensed layout too.
            firstJob = false;
            if (!condensed) {
                if (isMultiFileReport() && !startNewReportFile(0)) {
                    ended = GEN_REP_FAILURE;
                    return;
                }
                startTable();
                writeJobHeader(columns);
                endRow();
                jobTableOpen = !text;
            }
        }
        if (type == 7786 && row->o_opType != 31) jobIds.push_back(row->o_jobId);
        if (row->o_status == 0 && filterRunningJobs(flags, row->o_state)) return;

        m_rowColour = "#FFFFFF";
        if (!text) {
            char colour[32] = "";
            m_rowColour = row->o_status != 0 ? getHtmlColorByStatus(row->o_status, colour, false)
                                             : getHtmlColorByState(row->o_state, colour);
            if (row->o_taskStatus != 0) m_rowColour = kAlertColour;
        }
        m_clients.clear();
        // The client rows are read first: the job's other cells span the
        // rows they write.
        if (isUpdateType(type) && !condensed) readUpdateClients(*row);
        if (condensed) {
            htmlInsertBreak();
            htmlStartTableCenter();
        } else if (!text) {
            startRow(m_rowColour.c_str());
        }
        writeJobRow(*row, columns, condensed);
        if (condensed) {
            htmlEndTable();
        } else if (text) {
            endRow();
            writeLaterClientLines();
            // What HTML shows in rows across the table under the job (lists,
            // links, options) is a line of its own after the job's lines:
            // a job line keeps its header's fields.
            for (const std::string& line : m_trailing) {
                textInsertData(line.c_str(), true);
                endRow();
            }
        } else {
            // The 7746 rows ended with their last block.
            if (type != 7746) endRow();
            if (!m_below.empty()) writeMarkup(m_below);
        }
        m_below.clear();
        m_trailing.clear();
        jobWritten = true;
        // The client table of a log-monitoring job follows the job's row.
        if (type == 8015 && !getClientStatusLM(row->o_jobId)) {
            log.error(fn, "Error fetching admin history for task [%ld]. Error [%s]", genReportBase::getJobId(),
                      "client status");
            ended = GEN_REP_DB_ERROR;
            return;
        }
    });
    if (ended == GEN_REP_FAILURE) return GEN_REP_FAILURE;
    if (rc != 0 || ended == GEN_REP_DB_ERROR) {
        if (rc != 0)
            log.error(fn, "Error fetching admin history for task [%ld]. Error [%s]", genReportBase::getJobId(),
                      rec.getErrorStr(rc));
        // The rows already written stay; the open tables end.
        closeOpenTables();
        return GEN_REP_DB_ERROR;
    }
    if (summaryOpen) endTable();
    if (jobWritten) {
        if (jobTableOpen) endTable();
        closeOpenTables();
        if (type == 7786) getFLRDissimilarFiles(jobIds);
        return GEN_REP_SUCCESS;
    }
    if (jobTableOpen) endTable();
    closeOpenTables();
    log.debug(fn, "no row found for [%ld] in RptAdminHistoryInfo", genReportBase::getJobId());
    htmlInsertMessage(locText(kNoDataId).c_str(), kAlertColour);
    setRetStatus(GEN_REP_NO_DATA);
    return GEN_REP_NO_DATA;
}
