// Platform messages: presence, typed access, XML round trip, bad input,
// redaction.
#include "CNMessageBase.h"
#include "CNMessageFields.h"
#include "CNMessageRegistry.h"
#include "Golden.h"
#include "LogCapture.h"
#include "TestFiles.h"
#include "EvDebug.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <thread>
#include <fstream>
#include <mutex>
#include <sstream>

namespace {

// Test classes covering every field type; keys are arbitrary.
const char* const kTestClasses = R"(
message Test::Outer 250 1 990000001
field 1 1 101 int32 small
field 2 2 102 uint32 usmall
field 3 5 103 int64 big
field 4 6 104 uint64 ubig
field 5 7 105 bool flag
field 6 8 106 double ratio
field 7 9 107 string name
field 8 10 108 pstring secretValue
field 9 11 109 object:Test::Inner inner
field 10 12 110 list:Test::Inner items
field 11 13 111 strlist texts
field 12 14 112 intlist numbers
field 13 15 113 string sharePassword
field 14 16 114 object:Test::Inner other

message Test::Inner 250 2 990000002
field 0 0 201 int32 id
field 1 3 202 string label
field 2 4 203 list:Test::Inner children
field 3 5 204 pstring ftpPass

message Test::Twin 250 3 990000003
field 0 0 301 string small
field 1 1 302 int32 name
field 2 2 303 int32 nam
)";

void addTestClasses() {
    static std::once_flag once;
    std::call_once(once, [] { ASSERT_TRUE(CNMessageRegistry::addDescriptions(kTestClasses, "message_test")); });
}

const unsigned long kOuter = 990000001;
const unsigned long kInner = 990000002;

using testfiles::readFile;

std::string golden(const std::string& name) { return readGoldenFile("message", name); }

std::string repeat(const std::string& text, size_t times) {
    std::string out;
    while (times--) out += text;
    return out;
}

