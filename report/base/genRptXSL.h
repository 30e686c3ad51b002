// XSL 1.0 style sheets over the XML data document of genRptXMLBase.
//
// A sheet has a page head with the report title, the header lines and the
// criteria list, one table (title row, header row, one data row per row
// element of the data), colour rules for the data rows, value rules for
// single columns, and optional notes below the table.  It is written to a
// file in one pass; the columns are collected with insertTag and written
// when the table is closed with endTable.
//
// Localised texts (column headings, value texts, notes) are XML-escaped
// where they enter the sheet; the sheet's own mark-up goes out as is.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "rptFileBuffer.h"

// Style-sheet folder name of a report type: 7705 "Event", 7767
// "VarnokTracking", every other type the empty name.
std::string GetXSLFolderByReportType(uint64_t reportType);

class genRptXSL {
public:
    struct ColumnInfo {
        uint32_t headerMessageId;
        std::string attributeName;
        // XSL fragment written as the cell's content instead of the
        // attribute's value; null for none.  The caller keeps it alive
        // until endTable.
        const std::string* valueRule;
    };

    genRptXSL(uint64_t reportType, uint64_t locale);
    ~genRptXSL();
    genRptXSL(const genRptXSL&) = delete;
    genRptXSL& operator=(const genRptXSL&) = delete;

    // Opens the sheet for writing (emptying it); true when open.
    bool initialize(const std::string& path);

    void startXSLFile();
    void insertReportTitle();
    void insertCriteria();
    void startTable();
    void insertTag(uint32_t messageId, const std::string& attributeName, const std::string* valueRule = nullptr);
    // The table's title, header and data rows; data without a row element
    // gets one row across the table with the text of `noneMessageId`.
    void endTable(const std::string& tableElement, const std::string& rowElement, uint32_t noneMessageId);
    void addSortBy(const std::string& select);
    void startRow(const char* colour = nullptr);
    void startDataRow(const std::string& rules);
    void endRow();
    void insertBreak();
    void insertLine();
    // Notes (ready mark-up) when given and not empty, the closing lines, and
    // closes the file.
    void endXSLFile(const std::string* notes = nullptr);

    // Builders of rule and notes text (no file needed).
    void getEventDataRowColor();
    void getMediaDataRowColor();
    void getEventSeverity(std::string& out);
    void getVTDueback(std::string& out);
    void getVTMovement(std::string& out);
    void getVTJobStatus(std::string& out);
    void getNotesBegin(std::string& out);
    // The notes the data document carries (its QZReportNote elements), as
    // list items; nothing on the page when it carries none.
    void getNotesOfDocument(std::string& out);
    void getNotesTableBegin(std::string& out);
    // text: plain text (escaped here); null or empty gives "&nbsp;".
    void getNotesTableColumn(std::string& out, const char* text, const char* colour, int width);
    void getNotesTableEnd(std::string& out);
    void getNotesTapeStatusColorTbl(std::string& out);

    const std::string& getRowRules() const { return m_rowRules; }

    // The two default sheets of the style-sheet store, written into a file
    // opened with initialize.
    void writeEventSheet();
    void writeMediaMovementSheet();
    // Closes the file opened with initialize (or tells how endXSLFile
    // closed it); false when a write or the close failed, and the part
    // written is then removed.
    bool finish();

private:
    bool writing() const { return m_mode == 2 && m_file != nullptr; }
    void put(const std::string& text);
    // The localised text of a message id, XML-escaped.
    std::string text(uint32_t messageId) const;

    std::string m_path;
    uint32_t m_mode = 0;
    FILE* m_file = nullptr;
    RptFileBuffer m_fileBuffer;  // the 64 KB buffer of m_file
    bool m_writeFailed = false;
    bool m_ended = false;  // endXSLFile closed the file opened with initialize
    uint64_t m_reportType;
    uint64_t m_locale;
    std::string m_rowRules;
    std::vector<ColumnInfo> m_columns;
};
