// genReportBase: the report object every report class derives from.
//
// One object is one report run.  It holds the identity of the run (type, job,
// user, locale, title, schedule), the output state (format code, report file,
// delimiter, list mark, line break, extension, the XML writer of the
// XML + XSL mode), the job and report options and the result status, and it
// offers the format-neutral writer that every report writes through.
//
// Source files:
//   genRptPublic.cpp    construction, accessors, titles, options, embedding,
//                       status map, settings flags, output set-up
//   genRptPrivate.cpp   HTML primitives, table writer, delimited-text fields
//   genRptHeader.cpp    header, trailer, header-file copy
//   genRptNotes.cpp     notes section and colour legends
//   genRptCells.cpp     typed cells and colours
//   genRptMultiFile.cpp multi-file text reports, offsite-storage export
//   genRptXmlSeam.cpp   the XML + XSL mode's hooks over genRptXMLBase
//   rptConstTables.cpp  multiFileReports and the transform lock
//
// Escaping seam (see docs/ARCHITECTURE.md, "Report output and escaping"):
// every writer operation that takes a `const char*` text treats it as DATA.
// In HTML the text is escaped as it enters the document (genRptEscape.h:
// htmlText / htmlAttr); the small set of bare inline tags that report texts
// carry (<BR>, <SUP>...</SUP>, <LI>, <B>, <STRONG> ... without attributes)
// and character entities pass through, everything else (<script>, "&", '"',
// tags with attributes) is written as text.  Mark-up that a report builds
// itself (links, fonts, divisions) is passed as an `htmlMarkup` value, whose
// raw pieces are the system's own and whose text pieces are escaped.  In
// delimited text a field is cleaned (mark-up tags stripped, line breaks made
// blanks) and quoted with inner quotes doubled when it holds the delimiter, a
// quote or a line break.  The fixed fragments the writer produces go out byte
// for byte.
//
// Every writer operation writes nothing, and reports nothing, when no report
// file is open.
//
// Threads: one report object per job, made, run and deleted on that job's
// thread (the job step of the service); nothing of it is shared, so it
// takes no lock.  Its record families use the thread's database connection.
// A guest object that a report embeds lives on the host's thread and writes
// into the host's file.  The one thing shared between jobs is the
// process-wide transform lock (ms_critSect, rptTransformLock.h), held while
// an XSL transform runs; the column tables and other constant tables are
// read-only.
//
// Engineers adding members for other areas: add them in a clearly commented
// block of your own at the end of the class; keep edits here additive.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <ctime>
#include <list>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "rptHeldOutput.h"
#include "rptPageNames.h"
#include "rptFileBuffer.h"
#include "rptDigits.h"
#include "rptRowBuffer.h"
#include "CNMessageBase.h"
#include "EvEvent.h"
#include "YvLocks.h"
#include "genRepStatus.h"  // genRepStatus: report and job-road statuses
#include "genRptEscape.h"
#include "rptMissing.h"  // how a row shows a value it does not have
#include "rptValueText.h"  // value and time text (see the block at the end)

class genRptXMLBase;  // XML writer of the XML + XSL mode (genRptXML*.cpp)
class CYvNetwork;     // connection of the remote XML exchange
class CNMessageBase;  // platform message
namespace rptcfg {
struct JobEvent;
}
class yvReportInfoServer;         // report-information client (yvReportInfoServer.h)
struct RptGetSubClientContent_t;  // row of RptGetSubClientContent

// Where a medium or drive of a job belongs: its library and the storage
// policy of the copy it holds (0: none), by which a report applies the
// rules of what its user may see.
struct MediaPlace {
    int libraryId = 0;
    int policyId = 0;
};

// How a lookup was answered: a row was read, no row (or not exactly one)
// matched, or the database could not be asked (the answer the lookup gives
// then is not an answer; the report ends with GEN_REP_DB_ERROR).
enum rptLookupOutcome : int {
    RPT_LOOKUP_FOUND = 0,
    RPT_LOOKUP_NO_ROW = 1,
    RPT_LOOKUP_DB_ERROR = 2,
};

// One row of the multi-file text report table (rptConstTables.cpp).
struct ReportSuffix {
    int32_t reportType;
    int32_t fileIndex;
    const char* suffix;
};

// 130 data rows followed by the end row {0, 0, ""}; row order is part of the
// contract (the URL walk lists a report's files in row order).
constexpr int kMultiFileReportRows = 131;
extern const ReportSuffix multiFileReports[kMultiFileReportRows];

// Section lookup: the suffix of (reportType, fileIndex), or null when the
// table has no such row.  Report type 0 never matches.
const char* rptFindSectionSuffix(long reportType, long fileIndex);
// Row walk: from *position (0 at first) finds the next row of reportType,
// returns it and moves *position past it; null at the end row or when the
// position lies beyond the table.
const ReportSuffix* rptNextSectionRow(long reportType, int* position);

// Free helpers of the writer.
// Opens a report or section file through the platform's one write open
// (platform::openForWrite: never through a link, only a plain file with one
// name): emptied (Replace), or continued at its end when append is set.  Its
// bytes are written on a thread of their own (rptBackgroundFile.h).  Null
// with errno set.
FILE* rptOpenReportFileNoLinks(const std::string& path, bool append = false);
bool consecutiveNameTooLong(const char* text);
bool hasHTMLTag(const char* text);
// Breaks words longer than 30 characters with "<BR>"; when it changes the
// text, *text points at out's characters afterwards.
void substituteIfTooLong(const char** text, std::string& out);
// Strips the mark-up tags of in into out (trimmed); false, out untouched,
// when in is empty.
bool weedOutHtmlTags(const std::string& in, std::string& out);
bool isUserOrGroupDisabled(unsigned int id, bool isUser);
// The platform's report-title lookup: title message id of a type, 0 when none.
int getQzReportNameId(int type);

class RptCell;
class genReportBase {
public:
    genReportBase(unsigned long reportType, unsigned long jobId);
    virtual ~genReportBase();
    genReportBase(const genReportBase&) = delete;
    genReportBase& operator=(const genReportBase&) = delete;

    virtual int32_t generateReport() { return GEN_REP_SUCCESS; }

    // ---- accessors -------------------------------------------------------
    long getType() const { return m_reportType; }
    long getUserId() const { return m_userId; }
    void setUserId(long id) { m_userId = id; }
    void setLocaleId(long id) { m_locId = id; }
    long getLocaleId() const { return m_locId; }
    void setLCID(long id) { m_lcid = id; }
    long getJobId() const { return m_jobId; }
    void setTaskId(long id) { m_taskId = id; }
    void setSubTaskId(long id) { m_subTaskId = id; }
    void setOwnerId(long id) { m_ownerId = id; }
    void setScheduleOwnerId(long id) { m_scheduleOwnerId = id; }
    long getScheduleOwnerId() const { return m_scheduleOwnerId; }
    void setEndUserSecurity(bool on) { m_endUserSecurity = on; }
    bool getEndUserSecurity() const { return m_endUserSecurity; }
    void setUserOrGroupName4EndUserSecurity(std::string name) { m_endUserSecurityName = std::move(name); }
    std::string getUserOrGroupName4EndUserSecurity() const { return m_endUserSecurityName; }
    void setEmailType(long type) { m_emailType = type; }
    long getEmailType() const { return m_emailType; }
    void setIsCompressed(bool on) { m_isCompressed = on; }
    bool isCompressed() const { return m_isCompressed; }
    void setReportImmidiate() { m_isImmediate = true; }
    void setRetStatus(genRepStatus status) { m_retStatus = status; }
    genRepStatus getRetStatus() const { return m_retStatus; }
    // Whether a write to the report's files failed (a full disk, an I/O
    // error): such a report is not a success (GEN_REP_FILE_ERROR).
    bool hasWriteError() const;
    // Whether a lookup of the report base met a database error (a header
    // line, the events of a job): such a report is no success
    // (GEN_REP_DB_ERROR), even when the report returned 0.
    bool hasDatabaseError() const { return m_databaseFailed || !m_lookupErrorKinds.empty(); }
    // A report that must not be left behind (its file could not be written
    // whole, or the job stopped before generating it): the report file this
    // object opened is closed, and every report and section file it opened
    // is removed (the names only: never a link's target).
    void discardReportFiles();
    int getTemplateType() const { return m_templateType; }
    long getReportTitleId() const { return m_reportTitleId; }
    const char* getReportName() const { return m_reportName; }
    const char* getReportTitle() const;
    const char* getSchedName() const { return m_schedName.c_str(); }
    const char* getReportFileExtension() const { return m_fileExtension; }
    const char* getReportFullFileName() const { return m_reportFileName.c_str(); }
    const char* getReportHeaderFile() const { return m_reportHeaderFileName.c_str(); }
    std::string getUnsubscribeUrl() const { return m_unsubscribeUrl; }
    std::string getEmbeddedFileName() const { return m_embeddedFileName; }
    std::string getUnsubscribeUrlWithEmail() const { return m_unsubscribeUrlWithEmail; }
    std::string getTemplateMailFailureString() const { return m_templateMailFailureString; }
    time_t getReportTime() const { return m_reportTime; }
    void setReportTime(time_t t) { m_reportTime = t; }
    // "Now" for the report's figures (a running job's elapsed time, days
    // since a point, the end of a relative range, what is due): the
    // management database's own clock when it keeps one (the demo database,
    // whose history ends on a fixed day), else the report's time; the page
    // says it was written then too.  The report's time names the files.
    // Read once per report; setDataTime pins it (a test's "now").
    time_t getDataTime() const;
    void setDataTime(time_t t) {
        m_dataTime = t;
        m_dataTimeRead = true;
    }
    // The time part of the report's generated file names and of its section
    // files: the report time in seconds, or what the report manager chose
    // when a name of that second was taken ("<seconds>-2"); the report time
    // itself stays the real one.
    std::string getReportNameTime() const {
        return m_reportNameTime.empty() ? std::to_string(static_cast<long long>(m_reportTime)) : m_reportNameTime;
    }
    void setReportNameTime(std::string t) { m_reportNameTime = std::move(t); }
    bool useClientDisplayName() const { return m_useClientDisplayName; }
    bool isReportHTML() const;
    bool isReportText() const;
    long getFormat() const { return m_format; }
    const char* getTextDelim() const { return m_delimiter.c_str(); }
    // The report file, with the delimited row in progress written to it.
    FILE* getRptFile() const {
        const_cast<genReportBase*>(this)->flushRow();
        return m_reportFile;
    }
    void setTotalItems(long n) { m_totalItems = n; }
    void setDelimiterBlank(bool on) { m_delimiterBlank = on; }
    void setIncludeSkippedInNoRun(bool on) { m_includeSkippedInNoRun = on; }

    // ---- identity and titles ------------------------------------------------
    void setType(long type);
    long getReportNameId(unsigned long type) const;
    char* getReportNameById(unsigned long type, char* buffer);  // buffer: 1024 bytes
    void setReportTitle();
    void setTitle(const char* name);
    void setSchedName(const char* name, unsigned long length);
    void setReportDir(const char* dir, unsigned long length);
    const char* getReportDir() const { return m_reportDir.c_str(); }
    std::string getClientNameA(const char* displayName, const char* name) const;
    std::wstring getClientNameW(const char* displayName, const char* name) const;

    // ---- job and report options ------------------------------------------------
    // Copies the job options; when they carry a report option (job option
    // member 3, 12/375, and within it member 2, 12/191) copies that too and
    // returns 1, else returns 0 and keeps the previous report option.
    int setReportOptions(const CNMessageBase& options);
    const CNMessageBase& getReportOption() const { return m_reportOption; }
    const CNMessageBase& getJobOption() const { return m_jobOption; }

    // ---- report settings flags ("Reports" section) ---------------------------
    long getRegFlag(const char* name);
    void setRegFlags();
    int regFlag(const std::string& name) const;  // 0 when not loaded

    // ---- embedding: a host lends its output to a guest ----------------------
    void setRptFile(FILE* file) {
        flushRow();
        m_reportFile = file;
        m_textRowEnded = false;
    }
    void setParentType(unsigned long type) { m_parentType = static_cast<long>(type); }
    long getParentType() const { return m_parentType; }
    void setDelimRegExists(bool on) { m_delimRegExists = on; }
    bool getDelimRegExists() const { return m_delimRegExists; }
    void setSingleFieldDelimeter(const char* text);
    const char* getSingleFieldDelimiter() const { return m_singleFieldDelimiter.c_str(); }
    // The one way a host report runs a section writer of another report (the
    // guest) inside its own document (genRptEmbedding.cpp).  lendOutputTo
    // gives the guest this report's open file (this report keeps owning it),
    // format, user, locale and a copy of the job options (the guest works on
    // its copy; this report's options never change); in delimited text also
    // the text delimiter with its blank, the delimiter-expression flag, the
    // single-field delimiter and, when parentType is not 0, the parent type
    // (7731: the guest writes no file of its own and quotes as the host).
    void lendOutputTo(genReportBase& guest, unsigned long parentType = 0);
    // After the guest's writer returned result: takes the file back (the
    // guest's row in progress written first) and gives the host's result, a
    // guest that recorded a database error (hasDatabaseError) turning it into
    // GEN_REP_DB_ERROR.
    int takeOutputBack(genReportBase& guest, int result);

    // ---- status ---------------------------------------------------------------
    static uint32_t getGUIErrorId(genRepStatus status);
    static void printErrorMsg(const char* context);

    // ---- output set-up -------------------------------------------------------
    void setFormat(long code);
    void setTextDelim(const char* delimiter);
    void setFormatToXML();
    void setFormatToPDF();
    // XML + XSL mode.
    void setStyleSheet(const char* path);
    void setStyleSheet(const wchar_t* path);
    void createFinalReport();
    bool setReportFile(const char* path);
    bool setReportHeaderFile(const char* path);
    int flushFile();
    bool hasXmlWriter() const { return m_xmlWriter != nullptr; }
    genRptXMLBase* getXmlWriter() const { return m_xmlWriter.get(); }

