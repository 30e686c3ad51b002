// Generic platform message: fields, presence and typed access.
#include "CNMessageImpl.h"
#include "CNMessageFields.h"

#include "EvDebug.h"
#include "YVPassword.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>

namespace cnmsg {

// Implements a message whose fields are defined at run time by a description from
// CNMessageRegistry, with values in a map keyed by field index. A field is present when the map
// has an entry for it; setters create entries and clearing erases them. Access by numbers goes
// through fieldByCoords, access by name through fieldByName, and both then use the same typed
// helpers, which answer a mismatch with zero, false, null or something empty rather than an
// exception. The helpers before the class reuse memory blocks per thread, share empty messages,
// and recognise or mask password-like data.
const CNMessageDesc* containedClass(const CNFieldDesc* f) {
    // Kept per thread, so that no lock is taken: a description, once known,
    // stays valid for the life of the process.
    thread_local std::unordered_map<const CNFieldDesc*, const CNMessageDesc*> kept;
    auto at = kept.find(f);
    if (at != kept.end()) return at->second;
    const CNMessageDesc* d = CNMessageRegistry::byName(f->contained);
    // A failed lookup is not kept, so the next call for this field asks the registry again.
    if (d) kept.emplace(f, d);
    return d;
}

namespace {

// The blocks given back, per thread: a list for each multiple of 16 bytes
// up to 256 (a field's map node, a message's storage).  Trivially
// destroyed, so that it stays usable while the thread's other objects are
// destroyed; the closer below frees the kept blocks at the thread's end.
// Not kept under AddressSanitizer, which must see each block freed.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kKeepBlocks = false;
#else
constexpr bool kKeepBlocks = true;
#endif
#else
constexpr bool kKeepBlocks = true;
#endif
// Sizes are rounded up to whole grains: 1 to 16 bytes use list 1, 40 bytes use list 3 and 256
// bytes use list 16. Larger blocks bypass the lists.
constexpr std::size_t kBlockGrain = 16;
constexpr std::size_t kBlockSizes = 16;
// Bounds what an idle thread can hold on to: for the 256-byte list, 1024 blocks make 256 KiB.
// Blocks given back beyond that are freed at once.
constexpr unsigned kBlocksKept = 1024;  // of each size, per thread

// Stacks of free blocks, indexed by size in grains. The link to the next block is stored in the
// first bytes of the free block itself, so a kept block needs no extra memory.
struct BlockLists {
    void* head[kBlockSizes + 1] = {};
    unsigned count[kBlockSizes + 1] = {};
    bool closerMade = false;
    // Set when the closer runs. From then on giveBlock frees directly, since nothing would empty
    // the lists a second time.
    bool closed = false;
};
thread_local BlockLists t_blocks;

struct BlockListsCloser {
    ~BlockListsCloser() {
        BlockLists& lists = t_blocks;
        lists.closed = true;
        for (void*& head : lists.head)
            while (head) {
                // The link lives inside the block, so it must be read before the block is deleted.
                void* next = *static_cast<void**>(head);
                ::operator delete(head);
                head = next;
            }
    }
};

}  // namespace

// Pops the block kept last for this size, or allocates a new one. The block must go back through
// giveBlock with the same size, because the size alone decides which list it joins.
void* takeBlock(std::size_t size) {
    const std::size_t grains = (size + kBlockGrain - 1) / kBlockGrain;
    if (!kKeepBlocks || grains > kBlockSizes) return ::operator new(size);
    BlockLists& lists = t_blocks;
    if (void* block = lists.head[grains]) {
        lists.head[grains] = *static_cast<void**>(block);
        --lists.count[grains];
        return block;
    }
    // Every block of a list has the list's full size.
    return ::operator new(grains * kBlockGrain);
}

// Puts a block on the current thread's list, which may be a different thread from the one that
// took it. A block that cannot be kept is freed, so the caller has nothing left to do either way.
void giveBlock(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t grains = (size + kBlockGrain - 1) / kBlockGrain;
    BlockLists& lists = t_blocks;
    if (!kKeepBlocks || grains > kBlockSizes || lists.closed || lists.count[grains] >= kBlocksKept) {
        ::operator delete(block);
        return;
    }
    // The closer is constructed when this thread first keeps a block, which schedules its
    // destructor for the thread's end. Without it the kept blocks would be lost, as BlockLists has
    // no destructor of its own.
    if (!lists.closerMade) {
        lists.closerMade = true;
        static thread_local BlockListsCloser closer;
        (void)closer;
    }
    *static_cast<void**>(block) = lists.head[grains];
    // The old head has just been stored in the block, so the list stays linked; reversing the two
    // steps would make the block point to itself.
    lists.head[grains] = block;
    ++lists.count[grains];
}

// Returns one shared empty message for each description, created on first request. It is const
// because callers on different threads get the same object.
const CNMessageBase& emptyOf(const CNMessageDesc* desc) {
    static std::mutex lock;
    // Allocated and not deleted, so references handed out earlier stay valid while other static
    // objects are destroyed at exit.
    static auto* empties = new std::map<const CNMessageDesc*, std::unique_ptr<CNMessageBase>>;
    std::lock_guard<std::mutex> g(lock);
    auto& slot = (*empties)[desc];
    if (!slot) slot = std::make_unique<CNMessageBase>(desc);
    return *slot;
}

// Looks for the marks anywhere in the lower-cased name, so it errs towards yes: "tokenCount"
// matches because of "token", and "oldPwd" because of "pwd".
bool passwordLikeName(const std::string& name) {
    std::string low(name);
    // The character is taken as unsigned because tolower is undefined for negative values, which a
    // plain char can give for non-ASCII bytes.
    std::transform(low.begin(), low.end(), low.begin(), [](unsigned char c) { return static_cast<char>(tolower(c)); });
    static const char* const marks[] = {"password",      "passwd",         "pwd",        "secret",  "token",
                                        "credential",    "passphrase",     "apikey",     "api_key", "privatekey",
                                        "private_key",   "accesskey",      "access_key", "sshkey",  "ssh_key",
                                        "encryptionkey", "encryption_key", "authkey"};
    for (const char* m : marks) {
        if (low.find(m) != std::string::npos) return true;
    }
    // A field called just "key" holds one; names that merely end in "key"
    // (a review-set key, a class key) are lookup keys and stay readable.
    return low == "key";
}

std::string stripUrlUserInfo(const std::string& text) {
    std::string out;
    // Marks how much of text has been dealt with; whatever follows it still has to be copied to
    // out.
    size_t done = 0;
    size_t at = text.find("://");
    while (at != std::string::npos) {
        const size_t start = at + 3;
        size_t end = start;
        while (end < text.size()) {
            const char c = text[end];
            if (c == '/' || c == '?' || c == '#' || c == '"' || c == '\'' || c == '<' || c == '>' ||
                isspace(static_cast<unsigned char>(c)))
                break;
            ++end;
        }
        // The last '@' of this authority only: a search back past its start
        // made many URLs without user information cost their square.
        size_t userEnd = end;
        while (userEnd > start && text[userEnd - 1] != '@') --userEnd;
        // userEnd is one past the '@' here. Stepping back puts done on the '@' itself, so the next
        // append copies it after the mask. Taking the last '@' means that "a@b@host" becomes
        // "****@host", with no part of the user information left.
        if (userEnd > start) {
            --userEnd;
            out.append(text, done, start - done);
            out += "****";
            done = userEnd;
        }
        at = text.find("://", end);
    }
    // Nothing was replaced: after a replacement done is at least 3, because it lies beyond a
    // "://".
    if (done == 0) return text;
    out.append(text, done, std::string::npos);
    return out;
}

}  // namespace cnmsg

