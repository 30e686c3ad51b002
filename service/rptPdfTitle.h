// The title in a converted PDF's document information.
//
// The converter installed with the platform leaves the document's Title
// empty whatever the page's <title> says, so a reader's window and a mail
// program's list show no name.  After a conversion the report's own title
// (the page's first <title>) is set in the PDF by an incremental update: a
// new document-information dictionary (the old one's entries kept, Title
// replaced), a cross-reference section for it and a trailer that points
// back at the converter's (/Prev).  The converter's bytes stay as they are.
#pragma once

#include <string>

namespace rptpdf {

// The text of the first <title> element of an HTML file (any case), with
// character references decoded and runs of white space made one blank;
// "" when the head holds none.  Only the first 64 KiB are read.
std::string htmlTitle(const std::string& htmlFile);

// The text of the first <title> element of HTML text (the rule above).
std::string titleOfHtml(const std::string& html);

// Sets the document's Title to title (UTF-8; written as UTF-16 text) by
// appending an update to the PDF at path.  False, with the reason, when
// the document's trailer or information dictionary is not of a form this
// understands, or the update cannot be written; the file is then left as
// it was.
bool setPdfTitle(const std::string& path, const std::string& title, std::string& why);

}  // namespace rptpdf