    // ---- HTML primitives ---------------------------------------------------------
    void htmlStartPage();
    void htmlInsertHead();
    void htmlInsertJavaScript();
    void htmlAddTitle(const char* title);
    void htmlAddCenter(const char* title, const char* subtitle);
    void htmlInsertLine();
    void htmlInsertBreak();
    void htmlSetNotesFontSize();
    void htmlCloseFontTag();
    void htmlEndPage();
    void htmlInsertMessage(const char* message, const char* colour);
    void htmlStartTable();
    void htmlStartTableCenter();
    void htmlStartTableCenterWithWidth(const char* width);
    void htmlEndTable();
    void htmlStartRow(const char* colour);
    void htmlEndRow();
    void htmlInsertEmptyRow(int columns, const char* colour);
    void htmlInsertSpanningRow(const char* text, int columns, const char* colour);
    void htmlInsertSpanningRowStart(const char* text, int columns, const char* colour);
    void htmlInsertSpanningRowEnd();
    void htmlInsertColumn(const char* text, const char* colour, const char* align, bool bold, int columns,
                          const char* style);
    void htmlInsertColumn(const htmlMarkup& content, const char* colour, const char* align, bool bold, int columns,
                          const char* style);
    void htmlInsertColumnWithWidth(const char* text, const char* colour, int width);
    void htmlInsertColumnNoWrap(const char* text, const char* colour, const char* align);
    void htmlInsertColumnCenterWithWidthForNotes(const char* text, const char* colour, int width);
    void htmlInsertColumnCenterWithWidthForNotes(const char* text, const char* colour, const char* width);
    void htmlInsertColumnPre(const char* text, const char* colour, const char* align);
    void htmlInsertSpanningColumn(const char* text, int rows, const char* colour, const char* align);
    void htmlInsertDataSpanningColumn(const char* text, int rows, const char* colour, const char* align);
    void htmlInsertDataSpanningColumnWithWidth(const char* text, int rows, const char* colour, int width);
    void htmlInsertPartSpanningRow(const char* text, int columns, const char* colour, const char* align,
                                   const char* style);
    void htmlInsertSpanningData(const char* text, int columns, int rows, const char* colour, const char* align,
                                const char* style);
    void htmlInsertDataSpanningRow(const char* text, int columns, const char* colour, const char* style,
                                   const char* align, bool bold);
    void htmlInsertDataSpanningRow(const char* text, int columns, const char* colour, const char* align, bool bold);
    void htmlInsertDataSpanningRow(const htmlMarkup& content, int columns, const char* colour, const char* align,
                                   bool bold);
    // Hidden-field form, appended to a caller's string.
    void htmlHyperlinkStart(std::string& out);
    void htmlHyperlinkInputData(std::string& out, const char* name, const char* value);
    void htmlHyperlinkEnd(std::string& out);

    // ---- format-neutral table writer ----------------------------------------------
    void insertCriteria();
    void endReportCriteria();
    void insertBulletData(const char* text);
    // Catalogue text and suffix as one bullet; with out, the formatted line
    // goes into *out instead of the report.
    void insertBulletData(uint32_t messageId, const char* suffix, std::string* out);
    void insertBulletColonData(uint32_t messageId, const char* value);
    void startTable();
    void startTableFixedWidthLM(const char* width);
    void insertTableTitle(const char* title, int columns);
    void insertTableTitle(uint32_t messageId, int columns);
    void startRow(const char* colour = nullptr);
    void endRow();
    void insertEmptyRow(int columns, const char* colour = nullptr);
    void endTable();
    std::string startList(bool write);
    std::string endList(bool write);
    void insertTableHeader(const char* text, int columns = 1, int rows = 1);
    void insertTableHeader(uint32_t messageId, int columns = 1, int rows = 1);
    // A header the report composes with its own mark-up (line breaks); the
    // plain form in delimited text.
    void insertTableHeader(const htmlMarkup& content, int columns = 1, int rows = 1);
    void insertBoldTableHeader(const char* text, int columns = 1, int rows = 1);
    void insertBoldTableHeader(uint32_t messageId, int columns = 1, int rows = 1);
    void insertStrongLargeTableHeader(const char* text, int columns = 1, int rows = 1);
    void insertStrongLargeTableHeader(uint32_t messageId, int columns = 1, int rows = 1);
    void insertTableHeader2(uint32_t firstId, uint32_t secondId, int columns = 1, int rows = 1);
    void insertTableHeaderSlash2(uint32_t firstId, uint32_t secondId, int columns = 1, int rows = 1);
    void insertTableHeaderParenth2(uint32_t firstId, uint32_t secondId, int columns = 1, int rows = 1);
    void insertTableHeaderParenth(uint32_t firstId, uint32_t secondId, int columns = 1, int rows = 1);
    void insertTableHeaderParenth(const char* text, uint32_t secondId, int columns = 1, int rows = 1);
    void insertData(const char* text, const char* colour = "#FFFFFF", const char* align = "LEFT", int columns = 1,
                    int rows = 1, bool bold = false, bool anchor = false, const char* style = nullptr);
    void insertData(const htmlMarkup& content, const char* colour = "#FFFFFF", const char* align = "LEFT",
                    int columns = 1, int rows = 1, bool bold = false, const char* style = nullptr);
    void insertData(const wchar_t* text, const char* colour, const char* align, int columns, int rows, bool bold,
                    const char* style = nullptr);
    // A value that may be missing for its row (none, empty, or blanks
    // alone): the value, or the row's missing cell, read alike on the page
    // and in delimited text: the not-available text, or with
    // RptMissing::Empty an empty cell and an empty field.  (insertData
    // leaves an empty cell on the page and writes N/A in text: it is for
    // cells that hold no value, not for a value that is missing.)
    void insertValue(const char* text, const char* colour, const char* align = "LEFT", int columns = 1, int rows = 1,
                     RptMissing missing = RptMissing::NotAvailable);
    void insertValue(const std::string& text, const char* colour, const char* align = "LEFT", int columns = 1,
                     int rows = 1, RptMissing missing = RptMissing::NotAvailable) {
        insertValue(text.c_str(), colour, align, columns, rows, missing);
    }
    void insertValue(const htmlMarkup& content, const char* colour, const char* align = "LEFT", int columns = 1,
                     int rows = 1, RptMissing missing = RptMissing::NotAvailable);
    // A getter's cell (rptColumnTable.h) written by hand, as a column table
    // writes it: its value (the data escaped, or the report's mark-up; the
    // plain form in delimited text), or the row's missing cell when it has
    // no value with text; a failed cell reads as missing.
    void insertCell(const RptCell& cell, const char* colour, const char* align = "LEFT", int columns = 1,
                    int rows = 1, RptMissing missing = RptMissing::NotAvailable);
    // The cell of a value the row does not have, as insertValue writes it.
    void insertMissing(const char* colour, const char* align = "LEFT", int columns = 1, int rows = 1,
                       RptMissing missing = RptMissing::NotAvailable);
    void insertDataOrNotAvailable(const char* text, const char* colour, const char* align = "LEFT") {
        insertValue(text, colour, align);
    }
    // A value of an XML record (a field of the platform message or an
    // element that an XML document writes for a row): the value, or for a
    // value the row does not have (none, empty, blanks alone) the missing
    // value, so that every record of a kind carries the same fields: the
    // not-available text, or with RptMissing::Empty an empty value, where
    // the page shows an empty cell for the same column.  A field is never
    // left out for a missing value (genRptXmlSeam.cpp).
    void setXmlValue(CNMessageBase& record, const char* field, const std::string& value,
                     RptMissing missing = RptMissing::NotAvailable);
    void setXmlValue(CNMessageBase& record, const CNFieldRef& field, const std::string& value,
                     RptMissing missing = RptMissing::NotAvailable);
    // The text of a missing value in an XML record.
    const std::string& xmlMissingValue(RptMissing missing);
    void insertDataOrNotAvailable(const htmlMarkup& content, const char* colour, const char* align = "LEFT") {
        insertValue(content, colour, align);
    }
    static bool hasText(const std::string& value) { return value.find_first_not_of(" \t\r\n") != std::string::npos; }
    void insertData(int value, const char* colour, const char* align, int columns = 1, int rows = 1, bool bold = false) {
        insertCount(value, colour, align, columns, rows, bold);
    }
    void insertData(long value, const char* colour, const char* align, int columns = 1, int rows = 1,
                    bool bold = false) {
        insertCount(value, colour, align, columns, rows, bold);
    }
    void insertData(long long value, const char* colour, const char* align, int columns = 1, int rows = 1,
                    bool bold = false) {
        insertCount(value, colour, align, columns, rows, bold);
    }
    void insertData(float value, const char* colour, const char* align, int columns = 1, int rows = 1,
                    bool bold = false);
    // An identifier or a port (a job id, a TCP port): its plain digits in
    // every format, never grouped by thousands as a count is; the
    // not-available text below zero.
    void insertIdData(long long value, const char* colour, const char* align, int columns = 1, int rows = 1,
                      bool bold = false);
    void insertLogMonitoringData(long value, bool flag, const char* colour, const char* align, int columns, int rows,
                                 bool bold);
    void insertAndLinkLogMonitoringData(const char* text, const char* colour, const char* align, int columns, int rows,
                                        bool bold, bool anchor, bool link, const char* target);
    void insertMsgData(uint32_t messageId, const char* colour, const char* align, int columns = 1, int rows = 1);
    void insertMsgDataWithSpannedNAText(uint32_t messageId, const char* colour, const char* align, int columns,
                                        int rows);
    void insertCondensedRow(const char* label, const char* value, const char* colour, const char* labelAlign,
                            const char* valueAlign, int columns);
    void insertCondensedRowMsgid(uint32_t messageId, const char* value, const char* colour, const char* labelAlign,
                                 const char* valueAlign, int columns);
    void insertBoldData(const char* text, const char* colour, const char* align, bool bold, int columns);
    void insertDataNoWrap(uint32_t messageId, const char* colour, const char* align);
    void insertPlainData(const char* text);
    void insertSubtitleRow(const char* text, int columns);
    void insertSubtitleRow(uint32_t messageId, int columns);
    void insertDataSpanningRow(const char* text, const char* colour, int columns, const char* style, bool more,
                               bool bold);
    void insertDataSpanningRow(const char* text, const char* colour, int columns, bool more, bool bold);
    void insertSpanningRowStart(const char* text, const char* colour, int columns);
    void insertSpanningRowData(const char* text);
    void insertSpanningRowEnd();
    // Closes the rows and tables the writer still has open (HTML), so that a
    // report that stops half-way leaves balanced mark-up.  insertNotes calls
    // it before the page ends.
    void closeOpenTables();
    // Row groups: a cell that spans the rows of a group gets the number of
    // rows actually written, not a count read beforehand.  Between
    // beginRowGroup and endRowGroup the HTML output is held back;
    // insertGroupSpanningData writes the spanning cell (in the group's first
    // row) and endRowGroup writes the group with the real row count.  A
    // group without rows writes nothing.  Delimited text is written at once
    // (the spanning cell is one field of the first row).
    //
    // Groups nest: beginRowGroup(level) ends the open groups at that level
    // and deeper, then opens a group at that level inside the groups above
    // it (level 0, the default, ends every open group first).  A row counts
    // for every open group, and a spanning cell spans the rows of the group
    // of its level (-1: the innermost open group), so a cell written in an
    // inner group's first row can still span the outer group.
    void beginRowGroup(int level = 0);
    void insertGroupSpanningData(const char* text, const char* colour, const char* align, bool header = false);
    // A spanning cell the report composes with its own mark-up (marks, line
    // breaks), bold when asked; its plain form in delimited text.
    void insertGroupSpanningData(const htmlMarkup& content, const char* colour, const char* align, bool bold,
                                 int level = -1);
    // A spanning cell of a value the row may not have, missing as
    // insertValue's is.
    void insertGroupSpanningValue(const htmlMarkup& content, const char* colour, const char* align, bool bold,
                                  int level = -1, RptMissing missing = RptMissing::NotAvailable);
    // Ends the innermost open group: the rows it holds, 0 when none.
    int endRowGroup();
    // Ends the open groups at the level given and deeper.
    void endRowGroups(int level = 0);
    int openRowGroups() const { return static_cast<int>(m_rowGroups.size()); }
    // The bytes a row group keeps in memory before the rest goes to a
    // temporary file (RptHeldOutput), for groups begun after the call.
    void setHeldBytesInMemory(size_t bytes) { m_heldBytesInMemory = bytes; }

    // ---- delimited-text field writer ------------------------------------------------
    void textInsertData(const char* text, bool last = false) {
        if (!fastTextField(text, last)) textInsertDataInGeneralForm(text, last);
    }
    // An empty field: nothing but the delimiter (nothing at all when last),
    // where a page shows an empty cell for the same value; textInsertData
    // gives an empty value the not-available text.
    void textInsertEmptyField(bool last = false);
    void textInsertNewline();
    void readTextReportDelimiter();

    // ---- header and trailer ----------------------------------------------------------
    void insertRptHeader();
    void insertLicenseSummaryRptHeader();
    bool copyToHeader();
    bool skipCopySummaryToHeader();
    int insertRptTrailer();
    // The criteria section under the header (the criteria module defines
    // it).
    void insertReportingCriteria();