namespace {

// Returned by reference from the list getters when there is nothing to return, so that callers can
// loop over the result without a null check.
const std::vector<std::string> kNoStrings;
const std::vector<int64_t> kNoInts;
const std::vector<CNMessageBase> kNoObjects;
const std::string kNoName;

// Tells whether an int64 can be stored in a field of type t. A UInt64 field takes negative numbers
// too, because the int64 merely carries its bit pattern: -1 stands for 18446744073709551615. Types
// that are not integers are refused.
bool fitsType(CNFieldType t, int64_t v) {
    switch (t) {
        case CNFieldType::Int32: return v >= INT32_MIN && v <= INT32_MAX;
        case CNFieldType::UInt32: return v >= 0 && v <= static_cast<int64_t>(UINT32_MAX);
        case CNFieldType::Bool: return v == 0 || v == 1;
        case CNFieldType::Int64:
        case CNFieldType::UInt64: return true;
        default: return false;
    }
}

}  // namespace

// Each constructor leaves m_impl set, which is why the methods use it without a null check.
// Without a description the message has no class, and field access on it fails.
CNMessageBase::CNMessageBase() : m_impl(std::make_unique<Impl>()) {}

CNMessageBase::CNMessageBase(const std::string& className)
    : m_desc(CNMessageRegistry::byName(className)), m_impl(std::make_unique<Impl>()) {
    // An unknown class is logged but not thrown: the object exists without a class, and later
    // field lookups return null.
    if (!m_desc) log_error("CNMessageBase", "unknown message class [%s]", className.c_str());
}

CNMessageBase::CNMessageBase(int group, int id)
    : m_desc(CNMessageRegistry::byGroupId(group, id)), m_impl(std::make_unique<Impl>()) {
    if (!m_desc) log_error("CNMessageBase", "unknown message %d/%d", group, id);
}

// Keeps the pointer as given, so the description must outlive the message.
CNMessageBase::CNMessageBase(const CNMessageDesc* desc) : m_desc(desc), m_impl(std::make_unique<Impl>()) {}

CNMessageBase::~CNMessageBase() = default;

CNMessageBase::CNMessageBase(const CNMessageBase& other)
    : m_desc(other.m_desc), m_impl(std::make_unique<Impl>(*other.m_impl)) {}

