// Small owning helpers: a growable byte block (CAutoMemory), an owning C file
// holder (auto_fileptr) and an owning directory-search handle
// (auto_find_handle).
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

// A block of bytes that is reused when large enough.
//  - Allocate(0) sets the used size to 0 and returns null; a held block stays.
//  - Allocate(n) with capacity >= n keeps the block and its contents.
//  - Otherwise the old block is freed and a new one of n bytes is taken
//    (without throwing); the contents are lost.  Null when that fails.
//  - Ptr() is null whenever the used size is 0.
//  - The destructor frees the block only when constructed with own = true.
template <typename T>
class CAutoMemory {
    static_assert(sizeof(T) == 1, "CAutoMemory holds bytes");

public:
    explicit CAutoMemory(bool own = true) : m_own(own) {}
    ~CAutoMemory() {
        if (m_own) Release();
    }
    CAutoMemory(const CAutoMemory&) = delete;
    CAutoMemory& operator=(const CAutoMemory&) = delete;

    T* Allocate(size_t size) {
        if (size == 0) {
            m_used = 0;
            return nullptr;
        }
        if (m_block && m_capacity >= size) {
            m_used = size;
            return m_block;
        }
        Release();
        m_block = static_cast<T*>(std::malloc(size));
        if (!m_block) return nullptr;
        m_capacity = m_used = size;
        return m_block;
    }

    T* Ptr() { return m_used ? m_block : nullptr; }
    const T* Ptr_const() const { return m_used ? m_block : nullptr; }
    size_t Size() const { return m_used; }
    size_t Capacity() const { return m_capacity; }

    void Release() {
        std::free(m_block);
        m_block = nullptr;
        m_capacity = m_used = 0;
    }

private:
    size_t m_capacity = 0;
    T* m_block = nullptr;
    size_t m_used = 0;
    bool m_own;
};

// Holds one C FILE*; reset() closes the held file (when any) and takes the
// new one; the destructor closes the held file.
class auto_fileptr {
public:
    auto_fileptr() = default;
    explicit auto_fileptr(FILE* f) : m_file(f) {}
    ~auto_fileptr() { reset(nullptr); }
    auto_fileptr(const auto_fileptr&) = delete;
    auto_fileptr& operator=(const auto_fileptr&) = delete;

    FILE* get() const { return m_file; }
    void reset(FILE* f) {
        if (m_file) std::fclose(m_file);
        m_file = f;
    }
    // Gives the file up without closing it.
    FILE* release() {
        FILE* f = m_file;
        m_file = nullptr;
        return f;
    }

private:
    FILE* m_file = nullptr;
};

// The platform's directory-search handle: an open folder listing.
struct DIR_Wrapper;
// Opens a listing of folder; null when the folder cannot be read.
DIR_Wrapper* OpenDirWrapper(const char* folder);
// Next entry name of the listing ("." and ".." skipped); false at the end.
bool ReadDirWrapper(DIR_Wrapper* handle, std::string& name);
// Closes held (when not null); the caller keeps replacement in its place.
void CloseDirAndChangeDir(DIR_Wrapper* held, DIR_Wrapper* replacement);

// Holds one directory-search handle; closes it like auto_fileptr.
class auto_find_handle {
public:
    auto_find_handle() = default;
    explicit auto_find_handle(DIR_Wrapper* h) : m_handle(h) {}
    ~auto_find_handle() { reset(nullptr); }
    auto_find_handle(const auto_find_handle&) = delete;
    auto_find_handle& operator=(const auto_find_handle&) = delete;

    DIR_Wrapper* get() const { return m_handle; }
    void reset(DIR_Wrapper* h) {
        if (m_handle) CloseDirAndChangeDir(m_handle, h);
        m_handle = h;
    }

private:
    DIR_Wrapper* m_handle = nullptr;
};