// ASCII text as UTF-16LE with a byte-order mark.
std::string utf16(const std::string& ascii) {
    std::string out = "\xFF\xFE";
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

class MessageTest : public ::testing::Test {
protected:
    void SetUp() override { addTestClasses(); }

    // A message with every field type, awkward values included.
    static CNMessageBase fullMessage() {
        CNMessageBase m("Test::Outer");
        EXPECT_TRUE(m.setInt64("small", INT32_MIN));
        EXPECT_TRUE(m.setInt64("usmall", UINT32_MAX));
        EXPECT_TRUE(m.setInt64("big", INT64_MIN));
        EXPECT_TRUE(m.setUInt64("ubig", UINT64_MAX));
        EXPECT_TRUE(m.setBool("flag", false));
        EXPECT_TRUE(m.setDouble("ratio", 0.1));
        EXPECT_TRUE(m.setString("name", "a&b <c> \"q\" 'x'\ttab\nline\r\n \xC3\xA9\xE2\x82\xAC  "));
        EXPECT_TRUE(m.setString("secretValue", "YVP1:c2VjcmV0"));
        CNMessageBase* inner = m.object("inner");
        EXPECT_TRUE(inner && inner->setInt64("id", 0));
        EXPECT_TRUE(inner->setString("label", ""));
        CNMessageBase* child = inner->addObject("children");
        EXPECT_TRUE(child && child->setInt64("id", 7));
        m.addObject("items");  // present and empty
        CNMessageBase* item = m.addObject("items");
        item->setString("label", "second");
        item->setString("ftpPass", "ftp-secret");
        EXPECT_TRUE(m.addString("texts", ""));
        EXPECT_TRUE(m.addString("texts", "two\nlines"));
        EXPECT_TRUE(m.addString("texts", "a;b;"));
        EXPECT_TRUE(m.addInt64("numbers", -1));
        EXPECT_TRUE(m.addInt64("numbers", 0));
        EXPECT_TRUE(m.object("other") != nullptr);  // present, no fields
        return m;
    }
};

TEST_F(MessageTest, RoundTripKeepsEveryFieldAndItsPresence) {
    CNMessageBase m = fullMessage();
    std::string xml;
    ASSERT_EQ(0, m.serialize(xml));
    EXPECT_EQ(0u, xml.find(CN_XML_DECLARATION));
    EXPECT_EQ(55u, std::string(CN_XML_DECLARATION).size());

    CNMessageBase back("Test::Outer");
    ASSERT_EQ(0, back.unserialize(xml)) << xml;
    EXPECT_TRUE(back == m) << xml << "\n" << back.toXml();

    EXPECT_EQ(INT32_MIN, back.getInt("small"));
    EXPECT_EQ(static_cast<int64_t>(UINT32_MAX), back.getInt64("usmall"));
    EXPECT_EQ(INT64_MIN, back.getInt64("big"));
    EXPECT_EQ(UINT64_MAX, back.getUInt64("ubig"));
    EXPECT_TRUE(back.has("flag"));
    EXPECT_FALSE(back.getBool("flag"));
    EXPECT_EQ(0.1, back.getDouble("ratio"));
    EXPECT_EQ(m.getString("name"), back.getString("name"));
    EXPECT_EQ("YVP1:c2VjcmV0", back.getString("secretValue"));
    EXPECT_FALSE(back.has("sharePassword"));

    const CNMessageBase& inner = back.getObject("inner");
    EXPECT_TRUE(inner.has("id"));
    EXPECT_TRUE(inner.has("label"));
    EXPECT_EQ("", inner.getString("label"));
    ASSERT_EQ(1u, inner.getList("children").size());
    EXPECT_EQ(7, inner.getList("children")[0].getInt("id"));

    const auto& items = back.getList("items");
    ASSERT_EQ(2u, items.size());
    EXPECT_TRUE(items[0].empty());
    EXPECT_EQ("second", items[1].getString("label"));
    EXPECT_EQ((std::vector<std::string>{"", "two\nlines", "a;b;"}), back.getStringList("texts"));
    EXPECT_EQ((std::vector<int64_t>{-1, 0}), back.getIntList("numbers"));
    EXPECT_TRUE(back.has("other"));
    EXPECT_TRUE(back.getObject("other").empty());
    std::vector<std::string> present;
    for (const CNFieldDesc* f : back.getObject("inner").presentFields()) present.push_back(f->name);
    EXPECT_EQ((std::vector<std::string>{"id", "label", "children"}), present);

    // Writing the read message again gives the same document.
    EXPECT_EQ(xml, back.toXml());
}

// Texts read back as the same UTF-8, from one byte to four (a pair of
// UTF-16 surrogates inside the parser), as an attribute and as list entries,
// written as characters or as character references.
TEST_F(MessageTest, TextsOfEveryUtf8LengthReadBackUnchanged) {
    const struct {
        const char* written;
        const char* read;
    } cases[] = {
        {"plain", "plain"},
        {"Plan f\xC3\xBCr Server \xC2\xA9", "Plan f\xC3\xBCr Server \xC2\xA9"},
        {"\xE2\x82\xAC 5 \xE6\x97\xA5\xE6\x9C\xAC \xEF\xBF\xBD", "\xE2\x82\xAC 5 \xE6\x97\xA5\xE6\x9C\xAC \xEF\xBF\xBD"},
        {"\xF0\x9F\x98\x80x\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", "\xF0\x9F\x98\x80x\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
        {"&#x7F;&#x80;&#x7FF;&#x800;&#xFFFD;&#x10000;&#x10FFFF;",
         "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBD\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        CNMessageBase m("Test::Outer");
        ASSERT_EQ(0, m.unserialize(std::string("<Test_Outer name=\"") + c.written + "\"><texts>" + c.written +
                                   "</texts><texts>-" + c.written + "</texts></Test_Outer>"));
        EXPECT_EQ(m.getString("name"), c.read);
        ASSERT_EQ(m.getStringList("texts").size(), 2u);
        EXPECT_EQ(m.getStringList("texts")[0], c.read);
        EXPECT_EQ(m.getStringList("texts")[1], std::string("-") + c.read);
    }
}

TEST_F(MessageTest, WrittenAsXercesSerialiserWritesIt) {
    // CNRedactXml re-serialises the parsed document with Xerces-C; a message
    // without credential fields must come back byte for byte.
    CNMessageBase m = fullMessage();
    m.clear("secretValue");
    m.object("inner")->clear("ftpPass");
    CNMessageBase* item = const_cast<CNMessageBase*>(&m.getList("items")[1]);
    item->clear("ftpPass");
    std::string xml = m.toXml();
    ASSERT_FALSE(xml.empty());
    EXPECT_EQ(xml, CNRedactXml(xml));
}

TEST_F(MessageTest, JobParameterMessageMatchesGolden) {
    CNMessageBase m("JobManager::BriskReplicatorODSParam");
    ASSERT_TRUE(m.isValid());
    EXPECT_EQ(21, m.getGroup());
    EXPECT_EQ(105, m.getId());
    EXPECT_EQ(0x15000069ul, m.getTagId());
    ASSERT_TRUE(m.setInt64("jobId", 345));
    ASSERT_TRUE(m.setString("argLine", "-t 7715 -a 12 -j 345"));
    std::string expected = golden("odsparam.xml");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(expected, m.toXml());

    CNMessageBase back("JobManager::BriskReplicatorODSParam");
    ASSERT_TRUE(back.fromXml(expected));
    EXPECT_EQ(345, back.getInt64("jobId"));
    EXPECT_EQ("-t 7715 -a 12 -j 345", back.getString("argLine"));

    // A message without a class takes the class of the root element.
    CNMessageBase any;
    ASSERT_TRUE(any.fromXml(expected));
    EXPECT_EQ("JobManager::BriskReplicatorODSParam", any.getClassName());
}

TEST_F(MessageTest, PresenceIsExplicitAndReadingCreatesNothing) {
    CNMessageBase m("Test::Outer");
    // Absent reads as 0 / empty and stays absent.
    EXPECT_FALSE(m.isSet(1, kOuter, 101));
    EXPECT_EQ(0, m.getint64(1, kOuter, 101));
    EXPECT_EQ("", m.getstring(7, 9, kOuter, 107));
    EXPECT_TRUE(m.getObject("inner").empty());
    EXPECT_TRUE(m.getObject("inner").isValid());
    EXPECT_EQ(nullptr, m.getObjectAccessor(false, false, 9, 11, kOuter, 109, 250, 2));
    const CNMessageBase* acc = m.getObjectAccessor(true, false, 9, 11, kOuter, 109, 250, 2);
    ASSERT_NE(nullptr, acc);
    EXPECT_TRUE(acc->empty());
    EXPECT_TRUE(m.getList("items").empty());
    EXPECT_FALSE(m.isSet(9, kOuter, 109));
    EXPECT_FALSE(m.isSet(10, kOuter, 110));
    EXPECT_TRUE(m.empty());

    // Present and 0 differs from absent, also through XML.
    ASSERT_TRUE(m.setint64(1, 1, 0, kOuter, 101));
    EXPECT_TRUE(m.isSet(1, kOuter, 101));
    ASSERT_TRUE(m.setstring(7, 9, "", kOuter, 107));
    CNMessageBase back("Test::Outer");
    ASSERT_TRUE(back.fromXml(m.toXml()));
    EXPECT_TRUE(back.isSet(1, kOuter, 101));
    EXPECT_TRUE(back.isSet(7, kOuter, 107));
    EXPECT_FALSE(back.isSet(3, kOuter, 103));

    // Clearing makes it absent again.
    ASSERT_TRUE(m.clearField(1, kOuter, 101));
    EXPECT_FALSE(m.isSet(1, kOuter, 101));

    // Writing through the accessor creates the sub-message.
    CNMessageBase* inner = m.getObjectForWrite(9, 11, kOuter, 109, 250, 2);
    ASSERT_NE(nullptr, inner);
    EXPECT_TRUE(m.isSet(9, kOuter, 109));
    ASSERT_TRUE(inner->setint64(0, 0, 5, kInner, 201));
    EXPECT_EQ(5, m.getObjectAccessor(false, false, 9, 11, kOuter, 109, 250, 2)->getint64(0, kInner, 201));
}

TEST_F(MessageTest, CoordinatesMustMatchTheDescription) {
    CNMessageBase m("Test::Outer");
    ASSERT_TRUE(m.setint64(3, 5, 42, kOuter, 103));
    // Field 3 is index 3, tag 5, key 103 of class key kOuter.
    struct Case {
        const char* what;
        short index;
        short tag;
        unsigned long classKey;
        unsigned fieldKey;
    };
    const Case cases[] = {
        {"wrong class key", 3, 5, kInner, 103},
        {"wrong field key", 3, 5, kOuter, 104},
        {"index given as tag", 5, 3, kOuter, 103},
        {"unknown field", 40, 40, kOuter, 103},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(m.isSet(c.index, c.classKey, c.fieldKey));
        EXPECT_EQ(0, m.getint64(c.tag, c.classKey, c.fieldKey));
        EXPECT_FALSE(m.setint64(c.index, c.tag, 7, c.classKey, c.fieldKey));
        EXPECT_EQ("", m.getstring(c.index, c.tag, c.classKey, c.fieldKey));
        EXPECT_FALSE(m.clearField(c.index, c.classKey, c.fieldKey));
    }
    // Text and list reads check the index and the tag together.
    EXPECT_EQ("", m.getstring(3, 3, kOuter, 103));
    EXPECT_FALSE(m.setint64(5, 5, 7, kOuter, 103));
    EXPECT_TRUE(m.isSet(3, kOuter, 103));
    EXPECT_EQ(42, m.getint64(5, kOuter, 103));
    EXPECT_EQ("42", m.getstring(3, 5, kOuter, 103));

    // Type and range are checked on write.
    EXPECT_FALSE(m.setint64(1, 1, int64_t(INT32_MAX) + 1, kOuter, 101));
    EXPECT_FALSE(m.setint64(2, 2, -1, kOuter, 102));
    EXPECT_FALSE(m.setstring(1, 1, "x", kOuter, 101));
    EXPECT_FALSE(m.setInt64("name", 1));
    EXPECT_FALSE(m.isSet(1, kOuter, 101));
    EXPECT_FALSE(m.has("name"));
    // A contained message of another group/id is refused.
    EXPECT_EQ(nullptr, m.getObjectForWrite(9, 11, kOuter, 109, 250, 1));
    EXPECT_FALSE(m.isSet(9, kOuter, 109));
}

TEST_F(MessageTest, BadDocumentsFailCleanlyAndLeaveTheMessageAlone) {
    const std::string okRoot = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>";
    const char* const cases[] = {
        "",
        "garbage",
        "<",
        "\x01\x02\xff\xfe",
        "<Test_Outer small=\"1\"",
        "<Test_Outer small=\"1\"><inner></Test_Outer>",
        "<Test_Inner id=\"1\"/>",
        "<JobManager_BriskReplicatorODSParam jobId=\"1\"/>",
        "<Test_Outer small=\"x\"/>",
        "<Test_Outer small=\"2147483648\"/>",
        "<Test_Outer usmall=\"-1\"/>",
        "<Test_Outer flag=\"yes\"/>",
        "<Test_Outer ratio=\"1e\"/>",
        "<Test_Outer inner=\"1\"/>",
        "<Test_Outer><small>1</small></Test_Outer>",
        "<Test_Outer><inner/><inner/></Test_Outer>",
        "<Test_Outer><numbers>1x</numbers></Test_Outer>",
        "<Test_Outer><texts><a/></texts></Test_Outer>",
        "<Test_Outer><inner id=\"z\"/></Test_Outer>",
        "<!DOCTYPE Test_Outer SYSTEM \"file:///etc/passwd\"><Test_Outer/>",
        "<!DOCTYPE Test_Outer [<!ENTITY x SYSTEM \"file:///etc/hostname\">]><Test_Outer name=\"&x;\"/>",
        "<!DOCTYPE Test_Outer [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]><Test_Outer name=\"&c;&c;&c;&c;\"/>",
        "<Test_Outer name=\"&undefined;\"/>",
    };
    for (const char* c : cases) {
        for (bool withDecl : {false, true}) {
            std::string doc = (withDecl ? okRoot : std::string()) + c;
            SCOPED_TRACE(doc);
            CNMessageBase m("Test::Outer");
            ASSERT_TRUE(m.setInt64("big", 99));
            std::string before = m.toXml();
            EXPECT_NE(0, m.unserialize(doc));
            EXPECT_EQ(before, m.toXml());
        }
    }
    // The same refusals when the document comes in UTF-16.
    for (const char* c :
         {"<!DOCTYPE Test_Outer SYSTEM \"file:///etc/passwd\"><Test_Outer/>",
          "<!DOCTYPE Test_Outer [<!ENTITY x SYSTEM \"file:///etc/hostname\">]><Test_Outer name=\"&x;\"/>",
          "<!DOCTYPE Test_Outer [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
          "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]><Test_Outer name=\"&c;&c;&c;&c;\"/>"}) {
        std::string doc = utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + std::string(c));
        CNMessageBase m("Test::Outer");
        EXPECT_NE(0, m.unserialize(doc)) << c;
        EXPECT_TRUE(m.empty());
    }
    CNMessageBase wide("Test::Outer");
    ASSERT_EQ(0, wide.unserialize(utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?><Test_Outer small=\"4\"/>")));
    EXPECT_EQ(4, wide.getInt("small"));

    // A message without a class and an unknown root stays without a class.
    CNMessageBase any;
    EXPECT_NE(0, any.unserialize("<Nobody_Knows/>"));
    EXPECT_FALSE(any.isValid());
    std::string out = "x";
    EXPECT_NE(0, any.serialize(out));
    EXPECT_EQ("", out);
}

// Documents from outside are capped in nodes (elements, comments,
// processing instructions and CDATA sections alike), attributes, depth and
// the length of one value, not only in bytes: past a cap the document is
// refused (before it is built) with the cap in the log line; at the cap it
// reads.
TEST_F(MessageTest, DocumentsPastTheElementAttributeOrDepthCapsAreRefused) {
    auto attributes = [](size_t n) {
        std::string out;
        for (size_t i = 0; i < n; ++i) out += " a" + std::to_string(i) + "=\"1\"";
        return out;
    };
    struct Case {
        const char* what;
        std::string doc;
        const char* refusal;  // nullptr: read
    };
    const char* const kNodes = "more than 20000 elements, comments, processing instructions and CDATA sections";
    const char* const kValue = "a value of more than 1048576 bytes";
    const size_t kMiB = 1024 * 1024;
    const Case cases[] = {
        {"20000 elements", "<Test_Outer>" + repeat("<items/>", 19999) + "</Test_Outer>", nullptr},
        {"20001 elements", "<Test_Outer>" + repeat("<items/>", 20000) + "</Test_Outer>", kNodes},
        {"20000 nodes of every kind",
         "<?a b?><Test_Outer>" + repeat("<items/><!--c--><![CDATA[d]]><?e f?>", 4999) + "<!--g--><?h?></Test_Outer>",
         nullptr},
        {"20001 processing instructions", "<Test_Outer>" + repeat("<?a b?>", 20001) + "</Test_Outer>", kNodes},
        {"100000 processing instructions", "<Test_Outer>" + repeat("<?a b?>", 100000) + "</Test_Outer>", kNodes},
        {"20001 comments", "<Test_Outer>" + repeat("<!--c-->", 20001) + "</Test_Outer>", kNodes},
        {"20001 comments before the root", repeat("<!--c-->", 20001) + "<Test_Outer/>", kNodes},
        {"20001 CDATA sections", "<Test_Outer>" + repeat("<![CDATA[c]]>", 20001) + "</Test_Outer>", kNodes},
        {"10000 elements and 10001 comments", "<Test_Outer>" + repeat("<items/><!--c-->", 5000) +
                                                   repeat("<!--c-->", 5001) + repeat("<items/>", 4999) + "</Test_Outer>",
         kNodes},
        {"an attribute value of 1 MiB", "<Test_Outer name=\"" + std::string(kMiB, 'a') + "\"/>", nullptr},
        {"an attribute value of 1 MiB and a byte", "<Test_Outer name=\"" + std::string(kMiB + 1, 'a') + "\"/>",
         kValue},
        {"15 MB in one attribute value", "<Test_Outer name=\"" + std::string(15000000, 'a') + "\"/>", kValue},
        {"a text of 1 MiB", "<Test_Outer><texts>" + std::string(kMiB, 'a') + "</texts></Test_Outer>", nullptr},
        {"a text of 1 MiB and a byte", "<Test_Outer><texts>" + std::string(kMiB + 1, 'a') + "</texts></Test_Outer>",
         kValue},
        {"two texts of 800 KB apart", "<Test_Outer>" + std::string(800000, 'a') + "<!--c-->" +
                                          std::string(800000, 'b') + "</Test_Outer>",
         nullptr},
        {"a CDATA section of 1 MiB and a byte",
         "<Test_Outer><![CDATA[" + std::string(kMiB + 1, 'a') + "]]></Test_Outer>", kValue},
        {"a comment of 1 MiB and a byte", "<Test_Outer><!--" + std::string(kMiB + 1, 'a') + "--></Test_Outer>", kValue},
        {"a processing instruction of 1 MiB and a byte",
         "<Test_Outer><?a " + std::string(kMiB + 1, 'a') + "?></Test_Outer>", kValue},
        // In UTF-16 the bytes are not read before the parse: the parser
        // counts the characters as it reads them.
        {"an attribute value of 1 MiB and a character in UTF-16",
         utf16("<Test_Outer name=\"" + std::string(kMiB + 1, 'a') + "\"/>"), kValue},
        {"a text of 1 MiB and a character in UTF-16",
         utf16("<Test_Outer>" + std::string(kMiB + 1, 'a') + "</Test_Outer>"), kValue},
        {"a CDATA section of 1 MiB and a character in UTF-16",
         utf16("<Test_Outer><![CDATA[" + std::string(kMiB + 1, 'a') + "]]></Test_Outer>"), kValue},
        {"20001 comments in UTF-16", utf16("<Test_Outer>" + repeat("<!--c-->", 20001) + "</Test_Outer>"), kNodes},
        {"1000 attributes in one element", "<Test_Outer" + attributes(1000) + "/>", nullptr},
        {"1001 attributes in one element", "<Test_Outer" + attributes(1001) + "/>",
         "more than 1000 attributes in one element"},
        {"20001 attributes", "<Test_Outer>" + repeat("<items" + attributes(7) + "/>", 2858) + "</Test_Outer>",
         "more than 20000 attributes"},
        {"80000 attributes in one element", "<Test_Outer" + attributes(80000) + "/>", "more than 20000 attributes"},
        {"64 levels below the root", "<Test_Outer>" + repeat("<inner><children>", 32) + repeat("</children></inner>", 32) +
                                          "</Test_Outer>",
         nullptr},
        {"65 levels below the root",
         "<Test_Outer>" + repeat("<inner><children>", 32) + "<id/>" + repeat("</children></inner>", 32) + "</Test_Outer>",
         "elements nested more than 64 levels deep"},
        {"200000 levels", repeat("<Test_Outer>", 200000) + repeat("</Test_Outer>", 200000),
         "elements nested more than 64 levels deep"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        CNMessageBase m("Test::Outer");
        EXPECT_EQ(m.unserialize(c.doc) == 0, c.refusal == nullptr) << log.all().substr(0, 500);
        if (c.refusal) {
            EXPECT_EQ(log.count(std::string("[Test::Outer]: ") + c.refusal), 1u) << log.all().substr(0, 500);
        }
    }
}

// What a document reads as, and the one line a refused document logs: the
// parse and the caps come first (a wrong field before a fault later in the
// document still gives the parser's line), then the fields in document
// order.  Each refusal is followed, on the same thread, by a document that
// reads, so a reader left half-way by a refusal shows.
TEST_F(MessageTest, EachRefusalLogsItsOneLineAndTheNextDocumentReads) {
    struct Case {
        const char* what;
        std::string doc;
        const char* line;  // after "[Test::Outer]: "
    };
    const Case cases[] = {
        {"empty", "", "line 1: invalid document structure"},
        {"not XML", "garbage", "line 1: invalid document structure"},
        {"unclosed start tag", "<Test_Outer small=\"1\"", "line 1: whitespace expected"},
        {"unclosed element", "<Test_Outer small=\"1\"><inner></Test_Outer>", "line 1: expected end of tag 'inner'"},
        {"another class", "<Test_Inner id=\"1\"/>", "root [Test_Inner] is not [Test_Outer]"},
        {"not an int32", "<Test_Outer small=\"x\"/>", "field [small] is not a int32"},
        {"past int32", "<Test_Outer small=\"2147483648\"/>", "field [small] is not a int32"},
        {"negative uint32", "<Test_Outer usmall=\"-1\"/>", "field [usmall] is not a uint32"},
        {"not a bool", "<Test_Outer flag=\"yes\"/>", "field [flag] is not a bool"},
        {"not a double", "<Test_Outer ratio=\"1e\"/>", "field [ratio]: not a number"},
        {"object as attribute", "<Test_Outer inner=\"1\"/>", "field [inner] given as an attribute"},
        {"scalar as element", "<Test_Outer><small>1</small></Test_Outer>", "field [small] given as an element"},
        {"object twice", "<Test_Outer><inner/><inner/></Test_Outer>", "field [inner] given twice"},
        {"integer entry with junk", "<Test_Outer><numbers>1x</numbers></Test_Outer>",
         "list [numbers]: entry is not an integer"},
        {"integer entry with an element", "<Test_Outer><numbers>1<a/></numbers></Test_Outer>",
         "list [numbers]: entry is not an integer"},
        {"text entry with an element", "<Test_Outer><texts>a<a/>b</texts></Test_Outer>",
         "list [texts]: entry is not a text"},
        {"nested wrong field", "<Test_Outer><items/><items><children id=\"z\"/></items></Test_Outer>",
         "field [id] is not a int32"},
        {"document type", "<!DOCTYPE Test_Outer SYSTEM \"file:///etc/passwd\"><Test_Outer/>",
         "document type declarations are not accepted"},
        {"document type in UTF-16",
         utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?><!DOCTYPE Test_Outer><Test_Outer/>"),
         "document type declarations are not accepted"},
        {"entity expansion in UTF-16",
         utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?><!DOCTYPE Test_Outer [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
               "\"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
               "<Test_Outer name=\"&c;&c;&c;&c;\"/>"),
         "line 1: parser has encountered more than '16' entity expansions in the document; this is the limit imposed "
         "by the application"},
        {"undefined entity", "<Test_Outer name=\"&undefined;\"/>", "line 1: entity 'undefined' not found"},
        {"wrong field, then a parse fault", "<Test_Outer small=\"x\"><inner></Test_Outer>",
         "line 1: expected end of tag 'inner'"},
        {"wrong field, then past the node cap",
         "<Test_Outer small=\"x\">" + repeat("<!--c-->", 20001) + "</Test_Outer>",
         "more than 20000 elements, comments, processing instructions and CDATA sections"},
        {"wrong field, then past the depth cap",
         "<Test_Outer><small>1</small>" + repeat("<a>", 65) + repeat("</a>", 65) + "</Test_Outer>",
         "elements nested more than 64 levels deep"},
        {"two wrong attributes", "<Test_Outer small=\"x\" ratio=\"1e\"/>", "field [ratio]: not a number"},
        {"two wrong attributes the other way", "<Test_Outer ratio=\"1e\" small=\"x\"/>", "field [ratio]: not a number"},
        {"wrong attribute before a wrong element", "<Test_Outer ratio=\"1e\"><small>1</small></Test_Outer>",
         "field [ratio]: not a number"},
        {"wrong entry before a wrong attribute of a later element",
         "<Test_Outer><texts><b/></texts><inner id=\"z\"/></Test_Outer>", "list [texts]: entry is not a text"},
    };
    const std::string good = "<Test_Outer small=\"5\"><texts>t</texts></Test_Outer>";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CNMessageBase m("Test::Outer");
        ASSERT_TRUE(m.setInt64("big", 99));
        const std::string before = m.toXml();
        {
            LogCapture log;
            EXPECT_NE(0, m.unserialize(c.doc));
            EXPECT_EQ(before, m.toXml());
            EXPECT_EQ(log.count("CNMessageBase::unserialize"), 1u) << log.all();
            EXPECT_EQ(log.count(std::string("[Test::Outer]: ") + c.line), 1u) << log.all();
        }
        CNMessageBase next("Test::Outer");
        ASSERT_EQ(0, next.unserialize(good));
        EXPECT_EQ(5, next.getInt("small"));
        EXPECT_EQ(std::vector<std::string>{"t"}, next.getStringList("texts"));
    }
    // A list entry's text joins its texts, CDATA sections and references,
    // without comments; an unknown element is skipped whole; text and
    // instructions around fields are no part of the message.
    CNMessageBase m("Test::Outer");
    ASSERT_EQ(0, m.unserialize("<?a b?><Test_Outer>x<texts>a<!--c-->b<![CDATA[<c>]]>&amp;d&#233;</texts>"
                               "<numbers> 7 </numbers><later small=\"x\"><small>1</small><inner/></later>"
                               "<inner id=\"1\">y<?p q?></inner>z</Test_Outer><!--d-->"));
    EXPECT_EQ(std::vector<std::string>{"ab<c>&d\xC3\xA9"}, m.getStringList("texts"));
    EXPECT_EQ(std::vector<int64_t>{7}, m.getIntList("numbers"));
    EXPECT_FALSE(m.has("small"));
    EXPECT_EQ(1, m.getObject("inner").getInt("id"));

    // Without a class, the root names it.
    LogCapture log;
    CNMessageBase any;
    EXPECT_NE(0, any.unserialize("<Nobody_Knows/>"));
    EXPECT_EQ(log.count("CNMessageBase::unserialize"), 1u) << log.all();
    EXPECT_EQ(log.count("[?]: no message class for root [Nobody_Knows]"), 1u) << log.all();
}

TEST_F(MessageTest, ThreadsReadAndWriteMessagesAtOnce) {
    const CNMessageBase original = fullMessage();
    const std::string xml = original.toXml();
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 100; ++i) {
                CNMessageBase m("Test::Outer");
                if (m.unserialize(xml) != 0 || !(m == original) || m.toXml() != xml) ++failures;
                if (!m.getObject("other").empty()) ++failures;
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(0, failures.load());
}

// Messages read on threads that have ended are compared, copied and dropped
// on another thread, and a thread drops messages another thread made: the
// storage of a message belongs to no thread.
TEST_F(MessageTest, MessagesOutliveTheThreadThatReadThem) {
    const CNMessageBase original = fullMessage();
    const std::string xml = original.toXml();
    std::vector<CNMessageBase> read(2000);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (size_t i = static_cast<size_t>(t); i < read.size(); i += 4) read[i].unserialize(xml);
        });
    for (auto& th : threads) th.join();
    for (const CNMessageBase& m : read) ASSERT_TRUE(m == original);
    std::vector<CNMessageBase> copies(read.begin(), read.end());
    std::thread dropper([&] {
        read.clear();
        read.shrink_to_fit();
    });
    dropper.join();
    for (const CNMessageBase& m : copies) ASSERT_EQ(xml, m.toXml());
}

