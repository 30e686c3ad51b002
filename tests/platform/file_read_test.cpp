// The one read-back open: a file a job wrote is read only if the name still
// holds that very file, whatever was put there after the write.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "EvDebug.h"
#include "TempInstallation.h"
#include "TestFiles.h"
#include "YvFileCopy.h"
#include "YvFileOpen.h"
#include "YvFileRead.h"

using platform::WriteOpen;
using testfiles::readFile;
using testfiles::runAsJob;
using testfiles::writeAsJob;
using testfiles::writeFile;

namespace {

enum class After {
    Nothing,
    LinkRenamedOver,
    OtherFileRenamedOver,
    HardLinkRenamedOver,
    RemovedAndMadeAgain,  // a new file at the name, on the same inode where it is given again
    FifoRenamedOver,
    FolderRenamedOver,
    Removed
};

}  // namespace

// The job writes its report, something is put at the name, the job reads
// the report back: only the file it wrote is read, and nothing of anything
// else; every other case fails with errno saying why.
TEST(ReadBackOpenTest, OnlyTheFileTheJobWroteIsRead) {
    struct Case {
        After after;
        int error;  // 0: read
    } cases[] = {
        {After::Nothing, 0},
        {After::LinkRenamedOver, ELOOP},
        {After::OtherFileRenamedOver, ESTALE},
        {After::HardLinkRenamedOver, ESTALE},
        {After::RemovedAndMadeAgain, ESTALE},
        {After::FifoRenamedOver, EINVAL},
        {After::FolderRenamedOver, EINVAL},
        {After::Removed, ENOENT},
    };
    TempInstallation inst("rpt-readback-open");
    const std::string outside = inst.path("outside.html");
    writeFile(outside, "outside");
    uint64_t job = 8100;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.after));
        ++job;
        const std::string path = inst.path("Reports/R_" + std::to_string(job) + ".html");
        const std::string staged = inst.path("Reports/.staged");
        runAsJob(job, [&] { ASSERT_TRUE(writeAsJob(path, "report")); });
        switch (c.after) {
            case After::Nothing: break;
            case After::LinkRenamedOver: ASSERT_EQ(::symlink(outside.c_str(), staged.c_str()), 0); break;
            case After::OtherFileRenamedOver: writeFile(staged, "outside"); break;
            case After::FifoRenamedOver: ASSERT_EQ(::mkfifo(staged.c_str(), 0600), 0); break;
            case After::FolderRenamedOver:
                ::unlink(path.c_str());
                ASSERT_EQ(::mkdir(staged.c_str(), 0700), 0);
                break;
            case After::HardLinkRenamedOver: ASSERT_EQ(::link(outside.c_str(), staged.c_str()), 0); break;
            case After::RemovedAndMadeAgain: ASSERT_TRUE(testfiles::swapFile(path, testfiles::Swap::InodeReuse, outside)); break;
            case After::Removed: ASSERT_EQ(::unlink(path.c_str()), 0); break;
        }
        if (c.after != After::Nothing && c.after != After::Removed && c.after != After::RemovedAndMadeAgain) {
            ASSERT_EQ(::rename(staged.c_str(), path.c_str()), 0);
        }

        std::string read = "untouched", copied;
        bool readOk = false, copyOk = false;
        int readError = 0, copyError = 0;
        runAsJob(job, [&] {
            errno = 0;
            readOk = platform::readWrittenFile(path, read);
            readError = errno;
            errno = 0;
            copyOk = platform::copyWrittenFile(path, inst.path("SavedReports.html"));
            copyError = errno;
        });
        if (c.error == 0) {
            EXPECT_TRUE(readOk);
            EXPECT_EQ(read, "report");
            EXPECT_TRUE(copyOk);
            EXPECT_EQ(readFile(inst.path("SavedReports.html")), "report");
        } else {
            EXPECT_FALSE(readOk);
            EXPECT_EQ(readError, c.error);
            EXPECT_EQ(read, "untouched");
            EXPECT_FALSE(copyOk);
            EXPECT_EQ(copyError, c.error);
            EXPECT_FALSE(inst.exists("SavedReports.html"));
        }
        ::unlink(inst.path("SavedReports.html").c_str());
        ::rmdir(path.c_str());
        ::unlink(path.c_str());
    }
}

