// genReportBase: the notes section under the tables (chosen by report
// type), the note writers, the agent-type abbreviation and the colour
// legends.
//
// Note texts are catalogue texts whose "%1".."%9" receive the list mark,
// marks and symbols.  In delimited text they are written as they stand; in
// HTML the catalogue texts are escaped and the list mark and symbol tags
// ("<LI>", "<SUP>") are the notes' own mark-up (note fragments).  A per-cent
// sign in any text is copied, never interpreted.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "EvLocText.h"
#include "YvText.h"
#include "genReportBase.h"
#include "genRptOptions.h"
#include "genRptXML.h"
#include "rptFileWrite.h"
#include "YvFileOpen.h"
#include "YvFileRead.h"
#include "rptBackgroundFile.h"

namespace {

// Linear scan with exact matches, meant for the short literal lists of report types below. An
// empty list gives false.
bool inList(long t, std::initializer_list<long> types) {
    for (long x : types)
        if (x == t) return true;
    return false;
}

// Both ends belong to the range: inRange(t, 7715, 7720) accepts 7715 and 7720 as well as the four
// types between them.
bool inRange(long t, long from, long to) { return t >= from && t <= to; }

// Report types whose job-status notes start with the running, waiting,
// pending, no-run and skipped pairs.
bool jobStatusLongForm(long t) {
    // A type missing here still gets the common status pairs from insertNotesJobStatus, just
    // without the opening ones. For example 7717 falls into the first range and takes the long
    // form, while 7733, 7737 and 7739 match nothing and take the short form. A new type that lists
    // running or waiting jobs has to be added here as well as in notesForType.
    return inRange(t, 7715, 7720) || t == 7724 || inRange(t, 7741, 7744) || t == 7746 || t == 7751 || t == 7752 ||
           inRange(t, 7757, 7759) || t == 7762 || t == 7771 || t == 7775 || t == 7782 || t == 7783 || t == 7785 ||
           inRange(t, 7787, 7790) || t == 7792 || t == 7794 || t == 7795 || inRange(t, 8001, 8005) || t == 8013 ||
           t == 8014;
}

}  // namespace

// ---------------------------------------------------------------------------
// helpers
// ---------------------------------------------------------------------------

std::string genReportBase::locTextArgs(uint32_t messageId, std::initializer_list<std::string> args) const {
    // The arguments fill the placeholders by position, so the first becomes "%1". The catalogue
    // text is used as it stands, without the escaping that noteTextArgs applies, so the result is
    // plain text and not a note fragment.
    std::vector<EvEventArg> list;
    for (const std::string& a : args) list.push_back(EvEventArg{EvEventArg::Text, a, 0});
    std::string text = EvEvent::substitute(locText(messageId), list);
    // The cut works on the finished text, arguments included, and the limit of 1023 counts bytes,
    // not characters.
    text.resize(rptvt::utf8Prefix(text, 1023));
    return text;
}

// The catalogue text goes through noteFragment before the substitution, so list marks and symbol
// tags passed as arguments keep their angle brackets. The arguments themselves are inserted
// untouched: a caller with plain text must run it through noteFragment or symbol first, as
// notesBackupSummary does. Escaping after the substitution would turn the tags into visible text.
std::string genReportBase::noteTextArgs(uint32_t messageId, std::initializer_list<std::string> args) const {
    std::vector<EvEventArg> list;
    for (const std::string& a : args) list.push_back(EvEventArg{EvEventArg::Text, a, 0});
    std::string text = EvEvent::substitute(noteFragment(locText(messageId)), list);
    text.resize(rptvt::utf8Prefix(text, 1023));
    return text;
}

// Takes plain text and does the HTML escaping itself. Do not hand it the result of noteTextArgs,
// noteFragment or symbol, which is already note mark-up and would be escaped a second time; those
// results go to writeNote.
void genReportBase::writeText(const std::string& text) {
    if (!m_reportFile) return;
    writeRaw(isTextCode() ? text : htmlText(text));
}

// The label "I" becomes "(I)" in delimited text and "<SUP>I</SUP>" in HTML. The label is escaped
// here, so the result is ready to be a note argument and callers pass the raw catalogue text.
std::string genReportBase::symbol(const std::string& text) const {
    return isTextCode() ? "(" + text + ")" : "<SUP>" + htmlText(text) + "</SUP>";
}

// With bare set the line stays open, so that the writer called next continues it: notePairs adds
// its abbreviations, quotedNoteTail its quoted name. Whoever asks for a bare line is responsible
// for how that line ends.
void genReportBase::noteLine(uint32_t messageId, std::initializer_list<std::string> args, bool bare) {
    if (!m_reportFile) return;
    writeNote(noteTextArgs(messageId, args));
    if (!bare) writeRaw("\n");
}

// Pairs "a - b; " and, for the last, lastFormat: "line" ("a - b" and a line
// feed) or "break" ("a - b" and the line break).
void genReportBase::notePairs(std::initializer_list<std::pair<uint32_t, uint32_t>> pairs, const char* lastFormat) {
    // A null lastFormat puts "; " after the last pair too, which lets a second call carry on in
    // the same line. insertNotesJobStatus chains its groups that way and gives "line" only to the
    // final one.
    if (!m_reportFile) return;
    size_t i = 0;
    for (const auto& p : pairs) {
        std::string text = locText(p.first) + " - " + locText(p.second);
        ++i;
        // The counter has already been raised here, so with three pairs the values 1 and 2 take
        // the separator and 3 reaches lastFormat. A string other than "line" is handled as
        // "break".
        if (i < pairs.size() || !lastFormat) {
            writeText(text + "; ");
        } else if (std::strcmp(lastFormat, "line") == 0) {
            writeText(text);
            writeRaw("\n");
        } else {
            writeText(text);
            writeRaw(m_lineBreak);
        }
    }
}

// ---------------------------------------------------------------------------
// insertNotes
// ---------------------------------------------------------------------------

namespace {
// How the page written so far ends: its last two bytes ("\n\n" for an
// empty one or one that holds its byte-order mark alone: the start of a
// file is the start of a line).  Every byte is flushed first; the file is
// opened as the job's own (no link followed, the file the job wrote) and
// only its end is read.  False when it could not be read.
bool lastTwoBytes(FILE* file, const std::string& path, char tail[2]) {
    // The flush has to come before the size is taken: bytes still in the stream's buffer are not
    // in the file yet, and the end found would be an earlier one.
    if (!file || path.empty() || !rptfile::flushWhole(file)) return false;
    const platform::UniqueFd fd(platform::openWrittenForRead(path));
    struct stat st {};
    if (!fd || ::fstat(fd.get(), &st) != 0) return false;
    const size_t size = static_cast<size_t>(st.st_size);
    // The array starts as line feeds and the read fills it from the right. A file of one byte "x"
    // leaves "\n\nx", so the tail is "\n" and "x"; an empty file reads nothing and the tail is
    // "\n\n". Three bytes are fetched although two are returned, because the byte-order mark can
    // only be recognised whole.
    char end[3] = {'\n', '\n', '\n'};
    const size_t want = size < 3 ? size : 3;
    // pread takes an explicit offset, here size - want, so no seek is needed. A short read counts
    // as a failure, and tail is then left untouched.
    if (want > 0 && ::pread(fd.get(), end + 3 - want, want, static_cast<off_t>(size - want)) !=
                        static_cast<ssize_t>(want))
        return false;
    // The size test matters: the same three bytes at the end of a longer file are content there
    // and must not be taken for an empty page.
    const bool markOnly = size == 3 && std::memcmp(end, "\xEF\xBB\xBF", 3) == 0;
    tail[0] = markOnly ? '\n' : end[1];
    tail[1] = markOnly ? '\n' : end[2];
    return true;
}
}  // namespace

