// The poppler reading of a converted PDF (see the header).
#include "rptPdfPoppler.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// What poppler notes of the document: it has one function for the whole
// process, so one document is read at a time.
std::mutex reading;
std::vector<std::string>* notes = nullptr;

void noteError(const std::string& text, void*) {
    if (notes) notes->push_back(text);
}

// The first thing poppler noted of a document but the one it may note here:
// that it does not use the trailer's /Size (which QPDF could not read
// either); empty when there is none.
std::string otherThanTheSize(const std::vector<std::string>& noted) {
    for (const std::string& note : noted)
        if (note.find("No valid XRef size in trailer") == std::string::npos) return note;
    return std::string();
}

bool opens(const std::string& path, std::string& why) {
    std::lock_guard<std::mutex> one(reading);
    std::vector<std::string> noted;
    notes = &noted;
    poppler::set_debug_error_function(noteError, nullptr);
    struct Done {
        ~Done() { notes = nullptr; }
    } done;
    std::unique_ptr<poppler::document> document(poppler::document::load_from_file(path));
    if (!document) {
        const std::string other = otherThanTheSize(noted);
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
    const std::string other = otherThanTheSize(noted);
    if (!other.empty()) {
        why = "poppler: " + other;
        return false;
    }
    return true;
}

}  // namespace

extern "C" int rptPdfPopplerJudge(const char* path, char* why, size_t whySize) {
    std::string reason;
    bool ok = false;
    try {
        ok = path && opens(path, reason);
    } catch (const std::exception& e) {
        reason = std::string("poppler: ") + e.what();
    }
    if (why && whySize) {
        size_t n = reason.size() < whySize - 1 ? reason.size() : whySize - 1;
        // A cut never splits a UTF-8 character.
        if (n < reason.size())
            while (n > 0 && (static_cast<unsigned char>(reason[n]) & 0xC0) == 0x80) --n;
        std::memcpy(why, reason.data(), n);
        why[n] = '\0';
    }
    return ok ? 1 : 0;
}
