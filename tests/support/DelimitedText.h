// A reader of delimited text as RFC 4180 defines it, for checking the text
// reports: records end at CRLF or LF outside quotes; a field that starts
// with a double quote runs to the closing quote, with "" standing for one
// quote, and may hold delimiters and line breaks.  A byte-order mark at the
// start is skipped.  A quote inside an unquoted field, text after a closing
// quote or a quote that never closes is an error.
//
//   delimited::Records r = delimited::parse(report, ',');
//   ASSERT_TRUE(r.error.empty()) << r.error;
//   EXPECT_EQ(delimited::fieldCounts(r), std::vector<size_t>(5, 4u));
//
// A blank line is a record of one empty field.  The text after the last
// line end, when not empty, is a last record.
#pragma once

#include <string>
#include <vector>

namespace delimited {

struct Records {
    std::vector<std::vector<std::string>> records;
    std::string error;  // "" when the text is well formed
};

Records parse(const std::string& text, char delimiter = ',');
// The number of fields of each record.
std::vector<size_t> fieldCounts(const Records& records);

}  // namespace delimited
