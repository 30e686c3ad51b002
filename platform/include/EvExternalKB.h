// Knowledge-base links of failure reasons (the platform's external lookups).
//
// For each failure-reason id of a job, the articles that explain it are
// kept in the table EvKBArticle (reasonId, seq, title, path).  Their
// addresses are the base address of the setting [Reports] "sKBBaseURL"
// (default "https://kb.example.com/articles/") followed by the row's path.
//
// getKBHyperLinks appends one line per article to the text: the list mark,
// "[n] " with the report's running link number (the counter, advanced by
// one per link) and, in HTML, an anchor on the address with the title as
// its text; otherwise the title followed by " (" address ")".  Titles are
// HTML-escaped and addresses escaped as attribute values; an address that
// is not http or https is shown as text, never linked.  The reason-id list
// is a text of decimal ids separated by blanks, commas or semicolons; a
// token that is not a whole positive 32-bit number is skipped with a log
// line.  The result is 0, or the database code of a failed read (the lines
// read before it stay).
#pragma once

#include <string>
#include <vector>

class EvExternalKB {
public:
    explicit EvExternalKB(int /*unused*/ = 0) {}
    int getKBHyperLinks(std::string& text, const std::string& reasonIds, int& counter, const char* listMark, bool html,
                        int localeId);
    // The reason ids of a list text, in list order (junk tokens skipped).
    static std::vector<int> parseReasonIds(const std::string& list);
};
