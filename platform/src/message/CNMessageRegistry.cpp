// Message descriptions: parsing of the description files and the registry.
#include "CNMessageRegistry.h"

#include "EvDebug.h"
#include "YVPlatformInfo.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <mutex>
#include <shared_mutex>

const char* CNFieldTypeName(CNFieldType type) {
    switch (type) {
        case CNFieldType::Int32: return "int32";
        case CNFieldType::UInt32: return "uint32";
        case CNFieldType::Int64: return "int64";
        case CNFieldType::UInt64: return "uint64";
        case CNFieldType::Bool: return "bool";
        case CNFieldType::Double: return "double";
        case CNFieldType::String: return "string";
        case CNFieldType::PString: return "pstring";
        case CNFieldType::Object: return "object";
        case CNFieldType::ObjectList: return "list";
        case CNFieldType::StringList: return "strlist";
        case CNFieldType::IntList: return "intlist";
    }
    return "?";
}

bool CNFieldDesc::isInteger() const {
    return type == CNFieldType::Int32 || type == CNFieldType::UInt32 || type == CNFieldType::Int64 ||
           type == CNFieldType::UInt64 || type == CNFieldType::Bool;
}

bool CNFieldDesc::isScalar() const { return isInteger() || isText() || type == CNFieldType::Double; }

bool CNFieldDesc::isList() const {
    return type == CNFieldType::ObjectList || type == CNFieldType::StringList || type == CNFieldType::IntList;
}

const CNFieldDesc* CNMessageDesc::byIndex(short index) const {
    auto it = m_byIndex.find(index);
    return it == m_byIndex.end() ? nullptr : &fields[it->second];
}

const CNFieldDesc* CNMessageDesc::byTag(short tag) const {
    auto it = m_byTag.find(tag);
    return it == m_byTag.end() ? nullptr : &fields[it->second];
}

namespace {

// A hash of the name's length and its first and last eight bytes (all of a
// name of up to 16): names that share all three only take a second slot.
size_t nameHash(const char* name, size_t length) {
    uint64_t first = 0, last = 0;
    if (length >= 8) {
        std::memcpy(&first, name, 8);
        std::memcpy(&last, name + length - 8, 8);
    } else {
        for (size_t i = 0; i < length; ++i) first = (first << 8) | static_cast<unsigned char>(name[i]);
    }
    const uint64_t h = first * 0x9E3779B97F4A7C15ull ^ (last + length) * 0xC2B2AE3D27D4EB4Full;
    return static_cast<size_t>(h ^ (h >> 32));
}

}  // namespace

const CNFieldDesc* CNMessageDesc::byName(const std::string& fieldName) const {
    return byName(fieldName.data(), fieldName.size());
}

const CNFieldDesc* CNMessageDesc::byName(const char* fieldName, size_t length) const {
    if (m_byName.empty()) return nullptr;
    const size_t mask = m_byName.size() - 1;
    for (size_t slot = nameHash(fieldName, length) & mask;; slot = (slot + 1) & mask) {
        const uint32_t at = m_byName[slot];
        if (at == 0) return nullptr;
        const CNFieldDesc& f = fields[at - 1];
        if (f.name.size() == length && std::memcmp(f.name.data(), fieldName, length) == 0) return &f;
    }
}

static bool validXmlName(const std::string& name) {
    if (name.empty()) return false;
    unsigned char c0 = static_cast<unsigned char>(name[0]);
    if (!(isalpha(c0) || c0 == '_')) return false;
    for (char ch : name) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (!(isalnum(c) || c == '_' || c == '-' || c == '.')) return false;
    }
    // Names starting with "xml" are reserved.
    if (name.size() >= 3 && (name[0] | 0x20) == 'x' && (name[1] | 0x20) == 'm' && (name[2] | 0x20) == 'l') return false;
    return true;
}