// Two classes whose attributes share names but not fields, read one after
// the other on one thread: each name is its own class's field.
TEST_F(MessageTest, AttributeNamesAreReadAsTheFieldsOfTheirOwnClass) {
    for (int round = 0; round < 2; ++round) {
        CNMessageBase outer("Test::Outer");
        ASSERT_EQ(0, outer.unserialize("<Test_Outer name=\"7\" small=\"5\"/>"));
        EXPECT_EQ(outer.getInt("small"), 5);
        EXPECT_EQ(outer.getString("name"), "7");
        CNMessageBase twin("Test::Twin");
        ASSERT_EQ(0, twin.unserialize("<Test_Twin nam=\"3\" name=\"7\" small=\"five\"/>"));
        EXPECT_EQ(twin.getString("small"), "five");
        EXPECT_EQ(twin.getInt("name"), 7);
        EXPECT_EQ(twin.getInt("nam"), 3);
        CNMessageBase inner("Test::Inner");
        EXPECT_NE(0, inner.unserialize("<Test_Inner id=\"x\"/>"));
    }
}

// A field read in place reads as the named access reads it: the stored
// text, the 64-bit and the 32-bit view of a number, the object; absent,
// unknown, of another type or of a message without a class: none.
TEST_F(MessageTest, FieldsReadInPlaceAsTheNamedAccessReadsThem) {
    CNMessageBase m("Test::Outer");
    ASSERT_TRUE(m.setString("name", ""));
    ASSERT_TRUE(m.setInt64("usmall", UINT32_MAX));
    ASSERT_TRUE(m.setInt64("big", int64_t{1} << 40));
    ASSERT_TRUE(m.setInt64("small", 0));
    ASSERT_TRUE(m.object("inner")->setInt64("id", 7));

    const std::string* name = CNFieldText(m, "name");
    ASSERT_NE(nullptr, name);
    EXPECT_EQ("", *name);
    int64_t wide = 0;
    int32_t narrow = 1;
    EXPECT_TRUE(CNFieldInt64(m, "usmall", wide));
    EXPECT_EQ(static_cast<int64_t>(UINT32_MAX), wide);
    EXPECT_TRUE(CNFieldInt32(m, "usmall", narrow));
    EXPECT_EQ(m.getInt("usmall"), narrow);
    EXPECT_EQ(-1, narrow);
    EXPECT_TRUE(CNFieldInt64(m, "big", wide));
    EXPECT_EQ(int64_t{1} << 40, wide);
    {
        LogCapture log;
        EXPECT_TRUE(CNFieldInt32(m, "big", narrow));  // does not fit: read as 0, logged
        EXPECT_EQ(0, narrow);
        EXPECT_EQ(1u, log.count("does not fit 32 bits")) << log.all();
    }
    EXPECT_TRUE(CNFieldInt32(m, "small", narrow));
    EXPECT_EQ(0, narrow);
    const CNMessageBase* inner = CNFieldObject(m, "inner");
    ASSERT_NE(nullptr, inner);
    EXPECT_EQ(7, inner->getInt("id"));

    // Absent: none, nothing logged.
    LogCapture quiet;
    EXPECT_EQ(nullptr, CNFieldText(m, "secretValue"));
    EXPECT_FALSE(CNFieldInt64(m, "ubig", wide));
    EXPECT_FALSE(CNFieldInt32(m, "flag", narrow));
    EXPECT_EQ(nullptr, CNFieldObject(m, "other"));
    const CNMessageBase classless;
    EXPECT_EQ(nullptr, CNFieldText(classless, "name"));
    EXPECT_FALSE(CNFieldInt64(classless, "big", wide));
    EXPECT_EQ("", quiet.all());

    // Unknown names and other types: none, logged.
    const struct {
        const char* what;
        bool read;
        const char* logged;
    } refused[] = {
        {"unknown text", CNFieldText(m, "nosuch") != nullptr, "no field [nosuch] in [Test::Outer]"},
        {"unknown number", CNFieldInt64(m, "missing", wide), "no field [missing] in [Test::Outer]"},
        {"number as text", CNFieldText(m, "big") != nullptr, "field [big] is not a text"},
        {"text as number", CNFieldInt32(m, "name", narrow), "field [name] is not an integer"},
        {"text as object", CNFieldObject(m, "name") != nullptr, "field [name] is not an object"},
    };
    for (const auto& c : refused) {
        EXPECT_FALSE(c.read) << c.what;
        EXPECT_EQ(1u, quiet.count(c.logged)) << c.what << ": " << quiet.all();
    }
}

