// A report file read back once while it is being written: the notes step
// reads how the page ends (the blank line before the heading) and which
// names it shows (the names note) from one read.
//
//   const RptPageReadBack page(file, path);
//   if (page.read()) ... page.text() ...
//
// Every byte written so far is flushed first (rptfile::flushWhole); the
// file is opened as the job's own (platform::openWrittenForRead: no link
// followed, the file the job wrote under that name) and mapped read-only
// for the object's life.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

class RptPageReadBack {
public:
    // file null: nothing is read (a file handed in by another writer).
    RptPageReadBack(FILE* file, const std::string& path);
    ~RptPageReadBack();
    RptPageReadBack(const RptPageReadBack&) = delete;
    RptPageReadBack& operator=(const RptPageReadBack&) = delete;

    // Whether the file was read back (an empty file too).
    bool read() const { return m_read; }
    std::string_view text() const { return {m_data ? m_data : "", m_size}; }

private:
    const char* m_data = nullptr;
    size_t m_size = 0;
    bool m_read = false;
};