// closeReportFile sets m_writeFailed, so a failure that shows up in the final flush is reported
// here only once the file has been closed. The XML writer keeps its own state and is asked
// directly.
bool genReportBase::hasWriteError() const { return m_writeFailed || (m_xmlWriter && m_xmlWriter->hasWriteError()); }

// Finishes the pending output, closes the stream and records a failure. It does nothing without an
// open file, so a second call is harmless, and that is why the paths of insertNotes can call it
// without testing first.
void genReportBase::closeReportFile() {
    if (!m_reportFile) return;
    // The row in progress and the end of an open item list are still output, so both must be
    // written before the error state is read and the stream closed.
    flushRow();
    if (m_itemListOpen) endItemList();  // the end of a list opened around the last items
    // ferror reports writes that failed earlier and has to be asked while the stream still exists.
    // fclose writes out what is buffered, so a full disk may show up only there; either result
    // marks the report as failed.
    bool failed = ferror(m_reportFile) != 0;
    if (fclose(m_reportFile) != 0) failed = true;
    // The comparison must come before m_reportFile is cleared. When both pointers name the same
    // stream, both are reset, so that neither refers to a closed file.
    if (m_reportFile == m_ownReportFile) m_ownReportFile = nullptr;
    m_reportFile = nullptr;
    if (failed) {
        m_writeFailed = true;
        m_event.error("genReportBase::closeReportFile", "Writing the report file [%s] failed: %s",
                      m_reportFileName.c_str(), strerror(errno));
    }
}

// Closes the current file only when it is the one this object owns. A stream handed in from
// elsewhere stays open for its owner.
void genReportBase::closeOwnReportFile() {
    if (m_ownReportFile && m_reportFile == m_ownReportFile) closeReportFile();
}

// The mark-up is not copied: the member points at the caller's object for the length of this call,
// and writeExtraNoteMarkup picks it up deep inside the notes. It is cleared afterwards so that a
// later call does not write it again. The inner call gets a null extraNote, so the branches that
// take a text skip theirs.
void genReportBase::insertNotes(long ignored, const htmlMarkup& extraNote) {
    m_extraNoteMarkup = &extraNote;
    insertNotes(ignored, nullptr);
    m_extraNoteMarkup = nullptr;
}

// Ends the page. The early returns handle pages without a notes section; otherwise the notes are
// collected in a string, and the heading is written only if that string holds something. With an
// XML writer it returns without closing the file; the other paths close it.
void genReportBase::insertNotes(long /*ignored*/, const char* extraNote) {
    auto closeFile = [this]() { closeReportFile(); };
    // A page without notes still says that rows were left out for the
    // user's rights: a line of its own at its end (text without the header
    // block only where it holds no rows), in a multi-file report in its
    // main file.
    if (m_format == 5 || m_retStatus == GEN_REP_NO_DATA) {
        // Open tables are closed first, since the rights notice is a line after them and not a
        // cell inside one. For format 5 with rows present no notice is written and the page is
        // just closed.
        closeOpenTables();
        if (m_retStatus == GEN_REP_NO_DATA) {
            if (isMultiFileReport())
                rightsNoticeInMainFile();
            else
                insertRightsNotice();
        }
        closeFile();
        return;
    }
    if (m_xmlWriter) return;
    if (cleanTextReport()) {
        if (isMultiFileReport())
            rightsNoticeInMainFile();
        else
            insertRightsNotice();
        closeFile();
        return;
    }
    const bool text = isTextCode();
    closeOpenTables();
    // These types have no branch in notesForType. They get the rights notice and the end of the
    // page, without heading or list.
    if (inList(m_reportType, {7713, 7776, 7777, 7778, 7779, 7781, 7793})) {
        insertRightsNotice();
        if (!text) htmlEndPage();
        closeFile();
        return;
    }
    if (!m_reportFile) {
        closeFile();
        return;
    }
    // The notes are gathered first: the heading is written only with notes
    // under it (many kinds have none).
    flushRow();  // what came before the notes is not part of them
    // How the page ends (sections held and dropped, guests writing into it:
    // the file knows best), so that the heading stands on a line of its own
    // after one empty line however many line breaks the tables before it
    // ended with.  A file handed in is taken as this object wrote it.
    char tail[2] = {m_outTail[0], m_outTail[1]};
    if (text && m_reportFile == m_ownReportFile) lastTwoBytes(m_reportFile, m_reportFileName, tail);
    // The names note is taken from the page as it stands before the notes
    // and written after them.
    const std::vector<std::string> namesNote = namesNoteLines();
    std::string notes;
    {
        // While m_noteCapture is set, the note writers' output collects in the local string
        // instead of going to the page. The guard resets the pointer when the block ends, also on
        // an exception, because it refers to a local variable and because the heading and page end
        // below must reach the file.
        m_noteCapture = &notes;
        struct Release {
            std::string*& capture;
            ~Release() { capture = nullptr; }
        } release{m_noteCapture};
        // The order here is the order on the page: the rights note, the notes of the report type,
        // then the names note that was worked out before the capture began.
        rightsNoteLine();
        notesForType(extraNote);
        flushRow();  // a row still in progress belongs to the notes
        for (const std::string& line : namesNote) {
            writeNote(line);
            writeRaw("\n");
        }
    }
    // Line feeds and blanks alone do not count as notes, so a type whose writers produced just
    // "\n" gets no heading. A list mark such as "<LI>" does count.
    const bool noNotes = notes.find_first_not_of(" \t\r\n") == std::string::npos;
    if (noNotes) {
        if (!text) htmlEndPage();
        closeFile();
        return;
    }
    const std::string heading = locText(0x3D000148);
    if (text) {
        // Brings the page to exactly the missing number of line feeds. A page ending in "xy" gets
        // two, one ending in "x\n" gets one, and one ending in "\n\n" gets none, which also covers
        // an empty page, where the heading becomes the first line.
        writeRaw(tail[1] != '\n' ? "\n\n" : tail[0] != '\n' ? "\n" : "");
        writeRaw(heading);
        writeRaw("\n");
        // Delimited text passes line by line through the field quoting. The HTML branch writes the
        // string raw, because its texts were escaped when they were collected and escaping again
        // would spoil the tags.
        writeNoteLines(notes);
    } else {
        // The list marks collected above are "<LI>" items, so the notes have to stand between
        // "<UL>" and "</UL>". The font tag opened before the heading is closed only after the
        // list, which keeps the tags properly nested.
        htmlInsertBreak();
        htmlInsertLine();
        htmlSetNotesFontSize();
        writeRaw(htmlText(heading));
        writeRaw("<UL>");
        writeRaw(notes);
        writeRaw("</UL>");
        htmlCloseFontTag();
        htmlInsertBreak();
        htmlEndPage();
    }
    closeFile();
}