CNMessageBase& CNMessageBase::operator=(const CNMessageBase& other) {
    if (this != &other) {
        // The copy is complete before anything here changes, so a failed allocation leaves this
        // message as it was. It also allows assigning from an object held inside this message:
        // other is read in full before the old m_impl, which owns it, is released.
        auto copy = std::make_unique<Impl>(*other.m_impl);
        m_desc = other.m_desc;
        m_impl = std::move(copy);
    }
    return *this;
}

CNMessageBase::CNMessageBase(CNMessageBase&& other) noexcept : m_desc(other.m_desc), m_impl(std::move(other.m_impl)) {
    // Gives the source a fresh Impl so that it remains usable, now as an empty message of the same
    // class; its methods would otherwise dereference null.
    other.m_impl = std::make_unique<Impl>();
}

CNMessageBase& CNMessageBase::operator=(CNMessageBase&& other) noexcept {
    if (this != &other) {
        m_desc = other.m_desc;
        m_impl = std::move(other.m_impl);
        other.m_impl = std::make_unique<Impl>();
    }
    return *this;
}

const std::string& CNMessageBase::getClassName() const { return m_desc ? m_desc->name : kNoName; }
int CNMessageBase::getGroup() const { return m_desc ? m_desc->group : 0; }
int CNMessageBase::getId() const { return m_desc ? m_desc->id : 0; }
unsigned long CNMessageBase::getClassKey() const { return m_desc ? m_desc->classKey : 0; }

// Packs the group into bits 24 to 31 and the id into the low 24 bits: group 5 with id 18 gives
// 0x05000012. Higher bits of either number are dropped.
unsigned long CNMessageBase::getTagId() const {
    if (!m_desc) return 0;
    return (static_cast<unsigned long>(m_desc->group & 0xFF) << 24) |
           (static_cast<unsigned long>(m_desc->id) & 0xFFFFFF);
}

// Counts entries, not contents: a message with one field set to 0 or to an empty string is not
// empty.
bool CNMessageBase::empty() const { return m_impl->values.empty(); }
void CNMessageBase::clearAll() { m_impl->values.clear(); }

std::vector<const CNFieldDesc*> CNMessageBase::presentFields() const {
    std::vector<const CNFieldDesc*> out;
    if (!m_desc) return out;
    for (const auto& kv : m_impl->values) {
        if (const CNFieldDesc* f = m_desc->byIndex(kv.first)) out.push_back(f);
    }
    return out;
}

// ----- field lookup -------------------------------------------------------

const CNFieldDesc* CNMessageBase::fieldByCoords(const char* call, short index, short tag, bool useIndex, bool useTag,
                                                unsigned long classKey, unsigned int fieldKey) const {
    if (!m_desc) {
        log_error("CNMessageBase", "%s on a message without a class", call);
        return nullptr;
    }
    // The tag decides the field when both numbers are in use, and the index is then checked
    // against it. The class key and field key must match as well, so coordinates made for another
    // class are refused instead of reading whichever field happens to have that number.
    const CNFieldDesc* f = useTag ? m_desc->byTag(tag) : m_desc->byIndex(index);
    if (classKey != m_desc->classKey || !f || f->key != fieldKey || (useIndex && f->index != index) ||
        (useTag && f->tag != tag)) {
        log_error("CNMessageBase", "%s: no field %d/%d key %u of class key %lu in [%s] (class key %lu)", call,
                  static_cast<int>(index), static_cast<int>(tag), fieldKey, classKey, m_desc->name.c_str(),
                  m_desc->classKey);
        return nullptr;
    }
    return f;
}

// The name-based counterpart of fieldByCoords. The call argument is the public method's name and
// serves the log line alone.
const CNFieldDesc* CNMessageBase::fieldByName(const char* call, const std::string& name) const {
    if (!m_desc) {
        log_error("CNMessageBase", "%s on a message without a class", call);
        return nullptr;
    }
    const CNFieldDesc* f = m_desc->byName(name);
    if (!f) log_error("CNMessageBase", "%s: no field [%s] in [%s]", call, name.c_str(), m_desc->name.c_str());
    return f;
}

