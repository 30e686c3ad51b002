// Whether a converted PDF opens (see the header).
#include "rptPdfCheck.h"

// The QPDF 11 headers ask which form of their old pointer type a program
// uses: none (the standard shared pointers only).
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Pl_Discard.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <exception>
#include <memory>
#include <mutex>
#include <vector>

namespace rptpdf {

namespace {

// The parser's text names the file it read; the caller's log says which
// report that is.
std::string withoutPath(std::string text, const std::string& path) {
    if (text.compare(0, path.size(), path) == 0) {
        text.erase(0, path.size());
        if (text.compare(0, 2, ": ") == 0) text.erase(0, 2);
        while (!text.empty() && text[0] == ' ') text.erase(0, 1);
    }
    return text;
}

// QPDF's own words when a number of the document does not fit its 64-bit
// integers.  Should they change, such a document is refused as before.
bool beyondQpdfIntegers(const std::string& why) {
    return why.find("overflow/underflow converting ") != std::string::npos &&
           why.find(" to 64-bit integer") != std::string::npos;
}

// What poppler notes of the document: it has one function for the whole
// process, so one document is read at a time.
std::mutex popplerReading;
std::vector<std::string>* popplerNotes = nullptr;

void notePopplerError(const std::string& text, void*) {
    if (popplerNotes) popplerNotes->push_back(text);
}

// The first thing poppler noted of a document but the one it may note here:
// that it does not use the trailer's /Size (which QPDF could not read
// either); empty when there is none.
std::string otherThanTheSize(const std::vector<std::string>& notes) {
    for (const std::string& note : notes)
        if (note.find("No valid XRef size in trailer") == std::string::npos) return note;
    return std::string();
}

bool popplerOpens(const std::string& path, std::string& why) {
    std::lock_guard<std::mutex> one(popplerReading);
    std::vector<std::string> notes;
    popplerNotes = &notes;
    poppler::set_debug_error_function(notePopplerError, nullptr);
    struct Done {
        ~Done() { popplerNotes = nullptr; }
    } done;
    std::unique_ptr<poppler::document> document(poppler::document::load_from_file(path));
    if (!document) {
        const std::string other = otherThanTheSize(notes);
        why = other.empty() ? "poppler cannot open it" : "poppler: " + other;
        return false;
    }
    // A locked document has no pages to ask for.
    if (document->is_locked()) {
        why = "it is encrypted";
        return false;
    }
    const int pages = document->pages();
    if (pages < 1) {
        why = "it has no page";
        return false;
    }
    for (int i = 0; i < pages; ++i) {
        std::unique_ptr<poppler::page> page(document->create_page(i));
        if (!page) {
            why = "page " + std::to_string(i + 1) + " is not there";
            return false;
        }
        (void)page->text();
    }
    const std::string other = otherThanTheSize(notes);
    if (!other.empty()) {
        why = "poppler: " + other;
        return false;
    }
    return true;
}

}  // namespace

bool pdfOpens(const std::string& path, std::string& why) {
    try {
        QPDF pdf;
        // Nothing goes to the process's standard error: what the parser
        // notes is gathered and becomes the reason.
        pdf.setSuppressWarnings(true);
        // A document that would need repairing is not the one the
        // converter meant to write.
        pdf.setAttemptRecovery(false);
        pdf.processFile(path.c_str());
        // What was noted while reading the cross-reference sections was read
        // past; from here on, anything noted is a part that cannot be read.
        (void)pdf.getWarnings();
        const QPDFObjectHandle root = pdf.getRoot();
        (void)root;
        (void)pdf.getAllPages();
        for (QPDFObjectHandle object : pdf.getAllObjects()) {
            if (!object.isStream()) continue;
            Pl_Discard discard;
            if (!object.pipeStreamData(&discard, 0, qpdf_dl_generalized, false, false) && !pdf.anyWarnings()) {
                why = "the data of object " + object.getObjGen().unparse(' ') + " cannot be read";
                return false;
            }
        }
        if (pdf.anyWarnings()) {
            const std::vector<QPDFExc> noted = pdf.getWarnings();
            why = withoutPath(noted.front().what(), path);
            if (noted.size() > 1) why += " (and " + std::to_string(noted.size() - 1) + " more)";
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        why = withoutPath(e.what(), path);
        // A number QPDF cannot hold is no judgement of the document: poppler
        // reads it (see the header).
        if (beyondQpdfIntegers(why)) {
            const std::string qpdfWhy = why;
            if (popplerOpens(path, why)) return true;
            why = qpdfWhy + "; " + why;
        }
        return false;
    }
}

}  // namespace rptpdf