TEST_F(MessageTest, UnknownFieldsAreSkipped) {
    CNMessageBase m("Test::Outer");
    ASSERT_EQ(0, m.unserialize("<Test_Outer future=\"1\" small=\"3\"><later><x/></later></Test_Outer>"));
    EXPECT_EQ(3, m.getInt("small"));
}

TEST_F(MessageTest, TextThatXmlCannotCarryFailsToSerialise) {
    const std::string bad[] = {std::string("a\x01z"), std::string("nul\0x", 5), "\xC3", "\xED\xA0\x80", "\xC0\xAF"};
    for (const std::string& s : bad) {
        CNMessageBase m("Test::Outer");
        ASSERT_TRUE(m.setString("name", s));
        std::string xml = "left over";
        EXPECT_NE(0, m.serialize(xml));
        EXPECT_EQ("", xml);
    }
}

TEST_F(MessageTest, RedactionHidesCredentials) {
    CNMessageBase m = fullMessage();
    m.setString("sharePassword", "plain-text-pw");
    std::string red = m.toRedactedXml();
    ASSERT_FALSE(red.empty());
    for (const char* secret : {"YVP1:c2VjcmV0", "ftp-secret", "plain-text-pw"}) {
        EXPECT_EQ(std::string::npos, red.find(secret)) << secret;
        EXPECT_EQ(std::string::npos, CNRedactXml(m.toXml()).find(secret)) << secret;
    }
    EXPECT_NE(std::string::npos, red.find("secretValue=\"****\""));
    EXPECT_NE(std::string::npos, red.find("label=\"second\""));
    // The message itself keeps its values.
    EXPECT_EQ("YVP1:c2VjcmV0", m.getString("secretValue"));

    struct Case {
        std::string in;
        std::string secret;
        std::string kept;
    };
    const Case cases[] = {
        {"<Other_Doc user=\"bob\" Password=\"hunter2\"><pwd>p&amp;w</pwd></Other_Doc>", "hunter2", "bob"},
        {"<Other_Doc><pwd>p&amp;w</pwd></Other_Doc>", "p&amp;w", "Other_Doc"},
        {"not xml at all: password=\"hunter2\" user=bob", "hunter2", "bob"},
        {"broken <a ftpPassword='hunter2' host=x", "hunter2", "host=x"},
        {"half <token>hunter2</token> <", "hunter2", "half"},
        {"key=value; userPwd=hunter2; next=1", "hunter2", "next=1"},
        // Comments and processing instructions are left out of the log.
        {"<Other_Doc user=\"bob\"><!-- password hunter2 --></Other_Doc>", "hunter2", "bob"},
        {"<!--hunter2--><?hunter2 x?><Other_Doc user=\"bob\"><?a hunter2?></Other_Doc><!--hunter2-->", "hunter2",
         "bob"},
    };
    for (const Case& c : cases) {
        std::string r = CNRedactXml(c.in);
        EXPECT_EQ(std::string::npos, r.find(c.secret)) << c.in << " -> " << r;
        EXPECT_NE(std::string::npos, r.find(c.kept)) << c.in << " -> " << r;
    }
}

