/*
 * Copies finished reports into local folders and onto mounted shares within a temporary
 * installation, and checks what is left on disk. A test prepares files, links and file ages, sets
 * user, destination, mount path and source on a copyRpt as needed, then calls copy,
 * createReportDirectory or cleanUpOldReports. The status runs both ways through copy: the caller
 * passes in the report's own outcome, and a copy that fails overwrites it with a code for the
 * cause. Folders below "saved" may be written to, those beside it are refused, and "shares" plays
 * the file server. The clean-up tests also hold a lock from a second thread or read the log to see
 * what was refused.
 */
#include <gtest/gtest.h>

#include "DeliveryTestSupport.h"

#include "report/delivery/copyRpt.h"

#include "FileShareAutoMount.h"
#include "YVPassword.h"
#include "YvLocks.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <thread>

using namespace deliverytest;

namespace {

// SetUp stores a text under this id and the tests hand the same id to copy, so the sentence found
// in a failed report's file can only come from the catalogue entry.
const int kFailureTextId = 0x230001E1;

// Googletest builds a new fixture object for each test, so each has its own installation, and the
// links, ages and folders one test leaves cannot reach the next.
class CopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        inst.setSetting("Reports", "nDebugLevel", "10");
        // Two roots, parted by a semicolon. Whatever lies beside them in the installation, such as
        // "outside", "afile" or "elsewhere.html", is therefore not an allowed destination.
        inst.setSetting("Reports", "sSaveToLocationRoots", inst.path("saved") + ";" + inst.path("other"));
        // A share path is served from the folder of the same name below this root:
        // //fileserver/reports/daily is shares/fileserver/reports/daily, so no network server is
        // needed.
        inst.setSetting("FileShare", "dLocalShareRoot", inst.path("shares"));
        // The .keep files matter only for their folders, which have to exist before a report can
        // be copied into them.
        inst.writeFile("saved/daily/.keep", "");
        inst.writeFile("shares/fileserver/reports/daily/.keep", "");
        inst.writeFile("Reports/Usage_2026.html", "<html>usage</html>");
        inst.addCatalogueText(kFailureTextId, "The report could not be generated.");
    }
    // The function returns a value, which rules out ASSERT_TRUE here. A failed encryption is
    // recorded and the test goes on with whatever is in stored.
    std::string encrypted(const std::string& clear) {
        std::string stored;
        EXPECT_TRUE(YVPassword::encrypt(clear, stored));
        return stored;
    }
    // One copy of the report "Usage_2026.html" to a local destination; the
    // status it left.
    int copyUsageReportTo(const std::string& destination, bool expectedResult) {
        copyRpt copy;
        copy.setDestination(destination.c_str());
        copy.setSourceFileName("http://server/Reports/Usage_2026.html");
        // Zero says the report itself succeeded, so its file is what gets copied. When the copy is
        // refused, the returned status holds the cause, for example 35 for a destination outside
        // the roots.
        int status = 0;
        EXPECT_EQ(copy.copy(status, kFailureTextId), expectedResult) << destination;
        return status;
    }
    TempInstallation inst{"rpt-copy"};
};

// Counts the entries whose names begin with "yvcifs-"; rfind with position 0 matches at the start
// only. A folder that cannot be opened counts as 0, so callers compare a count from before the
// copy with one from after it.
size_t credentialFolders(const std::string& base) {
    size_t n = 0;
    if (DIR* d = ::opendir(base.c_str())) {
        while (dirent* e = ::readdir(d)) n += std::string(e->d_name).rfind("yvcifs-", 0) == 0 ? 1 : 0;
        ::closedir(d);
    }
    return n;
}

// lstat looks at the link itself, where stat would follow it and describe the target. A path that
// does not exist also gives false.
bool isLink(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Moves a file's access and modification times the given number of seconds into the past. lutimes
// changes a symbolic link's own times and leaves its target alone, so a link and its target can be
// aged separately.
void setAge(const std::string& path, long seconds) {
    struct timeval tv[2];
    tv[0].tv_sec = tv[1].tv_sec = ::time(nullptr) - seconds;
    tv[0].tv_usec = tv[1].tv_usec = 0;
    ::lutimes(path.c_str(), tv);
}

}  // namespace

