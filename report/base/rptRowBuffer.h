// The row in progress of the report writer (genReportBase::m_row): the
// bytes of one table row, composed cell by cell and written to the report
// file when the row ends.  Appending checks the room once and copies; a
// writer that knows how many bytes it needs at most can take the room
// (tail), write into it and commit what it wrote.  The storage grows and is
// kept for the next rows; clear() keeps it.
//
// Threading: owned by one report object, used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

class RptRowBuffer {
public:
    bool empty() const { return m_size == 0; }
    size_t size() const { return m_size; }
    const char* data() const { return m_data.get(); }
    void clear() { m_size = 0; }

    // Room for n more bytes after the content; valid until the buffer grows.
    char* tail(size_t n) {
        if (n > m_capacity - m_size) grow(n);
        return m_data.get() + m_size;
    }
    // Counts n bytes written into the tail as content.
    void commit(size_t n) { m_size += n; }
    // The content from at on (at <= size()), to rewrite bytes in place.
    char* at(size_t offset) { return m_data.get() + offset; }
    // Drops the content from n on (n <= size()); the storage stays.
    void truncate(size_t n) {
        if (n < m_size) m_size = n;
    }

    void append(const char* bytes, size_t n) {
        if (n == 0) return;
        std::memcpy(tail(n), bytes, n);
        m_size += n;
    }
    RptRowBuffer& operator+=(char c) {
        *tail(1) = c;
        ++m_size;
        return *this;
    }
    RptRowBuffer& operator+=(const std::string& text) {
        append(text.data(), text.size());
        return *this;
    }

private:
    void grow(size_t n) {
        size_t capacity = m_capacity ? m_capacity * 2 : 4096;
        while (capacity - m_size < n) capacity *= 2;
        std::unique_ptr<char[]> bigger(new char[capacity]);
        if (m_size) std::memcpy(bigger.get(), m_data.get(), m_size);
        m_data = std::move(bigger);
        m_capacity = capacity;
    }

    std::unique_ptr<char[]> m_data;
    size_t m_size = 0;
    size_t m_capacity = 0;
};