// Chooses the note writers by report type; at most one branch runs, and the order of calls in it
// is the order on the page. The extraNote text is used by 7732, 7739 and 7766, while the mark-up
// form is used by 7731, 7739 and 7766. For other types it is ignored.
void genReportBase::notesForType(const char* extraNote) {
    const long t = m_reportType;
    const std::string L = m_listMark;
    const std::string star = mark("(*)", "*");

    auto adminNotes = [&]() {
        noteLine(0x3D000160, {L, star});
        insertNotesColorTbl(false, false, false);
    };
    // Shared by 7714 and 7721. The real type is passed on, so insertNotesLevel still chooses a
    // different list for each: for its first pair, 7714 gets the name 0x3D00024C and 7721 gets
    // 0x3D000180.
    auto notes7721 = [&]() {
        noteLine(0x3D000169, {L});
        noteLine(0x3D000166, {L, star});
        noteLine(0x3D000167, {L, "( )"});
        noteLine(0x3D00F8B1, {L});
        insertNotesLevel(static_cast<int>(t));
        insertNotesColorTblForCalendarReport();
    };
    // x is expected as raw catalogue text: it is escaped here, where it becomes a note argument.
    // The lines of adminNotes and its colour legend close the group.
    auto notes7787 = [&](const std::string& x) {
        noteLine(0x3D000D05, {L, mark("(**)", "**")});
        writeNote(L);
        noteLine(0x3D000D6A, {L, noteFragment(x)});
        adminNotes();
    };
    auto quotedTail = [&](uint32_t id) { quotedNoteTail(locText(id)); };

    if (t == 7705) {
        insertNotesEventColorTbl();
    } else if (t == 7710) {
        insertNotesIDA();
        insertNotesScheduleColorTbl(false);
    } else if (t == 7711) {
        noteLine(0x3D000164, {L, "*"});
        insertNotesIDA();
        insertNotesScheduleColorTbl(false);
    } else if (t == 7714) {
        insertNotesIDA();
        notes7721();
    } else if (t == 7721) {
        notes7721();
    } else if (inList(t, {7715, 7716, 7717, 7744, 7758, 7788, 7792, 8003})) {
        notesBackupSummary();
        insertNotesJobStatus(static_cast<int>(t));
        insertNotesLevel(static_cast<int>(t));
        insertNotesIDA();
        insertNotesColorTbl(false, true, true);
    } else if (inList(t, {7718, 7719, 7720, 7733, 7759, 7789, 8014})) {
        noteLine(0x3D000160, {L, star});
        noteLine(0x3D00042A, {L, mark("(1)", "1")});
        insertNotesJobStatus(static_cast<int>(t));
        insertNotesIDA();
        insertNotesColorTbl(false, false, false);
    } else if (inList(t, {7724, 7742, 7743, 7746, 7751, 7752, 7757, 7762, 7771, 7782, 7783, 7784,
                          7785, 7786, 7794, 8002, 8004, 8005, 8006, 8009, 8011, 8013, 8015})) {
        adminNotes();
    } else if (t == 7775) {
        // The same text serves twice: in the line that 7775 has in addition, and as the argument
        // of the notes it shares with 7787.
        std::string x = locText(0x3D000351);
        noteLine(0x3D00015F, {L, noteFragment(x)});
        notes7787(x);
    } else if (t == 7787) {
        // Reached directly, the note names the same entity as for 7775.
        notes7787(locText(0x3D000351));
    } else if (t == 7790) {
        noteLine(0x3D000160, {L, star});
        insertNotesJobStatus(static_cast<int>(t));
        insertNotesLevel(static_cast<int>(t));
        insertNotesColorTbl(false, false, false);
    } else if (t == 7795) {
        noteLine(0x3D000428, {L, mark("(1)", "1")});
        noteLine(0x3D000160, {L, star});
        insertNotesJobStatus(static_cast<int>(t));
        insertNotesLevel(static_cast<int>(t));
        insertNotesIDA();
        insertNotesColorTbl(false, false, false);
    } else if (t == 7731) {
        notesConfigSummary();
        writeExtraNoteMarkup();
    } else if (t == 7732) {
        // The agent types the table abbreviated, with their full names.
        if (extraNote) {
            // extraNote arrives as plain text and is escaped before it becomes "%2". Without it
            // the whole line is dropped, so no introduction stands without its list of names.
            writeNote(noteTextArgs(0x3D00FA70, {L, noteFragment(extraNote)}));
            writeRaw("\n");
        }
        insertNotesColorTbl(false, true, true);
    } else if (t == 7737 || t == 7738) {
        insertNotesJobStatus(static_cast<int>(t));
        insertNotesLevel(static_cast<int>(t));
        insertNotesIDA();
    } else if (t == 7739 || t == 7780) {
        // Both types share this sequence; the two lines that depend on 7739 are the only
        // difference. insertNotesEstimatedAgingDate leaves its line open, so the extra note of
        // 7739 follows it directly.
        insertNotesJobStatus(static_cast<int>(t));
        insertNotesLevel(static_cast<int>(t));
        insertNotesLevelForRL();
        insertNotesEstimatedAgingDate();
        if (t == 7739 && extraNote) writeRaw(noteFragment(extraNote));
        if (t == 7739) writeExtraNoteMarkup();
        insertNotesIDA();
        insertNotesPruneColorTbl();
    } else if (t == 7740) {
        insertNotesLibLegend();
        insertNotesLibraryColorTbl();
        // The list mark is written separately where the catalogue text uses "%1" for something
        // else, here the "*". Passing L as the first argument would shift the symbols by one
        // placeholder.
        writeNote(L);
        noteLine(0x3D00065B, {"*"});
        // Written bare because quotedTail continues the same line with the quoted name and
        // supplies the line feed.
        noteLine(0x3D000163, {L, "**"}, true);
        quotedTail(0x3D00001F);
        writeNote(L + " ");
        noteLine(0x3D0009D5, {});
        writeNote(L + " ");
        noteLine(0x3D000AFD, {});
        insertNotesDriveColorTbl();
    } else if (t == 7750) {
        noteLine(0x3D00015A, {L});
        writeNote(L + "* ");
        noteLine(0x3D0007AE, {});
        insertNotesSPLegend();
        insertNotesIDA();
        insertNotesSPColorTbl();
    } else if (t == 7756) {
        insertBulletData(locText(0x3D000444).c_str());
        insertBulletData(locText(0x3D000474).c_str());
        insertNotesScratchPoolColorTbl();
    } else if (t == 7761) {
        insertNotesMediaLocationColorTbl();
    } else if (t == 7765 || t == 7767) {
        insertNotesTapeStatusColorTbl();
    } else if (t == 7766) {
        notesMediaInfo(extraNote);
        insertNotesMediaStatusColorTbl();
        insertNotesResourcePoolStatusColorTbl();
    } else if (t == 7770) {
        insertNotesLevel(static_cast<int>(t));
        // Every row of the table is an archive file of a NAS backup, all
        // painted in one colour.
        if (legendOpen()) {
            legendHeading(noteTextArgs(0x3D00FA72, {L}), true);
            legendTableStart("20%");
            legendCell(locText(0x3D00FA73), "#FFCC99", "20%");
            legendTableEnd();
        }
    } else if (t == 7791) {
        insertNotesHCReadinessColorTbl();
    } else if (t == 7796) {
        // The five symbols take "%1" to "%5" of this text, so the list mark has to come first and
        // by itself.
        writeNote(L);
        noteLine(0x3D0009E0, {symbol(locText(0x3D0003EF)), symbol(locText(0x3D0009DF)), symbol(locText(0x3D000603)),
                              symbol(locText(0x3D000769)), symbol(locText(0x3D00075F))});
        insertNotesDataStatus();
        insertNotesLevel(static_cast<int>(t));
        insertNotesIDA();
        insertNotesDataStatusColorTbl();
    } else if (t == 7797) {
        insertNotesLicenseMatchColorTbl();
    } else if (t == 7798) {
        insertNotesSeverityColorTbl();
    } else if (t == 7799) {
        noteLine(0x3D00042C, {L});
        noteLine(0x3D00042D, {L});
        noteLine(0x3D00015B, {L});
        noteLine(0x3D00015C, {L});
        insertNotesUserColorTbl();
    } else if (t == 8001) {
        noteLine(0x3D000C2D, {L, mark("(D)", "D"), mark("(I)", "I")});
        noteLine(0x3D000160, {L, star});
        insertNotesColorTbl(false, false, false);
    } else if (t == 8007) {
        insertNotesLogColorTb1();
    } else if (t == 8010) {
        insertNotesIndexEntryTypeColorTbl();
    } else if (t == 8019) {
        noteLine(0x3D000160, {L, star});
        noteLine(0x3D000F25, {L, mark("(#)", "#")});
        insertNotesColorTbl(false, false, false);
    }
    // every other type: the heading only
}

