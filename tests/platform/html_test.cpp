// HTML escaping shared by the mail library, the report mail and value text.
#include <gtest/gtest.h>

#include "YvHtml.h"

TEST(HtmlEscape, EscapesTheFiveMarkupCharactersAndKeepsEverythingElse) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},
        {"plain text 123", "plain text 123"},
        {"a & b", "a &amp; b"},
        {"<script>alert('x')</script>", "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"},
        {"say \"hi\"", "say &quot;hi&quot;"},
        {"&amp;", "&amp;amp;"},  // escaping twice is visible, never undone
        {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},  // UTF-8 bytes pass through
        {"tab\there\nline", "tab\there\nline"},                   // control characters are left alone
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::htmlEscape(c.in), c.out) << c.in;
    // Embedded NUL bytes are kept, not cut.
    EXPECT_EQ(platform::htmlEscape(std::string("a\0<", 3)), std::string("a\0&lt;", 6));
}
