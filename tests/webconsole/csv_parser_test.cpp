// The CSV reader of the alert export: how lines are cut and split.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "TestFiles.h"
#include "report/delivery/web_console/csv_parser.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

std::string tempFile(const std::string& bytes) {
    char name[] = "/tmp/rpt_csv_XXXXXX";
    int fd = ::mkstemp(name);
    ::close(fd);
    testfiles::writeFile(name, bytes);
    return name;
}

// Every row the alert export's settings read from the bytes (q stands for
// the double quote), and the record count at the end.
Rows readAll(std::string text, uint32_t skip = 0, uint32_t* count = nullptr, bool* ok = nullptr) {
    for (auto& c : text)
        if (c == 'q') c = '"';
    std::string path = tempFile(text);
    csv_parser p;
    p.set_skip_lines(skip);
    bool good = p.init(path.c_str());
    p.set_enclosed_char('"');
    p.set_field_term_char(',');
    p.set_line_term_char('\n');
    p.set_escaped_char('"');
    Rows rows;
    while (p.has_more_rows()) rows.push_back(p.get_row());
    if (count) *count = p.get_record_count();
    if (ok) *ok = good;
    ::unlink(path.c_str());
    for (auto& row : rows)
        for (auto& f : row)
            for (auto& c : f)
                if (c == '"') c = 'q';
    return rows;
}

TEST(CsvParser, CutsLinesAndSplitsFields) {
    struct Case {
        const char* name;
        std::string bytes;
        Rows rows;
    };
    const std::vector<Case> cases = {
        {"two enclosed fields", "qaq,qbq", {{"a", "b"}}},
        {"doubled quote inside", "qaqqbq,qcq", {{"aqb", "c"}}},
        {"two empty fields", "qq,qq", {{"", ""}}},
        {"unenclosed text dropped", "qaq,b,qcq", {{"a", "c"}}},
        {"no enclosure: one field", "a,b,c", {{"a,b,c"}}},
        {"trailing comma", "qaq,qbq,", {{"a", "b"}}},
        {"open last field unchanged", "qaq,qbqqc", {{"a", "bqqc"}}},
        {"open last field", "qaq,qb", {{"a", "b"}}},
        {"no field closed: whole line", "qa", {{"qa"}}},
        {"escaped enclosure at the end", "qabcqq", {{"abcq"}}},
        {"three quotes at the end", "qaqqq", {{"aq"}}},
        {"carriage return before the line feed", "qaq,qbq\r\nqcq\r\n", {{"a", "b"}, {"c"}, {}}},
        {"carriage return kept without enclosure", "a,b\r\nc", {{"a,b\r"}, {"c"}}},
        {"line feed inside an enclosure", "qa\nbq,qcq\nqdq", {{"a\nb", "c"}, {"d"}}},
        {"empty line", "qaq\n\nqbq", {{"a"}, {}, {"b"}}},
        {"final line feed gives an empty last row", "qaq\n", {{"a"}, {}}},
        {"no final line feed", "qaq\nqbq", {{"a"}, {"b"}}},
        {"zero byte ends the content", std::string("qaq\nqbq\0\nqcq\n", 13), {{"a"}, {"b"}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(readAll(c.bytes), c.rows) << c.name;
    }
}

TEST(CsvParser, RecordCountSkipAndFailures) {
    uint32_t count = 0;
    bool ok = false;
    // Empty rows are not counted.
    readAll("qaq\n\nqbq\n", 0, &count, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(count, 2u);
    // Skipped rows are read and dropped; the count starts after them.
    EXPECT_EQ(readAll("qhq\nqaq\nqbq", 1, &count), (Rows{{"a"}, {"b"}}));
    EXPECT_EQ(count, 2u);
    // More lines to skip than the file has: the skip stops at the end.
    EXPECT_EQ(readAll("qaq", 2, &count, &ok), Rows{});
    EXPECT_TRUE(ok);
    EXPECT_EQ(count, 0u);
    // An empty file: init fails and nothing is read.
    EXPECT_EQ(readAll("", 0, &count, &ok), Rows{});
    EXPECT_FALSE(ok);

    csv_parser p;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(p.init(""));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Fatal error : invalid input file"), std::string::npos);
    EXPECT_FALSE(p.has_more_rows());
    EXPECT_FALSE(p.init("/nonexistent/folder/file.csv"));
    EXPECT_TRUE(p.get_row().empty());
}

TEST(CsvParser, SettersIgnoreZeroExceptTheEscape) {
    // Enclosure ' and escape 0: a doubled ' is no escape.
    std::string path = tempFile("'a'',x';'b'");
    csv_parser p;
    ASSERT_TRUE(p.init(path.c_str()));
    p.set_enclosed_char('\'');
    p.set_enclosed_char(0);  // ignored
    p.set_line_term_char(';');
    p.set_line_term_char(0);   // ignored
    p.set_field_term_char(0);  // ignored
    p.set_escaped_char(0);     // accepted
    EXPECT_EQ(p.get_row(), (std::vector<std::string>{"a", ",x"}));
    EXPECT_EQ(p.get_row(), (std::vector<std::string>{"b"}));
    EXPECT_FALSE(p.has_more_rows());
    ::unlink(path.c_str());
    // The collapse always concerns the double quote.
    EXPECT_EQ(UnEscapeDoubleQuotes("a\"\"\"b\"\"\"\"c"), "a\"\"b\"\"c");
}

}  // namespace