// The typed core, shared by the numeric and the named access.
namespace {

using Values = CNFieldValues;

// Finds the stored value, or null when the lookup failed or the field is absent. The pointer leads
// into the map, so it must not be used after the entry is erased.
const CNFieldValue* present(const Values& v, const CNFieldDesc* f) {
    if (!f) return nullptr;
    auto it = v.find(f->index);
    return it == v.end() ? nullptr : &it->second;
}

int64_t readInt(const Values& v, const CNFieldDesc* f, const char* call) {
    // A null field means that the lookup has already logged the failure, so the helpers below
    // return quietly instead of reporting it twice.
    if (!f) return 0;
    if (!f->isInteger()) {
        log_error("CNMessageBase", "%s: field [%s] is not an integer", call, f->name.c_str());
        return 0;
    }
    const CNFieldValue* p = present(v, f);
    // An absent field reads as 0, just like one set to 0; isSet and has tell the two apart.
    return p ? p->i : 0;
}

// The 32-bit view of an integer field.  A 64-bit value that does not fit
// is never cut to its low half: it is logged and read as 0.  32-bit fields
// keep their bit pattern (an unsigned flag word reads as its int32 image).
int32_t narrowInt(const CNFieldDesc* f, int64_t value, const char* call) {
    if (!f) return 0;
    bool fits = true;
    if (f->type == CNFieldType::Int64) fits = value >= INT32_MIN && value <= INT32_MAX;
    // A UInt64 value above INT64_MAX is stored as a negative int64, hence the lower bound.
    // 3000000000 in a UInt64 field reads as 0 with a log line, whereas in a UInt32 field it passes
    // and reads as -1294967296.
    if (f->type == CNFieldType::UInt64) fits = value >= 0 && value <= INT32_MAX;
    if (!fits) {
        if (f->type == CNFieldType::UInt64)
            log_error("CNMessageBase", "%s: value %llu of field [%s] does not fit 32 bits; read as 0", call,
                      static_cast<unsigned long long>(value), f->name.c_str());
        else
            log_error("CNMessageBase", "%s: value %lld of field [%s] does not fit 32 bits; read as 0", call,
                      static_cast<long long>(value), f->name.c_str());
        return 0;
    }
    return static_cast<int32_t>(value);
}

bool writeInt(Values& v, const CNFieldDesc* f, int64_t value, const char* call) {
    if (!f) return false;
    // Checked before the map is touched, because v[f->index] creates an entry: a refused value
    // must not make the field present or disturb an earlier value.
    if (!f->isInteger() || !fitsType(f->type, value)) {
        log_error("CNMessageBase", "%s: value %lld does not fit field [%s] (%s)", call, static_cast<long long>(value),
                  f->name.c_str(), CNFieldTypeName(f->type));
        return false;
    }
    CNFieldValue& fv = v[f->index];
    // Resets all members of the value, not just the integer. operator== compares every one of
    // them, so a leftover would make messages with the same contents differ.
    fv = CNFieldValue();
    fv.i = value;
    return true;
}

// Gives scalar fields as text whatever their type, while absent fields, lists and objects give an
// empty string. UInt64 is cast back to unsigned first, so that a stored -1 reads as
// 18446744073709551615. Doubles get six decimals: 0.5 reads as "0.500000".
std::string readText(const Values& v, const CNFieldDesc* f) {
    const CNFieldValue* p = present(v, f);
    if (!p) return std::string();
    switch (f->type) {
        case CNFieldType::String:
        case CNFieldType::PString: return p->s;
        case CNFieldType::UInt64: return std::to_string(static_cast<uint64_t>(p->i));
        case CNFieldType::Bool: return p->i ? "true" : "false";
        case CNFieldType::Double: return std::to_string(p->d);
        default: return f->isInteger() ? std::to_string(p->i) : std::string();
    }
}

bool writeText(Values& v, const CNFieldDesc* f, const std::string& value, const char* call) {
    if (!f) return false;
    if (!f->isText()) {
        log_error("CNMessageBase", "%s: field [%s] is not a text", call, f->name.c_str());
        return false;
    }
    CNFieldValue& fv = v[f->index];
    fv = CNFieldValue();
    fv.s = value;
    return true;
}

// Demands the exact type, with no conversion between types. Callers rely on it to cover the null
// field too, so after a true result f can be dereferenced.
bool typeIs(const CNFieldDesc* f, CNFieldType t, const char* call) {
    if (!f) return false;
    if (f->type != t) {
        log_error("CNMessageBase", "%s: field [%s] is %s, not %s", call, f->name.c_str(), CNFieldTypeName(f->type),
                  CNFieldTypeName(t));
        return false;
    }
    return true;
}

const CNMessageDesc* containedOf(const CNFieldDesc* f, int group, int id, bool checkGroupId, const char* call) {
    const CNMessageDesc* d = cnmsg::containedClass(f);
    if (!d) {
        log_error("CNMessageBase", "%s: class [%s] of field [%s] is not described", call, f->contained.c_str(),
                  f->name.c_str());
        return nullptr;
    }
    // Access by numbers passes the group and id the caller expects, which guards against handing
    // out a message of another class. Access by name has no such expectation and passes 0, 0 and
    // false.
    if (checkGroupId && (d->group != group || d->id != id)) {
        log_error("CNMessageBase", "%s: field [%s] holds %d/%d, not %d/%d", call, f->name.c_str(), d->group, d->id,
                  group, id);
        return nullptr;
    }
    return d;
}

const CNMessageBase& readObject(const Values& v, const CNFieldDesc* f, int group, int id, bool checkGroupId,
                                const char* call) {
    // Stands for a failed read and has no class. An object that is merely absent is answered with
    // emptyOf instead, which does have its class, so the two cases can be told apart.
    static const CNMessageBase invalid;
    if (!typeIs(f, CNFieldType::Object, call)) return invalid;
    const CNMessageDesc* d = containedOf(f, group, id, checkGroupId, call);
    if (!d) return invalid;
    const CNFieldValue* p = present(v, f);
    if (p && !p->objs.empty()) return p->objs.front();
    // Lets reads be chained without presence checks: a number read from a field of an absent
    // object comes out as 0, and the message being read is not changed.
    return cnmsg::emptyOf(d);
}

CNMessageBase* writeObject(Values& v, const CNFieldDesc* f, int group, int id, bool checkGroupId, const char* call) {
    if (!typeIs(f, CNFieldType::Object, call)) return nullptr;
    const CNMessageDesc* d = containedOf(f, group, id, checkGroupId, call);
    if (!d) return nullptr;
    CNFieldValue& fv = v[f->index];
    // Created on first use and reused afterwards, so repeated calls return the same object. The
    // field becomes present here, even if the caller then sets nothing in the object.
    if (fv.objs.empty()) fv.objs.emplace_back(d);
    return &fv.objs.front();
}

CNMessageBase* appendObject(Values& v, const CNFieldDesc* f, int group, int id, bool checkGroupId, const char* call) {
    if (!typeIs(f, CNFieldType::ObjectList, call)) return nullptr;
    const CNMessageDesc* d = containedOf(f, group, id, checkGroupId, call);
    if (!d) return nullptr;
    CNFieldValue& fv = v[f->index];
    fv.objs.emplace_back(d);
    // Points into a vector: the next append to this list may move its elements, so fill in one
    // object before adding another.
    return &fv.objs.back();
}

}  // namespace

