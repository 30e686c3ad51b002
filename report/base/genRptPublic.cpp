// genReportBase: construction, accessors, titles, settings flags,
// embedding, status map and the output set-up.
#include "genReportBase.h"
#include "DBtable.h"
#include "YvFileOpen.h"
#include "rptListItems.h"
#include "rptBackgroundFile.h"
#include "rptDigits.h"
#include "rptFileWrite.h"

#include <unistd.h>

#include <charconv>

#include <cctype>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <cwchar>

#include "EvLocText.h"
#include "YVPlatformInfo.h"
#include "genRptXML.h"
#include "rptRowLines.h"
#include "report/delivery/RecipientChecks.h"

namespace {

constexpr size_t kTransferBufferSize = 65489;
constexpr size_t kTransferUsableLength = 0xFFD0;
constexpr uint32_t kDefaultTitleId = 0x3D000173;
// Title message ids of the report types live in the catalogue from this
// base on (base + type - 7700); see getQzReportNameId.
constexpr uint32_t kTitleIdBase = 0x3D00F000;
// The delimiter of a text report whose options give none (or an empty one):
// its fields are separated and quoted all the same.  Only a delimiter that
// was given chooses the file's extension and its byte-order mark, so a text
// file without one keeps ".txt" and begins with its first byte of data (the
// offsite-storage export of the media reports is such a file).
constexpr const char* kDefaultTextDelimiter = ",";

}  // namespace

// The platform's report-title lookup: the title message id of a report
// type, 0 when the type has none.  The stand-in platform keeps the titles in
// the catalogue under kTitleIdBase + (type - 7700).
int getQzReportNameId(int type) {
    if (type < 7700 || type > 8100) return 0;
    uint32_t id = kTitleIdBase + static_cast<uint32_t>(type - 7700);
    return EvLocTextExists(id, 0) ? static_cast<int>(id) : 0;
}

time_t genReportBase::getDataTime() const {
    if (!m_dataTimeRead) {
        long long clock = 0;
        m_dataTime = dbconfig::databaseClock(clock) ? static_cast<time_t>(clock) : 0;
        m_dataTimeRead = true;
    }
    return m_dataTime ? m_dataTime : m_reportTime;
}

genReportBase::genReportBase(unsigned long reportType, unsigned long jobId) {
    m_isCompressed = false;
    m_reportFile = nullptr;
    m_lcid = m_locId = 0;
    m_reportTime = time(nullptr);
    m_reportHeaderFile = nullptr;
    m_kbLinkCounter = 0;
    m_jobId = static_cast<long>(jobId);
    m_flags = 0;
    m_isXml = false;
    m_jobIdFilter = false;
    m_isImmediate = false;
    m_scheduleOwnerId = -1;
    m_endUserSecurity = false;
    m_fromTime = m_toTime = 0;

    m_reportType = static_cast<long>(reportType);
    setType(static_cast<long>(reportType));
    setFormat(1);
    setUserId(0);
    m_clientIds.clear();

    m_sendBufferStore.assign(kTransferBufferSize, 0);
    m_receiveBufferStore.assign(kTransferBufferSize, 0);
    m_sendBuffer = m_sendBufferStore.data();
    m_receiveBuffer = m_receiveBufferStore.data();
    m_sendData = {kTransferBufferSize, kTransferUsableLength, m_sendBuffer};
    m_receiveData = {kTransferBufferSize, kTransferUsableLength, m_receiveBuffer};

    m_parentType = 0;
    m_singleFieldDelimiter.clear();
    m_delimRegExists = false;
    m_sectionCounter = 0;
    m_timeZoneClientId = 0;
    m_useClientDisplayName = true;
    m_templateType = 0;
    m_totalItems = 0;
    m_delimiterBlank = false;
    m_dateTimeFormatLoaded = false;

    setRegFlags();
}