void genReportBase::notesBackupSummary() {
    const std::string L = m_listMark;
    noteLine(0x3D000448, {L, noteFragment(locText(0x3D000417))});
    // When skipped jobs are counted among the no-run ones, they have no note of their own.
    // insertNotesJobStatus and insertNotesColorTbl test the same member, so that notes,
    // abbreviations and colours agree about whether skipped is a status by itself.
    if (!m_includeSkippedInNoRun) noteLine(0x3D000E33, {L, noteFragment(locText(0x3D000E32))});
    noteLine(0x3D000449, {L, noteFragment(locText(0x3D000418))});
    noteLine(0x3D000160, {L, mark("(*)", "*")});
    noteLine(0x3D000804, {L, mark("(**)", "**")});
    noteLine(0x3D000E2B, {L, mark("(***)", "***")});
    noteLine(0x3D000429, {L, mark("(1)", "1")});
    // In each pair the first id is the note text and the second the symbol it explains. The loop
    // writes the list mark, then the text with the symbol as "%1", so swapping the two would put
    // the explanation into the superscript.
    const std::pair<uint32_t, uint32_t> symbolLines[] = {
        {0x3D0004F1, 0x3D0004F0}, {0x3D000EB5, 0x3D000EB4}, {0x3D000521, 0x3D000520}, {0x3D000948, 0x3D000947}};
    for (const auto& s : symbolLines) {
        writeNote(L);
        noteLine(s.first, {symbol(locText(s.second))});
    }
    noteLine(0x3D00098F, {L, symbol(locText(0x3D000990)), symbol(locText(0x3D000991))});
    noteLine(0x3D0009EF, {L, symbol(locText(0x3D0009EE))});
    // Joined by hand instead of through noteLine: symbol gives finished mark-up and noteFragment
    // escapes the text beside it. No substitution takes place, so a placeholder in this text would
    // be printed as it stands.
    writeNote(L + symbol(locText(0x3D000D43)) + noteFragment(locText(0x3D000D45)));
    writeRaw("\n");
    writeNote(L + symbol(locText(0x3D000D44)) + noteFragment(locText(0x3D000D46)));
    writeRaw("\n");
    noteLine(0x3D000E43, {L, mark("(I)", "I:")});
}

void genReportBase::notesMediaInfo(const char* extraNote) {
    const std::string L = m_listMark;
    const std::pair<uint32_t, uint32_t> symbolLines[] = {{0x3D0004B3, 0x3D0004B2}, {0x3D000550, 0x3D00054F},
                                                         {0x3D000754, 0x3D000753}, {0x3D000C07, 0x3D000C05},
                                                         {0x3D000C08, 0x3D000C06}, {0x3D000761, 0x3D000760}};
    for (const auto& s : symbolLines) {
        writeNote(L);
        noteLine(s.first, {symbol(locText(s.second))});
    }
    noteLine(0x3D000161, {L, mark("(*)", "*"), mark("(**)", "**")});
    noteLine(0x3D00042B, {L, "[ ]"});
    insertBulletData(locText(0x3D000444).c_str());
    // The plain extra note is escaped here, while the mark-up form brings its own text and HTML
    // versions. The insertNotes overload for mark-up passes a null extraNote, so one such call
    // supplies one of the two.
    if (extraNote) writeRaw(noteFragment(extraNote));
    writeExtraNoteMarkup();
}

void genReportBase::writeExtraNoteMarkup() {
    if (!m_extraNoteMarkup) return;
    writeRaw(isTextCode() ? m_extraNoteMarkup->plain() : m_extraNoteMarkup->html());
}

// Quotes each line as a delimited field and keeps the line feeds outside the fields; quoting the
// whole string at once would treat the notes as one field. For "a\n\nb" the fields are "a", an
// empty one and "b". A last line without a line feed gets none, and a final line feed does not
// produce an additional empty field.
void genReportBase::writeNoteLines(const std::string& notes) {
    size_t at = 0;
    while (at < notes.size()) {
        size_t end = notes.find('\n', at);
        if (end == std::string::npos) end = notes.size();
        writeRaw(delimitedField(notes.substr(at, end - at), m_delimiter));
        if (end < notes.size()) writeRaw("\n");
        at = end + 1;
    }
}

// Writes the notes of the configuration summary block by block. Each block needs two things: the
// option that asks for the section and notedTableShown for the table it explains, so that a
// section that was selected but has no table on the page gets no legend.
void genReportBase::notesConfigSummary() {
    const std::string L = m_listMark;
    auto option = [this](short n) { return rptOptionOn(m_reportOption, {18, n}); };
    // The first entry of a selection list passes when its field 0 is present
    // or its member 3 carries a non-zero field 0.
    auto firstEntrySelected = [this](short listIndex) {
        const std::vector<CNMessageBase>* list = rptOptionList(m_reportOption, {listIndex});
        // The list may be absent or empty, and both mean not selected. This test has to precede
        // front(), which must not be called on an empty vector.
        if (!list || list->empty()) return false;
        const CNMessageBase& e = list->front();
        return rptOptionPresent(e, {0}) || rptOptionOn(e, {3, 0});
    };
    auto quotedTail = [&](uint32_t id) { quotedNoteTail(locText(id)); };
    // The notes that HTML writes bare are list items there, each opened by
    // its own mark; delimited text gives each such note a line of its own.
    auto endTextNote = [this]() {
        if (isTextCode()) writeRaw("\n");
    };

    // The licence-match legend explains the rows of a licence table: the
    // summary writes none (its licence usage is a notice), so the legend
    // stays with the licence usage report (7797).
    if (option(5) && notedTableShown(NotedTable::Schedules)) {
        writeNote(L + " ");
        noteLine(0x3D00086C, {noteFragment(locText(0x3D00035F)), symbol("$")});
        insertNotesScheduleColorTbl(true);
    }
    if (firstEntrySelected(4) && notedTableShown(NotedTable::MediaAgents)) {
        writeNote(L + " ");
        noteLine(0x3D00062A, {noteFragment(locText(0x3D00002B)), symbol(locText(0x3D000445))});
        noteLine(0x3D0009EB, {L, symbol(locText(0x3D0009EA))});
        insertNotesMAPropertyColorTbl();
    }
    if (firstEntrySelected(5) && notedTableShown(NotedTable::Libraries)) {
        writeNote(L + " ");
        noteLine(0x3D0009D5, {});
        insertNotesLibLegend();
        insertNotesLibraryColorTbl();
    }
    // The drives are listed under their tape libraries.
    if (option(7) && notedTableShown(NotedTable::Libraries)) {
        noteLine(0x3D000163, {L, "**"}, true);
        quotedTail(0x3D00001F);
        insertNotesDriveColorTbl();
    }
    // This switch is read from path {34} directly, not from below 18 where the option lambda
    // looks.
    if (rptOptionOn(m_reportOption, {34}) && notedTableShown(NotedTable::Clients)) {
        writeNote(L + " ");
        noteLine(0x3D000E23, {noteFragment(locText(0x3D00002A)), symbol(locText(0x3D000445)),
                              symbol(locText(0x3D00062B)), symbol(locText(0x3D0009BB))});
        insertNotesIDAPropertyColorTbl();
    }
    // Either option brings in these notes, since both lead to the subclient table. Option 1 alone
    // also adds the client block that follows, provided the client table is shown.
    if ((option(16) || option(1)) && notedTableShown(NotedTable::Subclients)) {
        writeNote(L + " ");
        // Seven arguments for "%1" to "%7". The third is an ordinary word, so it goes through
        // noteFragment, while the others are marks and go through symbol.
        noteLine(0x3D000CE9,
                 {symbol(locText(0x3D00044D)), symbol(locText(0x3D0004AB)), noteFragment(locText(0x3D00044E)),
                  symbol(locText(0x3D000520)), symbol(locText(0x3D00087B)), symbol(locText(0x3D00087C)), symbol("*")});
        noteLine(0x3D000442,
                 {L, symbol(locText(0x3D00043F)), symbol(locText(0x3D000440)), symbol(locText(0x3D000441)),
                  symbol(locText(0x3D00051F))},
                 true);
        endTextNote();
        writeNote(L + noteFragment(locText(0x3D000D00)));
        endTextNote();
        writeNote(L + noteFragment(locText(0x3D000CFF)));
        endTextNote();
    }
    if (option(1) && notedTableShown(NotedTable::Clients)) {
        noteLine(0x3D000163, {L, "*"}, true);
        insertNotesSubClientColorTbl();
        endTextNote();
    }
    if (option(25) && notedTableShown(NotedTable::RegistryKeys)) {
        // "CG" is a fixed label and not a catalogue text. It is written raw because of its tags,
        // and the explanation goes through writeText, which escapes it.
        writeNote(L);
        writeRaw(isTextCode() ? "CG: " : "<SUP>CG</SUP>: ");
        writeText(locText(0x3D000420));
        endTextNote();
    }
    {
        // Here the first entry counts as selected when its field 0 is non-zero or its field 4 is
        // present, which differs from firstEntrySelected, so that lambda cannot be used. The null
        // and empty tests stand first because front() is evaluated after them.
        const std::vector<CNMessageBase>* copies = rptOptionList(m_reportOption, {12});
        if (copies && !copies->empty() &&
            (rptOptionOn(copies->front(), {0}) || rptOptionPresent(copies->front(), {4})) &&
            notedTableShown(NotedTable::StoragePolicies)) {
            // Each storage-policy note carries its own heading, so the
            // "Storage policy copies:" label would stand with no entry of
            // its own under it: the notes follow without it.
            insertNotesSPLegend();
            insertNotesIDA();
            insertNotesSPColorTbl();
        }
    }
    if (option(11) && notedTableShown(NotedTable::Alerts)) insertNotesAlertColorTbl();
    if (option(6) && notedTableShown(NotedTable::Users)) insertNotesUserColorTbl();
}