// ----- access by numbers --------------------------------------------------

bool CNMessageBase::isSet(short index, unsigned long classKey, unsigned int fieldKey) const {
    return present(m_impl->values, fieldByCoords("isSet", index, 0, true, false, classKey, fieldKey)) != nullptr;
}

int64_t CNMessageBase::getint64(short tag, unsigned long classKey, unsigned int fieldKey) const {
    return readInt(m_impl->values, fieldByCoords("getint64", 0, tag, false, true, classKey, fieldKey), "getint64");
}

int32_t CNMessageBase::getint(short tag, unsigned long classKey, unsigned int fieldKey) const {
    const CNFieldDesc* f = fieldByCoords("getint", 0, tag, false, true, classKey, fieldKey);
    return narrowInt(f, readInt(m_impl->values, f, "getint"), "getint");
}

double CNMessageBase::getdouble(short tag, unsigned long classKey, unsigned int fieldKey) const {
    const CNFieldDesc* f = fieldByCoords("getdouble", 0, tag, false, true, classKey, fieldKey);
    if (!typeIs(f, CNFieldType::Double, "getdouble")) return 0;
    const CNFieldValue* p = present(m_impl->values, f);
    return p ? p->d : 0;
}

std::string CNMessageBase::getstring(short index, short tag, unsigned long classKey, unsigned int fieldKey) const {
    return readText(m_impl->values, fieldByCoords("getstring", index, tag, true, true, classKey, fieldKey));
}

// Returns false for a failed lookup or a wrong type, which are logged, and for an absent field,
// which is not. The out argument is left unchanged in those cases.
bool CNMessageBase::getpstring(short index, short tag, unsigned long classKey, unsigned int fieldKey,
                               pstring& out) const {
    const CNFieldDesc* f = fieldByCoords("getpstring", index, tag, true, true, classKey, fieldKey);
    if (!typeIs(f, CNFieldType::PString, "getpstring")) return false;
    const CNFieldValue* p = present(m_impl->values, f);
    if (!p) return false;
    out.setStoredPassword(p->s);
    return true;
}

// The reference leads into this message when the field is present. Clearing the field or assigning
// to the message ends its life, and adding a string may move the elements.
const std::vector<std::string>& CNMessageBase::getliststring(short index, short tag, unsigned long classKey,
                                                             unsigned int fieldKey) const {
    const CNFieldDesc* f = fieldByCoords("getliststring", index, tag, true, true, classKey, fieldKey);
    if (!typeIs(f, CNFieldType::StringList, "getliststring")) return kNoStrings;
    const CNFieldValue* p = present(m_impl->values, f);
    return p ? p->strs : kNoStrings;
}

const std::vector<int64_t>& CNMessageBase::getlistint64(short index, short tag, unsigned long classKey,
                                                        unsigned int fieldKey) const {
    const CNFieldDesc* f = fieldByCoords("getlistint64", index, tag, true, true, classKey, fieldKey);
    if (!typeIs(f, CNFieldType::IntList, "getlistint64")) return kNoInts;
    const CNFieldValue* p = present(m_impl->values, f);
    return p ? p->ints : kNoInts;
}

const std::vector<CNMessageBase>& CNMessageBase::getlistobject(short index, short tag, unsigned long classKey,
                                                               unsigned int fieldKey, bool) const {
    const CNFieldDesc* f = fieldByCoords("getlistobject", index, tag, true, true, classKey, fieldKey);
    if (!typeIs(f, CNFieldType::ObjectList, "getlistobject")) return kNoObjects;
    const CNFieldValue* p = present(m_impl->values, f);
    return p ? p->objs : kNoObjects;
}

