// Output the writer holds back until it can be finished: the rows of a row
// group, whose spanning cells get their row count only when the group ends.
// A group can hold every row of a large table (a data aging job table of
// 600,000 job copies under one storage policy copy is over a gigabyte of
// HTML), so the bytes are kept in memory only up to kInMemory; beyond that
// they go to a temporary file in the report's folder, opened without a name
// (nothing is left behind when the process ends, however it ends), and are
// read back in order when the group is written.
//
// Threading: owned by one writer, used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class RptHeldOutput {
public:
    static constexpr size_t kInMemory = 1u << 20;

    // folder: where the temporary file goes when the bytes outgrow memory
    // (empty: the system's temporary folder).  inMemory: the bytes kept in
    // memory before they go to the file.
    explicit RptHeldOutput(std::string folder = std::string(), size_t inMemory = kInMemory)
        : m_folder(std::move(folder)), m_inMemory(inMemory) {}
    ~RptHeldOutput();
    RptHeldOutput(RptHeldOutput&& other) noexcept;
    RptHeldOutput& operator=(RptHeldOutput&& other) noexcept;
    RptHeldOutput(const RptHeldOutput&) = delete;
    RptHeldOutput& operator=(const RptHeldOutput&) = delete;

    // False when the bytes could not be kept: the temporary file could not
    // be made or written (errno set).  The bytes held before stay.
    bool append(const char* bytes, size_t length);
    bool empty() const { return m_memory.empty() && m_inFile == 0; }
    uint64_t size() const { return m_inFile + m_memory.size(); }
    // Whether some of the bytes are in the temporary file.
    bool spilled() const { return m_fd >= 0; }

    // Every byte held, in order, in pieces of at most a megabyte (at most
    // inMemory bytes from the file when that is less).  False
    // when the temporary file could not be read back (errno set).
    bool forEachPiece(const std::function<void(const char*, size_t)>& take) const;

private:
    bool spill();

    std::string m_folder;
    size_t m_inMemory;
    std::string m_memory;  // the bytes after those in the file
    int m_fd = -1;
    uint64_t m_inFile = 0;
};