// ---------------------------------------------------------------------------
// note writers
// ---------------------------------------------------------------------------

void genReportBase::insertNotesJobStatus(int type) {
    if (!m_reportFile || isTextCode()) return;
    noteLine(0x3D00016B, {"<LI>"}, true);
    if (jobStatusLongForm(type)) {
        notePairs(
            {{0x3D000262, 0x3D000222}, {0x3D00026B, 0x3D00023A}, {0x3D000E30, 0x3D000E31}, {0x3D000E34, 0x3D000417}},
            nullptr);
        if (!m_includeSkippedInNoRun) notePairs({{0x3D000E35, 0x3D000E32}}, nullptr);
    }
    notePairs({{0x3D000263, 0x3D00023C},
               {0x3D000261, 0x3D00023D},
               {0x3D000AC3, 0x3D000AC2},
               {0x3D000268, 0x3D000242},
               {0x3D000265, 0x3D000243},
               {0x3D000D07, 0x3D000D08}},
              "line");
}

// The first two calls form one line of three pairs: the null format leaves the line open and
// "line" ends it. The fourth pair then starts a line of its own.
void genReportBase::insertNotesDataStatus() {
    if (!m_reportFile) return;
    insertBulletData(locText(0x3D00012D).c_str());
    notePairs({{0x3D00026D, 0x3D0001AD}, {0x3D00026E, 0x3D0001AE}}, nullptr);
    notePairs({{0x3D00026F, 0x3D000BA7}}, "line");
    notePairs({{0x3D000500, 0x3D0004FF}}, nullptr);
}

// Picks the list of backup levels that fits the report type. 7714 and 7721 share their
// abbreviations but differ in the first two names, 7716 needs just two pairs, and a type not named
// here, such as 7715, gets the full eight. The introduction is bare so that the pairs follow in
// the same line.
void genReportBase::insertNotesLevel(int type) {
    if (!m_reportFile) return;
    noteLine(0x3D00016C, {m_listMark}, true);
    if (type == 7714)
        notePairs(
            {{0x3D000266, 0x3D00024C}, {0x3D000267, 0x3D00024E}, {0x3D000264, 0x3D00024F}, {0x3D00026C, 0x3D0000CF}},
            "break");
    else if (type == 7717 || type == 7721 || type == 8003)
        notePairs(
            {{0x3D000266, 0x3D000180}, {0x3D000267, 0x3D000182}, {0x3D000264, 0x3D00024F}, {0x3D00026C, 0x3D0000CF}},
            "break");
    else if (type == 7716 || type == 7723)
        notePairs({{0x3D000257, 0x3D000252}, {0x3D000258, 0x3D000253}}, "break");
    else
        notePairs({{0x3D000257, 0x3D00024C},
                   {0x3D000258, 0x3D00024E},
                   {0x3D000259, 0x3D00024F},
                   {0x3D00025A, 0x3D000250},
                   {0x3D00025B, 0x3D000251},
                   {0x3D00025D, 0x3D000254},
                   {0x3D00025E, 0x3D000255},
                   {0x3D00025F, 0x3D000256}},
                  "break");
}

// Adds a second level line with the same two pairs that open the list of 7717 in insertNotesLevel.
// The null format of the first call joins them into one line.
void genReportBase::insertNotesLevelForRL() {
    if (!m_reportFile) return;
    noteLine(0x3D00016D, {m_listMark}, true);
    notePairs({{0x3D000266, 0x3D000180}}, nullptr);
    notePairs({{0x3D000267, 0x3D000182}}, "line");
}

// The line is left open, so what is written next continues it unless it begins with its own list
// mark.
void genReportBase::insertNotesEstimatedAgingDate() { noteLine(0x3D000533, {m_listMark}, true); }

// Callers need no test of their own: outside HTML, or with a non-zero m_locId, nothing is written.
// No line feed follows the note.
void genReportBase::insertNotesIDA() {
    if (!m_reportFile || isTextCode() || m_locId != 0) return;
    noteLine(0x3D000E2E, {m_listMark}, true);
}

// The list mark is "%1" and the six symbols follow as "%2" to "%7". Their order has to match the
// placeholders of the catalogue text.
void genReportBase::insertNotesSPLegend() {
    noteLine(0x3D000BAB,
             {m_listMark, symbol(locText(0x3D00087A)), symbol(locText(0x3D000AA7)), symbol(locText(0x3D000BAC)),
              symbol(locText(0x3D0003EC)), symbol(locText(0x3D0003ED)), symbol(locText(0x3D000272))});
}

void genReportBase::insertNotesLibLegend() {
    if (!m_reportFile) return;
    noteLine(0x3D0003DD, {m_listMark, symbol(locText(0x3D0003EE)), symbol(locText(0x3D0003EF))});
    noteLine(0x3D000162, {m_listMark, "*"}, true);
    quotedNoteTail(locText(0x3D00001E));
}