    // ---- notes and colour legends ------------------------------------------------------
    void insertNotes(long ignored = 0, const char* extraNote = nullptr);
    // The same with an extra note the report composed with its own mark-up
    // (list markers, line breaks) and escaped data.
    void insertNotes(long ignored, const htmlMarkup& extraNote);
    // The extra note of insertNotes(long, const htmlMarkup&), when one is
    // being written: its mark-up in HTML, each of its plain lines as one
    // field in delimited text.
    void writeExtraNoteMarkup();
    void insertNotesJobStatus(int type);
    void insertNotesDataStatus();
    void insertNotesLevel(int type);
    void insertNotesLevelForRL();
    void insertNotesEstimatedAgingDate();
    void insertNotesIDA();
    void insertNotesSPLegend();
    void insertNotesLibLegend();
    static char* genAppTypeLegend(char* name);
    void insertNotesColorTbl(bool hideFirstPair, bool failedRow, bool statusRow);
    void insertNotesColorTblForCalendarReport();
    void insertNotesLogColorTb1();
    void insertNotesEventColorTbl();
    void insertNotesUserColorTbl();
    void insertNotesAlertColorTbl();
    void insertNotesDataStatusColorTbl();
    void insertNotesLicenseMatchColorTbl();
    void insertNotesIndexEntryTypeColorTbl();
    void insertNotesHCReadinessColorTbl();
    void insertNotesMediaStatusColorTbl();
    void insertNotesResourcePoolStatusColorTbl();
    void insertNotesTapeStatusColorTbl();
    void insertNotesMAPropertyColorTbl();
    void insertNotesIDAPropertyColorTbl();
    void insertNotesSubClientColorTbl();
    void insertNotesLibraryColorTbl();
    void insertNotesDriveColorTbl();
    void insertNotesSPColorTbl();
    void insertNotesScheduleColorTbl(bool withFirstLine);
    void insertNotesSeverityColorTbl();
    void insertNotesPruneColorTbl();
    void insertNotesScratchPoolColorTbl();
    void insertNotesMediaLocationColorTbl();

    // ---- typed cells and colours ---------------------------------------------------------
    char* getHtmlColorByState(int state, char* out);
    char* getHtmlColorByStatus(int status, char* out, bool flag);
    char* getHtmlColorByVolStatus(int volumeStatus, char* out);
    // Texts into the caller's buffer of outSize bytes (cut, never inside a
    // UTF-8 character, when it does not hold them).
    bool fillRunningState(int state, char* out, size_t outSize, bool bracketed);
    bool fillStatus(int status, char* out, size_t outSize, bool bracketed, bool flag);
    void insertSize(long long size, const char* colour, const char* align, int columns = 1, int rows = 1);
    void insertTime(long time, const char* colour, const char* align, int columns = 1, int rows = 1);
    void insertTimeBig(long long time, const char* colour, const char* align, int columns = 1, int rows = 1);
    void insertHistData(const char* text, long number, const char* colour, const char* align, int columns = 1,
                        int rows = 1);
    void insertHistData(const wchar_t* text, long number, const char* colour, const char* align, int columns = 1,
                        int rows = 1);
    void insertEventInfo(int jobIdHigh, int jobIdLow, const char* colour, int columns);
    void insertEventInfo(long long jobId, const char* colour, int columns);
    void insertSizeColHeader(uint32_t headerId, bool flag);

    // ---- multi-file text reports -----------------------------------------------------------
    bool cleanTextReport();
    bool isMultiFileReport();
    bool startNewReportFile(int fileIndex);
    void getFileNameWithSuffix(std::string& path, const char* suffix);

    // ---- offsite-storage fixed-width export ------------------------------------------------
    void setIronMontainId(const char* id);
    void setRptTemplate(int templateType) { m_templateType = templateType; }
    bool getIronMountainCustName(char letter);
    void insertIronMountainData(const char* label, const char* location, int count, const char* date);

    // ---- report names and links in mails (genRptWebLinks.cpp) -------------------------------
    // The report's file name as a mail attachment, made once per report
    // object: the file-name option (else the report name) without its
    // extension, for the web-console report with " - " and the schedule
    // name unless run at once and cleaned of [/:*?"<>|] and white space,
    // for other types of blanks, "/" and "\" (cut to 99 bytes); control
    // characters go for every type; then "_YYYY-MM-DD-hh-mm-ss" of the
    // report time and the extension (".7z" for a multi-file report).  A
    // name the offsite export set is returned as it is.
    const char* getAttachmentName();
    static std::string attachmentNameFor(const std::string& base, long reportType, bool immediate,
                                         const std::string& scheduleName, time_t reportTime, bool multiFile,
                                         const std::string& extension);
    // The web-console address for links in mails: the advanced setting
    // "sWebConsoleURLForEmail" (with a final "/"), else the global
    // parameter "WebConsoleURL" up to its last "/webconsole".
    bool getWebConsoleUrl(std::string& url);
    // The report link, the schedule link and the console root of a web
    // report's mail.  False when no console is known, the company has no
    // address ("NA"), the link is not http or https (no link is made), or
    // the decoding fails; the links made before stay.
    bool getReportUrl(std::string& reportUrl, std::string& scheduleUrl, std::string& consoleRoot);
    // 1 when the web report with that id is the readiness check report.
    int getWebReportNameById(int webReportId);

    // The process-wide transform lock: a reference to rptTransformLock()
    // (rptTransformLock.h), as is genRptXMLBase::ms_critSect.
    static YvCriticalSection& ms_critSect;

protected:
    // The tables that notes explain, for a kind whose sections may leave
    // one off the page (a section with nothing to show for the job's user):
    // the note and legend of a table are written only when it is shown.
    enum class NotedTable { Schedules, MediaAgents, Libraries, Clients, Subclients, StoragePolicies, Alerts, Users,
                            RegistryKeys };
    virtual bool notedTableShown(NotedTable /*table*/) const { return true; }
    // Catalogue text of a message id in the report's locale (at most 1023
    // characters, as the platform's 1024-byte lookup).
    std::string locText(uint32_t messageId) const;
    // Writes bytes as they are (no formatting); nothing without a file.
    void writeRaw(const char* bytes, size_t length);
    void writeRaw(const std::string& bytes) { writeRaw(bytes.data(), bytes.size()); }
    void writeRaw(const char* text);
    // List items in HTML (rptListItems.h).  writeItems writes a piece of a
    // row written in pieces that holds list items: a list is opened before
    // its first item that stands outside one, and stays open for the items
    // of the pieces that follow; anything else written ends it first (the
    // row's end, the next row), and so does the end of the file.
    // openItemList opens that list before items that reach the file past
    // the writer.  writeMarkup writes mark-up the report composed whole
    // (rows and cells) with its loose items inside lists.  Items inside the
    // writer's own lists (the criteria's, startList) are written as they
    // are.
    void writeItems(const std::string& markup);
    void openItemList();
    void writeMarkup(const std::string& markup);
    // The number cell text: the not-available text below zero, else the
    // digits, grouped by thousands except in format 2.
    std::string countText(long long value) const;
    // HTML cell builder shared by the table writer.
    void htmlInsertData(const htmlMarkup& content, const char* colour, const char* align, int columns, int rows,
                        bool header, const char* style);
    void htmlCell(const htmlMarkup& content, const char* colour, const char* align, int columns, int rows, bool header,
                  bool bold, bool anchor, bool link, const char* target, const char* style);
    // A bold header cell with the text between the open and close tags (the
    // text alone in the text formats): the bold and large header writers.
    void taggedHeaderCell(const char* text, const char* open, const char* close, int columns, int rows);
    bool isHtmlCode() const;  // format codes 1, 3, 4, 13
    void openTable();         // writer balance bookkeeping
    bool isTextCode() const { return m_format == 2 || m_format == 5; }
    // Hooks of the XML + XSL mode (genRptXmlSeam.cpp, over genRptXMLBase).
    void xmlCreateWriter(const char* styleSheetPath);
    bool xmlStartDataFile(const char* path);
    int xmlFinalReport(const char* outputPath);
    void xmlStartCriteria();
    void xmlAddCriteria(const char* text);
    // which: "title", "time", "version", "hcid", "ip", "hsname", "oem"
    void xmlAddHeaderItem(const char* which, const char* text);
    // Option readers (report option message); defaults until the message
    // framework supplies the options.
    long optionSizeUnit() const;                 // 23/23 -> 1/1 -> field 3; 0 when unset
    std::string optionFileNameTemplate() const;  // common options text field 24
    long optionOffsiteLabelOnly() const;         // output options tag 19
    bool optionScriptedHead() const;             // report option field 35
    // Settings hook of the multi-file writer (advanced setting).
    bool appendJobIdToFileName();
    // Domain lookups of the header (subsystem 5); false when unavailable.
    bool headerDomainInfo(unsigned long& id, std::string& name, std::string* address);
    bool headerBrandName(std::string& name);
    // Header pieces (genRptHeader.cpp).
    std::string headerTimeText();
    void headerLine(const char* xmlItem, const std::string& text, const char* separator);
    void headerTitleBlock();
    void headerClosing();
    // Catalogue text of id with its "%1".."%9" filled by the given texts.
    std::string locTextArgs(uint32_t messageId, std::initializer_list<std::string> args) const;
    // Writes a text as it stands in delimited text, escaped in HTML.
    void writeText(const std::string& text);
    // A line of the header, the criteria or a title: one field in delimited
    // text (delimitedField), escaped in HTML; listLine puts the list mark
    // before it (inside the field in delimited text).
    std::string lineText(const std::string& text) const {
        m_pageNames->record(text);
        return isTextCode() ? delimitedField(text, m_delimiter) : htmlText(text);
    }
    std::string listLine(const std::string& text) const {
        m_pageNames->record(text);
        return isTextCode() ? delimitedField(m_listMark + text, m_delimiter) : m_listMark + htmlText(text);
    }
    // Notes and legends (genRptNotes.cpp).  A note fragment is the note's
    // own mark-up in HTML (list mark, symbols): noteFragment turns a text
    // into one (escaped in HTML), noteTextArgs fills a catalogue text (made a
    // fragment) with fragments, and writeNote writes a fragment as it is.
    std::string noteFragment(const std::string& text) const { return isTextCode() ? text : htmlText(text); }
    std::string noteTextArgs(uint32_t messageId, std::initializer_list<std::string> args) const;
    void writeNote(const std::string& fragment) { writeRaw(fragment); }
    // Delimited text: the gathered notes, each line one field (quoted when it
    // holds the delimiter or a quote).
    void writeNoteLines(const std::string& notes);
    // " \"text\"" and a line feed after a note line (single quotes in
    // delimited text).
    void quotedNoteTail(const std::string& text);
    // The note line of messageId; args are note fragments.
    void noteLine(uint32_t messageId, std::initializer_list<std::string> args, bool bare = false);
    void notePairs(std::initializer_list<std::pair<uint32_t, uint32_t>> pairs, const char* lastFormat);
    std::string mark(const char* text, const char* html) const { return isTextCode() ? text : html; }
    std::string symbol(const std::string& text) const;
    void notesForType(const char* extraNote);
    void notesBackupSummary();
    void notesMediaInfo(const char* extraNote);
    void notesConfigSummary();
    // The note lines that pair the two names of each client and library the
    // page (as written so far) shows both ways (client name and display
    // name, library name and alias), as note fragments; none when it names
    // each one way.  Taken before the other notes are written (their words
    // are not the page's), written after them.
    std::vector<std::string> namesNoteLines();
    // The names note's watch of the page (rptPageNames.h): begun with a
    // report file of this object's own.
    void watchPageNames();
    bool legendOpen() const { return m_reportFile && !isTextCode(); }
    // heading: a note fragment.
    void legendHeading(const std::string& heading, bool newline);
    void legendTableStart(const char* width);  // width null: centred
    void legendTableEnd();
    void legendCell(const std::string& label, const char* colour, int width);
    void legendCell(const std::string& label, const char* colour, const char* width);
    // Size unit of the size cells, as a size-formatter unit (0, 2 or 3).
    int sizeCellUnit() const;
    // The job's event list (the event lookup); empty when none is found.
    htmlMarkup eventListText(int jobIdHigh, int jobIdLow);

public:
    // ---- members: remote-request state ---------------------------------------------
    int64_t m_remoteRequestId = 0;
    int64_t m_remoteMessageNo = 0;
    std::string m_endUserSecurityName;
    std::string m_remoteLibName;
    std::string m_remoteLibName2;
    int32_t m_remoteCallMode = 0;
    int32_t m_remoteCallFlag = 0;
    std::shared_ptr<CYvNetwork> m_network;
    struct TransferData {
        size_t totalSize = 0;
        size_t usableLength = 0;
        char* buffer = nullptr;
    };
    TransferData m_sendData;
    TransferData m_receiveData;
    std::vector<char> m_sendBufferStore;
    std::vector<char> m_receiveBufferStore;
    char* m_sendBuffer = nullptr;
    char* m_receiveBuffer = nullptr;
    CNMessageBase* m_remoteRequest = nullptr;
    CNMessageBase* m_remoteReply = nullptr;