// A file the job puts in place by a rename is the file it wrote under the
// name it renamed, whatever is put at the new name as it is placed; a file
// it never noted under that name is placed as no file of the job.
TEST(ReadBackOpenTest, AFilePutInPlaceIsTheOneTheJobWrote) {
    TempInstallation inst("rpt-readback-placed");
    const std::string outside = inst.path("outside.html");
    writeFile(outside, "outside");
    std::string swapAt;
    testfiles::Swap how = testfiles::Swap::Link;
    platform::setPlacedFileHook([&](const std::string& path) {
        if (path == swapAt) testfiles::swapFile(path, how, outside);
    });
    struct Case {
        bool notedFirst;  // the job wrote the file under the first name
        bool swap;
        testfiles::Swap how;
        int error;  // 0: read
    } cases[] = {
        {true, false, testfiles::Swap::Link, 0},
        {true, true, testfiles::Swap::Link, ELOOP},
        {true, true, testfiles::Swap::OtherFile, ESTALE},
        {true, true, testfiles::Swap::HardLink, ESTALE},
        {false, false, testfiles::Swap::Link, ESTALE},
        {false, true, testfiles::Swap::OtherFile, ESTALE},
        {false, true, testfiles::Swap::HardLink, ESTALE},
    };
    uint64_t job = 8150;
    for (const auto& c : cases) {
        ++job;
        SCOPED_TRACE(std::string(c.notedFirst ? "noted " : "not noted ") + (c.swap ? testfiles::swapName(c.how) : "-"));
        const std::string part = inst.path("Reports/R_" + std::to_string(job) + ".part");
        const std::string path = inst.path("Reports/R_" + std::to_string(job) + ".pdf");
        std::string read = "untouched";
        int error = 0;
        runAsJob(job, [&] {
            if (c.notedFirst)
                ASSERT_TRUE(writeAsJob(part, "report"));
            else
                writeFile(part, "report");
            ASSERT_EQ(::rename(part.c_str(), path.c_str()), 0);
            swapAt = c.swap ? path : std::string();
            how = c.how;
            platform::noteRenamedFile(part, path);
            errno = 0;
            if (!platform::readWrittenFile(path, read)) error = errno;
        });
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(read, c.error ? "untouched" : "report");
    }
    platform::setPlacedFileHook(nullptr);
}

// The record of a running job is its own: however many files other jobs
// write meanwhile, it still reads back what it wrote.  When the job ends
// its record goes (nothing reads as that job any more) and its names wait
// for takeWrittenFiles.
TEST(ReadBackOpenTest, ARunningJobsRecordIsItsOwnUntilItEnds) {
    TempInstallation inst("rpt-readback-record");
    const std::string a = inst.path("Reports/a.html");
    runAsJob(8301, [&] { ASSERT_TRUE(writeAsJob(a, "a of 8301")); });
    runAsJob(8302, [&] {
        platform::UniqueFd fd(platform::openForWrite(inst.path("Reports/b.html"), WriteOpen::Replace));
        ASSERT_TRUE(fd);
        for (int i = 0; i < 10000; ++i) platform::noteWrittenFile(inst.path("Reports/b" + std::to_string(i)), fd.get());
    });
    std::string text;
    runAsJob(8301, [&] {
        EXPECT_TRUE(platform::readWrittenFile(a, text));
        EXPECT_EQ(text, "a of 8301");
    });
    platform::endJobWrites(8301);
    runAsJob(8301, [&] {
        errno = 0;
        EXPECT_FALSE(platform::readWrittenFile(a, text));
        EXPECT_EQ(errno, ESTALE);
    });
    EXPECT_EQ(platform::takeWrittenFiles(8301), std::vector<std::string>({a}));
    EXPECT_EQ(platform::takeWrittenFiles(8302).size(), 10000u);  // the last 10,000 names
}