// The quoted name at the end of a note line: in double quotes in HTML, in
// single quotes in delimited text, where a double quote inside an unquoted
// field is no longer RFC 4180 text.
void genReportBase::quotedNoteTail(const std::string& text) {
    // Begins with a blank and ends with a line feed, so the note before it must have been written
    // bare. The quotes are written raw and the name through writeText, which leaves the quotes
    // unescaped in HTML.
    const char* quote = isTextCode() ? "'" : "\"";
    writeRaw(std::string(" ") + quote);
    writeText(text);
    writeRaw(std::string(quote) + "\n");
}

// Shortens the name in place. "Windows 2000 File System" becomes "Win", "2K" and "FS", each padded
// with blanks to the length of the words it replaced, so the 24 characters stay 24. The rules run
// in order, and each sees the result of the one before. A null name is returned unchanged.
char* genReportBase::genAppTypeLegend(char* name) {
    if (!name) return name;
    std::string s = name;
    const size_t length = s.size();
    // Overwrites the first occurrence of text with code and blanks.
    auto rule = [&s](const char* text, const char* code) {
        size_t pos = s.find(text);
        if (pos == std::string::npos) return false;
        size_t n = std::strlen(text);
        std::string repl = code;
        repl.resize(n, ' ');
        s.replace(pos, n, repl);
        return true;
    };
    // Unlike rule, this drops everything after the match: whatever followed "NetWare File System"
    // is gone and the name ends in "NFS".
    auto ending = [&s](const char* text, const char* code) {
        size_t pos = s.find(text);
        if (pos == std::string::npos) return false;
        s = s.substr(0, pos) + code;
        return true;
    };
    // The longest form must come first. It blanks "MS Windows" completely; if "MS" and "Windows"
    // were tried before it, the same name would end up with "Win" in it.
    rule("MS Windows", "");
    rule("MS", "");
    rule("Windows", "Win");
    rule("2000", "2K");
    // "Lotus Notes" is looked for only when "Exchange" was not found.
    if (!rule("Exchange", "Ex")) rule("Lotus Notes", "LNotes");
    rule("Oracle", "Ora");
    rule("Quillrun", "QL");
    rule("SharePoint", "SP");
    bool stopped = ending("NetWare File System", "NFS") || ending("Novell Directory Services", "NDS");
    // "Documentum" is exempt because the "Document" rule would otherwise turn it into "Doc", five
    // blanks and "um". A name already cut by an ending skips this table too.
    if (!stopped && s != "Documentum") {
        // Only the first entry that matches is applied, so the order decides. In "Exchange Mailbox
        // Database" the "Database" entry comes before "Mailbox": the name gets "DB" and keeps the
        // word Mailbox.
        const std::pair<const char*, const char*> last[] = {
            {"Dravik", "DVK"}, {"File System", "FS"}, {"Filesystem", "FS"},    {"Database", "DB"},
            {"Mailbox", "MB"}, {"Document", "Doc"},   {"Public Folder", "PF"}, {"ProxyHost", "PH"}};
        for (const auto& r : last)
            if (rule(r.first, r.second)) break;
    }
    // The result never grows: it fits the caller's buffer.
    platform::utf8Cut(s, length);
    // The one added to the size copies the terminating zero. Since the text is no longer than the
    // original, this stays within the space the name occupied.
    std::memcpy(name, s.c_str(), s.size() + 1);
    return name;
}

// ---------------------------------------------------------------------------
// colour legends
// ---------------------------------------------------------------------------

void genReportBase::legendHeading(const std::string& heading, bool newline) {
    // The heading is taken as a finished note fragment, so catalogue text in it must already be
    // escaped. The line feed is left out for legends whose table follows directly.
    writeNote(heading);
    if (newline) writeRaw("\n");
}

// A legend's table holds its cells in one row: centred (width null) or of
// the given width.
void genReportBase::legendTableStart(const char* width) {
    if (width)
        htmlStartTableCenterWithWidth(width);
    else
        htmlStartTableCenter();
    // Opens the single row that legendTableEnd closes. Calls have to come in pairs, with the cells
    // between them.
    writeRaw("<tr>");
}

void genReportBase::legendTableEnd() {
    writeRaw("</tr>");
    htmlEndTable();
}

void genReportBase::legendCell(const std::string& label, const char* colour, int width) {
    htmlInsertColumnCenterWithWidthForNotes(label.c_str(), colour, width);
}

void genReportBase::legendCell(const std::string& label, const char* colour, const char* width) {
    htmlInsertColumnCenterWithWidthForNotes(label.c_str(), colour, width);
}

// Legend for the job status colours. With all three flags false it is one row of eight cells, or
// seven for 7795. With false, true, true it becomes two tables: seven cells first, then six, or
// five when skipped jobs count as no-run.
void genReportBase::insertNotesColorTbl(bool hideFirstPair, bool failedRow, bool statusRow) {
    // The test must come before the first write, because the heading and table helpers do not
    // check anything themselves. The other legends start the same way.
    if (!legendOpen()) return;
    legendHeading(noteTextArgs(0x3D000154, {m_listMark}), false);
    legendTableStart(nullptr);
    if (!hideFirstPair) {
        legendCell(locText(0x3D000222), "#66ABDD", 100);
        legendCell(locText(0x3D00023A), "#CC99FF", 100);
    }
    legendCell(locText(0x3D00023C), "#CCFFCC", 100);
    legendCell(locText(0x3D00023D), "#FFCC99", 100);
    legendCell(locText(0x3D000AC2), "#00FFCC", 100);
    legendCell(locText(0x3D000242), "#FF99CC", 100);
    legendCell(locText(0x3D000243), "#FF3366", 100);
    // The additional cells go into a second table to keep the first row from growing too wide. The
    // cell after the status cells then also lands in that second table.
    if (failedRow || statusRow) {
        legendTableEnd();
        legendTableStart(nullptr);
    }
    if (failedRow) legendCell(locText(0x3D0003EB), "#CC9999", 100);
    if (statusRow) {
        legendCell(locText(0x3D000418), "#FFFFFF", 100);
        legendCell(locText(0x3D000417), "#FF9999", 100);
        // These two colours are written without "#", as the job rows write them.
        if (!m_includeSkippedInNoRun) legendCell(locText(0x3D000E32), "EAD5FF", 100);
        legendCell(locText(0x3D000D08), "93C54B", 100);
    }
    if (m_reportType != 7795) legendCell(locText(0x3D00077F), "#CCFFFF", 100);
    legendTableEnd();
}

// Two legends under one test, used by the calendar types 7714 and 7721. The labels for active jobs
// and no activity are fixed English texts and do not come from the catalogue.
void genReportBase::insertNotesColorTblForCalendarReport() {
    if (!legendOpen()) return;
    legendHeading(noteTextArgs(0x3D00014F, {m_listMark}), false);
    legendTableStart("60%");
    legendCell(locText(0x3D000199), "#CCFFCC", "12%");
    legendCell(locText(0x3D00019A), "#FFCC99", "12%");
    legendCell(locText(0x3D00019B), "#FF99CC", "12%");
    legendCell("Active jobs present", "#66ABDD", "12%");
    legendCell("No Activity", "#FFFFFF", "12%");
    legendTableEnd();
    legendHeading(noteTextArgs(0x3D000150, {m_listMark}), false);
    legendTableStart("60%");
    legendCell(locText(0x3D00019C), "#CCFFCC", "30%");
    legendCell(locText(0x3D00019D), "#FF99CC", "30%");
    legendTableEnd();
}

namespace {
// The legends below fill this by position, so the order of the fields is part of every LEGEND
// call: {0x3D000248, 0, "#99FFFF", "20%", 0} is an id, no second text, the colour and a
// percentage. The numeric width is read only when width is null.
struct LegendCell {
    uint32_t id;
    uint32_t second;  // 0, or the second text of a "first/second" label
    const char* colour;
    const char* width;  // a percentage, or null for a numeric width
    int numericWidth;
};
}  // namespace

