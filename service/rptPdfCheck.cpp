// Whether a converted PDF opens (see the header).
#include "rptPdfCheck.h"

// The QPDF 11 headers ask which form of their old pointer type a program
// uses: none (the standard shared pointers only).
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Pl_Discard.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <exception>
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
        return false;
    }
}

}  // namespace rptpdf
