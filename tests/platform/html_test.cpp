// HTML escaping shared by the mail library, the report mail and value text.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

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
    auto intoRoom = [](const char* in) {
        const size_t n = std::strlen(in);
        std::vector<char> room(6 * n + 16);
        return std::string(room.data(), platform::htmlEscapeTo(room.data(), in, n));
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::htmlEscape(c.in), c.out) << c.in;
        EXPECT_EQ(intoRoom(c.in), c.out) << c.in;
    }
    // An embedded NUL byte is dropped; the text after it is kept, not cut.
    EXPECT_EQ(platform::htmlEscape(std::string("a\0<", 3)), "a&lt;");
    std::string appended = "x";
    platform::htmlEscapeAppend(appended, "&'", 2);
    EXPECT_EQ(appended, "x&amp;&#39;");
}

// Each byte that needs work at every place of texts of 1 to 40 bytes:
// written into room with nothing read past the text where the next page
// cannot be read, and nothing past it taken as the text's elsewhere.
TEST(HtmlEscape, IntoRoomAtEveryPlaceOfATextAtAPageEnd) {
    const long page = sysconf(_SC_PAGESIZE);
    char* pages = static_cast<char*>(mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(pages, MAP_FAILED);
    ASSERT_EQ(mprotect(pages + page, page, PROT_NONE), 0);
    const struct {
        char in;
        const char* out;
    } marks[] = {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"},
                 {'\'', "&#39;"}, {'\x01', ""},  {'\t', "\t"},  {'\xc3', "\xc3"}};
    for (size_t length = 1; length <= 40; ++length)
        for (size_t at = 0; at < length; ++at)
            for (const auto& mark : marks)
                // At the page's end, and at its start followed by a byte
                // that would need work if it were read as the text's.
                for (char* text : {pages + page - length, pages}) {
                    std::memset(text, 'a', length);
                    text[at] = mark.in;
                    if (text == pages) text[length] = '&';
                    std::vector<char> room(6 * length + 16);
                    const std::string written(room.data(), platform::htmlEscapeTo(room.data(), text, length));
                    EXPECT_EQ(written, std::string(at, 'a') + mark.out + std::string(length - at - 1, 'a'))
                        << length << " bytes, at " << at;
                }
    munmap(pages, 2 * page);
}
