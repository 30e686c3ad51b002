// The message walker (see XmlTraverse.h).
#include "XmlTraverse.h"

// Filters a serialized message in place, letting a handler decide which leaf fields survive.
// traverse parses the text, and walk then goes depth-first through the present fields, wrapping
// each in a MsgFieldContext for the handler and copying the enabled ones into a parallel message
// of the same description. Objects and object lists are bracketed by start and end calls and
// survive only if something inside them does. The caller's text is replaced only after the rebuilt
// message serializes.
bool XMLDecoder::isPrimitive(CNFieldType type) {
    switch (type) {
        case CNFieldType::Object:
        case CNFieldType::ObjectList:
        case CNFieldType::StringList:
        case CNFieldType::IntList: return false;
        default: return true;
    }
}

MsgFieldContext::MsgFieldContext(const CNFieldDesc* desc) {
    if (!desc) return;
    m_field.name = desc->name;
    m_field.dataType = desc->type;
    m_field.description = desc;
}

// The caller picks the annotation by the class of the message it passes in: that class name is the
// lookup key. On a match the stored value goes into its "flag" field; on false the message is left
// unchanged.
bool MsgFieldContext::getAnnotation(CNMessageBase& annotation) const {
    if (!m_field.description || !annotation.isValid()) return false;
    const auto it = m_field.description->annotations.find(annotation.getClassName());
    if (it == m_field.description->annotations.end()) return false;
    annotation.setInt64("flag", it->second);
    return true;
}

namespace {

// Walks message; copies the enabled fields into kept.  True when anything
// was kept.
bool walk(const CNMessageBase& message, XmlTraverseHandler& handler, CNMessageBase& kept) {
    bool any = false;
    for (const CNFieldDesc* f : message.presentFields()) {
        MsgFieldContext context(f);
        if (f->type == CNFieldType::Object) {
            handler.startSubObject(context);
            CNMessageBase inner(message.getObject(f->name).description());
            if (walk(message.getObject(f->name), handler, inner)) {
                *kept.object(f->name) = inner;
                any = true;
            }
            handler.endSubObject(context);
        } else if (f->type == CNFieldType::ObjectList) {
            handler.startSubObject(context);
            for (const CNMessageBase& element : message.getList(f->name)) {
                CNMessageBase inner(element.description());
                // An element with nothing kept is dropped, so later ones move up: if only the
                // second of three survives, it becomes the first.
                if (walk(element, handler, inner)) {
                    *kept.addObject(f->name) = inner;
                    any = true;
                }
            }
            handler.endSubObject(context);
        } else {
            handler.visit(context);
            // The handler's decision is read only after visit returns. String and integer lists
            // are judged whole here, not per entry.
            if (!context.isEnabled()) continue;
            if (f->isInteger())
                kept.setInt64(f->name, message.getInt64(f->name));
            else if (f->type == CNFieldType::Double)
                kept.setDouble(f->name, message.getDouble(f->name));
            else if (f->isText())
                kept.setString(f->name, message.getString(f->name));
            else if (f->type == CNFieldType::StringList)
                for (const std::string& s : message.getStringList(f->name)) kept.addString(f->name, s);
            else if (f->type == CNFieldType::IntList)
                for (int64_t v : message.getIntList(f->name)) kept.addInt64(f->name, v);
            // Set even for an enabled list with no entries, so the enclosing object is still kept.
            any = true;
        }
    }
    return any;
}

}  // namespace

int XmlTraverse::traverse(std::string& xml, XmlTraverseHandler& handler, bool, bool, void*) {
    CNMessageBase message;
    if (message.unserialize(xml) != 0 || !message.isValid()) return 1;
    handler.beginTraverse(message.getClassName());
    CNMessageBase kept(message.description());
    // The result is ignored, so a message with nothing kept is still serialized, as an empty one
    // of its class.
    walk(message, handler, kept);
    handler.endTraverse(message.getClassName());
    std::string out;
    if (kept.serialize(out) != 0) return 1;
    xml = out;
    return 0;
}
