// The sweep's "format" check: a report kind that the demo runs in HTML and
// in delimited text over the same options shows the same values in both.
//
// The pairs come from the demo database: report tasks of one report type
// whose options are the same but for the output format, the delimiter and
// the task's description (TM_Task.xmlOptions without those, the task's
// user and owner, and its bit options, TM_TaskBitOptions), one in an HTML
// format (1, 3, 4, 13) and one in delimited text (2, 5).
//
// What is compared: the text of each output (the visible text of the HTML
// pages and the addresses of their links; every field of every
// delimited-text file of the text task), the moment the report was made
// left out, taken apart into their words, of which those that hold a
// digit, '_', '.', '\\' or '@' are kept: the figures and the names of
// things (clients, subclients, media, libraries, job ids, paths, host
// names, addresses).  Other words (captions, status words, abbreviations
// that a column's width asks for in HTML) are not compared.  Each format's
// own spelling is read first: thousands separators, a size in another unit
// (a figure that equals another after dividing by 1,024 up to four times,
// at the decimals shown), trailing zeros, a percentage sign, a mark written
// as superscript in HTML and in brackets in text, a link and its address.
// The comparison is of the values each format shows at all, not of how
// often: a value of a row that one format repeats and the other writes once
// (a cell spanning rows) is no difference.  A value shown in one format and nowhere in the other is a
// difference, and so is a missing value shown two ways: in tables that
// begin with the same caption, the cell of a caption both have, in the
// same row, empty in one format and "N/A" in the other ("N/A (Media of
// mgmtsrv01, empty in the other)"), also where a cell holds two values (a
// job id with its status) and one of them is missing; in a table of labels
// and values (two cells a row, no captions) the value of the same label
// ("N/A (Media agent, empty in the other)").  A page's table is read as a grid (a
// cell that spans rows, as a group's first cell, stands in each row); the
// same row is the one row of each table that begins with its cell, or the
// one of those that shows a value such as a job id, or the n-th row that
// begins with the same cell.  The missing values are compared besides
// between an HTML and a text task of one kind, user and owner whose options
// differ (a section more or less, another layout: relatedFormatPairs),
// there only in rows that are the same row whatever the options (not the
// n-th).  A difference is a problem of the text task ("format: ..."), unless
// formatExceptions() lists it for that task with its reason, in which case
// it is reported as known with that reason.  An exception of a pair that
// was compared and shows no difference it covers is a general problem: the
// report was mended and the entry must go (in a run as stored: run as a
// user, a report may show that user less).
//
//   for (const auto& d : sweep::formatDifferences({html}, {csv}, ','))
//       std::puts((d.value + (d.inHtml ? " only in HTML" : " only in text")).c_str());
#pragma once

#include <string>
#include <vector>

#include "Sweep.h"

namespace sweep {

extern const char* const kFormat;  // "format"

struct FormatException {
    long long task;     // the text task of the pair
    const char* value;  // the value shown in one format only; "*" any, "text*" any that begins with text
    const char* reason;
};
const std::vector<FormatException>& formatExceptions();

// Whether the exception covers the value.
bool covers(const FormatException& e, const std::string& value);

struct FormatPair {
    long long type = 0, htmlTask = 0, textTask = 0;
    char delimiter = ',';  // the text task's
};
// The pairs of tasks of the demo database at `database`.
std::vector<FormatPair> formatPairs(const std::string& database);
// The other pairs of an HTML and a text task of one report type, user and
// owner: their options differ beyond the format (not a page that a style
// sheet makes from the XML document: it shows no cell of a value the
// document leaves out).
std::vector<FormatPair> relatedFormatPairs(const std::string& database);

struct FormatDifference {
    std::string value;
    bool inHtml = false;  // shown in HTML only (else in text only)
};
// The values of the tables of the outputs of one report in HTML and in
// delimited text that the other format does not show, sorted.
std::vector<FormatDifference> formatDifferences(const std::vector<std::string>& htmlOutputs,
                                                const std::vector<std::string>& textOutputs, char delimiter);

// The missing values that read "N/A" in one format and are empty in the
// other, of the outputs of two tasks of one kind whose options differ: only
// rows that are the same row whatever the options are compared (the one
// row that begins with its cell, or the one of those that shows a value
// such as a job id), not the n-th of the rows that begin alike.
std::vector<FormatDifference> missingValueDifferences(const std::vector<std::string>& htmlOutputs,
                                                      const std::vector<std::string>& textOutputs, char delimiter);

// The visible text of an HTML page and the addresses of its links: the
// head, style sheets, scripts and comments left out, every tag a blank,
// the common character references read.
std::string visibleText(const std::string& html);

// Compares the outputs of every pair of `result`'s tasks (both ran, ended
// 0 and listed their files) and adds the differences to the text task's
// problems or, excepted, to its known faults.
void checkFormats(const std::string& database, Result& result);

}  // namespace sweep
