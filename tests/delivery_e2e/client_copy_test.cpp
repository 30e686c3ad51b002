// Copy of a report to a client machine (the per-client folder stand-in).
#include <gtest/gtest.h>

#include <unistd.h>

#include "TempInstallation.h"
#include "rptClientCopy.h"

// Exercises the rptclient helpers that place a report in a per-client folder, from the pure string
// steps up to a real copy. Two table-driven tests check how a destination becomes a relative path
// and how a file and destination become a Request. The last one runs copyToClient in a temporary
// installation, where later checks reuse the folders made by the first copy.
TEST(ClientCopyTest, DestinationsMapToSafeRelativePaths) {
    struct Case {
        const char* destination;
        bool ok;
        // Compared only when ok is true, so its value in a refused row has no effect.
        const char* relative;
    } cases[] = {
        {"D:/Out", true, "D/Out"},
        {"D:\\Out\\Daily", true, "D/Out/Daily"},
        {"/var/reports/", true, "var/reports"},
        {"", true, ""},
        {"D:/Out/../../etc", false, ""},
        {"./x", false, ""},
        {"/a/.hidden", true, "a/_hidden"},
    };
    for (const auto& c : cases) {
        std::string rel;
        EXPECT_EQ(rptclient::mapDestination(c.destination, rel), c.ok) << c.destination;
        if (c.ok) {
            EXPECT_EQ(rel, c.relative) << c.destination;
        }
    }
    // Each slash becomes an underscore, giving ".._.._etc", and the leading dot is replaced too,
    // so the name stays a single folder.
    EXPECT_EQ(rptclient::safeClientName("../../etc"), "_._.._etc");
    EXPECT_EQ(rptclient::safeClientName("web01"), "web01");
}

TEST(ClientCopyTest, RequestFromFileAndDestination) {
    struct Case {
        const char* file;
        // The false row passes a URL: its last part is looked up in the given report folder,
        // "/i/Reports".
        bool local;
        const char* destination;
        const char* source;
        const char* name;
        const char* folder;
        // True only where the destination ends in a file name: "daily.html" is split off, while
        // ".profile" and "v1." stay part of the folder.
        bool renamed;
    } cases[] = {
        {"http://h/Reports/R_1_2_3.html", false, "D:/Out", "/i/Reports/R_1_2_3.html", "R_1_2_3.html", "D:/Out", false},
        {"/i/Reports/R_1.html", true, "D:/Out/daily.html", "/i/Reports/R_1.html", "daily.html", "D:/Out", true},
        {"/i/Reports/R_1.html", true, "D:/Out/", "/i/Reports/R_1.html", "R_1.html", "D:/Out/", false},
        {"/i/Reports/R_1.html", true, "D:/Out/.profile", "/i/Reports/R_1.html", "R_1.html", "D:/Out/.profile", false},
        {"/i/Reports/R_1.html", true, "D:/Out/v1.", "/i/Reports/R_1.html", "R_1.html", "D:/Out/v1.", false},
    };
    for (const auto& c : cases) {
        rptclient::Request r;
        std::string why;
        ASSERT_TRUE(rptclient::prepare(c.file, c.local, "/i/Reports", c.destination, r, why)) << c.destination;
        EXPECT_EQ(r.sourceFile, c.source) << c.destination;
        EXPECT_EQ(r.fileName, c.name) << c.destination;
        EXPECT_EQ(r.destination, c.folder) << c.destination;
        EXPECT_EQ(r.renamed, c.renamed) << c.destination;
    }
    rptclient::Request r;
    std::string why;
    // Neither input yields a file name: this one ends at the slash, the next has no slash at all.
    EXPECT_FALSE(rptclient::prepare("/i/Reports/", true, "/i/Reports", "D:/Out", r, why));
    EXPECT_FALSE(rptclient::prepare("noslash", true, "/i/Reports", "D:/Out", r, why));
}

TEST(ClientCopyTest, CopiesStayInsideTheClientFolder) {
    TempInstallation inst("rpt-client");
    inst.writeFile("Reports/R_1.html", "<html>r</html>");
    std::string target, why;
    ASSERT_TRUE(rptclient::copyToClient("web01", "D:/Out", "R_1.html", inst.path("Reports/R_1.html"), target, why))
        << why;
    EXPECT_EQ(target, inst.path("Clients/web01/D/Out/R_1.html"));
    EXPECT_EQ(inst.readFile("Clients/web01/D/Out/R_1.html"), "<html>r</html>");

    EXPECT_FALSE(
        rptclient::copyToClient("web01", "D:/../../x", "R_1.html", inst.path("Reports/R_1.html"), target, why));
    // Unlike a destination with "..", such client and file names are accepted but changed, so only
    // the target's prefix is checked.
    ASSERT_TRUE(rptclient::copyToClient("../../evil", "/x", "../R_1.html", inst.path("Reports/R_1.html"), target, why));
    EXPECT_EQ(target.rfind(inst.path("Clients/"), 0), 0u) << target;
    // A link planted in the client's folder is not followed.
    inst.writeFile("outside/.keep", "");
    // Needs Clients/web01 to exist already, which the first copy above ensures.
    ASSERT_EQ(::symlink(inst.path("outside").c_str(), inst.path("Clients/web01/link").c_str()), 0);
    EXPECT_FALSE(rptclient::copyToClient("web01", "link", "R_1.html", inst.path("Reports/R_1.html"), target, why));
    EXPECT_FALSE(inst.exists("outside/R_1.html"));
    // A source that cannot be read is a failure.
    EXPECT_FALSE(rptclient::copyToClient("web01", "D:/Out", "R_9.html", inst.path("Reports/R_9.html"), target, why));
}