    // ---- members: identity, delivery and logging ---------------------------------------
    long m_emailType = 0;
    bool m_delimiterBlank = false;
    bool m_includeSkippedInNoRun = false;
    EvEvent m_event;
    FILE* m_reportFile = nullptr;
    FILE* m_reportHeaderFile = nullptr;
    long m_reportType = 0;
    long m_userId = 0;
    long m_locId = 0;
    long m_lcid = 0;
    int32_t m_kbLinkCounter = 0;
    long m_jobId = 0;
    long m_scheduleOwnerId = -1;
    bool m_endUserSecurity = false;
    long m_format = 1;
    const char* m_lineBreak = "<BR>";
    const char* m_listMark = "<LI>";
    std::string m_delimiter;  // owned copy: "", "\t", "," or the caller's text
    // Whether m_delimiter was given by the options (setTextDelim), not the
    // text formats' default: only a given "," makes a byte-order mark.
    bool m_delimiterGiven = false;
    const char* m_fileExtension = ".html";
    std::string m_offsiteCustomerId;  // at most 7 characters
    long m_reportTitleId = 0;
    char m_reportName[100] = {0};
    std::string m_reportTitle;
    bool m_reportTitleBuilt = false;
    std::string m_attachmentName;
    std::string m_schedName;
    std::string m_reportDir;
    time_t m_reportTime = 0;
    mutable time_t m_dataTime = 0;
    mutable bool m_dataTimeRead = false;
    std::string m_reportNameTime;  // "" names by m_reportTime
    std::shared_ptr<genRptXMLBase> m_xmlWriter;
    std::string m_reportFileName;
    std::string m_reportHeaderFileName;
    bool m_isXml = false;
    long m_totalItems = 0;
    bool m_isCompressed = false;
    bool m_isImmediate = false;
    long m_taskId = 0;
    long m_subTaskId = 0;
    long m_ownerId = 0;
    std::string m_unsubscribeUrl;
    std::string m_embeddedFileName;
    std::string m_unsubscribeUrlWithEmail;
    std::string m_templateMailFailureString;

    // ---- members: criteria, options and formatting state -------------------------------
    time_t m_fromTime = 0;
    time_t m_toTime = 0;
    uint64_t m_flags = 0;
    std::vector<uint64_t> m_clientIds;
    bool m_jobIdFilter = false;
    std::string m_dateFormat;
    std::string m_timeFormat;
    bool m_dateTimeFormatLoaded = false;
    bool m_useClientDisplayName = true;
    genRepStatus m_retStatus = GEN_REP_SUCCESS;
    bool m_writeFailed = false;
    bool m_databaseFailed = false;
    bool m_userRefused = false;  // rightsUserId met an id outside the rights' range
    std::map<std::pair<uint64_t, long long>, bool> m_entitySeen;  // userSeesNamed's answers
    std::map<std::string, bool> m_mediumSeen;  // mediumSeen's answers, by bar code
    // nameCell's numbers of the hidden entities of grouped rows, by kind and id.
    std::map<std::pair<int, long long>, int> m_hiddenNumbers;
    // canUserSeeNode's answers of this run by its eight ids (the user's
    // first): a node a report asks about for every row (an updated client,
    // an event's client) is asked once.  Only answered questions are kept;
    // cleared when a new report begins (setReportFile).
    std::map<std::array<int, 8>, bool> m_nodeSeen;
    void databaseFailed() { m_databaseFailed = true; }
    // Whether a lookup's result code says a row was read (0).  "No row"
    // (DB_NO_DATA) is false; any other code is a database error: logged
    // under fn with what was looked up, and the report is marked.
    bool lookupFound(int rc, const char* fn, const char* what);
    FILE* m_ownReportFile =
        nullptr;  // the report or section file this object opened (closed at the latest when it goes)
    std::vector<std::string> m_openedFiles;  // every report and section file this object opened
    // Opens path as the report file (m_reportFile) through the one write open.
    bool openOwnReportFile(const std::string& path, bool append = false);
    // Closes the report file; a write that failed on the way (fwrite, the
    // last flush) marks the report with a write error.
    void closeReportFile();
    // The same for a report file this object opened itself (a file handed
    // in with setRptFile stays open): the job road calls it when the report
    // is written, before it looks at the files.
    void closeOwnReportFile();
    CNMessageBase m_reportOption{12, 191};  // TMMsg::ReportOption (setReportOptions)
    int32_t m_templateType = 0;
    CNMessageBase m_jobOption{12, 262};  // TMMsg::JobOption (setReportOptions)
    std::vector<uint64_t> m_appTypeIds;
    std::vector<uint64_t> m_mediaAgentIds;
    std::vector<std::string> m_reviewSets;
    std::vector<std::string> m_webServers;
    int32_t m_sectionCounter = 0;
    int32_t m_timeZoneClientId = 0;
    std::string m_timeZoneName;
    long m_parentType = 0;
    std::string m_singleFieldDelimiter;  // at most 128 characters; first one used
    bool m_delimRegExists = false;
    std::map<std::string, int32_t> m_regFlags;
    // Writer balance: tables opened and not yet closed, and the kind of row
    // left open (0 none, 1 "<tr>", 2 a spanning row written in pieces).
    int m_openTables = 0;
    int m_openRowKind = 0;
    std::vector<int> m_outerRowKinds;  // row state of each enclosing table
    // Extra note in mark-up form while insertNotes(long, const htmlMarkup&) runs.
    const htmlMarkup* m_extraNoteMarkup = nullptr;
    // While the notes of a delimited-text report are written, their bytes
    // are gathered here so that each note line becomes one field.
    std::string* m_noteCapture = nullptr;
    // Row group being held back (see beginRowGroup).
    struct RowGroup {
        int rows = 0;
        RptHeldOutput held;
        size_t namesMark = 0;  // the names shown before the group (a group without rows drops its own)
    };
    std::vector<RowGroup> m_rowGroups;
    size_t m_heldBytesInMemory = RptHeldOutput::kInMemory;
    // The names of two-named objects this page shows (rptPageNames.h): this
    // object's own, or its host's while it writes into the host's file as a
    // guest (lendOutputTo).  Every data value the writer puts on the page is
    // recorded (recordShown).
    RptPageNames m_ownPageNames;
    RptPageNames* m_pageNames = &m_ownPageNames;
    void recordShown(const char* value, size_t length) { m_pageNames->record(value, length); }
    void recordShown(const char* value) {
        if (value) m_pageNames->record(value, std::strlen(value));
    }
    void recordShown(const std::string& value) { m_pageNames->record(value); }
    void recordShown(const htmlMarkup& content) { m_pageNames->record(content.shownText()); }
    // A data value on its way onto the page, recorded as shown.
    const char* shown(const char* value) {
        recordShown(value);
        return value;
    }
    const std::string& shown(const std::string& value) {
        recordShown(value);
        return value;
    }
    const htmlMarkup& shown(const htmlMarkup& content) {
        recordShown(content);
        return content;
    }
    // Output held back and then dropped takes the names it showed with it:
    // the mark before it, and the drop (a held section with nothing to show).
    size_t shownNamesMark() const { return m_pageNames->mark(); }
    void dropShownNamesSince(size_t mark) { m_pageNames->dropSince(mark); }

    // ==== Additions by other areas go below, each in its own commented block ====

    // ==== Value and time text ===============================================
    // Sizes, counts, throughput, labels (genRptValueText.cpp), dates, times
    // and durations (genRptTimeText.cpp), time zones (genRptTimeZone.cpp),
    // schedule patterns and calendars (genRptSchedText.cpp) and the text
    // tools (genRptTextTools.cpp).  The logic lives in rptValueText.h; the
    // database lookups in rptValueLookups.h.  State used: m_locId, m_lcid,
    // m_format, m_listMark, m_jobId, m_sectionCounter (block counter of the
    // collapsible labels), m_dateFormat / m_timeFormat /
    // m_dateTimeFormatLoaded, m_timeZoneClientId / m_timeZoneName.
    // Buffer forms write at most 1,024 bytes (catMsgs 2,047) and never cut a
    // UTF-8 character; callers give buffers of at least that size.
public:
    char* getSizeStr(char* buffer, long long bytes, int unit);
    char* getThroughputInGB(char* buffer, long long bytes, int seconds);
    char* getThroughputInMB(char* buffer, long long bytes, int seconds);
    char* getNumStr(char* buffer, long long value);
    char* getNumStr(char* buffer, long value);
    char* getNumStr(char* buffer, int value);
    char* getNumStr(char* buffer, float value);
    // Unsigned and double arguments, so that no call is ambiguous; a value
    // above the signed 64-bit range is not available.
    char* getNumStr(char* buffer, unsigned int value) { return getNumStr(buffer, static_cast<long long>(value)); }
    char* getNumStr(char* buffer, unsigned long value) { return getNumStr(buffer, static_cast<long long>(value)); }
    char* getNumStr(char* buffer, unsigned long long value) { return getNumStr(buffer, static_cast<long long>(value)); }
    char* getNumStr(char* buffer, double value) { return getNumStr(buffer, static_cast<float>(value)); }
    char* getSubtitledStr(char* buffer, const char* caption, bool skipInText, bool collapsible);
    char* getSubtitledStr(char* buffer, unsigned int captionId, bool skipInText, bool collapsible);
    const char* getNAStr(std::string& text);

    char* GetLocYvTime(long time, char* buffer);
    char* GetLocYvTimeBig(long long time, char* buffer);
    char* GetUtcYvTime(long time, char* buffer);
    char* GetUtcYvTimeBig(long long time, char* buffer);
    char* getTimeStr(char* buffer, long time);
    char* getTimeStrBig(char* buffer, long long time);
    // getTimeStrBig's text assigned to out, without the copy through a buffer.
    void assignTimeStrBig(std::string& out, long long time);
    char* getUTCTimeStr(char* buffer, long time);
    char* getUTCTimeStrBig(char* buffer, long long time);
    char* getDate(long time, char* buffer);
    char* getDurationStr(char* buffer, long long seconds);
    char* RptFormatDateTime(const struct tm* t, char* buffer);
    int GetCustomDateFormat(const _SYSTEMTIME* t, const char* pattern, char* buffer, int size);
    int GetCustomTimeFormat(const _SYSTEMTIME* t, const char* pattern, char* buffer, int size);
    void setReportDateTimeFormat();
    // The date-time choice of the report's common options (mode, isSet
    // index 19 / tag 25; date pattern 20/26; time pattern 21/30).  Read from
    // the report option message when the patterns are loaded, unless a
    // caller hands it over here first.
    void setDateTimeOptions(const rptvt::DateTimeOptions& options) {
        m_dateTimeOptions = options;
        m_dateTimeOptionsGiven = true;
    }
    static rptvt::DateTimeOptions dateTimeOptionsFrom(const CNMessageBase& commonOptions);
    char* getWeek(char* buffer, int index);
    char* getYear(char* buffer, int index);

    long long getHiveCellTime(int offset, unsigned long long time);
    const char* getTimeZone(int clientId);
    // pattern: a TMMsg::Pattern message.
    void getTimeZoneName(const CNMessageBase* pattern, std::string& name);
    static int seperateTZ(const char* text, char* name, size_t nameSize, char* zone, size_t zoneSize);

    void getSchedulePattern(const CNMessageBase* pattern, std::string& text);
    void getSchedPattern(const CNMessageBase* pattern, unsigned long long startTime, std::string& text);
    bool getCalendarName(unsigned long long calendarId, std::string& name);
    bool getCalendarBySchedId(unsigned long long scheduleId, std::string& name);
    // The fields of a TMMsg::Pattern message that the pattern texts read.
    static rptvt::SchedPatternFields schedPatternFields(const CNMessageBase& pattern);

    static int weedOutSpace(const char* source, char* destination);
    static int weedOutInvalidPath(const char* source, char* destination);
    static bool isAsciiStr(const char* text);
    static int weedOutPrecedingSpace(const char* source, char* destination, int size);
    static int weedOutAppSymbol(const char* source, char* destination);
    static int weedOutMBSymbol(std::string entry, char* destination);
    static int weedOutDocSymbol(std::string entry, char* destination);
    static int weedOutSymbol(std::string entry, char* destination);
    static int weedOutPath(char* text, char c);
    static int weedOutPath(std::string& text, char c);
    // The char* forms take the buffer's size in bytes.
    static void shouldIAddAnd(char* buffer, size_t size);
    static void shouldIAddOr(char* buffer, size_t size);
    static void shouldIAddComma(char* buffer, size_t size);
    static void shouldIAddComma(std::string& text);
    static int addCommasToString(char* buffer, int size);
    char* addSymbol(char* buffer, size_t size, const char* mark);
    const char* addSymbol(std::string& text, const char* mark);
    char* addComma(char* buffer, size_t size, const char* separator);
    const char* addComma(std::string& text, const char* separator);
    static int getListString(std::vector<uint64_t> values, std::string& out, bool flag);
    static int getListString(std::list<uint64_t> values, std::string& out, bool flag);
    static void convertVec2List(std::list<uint64_t>& out, std::vector<uint64_t> values);
    char* catMsgs(char* buffer, unsigned int first, unsigned int second);
    std::string& getBulletString(std::string& text, const char* label, const char* marker);
    std::string& getBulletString(std::string& text, unsigned int labelId, const char* marker);
    static void myNewStrCpy(char*& target, const char* source);
    static void myNewSprintf(char*& target, const char* first, const char* second);
    static void replaceChr(std::string& text, char from, char to);
    static std::wstring stringReplaceAll(std::wstring text, std::wstring pattern, std::wstring replacement);

protected:
    rptvt::DateTimeOptions m_dateTimeOptions;
    bool m_dateTimeOptionsGiven = false;

public:
    // ==== end of value and time text ==========================================

    // ---- XML-form reports: head fragments and the XML-to-HTML transform ----
    // (XML reports and style sheets; defined in genRptXMLMessages.cpp and
    // genRptXMLTransform.cpp.)
public:
    // The title fragment (Rpt::Report_TitleInfo) and the details fragment
    // (Rpt::Report_Details), serialised without their XML declaration and
    // followed by a line feed, into the open report file (nothing without one).
    void insertReportTitleXml();
    void insertReportDetailsXml();
    // A line of the report (Rpt::Report_Message) with the catalogue text of
    // messageId, written as the head fragments are: an XML-form report
    // without data says so after its criteria, as its HTML form does.
    void insertReportMessageXml(uint32_t messageId = 0x230001E2);
    // A note of the report (Rpt::Report_Note) with the catalogue text of
    // messageId, written as the head fragments are.
    void insertReportNoteXml(uint32_t messageId);
    unsigned long long getTotalItems() const { return static_cast<unsigned long long>(m_totalItems); }
    // Transforms the job-summary report written in XML form at reportPath into
    // HTML at the same path with the installed style sheet (the XML stays
    // beside it under its ".xml" name).  False when the rename or the
    // transform fails; true when no style sheet is installed.
    bool convertXmltoHtml(const char* reportPath, bool headerOnly);
    // ---- end of XML-form reports ----

