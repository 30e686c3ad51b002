// Mail templates: a template rendered with the report's tokens.  Input: the
// template, the values of the tokens and the frame, separated by NUL bytes.
//
// A value that went into the template is never read again: rendering with
// a marker for each value and then putting the values in place of the
// markers gives the same mail.  A template without "[" comes out as it is,
// inside the frame's text.
#include "CNsmtp.h"
#include "FuzzCheck.h"
#include "YvHtml.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

const char* const kNames[] = {"WEB_REPORT_URL",           "WEB_REPORT_TITLE",   "WEB_REPORT_FAILURE_STRING",
                              "WEB_REPORT_UNSUBSCRIBE",   "WEB_REPORT_SCHEDULE_NAME", "WEB_REPORT_SUBJECT",
                              "WEB_REPORT_CONTENT"};
constexpr size_t kTokens = sizeof kNames / sizeof kNames[0];

bool isText(size_t i) { return i == 0 || i == 1 || i == 5; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> pieces;
    for (size_t start = 0;;) {
        const size_t nul = input.find('\0', start);
        pieces.push_back(input.substr(start, nul == std::string::npos ? std::string::npos : nul - start));
        if (nul == std::string::npos) break;
        start = nul + 1;
    }
    const std::string content = pieces[0];
    const std::string frame = pieces.size() > kTokens + 1 ? pieces[kTokens + 1] : std::string();
    CNsmtpTemplateRequest request, marked;
    request.htmlFrame = marked.htmlFrame = frame;
    for (size_t i = 0; i < kTokens; ++i) {
        request.tokens.emplace_back(kNames[i], i + 1 < pieces.size() ? pieces[i + 1] : std::string());
        marked.tokens.emplace_back(kNames[i], std::string("~#") + static_cast<char>('A' + i) + "#~");
    }
    std::string subject;
    const std::string html = CNsmtp::RenderTemplate(content, request, &subject);
    FUZZ_CHECK(subject == request.tokens[5].second, "the subject is the subject token");

    // The markers ("~#A#~" ...) pass the HTML escaping as they are.  With a
    // '~' of its own, the content or the frame could make one where they meet
    // (content "x~" in a frame "[CONTENT_EMAIL]#..."): only inputs without
    // one are read for markers.
    if (content.find('~') != std::string::npos || frame.find('~') != std::string::npos) return 0;
    const std::string withMarkers = CNsmtp::RenderTemplate(content, marked);
    std::string expected;
    for (size_t i = 0; i < withMarkers.size();) {
        if (withMarkers.compare(i, 2, "~#") == 0) {
            FUZZ_CHECK(withMarkers.compare(i + 3, 2, "#~") == 0, "a whole marker");
            const size_t t = static_cast<size_t>(withMarkers[i + 2] - 'A');
            FUZZ_CHECK(t < kTokens, "a marker of a token");
            const std::string& value = request.tokens[t].second;
            expected += isText(t) ? platform::htmlEscape(value) : value;
            i += 5;
        } else {
            expected += withMarkers[i++];
        }
    }
    FUZZ_CHECK(html == expected, "a value is never read for placeholders");

    if (content.find('[') == std::string::npos) {
        FUZZ_CHECK(html.find(content) != std::string::npos, "a template without placeholders comes out as it is");
        if (frame.find("[CONTENT_EMAIL]") == std::string::npos)
            FUZZ_CHECK(html == content, "without a place in the frame the content is the mail");
    }
    return 0;
}
