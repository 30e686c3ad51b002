// A small JSON reader and string quoter for the test support (the browser's
// DevTools replies): objects, arrays, strings with every escape (\uXXXX and
// surrogate pairs to UTF-8), numbers, true, false and null.
//
//   json::Value v;
//   std::string error;
//   if (!json::parse(R"({"id":1,"result":{"value":"x"}})", v, error)) ...;
//   v["result"]["value"].text == "x";   v["id"].number == 1;
//
// One document per call; text after it, raw control characters in strings,
// bad escapes and nesting deeper than 256 levels are errors.  A lone
// surrogate escape becomes U+FFFD, as the browser can send one from a page's
// own strings.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace json {

struct Value {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string text;                                     // a string's value
    std::vector<Value> items;                             // an array's elements
    std::vector<std::pair<std::string, Value>> members;  // an object's members, in document order

    // The member `key` of an object (the first one when repeated); a null
    // value when this is no object or has no such member.
    const Value& operator[](const std::string& key) const;
    bool has(const std::string& key) const;
    bool isString() const { return kind == Kind::String; }
};

// Parses `text` whole into `out`; false with `error` (what and at which byte
// offset) when it is no JSON document.
bool parse(const std::string& text, Value& out, std::string& error);

// `s` as a JSON string literal, quotes included (control characters escaped).
std::string quote(const std::string& s);

}  // namespace json