TEST_F(CopyTest, ReportIsCopiedIntoAnAllowedLocalFolder) {
    // The destination is an existing folder, so the file goes into it under the last part of the
    // source URL, Usage_2026.html.
    EXPECT_EQ(copyUsageReportTo(inst.path("saved/daily"), true), 0);
    EXPECT_EQ(inst.readFile("saved/daily/Usage_2026.html"), "<html>usage</html>");
}

TEST_F(CopyTest, FailedReportLeavesOnlyItsFailureTextAndKeepsItsStatus) {
    inst.writeFile("saved/daily/Usage_2026.html", "an older, longer report file");
    copyRpt c;
    c.setDestination(inst.path("saved/daily").c_str());
    c.setSourceFileName("http://server/Reports/Usage_2026.html");
    // A status other than 0 says the report had already failed. Copy then writes the catalogue
    // text in place of the report and returns true, because delivering that text worked, and the 1
    // stays for the caller.
    int status = 1;
    EXPECT_TRUE(c.copy(status, kFailureTextId));
    EXPECT_EQ(status, 1);
    EXPECT_EQ(inst.readFile("saved/daily/Usage_2026.html"), "The report could not be generated.");
}

TEST_F(CopyTest, ReportIsCopiedToAShareThroughItsMountAndTheMountIsUndone) {
    size_t before = credentialFolders(inst.baseDir());
    copyRpt c;
    c.setUser("CORP\\reporter");
    // The comma and the equals sign are the characters that part options in a mount option list,
    // so this password would break the mount if it were placed there in clear.
    c.setPassword(encrypted("Sh4re,pass=word").c_str());
    c.setDestination("//fileserver/reports/daily");
    c.setMountPath(inst.path("Reports/Mount_77"));
    c.setSourceFileName("http://server/Reports/Usage_2026.html");
    int status = 0;
    EXPECT_TRUE(c.copy(status, kFailureTextId));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(inst.readFile("shares/fileserver/reports/daily/Usage_2026.html"), "<html>usage</html>");
    EXPECT_EQ(FileShareAutoMount::LastMountUser(), "reporter");  // the domain part is not used
    // Unmounted: the mount path is an empty folder again, no credentials are left behind.
    EXPECT_FALSE(isLink(inst.path("Reports/Mount_77")));
    EXPECT_TRUE(inst.list("Reports/Mount_77").empty());
    EXPECT_EQ(credentialFolders(inst.baseDir()), before);
}