genReportBase::~genReportBase() {
    m_xmlWriter.reset();
    m_network.reset();
    // The header file's name only (a link there is removed, never its target).
    if (!m_reportHeaderFileName.empty()) platform::removeWrittenFile(m_reportHeaderFileName);
    if (m_reportHeaderFile) {
        fclose(m_reportHeaderFile);
        m_reportHeaderFile = nullptr;
    }
    // The notes step or the report closes the report file; a file this
    // object opened itself is closed here at the latest (a report that
    // stopped early).  A guest's file is its host's.
    flushRow();
    if (m_reportFile && m_reportFile == m_ownReportFile) fclose(m_reportFile);
}

const char* genReportBase::getReportTitle() const { return m_reportTitleBuilt ? m_reportTitle.c_str() : m_reportName; }

bool genReportBase::isReportHTML() const { return isHtmlCode(); }

bool genReportBase::isHtmlCode() const { return m_format == 1 || m_format == 3 || m_format == 4 || m_format == 13; }

bool genReportBase::isReportText() const { return isTextCode(); }

// ---------------------------------------------------------------------------
// identity and titles
// ---------------------------------------------------------------------------

void genReportBase::setType(long type) {
    m_reportType = type;
    m_reportTitleId = getReportNameId(static_cast<unsigned long>(type));
}

long genReportBase::getReportNameId(unsigned long type) const { return getQzReportNameId(static_cast<int>(type)); }

char* genReportBase::getReportNameById(unsigned long type, char* buffer) {
    long id = getReportNameId(type);
    if (id == 0 || EvGetLocText(static_cast<uint32_t>(id), buffer, 1024, static_cast<int>(m_locId)) < 0 ||
        buffer[0] == '\0')
        EvGetLocText(kDefaultTitleId, buffer, 1024, static_cast<int>(m_locId));
    return buffer;
}

void genReportBase::setReportTitle() {
    uint32_t id = m_reportTitleId ? static_cast<uint32_t>(m_reportTitleId) : kDefaultTitleId;
    EvGetLocText(id, m_reportName, sizeof(m_reportName), static_cast<int>(m_locId));
}

void genReportBase::setTitle(const char* name) { rptvt::copyOut(m_reportName, name ? name : "", sizeof(m_reportName)); }

void genReportBase::setSchedName(const char* name, unsigned long length) {
    m_schedName = name ? std::string(name, strnlen(name, length)) : std::string();
}

void genReportBase::setReportDir(const char* dir, unsigned long length) {
    m_reportDir = dir ? std::string(dir, strnlen(dir, length)) : std::string();
}

std::string genReportBase::getClientNameA(const char* displayName, const char* name) const {
    const char* choice = m_useClientDisplayName ? displayName : name;
    return choice ? std::string(choice) : std::string();
}

std::wstring genReportBase::getClientNameW(const char* displayName, const char* name) const {
    std::string narrow = getClientNameA(displayName, name);
    std::wstring wide;
    std::mbstate_t state{};
    const char* p = narrow.c_str();
    const char* end = p + narrow.size();
    while (p < end) {
        wchar_t wc = 0;
        size_t n = std::mbrtowc(&wc, p, static_cast<size_t>(end - p), &state);
        if (n == static_cast<size_t>(-1) || n == static_cast<size_t>(-2)) {
            // Not decodable in the current locale: decode UTF-8 by hand.
            unsigned char c = static_cast<unsigned char>(*p);
            unsigned cp = c;
            size_t len = 1;
            if (c >= 0xF0 && end - p >= 4) {
                cp = c & 0x07;
                len = 4;
            } else if (c >= 0xE0 && end - p >= 3) {
                cp = c & 0x0F;
                len = 3;
            } else if (c >= 0xC0 && end - p >= 2) {
                cp = c & 0x1F;
                len = 2;
            }
            for (size_t i = 1; i < len; ++i) cp = (cp << 6) | (static_cast<unsigned char>(p[i]) & 0x3F);
            wide += static_cast<wchar_t>(cp);
            p += len;
            state = std::mbstate_t{};
            continue;
        }
        if (n == 0) break;
        wide += wc;
        p += n;
    }
    return wide;
}

// ---------------------------------------------------------------------------
// settings flags
// ---------------------------------------------------------------------------

