// The header text of a report download from a web console (the response's
// header fields as libcurl saved them): the attachment check and the field
// names for logs.
#pragma once

#include <string>

namespace rptdownload {

// Whether the header text carries an attachment disposition: the field
// "Content-Disposition" in any case, blanks allowed around ":" and before
// ";".
bool hasAttachmentDisposition(const std::string& headers);

// The names of the header fields, ", "-separated, for logs: the values
// (cookies, locations) stay out of them.  Status lines and lines without
// ":" are passed over.
std::string headerNames(const std::string& headers);

}  // namespace rptdownload
