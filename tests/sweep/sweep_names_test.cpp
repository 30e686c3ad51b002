// The sweep's "names" check (tests/support/SweepNames.h): a page that names
// one client or library by two of its names, without saying which is
// which, is found; one name, a host name, or a caption that says what the
// second name is, is no hit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SqliteExec.h"
#include "SweepNames.h"
#include "TempInstallation.h"

namespace {

// Each entry holds the object's label, its plain name, its other name and the kind of that other
// name. A hit is written from the first three: the first entry gives "client 3 as fileserver01 and
// as File Server 01". The expected strings below repeat these texts, so a change here must be made
// there too.
const std::vector<sweep::TwoNames> kThings = {
    {"client 3", "fileserver01", "File Server 01", "display name"},
    {"client 8", "ma01", "Media Agent 01", "display name"},
    {"library 2", "DiskLib01", "Disk Library 01", "alias"},
};
// The third argument of namedTwice: both names of each object above, and the host names of the two
// clients. The list is kept by hand, apart from kThings, so an object added there needs its names
// added here as well.
const std::vector<std::string> kAll = {"fileserver01", "File Server 01", "fileserver01.corp.example.net",
                                       "ma01",         "Media Agent 01", "ma01.corp.example.net",
                                       "DiskLib01",    "Disk Library 01"};

// The fixed title holds none of the names in kAll, so a hit in a wrapped case can come from its
// body alone. The delimited and XML cases are passed without this wrapper.
std::string page(const std::string& body) {
    return "<html><head><title>Report</title></head><body>" + body + "</body></html>";
}

}  // namespace

// Each case is compared with the whole result, so a missing, extra or reordered hit fails it.
// Within a hit the plain name comes first whatever the order on the page: the first case shows
// File Server 01 before fileserver01 and still expects "fileserver01 and as File Server 01". Two
// hits are parted by "; ".
TEST(SweepNamesCheck, TwoNamesOfOneObjectOnOnePage) {
    const struct {
        const char* name;
        // An owned string, because page() returns a temporary; a pointer into it would dangle once
        // the array is built.
        std::string output;
        // Empty when the case expects no hit.
        const char* found;
    } cases[] = {
        // 77310: the service packs by display name, the firewall by name.
        {"client by display name and name",
         page("<table><tr><th>Client</th><th>Release</th></tr><tr><td>File Server 01</td><td>11.0.0</td></tr></table>"
              "<table><tr><th>From Client</th><th>State</th></tr><tr><td>fileserver01</td><td>Open</td></tr></table>"),
         "client 3 as fileserver01 and as File Server 01"},
        // 77911 before: the space table by name, the data paths by alias.
        {"library by name and alias, in text",
         "Library,Mount Path\nDiskLib01,/mnt/disk01/vol1\n\nMedia Agent,Library\nma02,Disk Library 01\n",
         "library 2 as DiskLib01 and as Disk Library 01"},
        {"a host name beside a share path's", page("<td>File Server 01</td><td>\\\\fileserver01\\projects "
                                                    "(fileserver01)</td>"),
         "client 3 as fileserver01 and as File Server 01"},
        {"two objects", page("<td>ma01</td><td>Media Agent 01</td><td>DiskLib01</td><td>Disk Library 01</td>"),
         "client 8 as ma01 and as Media Agent 01; library 2 as DiskLib01 and as Disk Library 01"},
        {"with a character reference", page("<td>File&#32;Server&#32;01</td><td>fileserver01</td>"),
         "client 3 as fileserver01 and as File Server 01"},
        // Words about display names in a sentence caption no column.
        {"display names spoken of in a note",
         page("<td>fileserver01</td><td>File Server 01</td><UL><LI>Clients are named by their display names.</UL>"),
         "client 3 as fileserver01 and as File Server 01"},
        {"a note that pairs another object only",
         page("<td>fileserver01</td><td>File Server 01</td><UL><LI>Named both ways (display name in brackets): ma01 "
              "(Media Agent 01)</UL>"),
         "client 3 as fileserver01 and as File Server 01"},
        // No hit.
        {"a share path's host", page("<td>File Server 01</td><td>\\\\fileserver01\\projects</td>"), ""},
        {"a note that pairs them",
         page("<td>fileserver01</td><td>File Server 01</td><UL><LI>Named both ways (display name in brackets): "
              "fileserver01 (File Server 01)</UL>"),
         ""},
        {"one name", page("<td>File Server 01</td><td>File Server 01</td><td>Disk Library 01</td>"), ""},
        {"a host name beside the display name",
         page("<td>File Server 01</td><td>fileserver01.corp.example.net</td>"), ""},
        {"a caption that says which", page("<th>Client</th><th>Display Name</th><td>fileserver01</td><td>File Server "
                                           "01</td>"),
         ""},
        {"an XML field that says which", "<row clientName=\"ma01\" clientDisplayName=\"Media Agent 01\"/>", ""},
        {"an alias caption", "Library Name,Alias\nDiskLib01,Disk Library 01\n", ""},
        {"a longer word", page("<td>fileserver012</td><td>File Server 01</td>"), ""},
    };
    for (const auto& c : cases) {
        // The expectation below does not stop the loop, so the trace tells which case a failure
        // belongs to.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sweep::namedTwice(c.output, kThings, kAll), c.found);
    }
}