TEST_F(CopyTest, EveryFailureStatusArisesFromItsCause) {
    inst.writeFile("afile", "x");
    // The case with statusIn 1 has to write its failure text to this very name. A folder cannot be
    // opened as a file, which yields 42.
    inst.writeFile("saved/daily/Usage_2026.html/.keep", "");  // a folder where the target file would go
    ::mkdir(inst.path("outside").c_str(), 0755);
    ::symlink(inst.path("outside").c_str(), inst.path("saved/link").c_str());
    const std::string share = "//fileserver/reports/daily";
    const std::string mount = inst.path("Reports/Mount_5");
    // One row for each cause. A null user leaves setUser uncalled and the copy local, while an
    // empty string does call it and ends in 36, so the two must not be swapped.
    struct Case {
        const char* cause;
        int statusIn;
        const char* user;  // null: no share mount
        std::string password, destination, mountPath, source;
        int expected;
    } cases[] = {
        {"mount point folder cannot be made", 0, "reporter", "", share, inst.path("afile/mnt"),
         "http://s/Reports/Usage_2026.html", 17},
        {"destination is a file, not a folder", 0, nullptr, "", inst.path("afile"), "",
         "http://s/Reports/Usage_2026.html", 35},
        {"destination outside the allowed roots", 0, nullptr, "", inst.path("outside"), "",
         "http://s/Reports/Usage_2026.html", 35},
        {"destination through a symbolic link", 0, nullptr, "", inst.path("saved/link"), "",
         "http://s/Reports/Usage_2026.html", 35},
        {"destination does not exist, nor its folder", 0, nullptr, "", inst.path("saved/nothing/r.html"), "",
         "http://s/Reports/Usage_2026.html", 35},
        {"destination file in a folder outside the roots", 0, nullptr, "", inst.path("outside/r.html"), "",
         "http://s/Reports/Usage_2026.html", 35},
        {"share user name empty", 0, "", "", share, mount, "http://s/Reports/Usage_2026.html", 36},
        {"stored password cannot be decrypted", 0, "reporter", "YVP1:bm90IGEgcGFzc3dvcmQgYXQgYWxsIQ==", share, mount,
         "http://s/Reports/Usage_2026.html", 37},
        {"password in clear is not a stored password", 0, "reporter", "plain", share, mount,
         "http://s/Reports/Usage_2026.html", 37},
        {"share does not exist", 0, "reporter", "", "//fileserver/missing", mount, "http://s/Reports/Usage_2026.html",
         39},
        {"user name with a comma", 0, "reporter,uid=0", "", share, mount, "http://s/Reports/Usage_2026.html", 39},
        {"user name with a line break", 0, "reporter\nx", "", share, mount, "http://s/Reports/Usage_2026.html", 39},
        {"source has no slash", 0, nullptr, "", inst.path("saved/daily"), "", "Usage_2026.html", 40},
        {"failure text target cannot be opened", 1, nullptr, "", inst.path("saved/daily"), "",
         "http://s/Reports/Usage_2026.html", 42},
        // The report file itself refused: not the destination's fault.
        {"report file missing", 0, nullptr, "", inst.path("saved"), "", "http://s/Reports/Missing.html", 38},
        {"report file is a symbolic link", 0, nullptr, "", inst.path("saved"), "", "http://s/Reports/Linked.html", 38},
    };
    ::symlink(inst.path("afile").c_str(), inst.path("Reports/Linked.html").c_str());
    for (const auto& c : cases) {
        // A new object for each row, since a user or mount path set by an earlier row would
        // otherwise turn a local case into a share case.
        copyRpt copy;
        if (c.user) copy.setUser(c.user);
        copy.setPassword(c.password.c_str());
        copy.setDestination(c.destination.c_str());
        copy.setMountPath(c.mountPath);
        copy.setSourceFileName(c.source.c_str());
        int status = c.statusIn;
        EXPECT_FALSE(copy.copy(status, kFailureTextId)) << c.cause;
        EXPECT_EQ(status, c.expected) << c.cause;
    }
    // Rows aim at this folder directly, through saved/link and with a file name inside it. Being
    // empty shows that the refusal came before anything was written.
    EXPECT_TRUE(inst.list("outside").empty());
    // Linked.html points at a file that exists, so a copy that followed the link would have left
    // that file's content here.
    EXPECT_FALSE(inst.exists("saved/Linked.html"));
    // The copy says what it refused and why.
    copyRpt linked;
    // The table compares status codes only, so the refused link is copied once more for its
    // wording. The text gives the file's name without its folder.
    linked.setDestination(inst.path("saved").c_str());
    linked.setSourceFileName("http://s/Reports/Linked.html");
    int status = 0;
    EXPECT_FALSE(linked.copy(status, kFailureTextId));
    EXPECT_EQ(linked.lastFailure(), "the report file [Linked.html] was refused: a symbolic link is at its name");
}

TEST_F(CopyTest, ADestinationThatIsNotAFolderIsTheTargetFile) {
    // New, or an existing file: the report is copied under that name, in an
    // allowed folder.
    inst.writeFile("saved/daily/old.html", "old");
    // The first name does not exist yet and the second holds "old". Both must end with the
    // report's content, so an existing target is replaced.
    for (const char* name : {"saved/daily/latest.html", "saved/daily/old.html"}) {
        EXPECT_EQ(copyUsageReportTo(inst.path(name), true), 0);
        EXPECT_EQ(inst.readFile(name), "<html>usage</html>") << name;
    }
    // The refusal names the setting that decides.
    LogCapture log;
    // The file would lie directly in the installation's base folder, which is below neither root,
    // hence 35. The log is captured from just before this call, so the earlier copies add nothing
    // to the count.
    EXPECT_EQ(copyUsageReportTo(inst.path("elsewhere.html"), false), 35);
    EXPECT_EQ(log.count("[Reports] sSaveToLocationRoots"), 1u) << log.all();
    EXPECT_FALSE(inst.exists("elsewhere.html"));
}

