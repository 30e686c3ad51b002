// Hostile names (mark-up, entities, delimiters, quotes, line breaks) in the
// report title, the task name and a client name: in HTML, in the HTML that
// becomes a PDF (format 6, before conversion) and in delimited text they stay
// data.  Each report is written twice, once with plain names and once with
// the hostile ones: the document's structure (the tags of the HTML, the
// records and fields of the text) must be the same.
#include <unistd.h>

#include <vector>

#include "WriterTestSupport.h"

using writertest::readFile;
using writertest::TempHome;

namespace {

struct Names {
    const char* title;
    const char* task;
    const char* client;
};

const Names kPlain = {"Title", "Task", "Client"};
const Names kHostile = {
    "T<b>bold</b> &amp; <i>it</i>, \"q\"",
    "Task<br>next</li><li>item &lt;x&gt;\r\nsecond line, 'a'",
    "cl<script>x()</script>, \"c\"\n<LI>&nbsp;&#65;",
};

// Writes a small document that shows the names in the header (title and
// task name), a criteria-style line, a table title, a data cell, a spanning
// row, a subtitle row and a message.
std::string writeDocument(TempHome& home, long format, const char* delimiter, const Names& names,
                          const std::string& file) {
    genReportBase rpt(7790, 42);
    rpt.setTitle(names.title);
    rpt.setSchedName(names.task, 1024);
    rpt.setReportTime(1700000000);
    rpt.setFormat(format);
    if (delimiter) rpt.setTextDelim(delimiter);
    EXPECT_TRUE(rpt.setReportFile(home.file(file).c_str()));
    rpt.insertRptHeader();
    rpt.insertBulletColonData(0x3D000117, names.client);
    rpt.insertTableTitle(names.client, 2);
    rpt.startRow("#CCCCCC");
    rpt.insertTableHeader("Client");
    rpt.insertTableHeader(names.client);
    rpt.endRow();
    rpt.startRow();
    rpt.insertData(names.client, "#FFFFFF", "LEFT");
    rpt.insertData(names.title, "#FFFFFF", "LEFT", 1, 1, true);
    rpt.endRow();
    rpt.insertDataSpanningRow(names.task, "#FFFFFF", 2, false, false);
    rpt.insertSubtitleRow(names.client, 2);
    rpt.endTable();
    rpt.htmlInsertMessage(names.client, "#FF3366");
    rpt.insertNotes(0, nullptr);
    return readFile(home.file(file));
}

// The tags of an HTML document in order (escaped data holds no "<").
std::vector<std::string> tags(const std::string& html) {
    std::vector<std::string> out;
    for (size_t lt = html.find('<'); lt != std::string::npos; lt = html.find('<', lt + 1)) {
        size_t gt = html.find('>', lt);
        if (gt == std::string::npos) break;
        out.push_back(html.substr(lt, gt - lt + 1));
    }
    return out;
}

// Records of delimited text read as RFC 4180 does (quoted fields may hold
// the delimiter, doubled quotes and line breaks); each record is its fields.
std::vector<std::vector<std::string>> records(const std::string& text, char delimiter) {
    std::vector<std::vector<std::string>> out(1);
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == delimiter) {
            out.back().push_back(field);
            field.clear();
        } else if (c == '\n') {
            out.back().push_back(field);
            field.clear();
            out.emplace_back();
        } else {
            field += c;
        }
    }
    EXPECT_FALSE(quoted) << "a quoted field is never closed";
    out.back().push_back(field);
    return out;
}

std::vector<size_t> shape(const std::vector<std::vector<std::string>>& recs) {
    std::vector<size_t> out;
    for (const auto& r : recs) out.push_back(r.size());
    return out;
}

struct Case {
    const char* name;
    long format;
    const char* delimiter;
};

class HostileNames : public ::testing::TestWithParam<Case> {
protected:
    TempHome home;
};

TEST_P(HostileNames, StayDataInEveryFormat) {
    const Case& c = GetParam();
    const std::string plain = writeDocument(home, c.format, c.delimiter, kPlain, "plain.out");
    const std::string hostile = writeDocument(home, c.format, c.delimiter, kHostile, "hostile.out");
    ASSERT_FALSE(plain.empty());

    if (c.format != 2) {
        // HTML (format 6 is the converter's input): the same tags, no name's
        // mark-up or entity passes through, a literal "&amp;" shows as such.
        EXPECT_EQ(tags(hostile), tags(plain)) << hostile;
        for (const char* raw :
             {"<b>", "</b>", "<i>", "<br>", "</li>", "<li>", "<script>", "&lt;x&gt;", "&nbsp;", "&#65;"})
            EXPECT_EQ(hostile.find(raw), std::string::npos) << raw << "\n" << hostile;
        EXPECT_NE(hostile.find("T&lt;b&gt;bold&lt;/b&gt; &amp;amp; &lt;i&gt;it&lt;/i&gt;, &quot;q&quot;"),
                  std::string::npos)
            << hostile;
        EXPECT_NE(hostile.find("cl&lt;script&gt;x()&lt;/script&gt;, &quot;c&quot;"), std::string::npos) << hostile;
        return;
    }
    // Delimited text: the same records with the same number of fields; the
    // names come back whole from the fields that hold them.
    const auto plainRecords = records(plain, c.delimiter[0]);
    const auto hostileRecords = records(hostile, c.delimiter[0]);
    EXPECT_EQ(shape(hostileRecords), shape(plainRecords)) << hostile;
    size_t titleFields = 0, clientFields = 0;
    for (const auto& rec : hostileRecords)
        for (const std::string& f : rec) {
            if (f.find(kHostile.title) != std::string::npos) ++titleFields;
            if (f.find(kHostile.client) != std::string::npos) ++clientFields;
        }
    EXPECT_GE(titleFields, 1u) << hostile;   // the title line
    EXPECT_GE(clientFields, 3u) << hostile;  // criteria line, table title, message
}

INSTANTIATE_TEST_SUITE_P(Formats, HostileNames,
                         ::testing::Values(Case{"html", 1, nullptr}, Case{"pdf_input", 6, nullptr},
                                           Case{"csv", 2, ","}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
