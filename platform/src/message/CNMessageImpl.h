// Internal storage of a message's fields (shared by the message sources).
#pragma once

#include "CNMessageBase.h"
#include "CNMessageRegistry.h"

#include <map>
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

struct CNMessageBase::Impl {
    std::map<short, CNFieldValue> values;  // by field index; present fields only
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
