// HTML escaping shared by the mail library, the report mail and value text.
#include <gtest/gtest.h>

#include "YvHtml.h"

TEST(HtmlEscape, EscapesTheFiveMarkupCharactersAndDropsControlCharacters) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},
        {"plain text 123", "plain text 123"},
        {"a & b", "a &amp; b"},
        {"<script>alert('x')</script>", "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"},
        {"say \"hi\"", "say &quot;hi&quot;"},
        {"&amp;", "&amp;amp;"},                                    // escaping twice is visible, never undone
        {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},  // UTF-8 bytes pass through
        {"tab\there\nline\r", "tab\there\nline\r"},                // tab, line feed, carriage return stay
        {"a\x01\x1f\x7f<b>", "a\x7f&lt;b&gt;"},                    // other control characters go
        {"<b>x</b>&nbsp;&#65;", "&lt;b&gt;x&lt;/b&gt;&amp;nbsp;&amp;#65;"},
        // Longer texts are looked at sixteen bytes at a time: what needs work
        // opens, ends and crosses the blocks; bytes above 0x7F are no controls.
        {"/data/volume7/folder/file123456.dat", "/data/volume7/folder/file123456.dat"},
        {"0123456789abcdef<0123456789abcde>", "0123456789abcdef&lt;0123456789abcde&gt;"},
        {"0123456789abcde\t0123456789\x02"
         "abcdef&",
         "0123456789abcde\t0123456789abcdef&amp;"},
        {"\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac'",
         "\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac&#39;"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::htmlEscape(c.in), c.out) << c.in;
    // An embedded NUL byte is dropped; the text after it is kept, not cut.
    EXPECT_EQ(platform::htmlEscape(std::string("a\0<", 3)), "a&lt;");
    std::string appended = "x";
    platform::htmlEscapeAppend(appended, "&'", 2);
    EXPECT_EQ(appended, "x&amp;&#39;");
}