long genReportBase::getRegFlag(const char* name) {
    YVPlatformInfo info;
    info.setFocus(YVPI_Focus::getFocus());
    long value = 0;
    if (info.getNumber("Reports", name, &value)) {
        m_event.debugLvl(6, "genReportBase::getRegFlag", "Got flag [%ld] for [%s]", value, name);
        return value;
    }
    m_event.debugLvl(6, "genReportBase::getRegFlag", "Registry setting for [%s] not found", name);
    return 0;
}

void genReportBase::setRegFlags() {
    static const char* const kFlags[] = {"bSkipRmanLog", "bIncludeTimeZnInTxt", "bHideMagReconDnglngAndPrundVolData"};
    for (const char* name : kFlags) m_regFlags[name] = static_cast<int32_t>(getRegFlag(name));
}

int genReportBase::regFlag(const std::string& name) const {
    auto it = m_regFlags.find(name);
    return it == m_regFlags.end() ? 0 : it->second;
}

void genReportBase::setSingleFieldDelimeter(const char* text) {
    m_singleFieldDelimiter = text ? text : "";
    m_singleFieldDelimiter.resize(rptvt::utf8Prefix(m_singleFieldDelimiter, 128));
}

// ---------------------------------------------------------------------------
// status
// ---------------------------------------------------------------------------

uint32_t genReportBase::getGUIErrorId(genRepStatus status) {
    switch (static_cast<int>(status)) {
        case GEN_REP_SUCCESS: return 0x230001E0;
        case GEN_REP_FAILURE: return 0x230001E1;
        case GEN_REP_NO_DATA: return 0x230001E2;
        case GEN_REP_DB_ERROR: return 0x230001E3;
        case GEN_REP_MAPPED_10: return 0x230001E4;
        case GEN_REP_MAPPED_15: return 0x230001E5;
        case GEN_REP_FOLDER_ERROR: return 0x230001E6;
        case GEN_REP_FILE_ERROR: return 0x230001E7;
        case GEN_REP_MAPPED_19: return 0x230001E8;
        case GEN_REP_MAPPED_25: return 0x230001E9;
        case GEN_REP_MAPPED_26: return 0x230001EA;
        case GEN_REP_NO_WEB_SERVER: return 0x230011EA;
        case GEN_REP_PATHS_UNREADABLE: return 0x230001EB;
        case GEN_REP_NO_MEDIA_AGENT: return 0x230001EC;
        case GEN_REP_COPY_TARGET_NAME: return 0x230001ED;
        case GEN_REP_COPY_NO_USER: return 0x230001EE;
        case GEN_REP_COPY_PASSWORD: return 0x230001EF;
        case GEN_REP_COPY_FAILED: return 0x230001F0;
        case GEN_REP_COPY_MOUNT_FAILED: return 0x230001F1;
        case GEN_REP_COPY_LOCAL_NAME: return 0x230001F2;
        case GEN_REP_MAIL_EMBED_FAILED: return 0x230001F3;
        case GEN_REP_COPY_TARGET_WRITE: return 0x230001F4;
        case GEN_REP_MAPPED_43: return 0x23000256;
        case GEN_REP_MAPPED_44: return 0x23000286;
        case GEN_REP_MAPPED_45: return 0x2300040A;
        case GEN_REP_MAPPED_46: return 0x2300040B;
        case GEN_REP_TASK_NOT_LOADED: return 0x230004A1;
        case GEN_REP_MAPPED_48: return 0x230004C6;
        case GEN_REP_NO_REPORT_OBJECT: return 0x230004A2;
        case GEN_REP_OPTIONS_UNREADABLE: return 0x230004A3;
        case GEN_REP_OPTIONS_INVALID: return 0x230004A4;
        case GEN_REP_MAPPED_52: return 0x23000526;
        case GEN_REP_UPLOAD_FAILED: return 0x23000818;
        case GEN_REP_MAPPED_54: return 0x230008AF;
        case GEN_REP_USER_DISABLED: return 0x23000526;
        default: return 0;
    }
}

void genReportBase::printErrorMsg(const char* /*context*/) {
    int err = errno;
    const char* text = err ? std::strerror(err) : "";
    EvDebug event;
    event.error("genReportBase::printErrorMsg", "Error code is %d, %s", err, text ? text : "");
}