    // ==== Report criteria and selection ==========================================
    // The criteria section under the header, the criteria message of plain XML
    // reports, the option tests, where-clause builders and end-user
    // visibility (genRptCriteria*.cpp, genRptFilters.cpp,
    // genRptVisibility.cpp; tables and seams in rptCriteria.h).
    //
    // Writers: `options` null means the report's own option message; `type`
    // 0 means the report's own type; `buffer` null means "write the line",
    // otherwise the writer empties *buffer and leaves its value text there
    // (the buffer mode of the XML criteria).  Values from the options, the
    // database and the catalogue are HTML-escaped where they enter an HTML
    // report and XML-escaped by the XML writer.
    // State used: m_flags (flag word), m_fromTime / m_toTime (report period),
    // m_jobIdFilter (single-job flag), m_isXml (XML-output flag), the
    // selected-id lists m_clientIds, m_appTypeIds, m_mediaAgentIds,
    // m_reviewSets and the host list m_webServers.
public:
    // Loads the flag word from the job's task (bit options of set 3),
    // replacing the previous word; 0 when the task has none.
    void loadReportFlags();
    void setReportFlags(uint64_t flags) { m_flags = flags; }
    uint64_t getReportFlags() const { return m_flags; }
    time_t getReportPeriodStart() const { return m_fromTime; }
    time_t getReportPeriodEnd() const { return m_toTime; }
    bool isSingleJob() const { return m_jobIdFilter; }
    const std::vector<uint64_t>& getSelectedClientIds() const { return m_clientIds; }
    const std::vector<uint64_t>& getSelectedAppTypeIds() const { return m_appTypeIds; }
    const std::vector<uint64_t>& getSelectedMediaAgentIds() const { return m_mediaAgentIds; }
    const std::vector<std::string>& getSelectedReviewSets() const { return m_reviewSets; }
    const std::vector<std::string>& getWebServerHosts() const { return m_webServers; }
    CNMessageBase& reportOptionForUpdate() { return m_reportOption; }

    // Criteria section and criteria message.  Each pass starts from empty
    // selected-id lists, so that a second pass (HTML and XML criteria of one
    // report, an embedded section) does not add its ids to the first's.
    void insertReportCriteriaXml();
    // The single criteria line: marker, label, blank, value, line break (to
    // the report file only; appended to *buffer in buffer mode).
    void insertReportFlagOption(uint32_t labelId, uint32_t valueId, std::string* buffer, const char* valueText);
    // The per-type option lines.
    void insertReportFlagOption(uint64_t flags, std::string* buffer, long type);
    // Report period from the time range of the options (relative or absolute).
    void setReportPeriod(const CNMessageBase& options);

    // Flag-word writers.
    void insertBkpLevel(uint64_t flags, unsigned long type, std::string* buffer);
    void insertJobOpType(uint64_t flags, unsigned long type, std::string* buffer);
    void insertJobType(uint64_t flags, unsigned long type, std::string* buffer);
    void insertSortBy(uint64_t flags, unsigned long type, std::string* buffer);
    void insertJobPruneDetail(uint64_t flags, unsigned long type, std::string* buffer);
    void insertMediaLocation(uint64_t flags, unsigned long type, std::string* buffer);
    void insertMediaIncludeOpt(uint64_t flags, unsigned long type, std::string* buffer);
    void insertMediaStatus(uint64_t flags, unsigned long type, std::string* buffer);
    void insertSchedTaskOptions(uint64_t flags, unsigned long type, std::string* buffer);
    void insertPlaybackLevel(long level, unsigned long type, std::string* buffer);
    void insertSearchString(const char* text, unsigned long type, std::string* buffer);
    void insertTimeOpt(uint64_t flags, unsigned long type, std::string* buffer);
    void insertVTJobStatus(uint64_t flags, unsigned long type, std::string* buffer);
    void insertRecipient(std::vector<uint64_t> userIds, std::string* buffer);

    // Include list and retention, unit and group-by lines.
    void insertIncludeList(uint64_t flags, unsigned long type, std::string* buffer);
    void insertGroupBy(uint64_t flags, unsigned long type, std::string* buffer);
    // Stores the family's default group-by code in the report options when
    // they hold none (the criteria line shows it, the report groups by it,
    // the stored selection orders the rows by it); type 0 is the report's.
    void applyDefaultGroupBy(unsigned long type = 0);
    void setGroupByFlag();
    void insertRetentionJobs(uint64_t flags, unsigned long type, std::string* buffer);
    void insertSizeUnit(uint64_t flags, unsigned long type, std::string* buffer);
    void insertThroughputUnit(uint64_t flags, unsigned long type, std::string* buffer);
    void insertRecordDirector(uint64_t flags, unsigned long type, std::string* buffer);
    int insertRptCopyLocation(const char* location, unsigned long type, std::string* buffer);
    void insertEndUserSecurity(std::string* buffer);
    void insertUserOrGroupName(std::string* buffer);
    void insertUpdCache(uint64_t flags, unsigned long type, std::string* buffer);

    // Job, agent and client lines (they fill the selected-id lists).
    void insertJobId(CNMessageBase* options, std::string* buffer);
    void insertJobStatus(CNMessageBase* options, std::string* buffer);
    void insertAppTypeName(CNMessageBase* options, std::string* buffer);
    void insertSubclientName(CNMessageBase* options, std::string* buffer);
    void insertClientName(CNMessageBase* options, std::string* buffer);
    void insertMAName(CNMessageBase* options, std::string* buffer);
    void insertReviewSet(CNMessageBase* options, std::string* buffer);
    void insertSubClientDescription(CNMessageBase* options, std::string* buffer);
    void insertJobDescription(const CNMessageBase* jobOptions, std::string* buffer);
    void insertViewPerfJobsOnly(CNMessageBase* options, std::string* buffer);
    void insertViewJobsWithFailedItemsOnlyStatus(CNMessageBase options);
    int isExternalClientGroup(CNMessageBase* options);

    // Storage, media, export and log-monitoring lines.
    void insertWebServer(CNMessageBase* options, std::string* buffer);
    void insertLibrary(int libraryKind, CNMessageBase* options, unsigned long type, std::string* buffer);
    void insertExportLocation(CNMessageBase* options, std::string* buffer, bool secondList);
    void insertScratchPool(CNMessageBase* options, std::string* buffer);
    void insertVarnokTrackingOpt(CNMessageBase* options, std::string* buffer);
    void insertTrackingPolicy(CNMessageBase* options, std::string* buffer);
    void insertStoragePolicyNCopy(CNMessageBase* options, std::string* buffer);
    void insertStoragePolicy(CNMessageBase* options, std::string* buffer);
    void insertLogMonitoringCriteria(CNMessageBase* options, std::string* buffer);

    // Time period, size-change, locale and template lines.
    void insertTimePeriod(CNMessageBase* options, std::string* buffer);
    void insertRelativeTime(CNMessageBase* range, long periodStyle, std::string* buffer);
    void insertAbsoluteTime(const CNMessageBase* range, long periodStyle, std::string* buffer);
    const char* getRelativeTime(CNMessageBase* range, std::string* buffer);
    const char* getTimeZone(const CNMessageBase* range, std::string* buffer);
    const char* getFromTime(const CNMessageBase* range, std::string* buffer);
    const char* getToTime(const CNMessageBase* range, std::string* buffer);
    void insertSizeChangeOpt(CNMessageBase* options, std::string* buffer);
    void insertLocale(unsigned int localeId, std::string* buffer);
    void insertTemplateType(std::string* buffer);

    // Option tests and where-clause builders.  Builders assign their
    // fragment to `where` (never append) and leave it untouched on false.
    bool isOptionSelected(uint64_t headerId, int64_t flags) const;
    bool filterRunningJobs(int64_t flags, int state) const;
    bool needStatusWhere(int64_t flags, std::string& where, bool* first, bool* second, bool* third) const;
    bool needAppTypeWhere(int64_t maskA, int64_t maskB, std::string& where, bool useAppTypeId) const;
    bool needTimeWhere(int from, int to, std::string& where, std::string* jobWhere) const;
    bool needClientWhere(std::string& where, std::vector<uint64_t> clientIds, std::vector<uint64_t> groupIds) const;
    bool filterSchedClient(std::vector<uint64_t> clientIds, int clientId, int clientGroupId) const;
    static bool filterAppType(std::vector<uint64_t> appTypes, int64_t appType);
    static bool isIdInTheList(std::vector<uint64_t> ids, uint64_t id);
    static bool isIdInTheList(std::list<uint64_t> ids, uint64_t id);

    // End-user visibility: a question that cannot be answered denies.
    // answered (when given) is false when the database could not answer.
    bool canUserSeeNode(uint64_t clientId, uint64_t appTypeId, uint64_t instanceId, uint64_t backupSetId,
                        uint64_t subclientId, uint64_t entityType, uint64_t entityId, bool* answered = nullptr);
    // The ids the user may see ({0}: all).  When the database cannot answer
    // the set is empty and *ok (when given) false: the caller must deny.
    std::set<int> getAllClientIds4User(int userId, bool* ok = nullptr);
    std::set<int> getAllClientGroupIds4User(int userId, bool* ok = nullptr);
    // The report's user as the rights procedures and views take it (a
    // 32-bit id, 0 the server's own).  An id outside that range names no
    // user there and is never narrowed to another's: it is logged (once, under
    // fn) and given as -1, which no rights rule grants anything, and the
    // report is refused (userRefused()).  The job manager refuses such an id
    // before a report runs; this holds for a report run any other way.
    int rightsUserId(const char* fn);
    bool userRefused() const { return m_userRefused; }

protected:
    // Criteria line plumbing (genRptCriteria.cpp).
    // Criteria bullet with a label: label text followed directly by value.
    void critBullet(uint32_t labelId, const std::string& value, std::string* buffer);
    // One whole criteria line (the one-argument bullet).
    void critWholeLine(const std::string& text);
    // Label, ": " and value as one line.
    void critColonLine(uint32_t labelId, const std::string& value);
    // Separator of buffered lines: "/" in delimited text, else "<BR>".
    const char* critBufferSeparator() const { return isTextCode() ? "/" : "<BR>"; }
    std::string critText(uint32_t messageId, std::initializer_list<std::string> args = {}) const;
    // The options report type (common options, field 1).
    static long optionsReportType(const CNMessageBase& options);
    void insertFileAnalyticsCriteria();
    // Empties the selected-id lists and the host list before a criteria pass.
    void clearSelectedLists();
    // ==== end of report criteria and selection ==================================

    // ==== Name lookups, job words, domain and environment tests, lists =========
    // Members that reports call per row (genRptNameLookups.cpp,
    // genRptJobWords.cpp, genRptDomainTests.cpp, genRptEnvTests.cpp,
    // genRptGroupLists.cpp).  Buffer forms take the buffer's size and never
    // cut a UTF-8 character; the texts are built as std::string inside.
    //
    // Database errors: a lookup that could not ask the database answers as
    // the design says (false, no row, the unchanged text), tells the caller
    // through its optional rptLookupOutcome, and is recorded here: the first
    // error of each lookup kind is logged, later ones of that kind are not,
    // and a report with any such error ends with GEN_REP_DB_ERROR after it
    // finishes (the job road applies it, see hasLookupError).
public:
    bool hasLookupError() const { return hasDatabaseError(); }
    // The kinds of lookup that failed, in name order.
    const std::set<std::string>& lookupErrorKinds() const { return m_lookupErrorKinds; }

    // Names of the management server, the domain, agents and media.
    int getHSName(std::string& name, rptLookupOutcome* outcome = nullptr);
    bool getHiveCellInfo(unsigned long long& domainId, std::string& name, char* address, int size,
                         unsigned long long requestedId = 0, rptLookupOutcome* outcome = nullptr);
    char* getAppTypeName(char* buffer, size_t size, const char* name);
    // The agent-type name as a value: without the blanks that keep an
    // abbreviation's length in the table cells ("Win FS").
    std::string appTypeValue(const char* name);
    char* getUTF8(char* buffer, int size, const wchar_t* wide);
    char* getInstanceName(char* buffer, size_t size, const char* name, unsigned long long agentType);
    char* getInstanceName(char* buffer, size_t size, const wchar_t* name, unsigned long long agentType);
    char* getBackupSetName(char* buffer, size_t size, const char* name, unsigned long long agentType);
    char* getBackupSetName(char* buffer, size_t size, const wchar_t* name, unsigned long long agentType);
    char* getStoragePolicyName(char* buffer, size_t size, const char* name);
    static char* getBarCode(char* buffer, size_t size, const char* text);

    // Job types, levels and operations.
    char* getBkpLevel(char* buffer, size_t size, unsigned long long level, unsigned long long agentType, int opType);
    bool getAdvBkpLevel(char* buffer, size_t size, unsigned long long level, unsigned long long agentType,
                        unsigned long long option, int opType);
    char* getAdminTypeName(char* buffer, size_t size, int opType);
    // subTask: TMMsg::SubTask; option: TMMsg::BackupOption; taskInfo:
    // TMMsg::TaskInfo.
    void getOpType(const CNMessageBase* subTask, std::string& text);
    void getBkpType(const CNMessageBase* option, std::string& text);
    void getAppTypeList(const CNMessageBase* taskInfo, std::string& text);
    char* getRptAdminJobTypeName(char* buffer, size_t size, int taskType);
    void getBackupJobTypeName(char* buffer, size_t size, int flags, unsigned long long agentType, bool withoutPrefix);
    void getRestoreJobTypeName(char* buffer, size_t size, unsigned long long agentType);
    static int convertMediaStatus(int status);
    static unsigned int getCompressionType(int type);
    void getEncryptionType(std::string& text, int type, int keyLength);

