/*
 * Reads a JSON document by recursive descent into a tree of Values, and quotes strings for output.
 * parse resets the result and hands it to a Reader, whose methods share one position, pos_, that
 * only moves forward except after an unpaired surrogate. Each method expects pos_ on the first
 * character of its construct and leaves it just past the end. On bad input fail records the reason
 * and returns false, which every caller passes up at once.
 */
#include "JsonReader.h"

#include "rptValueText.h"

#include <cstdlib>

namespace json {

namespace {

// The one null handed out by reference for a failed lookup, which lets lookups be chained:
// v["a"]["b"] gives null even when "a" is missing.
const Value kNull;
// Bounds the recursion of value, object and array, and so the stack used. The document is depth 0
// and each element or member value one deeper: a value at depth 256 is read, one at 257 fails.
constexpr int kMaxDepth = 256;

void appendUtf8(std::string& out, unsigned long cp) {
    if (cp == 0) {  // "\u0000" is a character of the string, not its end
        out += '\0';
        return;
    }
    // The zero ends the wide string, which is why a zero code point is handled above. A code point
    // over U+FFFF has to fit in one wchar_t, as it does on Linux.
    const wchar_t one[2] = {static_cast<wchar_t>(cp), 0};
    out += rptvt::wideToUtf8(one);
}

class Reader {
public:
    // Keeps a reference, so the text must outlive the Reader.
    explicit Reader(const std::string& text) : s_(text) {}

    bool document(Value& out, std::string& error) {
        skipBlanks();
        bool ok = value(out, 0);
        if (ok) {
            skipBlanks();
            if (pos_ != s_.size()) ok = fail("text after the document");
        }
        // The offset is where reading stopped: {"a" 1} gives "expected ':' at offset 5", the byte
        // of the 1. Within strings the offending character has already been consumed, so the
        // offset is one past it.
        if (!ok) error = error_ + " at offset " + std::to_string(pos_);
        return ok;
    }

private:
    const std::string& s_;
    size_t pos_ = 0;
    std::string error_;

    bool fail(const char* what) {
        error_ = what;
        return false;
    }
    bool atEnd() const { return pos_ >= s_.size(); }
    void skipBlanks() {
        while (!atEnd() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r')) ++pos_;
    }
    bool literal(const char* word) {
        const std::string w(word);
        // compare clips at the end of the text, so a cut-off "tru" is a mismatch. What follows the
        // word is left to the caller: the x of "nullx" fails there.
        if (s_.compare(pos_, w.size(), w) != 0) return fail("unknown word");
        pos_ += w.size();
        return true;
    }

    // Chooses by the first character alone. `out` must be a fresh Value: false, for one, sets only
    // the kind and relies on boolean being false already.
    bool value(Value& out, int depth) {
        if (depth > kMaxDepth) return fail("nesting too deep");
        if (atEnd()) return fail("missing value");
        switch (s_[pos_]) {
            case '{':
                out.kind = Value::Kind::Object;
                return object(out, depth);
            case '[':
                out.kind = Value::Kind::Array;
                return array(out, depth);
            case '"':
                out.kind = Value::Kind::String;
                return string(out.text);
            case 't':
                out.kind = Value::Kind::Bool;
                out.boolean = true;
                return literal("true");
            case 'f':
                out.kind = Value::Kind::Bool;
                return literal("false");
            case 'n':
                out.kind = Value::Kind::Null;
                return literal("null");
            // Anything else is tried as a number, so a stray character, or the ']' after a
            // trailing comma in an array, is reported as "bad value".
            default:
                out.kind = Value::Kind::Number;
                return number(out.number);
        }
    }

    bool object(Value& out, int depth) {
        ++pos_;  // '{'
        skipBlanks();
        if (!atEnd() && s_[pos_] == '}') {
            ++pos_;
            return true;
        }
        for (;;) {
            skipBlanks();
            // Also reached after a comma, so {"a":1,} fails here.
            if (atEnd() || s_[pos_] != '"') return fail("expected a member name");
            std::pair<std::string, Value> member;
            if (!string(member.first)) return false;
            skipBlanks();
            if (atEnd() || s_[pos_] != ':') return fail("expected ':'");
            ++pos_;
            skipBlanks();
            if (!value(member.second, depth + 1)) return false;
            // Repeated names are all kept, in document order; lookups find the first.
            out.members.push_back(std::move(member));
            skipBlanks();
            if (atEnd()) return fail("unterminated object");
            if (s_[pos_] == '}') {
                ++pos_;
                return true;
            }
            if (s_[pos_] != ',') return fail("expected ',' or '}'");
            ++pos_;
        }
    }

    bool array(Value& out, int depth) {
        ++pos_;  // '['
        skipBlanks();
        if (!atEnd() && s_[pos_] == ']') {
            ++pos_;
            return true;
        }
        for (;;) {
            skipBlanks();
            // The element is read in place. The reference stays good because nested values grow
            // their own vectors, not this one.
            out.items.emplace_back();
            if (!value(out.items.back(), depth + 1)) return false;
            skipBlanks();
            if (atEnd()) return fail("unterminated array");
            if (s_[pos_] == ']') {
                ++pos_;
                return true;
            }
            if (s_[pos_] != ',') return fail("expected ',' or ']'");
            ++pos_;
        }
    }

    bool hex4(unsigned long& cp) {
        // pos_ is never past the end here, so the subtraction cannot wrap.
        if (s_.size() - pos_ < 4) return fail("short \\u escape");
        cp = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = s_[pos_++];
            // Each digit shifts the earlier ones up four bits: "00e9" ends as 0xE9.
            cp <<= 4;
            if (c >= '0' && c <= '9') cp |= static_cast<unsigned long>(c - '0');
            else if (c >= 'a' && c <= 'f') cp |= static_cast<unsigned long>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') cp |= static_cast<unsigned long>(c - 'A' + 10);
            else return fail("bad \\u escape");
        }
        return true;
    }

