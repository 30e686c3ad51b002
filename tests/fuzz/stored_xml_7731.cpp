// The stored XML that the configuration summary reads from the database
// (the alerts' entity trees, the compliance policies' parts, the firewall's
// extended properties, the client-properties answer), each read as the
// class its reader asks for (the first byte chooses the reader).  A text
// the reader refuses leaves its message empty; a text it reads gives a
// message of that class which serialises, reads back as the same class and
// serialises again to the same text; the readers' walks of what they read
// (the entity list as the alert cell lists it; the client properties as the
// report rewrites and writes them again) never fail on what was read.
#include "CNMessageBase.h"
#include "CNMessageRegistry.h"
#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

struct Reader {
    int group, id;  // the class the reader asks for
};
const Reader kReaders[] = {
    {1, 5},     // YVGui::HiveCellTreeNode: the entities of an alert
    {14, 179},  // the parts of a compliance policy: the policy,
    {14, 177},  // its search,
    {14, 86},   // its export,
    {14, 85},   // its tags,
    {14, 635},  // its legal hold,
    {14, 87},   // its restore
    {30, 418},  // App::FirewallExtendedProperties
    {30, 801},  // App::GetClientPropertiesResponse
};

// Every present field read with the getter of its type, sub-messages
// walked to the depth the reader allows.
void readAll(const CNMessageBase& m, int depth) {
    if (depth > 70) return;
    for (const CNFieldDesc* f : m.presentFields()) {
        switch (f->type) {
            case CNFieldType::Object: readAll(m.getObject(f->name), depth + 1); break;
            case CNFieldType::ObjectList:
                for (const CNMessageBase& e : m.getList(f->name)) readAll(e, depth + 1);
                break;
            case CNFieldType::StringList: (void)m.getStringList(f->name).size(); break;
            case CNFieldType::IntList: (void)m.getIntList(f->name).size(); break;
            case CNFieldType::Double: (void)m.getDouble(f->name); break;
            case CNFieldType::String:
            case CNFieldType::PString: (void)m.getString(f->name).size(); break;
            default: (void)m.getInt64(f->name); (void)m.getInt(f->name); break;
        }
    }
}

// The alert cell's walk of the entity list.
void entityPaths(const CNMessageBase& node) {
    const char* const names[] = {"clientName", "appName", "instanceName", "backupsetName", "subclientName"};
    for (const CNMessageBase& entity : node.getList("entityList")) {
        const int type = entity.getInt("entityType");
        std::string path;
        for (int depth = 0; type >= 3 && type <= 7 && depth <= type - 3; ++depth) path += entity.getString(names[depth]);
        (void)(entity.has("flags") && entity.getObject("flags").getInt64("exclude") != 0);
    }
}

// The report's rewrite of the answer: the content-indexing switches and the
// key flags cleared, the key flags set again, the entries added back; the
// result must serialise (a failure there ends the section).
void rewriteClientProperties(CNMessageBase& response) {
    std::vector<CNMessageBase> entries = response.getList("clientInfo");
    response.clear("clientInfo");
    for (CNMessageBase& entry : entries) {
        (void)entry.getObject("clientEntity").getObject("client").getInt("clientId");
        CNMessageBase* props = entry.object("clientProperties");
        if (!props) continue;
        props->clear("EnableContentIndexing");
        if (props->has("contentIndexing")) props->object("contentIndexing")->clear("EnableOnlineContentIndex");
        props->clear("privateRSAKeyPresent");
        props->clear("publicRSAKeyPresent");
        FUZZ_CHECK(props->setInt64("privateRSAKeyPresent", 1) && props->setInt64("publicRSAKeyPresent", 0),
                   "the key flags can be set");
        CNMessageBase* added = response.addObject("clientInfo");
        FUZZ_CHECK(added != nullptr, "an entry can be added back");
        *added = entry;
    }
    std::string xml;
    FUZZ_CHECK(response.serialize(xml, true) == 0, "the rewritten answer serialises");
    CNMessageBase again(response.description());
    FUZZ_CHECK(again.unserialize(xml) == 0, "the rewritten answer reads back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const Reader& reader = kReaders[data[0] % (sizeof kReaders / sizeof kReaders[0])];
    const std::string xml(reinterpret_cast<const char*>(data + 1), size - 1);
    CNMessageBase message(reader.group, reader.id);
    FUZZ_CHECK(message.isValid(), "the reader's class is described");
    if (message.unserialize(xml) != 0) {
        FUZZ_CHECK(message.empty(), "a refused text leaves the message empty");
        return 0;
    }
    FUZZ_CHECK(message.getGroup() == reader.group && message.getId() == reader.id, "read as the reader's class");
    std::string once;
    FUZZ_CHECK(message.serialize(once) == 0, "a message that was read serialises");
    CNMessageBase second(reader.group, reader.id);
    FUZZ_CHECK(second.unserialize(once) == 0, "the serialised form reads back");
    std::string twice;
    FUZZ_CHECK(second.serialize(twice) == 0 && once == twice, "serialise -> read -> serialise gives the same text");
    readAll(message, 0);
    if (reader.group == 1) entityPaths(message);
    if (reader.id == 801) rewriteClientProperties(message);
    return 0;
}