    // Whether an entity comes from another managed domain.  One query per
    // entity and report (none for the local domain id 2): an answer is kept
    // by the report object until its next report file is set
    // (setReportFile); a database error is never kept.  Only exactly one
    // matching row answers true.
    bool isExternalHivecellByHivecellId(int id, rptLookupOutcome* outcome = nullptr);
    bool isExternalHivecellBySPCopyId(int id, rptLookupOutcome* outcome = nullptr);
    bool isExternalHivecellBySPId(int id, rptLookupOutcome* outcome = nullptr);
    bool isExternalHivecellByClientId(int id, rptLookupOutcome* outcome = nullptr);
    bool isExternalHivecellByLibraryId(int id, rptLookupOutcome* outcome = nullptr);
    bool isExternalHivecellByDriveId(int id, rptLookupOutcome* outcome = nullptr);

    // Installation and environment.
    bool isMediaAgentInstalled(rptLookupOutcome* outcome = nullptr);
    static int getSlotNumBySlotName(const char* name);
    static int isBkpFileListSupported(int appType);
    bool shouldIUseJMTables(int first, int second, int clientId);
    // Removes a folder tree below the installation's report folder, never
    // through a link; true when it is gone or there was nothing to do.
    bool removeDir(std::string path);
    // Makes the work folder path ("<report folder>/<name>") new for this run
    // (0700; mkdir, then opened without following a link).  Anything already
    // at the name (a folder, a link, a file) is not this run's: that is a
    // file error, and the report ends with GEN_REP_FILE_ERROR.  True when
    // made; the failure is logged under tag.
    bool makeWorkFolder(const std::string& path, const char* tag);
    int isPackageInstalled(int clientId, int packageId, bool& installed);
    void addLaptopOwners(int clientId, std::string& name, rptLookupOutcome* outcome = nullptr);

    // Group and media lists.
    bool getClientGroupList(unsigned int clientId, std::string& list, rptLookupOutcome* outcome = nullptr);
    // The client groups of a client that a row names as the report's user
    // may read them: `rowGroups` (the row's own list; null reads empty)
    // where he may see the client or the row names none (id 0 or below);
    // for a client he may not see (whose procedure left its groups out) the
    // groups he may see by name (", " between them), then, where the client
    // is in any other, hiddenNameText() once; empty for no group.  A lookup
    // that fails ends the report with 3 (logged under `fn`) and reads hidden.
    std::string clientGroupsAsSeen(long long clientId, const char* rowGroups, const char* fn);
    bool getAGList(std::vector<unsigned long long>& ids);
    void getERMedia(const wchar_t* text, std::string& media);
    void getPruneMedia(int jobIdHigh, int jobIdLow, std::string& media, rptLookupOutcome* outcome = nullptr);

protected:
    // Records a database error of a lookup kind: logs the line (fn, text)
    // the first time the kind fails in this report and sets *outcome.
    void noteLookupError(const char* kind, const char* fn, const std::string& text,
                         rptLookupOutcome* outcome = nullptr);
    // The answer of a yes/no lookup from its query's result: the answer
    // when rc is 0, else false with the error recorded under kind.
    bool lookupAnswer(int rc, bool answer, const char* kind, const char* fn, rptLookupOutcome* outcome);
    // The report folder of the installation ("<software directory>/Reports").
    static std::string installationReportFolder();
    // The other-domain answers of this report, by kind of entity and id.
    enum class OtherDomainKind { Domain, StoragePolicyCopy, StoragePolicy, Client, Library, Drive, Count };
    std::array<std::unordered_map<int, bool>, static_cast<size_t>(OtherDomainKind::Count)> m_otherDomainAnswers;
    bool otherDomain(OtherDomainKind kind, int id, int (*ask)(int, bool&), const char* what, const char* fn,
                     rptLookupOutcome* outcome);

private:
    std::set<std::string> m_lookupErrorKinds;
    // ==== end of name lookups, job words, domain and environment tests, lists ====
    // ==== Job-history selection and shared job-history reads ====================
    // (genRptJobHistory.cpp.)  The SQLite bodies of the history procedures
    // read the report job's selection from the tables RptJobSelection and
    // RptJobSelectionIds; on the management database the procedures read the
    // job's options themselves.
public:
    // Writes the selection of this report job (period, flag word, group-by
    // code, job status bits, single job; selected clients, client groups and
    // agent types) from the report options, replacing the job's rows in one
    // transaction.  Under end-user security only the clients the schedule
    // owner may see are stored, as client ids.  Does nothing (0) unless the
    // database is SQLite (native or through ODBC), or when the report's
    // bodies do not read it (readsJobSelection).  0, or the database code of
    // the failed write or visibility question.
    int storeJobSelection();
    // Whether the SQLite bodies of this report kind read the job's selection
    // (RptJobSelection); a kind whose bodies never do says no, and its jobs
    // write nothing before the report.
    virtual bool readsJobSelection() const { return true; }
    // Whether everything this kind shows follows the client selection of its
    // options, so that a client owner's copy (the selection narrowed to the
    // owner's clients) shows the owner's clients alone.  A kind that does not
    // say so shows a client owner none of its data: notForOwnersClients().
    virtual bool narrowsToSelectedClients() const { return false; }
    // The page of a client owner's report of a kind that cannot be narrowed
    // to the owner's clients: header and criteria, the line that says so, the
    // notes; no data.  GEN_REP_NO_DATA, or GEN_REP_FILE_ERROR when the page
    // could not be written whole.
    int32_t notForOwnersClients();
    static constexpr uint32_t kNotForOwnersClientsId = 0x23001239;
    // Removes the rows storeJobSelection wrote for report job jobId (the
    // selection lives as long as its report run); 0 or the database code.
    static int removeJobSelection(long long jobId);

    // The report job's id as the 32-bit input of the procedures that read its
    // job selection (family names them in the log line).  An id above
    // 2^31-1 is refused, never cut (cut, it names another report job's
    // selection): false, with an error line in the log.
    bool selectionJobId(const char* fn, const char* family, int& id) const;
    // Whether the report reads its job selection through procedures that take
    // the job id as 32 bits.  Every report kind does unless its class says
    // otherwise, so the check below holds for a new kind without a line of
    // its own.
    virtual bool readsJobSelectionBy32BitId() const { return true; }
    // Asked by the manager before the report writes anything:
    // GEN_REP_SUCCESS, or GEN_REP_FAILURE when readsJobSelectionBy32BitId()
    // and the job id does not fit (selectionJobId).
    int checkSelectionJobId() const;
    // The selection as storeJobSelection writes it (also for tests).
    struct JobSelection {
        long long fromTime = 0;
        long long toTime = 0;
        uint64_t flags = 0;
        int groupBy = 0;
        long long jobStatusBits = 0;
        long long singleJob = 0;
        // The report's user: the bodies that show per-user data show what
        // this user may see (0: everything).
        long long userId = 0;
        std::vector<long long> clientIds, clientGroupIds, appTypeIds;
        // Storage policies and storage-policy copies (none: every one).
        std::vector<long long> storagePolicyIds, storagePolicyCopyIds;
        // Libraries of the media reports (kind 6; none: every one).
        std::vector<long long> libraryIds;
        // Media agents (kind 7; none: every one).
        std::vector<long long> mediaAgentIds;
        // False when end-user security applies and the clients the schedule
        // owner may see could not be read (the selection then shows nothing).
        bool complete = true;
    };
    JobSelection jobSelectionFromOptions();

    // The destinations of a snapshot job's volumes: "client:device" per row
    // of KRJobVolumeHistory whose destination client the report's user may
    // see (canUserSeeNode; a check that cannot be answered counts as not
    // seen and ends the report with 3), in table order.  The volumes whose
    // client the user may not see give one entry, hiddenNameText(), where
    // the first of them stands.  Returns the read's database code (0 when it
    // ended normally) and its text in `error`; the volumes read before an
    // error stay in `texts`.
    int readSnapDestinations(int jobId, int hiveCellId, std::vector<std::string>& texts, std::string& error);
    // The words a cell shows in place of a name that the report's user may
    // not see (a storage policy, a snapshot destination), so that the cell
    // does not read as missing data; never the name itself.
    std::string hiddenNameText() const;
    // A row field of `size` bytes that holds a name the report's user may
    // not see: the name gives way to hiddenNameText(); an empty field (no
    // name at all) stays empty, so that absence still reads as absence.
    void hideNameIn(char* field, size_t size) const;
    // Entity types of a visibility question (canUserSeeNode) for a name a
    // procedure leaves empty when the report's user may not see it.
    static constexpr uint64_t kMediaAgentEntity = 3;
    static constexpr uint64_t kLibraryEntity = 2049;
    static constexpr uint64_t kStoragePolicyEntity = 2231;
    // Whether the report's user may see the client (canUserSeeNode; an id of
    // 0 or below names none and is seen).  A check that cannot be answered
    // denies and ends the report with 3 after it finishes (noteLookupError,
    // logged once per report under `fn`).
    bool userSeesClient(long long clientId, const char* fn);
    // Whether the report's user may see the entity of a visibility question
    // (canUserSeeNode with no node: kMediaAgentEntity, kLibraryEntity,
    // kStoragePolicyEntity, kClientGroupEntity, or kDomainEntity with id 2,
    // the whole domain), by an id above 0; user 0 sees everything.  Asked
    // once per entity and report (userSeesNamed shares the answers); a
    // question that cannot be answered denies and ends the report with 3.
    bool userSeesEntity(uint64_t entityType, long long id);
    static constexpr uint64_t kClientGroupEntity = 28;
    static constexpr uint64_t kDomainEntity = 2018;
    bool userSeesDomain() { return userSeesEntity(kDomainEntity, 2); }
    // The media (or drives) of a job its user may see, by the media rule:
    // a medium of a library or a copy's storage policy he may not see (an
    // id of 0: none, seen) gives way to one hiddenNameText() where the
    // first such stands; `names` and `places` as YVMMDBInfoForRpt gives them.
    std::vector<std::string> mediaSeen(const std::vector<std::string>& names, const std::vector<MediaPlace>& places);
    // The media rule at one place: its library and its storage policy.
    bool mediumPlaceSeen(const MediaPlace& place);
    // The cell of a medium a row names with its place: its bar code, or
    // hiddenNameText() where the user may not see it (mediumPlaceSeen).
    std::string mediumNameAsSeen(const std::string& barCode, const MediaPlace& place);
    // Whether the user may see the medium of a bar code, by the media rule at
    // every place of it (rptMediumPlaces: each medium of that bar code, by
    // its library and its copy's storage policy); a bar code of no medium
    // known is seen.  A lookup that fails denies and ends the report with 3
    // (logged once under `fn`).
    bool mediumSeen(const std::string& barCode, const char* fn);
    // A list of media bar codes joined by `sep` (a restore's or an
    // administrative job's media) as its user may read it: each medium by
    // mediumSeen, the hidden ones giving way to one hiddenNameText() where
    // the first of them stands.
    std::string mediaListAsSeen(const std::string& list, const char* fn, const std::string& sep = ", ");
    std::vector<std::string> mediaNamesAsSeen(const std::vector<std::string>& names, const char* fn);
    // A text that names media in brackets ("... started new medium
    // [TP0003L6].", an event's message) with each bracketed bar code the
    // user may not see (mediumSeen) in place of hiddenNameText().
    std::string mediaInTextAsSeen(const std::string& text, const char* fn);
    // Whether the user may read the row of a client that a software download
    // or install updated (JMMorvaneUpdateStatus): by the client rule
    // (userSeesClient); a row without a client id (0 or below) names a
    // machine that is no client of the domain, the user's to read only with
    // the right on the whole domain, as the rows of the log-monitoring table.
    bool userSeesUpdatedClient(long long clientId, const char* fn);
    // What a report names by id outside its rows (the criteria, a job's
    // options) and the rule each goes by: a client by the client rule, a
    // media agent as a media agent or as a client (the job names its media
    // agent by the client's name), a client group, library or storage
    // policy by its own entity, a storage policy copy by its policy (read by
    // the copy's id; a copy that cannot be read is not seen); a subclient by
    // its client, a backup set, instance or agent type by the clients that
    // have it (the client tree of canUserSeeNode); a user or user group by
    // the owners' rule (view rpt_cs_user_owner: the user himself, his
    // groups, one without associations or with one on something he may
    // see).
    enum class NamedKind {
        Client,
        MediaAgent,
        ClientGroup,
        Library,
        StoragePolicy,
        Copy,
        Subclient,
        BackupSet,
        Instance,
        AgentType,
        User,
        UserGroup
    };
    // Whether the report's user may read the name of that entity (an id of
    // 0 or below names none and is seen); a question that cannot be
    // answered denies and ends the report with 3 (logged under `fn`).
    bool userSeesNamed(NamedKind kind, long long id, const char* fn);
    // userSeesNamed of a subclient, backup set, instance or agent type
    // (canUserSeeNode with that level alone), and of a user (`user`) or user
    // group (rptcfg::userSeesOwner); asked once per entity and report.
    bool userSeesTreeNode(NamedKind kind, long long id, const char* fn);
    bool userSeesOwner(bool user, long long id, const char* fn);
    // A user named by login in a row (the user who started a job) as the
    // report's user may read it: by the owners' rule, as the job's options
    // name one (userSeesNamed(User)); a login of no user of the domain stays
    // as it is; one he may not see reads hiddenNameText().  A lookup that
    // fails denies and ends the report with 3 (logged under `fn`).
    std::string userLoginAsSeen(const char* login, const char* fn);
    // ---- name cells: the one road of a cell that names an entity ----
    // The words a cell shows for an entity of `kind` named by `id` and the
    // `name` read with it (empty where a procedure left out the name of
    // what the user may not see), in every format:
    //  - no entity (id 0 or below): the not-available text;
    //  - an entity whose row no longer exists (kNameGone: the caller read
    //    the id but found no row of it): the kind's own words, "Deleted
    //    media agent" and the like, whoever reads (there is no name to hide);
    //  - an entity the user may see (userSeesNamed): its name, or the
    //    not-available text for an empty one;
    //  - otherwise hiddenNameText(), never the name: a copy with its kind
    //    ("Hidden from this user (secondary copy 2)"); with kNameGrouped
    //    (the cell names a group of rows) every other kind numbered
    //    "Hidden from this user (1)", "(2)" ... by the order in which the
    //    report first meets each hidden entity of the kind, the same number
    //    wherever the report names it again, so that two hidden groups stay
    //    apart without giving away an id.
    // A question that cannot be answered hides and ends the report with 3
    // (logged once under `fn`).
    enum NameCellFlags : unsigned { kNameGrouped = 1, kNameGone = 2 };
    // The `id` of an entity that a row names without its id: only user 0,
    // who sees everything, sees it.
    static constexpr long long kUnnamedEntity = 0x7FFFFFFFFFFFFFFFLL;
    std::string nameCell(NamedKind kind, long long id, const std::string& name, const char* fn, unsigned flags = 0);
    // nameCell as a getter's cell (rptColumnTable.h): no entity, or one the
    // user may see without a name, is a missing value, which the writer
    // shows as the row's missing cell (the not-available text, or an empty
    // cell and field in a row whose missing cells are empty).
    RptCell nameValue(NamedKind kind, long long id, const std::string& name, const char* fn, unsigned flags = 0);
    // The words of a deleted entity of the kind (nameCell with kNameGone).
    std::string goneNameText(NamedKind kind) const;
    // nameCell of the entity that keys a group of rows (kNameGrouped).
    std::string groupNameCell(NamedKind kind, long long id, const char* name) {
        return nameCell(kind, id, name ? name : "", "genReportBase::groupNameCell", kNameGrouped);
    }
    // The destinations of readSnapDestinations separated by "<BR>" in HTML
    // and ", " otherwise.  Job id 0 or below runs no query.  On a database
    // error the text read so far stays, the error is logged once per report
    // and the report ends with 3 after it finishes (noteLookupError) and the
    // database code is returned; otherwise 0.
    int getSnapDestinationText(int jobId, int hiveCellId, std::string& text);
    // Jobs and throughput of one entity from RptGetJobCompletionRate run
    // with the eight inputs: the row whose o_id1 is `id` gives text
    // 0x3D00083D with the job count and the bytes in GB ("%.3f"); no such
    // row (no job) gives the same text with 0 and 0.000; a database error
    // gives N/A (0x3D000171), is
    // logged once per report with `reader` ("genReportsDriveNLibrary" ...),
    // ends the report with 3 after it finishes (noteLookupError) and returns the database code.
    int getJobsAndThroughputText(const int (&inputs)[8], int id, const char* reader, std::string& text);

