// Whether a converted PDF opens: read by a PDF parser (QPDF) before it is
// delivered.
//
// The whole-file check (pdfIsWhole) sees a document cut short; a converter
// that ends with 0 can still write one whose structure is broken (no trailer
// dictionary, an /Encrypt entry that is no dictionary, a cross-reference
// table that names the wrong places, a page that is not there, a stream that
// does not decode), which a reader cannot open.  This reads the document as
// a reader would, without repairing it: the cross-reference sections and
// the trailers, the catalogue, every page of the page tree, every object of
// the cross-reference sections and the data of every stream (decoded as far
// as the general filters go; images are not decoded).  Inconsistencies that
// the parser notes while reading the cross-reference sections and reads
// past (a /Size that is not one more than the highest object number) are
// no refusal; anything that fails or is noted after that is.
//
// QPDF holds a PDF's integers in 64 bits and cannot read a document holding
// a larger one at all (a trailer's /Size of 23 digits, say), although the
// format sets no such bound and the document may be whole.  Such a document
// is judged by poppler, the library of pdfinfo and pdftotext, instead: it
// opens when poppler loads it, it is not locked, it has pages and every page
// is there with its text read, and poppler notes nothing on the way but a
// /Size it cannot use.
#pragma once

#include <string>

namespace rptpdf {

// True when the PDF at path opens; false, with the parser's reason, when it
// does not.
bool pdfOpens(const std::string& path, std::string& why);

}  // namespace rptpdf
