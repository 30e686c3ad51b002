// The write buffer of a file the report writes besides its report file
// (header, data document, style sheet, list file): 64 KB that the file's
// owner holds for as long as the file is open.  The report and section
// files themselves are written in the background (rptBackgroundFile.h).
//
// The stream must be handed the bytes: given a null buffer, glibc's setvbuf
// ignores the size and keeps its own buffer of the file system's block size
// (4 KB), which made one write call per 4 KB of report.
//
// RptFileBuffer is for an owner that keeps a FILE* of its own: it gives each
// newly opened file a buffer and keeps every buffer it handed out until the
// owner ends, unless the owner says the file is closed (fileClosed), after
// which the same bytes serve the next file.  RptOutFile is a file and its
// buffer in one object, for a file opened, written and closed in one place.
//
// Threading: owned by one object, used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class RptFileBuffer {
public:
    static constexpr size_t kSize = 64 * 1024;

    // Gives file (just opened, nothing read or written yet) a 64 KB buffer.
    // A buffer still in use by a file not reported closed is left to that
    // file, and file gets new bytes.
    void attach(FILE* file) {
        if (!file) return;
        if (m_inUse && m_bytes) m_retired.push_back(std::move(m_bytes));
        if (!m_bytes) m_bytes.reset(new char[kSize]);
        m_inUse = setvbuf(file, m_bytes.get(), _IOFBF, kSize) == 0;
    }
    // The file that had the buffer is closed: its bytes may serve the next.
    void fileClosed() { m_inUse = false; }

private:
    std::unique_ptr<char[]> m_bytes;
    std::vector<std::unique_ptr<char[]>> m_retired;  // files that may still be open elsewhere
    bool m_inUse = false;
};

// A file opened through the one write open with its 64 KB buffer; closed
// when the object ends at the latest.  close() says whether every write
// reached the file (no stream error, the last flush whole).
class RptOutFile {
public:
    RptOutFile() = default;
    explicit RptOutFile(FILE* file) { reset(file); }
    ~RptOutFile() { close(); }
    RptOutFile(const RptOutFile&) = delete;
    RptOutFile& operator=(const RptOutFile&) = delete;

    // Takes file (may be null), closing the one held before.
    void reset(FILE* file) {
        close();
        m_file = file;
        m_buffer.attach(file);
    }
    FILE* get() const { return m_file; }
    explicit operator bool() const { return m_file != nullptr; }
    bool write(const char* bytes, size_t n) {
        return m_file && (n == 0 || std::fwrite(bytes, 1, n, m_file) == n);
    }
    bool write(const std::string& text) { return write(text.data(), text.size()); }
    bool close() {
        if (!m_file) return true;
        bool ok = std::ferror(m_file) == 0;
        if (std::fclose(m_file) != 0) ok = false;
        m_file = nullptr;
        m_buffer.fileClosed();
        return ok;
    }

private:
    FILE* m_file = nullptr;
    RptFileBuffer m_buffer;  // the destructor closes the file before the buffer goes
};