    // ==== end of job-history selection and shared job-history reads ============
    // ---- column tables (rptColumnTable.h) ----
    // The column-table walker writes through the writer above, and reads the
    // caption texts and the format as the writer does.
    friend class RptColumnWriter;
    // ---- job options of a cell (genRptJobOptions.h) records its read errors ----
    friend class RptJobOptionsAccess;
    // ==== writer hot path (genRptPrivate.cpp, genRptCells.cpp) ====================
    // The common cells and fields are composed in one reused row buffer and
    // written with one writeRaw; the bytes are those of the general forms.
protected:
    // Flushes the report file (ends of tables, sections); a failed flush is a
    // write error of the report.
    void flushReport();

    // A run of cells written again in later rows: the bytes the run added to
    // the row in progress, taken after it from a mark made before it, are
    // added to a later row as they are.  rowBytesSince is false (no bytes)
    // when the row went out to the file or was dropped in between.
    struct RowMark {
        size_t at = 0;
        unsigned long long rowsOut = 0;
    };
    RowMark rowMark() const { return RowMark{m_row.size(), m_rowsOut}; }
    bool rowBytesSince(const RowMark& mark, std::string& bytes) const;
    void appendRowBytes(const std::string& bytes) { m_row.append(bytes.data(), bytes.size()); }

    // ---- streamed full-width rows (genRptStreamedRow.cpp) ----
    // A row of one cell across `columns` columns whose mark-up the report
    // writes piece by piece while it reads what the cell lists (a storage
    // policy's subclients: tens of thousands of lines), with the bytes that
    // insertData of the whole mark-up in such a row writes.  On an HTML page
    // the pieces go into the row in progress as they come, escaped once:
    // the cell is never held as mark-up of its own, nor copied.  Elsewhere
    // (a single column, a report whose cells turn line feeds into breaks,
    // the XML document) they are gathered and written as one cell at the
    // end.  A cell that ends empty leaves no row.  The content keeps its
    // list items inside lists of its own.  Nothing else is written to the
    // page between begin and end.
    struct StreamMark {
        size_t bytes = 0;   // of the row in progress, or pieces gathered
        size_t names = 0;   // the page's shown names
    };
    void beginStreamedRow(const char* colour, const char* align, int columns);
    // The report's own mark-up, and data (escaped).
    void streamRaw(const std::string& fragment);
    void streamText(const char* data, size_t length);
    void streamText(const std::string& data) { streamText(data.data(), data.size()); }
    // Composed mark-up as it is.
    void streamMarkup(const htmlMarkup& content);
    // What was streamed so far; dropStreamedSince takes back what came
    // after a mark (a list whose read failed), with the names it showed.
    StreamMark streamMark() const;
    void dropStreamedSince(const StreamMark& mark);
    void endStreamedRow();
    // The same for one delimited field (a line's only field, say): its
    // text goes into the row in progress as it comes, and the end writes
    // the field as textInsertData of the whole value does (quoted, trimmed
    // or in the general form where that needs it); false when the value is
    // empty (nothing is written).
    void beginStreamedField();
    void streamFieldText(const std::string& data) { m_row.append(data.data(), data.size()); }
    size_t streamedFieldMark() const { return m_row.size(); }
    void dropStreamedFieldSince(size_t mark) {
        if (mark >= m_streamedFieldStart) m_row.truncate(mark);
    }
    bool endStreamedField();

private:
    // nameCell's decision: false for a missing value (no entity, or one seen
    // without a name), else true with the cell's words in `text`.
    bool nameWords(NamedKind kind, long long id, const std::string& name, const char* fn, unsigned flags,
                   std::string& text);
    // The words of an entity the user may not see (nameCell's last case).
    std::string hiddenWords(NamedKind kind, long long id, const char* fn, unsigned flags);
    struct StreamedRow {
        bool open = false;
        bool direct = false;      // into the row in progress
        size_t rowStart = 0;      // where the row began in m_row
        size_t cellStart = 0;     // where the cell's content begins
        unsigned long long rowsOut = 0;
        const char* colour = nullptr;
        const char* align = nullptr;
        int columns = 0;
        std::vector<htmlMarkup> pieces;  // gathered
    };
    StreamedRow m_streamed;
    size_t m_streamedFieldStart = 0;
    // Whether fastTextField writes the value (not empty) as its bytes are:
    // no end to trim, nothing to quote or break, no link of the report's.
    bool fieldCopiedAsItIs(const char* value, size_t length) const;
    // htmlInsertData's spanning cell up to its content, into the row.
    void htmlSpanningCellOpening(const char* colour, const char* align, int columns, int rows, bool header,
                                 const char* style);
    bool cellLineFeedsBecomeBreaks() const;

    struct EscapedAttr {
        std::string raw;
        std::string escaped;
        bool set = false;
    };
    // An attribute value (colour, alignment) escaped once and reused while
    // the following cells carry the same value.
    const std::string& escapedAttr(EscapedAttr& memo, const char* value);
    // The not-available text of the report's locale, looked up once.
    const std::string& notAvailableText();
    // The plain data cell of HTML and the plain field of delimited text
    // written from the row buffer; false when the value needs the general
    // form.
    bool fastHtmlCell(const char* text, const char* colour, const char* align);
    bool fastHtmlCell(const char* value, size_t length, const char* colour, const char* align);
    // fastHtmlCell of a count of zero or more: its digits, grouped by
    // thousands but in format 2, written into the row (nothing to escape,
    // no run too long).
    bool fastHtmlCountCell(long long value, const char* colour, const char* align);
    // The plain HTML cell of composed mark-up (one column, one row, no bold,
    // anchor, link or style).
    bool fastHtmlCell(const htmlMarkup& content, const char* colour, const char* align);
    bool fastTextField(const char* text, bool last) {
        const char* value = text ? text : "";
        return fastTextField(value, std::strlen(value), last);
    }
    bool fastTextField(const char* value, size_t length, bool last);
    // textInsertData for a value fastTextField leaves to the general form.
    void textInsertDataInGeneralForm(const char* text, bool last);
    // insertData's HTML cell.
    void insertHtmlData(const char* text, const char* colour, const char* align, int columns, int rows, bool bold,
                        bool anchor, const char* style);
    // A count's digits (with commas when grouped) as a delimited field, when
    // nothing in them needs quoting (the general field writer otherwise).
    bool fastDigitsField(const char* digits, size_t length, bool grouped);
    // A count of zero or more in format 2 (plain digits) straight into the
    // row, when the delimiter is not a digit.
    bool fastPlainCount(long long value) {
        if (m_xmlWriter || m_delimiter.size() != 1 || value < 0) return false;
        const char delimiter = m_delimiter[0];
        if (delimiter >= '0' && delimiter <= '9') return false;
        // Written in place in the row (digits composed elsewhere and copied in
        // would be read back right after their bytes were stored).
        const unsigned long long v = static_cast<unsigned long long>(value);
        const size_t digits = rptdigits::decimalDigits(v);
        char* field = m_row.tail(digits + 1);
        field[digits] = delimiter;
        rptdigits::digitsOf(field + digits, v);
        m_row.commit(digits + 1);
        return true;
    }
    // A count cell: the digits in a local buffer, straight to the field
    // writer or the plain HTML cell.
    void insertCount(long long value, const char* colour, const char* align, int columns, int rows, bool bold);
    // insertCount for what fastPlainCount and fastHtmlCountCell leave:
    // grouped digits in delimited text, HTML cells that span or are bold,
    // the not-available text.
    void insertCountInGeneralForm(long long value, const char* colour, const char* align, int columns, int rows,
                                  bool bold);

    // Writes the delimited row in progress (fields of fastTextField, kept
    // until the row ends or anything else is written).
    void flushRow();
    // Writes bytes to the report file (or the row group being collected).
    void writeOut(const char* bytes, size_t length);

