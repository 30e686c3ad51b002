// List items of an HTML report stand inside a list.
//
// Many cells and spanning rows write their entries with the list mark
// "<LI>" alone ("<U>Restored files</U>:<LI>a<LI>b", a compliance block, a
// library's attributes), which is not valid HTML outside <UL> or <OL>.  The
// writer puts such entries inside a list where it writes them: a cell or
// spanning row whose mark-up holds list items (htmlMarkup::holdsItems)
// goes through inList, and a row written in pieces opens the list before
// its first entry and closes it at the row's end.
//
// inList opens a list (<UL> without margins, so the page looks as it did)
// before an item that stands outside any list, and closes it before the
// first end tag of an element it did not open (a </B> around the items) or
// at the end of the fragment.  Items inside lists, and everything else, are
// kept as they are; the contents of <script> and <style> and comments are
// not read as tags.
#pragma once

#include <cstddef>
#include <string>

namespace rptlist {

// The list opened around loose items, and its end.
constexpr const char* kOpen = "<UL style=\"margin:0;padding:0\">";
constexpr const char* kClose = "</UL>";

// Whether a piece of the report's own mark-up holds a list item's start tag
// ("<LI>", "<li ...>").
bool holdsItem(const char* markup, size_t size);
inline bool holdsItem(const std::string& markup) { return holdsItem(markup.data(), markup.size()); }

// Where the first list item's start tag of a piece of mark-up begins; npos
// when it holds none.
size_t firstItem(const std::string& markup);

// The fragment with its loose items inside a list.
std::string inList(const std::string& fragment);

}  // namespace rptlist