bool CNMessageDesc::finish(std::string& why) {
    m_byIndex.clear();
    m_byTag.clear();
    m_byName.clear();
    std::stable_sort(fields.begin(), fields.end(),
                     [](const CNFieldDesc& a, const CNFieldDesc& b) { return a.index < b.index; });
    std::map<uint32_t, size_t> byKey;
    size_t slots = 8;
    while (slots < 2 * fields.size()) slots *= 2;
    m_byName.assign(slots, 0);
    for (size_t i = 0; i < fields.size(); ++i) {
        const CNFieldDesc& f = fields[i];
        if (!validXmlName(f.name)) {
            why = "field name [" + f.name + "] is not a plain XML name";
            return false;
        }
        if (!m_byIndex.emplace(f.index, i).second) {
            why = "index " + std::to_string(f.index) + " twice";
            return false;
        }
        if (!m_byTag.emplace(f.tag, i).second) {
            why = "tag " + std::to_string(f.tag) + " twice";
            return false;
        }
        if (byName(f.name)) {
            why = "field name [" + f.name + "] twice";
            return false;
        }
        for (size_t slot = nameHash(f.name.data(), f.name.size()) & (m_byName.size() - 1);;
             slot = (slot + 1) & (m_byName.size() - 1))
            if (m_byName[slot] == 0) {
                m_byName[slot] = static_cast<uint32_t>(i + 1);
                break;
            }
        if (!byKey.emplace(f.key, i).second) {
            why = "field key " + std::to_string(f.key) + " twice";
            return false;
        }
        bool needsClass = f.type == CNFieldType::Object || f.type == CNFieldType::ObjectList;
        if (needsClass == f.contained.empty()) {
            why = "field [" + f.name + "]: contained class missing or not allowed";
            return false;
        }
    }
    return true;
}

