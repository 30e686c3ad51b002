// Internal storage of a message's fields (shared by the message sources).
#pragma once

#include "CNMessageBase.h"
#include "CNMessageRegistry.h"

#include <cstddef>
#include <map>
#include <new>
#include <string>
#include <vector>

struct CNFieldValue {
    int64_t i = 0;  // integers and bool (uint64 kept bit for bit)
    double d = 0;
    std::string s;                    // string, pstring
    std::vector<std::string> strs;    // strlist
    std::vector<int64_t> ints;        // intlist
    std::vector<CNMessageBase> objs;  // object (one entry) and list
};

namespace cnmsg {
// A block of `size` bytes for a message's storage, taken from the blocks of
// that size this thread gave back before, else from operator new.  Reading
// a list of messages makes and drops the storage of each field of each
// message in turn: kept per thread, a block goes back to the next field
// without a lock, a search of the heap or a merge with its neighbours.
void* takeBlock(std::size_t size);
// Gives back a block of takeBlock(size); kept for the thread up to a bound.
void giveBlock(void* block, std::size_t size) noexcept;
}  // namespace cnmsg

// The allocator of a message's field map: its nodes through
// cnmsg::takeBlock / giveBlock.
template <class T>
struct CNBlockAllocator {
    using value_type = T;
    CNBlockAllocator() noexcept = default;
    template <class U>
    CNBlockAllocator(const CNBlockAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        return static_cast<T*>(n == 1 ? cnmsg::takeBlock(sizeof(T)) : ::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n == 1)
            cnmsg::giveBlock(p, sizeof(T));
        else
            ::operator delete(p);
    }
    template <class U>
    bool operator==(const CNBlockAllocator<U>&) const noexcept {
        return true;
    }
    template <class U>
    bool operator!=(const CNBlockAllocator<U>&) const noexcept {
        return false;
    }
};

using CNFieldValues =
    std::map<short, CNFieldValue, std::less<short>, CNBlockAllocator<std::pair<const short, CNFieldValue>>>;

struct CNMessageBase::Impl {
    CNFieldValues values;  // by field index; present fields only

    static void* operator new(std::size_t size) { return cnmsg::takeBlock(size); }
    static void operator delete(void* block, std::size_t size) noexcept { cnmsg::giveBlock(block, size); }
};

struct CNMessageAccess {
    static CNMessageBase::Impl& impl(CNMessageBase& m) { return *m.m_impl; }
    static const CNMessageBase::Impl& impl(const CNMessageBase& m) { return *m.m_impl; }
    static void setDescription(CNMessageBase& m, const CNMessageDesc* d) { m.m_desc = d; }
};

namespace cnmsg {
// The class of the entries of an object or list field (null when it is not
// described); found in the registry once per thread.
const CNMessageDesc* containedClass(const CNFieldDesc* f);
// An empty, unattached message of the class (lives for the whole process).
const CNMessageBase& emptyOf(const CNMessageDesc* desc);
// True when the name looks like it holds a credential.
bool passwordLikeName(const std::string& name);
// The text with the user information of every URL in it masked:
// "scheme://user:pass@host/..." becomes "scheme://****@host/...".
std::string stripUrlUserInfo(const std::string& text);
}  // namespace cnmsg