// Like getObject, but returns a pointer that is null on failure. An absent object gives null as
// well, unless emptyWhenAbsent asks for the shared empty message.
const CNMessageBase* CNMessageBase::getObjectAccessor(bool emptyWhenAbsent, bool, short index, short tag,
                                                      unsigned long parentClassKey, unsigned int fieldKey, int group,
                                                      int id) const {
    const CNFieldDesc* f = fieldByCoords("getObjectAccessor", index, tag, true, true, parentClassKey, fieldKey);
    if (!f) return nullptr;
    const CNMessageBase& m = readObject(m_impl->values, f, group, id, true, "getObjectAccessor");
    // readObject returns a reference even when it fails, so its object without a class has to be
    // turned into null here.
    if (!m.isValid()) return nullptr;
    if (!present(m_impl->values, f) && !emptyWhenAbsent) return nullptr;
    return &m;
}

bool CNMessageBase::setint64(short index, short tag, int64_t value, unsigned long classKey, unsigned int fieldKey) {
    return writeInt(m_impl->values, fieldByCoords("setint64", index, tag, true, true, classKey, fieldKey), value,
                    "setint64");
}

bool CNMessageBase::setdouble(short index, short tag, double value, unsigned long classKey, unsigned int fieldKey) {
    const CNFieldDesc* f = fieldByCoords("setdouble", index, tag, true, true, classKey, fieldKey);
    if (!typeIs(f, CNFieldType::Double, "setdouble")) return false;
    CNFieldValue& fv = m_impl->values[f->index];
    fv = CNFieldValue();
    fv.d = value;
    return true;
}

bool CNMessageBase::setstring(short index, short tag, const std::string& value, unsigned long classKey,
                              unsigned int fieldKey) {
    return writeText(m_impl->values, fieldByCoords("setstring", index, tag, true, true, classKey, fieldKey), value,
                     "setstring");
}

bool CNMessageBase::addliststring(short index, short tag, const std::string& value, unsigned long classKey,
                                  unsigned int fieldKey) {
    const CNFieldDesc* f = fieldByCoords("addliststring", index, tag, true, true, classKey, fieldKey);
    if (!typeIs(f, CNFieldType::StringList, "addliststring")) return false;
    // Appends to what is there, unlike the setters, which replace the value. To replace a list,
    // clear the field first.
    m_impl->values[f->index].strs.push_back(value);
    return true;
}

bool CNMessageBase::addlistint64(short index, short tag, int64_t value, unsigned long classKey, unsigned int fieldKey) {
    const CNFieldDesc* f = fieldByCoords("addlistint64", index, tag, true, true, classKey, fieldKey);
    if (!typeIs(f, CNFieldType::IntList, "addlistint64")) return false;
    m_impl->values[f->index].ints.push_back(value);
    return true;
}

CNMessageBase* CNMessageBase::getObjectForWrite(short index, short tag, unsigned long classKey, unsigned int fieldKey,
                                                int group, int id) {
    return writeObject(m_impl->values, fieldByCoords("getObjectForWrite", index, tag, true, true, classKey, fieldKey),
                       group, id, true, "getObjectForWrite");
}

CNMessageBase* CNMessageBase::addlistobject(short index, short tag, unsigned long classKey, unsigned int fieldKey,
                                            int group, int id) {
    return appendObject(m_impl->values, fieldByCoords("addlistobject", index, tag, true, true, classKey, fieldKey),
                        group, id, true, "addlistobject");
}

// Returns true even if the field was already absent; false means that the coordinates did not
// match.
bool CNMessageBase::clearField(short index, unsigned long classKey, unsigned int fieldKey) {
    const CNFieldDesc* f = fieldByCoords("clearField", index, 0, true, false, classKey, fieldKey);
    if (!f) return false;
    m_impl->values.erase(f->index);
    return true;
}

// All six numbers of the reference are checked: index, tag and both keys against this message's
// class, group and id against the class the field contains.
const CNMessageBase& CNMessageBase::getObject(const CNFieldRef& r) const {
    static const CNMessageBase invalid;
    const CNFieldDesc* f = fieldByCoords("getObject", r.index, r.tag, true, true, r.classKey, r.fieldKey);
    if (!f) return invalid;
    return readObject(m_impl->values, f, r.group, r.id, true, "getObject");
}

// ----- access by name -----------------------------------------------------

bool CNMessageBase::has(const std::string& name) const {
    return present(m_impl->values, fieldByName("has", name)) != nullptr;
}

int64_t CNMessageBase::getInt64(const std::string& name) const {
    return readInt(m_impl->values, fieldByName("getInt64", name), "getInt64");
}

// Reverses the cast made by setUInt64, so values above INT64_MAX survive the round trip through
// the signed storage.
uint64_t CNMessageBase::getUInt64(const std::string& name) const {
    return static_cast<uint64_t>(readInt(m_impl->values, fieldByName("getUInt64", name), "getUInt64"));
}

int32_t CNMessageBase::getInt(const std::string& name) const {
    const CNFieldDesc* f = fieldByName("getInt", name);
    return narrowInt(f, readInt(m_impl->values, f, "getInt"), "getInt");
}

bool CNMessageBase::getBool(const std::string& name) const {
    // Accepts an integer field of another type too, with any value but 0 reading as true.
    return readInt(m_impl->values, fieldByName("getBool", name), "getBool") != 0;
}