namespace {

struct Registry {
    // Lookups (every message made) share it once the files are loaded;
    // loading and adding descriptions hold it alone.
    std::shared_mutex lock;
    std::vector<std::unique_ptr<CNMessageDesc>> all;
    std::map<std::string, const CNMessageDesc*> byName;
    std::map<std::string, const CNMessageDesc*> byXml;
    std::map<std::pair<int, int>, const CNMessageDesc*> byGroupId;
    std::map<unsigned long, const CNMessageDesc*> byKey;
    bool loaded = false;
};

Registry& registry() {
    static Registry* r = new Registry;  // never destroyed: descriptions outlive every message
    return *r;
}

bool parseLong(const std::string& s, long long lo, long long hi, long long& out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long long v = strtoll(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool parseType(const std::string& s, CNFieldType& type, std::string& contained) {
    static const std::pair<const char*, CNFieldType> plain[] = {
        {"int32", CNFieldType::Int32},    {"uint32", CNFieldType::UInt32},   {"int64", CNFieldType::Int64},
        {"uint64", CNFieldType::UInt64},  {"bool", CNFieldType::Bool},       {"double", CNFieldType::Double},
        {"string", CNFieldType::String},  {"pstring", CNFieldType::PString}, {"strlist", CNFieldType::StringList},
        {"intlist", CNFieldType::IntList}};
    for (const auto& p : plain) {
        if (s == p.first) {
            type = p.second;
            contained.clear();
            return true;
        }
    }
    if (s.compare(0, 7, "object:") == 0 && s.size() > 7) {
        type = CNFieldType::Object;
        contained = s.substr(7);
        return true;
    }
    if (s.compare(0, 5, "list:") == 0 && s.size() > 5) {
        type = CNFieldType::ObjectList;
        contained = s.substr(5);
        return true;
    }
    return false;
}

std::string xmlNameOf(const std::string& className) {
    std::string out;
    for (size_t i = 0; i < className.size(); ++i) {
        if (className[i] == ':' && i + 1 < className.size() && className[i + 1] == ':') {
            out += '_';
            ++i;
        } else
            out += className[i];
    }
    return out;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The words of [from, to) into words: the runs of characters between blanks
// (space, tab, carriage return, line, vertical tab and form feed).  Made for
// each of the thousands of description lines every process reads, so no
// stream per line.
void splitWords(const char* from, const char* to, std::vector<std::string>& words) {
    size_t count = 0;
    while (from < to) {
        while (from < to && isBlank(*from)) ++from;
        if (from == to) break;
        const char* word = from;
        while (from < to && !isBlank(*from)) ++from;
        if (count < words.size())
            words[count].assign(word, from);
        else
            words.emplace_back(word, from);
        ++count;
    }
    words.resize(count);
}

// Parses description text into classes; faulty classes are logged and left out.
bool parseDescriptions(const std::string& text, const std::string& origin,
                       std::vector<std::unique_ptr<CNMessageDesc>>& out) {
    bool allGood = true;
    int lineNo = 0;
    std::unique_ptr<CNMessageDesc> current;
    bool currentBad = false;
    auto flush = [&]() {
        if (!current) return;
        std::string why;
        if (!currentBad && !current->finish(why)) {
            log_error("CNMessageRegistry", "%s: message [%s] refused: %s", origin.c_str(), current->name.c_str(),
                      why.c_str());
            currentBad = true;
        }
        if (currentBad)
            allGood = false;
        else
            out.push_back(std::move(current));
        current.reset();
        currentBad = false;
    };
    std::vector<std::string> tok;
    size_t at = 0;
    while (at < text.size()) {
        // A line without its end (a last line without one too); its words
        // are the runs between white space.
        const size_t end = std::min(text.find('\n', at), text.size());
        ++lineNo;
        splitWords(text.data() + at, text.data() + end, tok);
        at = end + 1;
        if (tok.empty() || tok[0][0] == '#') continue;
        if (tok[0] == "message") {
            flush();
            current = std::make_unique<CNMessageDesc>();
            long long g = 0, i = 0, k = 0;
            if (tok.size() != 5 || !parseLong(tok[2], 0, INT_MAX, g) || !parseLong(tok[3], 0, INT_MAX, i) ||
                !parseLong(tok[4], 0, 0xFFFFFFFFLL, k) || !validXmlName(xmlNameOf(tok[1]))) {
                log_error("CNMessageRegistry", "%s:%d: malformed message line", origin.c_str(), lineNo);
                current->name = tok.size() > 1 ? tok[1] : "?";
                currentBad = true;
                continue;
            }
            current->name = tok[1];
            current->xmlName = xmlNameOf(tok[1]);
            current->group = static_cast<int>(g);
            current->id = static_cast<int>(i);
            current->classKey = static_cast<unsigned long>(k);
        } else if (tok[0] == "field") {
            if (!current) {
                log_error("CNMessageRegistry", "%s:%d: field outside a message", origin.c_str(), lineNo);
                allGood = false;
                continue;
            }
            CNFieldDesc f;
            long long idx = 0, tag = 0, key = 0;
            if (tok.size() != 6 || !parseLong(tok[1], 0, SHRT_MAX, idx) || !parseLong(tok[2], 0, SHRT_MAX, tag) ||
                !parseLong(tok[3], 0, 0xFFFFFFFFLL, key) || !parseType(tok[4], f.type, f.contained)) {
                log_error("CNMessageRegistry", "%s:%d: malformed field line", origin.c_str(), lineNo);
                currentBad = true;
                continue;
            }
            f.index = static_cast<short>(idx);
            f.tag = static_cast<short>(tag);
            f.key = static_cast<uint32_t>(key);
            f.name = tok[5];
            current->fields.push_back(std::move(f));
        } else if (tok[0] == "annotate") {
            // annotate <field name> <annotation class> <flag>
            long long flag = 0;
            CNFieldDesc* field = nullptr;
            if (current)
                for (CNFieldDesc& f : current->fields)
                    if (tok.size() > 1 && f.name == tok[1]) field = &f;
            if (!current || tok.size() != 4 || !field || !parseLong(tok[3], LLONG_MIN, LLONG_MAX, flag)) {
                log_error("CNMessageRegistry", "%s:%d: malformed annotate line", origin.c_str(), lineNo);
                if (current)
                    currentBad = true;
                else
                    allGood = false;
                continue;
            }
            field->annotations[tok[2]] = flag;
        } else {
            log_error("CNMessageRegistry", "%s:%d: unknown statement [%s]", origin.c_str(), lineNo, tok[0].c_str());
            if (current)
                currentBad = true;
            else
                allGood = false;
        }
    }
    flush();
    return allGood;
}

// Adds parsed classes under the registry lock; refuses clashes.
bool addLocked(Registry& r, std::vector<std::unique_ptr<CNMessageDesc>>& descs, const std::string& origin) {
    bool allGood = true;
    for (auto& d : descs) {
        if (r.byName.count(d->name) || r.byXml.count(d->xmlName) || r.byGroupId.count({d->group, d->id}) ||
            r.byKey.count(d->classKey)) {
            log_error("CNMessageRegistry", "%s: message [%s] (%d/%d, key %lu) clashes with a known class",
                      origin.c_str(), d->name.c_str(), d->group, d->id, d->classKey);
            allGood = false;
            continue;
        }
        const CNMessageDesc* p = d.get();
        r.byName[p->name] = p;
        r.byXml[p->xmlName] = p;
        r.byGroupId[{p->group, p->id}] = p;
        r.byKey[p->classKey] = p;
        r.all.push_back(std::move(d));
    }
    return allGood;
}

void checkContained(Registry& r) {
    for (const auto& d : r.all) {
        for (const auto& f : d->fields) {
            if (!f.contained.empty() && !r.byName.count(f.contained)) {
                log_error("CNMessageRegistry", "message [%s] field [%s]: contained class [%s] is not described",
                          d->name.c_str(), f.name.c_str(), f.contained.c_str());
            }
        }
    }
}

void loadFilesLocked(Registry& r) {
    if (r.loaded) return;
    r.loaded = true;
    std::string dir = platform::joinPath(platform::resourceDirectory(), "messages");
    std::vector<std::string> files;
    if (!platform::filesEndingWith(dir, ".msg", files)) {
        log_error("CNMessageRegistry", "cannot read the message descriptions in [%s]", dir.c_str());
        return;
    }
    for (const auto& n : files) {
        std::string path = platform::joinPath(dir, n);
        std::string text;
        if (!platform::readWholeFile(path, text)) {
            log_error("CNMessageRegistry", "cannot open [%s]", path.c_str());
            continue;
        }
        std::vector<std::unique_ptr<CNMessageDesc>> descs;
        parseDescriptions(text, n, descs);
        addLocked(r, descs, n);
    }
    checkContained(r);
}

template <class Map, class K>
const CNMessageDesc* find(Map Registry::*map, const K& k) {
    Registry& r = registry();
    {
        std::shared_lock<std::shared_mutex> shared(r.lock);
        if (r.loaded) {
            auto it = (r.*map).find(k);
            return it == (r.*map).end() ? nullptr : it->second;
        }
    }
    std::lock_guard<std::shared_mutex> g(r.lock);
    loadFilesLocked(r);
    auto it = (r.*map).find(k);
    return it == (r.*map).end() ? nullptr : it->second;
}

}  // namespace

const CNMessageDesc* CNMessageRegistry::byName(const std::string& className) {
    return find(&Registry::byName, className);
}

const CNMessageDesc* CNMessageRegistry::byXmlName(const std::string& xmlName) {
    return find(&Registry::byXml, xmlName);
}

const CNMessageDesc* CNMessageRegistry::byGroupId(int group, int id) {
    return find(&Registry::byGroupId, std::make_pair(group, id));
}

const CNMessageDesc* CNMessageRegistry::byKey(unsigned long classKey) { return find(&Registry::byKey, classKey); }

bool CNMessageRegistry::addDescriptions(const std::string& text, const std::string& origin) {
    std::vector<std::unique_ptr<CNMessageDesc>> descs;
    bool ok = parseDescriptions(text, origin, descs);
    Registry& r = registry();
    std::lock_guard<std::shared_mutex> g(r.lock);
    loadFilesLocked(r);
    ok = addLocked(r, descs, origin) && ok;
    checkContained(r);
    return ok;
}

std::vector<std::string> CNMessageRegistry::classNames() {
    Registry& r = registry();
    std::lock_guard<std::shared_mutex> g(r.lock);
    loadFilesLocked(r);
    std::vector<std::string> out;
    for (const auto& kv : r.byName) out.push_back(kv.first);
    return out;
}