// The objects come from the database: those whose two names differ.
TEST(SweepNamesCheck, ObjectsWithTwoNamesFromTheDatabase) {
    // Must stay in scope to the end of the test, since the database in its folder is read again
    // after the first query.
    TempInstallation scratch("rpt-sweep-names");
    const std::string db = scratch.path("names.db");
    // Of the five rows only client 3 and library 2 have two names. Client 2 and library 1 repeat
    // their name in the second column, and client 4 has an empty display name, which must not
    // count as a different one.
    execSqlite(db,
               "CREATE TABLE APP_Client (id INTEGER, name TEXT, displayName TEXT, net_hostname TEXT);"
               "CREATE TABLE MMLibrary (LibraryId INTEGER, LibraryName TEXT, AliasName TEXT);"
               "INSERT INTO APP_Client VALUES (2, 'mgmtsrv01', 'mgmtsrv01', 'mgmtsrv01.corp.example.net'),"
               " (3, 'fileserver01', 'File Server 01', 'fileserver01.corp.example.net'), (4, 'nas01', '', '');"
               "INSERT INTO MMLibrary VALUES (1, 'TapeLib01', 'TapeLib01'), (2, 'DiskLib01', 'Disk Library 01');");
    const std::vector<sweep::TwoNames> things = sweep::twoNamedThings(db);
    // Stops the test on a wrong count, because the lines below index both elements. Their order
    // matters too: the client comes before the library.
    ASSERT_EQ(things.size(), 2u);
    // Joining the four fields checks them in one comparison; the label is made of the kind and the
    // row's id, here 3.
    EXPECT_EQ(things[0].what + " " + things[0].name + " " + things[0].other + " " + things[0].otherKind,
              "client 3 fileserver01 File Server 01 display name");
    EXPECT_EQ(things[1].what + " " + things[1].name + " " + things[1].other + " " + things[1].otherKind,
              "library 2 DiskLib01 Disk Library 01 alias");
    // Read from the same database as the objects, this takes the place that kAll has in the test
    // above.
    const std::vector<std::string> all = sweep::domainNamesOfThings(db);
    // The host name begins with the client's plain name, yet must not count as that name, which
    // leaves File Server 01 as the only one shown.
    EXPECT_EQ(sweep::namedTwice(page("<td>fileserver01.corp.example.net</td><td>File Server 01</td>"), things, all),
              "");
    // mgmtsrv01 is on the page but not among the objects, as its two names are equal, so only the
    // library is reported.
    EXPECT_EQ(sweep::namedTwice(page("<td>mgmtsrv01</td><td>DiskLib01</td><td>Disk Library 01</td>"), things, all),
              "library 2 as DiskLib01 and as Disk Library 01");
}