TEST_F(MessageTest, GetIntNeverCutsA64BitValue) {
    std::vector<std::string> lines;
    std::mutex lock;
    auto handle = EvDebug::addObserver([&](const std::string& l) {
        std::lock_guard<std::mutex> g(lock);
        lines.push_back(l);
    });
    struct Case {
        const char* field;
        bool unsignedField;
        int64_t value;
        int32_t expected;
        bool logged;
    };
    const Case cases[] = {
        {"big", false, (1LL << 32) + 5, 0, true},  // the low half would read 5
        {"big", false, -7, -7, false},
        {"big", false, INT32_MIN, INT32_MIN, false},
        {"big", false, static_cast<int64_t>(INT32_MIN) - 1, 0, true},
        {"ubig", true, 42, 42, false},
        {"ubig", true, -1, 0, true},  // UINT64_MAX
        {"ubig", true, 0x80000000LL, 0, true},
        {"usmall", false, UINT32_MAX, -1, false},  // 32-bit fields keep their bit image
    };
    for (const Case& c : cases) {
        CNMessageBase m("Test::Outer");
        if (c.unsignedField) {
            ASSERT_TRUE(m.setUInt64(c.field, static_cast<uint64_t>(c.value)));
        } else {
            ASSERT_TRUE(m.setInt64(c.field, c.value));
        }
        {
            std::lock_guard<std::mutex> g(lock);
            lines.clear();
        }
        EXPECT_EQ(c.expected, m.getInt(c.field)) << c.field << " " << c.value;
        std::lock_guard<std::mutex> g(lock);
        bool logged = false;
        for (const auto& l : lines) logged = logged || l.find("does not fit 32 bits") != std::string::npos;
        EXPECT_EQ(c.logged, logged) << c.field << " " << c.value;
    }
}