    RptRowBuffer m_row;
    unsigned long long m_rowsOut = 0;  // rows written out or dropped (rowMark)
    // Delimited text: whether the last thing written was a row's end
    // (endRow), so that the next startRow has no line to end; and the last
    // two bytes written, so that a heading gets one empty line before it.
    bool m_textRowEnded = false;
    char m_outTail[2] = {'\n', '\n'};
    // A section file opened afresh that holds no line yet (its byte-order
    // mark at most): the line breaks that would set a section apart from
    // the text before it are left out.
    bool m_sectionFileStart = false;
    // Whether the report file holds text (its byte-order mark aside): the
    // line break that ends the line before a message or a table's title is
    // written only after text, so that a file without the header block
    // begins with its first line.
    bool m_fileHoldsText = false;
    // Delimited text: a line break when the file holds text, else nothing.
    const char* lineBreakAfterText() const { return m_fileHoldsText ? "\n" : ""; }
    // HTML lists: the lists the writer opened and has not ended (the
    // criteria's, startList's), and the list opened around loose items
    // (writeItems) while it is open.
    int m_writerLists = 0;
    bool m_itemListOpen = false;
    bool m_writingItems = false;
    void endItemList();
    // A colour or an alignment the openings were made for.  Up to 15 bytes
    // are kept zero-filled to 16 and compared with a given text 16 bytes at
    // a time; a longer one is kept as text and compared byte by byte.
    struct CellKey {
        alignas(16) char bytes[16] = {};
        unsigned char length = 0;  // of bytes; 16: text holds it
        std::string text;
        void assign(const char* given);
        bool is(const char* given) const;
    };
    // The openings of a plain HTML cell (with and without the division of
    // long names) and the empty cell, for a colour and an alignment as given.
    struct CellOpening {
        CellKey colour, align;
        std::string plain, division, empty;
    };
    const CellOpening& cellOpening(const char* colour, const char* align);
    const CellOpening& cellOpeningLookedUp(const char* colour, const char* align);
    std::vector<CellOpening> m_cellOpenings;
    size_t m_lastCellOpening = 0;
    // The slot used before the last one (rows often alternate between two
    // alignments or colours); past the end when there is none.
    size_t m_cellOpeningBefore = static_cast<size_t>(-1);
    EscapedAttr m_rowColourAttr;
    std::string m_notAvailable;
    long m_notAvailableLocale = -1;
    rptvt::DateTimeLayout m_timeLayout;
    // The time texts of the last minutes written (insertTimeBig,
    // GetLocYvTimeBig), in the slot of the minute's hash: the text of the
    // minute's start (its seconds are written into each copy), and, for the
    // delimiter fieldFor (0: not known), the length of the text as a plain
    // delimited field (0: it needs the general writer).  A row of five or
    // more time columns keeps their minutes apart in most rows, also where
    // they are whole days apart (a slot by minute % 16 put those together).
    struct MinuteText {
        long long minute = -1;
        std::string text;
        size_t field = 0;
        char fieldFor = 0;
    };
    static constexpr long long kMinuteTexts = 64;
    MinuteText m_minuteTexts[kMinuteTexts];
    std::string* minuteTextOf(long long time, int& slot);
    std::string* layoutMinuteTextOf(long long time, int& slot);
    void putSeconds(char* text, size_t size, int seconds) const {
        const int at = m_timeLayout.secondsAt();
        if (at < 0 || static_cast<size_t>(at) + 2 > size) return;
        text[at] = static_cast<char>('0' + seconds / 10);
        text[at + 1] = static_cast<char>('0' + seconds % 10);
    }
    bool fastTimeField(int slot, int seconds);
    std::string m_timeText;
    // ==== end of writer hot path ================================================
    // ==== Job detail texts, option and content lists, copy retention ========
    // (genRptDetailTexts.cpp, genRptOptionTexts.cpp, genRptCopyRetention.cpp,
    // genRptAssociation.cpp.)  The texts are report mark-up: labels, list
    // marks and anchors are the system's own; every data part (reasons,
    // descriptions, event, client, copy, calendar and entity names, content
    // entries, catalogue words) is HTML-escaped where it joins the text in
    // HTML and kept as it is in delimited text.  A caller writes them through
    // the writer's mark-up road.  Members that read the database return 0 or
    // the database code; on an error the text read so far stays and the
    // report ends with GEN_REP_DB_ERROR after it finishes (noteLookupError).
public:
    // Failure reason after its label; false when the fallback text (status
    // 2: 0x3D00051E, else N/A) was written.
    bool getFailureReasonStr(const wchar_t* reason, std::string& out, int status);
    void insertFailureReason(const wchar_t* reason, const char* colour, int status, int span, bool more);
    // Appends the knowledge-base links of the reason-id list.
    int getKBHyperLinks(std::string& text, const char* reasonIds);
    // The job's events: as text (label and lines) or as Rpt::AssociatedEvent
    // messages (61/46) appended to *list (none: no query).
    int getEventInfo(int jobIdHigh, int jobIdLow, std::string& out);
    int getEventInfo(int jobIdHigh, int jobIdLow, std::vector<CNMessageBase>* list);
    int getEventInfo(long long jobId, std::string& out);
    int getEventInfo(long long jobId, std::vector<CNMessageBase>* list);
    // Links the http and https addresses of report HTML text (data parts
    // already escaped); other formats are left as they are.
    void getHyperLinkedDescription(std::string& text);
    bool getJobDescStr(const wchar_t* description, std::string& out);
    bool getEntityDescStr(unsigned int captionId, const wchar_t* description, std::string& out);
    // Address of the help pages on the alternate web server; the text is
    // left as it was when it cannot be built.
    void getBooksOnLineURL(std::string& address);
    void getBooksOnLineURL(char* buffer, size_t size);

    // Option lists into the caller's buffer of size bytes (cut at a
    // character boundary) or a string.
    void getAdvanceOptions(std::string& out, int bits, bool agentFlag, bool nonDefaultSubclient);
    void getAdvanceOptions(char* buffer, size_t size, int bits, bool agentFlag, bool nonDefaultSubclient);
    void getRestoreOptions(std::string& out, long long bits, int agentType);
    void getRestoreOptions(char* buffer, size_t size, long long bits, int agentType);
    int getSubClientContents(unsigned int agentType, unsigned int subclientId, unsigned int atTime, std::string& out);
    // One content row's entry, as getSubClientContents writes it without its
    // list mark: every text through data (escaping for HTML, or none for a
    // plain field); separator stands before the share entries of agent type 81.
    void subClientContentEntry(unsigned int agentType, const RptGetSubClientContent_t& row,
                               const std::string& separator, const std::function<std::string(const std::string&)>& data,
                               std::string& out);
    // 1 when the agent type has job-manager settings; *dbError (when given)
    // is the database code of a failed parameter read, else 0.
    int getJobMgrProperties(int agentType, int& chunkMB, int& second, int& intervalSec, int* dbError = nullptr);
    int getZUpdateStatus(std::string& out, int unused, unsigned int jobId);
    void insertContentIndexingResults(yvReportInfoServer* source, const char* path, const char* colour, int span,
                                      int resultType);
    void insertContentIndexingResults(yvReportInfoServer* source, const char* path, std::vector<std::string>* list);

    // Retention rules of one copy, or of every copy of a subclient (copy 0).
    int getCopyRetention(std::string& text, unsigned long long clientId, unsigned long long appTypeId,
                         unsigned long long instanceId, unsigned long long backupSetId, unsigned long long subClientId,
                         unsigned long long copyId);

    // taskInfo: TMMsg::TaskInfo.  The report's list mark is not changed.
    void getAssociation(const CNMessageBase& taskInfo, std::string& text);
    int getOnDemandOracleInstance(int jobId, int agentType, long long attributes, std::list<std::string>& names,
                                  std::string* text);

    // Remote XML requests (genRptRemoteXml.cpp) through m_network, with
    // the library and entry names m_remoteLibName and m_remoteLibName2, the
    // request slot m_remoteRequest and the reply slot m_remoteReply (the
    // report's own message when the report sets none).  Every failure is a
    // false result and a debug log line; a failed send or receive
    // disconnects.
    bool dllConnect(const std::string& host);
    void disconnect();
    int setupSendData();
    int setupReceiveData();
    bool sendXMLMessage();
    bool receiveXMLMessage();
    bool messageOperationsXML();
    bool networkOperationsXML(const std::string& host);
    CNMessageBase m_remoteReplyMessage;

protected:
    std::string detailData(const std::string& text) const;
    static std::string htmlEscapeData(const std::string& text);
    std::string detailLabel(uint32_t captionId, bool skipInText, bool collapsible);
    void insertDetailSpanningRow(const std::string& markup, const char* colour, int span, bool more);
    int readJobEvents(int jobIdHigh, int jobIdLow, std::vector<rptcfg::JobEvent>& events);
    // An event names the client it came from; one the report's user may see
    // neither as a client nor as a media agent reads hiddenNameText(), as
    // does a medium its message names that he may not see (mediaInTextAsSeen).
    void hideUnseenEventClients(std::vector<rptcfg::JobEvent>& events);
    std::string eventTimeText(long long timeSource);
    void dropResultFile(FILE* file, const char* path);
    static FILE* openResultFile(const char* path);
    void jobMgrReadFailed(int rc, const std::string& line, int* dbError);
    // ==== end of job detail texts ============================================

    // ==== Multi-file text: the section files started in this run ==============
private:
    std::set<std::string> m_startedSectionFiles;
    // ==== end of multi-file section files ========================================

    // ==== Mail body and recipient names ==========================================
    // (genRptMailBody.cpp.)  The notification body of a report mail and its
    // per-recipient form, the addresses of users and external groups, the
    // users of user groups (RptGetExpandedUserGroup), the deleted-or-disabled
    // note, and the archive of a report embedded in a mail body.  Data in the
    // body (title, schedule name, links, catalogue words, names) is escaped
    // where it enters the mark-up; links are http or https only; an address
    // in a link is percent-encoded.
public:
    // Body kinds: 0 failure notice of a web report run at once, 1 web report
    // run at once, 2 scheduled run, 3 scheduled run with the unsubscribe
    // link, 4 failure notice of a scheduled run.  Any other value: an empty
    // body.
    enum RptGenType {
        RPT_MAIL_FAILED_NOW = 0,
        RPT_MAIL_NOW = 1,
        RPT_MAIL_SCHEDULED = 2,
        RPT_MAIL_UNSUBSCRIBE = 3,
        RPT_MAIL_FAILED_SCHEDULED = 4
    };
    // Writes "<report path without extension>_email_body.html" (mode 0600,
    // never through a link); true with its path in path.
    bool setReportEmailBodyFile(RptGenType kind, std::string& path);
    // The body text as setReportEmailBodyFile writes it (no file).
    std::string emailBodyText(RptGenType kind);
    // Writes body with every placeholder filled by replacement into path
    // (and keeps block, filled the same way, as the unsubscribe text).  The
    // placeholder "EMAIL_ADDRESS" takes an address: percent-encoded inside a
    // link, HTML-escaped elsewhere.  Any other placeholder is the system's
    // own text and so is its replacement; where it stands escaped in the
    // body, the replacement goes in escaped too.
    bool getEmailBodyTemplate(std::string body, std::string placeholder, std::string replacement, std::string path,
                              std::string block);
    // The address of a user (kind 0) or external group (kind 1); false, with
    // the log line (and the event for a hidden or disabled one), when none.
    // A database error is recorded (hasDatabaseError).
    bool getEmailAddress(int id, std::string& address, int kind);
    // Appends the users of each group, group by group, duplicates kept.
    // False when the users of a group could not be read (logged; the other
    // groups are still read).
    bool getUserIdForUserGroup(std::vector<unsigned long> groupIds, std::vector<unsigned long>& userIds);
    std::string getUserOrGroupName(long id, bool isUser);
    // Keeps the note that the user or group is deleted or disabled for the
    // failure notice (no report file of a stopped report is kept).
    void userOrGroupDeletedMessage(long id, bool isUser);
    // The note as the failure section shows it ("" when none).
    const std::string& getDeletedNote() const { return m_deletedNote; }
    // Why the report could not be made, as a catalogue text id for the
    // reader of the failure notice (0: the status says it all).
    void setFailureDetailId(uint32_t id) { m_failureDetailId = id; }
    uint32_t getFailureDetailId() const { return m_failureDetailId; }
    // Names the report file without opening it (a failure notice of a job
    // stopped before it had one).
    void setReportFileName(const std::string& path) { m_reportFileName = path; }
    // Unpacks the archive into folder, made new (0700); entries that would
    // leave it (absolute, "..", links) fail the whole extraction.  The
    // archive is removed after a successful extraction.
    bool ExtractZip(std::string archive, std::string folder);
    bool ListOfFilesInFolder(std::string folder, std::vector<std::string>& files);
    bool base64_encode(const unsigned char* bytes, unsigned long length, std::string& out);

private:
    std::string mailTitleLine(bool& linked, std::string& scheduleLink, std::string& consoleRoot);
    std::string mailScheduleLine(const std::string& scheduleLink);
    std::string mailFailureSection(RptGenType kind, const std::string& scheduleLink, const std::string& consoleRoot);
    std::string m_deletedNote;
    uint32_t m_failureDetailId = 0;
    // ==== end of mail body and recipient names ===================================

    // ==== Rows left out for the user's rights ====================================
    // (genRptRightsNotice.cpp.)  A page whose rows its user's rights narrow
    // says so in one line, the same words for every kind, with rows or
    // without: "Rows of entities you may not see are left out of this
    // report." (0x3D00FA62).  It is written where the page's notes go: the
    // first note under the notes heading; on a page without notes (no data,
    // clean text, a kind without notes) a line of its own at the end of the
    // page, before the end of the HTML page, ended by a line end in text; in
    // a multi-file text report in its main file, after the header.  Only the
    // object that opened the page writes it (a guest's rows are its host's
    // page's), and once.  Text without the header block (format 5) holds its
    // rows alone and gets it only on a page without data.
public:
    // Whether this kind's rows follow the rights of the report's user: a
    // user who may not see the whole domain is shown only the rows of what
    // he may see.  Each kind answers in its own class; the base answers
    // false, as does a kind whose rows are the whole domain's, whoever
    // reads it.
    virtual bool rowsFollowUserRights() const;
    // Whether the page says it: the kind's rows follow the user's rights
    // and the user may not see the whole domain (userSeesDomain).  A kind
    // that narrows by a rule of its own answers by that rule.
    virtual bool rowsNarrowedByRights();
    // The notice as a line of its own (nothing when the page does not say
    // it or said it already).
    void insertRightsNotice();
    // The notice in a document of data, as a note its style sheet shows
    // under the page's notes: in an XML-form report the element
    // Rpt_Report_Note (written after the criteria), in the data document of
    // the XML-with-style-sheet mode the element QZReportNote (before the
    // document's end).
    void insertRightsNoticeXml();

private:
    bool rightsNoticeDue();
    // The notice as the first note of the notes section.
    void rightsNoteLine();
    // A multi-file text report: the notice appended to its main file.
    void rightsNoticeInMainFile();
    bool m_rightsNoticeWritten = false;
    // The page began with the report's header (headerTitleBlock): a list
    // that stands alone on a page of its own says nothing of the report's rows.
    bool m_pageHeaderWritten = false;
    std::string m_mainReportFileName;  // the file setReportFile opened
    // Whether the main file holds bytes: its byte-order mark, or text
    // written before the report went on to a section file.
    bool m_mainFileWritten = false;
    // ==== end of rows left out for the user's rights ============================
};

// Removes the stored selection of a report job when it goes out of scope
// (genReportBase::removeJobSelection): the manager holds one around each
// report run, so the rows go on every way out, exceptions included.  A
// report kind that reads no selection stored none, and its run ends without
// the write.
class RptJobSelectionScope {
public:
    RptJobSelectionScope(const genReportBase& report, long long jobId)
        : m_jobId(jobId), m_stored(report.readsJobSelection()) {}
    ~RptJobSelectionScope() {
        if (m_stored) genReportBase::removeJobSelection(m_jobId);
    }
    RptJobSelectionScope(const RptJobSelectionScope&) = delete;
    RptJobSelectionScope& operator=(const RptJobSelectionScope&) = delete;

private:
    long long m_jobId;
    bool m_stored;
};
