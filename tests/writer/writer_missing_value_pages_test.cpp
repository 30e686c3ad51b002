// A value a row does not have reads alike on a report's page and in its
// delimited text, whichever kind writes it: the demo tasks of one kind in
// HTML and in text, each row compared cell by cell with its line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HtmlCheck.h"
#include "ReportJob.h"
#include "TestFiles.h"
#include "genRepStatus.h"

namespace {

// The cells of the first HTML row that has a cell holding `anchor`, joined
// by " | "; "" when no row has one.
std::string pageRow(const std::vector<std::string>& files, const std::string& anchor) {
    for (const std::string& file : files) {
        if (file.size() < 5 || file.compare(file.size() - 5, 5, ".html") != 0) continue;
        for (const auto& table : htmlcheck::tableCells(testfiles::readFile(file)))
            for (const auto& row : table) {
                bool holds = false;
                for (const std::string& cell : row) holds = holds || cell.find(anchor) != std::string::npos;
                if (!holds) continue;
                std::string joined;
                for (size_t i = 0; i < row.size(); ++i) joined += (i ? " | " : "") + row[i];
                return joined;
            }
    }
    return "";
}

// The first line of the text files that holds `anchor`, without its end.
std::string textLine(const std::vector<std::string>& files, const std::string& anchor) {
    for (const std::string& file : files) {
        const std::string text = testfiles::readFile(file);
        const size_t at = text.find(anchor);
        if (at == std::string::npos) continue;
        const size_t begin = text.rfind('\n', at);
        const size_t from = begin == std::string::npos ? 0 : begin + 1;
        return text.substr(from, text.find('\n', at) - from);
    }
    return "";
}

// The value of `attribute` in the first element `element` of the XML files
// whose start tag holds `anchor`; "<absent>" when that element has no such
// attribute, "<no element>" when no element holds the anchor.
std::string xmlAttribute(const std::vector<std::string>& files, const std::string& element, const std::string& anchor,
                         const std::string& attribute) {
    for (const std::string& file : files) {
        const std::string text = testfiles::readFile(file);
        for (size_t at = text.find("<" + element + " "); at != std::string::npos;
             at = text.find("<" + element + " ", at + 1)) {
            const std::string tag = text.substr(at, text.find('>', at) - at);
            if (tag.find(anchor) == std::string::npos) continue;
            const size_t value = tag.find(" " + attribute + "=\"");
            if (value == std::string::npos) return "<absent>";
            const size_t from = value + attribute.size() + 3;
            return tag.substr(from, tag.find('"', from) - from);
        }
    }
    return "<no element>";
}

}  // namespace

// Each case: a row of a demo task's page and the same row's line in the
// text task of the same options, both holding the words given (a value
// the row does not have reads N/A in both).  A store's partitions share
// the store's cells on the page (one cell across their rows), and each of
// their lines holds them.
TEST(MissingValuePages, PageAndTextReadTheSame) {
    const struct {
        const char* name;
        int type;
        long long htmlTask, textTask;  // htmlTask 0: the text alone
        const char* anchor;            // a cell of the row, the same words in its line
        const char* row;               // words of the page's row
        const char* line;              // words of the text's line
    } cases[] = {
        {"a server's allowed port mappings", 7731, 77314, 77315, "Allowed Port Mappings",
         "Allowed Port Mappings | N/A", "Allowed Port Mappings,N/A,"},
        {"a job's details", 7784, 77841, 77842, "3200105", "| 0:15:00 | admin | N/A",
         ",0:15:00,admin,N/A,N/A,"},
        {"a library's user groups", 7740, 77401, 77402, "S3-compatible object storage",
         "| At most 4 mount paths per media agent | N/A | N/A | 2 Jobs",
         ",At most 4 mount paths per media agent,In use/ Enabled,N/A,N/A,\"2 Jobs"},
        {"a subclient's master pool", 7791, 77911, 77912, "Logs <b>&</b> traces",
         "| Synchronous | SP1_Primary_Store(ma01 ,ma02) | ma01 | Disk Library 01 | N/A/ DrivePool(ma01) |",
         ",Synchronous,\"SP1_Primary_Store(ma01 ,ma02)\",On,ma01,Disk Library 01,N/A,DrivePool(ma01),"},
        {"a medium's library", 7766, 77661, 77663, "Vaulted weekly", "| Vaulted weekly | N/A | Server Plan [Offsite Tape]",
         ",Vaulted weekly,N/A,Server Plan [Offsite Tape],"},
        {"a store's second partition", 7750, 0, 77502, "/ddb/sp1/p2", "",
         "/ddb/sp1/p2,3001100,12/13/2026 01:22:00,11/24/2026 00:00:00,N/A,N/A,2781830042624,0,1905164846060,"
         "1894427427820,31.51%,53687091200,N/A,N/A,Infinite,3000345,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.htmlTask) {
            ReportJobRunner html("rpt-missing-page");
            const ReportJobResult page = html.run(c.htmlTask * 10 + 1, c.type, c.htmlTask);
            EXPECT_EQ(page.status, GEN_REP_SUCCESS);
            const std::string row = pageRow(page.files, c.anchor);
            EXPECT_NE(row.find(c.row), std::string::npos) << row;
        }
        ReportJobRunner text("rpt-missing-text");
        const ReportJobResult lines = text.run(c.textTask * 10 + 1, c.type, c.textTask);
        EXPECT_EQ(lines.status, GEN_REP_SUCCESS);
        const std::string line = textLine(lines.files, c.anchor);
        EXPECT_NE(line.find(c.line), std::string::npos) << line;
    }
}

// The XML documents keep a value a row does not have: its attribute is
// there in every row, and reads as the page's cell of the same column does
// (N/A; empty where the page's cell is empty).
TEST(MissingValuePages, XmlRowsCarryTheMissingValue) {
    const struct {
        const char* name;
        int type;
        long long task;
        const char* element;
        const char* anchor;     // words of the element's start tag
        const char* attribute;
        const char* value;
    } cases[] = {
        {"an active job without its end", 7795, 77958, "Rpt_AdminJobSummary", "jobId=\"3200009\"", "endTime", "N/A"},
        {"an administrative job without a media agent", 7795, 77958, "Rpt_AdminJobSummary", "jobId=\"3200003\"",
         "mediaAgent", "N/A"},
        {"an administrative job without media", 7795, 77958, "Rpt_AdminJobSummary", "jobId=\"3200003\"", "media",
         "N/A"},
        {"a restore without a failure reason", 7720, 77205, "Rpt_RestoreJobDetails", "jobId=\"3100001\"",
         "failureReason", "N/A"},
        {"a medium outside any library", 7766, 77666, "Rpt_MediaInfoDetails", "barCode=\"TP0102L6\"", "library", "N/A"},
        {"an administrative job without a description", 7724, 77243, "Rpt_AdminJobSummary", "jobId=\"33077241\"",
         "jobDescription", "N/A"},
        {"a job the true-up does not apply to", 7792, 77926, "Rpt_BackupJobDetails", "jobId=\"4100001\"", "trueUp", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReportJobRunner xml("rpt-missing-xml");
        const ReportJobResult document = xml.run(c.task * 10 + 1, c.type, c.task);
        EXPECT_EQ(document.status, GEN_REP_SUCCESS);
        EXPECT_EQ(xmlAttribute(document.files, c.element, c.anchor, c.attribute), c.value);
    }
}