TEST_F(CopyTest, ReportDirectoryIsMadeThroughTheMountPoint) {
    copyRpt c;
    c.setUser("reporter");
    c.setDestination("//fileserver/reports");
    c.setMountPath(inst.path("Reports/Mount_9"));
    // The folder is named by its share path and appears below the share's own root. No source file
    // is needed for this call, only user, destination and mount path.
    EXPECT_TRUE(c.createReportDirectory("//fileserver/reports/web/2026"));
    EXPECT_TRUE(inst.exists("shares/fileserver/reports/web/2026"));
    EXPECT_FALSE(isLink(inst.path("Reports/Mount_9")));
    // The destination set above is on fileserver, so a folder on another server cannot be reached
    // through that mount and the call gives false.
    EXPECT_FALSE(c.createReportDirectory("//otherserver/x"));
}

TEST(ShareMount, CredentialsStayOffTheCommandLineAndBadUserNamesAreRefused) {
    // Only the path of the credentials file is handed over, so neither user nor password can show
    // up in a process list.
    auto argv = FileShareAutoMount::MountCommand("//srv/share", "/mnt/x", "cifs", "/tmp/c/credentials", "vers=3.0");
    std::string line;
    // A space follows each argument, the last one too, which is why the expected line ends with a
    // space.
    for (const auto& a : argv) line += a + " ";
    EXPECT_EQ(line, "mount -t cifs //srv/share /mnt/x -o credentials=/tmp/c/credentials,vers=3.0 ");
    // A comma would start another mount option, and a line break another line of the credentials
    // file, whose lines have the form key=value.
    for (const char* bad : {"a,b", "a=b", "a\nb", "a\rb", ""}) EXPECT_FALSE(FileShareAutoMount::IsValidUserName(bad));
    EXPECT_TRUE(FileShareAutoMount::IsValidUserName("reporter.one"));
}

TEST_F(CopyTest, CleanUpWaitsForTheSharedLockAndRemovesOnlyOldFilesOfTheFolder) {
    std::string folder = inst.path("saved/daily");
    inst.writeFile("saved/daily/old.html", "old");
    inst.writeFile("saved/daily/new.html", "new");
    inst.writeFile("saved/daily/sub/old_inside.html", "keep");
    inst.writeFile("outside/victim.html", "keep");
    ::symlink(inst.path("outside/victim.html").c_str(), (folder + "/link.html").c_str());
    // Three days against a limit of two makes these entries old enough to go. new.html keeps its
    // fresh time, the file in "sub" is spared because subfolders are not entered, and the link
    // because it is no regular file of the folder.
    setAge(folder + "/old.html", 3 * 86400);
    setAge(folder + "/sub/old_inside.html", 3 * 86400);
    setAge(inst.path("outside/victim.html"), 3 * 86400);
    setAge(folder + "/link.html", 3 * 86400);

    // Capturing starts before the thread does, otherwise the waiting message could be logged
    // before anyone collects it.
    LogCapture log;
    MDLock managerLock("REPORT_CLEANUP");  // the report manager's lock for its own folder
    ASSERT_TRUE(managerLock.set(MDLock::kInfinite));
    // Written by the cleaner thread and read by this one while both run, so a plain bool would be
    // a data race.
    std::atomic<bool> done{false};
    std::thread cleaner([&] {
        copyRpt c;
        c.cleanUpOldReports(folder.c_str(), 2);
        done = true;
    });
    // The clean-up has reached the lock and waits for it: nothing is removed yet.
    log.waitFor("Waiting for the lock [REPORT_CLEANUP]", 30000);
    ASSERT_EQ(log.count("Waiting for the lock [REPORT_CLEANUP]"), 1u);
    EXPECT_FALSE(done.load());
    EXPECT_TRUE(inst.exists("saved/daily/old.html"));
    // The lock has to be released before the join: the cleaner waits for it, and joining first
    // would leave both threads waiting for each other. After the join the removal is complete and
    // the files can be checked.
    managerLock.unset();
    cleaner.join();

    EXPECT_FALSE(inst.exists("saved/daily/old.html"));
    EXPECT_TRUE(inst.exists("saved/daily/new.html"));
    EXPECT_TRUE(inst.exists("saved/daily/sub/old_inside.html"));
    EXPECT_TRUE(isLink(folder + "/link.html"));
    EXPECT_EQ(inst.readFile("outside/victim.html"), "keep");
    // And the lock is free again for the manager.
    EXPECT_TRUE(managerLock.set(0));
    managerLock.unset();
}