// ---------------------------------------------------------------------------
// output set-up
// ---------------------------------------------------------------------------

void genReportBase::setFormat(long code) {
    m_format = code;
    if (code == 2 || code == 5) {
        m_listMark = "#";
        m_lineBreak = "\n";
        m_fileExtension = ".txt";
        if (m_delimiter.empty()) {
            m_delimiter = kDefaultTextDelimiter;
            m_delimiterGiven = false;
        }
    } else {
        m_listMark = "<LI>";
        m_lineBreak = "<BR>";
        m_fileExtension = ".html";
        m_delimiter.clear();
        m_delimiterGiven = false;
    }
    if (m_reportType == 8012) {
        if (m_isCompressed) {
            m_fileExtension = ".zip";
            return;
        }
        switch (code) {
            case 6: m_fileExtension = ".pdf"; break;
            case 9: m_fileExtension = ".csv"; break;
            case 11: m_fileExtension = ".mhtml"; break;
            case 15:
            case 17:
            case 19: m_fileExtension = ".pptx"; break;
            case 16: m_fileExtension = ".zip"; break;
            case 18: m_fileExtension = ".docx"; break;
            case 2:
            case 5: m_fileExtension = ".txt"; break;
            default: m_fileExtension = ".html"; break;
        }
    }
}

void genReportBase::setTextDelim(const char* delimiter) {
    if (!isTextCode()) {
        m_fileExtension = ".html";
        return;
    }
    const char* d = delimiter ? delimiter : "";
    m_delimiterGiven = *d != '\0';
    if (std::strcmp(d, "\t") == 0) {
        m_delimiter = "\t";
        m_fileExtension = ".xls";
    } else if (std::strcmp(d, ",") == 0) {
        m_delimiter = ",";
        m_fileExtension = ".csv";
    } else if (!m_delimiterGiven) {
        // No delimiter: the fields are separated all the same.
        m_delimiter = kDefaultTextDelimiter;
        m_fileExtension = ".txt";
    } else {
        // Any other delimiter is kept (an owned copy) and separates the
        // fields of a ".txt" report.
        m_delimiter = d;
        m_fileExtension = ".txt";
    }
}

void genReportBase::setFormatToXML() {
    m_isXml = true;
    m_fileExtension = (m_templateType == 1) ? ".html" : ".xml";
}

void genReportBase::setFormatToPDF() { m_fileExtension = ".pdf"; }

void genReportBase::setStyleSheet(const char* path) {
    m_xmlWriter.reset();
    xmlCreateWriter(path);
    m_fileExtension = ".html";
}

void genReportBase::setStyleSheet(const wchar_t* path) {
    const std::string narrow = rptvt::wideToUtf8(path);
    setStyleSheet(narrow.c_str());
}

bool genReportBase::setReportFile(const char* path) {
    m_reportFileName = path ? path : "";
    m_mainReportFileName = m_reportFileName;
    m_mainFileWritten = false;
    m_rightsNoticeWritten = false;
    m_pageHeaderWritten = false;
    // A new report: the answers kept for the last one are asked again.
    for (auto& answers : m_otherDomainAnswers) answers.clear();
    m_nodeSeen.clear();
    m_entitySeen.clear();
    m_mediumSeen.clear();
    m_hiddenNumbers.clear();
    if (m_reportType == 8012) return true;
    // One open, never through a link: a name that is a link or not a plain
    // file fails here (errno set for the caller's log line).
    if (!openOwnReportFile(m_reportFileName)) return false;
    if (m_xmlWriter) {
        closeReportFile();
        return xmlStartDataFile(m_reportFileName.c_str());
    }
    if (isTextCode() && m_delimiterGiven && m_delimiter == ",") {
        writeRaw("\xEF\xBB\xBF", 3);
        m_outTail[0] = m_outTail[1] = '\n';  // the mark begins no line
        m_fileHoldsText = false;
        m_mainFileWritten = true;
    }
    return true;
}

