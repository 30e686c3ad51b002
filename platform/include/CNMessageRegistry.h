// Descriptions of platform messages.
//
// A message class is described by data, not by code: its class name
// ("TMMsg::RptCommonOptions"), message group and id, class key, and one row
// per field (index, tag, field key, type, name, contained message class).
// The descriptions live in "<resource folder>/messages/*.msg" and are read
// once, at the first use of any message.
//
// File format, one statement per line, '#' starts a comment line:
//
//     message <Namespace::Class> <group> <id> <class key>
//     field <index> <tag> <field key> <type> <name>
//     ...
//
// A "field" line belongs to the message above it.  Types:
//     int32 uint32 int64 uint64 bool double string pstring
//     object:<Namespace::Class>   one contained message
//     list:<Namespace::Class>     a list of contained messages
//     strlist                     a list of texts
//     intlist                     a list of 64-bit integers
// "pstring" is a stored (encrypted) password: kept as text, and always
// masked by the redacting serialiser.
//
//     annotate <field name> <Annotation::Class> <flag>
// gives the named field of the message above an annotation of that class
// with its flag value (Annotation::CommandParam: the field is a command
// parameter that option summaries show when the flag is not 0).
//
// Within one class the index, the tag, the field key and the name of every
// field are unique.  A class with a faulty line is refused as a whole (and
// logged); the other classes load.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

enum class CNFieldType {
    Int32,
    UInt32,
    Int64,
    UInt64,
    Bool,
    Double,
    String,
    PString,
    Object,
    ObjectList,
    StringList,
    IntList
};

// Name of a type as written in the description files.
const char* CNFieldTypeName(CNFieldType type);

struct CNFieldDesc {
    short index = 0;
    short tag = 0;
    uint32_t key = 0;
    CNFieldType type = CNFieldType::Int64;
    std::string name;
    std::string contained;  // class name of Object / ObjectList fields
    // Annotations of the field: annotation class name to its flag value
    // ("annotate <field> <annotation class> <flag>" after the field line).
    std::map<std::string, long long> annotations;

    bool isInteger() const;  // Int32, UInt32, Int64, UInt64, Bool
    bool isText() const { return type == CNFieldType::String || type == CNFieldType::PString; }
    bool isScalar() const;  // stored as an XML attribute
    bool isList() const;
};

class CNMessageDesc {
public:
    std::string name;     // "TMMsg::RptCommonOptions"
    std::string xmlName;  // "TMMsg_RptCommonOptions"
    int group = 0;
    int id = 0;
    unsigned long classKey = 0;
    std::vector<CNFieldDesc> fields;  // in index order

    const CNFieldDesc* byIndex(short index) const;
    const CNFieldDesc* byTag(short tag) const;
    const CNFieldDesc* byName(const std::string& fieldName) const;
    const CNFieldDesc* byName(const char* fieldName, size_t length) const;

    // Builds the lookup maps and checks uniqueness; false with a reason.
    bool finish(std::string& why);

private:
    std::map<short, size_t> m_byIndex;
    std::map<short, size_t> m_byTag;
    // Looked up for every field read or written by name: a table of open
    // addressing on a hash of the name's bytes (a power of two of slots, at
    // most half taken), each slot the field's position + 1 (0: empty).
    std::vector<uint32_t> m_byName;
};

class CNMessageRegistry {
public:
    // Lookups; null when the class is unknown.  A description, once known,
    // stays valid (and unchanged) for the life of the process.
    static const CNMessageDesc* byName(const std::string& className);
    static const CNMessageDesc* byGroupId(int group, int id);
    static const CNMessageDesc* byKey(unsigned long classKey);
    static const CNMessageDesc* byXmlName(const std::string& xmlName);

    // Adds descriptions given in the file format above (origin names them in
    // log lines).  Classes already known by name, group/id or key are
    // refused.  Returns false when any class was refused.
    static bool addDescriptions(const std::string& text, const std::string& origin);

    // Names of every known class (sorted).
    static std::vector<std::string> classNames();
};