TEST_F(CopyTest, CleanUpWithZeroDaysRemovesEveryFileOlderThanNow) {
    inst.writeFile("saved/daily/a.html", "a");
    inst.writeFile("saved/daily/b.csv", "b");
    // With zero days the limit is the present moment. Two seconds of age put the files clearly
    // before it, whatever the resolution of the clock.
    setAge(inst.path("saved/daily/a.html"), 2);
    setAge(inst.path("saved/daily/b.csv"), 2);
    copyRpt c;
    c.cleanUpOldReports(inst.path("saved/daily").c_str(), 0);
    EXPECT_FALSE(inst.exists("saved/daily/a.html"));
    EXPECT_FALSE(inst.exists("saved/daily/b.csv"));
}

// A local report folder is made only below an allowed root: the nearest
// existing folder on its way is checked before anything is created.
TEST_F(CopyTest, LocalReportDirectoryIsMadeOnlyInsideTheAllowedRoots) {
    inst.writeFile("outside/.keep", "");
    ::symlink(inst.path("outside").c_str(), inst.path("saved/link").c_str());
    // "made" is the expected return value. The path with ".." begins with an allowed root as text
    // but leads out of it, so comparing the strings alone would let it through.
    struct Case {
        std::string folder;
        bool made;
    } cases[] = {
        {inst.path("saved/web/2026"), true},
        {inst.path("saved/daily"), true},  // exists already
        {inst.path("outside/web/2026"), false},
        {inst.path("saved/link/web"), false},  // through a link out of the root
        {inst.path("saved/../outside/web"), false},
        {"relative/web", false},
    };
    for (const auto& c : cases) {
        copyRpt copy;
        EXPECT_EQ(copy.createReportDirectory(c.folder.c_str()), c.made) << c.folder;
    }
    EXPECT_TRUE(inst.exists("saved/web/2026"));
    // The three refused absolute paths, the direct one, the one through the link and the one with
    // "..", all lead to this folder, so one check covers them.
    EXPECT_FALSE(inst.exists("outside/web"));
}

// The removal of old reports on a share works below the mount point, never
// on a local folder named like the share; a local folder outside the roots
// is left alone.
TEST_F(CopyTest, CleanUpReachesTheShareThroughTheMountAndRefusesFoldersOutsideTheRoots) {
    inst.writeFile("shares/fileserver/reports/daily/old.html", "old");
    setAge(inst.path("shares/fileserver/reports/daily/old.html"), 3 * 86400);
    {
        copyRpt c;
        c.setUser("reporter");
        c.setDestination("//fileserver/reports");
        c.setMountPath(inst.path("Reports/Mount_7"));
        c.cleanUpOldReports("//fileserver/reports/daily", 2);
        // A folder that is not on the destination share is refused.
        LogCapture log;
        // "reportsX" begins with the same characters as the destination share. A match has to end
        // at a whole path part, or the neighbouring share would be taken for this one.
        c.cleanUpOldReports("//fileserver/reportsX/daily", 2);
        EXPECT_EQ(log.count("is refused for the removal of old reports"), 1u) << log.all();
    }
    EXPECT_FALSE(inst.exists("shares/fileserver/reports/daily/old.html"));
    EXPECT_FALSE(isLink(inst.path("Reports/Mount_7")));

    inst.writeFile("outside/old.html", "keep");
    setAge(inst.path("outside/old.html"), 3 * 86400);
    LogCapture log;
    copyRpt c;
    // The file is three days old and the limit two, so age would not spare it; the refusal of its
    // folder does.
    c.cleanUpOldReports(inst.path("outside").c_str(), 2);
    EXPECT_EQ(inst.readFile("outside/old.html"), "keep");
    EXPECT_EQ(log.count("is refused for the removal of old reports"), 1u) << log.all();
}