// One legend: heading, a table centred (width null) or of the given width,
// its cells, the end of the table.
static void writeLegend(genReportBase& r, const std::string& heading, bool newline, const char* tableWidth,
                        std::initializer_list<LegendCell> cells,
                        void (genReportBase::*headingFn)(const std::string&, bool),
                        void (genReportBase::*tableStart)(const char*), void (genReportBase::*tableEnd)(),
                        void (genReportBase::*cellPct)(const std::string&, const char*, const char*),
                        void (genReportBase::*cellNum)(const std::string&, const char*, int),
                        const std::function<std::string(uint32_t)>& text) {
    (r.*headingFn)(heading, newline);
    (r.*tableStart)(tableWidth);
    // The cells appear in the order listed. Two texts are joined by a slash without blanks, and
    // the kind of width decides which legendCell overload is called.
    for (const LegendCell& c : cells) {
        std::string label = text(c.id);
        if (c.second) label += "/" + text(c.second);
        if (c.width)
            (r.*cellPct)(label, c.colour, c.width);
        else
            (r.*cellNum)(label, c.colour, c.numericWidth);
    }
    (r.*tableEnd)();
}

// The cells must be the variadic part: the preprocessor splits at commas inside braces, and
// __VA_ARGS__ puts them back together. Commas in the heading are protected by the parentheses of
// noteTextArgs. The casts choose between the two legendCell overloads, whose address would
// otherwise be ambiguous. The macro uses this, so it works only inside a member function, and
// legendOpen must be tested before it.
#define LEGEND(heading, newline, width, ...)                                                                    \
    writeLegend(                                                                                                \
        *this, heading, newline, width, {__VA_ARGS__}, &genReportBase::legendHeading,                           \
        &genReportBase::legendTableStart, &genReportBase::legendTableEnd,                                       \
        static_cast<void (genReportBase::*)(const std::string&, const char*, const char*)>(                     \
            &genReportBase::legendCell),                                                                        \
        static_cast<void (genReportBase::*)(const std::string&, const char*, int)>(&genReportBase::legendCell), \
        [this](uint32_t id) { return locText(id); })

void genReportBase::insertNotesLogColorTb1() {
    if (!legendOpen()) return;
    LEGEND(noteTextArgs(0x3D00014B, {m_listMark}), true, "60%", {0x3D000248, 0, "#99FFFF", "20%", 0},
           {0x3D000C46, 0, "#FFCC99", "20%", 0}, {0x3D000C47, 0, "#FF3366", "20%", 0});
}

// Uses the same heading as the log and severity legends, 0x3D00014B, so a change to that text
// shows in all three. Compared with the log legend it has one more colour, "#FFFF99".
void genReportBase::insertNotesEventColorTbl() {
    if (!legendOpen()) return;
    LEGEND(noteTextArgs(0x3D00014B, {m_listMark}), true, "60%", {0x3D000248, 0, "#99FFFF", "15%", 0},
           {0x3D000249, 0, "#FFCC99", "15%", 0}, {0x3D00024A, 0, "#FFFF99", "15%", 0},
           {0x3D00024B, 0, "#FF3366", "15%", 0});
}

void genReportBase::insertNotesUserColorTbl() {
    if (!legendOpen()) return;
    LEGEND(noteTextArgs(0x3D000155, {"<LI>"}), true, "60%", {0x3D00018C, 0, "#CCFFCC", "20%", 0},
           {0x3D00018D, 0x3D00018E, "#CC9999", "20%", 0}, {0x3D000171, 0, "#FFFFFF", "20%", 0});
}

// The labels are those of the user legend, but the disabled pair is "#FF3366" here and "#CC9999"
// there. The two cannot be merged without changing a colour.
void genReportBase::insertNotesAlertColorTbl() {
    if (!legendOpen()) return;
    LEGEND(noteTextArgs(0x3D000DCF, {"<LI>"}), true, "60%", {0x3D00018C, 0, "#CCFFCC", "20%", 0},
           {0x3D00018D, 0x3D00018E, "#FF3366", "20%", 0}, {0x3D000171, 0, "#FFFFFF", "20%", 0});
}

// The first four cells explain the same four statuses that insertNotesDataStatus lists with
// abbreviations, in the same order. The other four appear in the colour legend only.
void genReportBase::insertNotesDataStatusColorTbl() {
    if (!legendOpen()) return;
    LEGEND(noteTextArgs(0x3D000153, {"<LI>"}), true, "70%", {0x3D0001AD, 0, "#CCFFCC", "10%", 0},
           {0x3D0001AE, 0, "#FFCC99", "10%", 0}, {0x3D000BA7, 0, "#FF99CC", "10%", 0},
           {0x3D0004FF, 0, "#FFFFCC", "10%", 0}, {0x3D00052B, 0, "#99FFFF", "10%", 0},
           {0x3D0004AE, 0, "#009966", "10%", 0}, {0x3D00018D, 0, "#CC9999", "10%", 0},
           {0x3D0003F1, 0, "#CC99FF", "10%", 0});
}

void genReportBase::insertNotesLicenseMatchColorTbl() {
    if (!legendOpen()) return;
    LEGEND(noteTextArgs(0x3D00014C, {"<LI>"}), true, "60%", {0x3D000188, 0, "#CCFFCC", "30%", 0},
           {0x3D000189, 0, "#FF99CC", "30%", 0});
}

// All six cells are white, so the entry types are told apart by their labels and not by colour.
void genReportBase::insertNotesIndexEntryTypeColorTbl() {
    if (!legendOpen()) return;
    LEGEND(noteTextArgs(0x3D000D16, {"<LI>"}), true, "60%", {0x3D000D17, 0, "#FFFFFF", "10%", 0},
           {0x3D000D18, 0, "#FFFFFF", "10%", 0}, {0x3D000D19, 0, "#FFFFFF", "10%", 0},
           {0x3D000D1A, 0, "#FFFFFF", "10%", 0}, {0x3D000D1B, 0, "#FFFFFF", "10%", 0},
           {0x3D000D1C, 0, "#FFFFFF", "10%", 0});
}

// Writes two separate legends. "#FF99CC" appears in both with different labels, so each has to be
// read with its own heading. The "<LI>" is joined on outside noteFragment, which would escape it.
void genReportBase::insertNotesHCReadinessColorTbl() {
    if (!legendOpen()) return;
    LEGEND("<LI>" + noteFragment(locText(0x3D0005D9)), true, "60%", {0x3D000380, 0, "#CCFFCC", "30%", 0},
           {0x3D000381, 0, "#FF99CC", "30%", 0});
    LEGEND("<LI>" + noteFragment(locText(0x3D0005DA)), true, "60%", {0x3D0005DD, 0, "#CCFFCC", "20%", 0},
           {0x3D0005DC, 0, "#FF99CC", "20%", 0}, {0x3D0005DB, 0, "#FF3366", "20%", 0});
}

// The null table width gives a centred table, and the null cell widths make each cell use the
// numeric 80. The first label joins 0x3D000222 and 0x3D00022F, so one colour stands for two
// statuses.
void genReportBase::insertNotesMediaStatusColorTbl() {
    if (!legendOpen()) return;
    LEGEND(noteTextArgs(0x3D00014D, {"<LI>"}), true, nullptr, {0x3D000222, 0x3D00022F, "#CCFFCC", nullptr, 80},
           {0x3D000223, 0x3D000230, "#FFCC99", nullptr, 80}, {0x3D000224, 0, "#FFFF99", nullptr, 80},
           {0x3D000227, 0x3D000228, "#99FFFF", nullptr, 80}, {0x3D000225, 0, "#CC99FF", nullptr, 80},
           {0x3D000226, 0, "#FF3366", nullptr, 80}, {0x3D00022A, 0, "#CCFFFF", nullptr, 80},
           {0x3D000229, 0, "#CC9999", nullptr, 80}, {0x3D000421, 0, "#CCCC00", nullptr, 80},
           {0x3D000422, 0, "#33CC00", nullptr, 80}, {0x3D00022B, 0, "#FFFFFF", nullptr, 80},
           {0x3D00022C, 0, "#FFCCFF", nullptr, 80});
}