// The job's own files by their names as the job wrote them, also in
// another spelling of the same name; a file another job wrote, or a file
// the job only renamed into place and noted, are told apart.
TEST(ReadBackOpenTest, WhoseFileItIs) {
    TempInstallation inst("rpt-readback-whose");
    const std::string a = inst.path("Reports/a.html");
    const std::string b = inst.path("Reports/b.pdf");
    runAsJob(8201, [&] { ASSERT_TRUE(writeAsJob(a, "a of 8201")); });
    // Another job's file, and a file put in place by a rename and noted.
    runAsJob(8202, [&] {
        ASSERT_TRUE(writeAsJob(inst.path("Reports/b.part"), "b of 8202"));
        ASSERT_EQ(::rename(inst.path("Reports/b.part").c_str(), b.c_str()), 0);
        platform::noteRenamedFile(inst.path("Reports/b.part"), b);
    });
    std::string text;
    runAsJob(8201, [&] {
        EXPECT_TRUE(platform::readWrittenFile(inst.path("Reports//./a.html"), text));
        EXPECT_EQ(text, "a of 8201");
        errno = 0;
        EXPECT_FALSE(platform::readWrittenFile(b, text));
        EXPECT_EQ(errno, ESTALE);
    });
    runAsJob(8202, [&] {
        EXPECT_TRUE(platform::readWrittenFile(b, text));
        EXPECT_EQ(text, "b of 8202");
        errno = 0;
        EXPECT_FALSE(platform::readWrittenFile(a, text));
        EXPECT_EQ(errno, ESTALE);
    });
    // A thread without a job has no record to compare with: only a link or
    // anything but a plain file is refused.
    EXPECT_TRUE(platform::readWrittenFile(a, text));
    ASSERT_EQ(::symlink(a.c_str(), inst.path("Reports/link.html").c_str()), 0);
    errno = 0;
    EXPECT_FALSE(platform::readWrittenFile(inst.path("Reports/link.html"), text));
    EXPECT_EQ(errno, ELOOP);
}

// A file is the job's own whichever way its folder is named: a file opened
// in a folder's descriptor is noted under the folder's real path, and an
// installation may be named through a symbolic link; it is read back, and
// placed by a rename, under either spelling.  Another file of the same
// folder, or the same name in another folder, is still no file of the job.
TEST(ReadBackOpenTest, TheFolderIsTheSameWhicheverWayItIsNamed) {
    TempInstallation inst("rpt-readback-alias");
    ASSERT_EQ(::mkdir(inst.path("real").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(inst.path("real/Reports").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(inst.path("Other").c_str(), 0700), 0);
    ASSERT_EQ(::symlink(inst.path("real").c_str(), inst.path("alias").c_str()), 0);
    const std::string real = inst.path("real/Reports"), alias = inst.path("alias/Reports");
    writeFile(alias + "/other.html", "not the job's");
    writeFile(inst.path("Other/e.html"), "not the job's");
    const struct {
        const char* what;
        bool atFolder;      // written in the folder's descriptor (noted under its real path)
        std::string write;  // else written by this name
        std::string read;
        int error;  // 0: read
    } cases[] = {
        {"in the folder's descriptor, read through the link", true, alias, alias + "/e.html", 0},
        {"by the link's name, read by the real one", false, alias + "/e.html", real + "/e.html", 0},
        {"by the real name, read through the link", false, real + "/e.html", alias + "/e.html", 0},
        {"another file of the folder", true, alias, alias + "/other.html", ESTALE},
        {"the same name in another folder", true, alias, inst.path("Other/e.html"), ESTALE},
    };
    uint64_t job = 8400;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ++job;
        ::unlink((real + "/e.html").c_str());
        std::string text = "untouched", placed;
        int error = 0;
        runAsJob(job, [&] {
            if (c.atFolder) {
                platform::UniqueFd folder(::open(c.write.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
                ASSERT_TRUE(folder);
                platform::UniqueFd fd(platform::openForWriteAt(folder.get(), "e.html", WriteOpen::Own));
                ASSERT_TRUE(fd);
                ASSERT_EQ(::write(fd.get(), "report", 6), 6);
            } else {
                ASSERT_TRUE(writeAsJob(c.write, "report"));
            }
            errno = 0;
            if (!platform::readWrittenFile(c.read, text)) error = errno;
            // Renamed under the other spelling, it is still the job's file.
            if (!c.error) {
                ASSERT_EQ(::rename((real + "/e.html").c_str(), (real + "/f.html").c_str()), 0);
                platform::noteRenamedFile(c.read, alias + "/f.html");
                EXPECT_TRUE(platform::readWrittenFile(real + "/f.html", placed));
                ::unlink((real + "/f.html").c_str());
            }
        });
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(text, c.error ? "untouched" : "report");
        if (!c.error) {
            EXPECT_EQ(placed, "report");
        }
    }
}