bool genReportBase::openOwnReportFile(const std::string& path, bool append) {
    flushRow();
    // A file of this object that is still the report file is closed first
    // (its buffer then serves the new one).
    if (m_ownReportFile && m_reportFile == m_ownReportFile) closeReportFile();
    m_reportFile = rptOpenReportFileNoLinks(path, append);
    m_ownReportFile = m_reportFile;
    m_textRowEnded = false;
    m_outTail[0] = m_outTail[1] = '\n';
    m_sectionFileStart = false;
    m_fileHoldsText = append;  // a file continued holds its lines
    m_writerLists = 0;
    m_itemListOpen = false;
    if (!m_reportFile) return false;
    watchPageNames();  // a new page: no name shown yet
    if (std::find(m_openedFiles.begin(), m_openedFiles.end(), path) == m_openedFiles.end())
        m_openedFiles.push_back(path);
    return true;
}

void genReportBase::discardReportFiles() {
    m_row.clear();
    ++m_rowsOut;
    if (m_reportFile && m_reportFile == m_ownReportFile) {
        fclose(m_reportFile);
        m_reportFile = nullptr;
    }
    m_ownReportFile = nullptr;
    for (const std::string& path : m_openedFiles)
        if (platform::removeWrittenFile(path) != 0 && errno != ENOENT)
            m_event.error("genReportBase::discardReportFiles", "Cannot remove the report file [%s]: %s", path.c_str(),
                          strerror(errno));
        else
            m_event.debug("genReportBase::discardReportFiles", "Removed the report file [%s].", path.c_str());
    m_openedFiles.clear();
}

bool genReportBase::setReportHeaderFile(const char* path) {
    m_reportHeaderFileName = path ? path : "";
    return true;
}

// The final transform of XML + XSL mode.  A data document that is still
// open gets its notes and its end tag first (it cannot be transformed
// without the tag).  A failed transform leaves no usable report: the
// report's own status becomes a failure (GEN_REP_FAILURE), which the job
// road turns into the job's status.
void genReportBase::createFinalReport() {
    if (!m_xmlWriter) return;
    closeReportFile();
    if (m_xmlWriter->isOpen()) {
        insertRightsNoticeXml();  // the document's notes, before its end
        m_xmlWriter->closeFile();
    }
    int rc = xmlFinalReport(m_reportFileName.c_str());
    if (rc != 0) {
        m_event.error("genReportBase::createFinalReport", "XalanTransformer failed with error %d", rc);
        m_retStatus = GEN_REP_FAILURE;
    }
}

int genReportBase::flushFile() {
    flushRow();
    return rptfile::flushWhole(m_reportFile) ? 0 : EOF;
}

std::string genReportBase::locText(uint32_t messageId) const {
    char buffer[1024];
    buffer[0] = '\0';
    EvGetLocText(messageId, buffer, 1024, static_cast<int>(m_locId));
    return buffer;
}

void genReportBase::writeRaw(const char* bytes, size_t length) {
    if (!m_reportFile || !length) return;
    if (!m_row.empty()) {
        // The first row of a group stays whole in the row until it ends,
        // so that every cell of it gets the group's rule; anything else
        // after a group's boundary (a full-width row, the table's end) has
        // no rule, and the boundary shows nothing.
        if (rptrow::opensGroup(m_row)) {
            if (m_openRowKind == 1) {
                m_row.append(bytes, length);
                return;
            }
            if (m_row.size() == 1) m_row.clear();
        }
        flushRow();
    }
    writeOut(bytes, length);
}

void genReportBase::flushRow() {
    if (m_row.empty()) return;
    if (rptrow::opensGroup(m_row)) {
        // A group's first row, or what of it was written so far (a group
        // of rows begins inside it): the mark stays until the row has
        // ended, for the cells still to come.  The mark alone waits for
        // the row.
        if (m_row.size() == 1) return;
        bool ended = false;
        const std::string row = rptrow::withGroupRule(m_row.data() + 1, m_row.size() - 1, ended);
        if (m_reportFile) writeOut(row.data(), row.size());
        m_row.clear();
        ++m_rowsOut;
        if (!ended) m_row += rptrow::kGroupStart;
        return;
    }
    // A row of data right after another row: no empty line between them.
    const size_t skip = rptrow::startsAfterRow(m_row) ? 1 : 0;
    if (m_reportFile && m_row.size() > skip) writeOut(m_row.data() + skip, m_row.size() - skip);
    m_row.clear();
    ++m_rowsOut;
}

