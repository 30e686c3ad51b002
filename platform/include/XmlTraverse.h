// The message walker: walks a serialised message field by field and hands
// each field to a handler, which may enable it; the walk's result is the
// message with its enabled fields only (and the contained messages that
// hold one), serialised again, which option summaries render.
#pragma once

#include <string>

#include "CNMessageBase.h"
#include "CNMessageRegistry.h"

// The definition of a field as the walker gives it: its name, its data type,
// and a second member that is set when the field is described (a field the
// description does not know is never considered).
struct FieldDef {
    std::string name;
    CNFieldType dataType = CNFieldType::Int64;
    const CNFieldDesc* description = nullptr;
};

namespace XMLDecoder {
// Scalars (numbers, texts); not contained messages or lists.
bool isPrimitive(CNFieldType type);
}  // namespace XMLDecoder

class MsgFieldContext {
public:
    explicit MsgFieldContext(const CNFieldDesc* desc);
    const FieldDef& getField() const { return m_field; }
    // Fills annotation (a message of an annotation class, such as
    // Annotation::CommandParam) with the field's annotation of that class;
    // false when the field has none.
    bool getAnnotation(CNMessageBase& annotation) const;
    void EnableField() { m_enabled = true; }
    bool isEnabled() const { return m_enabled; }

private:
    FieldDef m_field;
    bool m_enabled = false;
};

class XmlTraverseHandler {
public:
    virtual void beginTraverse(const std::string& name) {}
    virtual void startSubObject(MsgFieldContext& context) {}
    virtual void visit(MsgFieldContext& context) {}
    virtual void endSubObject(MsgFieldContext& context) {}
    virtual void endTraverse(const std::string& name) {}

protected:
    ~XmlTraverseHandler() = default;
};

class XmlTraverse {
public:
    // Walks the message in xml (present fields in description order,
    // contained messages depth first) and replaces xml with the message of
    // the enabled fields.  0 on success; non-zero (xml unchanged) when xml
    // is not a known message.
    static int traverse(std::string& xml, XmlTraverseHandler& handler, bool, bool, void* context);
};
