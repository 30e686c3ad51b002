// The log form of a message (CNMessageForLog), written from the message, is
// the text that redacting its serialised document gives (CNXmlForLog), with
// every credential masked.
#include "CNMessageBase.h"
#include "CNMessageRegistry.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace {

const char* const kLogFormClasses = R"(
message LogForm::Doc 250 11 990000011
field 1 1 1101 int32 small
field 2 2 1102 int64 big
field 3 3 1103 bool flag
field 4 4 1104 double ratio
field 5 5 1105 string name
field 6 6 1106 pstring secretValue
field 7 7 1107 string sharePassword
field 8 8 1108 object:LogForm::Part part
field 9 9 1109 list:LogForm::Part parts
field 10 10 1110 strlist texts
field 11 11 1111 strlist passwords
field 12 12 1112 intlist numbers
field 13 13 1113 intlist pinTokens
field 14 14 1114 object:LogForm::Part credential
field 15 15 1115 string url

message LogForm::Part 250 12 990000012
field 0 0 1201 int32 id
field 1 1 1202 string label
field 2 2 1203 list:LogForm::Part children
field 3 3 1204 pstring ftpPass
field 4 4 1205 string accessKey
)";

const char* const kSecrets[] = {"s3cr3t-value", "share-pw", "list-pw", "4711", "ftp-pw", "ak-9", "url-pw"};

class LogForm : public ::testing::Test {
protected:
    void SetUp() override {
        static std::once_flag once;
        std::call_once(once, [] { ASSERT_TRUE(CNMessageRegistry::addDescriptions(kLogFormClasses, "log_form")); });
    }
};

TEST_F(LogForm, SameTextAsTheRedactedDocument) {
    const std::string awkward = "a&b <c> \"q\" 'x' ]]> \ttab\nline\r\n \xC3\xA9\xE2\x82\xAC\xF0\x9F\x99\x82  ";
    const struct {
        const char* name;
        std::function<void(CNMessageBase&)> fill;
        size_t maxBytes;
    } cases[] = {
        {"no fields", [](CNMessageBase&) {}, 16 * 1024},
        {"every kind of field, credentials and awkward text",
         [&](CNMessageBase& m) {
             m.setInt64("small", -5);
             m.setInt64("big", INT64_MIN);
             m.setBool("flag", true);
             m.setDouble("ratio", 0.1);
             m.setString("name", awkward);
             m.setString("secretValue", "s3cr3t-value");
             m.setString("sharePassword", "share-pw");
             m.setString("url", "ftp://bob:url-pw@ftp.example.com:21/in?x=1&y=<2>");
             CNMessageBase* part = m.object("part");
             part->setInt64("id", 0);
             part->setString("label", "");
             part->setString("ftpPass", "ftp-pw");
             CNMessageBase* child = part->addObject("children");
             child->setString("label", awkward);
             child->setString("accessKey", "ak-9");
             m.addObject("parts");  // present, no fields
             m.addObject("parts")->setString("label", "sftp://alice:url-pw@sftp.example.com/out");
             m.addString("texts", "");
             m.addString("texts", awkward);
             m.addString("texts", "see https://u:url-pw@h.example/x and http://host/a@b");
             m.addString("passwords", "list-pw");
             m.addString("passwords", "");
             m.addInt64("numbers", -1);
             m.addInt64("pinTokens", 4711);
             m.object("credential")->setString("label", "ftpuser");
         },
         16 * 1024},
        {"a credential element without fields", [](CNMessageBase& m) { m.object("credential"); }, 16 * 1024},
        {"cut to the log's length",
         [](CNMessageBase& m) {
             for (int i = 0; i < 50; ++i) m.addString("texts", "entry \xE2\x82\xAC " + std::to_string(i));
         },
         301},
        {"a text XML cannot carry", [](CNMessageBase& m) { m.setString("name", std::string("bell\x07")); }, 16 * 1024},
        {"a credential XML cannot carry",
         [](CNMessageBase& m) { m.setString("secretValue", std::string("s3cr3t-value\x01")); }, 16 * 1024},
        {"a list entry XML cannot carry",
         [](CNMessageBase& m) { m.addString("passwords", std::string("list-pw\x02")); }, 16 * 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CNMessageBase m("LogForm::Doc");
        c.fill(m);
        std::string xml;
        m.serialize(xml);
        const std::string expected = CNXmlForLog(xml, c.maxBytes);
        const std::string logged = CNMessageForLog(m, c.maxBytes);
        EXPECT_EQ(expected, logged);
        for (const char* secret : kSecrets) EXPECT_EQ(std::string::npos, logged.find(secret)) << logged;
    }
}

}  // namespace
