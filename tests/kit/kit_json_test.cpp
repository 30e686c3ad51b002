// The JSON reader of the test support: the browser tests read every DevTools
// reply through it, so a reader that drops an escape or accepts a cut message
// would hide what a page logged.
#include <gtest/gtest.h>

#include <string>

#include "JsonReader.h"

namespace {

// A compact form of a parsed value, to compare whole trees in one line:
// null, true, false, numbers with %g, strings as given, [a,b], {k:v}.
std::string shape(const json::Value& v) {
    switch (v.kind) {
        case json::Value::Kind::Null: return "null";
        case json::Value::Kind::Bool: return v.boolean ? "true" : "false";
        case json::Value::Kind::Number: {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%g", v.number);
            return buf;
        }
        case json::Value::Kind::String: return "'" + v.text + "'";
        case json::Value::Kind::Array: {
            std::string s = "[";
            for (size_t i = 0; i < v.items.size(); ++i) s += (i ? "," : "") + shape(v.items[i]);
            return s + "]";
        }
        case json::Value::Kind::Object: {
            std::string s = "{";
            for (size_t i = 0; i < v.members.size(); ++i)
                s += (i ? "," : "") + v.members[i].first + ":" + shape(v.members[i].second);
            return s + "}";
        }
    }
    return "?";
}

TEST(KitJsonReader, DocumentsAndErrors) {
    struct Case {
        std::string text;
        const char* shape;  // nullptr: not a JSON document
    };
    const Case cases[] = {
        {"null", "null"},
        {" true ", "true"},
        {"false", "false"},
        {"0", "0"},
        {"-12.5e2", "-1250"},
        {"1E+3", "1000"},
        {"4294967297", "4.29497e+09"},
        {"\"\"", "''"},
        {R"("a\"b\\c\/d\b\f\n\r\t")", "'a\"b\\c/d\b\f\n\r\t'"},
        {R"("\u0041\u00e9\u20AC")", "'A\xC3\xA9\xE2\x82\xAC'"},
        {R"("\ud83d\ude00")", "'\xF0\x9F\x98\x80'"},           // a surrogate pair: one 4-byte character
        {R"("\ud83dx")", "'\xEF\xBF\xBDx'"},                    // a lone high surrogate
        {R"("\ude00\ud83d\u0041")", "'\xEF\xBF\xBD\xEF\xBF\xBD" "A'"},  // lone low, high before a non-pair
        {"\"caf\xC3\xA9\"", "'caf\xC3\xA9'"},                   // UTF-8 passes as it is
        {"[]", "[]"},
        {"{}", "{}"},
        {" [1, [2, []], {\"k\": null}] ", "[1,[2,[]],{k:null}]"},
        {R"({"id":7,"result":{"result":{"type":"string","value":"<html></html>"}},"sessionId":"AB"})",
         "{id:7,result:{result:{type:'string',value:'<html></html>'}},sessionId:'AB'}"},
        {"{\"a\":1,\"a\":2}", "{a:1,a:2}"},
        // not documents
        {"", nullptr},
        {"   ", nullptr},
        {"nul", nullptr},
        {"True", nullptr},
        {"01", nullptr},
        {"-", nullptr},
        {"1.", nullptr},
        {".5", nullptr},
        {"1e", nullptr},
        {"+1", nullptr},
        {"\"open", nullptr},
        {"\"tab\there\"", nullptr},  // a raw control character
        {R"("\x41")", nullptr},
        {R"("\u12G4")", nullptr},
        {R"("\u12")", nullptr},
        {R"("\ud83d\u12")", nullptr},
        {"[1,]", nullptr},
        {"[1 2]", nullptr},
        {"{\"a\" 1}", nullptr},
        {"{\"a\":1,}", nullptr},
        {"{a:1}", nullptr},
        {"{\"a\":1", nullptr},
        {"[1] [2]", nullptr},
        {"{} x", nullptr},
        {std::string("\"a\0b\"", 5), nullptr},
        {std::string(300, '[') + std::string(300, ']'), nullptr},  // nested too deep
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        json::Value v;
        std::string error;
        const bool ok = json::parse(c.text, v, error);
        if (c.shape) {
            ASSERT_TRUE(ok) << error;
            EXPECT_EQ(error, "");
            EXPECT_EQ(shape(v), c.shape);
        } else {
            EXPECT_FALSE(ok) << shape(v);
            EXPECT_NE(error.find("offset"), std::string::npos) << error;
        }
    }
    json::Value deep;
    std::string error;
    EXPECT_TRUE(json::parse(std::string(200, '[') + std::string(200, ']'), deep, error)) << error;
}

TEST(KitJsonReader, MemberLookupAndQuoteRoundTrip) {
    json::Value v;
    std::string error;
    ASSERT_TRUE(json::parse(R"({"a":{"b":[1]},"s":"x","a":false})", v, error)) << error;
    EXPECT_EQ(shape(v["a"]), "{b:[1]}");  // the first of a repeated name
    EXPECT_TRUE(v.has("s"));
    EXPECT_FALSE(v.has("missing"));
    EXPECT_EQ(shape(v["missing"]["deeper"]), "null");
    EXPECT_EQ(shape(v["s"]["b"]), "null");  // a member of no object

    for (const std::string& s : {std::string("plain"), std::string("q\"b\\s/"), std::string("\x01\n\t\x1f end"),
                                std::string("caf\xC3\xA9 \xF0\x9F\x98\x80"), std::string()}) {
        const std::string quoted = json::quote(s);
        for (const char c : quoted) EXPECT_GE(static_cast<unsigned char>(c), 0x20u) << quoted;
        ASSERT_TRUE(json::parse(quoted, v, error)) << quoted << ": " << error;
        EXPECT_EQ(v.text, s);
    }
    EXPECT_EQ(json::quote("a\"\n"), R"("a\"\u000a")");
}

}  // namespace