TEST_F(MessageTest, RedactionHidesKeysAndTheUserPartOfUrls) {
    CNMessageBase m("Test::Outer");
    ASSERT_TRUE(m.setString("name", "ftp://bob:hunter2@ftp.example.com:21/in?x=1"));
    ASSERT_TRUE(m.addString("texts", "see sftp://alice@sftp.example.com/out and http://host/a@b"));
    for (const std::string& red : {m.toRedactedXml(), CNRedactXml(m.toXml())}) {
        EXPECT_EQ(std::string::npos, red.find("hunter2")) << red;
        EXPECT_EQ(std::string::npos, red.find("bob")) << red;
        EXPECT_EQ(std::string::npos, red.find("alice")) << red;
        EXPECT_NE(std::string::npos, red.find("ftp://****@ftp.example.com:21/in?x=1")) << red;
        EXPECT_NE(std::string::npos, red.find("sftp://****@sftp.example.com/out")) << red;
        // An "@" in the path is no user information.
        EXPECT_NE(std::string::npos, red.find("http://host/a@b")) << red;
    }
    EXPECT_EQ("ftp://bob:hunter2@ftp.example.com:21/in?x=1", m.getString("name"));

    struct Case {
        std::string in;
        std::string secret;
        std::string kept;
    };
    const Case cases[] = {
        {"<Other_Doc apiKey=\"k-one\" reviewSetKey=\"rs-7\"/>", "k-one", "rs-7"},
        {"<Other_Doc><key>k-two</key><classKey>ck-3</classKey></Other_Doc>", "k-two", "ck-3"},
        {"<Other_Doc userCredential=\"c-one\" host=\"h\"/>", "c-one", "host"},
        {"<Other_Doc privateKey=\"pk-1\" url=\"https://u:pw-9@h.example/x\"/>", "pk-1", "https://****@h.example/x"},
        {"<Other_Doc url=\"https://u:pw-9@h.example/x\"/>", "pw-9", "h.example/x"},
        {"<Other_Doc><url>ftp://u:pw-9@h.example</url></Other_Doc>", "pw-9", "ftp://****@h.example"},
        {"not xml: accessKey=ak-1 url=ftp://u:pw-9@h.example/x", "pw-9", "ftp://****@h.example/x"},
        {"not xml: accessKey=ak-1 next=1", "ak-1", "next=1"},
        // Many URLs without user information keep their hosts.
        {"<Other_Doc url=\"" + repeat("a://b ", 1000) + "ftp://u:pw-9@h.example\"/>", "pw-9",
         repeat("a://b ", 1000) + "ftp://****@h.example"},
    };
    for (const Case& c : cases) {
        std::string r = CNRedactXml(c.in);
        EXPECT_EQ(std::string::npos, r.find(c.secret)) << c.in << " -> " << r;
        EXPECT_NE(std::string::npos, r.find(c.kept)) << c.in << " -> " << r;
    }
}

