// The mail address check and the header text encoder.
//
// An accepted address can go into an envelope and a header as it is: no
// blank, control character or header delimiter, one "@" with text on both
// sides, at most 254 bytes.  An encoded header text never carries a line
// break except header folding (CRLF and a blank), and its encoded words decode
// back to the text with its line breaks and tabs made blanks.
#include "CNsmtp.h"
#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Base64 (RFC 4648, padded) to bytes; false on anything else.
bool base64Decode(const std::string& in, std::string& out) {
    static const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    if (in.size() % 4 != 0) return false;
    out.clear();
    for (size_t i = 0; i < in.size(); i += 4) {
        uint32_t v = 0;
        int pad = 0;
        for (size_t k = 0; k < 4; ++k) {
            const char c = in[i + k];
            if (c == '=' && i + 4 == in.size() && k >= 2) {
                ++pad;
                v <<= 6;
                continue;
            }
            const size_t d = kAlphabet.find(c);
            if (d == std::string::npos || pad) return false;
            v = (v << 6) | static_cast<uint32_t>(d);
        }
        out += static_cast<char>(v >> 16);
        if (pad < 2) out += static_cast<char>((v >> 8) & 0xFF);
        if (pad < 1) out += static_cast<char>(v & 0xFF);
    }
    return true;
}

void checkAddress(const std::string& address) {
    if (!CNsmtp::IsValidAddress(address)) return;
    FUZZ_CHECK(!address.empty() && address.size() <= 254, "address length");
    size_t ats = 0;
    for (unsigned char c : address) {
        FUZZ_CHECK(c > 0x20 && c != 0x7F, "no blank or control character in an address");
        FUZZ_CHECK(!std::strchr("<>\"(),;:\\[]", c), "no header delimiter in an address");
        ats += c == '@';
    }
    FUZZ_CHECK(ats == 1, "exactly one @");
    FUZZ_CHECK(address.front() != '@' && address.back() != '@', "text on both sides of the @");
}

void checkHeader(const std::string& text) {
    const std::string out = CNsmtp::EncodeHeaderText(text);
    std::string unfolded;
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '\r') {
            FUZZ_CHECK(out.compare(i, 3, "\r\n ") == 0, "a line break in a header only as folding");
            i += 2;
            continue;
        }
        FUZZ_CHECK(out[i] != '\n', "no bare line feed in a header");
        unfolded += out[i];
    }
    std::string flat;
    for (char c : text) {
        if (c == '\r' || c == '\n') {
            if (!flat.empty() && flat.back() != ' ') flat += ' ';
            continue;
        }
        flat += c == '\t' ? ' ' : c;
    }
    if (unfolded.compare(0, 10, "=?UTF-8?B?") != 0) {
        FUZZ_CHECK(unfolded == flat, "a plain header text is the text without line breaks");
        return;
    }
    std::string decoded;
    for (size_t i = 0; i < unfolded.size();) {
        FUZZ_CHECK(unfolded.compare(i, 10, "=?UTF-8?B?") == 0, "encoded words only");
        const size_t end = unfolded.find("?=", i + 10);
        FUZZ_CHECK(end != std::string::npos, "an encoded word is closed");
        std::string bytes;
        FUZZ_CHECK(base64Decode(unfolded.substr(i + 10, end - i - 10), bytes), "Base64 decodes");
        decoded += bytes;
        i = end + 2;
    }
    FUZZ_CHECK(decoded == flat, "the encoded words decode to the text without line breaks");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string value(reinterpret_cast<const char*>(data), size);
    checkAddress(value);
    checkHeader(value);
    return 0;
}