double CNMessageBase::getDouble(const std::string& name) const {
    const CNFieldDesc* f = fieldByName("getDouble", name);
    if (!typeIs(f, CNFieldType::Double, "getDouble")) return 0;
    const CNFieldValue* p = present(m_impl->values, f);
    return p ? p->d : 0;
}

std::string CNMessageBase::getString(const std::string& name) const {
    return readText(m_impl->values, fieldByName("getString", name));
}

const std::vector<std::string>& CNMessageBase::getStringList(const std::string& name) const {
    const CNFieldDesc* f = fieldByName("getStringList", name);
    if (!typeIs(f, CNFieldType::StringList, "getStringList")) return kNoStrings;
    const CNFieldValue* p = present(m_impl->values, f);
    return p ? p->strs : kNoStrings;
}

const std::vector<int64_t>& CNMessageBase::getIntList(const std::string& name) const {
    const CNFieldDesc* f = fieldByName("getIntList", name);
    if (!typeIs(f, CNFieldType::IntList, "getIntList")) return kNoInts;
    const CNFieldValue* p = present(m_impl->values, f);
    return p ? p->ints : kNoInts;
}

const std::vector<CNMessageBase>& CNMessageBase::getList(const std::string& name) const {
    const CNFieldDesc* f = fieldByName("getList", name);
    if (!typeIs(f, CNFieldType::ObjectList, "getList")) return kNoObjects;
    const CNFieldValue* p = present(m_impl->values, f);
    return p ? p->objs : kNoObjects;
}

const CNMessageBase& CNMessageBase::getObject(const std::string& name) const {
    static const CNMessageBase invalid;
    const CNFieldDesc* f = fieldByName("getObject", name);
    if (!f) return invalid;
    return readObject(m_impl->values, f, 0, 0, false, "getObject");
}

bool CNMessageBase::setInt64(const std::string& name, int64_t v) {
    return writeInt(m_impl->values, fieldByName("setInt64", name), v, "setInt64");
}

bool CNMessageBase::setUInt64(const std::string& name, uint64_t v) {
    const CNFieldDesc* f = fieldByName("setUInt64", name);
    // Above INT64_MAX the cast below gives a negative number, which an Int64 field would accept as
    // a valid but different value. Only a UInt64 field keeps the bit pattern, so other types are
    // refused here.
    if (f && f->type != CNFieldType::UInt64 && v > static_cast<uint64_t>(INT64_MAX)) {
        log_error("CNMessageBase", "setUInt64: value does not fit field [%s]", name.c_str());
        return false;
    }
    return writeInt(m_impl->values, f, static_cast<int64_t>(v), "setUInt64");
}

bool CNMessageBase::setBool(const std::string& name, bool v) {
    const CNFieldDesc* f = fieldByName("setBool", name);
    return writeInt(m_impl->values, f, v ? 1 : 0, "setBool");
}

bool CNMessageBase::setDouble(const std::string& name, double v) {
    const CNFieldDesc* f = fieldByName("setDouble", name);
    if (!typeIs(f, CNFieldType::Double, "setDouble")) return false;
    CNFieldValue& fv = m_impl->values[f->index];
    fv = CNFieldValue();
    fv.d = v;
    return true;
}

bool CNMessageBase::setString(const std::string& name, const std::string& v) {
    return writeText(m_impl->values, fieldByName("setString", name), v, "setString");
}

bool CNMessageBase::addString(const std::string& name, const std::string& v) {
    const CNFieldDesc* f = fieldByName("addString", name);
    if (!typeIs(f, CNFieldType::StringList, "addString")) return false;
    m_impl->values[f->index].strs.push_back(v);
    return true;
}

bool CNMessageBase::addInt64(const std::string& name, int64_t v) {
    const CNFieldDesc* f = fieldByName("addInt64", name);
    if (!typeIs(f, CNFieldType::IntList, "addInt64")) return false;
    m_impl->values[f->index].ints.push_back(v);
    return true;
}

// Creates the object when it is absent and thereby makes the field present; use getObject or
// CNFieldObject just to look.
CNMessageBase* CNMessageBase::object(const std::string& name) {
    return writeObject(m_impl->values, fieldByName("object", name), 0, 0, false, "object");
}

CNMessageBase* CNMessageBase::addObject(const std::string& name) {
    return appendObject(m_impl->values, fieldByName("addObject", name), 0, 0, false, "addObject");
}

bool CNMessageBase::clear(const std::string& name) {
    const CNFieldDesc* f = fieldByName("clear", name);
    if (!f) return false;
    m_impl->values.erase(f->index);
    return true;
}

// ----- equality -----------------------------------------------------------