// Words are split at any blank (tabs, carriage returns, vertical tabs and
// form feeds too), a last line needs no line end, and the line numbers of
// the log count every line, blank ones too.
TEST(MessageRegistry, WordsSplitAtEveryBlankAndLinesCountAsWritten) {
    LogCapture logs;
    EXPECT_TRUE(CNMessageRegistry::addDescriptions(
        "\tmessage\tSpaced::One  251 20 991000020\r\n\n   # a note\r\n\v field\f1 1 1\tint64   a\r\n"
        "field 2 2 2 string b\r\nannotate b Note::Kind -3",
        "spacing"));
    const CNMessageDesc* one = CNMessageRegistry::byName("Spaced::One");
    ASSERT_NE(nullptr, one);
    EXPECT_EQ(20, one->id);
    ASSERT_EQ(2u, one->fields.size());
    EXPECT_EQ("a", one->fields[0].name);
    EXPECT_EQ(CNFieldType::Int64, one->fields[0].type);
    EXPECT_EQ("b", one->fields[1].name);
    EXPECT_EQ(-3, one->fields[1].annotations.at("Note::Kind"));

    EXPECT_FALSE(CNMessageRegistry::addDescriptions(
        "\n\r\n# c\nmessage Spaced::Two 251 21 991000021\r\n\t\nfield 1 1 1 int64\n", "spacing"));
    EXPECT_EQ(nullptr, CNMessageRegistry::byName("Spaced::Two"));
    EXPECT_TRUE(logs.contains("spacing:6: malformed field line")) << logs.all();
}

