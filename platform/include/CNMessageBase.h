// Platform messages.
//
// One generic message type: a CNMessageBase is an instance of a message
// class described as data (CNMessageRegistry.h), named by its class name,
// its group and id, and its class key.  Fields have explicit presence: a
// field that was never set (or was cleared) is absent, and "present and 0"
// differs from "absent".  A list field is present while it holds at least
// one entry.
//
// Access by numbers, as the platform's callers address fields:
//   presence         isSet(index, classKey, fieldKey)
//   numbers          getint64(tag, classKey, fieldKey)
//   texts            getstring(index, tag, classKey, fieldKey)
//   lists            getliststring / getlistint64 / getlistobject(index, tag, ...)
//   sub-message      getObjectAccessor(emptyWhenAbsent, unused, index, tag,
//                                      parentClassKey, fieldKey, group, id)
//   writes           setint64 / setstring / ... (index, tag, value, classKey, fieldKey)
// Every call names the holding class by its class key; coordinates that do
// not match the message's description are refused (false, 0 or empty) and
// logged.  The same access is offered by field name for C++ callers, and by
// a CNFieldRef constant that bundles the numbers.
//
// Reading never creates anything: an absent sub-message reads as an empty,
// unattached message of its class.  Writing through object() / addObject()
// creates it.
//
// XML form (serialize / unserialize):
//   <?xml version="1.0" encoding="UTF-8" standalone="no" ?><Ns_Class ...>
//   - the root element is the class name with "::" written as "_";
//   - a present scalar field (integer, bool, double, text, pstring) is an
//     attribute named by the field name; bool is "true"/"false", double its
//     shortest round-trip decimal form;
//   - a present sub-message is a child element named by the field name whose
//     attributes and children are the sub-message's fields;
//   - a list is one child element per entry, named by the field name, in
//     order: a message entry as above, a text or integer entry as the
//     element's text;
//   - attributes are written in name order (as a Xerces-C DOM holds them),
//     child elements in the field order of the description.
// The escaping is the one of Xerces-C's serialiser, so a document written
// here reads back with every field and its presence.  unserialize reads
// with the settings and caps of the parser of documents from outside
// (CNSafeXml.h: DTDs, external entities and document types refused; bytes,
// elements, attributes and depth capped, a refusal logged with the cap it
// passed), filling the message as the elements are read (no DOM is built;
// one reader per thread is kept from document to document); it
// fails (non-zero, message unchanged) on any parse error, on a root that is
// not this message's class, and on a value that does not fit its field.
// Unknown attributes and elements are skipped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CNMessageDesc;
struct CNFieldDesc;
class pstring;  // YVPassword.h

// Xerces-C initialised once for the process (reference counted, so the
// host's own initialisation and termination leave it in place); false when
// it could not be.
bool CNXercesReady();

// The numbers that address one field.  group/id are those of the contained
// message for object and list fields (0 otherwise).
struct CNFieldRef {
    short index;
    short tag;
    unsigned long classKey;
    unsigned int fieldKey;
    int group;
    int id;
};

class CNMessageBase {
public:
    // A message without a class: invalid until unserialize() gives it one.
    CNMessageBase();
    // A message of the named class ("JobManager::BriskReplicatorODSParam");
    // invalid when the class is unknown.
    explicit CNMessageBase(const std::string& className);
    CNMessageBase(int group, int id);
    explicit CNMessageBase(const CNMessageDesc* desc);
    ~CNMessageBase();
    CNMessageBase(const CNMessageBase& other);
    CNMessageBase& operator=(const CNMessageBase& other);
    CNMessageBase(CNMessageBase&& other) noexcept;
    CNMessageBase& operator=(CNMessageBase&& other) noexcept;

    bool isValid() const { return m_desc != nullptr; }
    const CNMessageDesc* description() const { return m_desc; }
    const std::string& getClassName() const;
    int getGroup() const;
    int getId() const;
    unsigned long getClassKey() const;
    // (group << 24) | id, the message's tag id on the network.
    unsigned long getTagId() const;
    // True when no field is present.
    bool empty() const;
    // Removes every field.
    void clearAll();
    // The descriptions of the present fields, in index order (field walks).
    std::vector<const CNFieldDesc*> presentFields() const;