// Four of the six statuses share "#CCFFCC"; only the other two have a colour of their own.
void genReportBase::insertNotesResourcePoolStatusColorTbl() {
    if (!legendOpen()) return;
    LEGEND(noteTextArgs(0x3D000B14, {"<LI>"}), true, nullptr, {0x3D000B1A, 0, "#CCFFCC", nullptr, 100},
           {0x3D000B17, 0, "#CCFFCC", nullptr, 100}, {0x3D000B19, 0, "#CCFFCC", nullptr, 100},
           {0x3D000B18, 0, "#FF8040", nullptr, 100}, {0x3D000B16, 0, "#FF3366", nullptr, 100},
           {0x3D000173, 0, "#CCFFCC", nullptr, 100});
}

// These are the first six statuses of the media legend with the same colours, but with single
// labels and a width of 100. A colour changed in one of the two has to be considered in the other.
void genReportBase::insertNotesTapeStatusColorTbl() {
    if (!legendOpen()) return;
    LEGEND(noteTextArgs(0x3D00014D, {"<LI>"}), true, nullptr, {0x3D000222, 0, "#CCFFCC", nullptr, 100},
           {0x3D000223, 0, "#FFCC99", nullptr, 100}, {0x3D000224, 0, "#FFFF99", nullptr, 100},
           {0x3D000227, 0, "#99FFFF", nullptr, 100}, {0x3D000225, 0, "#CC99FF", nullptr, 100},
           {0x3D000226, 0, "#FF3366", nullptr, 100});
}

void genReportBase::insertNotesMAPropertyColorTbl() {
    if (!legendOpen()) return;
    LEGEND("<LI>" + noteFragment(locText(0x3D0003DC)) + ":", true, "60%", {0x3D00019F, 0, "#CCFFCC", "20%", 0},
           {0x3D0001A0, 0, "#FF99CC", "20%", 0}, {0x3D0001FD, 0, "#CC9999", "20%", 0});
}

void genReportBase::insertNotesIDAPropertyColorTbl() {
    if (!legendOpen()) return;
    LEGEND(noteTextArgs(0x3D0003DA, {"<LI>"}), false, "60%", {0x3D00089D, 0, "#CCFFCC", "20%", 0},
           {0x3D00089E, 0, "#FF99CC", "20%", 0}, {0x3D0001FD, 0, "#CC9999", "20%", 0});
}

void genReportBase::insertNotesSubClientColorTbl() {
    if (!legendOpen()) return;
    LEGEND(noteTextArgs(0x3D0003DB, {"<LI>"}), false, "60%", {0x3D00089F, 0, "#CCFFCC", "30%", 0},
           {0x3D0008A0, 0, "#FF99CC", "30%", 0}, {0x3D000905, 0, "#CC99FF", "30%", 0});
}

void genReportBase::insertNotesLibraryColorTbl() {
    if (!legendOpen()) return;
    LEGEND(noteTextArgs(0x3D000149, {"<LI>"}), false, "60%", {0x3D00017B, 0, "#CCFFCC", "30%", 0},
           {0x3D00017C, 0, "#FF99CC", "30%", 0});
}

// Colours belong to a table, not to a text: 0x3D000230 is "#FF99CC" here, while in the media
// legend it is the second half of a label on "#FFCC99".
void genReportBase::insertNotesDriveColorTbl() {
    if (!legendOpen()) return;
    LEGEND(noteTextArgs(0x3D00014A, {"<LI>"}), false, "75%", {0x3D00017D, 0, "#CCFFCC", "15%", 0},
           {0x3D00017E, 0, "#CC99FF", "15%", 0}, {0x3D00E702, 0, "#CCFFFF", "15%", 0},
           {0x3D000230, 0, "#FF99CC", "15%", 0}, {0x3D000615, 0, "#FFCC99", "15%", 0});
}

void genReportBase::insertNotesSPColorTbl() {
    if (!legendOpen()) return;
    LEGEND(noteTextArgs(0x3D000151, {"<LI>"}), true, "60%", {0x3D0003EA, 0, "#FFFFFF", "20%", 0},
           {0x3D0001A6, 0, "#CCFFCC", "20%", 0}, {0x3D0001A7, 0, "#FF99CC", "20%", 0});
    LEGEND(noteTextArgs(0x3D000BA9, {"<LI>"}), true, "20%", {0x3D000BA8, 0, "#66ABDD", "20%", 0});
}

// The configuration summary passes true and gets an additional heading line before the legend;
// 7710 and 7711 pass false and get the legend alone.
void genReportBase::insertNotesScheduleColorTbl(bool withFirstLine) {
    if (!legendOpen()) return;
    if (withFirstLine) legendHeading(noteTextArgs(0x3D0003D9, {"<LI>"}), true);
    LEGEND(noteTextArgs(0x3D00014E, {"<LI>"}), true, "60%", {0x3D00018C, 0, "#CCFFCC", "30%", 0},
           {0x3D00018D, 0, "#FF99CC", "30%", 0}, {0x3D000D03, 0, "#FFFFCC", "30%", 0});
}

void genReportBase::insertNotesSeverityColorTbl() {
    if (!legendOpen()) return;
    LEGEND(noteTextArgs(0x3D00014B, {"<LI>"}), true, "60%", {0x3D0002C3, 0, "#FF99CC", "15%", 0},
           {0x3D0002C4, 0, "#FFCC99", "15%", 0}, {0x3D0002C5, 0, "#FFFF99", "15%", 0},
           {0x3D0002C6, 0, "#CCFFFF", "15%", 0});
}

void genReportBase::insertNotesPruneColorTbl() {
    if (!legendOpen()) return;
    // "#CC9999" marks the cells of a sealed store and "#CC99FF" a job that
    // extended retention keeps: both name what the tables colour.
    LEGEND(noteTextArgs(0x3D000152, {"<LI>"}), false, "60%", {0x3D0001B7, 0, "#CCFFCC", "15%", 0},
           {0x3D0003F3, 0, "#CCCC99", "15%", 0}, {0x3D0001B8, 0, "#FFCC99", "15%", 0},
           {0x3D0003F4, 0, "#FFCCCC", "15%", 0}, {0x3D00DA05, 0, "#CC9999", "15%", 0},
           {0x3D00DA06, 0, "#CC99FF", "15%", 0});
}

// Follows the two bullets of type 7756. The legend has its own list mark, so it forms a third item
// of the list.
void genReportBase::insertNotesScratchPoolColorTbl() {
    if (!legendOpen()) return;
    LEGEND(noteTextArgs(0x3D000475, {m_listMark}), true, "60%", {0x3D000476, 0, "#CCFFCC", "20%", 0},
           {0x3D000477, 0, "#FFCC99", "20%", 0}, {0x3D000478, 0, "#FF99CC", "20%", 0});
}

// The only note of type 7761, so if legendOpen refuses, that report can end up without a notes
// heading unless a rights or names note was collected.
void genReportBase::insertNotesMediaLocationColorTbl() {
    if (!legendOpen()) return;
    LEGEND(std::string(m_listMark) + locText(0x3D000780), true, "60%", {0x3D000781, 0, "#CCFFCC", "50%", 0},
           {0x3D000782, 0, "#FF99CC", "50%", 0});
}