// Names that differ only between their first and last eight bytes, or
// only in length, each name their own field; a name of no field finds none.
TEST(MessageRegistry, FieldsAreFoundByTheirWholeNames) {
    ASSERT_TRUE(CNMessageRegistry::addDescriptions(
        "message Names::Alike 251 30 991000030\n"
        "field 1 1 1 int64 storagePolicyCopyId\nfield 2 2 2 int64 storagePoXicyCopyId\n"
        "field 3 3 3 int64 storagePoYicyCopyId\nfield 4 4 4 int64 storagePoZicyCopyId\n"
        "field 5 5 5 int64 a\nfield 6 6 6 int64 ab\nfield 7 7 7 int64 abcdefgh\nfield 8 8 8 int64 abcdefghi\n",
        "alike"));
    const CNMessageDesc* alike = CNMessageRegistry::byName("Names::Alike");
    ASSERT_NE(nullptr, alike);
    for (const CNFieldDesc& f : alike->fields) {
        const CNFieldDesc* found = alike->byName(f.name);
        ASSERT_NE(nullptr, found) << f.name;
        EXPECT_EQ(f.index, found->index) << f.name;
    }
    for (const char* none : {"", "b", "abc", "abcdefg", "abcdefghij", "storagePoWicyCopyId", "storagePolicyCopyI"})
        EXPECT_EQ(nullptr, alike->byName(none)) << none;
}

TEST(MessageRegistry, FaultyDescriptionsAreRefused) {
    const char* const faulty[] = {
        "message Bad::One 251 1 991000001\nfield 1 1 1 int64 a\nfield 1 2 2 int64 b\n",
        "message Bad::Two 251 2 991000002\nfield 1 1 1 int64 a\nfield 2 1 2 int64 b\n",
        "message Bad::Three 251 3 991000003\nfield 1 1 1 int64 a\nfield 2 2 1 int64 b\n",
        "message Bad::Four 251 4 991000004\nfield 1 1 1 float a\n",
        "message Bad::Five 251 5 991000005\nfield 1 1 1 object a\n",
        "message Bad::Six 251 6 991000006\nfield 1 1 1 int64 bad<name\n",
        "message Bad::Seven 251 7\n",
        "message JobManager::BriskReplicatorODSParam 251 8 991000008\n",
        "message Bad::Eleven 251 11 991000011\nfield 1 1 1 int64 a\nfield 2 2 2 string a\n",
    };
    for (const char* text : faulty) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(CNMessageRegistry::addDescriptions(text, "faulty"));
    }
    for (const char* name :
         {"Bad::One", "Bad::Two", "Bad::Three", "Bad::Four", "Bad::Five", "Bad::Six", "Bad::Seven", "Bad::Eleven"})
        EXPECT_EQ(nullptr, CNMessageRegistry::byName(name)) << name;
    EXPECT_EQ(nullptr, CNMessageRegistry::byGroupId(251, 8));
    // A good class next to a faulty one still loads.
    EXPECT_FALSE(
        CNMessageRegistry::addDescriptions("message Bad::Nine 251 9 991000009\nfield 1 1 1 nope a\n"
                                           "message Good::Ten 251 10 991000010\nfield 1 1 1 int64 a\n",
                                           "mixed"));
    EXPECT_EQ(nullptr, CNMessageRegistry::byName("Bad::Nine"));
    EXPECT_NE(nullptr, CNMessageRegistry::byName("Good::Ten"));
}

}  // namespace