    // ----- access by numbers -------------------------------------------
    bool isSet(short index, unsigned long classKey, unsigned int fieldKey) const;
    int64_t getint64(short tag, unsigned long classKey, unsigned int fieldKey) const;
    int32_t getint(short tag, unsigned long classKey, unsigned int fieldKey) const;
    double getdouble(short tag, unsigned long classKey, unsigned int fieldKey) const;
    std::string getstring(short index, short tag, unsigned long classKey, unsigned int fieldKey) const;
    // A pstring field as the platform's password object (stored form); false
    // when absent or not a pstring field.
    bool getpstring(short index, short tag, unsigned long classKey, unsigned int fieldKey, pstring& out) const;
    const std::vector<std::string>& getliststring(short index, short tag, unsigned long classKey,
                                                  unsigned int fieldKey) const;
    const std::vector<int64_t>& getlistint64(short index, short tag, unsigned long classKey,
                                             unsigned int fieldKey) const;
    const std::vector<CNMessageBase>& getlistobject(short index, short tag, unsigned long classKey,
                                                    unsigned int fieldKey, bool unused = false) const;
    // The sub-message, or (absent) an empty message of group/id when
    // emptyWhenAbsent, else null.  Null when the coordinates do not match.
    const CNMessageBase* getObjectAccessor(bool emptyWhenAbsent, bool unused, short index, short tag,
                                           unsigned long parentClassKey, unsigned int fieldKey, int group,
                                           int id) const;

    bool setint64(short index, short tag, int64_t value, unsigned long classKey, unsigned int fieldKey);
    bool setdouble(short index, short tag, double value, unsigned long classKey, unsigned int fieldKey);
    bool setstring(short index, short tag, const std::string& value, unsigned long classKey, unsigned int fieldKey);
    bool addliststring(short index, short tag, const std::string& value, unsigned long classKey, unsigned int fieldKey);
    bool addlistint64(short index, short tag, int64_t value, unsigned long classKey, unsigned int fieldKey);
    // The sub-message, created when absent; null when the coordinates do not match.
    CNMessageBase* getObjectForWrite(short index, short tag, unsigned long classKey, unsigned int fieldKey, int group,
                                     int id);
    // Appends an empty entry and returns it (valid until the list changes).
    CNMessageBase* addlistobject(short index, short tag, unsigned long classKey, unsigned int fieldKey, int group,
                                 int id);
    bool clearField(short index, unsigned long classKey, unsigned int fieldKey);

    // ----- access by a field constant ----------------------------------
    bool isSet(const CNFieldRef& f) const { return isSet(f.index, f.classKey, f.fieldKey); }
    int64_t getInt64(const CNFieldRef& f) const { return getint64(f.tag, f.classKey, f.fieldKey); }
    int32_t getInt(const CNFieldRef& f) const { return getint(f.tag, f.classKey, f.fieldKey); }
    std::string getString(const CNFieldRef& f) const { return getstring(f.index, f.tag, f.classKey, f.fieldKey); }
    bool getPString(const CNFieldRef& f, pstring& out) const {
        return getpstring(f.index, f.tag, f.classKey, f.fieldKey, out);
    }
    const std::vector<std::string>& getStringList(const CNFieldRef& f) const {
        return getliststring(f.index, f.tag, f.classKey, f.fieldKey);
    }
    const std::vector<CNMessageBase>& getList(const CNFieldRef& f) const {
        return getlistobject(f.index, f.tag, f.classKey, f.fieldKey);
    }
    // The sub-message, or an empty unattached one (never null).
    const CNMessageBase& getObject(const CNFieldRef& f) const;
    bool setInt64(const CNFieldRef& f, int64_t v) { return setint64(f.index, f.tag, v, f.classKey, f.fieldKey); }
    bool setString(const CNFieldRef& f, const std::string& v) {
        return setstring(f.index, f.tag, v, f.classKey, f.fieldKey);
    }
    CNMessageBase* object(const CNFieldRef& f) {
        return getObjectForWrite(f.index, f.tag, f.classKey, f.fieldKey, f.group, f.id);
    }
    CNMessageBase* addObject(const CNFieldRef& f) {
        return addlistobject(f.index, f.tag, f.classKey, f.fieldKey, f.group, f.id);
    }
    bool addString(const CNFieldRef& f, const std::string& v) {
        return addliststring(f.index, f.tag, v, f.classKey, f.fieldKey);
    }

