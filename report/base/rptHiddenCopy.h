// What a report may say of a storage policy copy whose name its user may
// not see.
//
// The hidden-name text (genReportBase::nameCell) alone would make the
// rows of a policy's primary and secondary copies the same; the user may
// still know whether a copy is the primary copy or which secondary copy it
// is (its number in its policy), so the text says that:
// "Hidden from this user (primary copy)", "Hidden from this user (secondary
// copy 2)".
//
// Threading: no state.
#pragma once

#include <string>

// `text` becomes the hidden-name text `hidden` with the copy's kind, in the
// report's locale; an empty `hidden` (the copy's policy is not hidden) stays
// empty.  The copy is read by its id: the result is that read's database
// code (0; DB_NO_DATA for no such copy, which keeps `hidden` alone; any
// other code is an error the caller reports, `text` then being `hidden`).
int hiddenCopyText(const std::string& hidden, long long copyId, long localeId, std::string& text);