bool genReportBase::rowBytesSince(const RowMark& mark, std::string& bytes) const {
    bytes.clear();
    if (mark.rowsOut != m_rowsOut || mark.at > m_row.size()) return false;
    bytes.assign(m_row.data() + mark.at, m_row.size() - mark.at);
    return true;
}

void genReportBase::writeOut(const char* bytes, size_t length) {
    // A section file begins with its first line, not with the empty line
    // that sets a section apart from text before it.
    if (m_sectionFileStart && m_rowGroups.empty() && !m_noteCapture) {
        while (length && (*bytes == '\n' || *bytes == '\r')) {
            ++bytes;
            --length;
        }
        if (!length) return;
        m_sectionFileStart = false;
    }
    // Whatever follows the items of a row written in pieces ends their list.
    if (m_itemListOpen && !m_writingItems) endItemList();
    m_textRowEnded = false;
    if (length) m_fileHoldsText = true;
    if (length >= 2) {
        m_outTail[0] = bytes[length - 2];
        m_outTail[1] = bytes[length - 1];
    } else if (length == 1) {
        m_outTail[0] = m_outTail[1];
        m_outTail[1] = bytes[0];
    }
    if (m_noteCapture) {
        m_noteCapture->append(bytes, length);
        return;
    }
    if (!m_rowGroups.empty()) {
        // Bytes a group could not keep (no room for its temporary file)
        // fail the report, as a short write to the report file does.
        if (!m_rowGroups.back().held.append(bytes, length)) m_writeFailed = true;
        return;
    }
    // A short write (a full disk) fails the report; the file is not cut
    // silently.
    if (rptfile::writeBytes(m_reportFile, bytes, length) != length) m_writeFailed = true;
}

void genReportBase::writeRaw(const char* text) {
    if (text) writeRaw(text, std::strlen(text));
}

void genReportBase::endItemList() {
    m_itemListOpen = false;
    writeOut(rptlist::kClose, std::strlen(rptlist::kClose));
}

void genReportBase::writeItems(const std::string& markup) {
    if (!m_reportFile || markup.empty()) return;
    // The notes are gathered to go inside the notes' own list.
    if (isTextCode() || m_xmlWriter || m_writerLists > 0 || m_noteCapture) {
        writeRaw(markup);
        return;
    }
    // A row whose cells get a group's rule is kept whole until it ends:
    // its items go into it inside a list of their own.
    if (!m_row.empty() && rptrow::opensGroup(m_row) && m_openRowKind == 1) {
        writeRaw(rptlist::inList(markup));
        return;
    }
    flushRow();
    std::string opened;
    if (!m_itemListOpen) {
        const size_t at = rptlist::firstItem(markup);
        if (at == std::string::npos) {
            writeOut(markup.data(), markup.size());
            return;
        }
        opened.reserve(markup.size() + 32);
        opened.append(markup, 0, at).append(rptlist::kOpen).append(markup, at, std::string::npos);
        m_itemListOpen = true;
    }
    const std::string& out = opened.empty() ? markup : opened;
    m_writingItems = true;
    writeOut(out.data(), out.size());
    m_writingItems = false;
}

void genReportBase::openItemList() {
    if (!m_reportFile || isTextCode() || m_xmlWriter || m_writerLists > 0 || m_noteCapture || m_itemListOpen) return;
    flushRow();
    m_writingItems = true;
    writeOut(rptlist::kOpen, std::strlen(rptlist::kOpen));
    m_writingItems = false;
    m_itemListOpen = true;
}

void genReportBase::writeMarkup(const std::string& markup) {
    if (!isTextCode() && !m_xmlWriter && m_writerLists == 0 && !m_noteCapture && rptlist::holdsItem(markup))
        writeRaw(rptlist::inList(markup));
    else
        writeRaw(markup);
}