    // ----- access by field name ----------------------------------------
    bool has(const std::string& name) const;
    int64_t getInt64(const std::string& name) const;
    uint64_t getUInt64(const std::string& name) const;
    int32_t getInt(const std::string& name) const;
    bool getBool(const std::string& name) const;
    double getDouble(const std::string& name) const;
    std::string getString(const std::string& name) const;
    const std::vector<std::string>& getStringList(const std::string& name) const;
    const std::vector<int64_t>& getIntList(const std::string& name) const;
    const std::vector<CNMessageBase>& getList(const std::string& name) const;
    const CNMessageBase& getObject(const std::string& name) const;

    bool setInt64(const std::string& name, int64_t v);
    bool setUInt64(const std::string& name, uint64_t v);
    bool setBool(const std::string& name, bool v);
    bool setDouble(const std::string& name, double v);
    bool setString(const std::string& name, const std::string& v);
    bool addString(const std::string& name, const std::string& v);
    bool addInt64(const std::string& name, int64_t v);
    CNMessageBase* object(const std::string& name);
    CNMessageBase* addObject(const std::string& name);
    bool clear(const std::string& name);

    // ----- XML -----------------------------------------------------------
    // 0 on success; non-zero (and xml left empty) when the message has no
    // class or holds a text that XML 1.0 cannot carry.  "unused" is the
    // platform's second argument and has no effect.
    int serialize(std::string& xml, bool unused = false) const;
    std::string toXml() const;
    // As serialize, with every pstring value and every field whose name looks
    // like a password written as "****".  For logs.
    std::string toRedactedXml() const;
    // 0 on success.  A message without a class takes the class named by the
    // root element; a message with a class accepts only its own root.  On
    // failure the message is unchanged.
    int unserialize(const std::string& xml);
    bool fromXml(const std::string& xml) { return unserialize(xml) == 0; }

    // The platform's name of a value of an enumeration of a message group
    // ("RefCopyStatusFlags" of group 21); empty for an enumeration or value
    // that is not described.  The names are data: "enum" lines of the
    // "*.enum" files beside the message descriptions (CNMessageEnums.cpp).
    static std::string getEnumString(int group, const std::string& enumName, long long value);

    // Field-by-field equality (class and every present field).
    bool operator==(const CNMessageBase& other) const;
    bool operator!=(const CNMessageBase& other) const { return !(*this == other); }

    struct Impl;

private:
    friend struct CNMessageAccess;
    const CNFieldDesc* fieldByCoords(const char* call, short index, short tag, bool useIndex, bool useTag,
                                     unsigned long classKey, unsigned int fieldKey) const;
    const CNFieldDesc* fieldByName(const char* call, const std::string& name) const;

    const CNMessageDesc* m_desc = nullptr;
    std::unique_ptr<Impl> m_impl;
};

// The coordinates of a field from the description of its class: by index
// in the message's class, or by class and field name.  False when unknown.
bool CNFieldRefByIndex(const CNMessageBase& message, short index, CNFieldRef& ref);
bool CNFieldRefByName(const std::string& className, const std::string& fieldName, CNFieldRef& ref);

// The declaration every serialised message starts with (55 characters).
extern const char* const CN_XML_DECLARATION;

// Redacts an XML text for a log: a message document of a known class gets
// its pstring fields masked; in any document, attributes and elements whose
// name looks like a password ("password", "passwd", "pwd", "secret",
// "token") are masked as "****".  A text that does not parse as XML is
// masked by a plain scan for such names.  Never fails.
std::string CNRedactXml(const std::string& xml);
// A document as a log line shows it: CNRedactXml, then logValue (control
// characters escaped, at most maxBytes bytes).
std::string CNXmlForLog(const std::string& xml, size_t maxBytes = 16 * 1024);
// A message as a log line shows it: the same text as CNXmlForLog of its
// serialised document, written from the message without parsing the
// document again.
std::string CNMessageForLog(const CNMessageBase& message, size_t maxBytes = 16 * 1024);