    bool string(std::string& out) {
        ++pos_;  // '"'
        for (;;) {
            if (atEnd()) return fail("unterminated string");
            const char c = s_[pos_++];
            if (c == '"') return true;
            // Compared as unsigned, since the bytes of UTF-8 characters from 0x80 up would be
            // negative in a signed char and be refused. They are copied unchanged.
            if (static_cast<unsigned char>(c) < 0x20) return fail("control character in string");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (atEnd()) return fail("unterminated string");
            const char e = s_[pos_++];
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    unsigned long cp = 0;
                    if (!hex4(cp)) return false;
                    // A high surrogate needs a low one in the escape right after it. That escape
                    // must have four hex digits even when it turns out not to be a pair.
                    if (cp >= 0xD800 && cp <= 0xDBFF && s_.compare(pos_, 2, "\\u") == 0) {
                        const size_t back = pos_;
                        pos_ += 2;
                        unsigned long low = 0;
                        if (!hex4(low)) return false;
                        if (low >= 0xDC00 && low <= 0xDFFF) {
                            // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 +
                            // 0x200 = 0x1F600.
                            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                        } else {
                            pos_ = back;  // not a pair: the next escape stands alone
                            cp = 0xFFFD;
                        }
                    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
                        cp = 0xFFFD;
                    }
                    appendUtf8(out, cp);
                    break;
                }
                default:
                    return fail("bad escape");
            }
        }
    }

    bool number(double& out) {
        // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
        const size_t start = pos_;
        // Returns how many digits it passed, so that callers can insist on at least one.
        auto digits = [&] {
            const size_t from = pos_;
            while (!atEnd() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
            return pos_ - from;
        };
        if (!atEnd() && s_[pos_] == '-') ++pos_;
        // A leading zero stands alone: in "01" the number ends after the 0 and the caller trips
        // over the 1.
        if (!atEnd() && s_[pos_] == '0') {
            ++pos_;
        } else if (digits() == 0) {
            return fail("bad value");
        }
        if (!atEnd() && s_[pos_] == '.') {
            ++pos_;
            if (digits() == 0) return fail("bad number");
        }
        if (!atEnd() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
            ++pos_;
            if (!atEnd() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
            if (digits() == 0) return fail("bad number");
        }
        // The grammar has been checked by now, so strtod gets exactly the accepted characters,
        // without what follows them.
        out = std::strtod(s_.substr(start, pos_ - start).c_str(), nullptr);
        return true;
    }
};

}  // namespace

// The reference points into this Value, or to kNull, so it must not be used after the Value is
// changed or destroyed.
const Value& Value::operator[](const std::string& key) const {
    if (kind != Kind::Object) return kNull;
    for (const auto& m : members)
        if (m.first == key) return m.second;
    return kNull;
}

// Tells a member whose value is null from a missing one, which operator[] cannot.
bool Value::has(const std::string& key) const {
    if (kind != Kind::Object) return false;
    for (const auto& m : members)
        if (m.first == key) return true;
    return false;
}

bool parse(const std::string& text, Value& out, std::string& error) {
    // Drops what an earlier parse left, as the Reader only adds to members and items. After a
    // failure `out` may hold the part read so far.
    out = Value();
    error.clear();
    return Reader(text).document(out, error);
}

std::string quote(const std::string& s) {
    static const char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            out += "\\u00";
            out += hex[u >> 4];
            out += hex[u & 0xF];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace json