namespace {

// The digits of a count of zero or more into out (at least 32 bytes),
// grouped by thousands unless plain, and a terminating zero; returns the
// length.
size_t countDigits(long long value, bool plain, char* out) {
    const size_t n = rptdigits::countDigitsTo(out, static_cast<unsigned long long>(value), plain);
    out[n] = '\0';
    return n;
}

}  // namespace

std::string genReportBase::countText(long long value) const {
    // getNumStr: the not-available text below zero, else grouped by
    // thousands except in format 2.
    if (value < 0) return const_cast<genReportBase*>(this)->notAvailableText();
    char text[32];
    const size_t n = countDigits(value, m_format == 2, text);
    return std::string(text, n);
}

void genReportBase::insertCount(long long value, const char* colour, const char* align, int columns, int rows,
                                bool bold) {
    if (!m_reportFile) return;
    if (m_format == 2 && fastPlainCount(value)) return;
    if (value >= 0 && columns < 2 && rows < 2 && !bold && !isTextCode() && fastHtmlCountCell(value, colour, align))
        return;
    insertCountInGeneralForm(value, colour, align, columns, rows, bold);
}

void genReportBase::insertIdData(long long value, const char* colour, const char* align, int columns, int rows,
                                 bool bold) {
    if (value < 0) {
        insertData(notAvailableText().c_str(), colour, align, columns, rows, bold, false, nullptr);
        return;
    }
    insertData(std::to_string(value).c_str(), colour, align, columns, rows, bold, false, nullptr);
}

void genReportBase::insertCountInGeneralForm(long long value, const char* colour, const char* align, int columns,
                                             int rows, bool bold) {
    if (value >= 0 && isTextCode()) {
        char text[32];
        const size_t n = countDigits(value, m_format == 2, text);
        if (fastDigitsField(text, n, m_format != 2) || fastTextField(text, n, false)) return;
    }
    insertData(countText(value).c_str(), colour, align, columns, rows, bold, false, nullptr);
}

// ---------------------------------------------------------------------------
// free functions
// ---------------------------------------------------------------------------

bool isUserOrGroupDisabled(unsigned int id, bool isUser) { return isUser ? isUserDisabled(id) : isGroupDisabled(id); }

namespace rptrow {

std::string withGroupRule(const char* bytes, size_t length, bool& ended) {
    const std::string row(bytes, length);
    std::string out;
    out.reserve(length + 256);
    // The name of the tag at `at` ("<name" or "</name"), lower case.
    auto nameAt = [&row](size_t at, bool& closing) {
        size_t i = at + 1;
        closing = i < row.size() && row[i] == '/';
        if (closing) ++i;
        std::string name;
        while (i < row.size() && std::isalpha(static_cast<unsigned char>(row[i])))
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(row[i++])));
        return name;
    };
    // Where the tag at `at` ends (its '>'), quoted values skipped.
    auto tagEnd = [&row](size_t at) {
        char quote = 0;
        for (size_t i = at + 1; i < row.size(); ++i) {
            if (quote) {
                if (row[i] == quote) quote = 0;
            } else if (row[i] == '"' || row[i] == '\'') {
                quote = row[i];
            } else if (row[i] == '>') {
                return i;
            }
        }
        return std::string::npos;
    };
    ended = false;
    int nested = 0;  // tables open inside the row's cells
    size_t done = 0;
    for (size_t at = row.find('<'); at != std::string::npos; at = row.find('<', at + 1)) {
        bool closing = false;
        const std::string name = nameAt(at, closing);
        if (name == "table") nested += closing ? -1 : 1;
        if (nested > 0) continue;
        if (closing && name == "tr") {
            ended = true;
            break;
        }
        if (closing || (name != "td" && name != "th")) continue;
        const size_t end = tagEnd(at);
        if (end == std::string::npos) break;
        std::string tag = row.substr(at, end - at);
        std::string lowered = tag;
        for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const size_t style = lowered.find(" style=\"");
        if (style != std::string::npos)
            tag.insert(style + 8, std::string(kGroupRule) + ";");
        else
            tag += std::string(" style=\"") + kGroupRule + "\"";
        out.append(row, done, at - done);
        out += tag;
        done = end;
        at = end;
    }
    out.append(row, done, std::string::npos);
    return out;
}

}  // namespace rptrow
