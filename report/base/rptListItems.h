// Keeps the list items of an HTML report inside a list.
//
// Many cells and spanning rows write their entries with the list mark
// "<LI>" alone ("<U>Restored files</U>:<LI>a<LI>b", a compliance block, a
// library's attributes), which is not valid HTML outside <UL> or <OL>.  The
// writer passes every byte of an HTML report through one of these on its
// way to the file: an item that stands outside any list gets a list opened
// before it (<UL> without margins, so the page looks as it did), and that
// list is closed before the first end tag of an element it did not open
// (the cell's </font> or </td>, a </B> around it), or at the end of the
// output.  Items inside lists, and everything else, pass unchanged; the
// contents of <script> and <style> and comments are not read as tags.
//
//   RptListItems items;
//   std::string out;
//   items.feed(bytes, n, out);    // out: what to write now
//   items.finish(out);            // at the end of the file
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class RptListItems {
public:
    // The list opened around loose items.
    static constexpr const char* kOpen = "<UL style=\"margin:0;padding:0\">";
    static constexpr const char* kClose = "</UL>";

    // Appends to out the bytes to write for the next piece of the stream;
    // a tag cut at the end of the piece waits for the rest.
    void feed(const char* data, size_t size, std::string& out);
    // The end of the stream: a waiting piece of a tag as it is, and the end
    // of a list opened here.
    void finish(std::string& out);

private:
    void tag(std::string& out);

    std::string m_tag;    // a tag read so far, from its "<"
    bool m_inTag = false;
    std::string m_rawEnd;  // inside <script> or <style>: the end tag looked for
    int m_lists = 0;       // lists of the stream open (inside an opened one, the nested ones)
    bool m_opened = false;  // a list opened here is open
    std::vector<std::string> m_inside;  // elements opened since, not yet closed
};