bool CNMessageBase::operator==(const CNMessageBase& other) const {
    // Compares descriptions by address, so equal class names are not enough: both messages must
    // refer to the same description object.
    if (m_desc != other.m_desc) return false;
    const Values& a = m_impl->values;
    const Values& b = other.m_impl->values;
    // With equal sizes one end test serves both iterators. The walk in step works because both
    // maps go through their indexes in the same order. Presence counts: a field set to 0 differs
    // from an absent one.
    if (a.size() != b.size()) return false;
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
        if (ia->first != ib->first) return false;
        const CNFieldValue& x = ia->second;
        const CNFieldValue& y = ib->second;
        // Doubles compare by bit pattern so that a NaN equals itself.
        if (x.i != y.i || std::memcmp(&x.d, &y.d, sizeof x.d) != 0 || x.s != y.s || x.strs != y.strs ||
            x.ints != y.ints || x.objs != y.objs)
            return false;
    }
    return true;
}

// ----- coordinates from descriptions -------------------------------------------

static bool refOf(const CNMessageDesc* d, const CNFieldDesc* f, CNFieldRef& ref) {
    // Fills the coordinates for access by numbers. Use ref only after a true result: when the
    // contained class is unknown, ref has already been written with group and id 0.
    if (!d || !f) return false;
    ref = CNFieldRef{f->index, f->tag, d->classKey, f->key, 0, 0};
    if (!f->contained.empty()) {
        const CNMessageDesc* c = CNMessageRegistry::byName(f->contained);
        if (!c) return false;
        ref.group = c->group;
        ref.id = c->id;
    }
    return true;
}

bool CNFieldRefByIndex(const CNMessageBase& message, short index, CNFieldRef& ref) {
    const CNMessageDesc* d = message.description();
    return d && refOf(d, d->byIndex(index), ref);
}

bool CNFieldRefByName(const std::string& className, const std::string& fieldName, CNFieldRef& ref) {
    const CNMessageDesc* d = CNMessageRegistry::byName(className);
    return d && refOf(d, d->byName(fieldName), ref);
}

// ----- reading a field in place (CNMessageFields.h) -------------------------

namespace {

// The field of m's class named `name`, and its value when present.
const CNFieldDesc* namedField(const CNMessageBase& m, const char* call, const char* name, const CNFieldValue*& value) {
    // Cleared first, so value is non-null only if the field exists and is present. Callers can
    // therefore test the value alone and then use the returned description without a check.
    value = nullptr;
    const CNMessageDesc* d = m.description();
    // Silent for a message without a class, unlike fieldByName, which logs it.
    if (!d) return nullptr;
    const CNFieldDesc* f = d->byName(name, std::strlen(name));
    if (!f) {
        log_error("CNMessageBase", "%s: no field [%s] in [%s]", call, name, d->name.c_str());
        return nullptr;
    }
    value = present(CNMessageAccess::impl(m).values, f);
    return f;
}

}  // namespace

// Returns the stored text without copying it. Null covers an unknown field, an absent one and one
// that is not a text, while a present but empty text gives a pointer to an empty string. The
// pointer lasts until the field is cleared or the message is assigned to or destroyed.
const std::string* CNFieldText(const CNMessageBase& m, const char* name) {
    const CNFieldValue* v = nullptr;
    const CNFieldDesc* f = namedField(m, "CNFieldText", name, v);
    if (!v) return nullptr;
    if (!f->isText()) {
        log_error("CNMessageBase", "CNFieldText: field [%s] is not a text", f->name.c_str());
        return nullptr;
    }
    return &v->s;
}

namespace {

// The field named `name` when it is a present integer (f its description).
const CNFieldValue* namedInteger(const CNMessageBase& m, const char* call, const char* name, const CNFieldDesc*& f) {
    const CNFieldValue* v = nullptr;
    f = namedField(m, call, name, v);
    if (v && !f->isInteger()) {
        log_error("CNMessageBase", "%s: field [%s] is not an integer", call, f->name.c_str());
        return nullptr;
    }
    return v;
}

}  // namespace

bool CNFieldInt64(const CNMessageBase& m, const char* name, int64_t& value) {
    const CNFieldDesc* f = nullptr;
    const CNFieldValue* v = namedInteger(m, "CNFieldInt64", name, f);
    // The caller's value is left alone when there is nothing to read, so it can be preset to a
    // default.
    if (v) value = v->i;
    return v != nullptr;
}

bool CNFieldInt32(const CNMessageBase& m, const char* name, int32_t& value) {
    const CNFieldDesc* f = nullptr;
    const CNFieldValue* v = namedInteger(m, "CNFieldInt32", name, f);
    // The result reports presence, not fit: 5000000000 in an Int64 field gives true with value 0,
    // and narrowInt logs it.
    if (v) value = narrowInt(f, v->i, "CNFieldInt32");
    return v != nullptr;
}

// Unlike getObject, gives null for an absent object instead of a shared empty one, so the caller
// can tell absent from empty in one step.
const CNMessageBase* CNFieldObject(const CNMessageBase& m, const char* name) {
    const CNFieldValue* v = nullptr;
    const CNFieldDesc* f = namedField(m, "CNFieldObject", name, v);
    if (!v) return nullptr;
    if (f->type != CNFieldType::Object) {
        log_error("CNMessageBase", "CNFieldObject: field [%s] is not an object", f->name.c_str());
        return nullptr;
    }
    return v->objs.empty() ? nullptr : &v->objs.front();
}

