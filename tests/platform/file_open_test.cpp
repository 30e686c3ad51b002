// The one write open: what it does with each kind of entry at the name.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "EvDebug.h"
#include "TempInstallation.h"
#include "TestFiles.h"
#include "YvFileCopy.h"
#include "YvFileOpen.h"

using platform::WriteOpen;
using testfiles::readFile;
using testfiles::writeFile;

namespace {

enum class Entry { None, PlainFile, LinkToFile, DanglingLink, HardLink, Fifo, Folder };

// Puts the entry at path; other files it needs lie beside it ("target").
void makeEntry(Entry e, const std::string& path, const std::string& target) {
    switch (e) {
        case Entry::None: break;
        case Entry::PlainFile: writeFile(path, "old"); break;
        case Entry::LinkToFile:
            writeFile(target, "target");
            ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
            break;
        case Entry::DanglingLink: ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0); break;
        case Entry::HardLink:
            writeFile(target, "target");
            ASSERT_EQ(::link(target.c_str(), path.c_str()), 0);
            break;
        case Entry::Fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); break;
        case Entry::Folder: ASSERT_EQ(::mkdir(path.c_str(), 0700), 0); break;
    }
}

}  // namespace

// Every mode against every kind of entry: the result, errno, what the file
// holds after writing "new", and that nothing outside the name changed.
TEST(WriteOpenTest, EntriesAtTheNameByMode) {
    struct Case {
        Entry entry;
        WriteOpen how;
        int error;               // 0: opened
        const char* afterWrite;  // the file's bytes after "new" is written (opened cases)
    } cases[] = {
        {Entry::None, WriteOpen::Own, 0, "new"},
        {Entry::None, WriteOpen::Replace, 0, "new"},
        {Entry::None, WriteOpen::Append, 0, "new"},
        {Entry::PlainFile, WriteOpen::Own, EEXIST, nullptr},
        {Entry::PlainFile, WriteOpen::Replace, 0, "new"},
        {Entry::PlainFile, WriteOpen::Append, 0, "oldnew"},
        {Entry::LinkToFile, WriteOpen::Own, EEXIST, nullptr},
        {Entry::LinkToFile, WriteOpen::Replace, ELOOP, nullptr},
        {Entry::LinkToFile, WriteOpen::Append, ELOOP, nullptr},
        {Entry::DanglingLink, WriteOpen::Own, EEXIST, nullptr},
        {Entry::DanglingLink, WriteOpen::Replace, ELOOP, nullptr},
        {Entry::DanglingLink, WriteOpen::Append, ELOOP, nullptr},
        {Entry::HardLink, WriteOpen::Replace, EMLINK, nullptr},
        {Entry::HardLink, WriteOpen::Append, EMLINK, nullptr},
        {Entry::Fifo, WriteOpen::Replace, EINVAL, nullptr},
        {Entry::Fifo, WriteOpen::Append, EINVAL, nullptr},
        {Entry::Folder, WriteOpen::Replace, EISDIR, nullptr},
    };
    TempInstallation inst("rpt-open");
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = inst.path("name" + std::to_string(++n));
        const std::string target = inst.path("target" + std::to_string(n));
        SCOPED_TRACE(path + " how " + std::to_string(static_cast<int>(c.how)));
        ASSERT_NO_FATAL_FAILURE(makeEntry(c.entry, path, target));
        errno = 0;
        platform::UniqueFd fd(platform::openForWrite(path, c.how));
        if (c.error != 0) {
            EXPECT_FALSE(fd);
            EXPECT_EQ(errno, c.error);
        } else {
            ASSERT_TRUE(fd) << std::strerror(errno);
            EXPECT_EQ(::fcntl(fd.get(), F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
            ASSERT_TRUE(platform::writeAll(fd.get(), "new", 3));
            ASSERT_TRUE(fd.close());
            EXPECT_EQ(readFile(path), c.afterWrite);
        }
        // What lies beside the name is as it was: a link's target keeps its
        // bytes, a dangling link's target is not made.
        if (c.entry == Entry::LinkToFile || c.entry == Entry::HardLink) {
            EXPECT_EQ(readFile(target), "target");
        }
        if (c.entry == Entry::DanglingLink) {
            EXPECT_FALSE(testfiles::exists(target));
        }
    }
}

// A replaced file keeps no permission beyond the asked mode; a new file gets
// the asked mode (under the umask).
TEST(WriteOpenTest, ModesOfNewAndReplacedFiles) {
    TempInstallation inst("rpt-open");
    const std::string shared = inst.path("shared");
    writeFile(shared, "x");
    ASSERT_EQ(::chmod(shared.c_str(), 0644), 0);
    platform::UniqueFd replaced(platform::openForWrite(shared, WriteOpen::Replace, 0600));
    ASSERT_TRUE(replaced);
    struct stat st {};
    ASSERT_EQ(::stat(shared.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const mode_t old = ::umask(022);
    platform::UniqueFd made(platform::openForWrite(inst.path("made"), WriteOpen::Own, 0640));
    ::umask(old);
    ASSERT_TRUE(made);
    ASSERT_EQ(::stat(inst.path("made").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// A copy over a link fails without touching the target; a source that is no
// plain file (an endless device) is refused before anything is made.
TEST(WriteOpenTest, CopyNeverWritesThroughALinkNorCopiesADevice) {
    TempInstallation inst("rpt-open");
    writeFile(inst.path("source"), "report");
    writeFile(inst.path("target"), "keep");
    ASSERT_EQ(::symlink(inst.path("target").c_str(), inst.path("copy").c_str()), 0);
    EXPECT_FALSE(platform::copyFile(inst.path("source"), inst.path("copy")));
    EXPECT_EQ(readFile(inst.path("target")), "keep");

    EXPECT_FALSE(platform::copyFile("/dev/zero", inst.path("zeros")));
    EXPECT_FALSE(testfiles::exists(inst.path("zeros")));
}

// The names each job wrote: noted under the job of the writing thread (by
// path, also through a folder descriptor), handed out once, without
// repeats; a thread without a job notes nothing.
TEST(WriteOpenTest, WrittenNamesAreNotedPerJob) {
    TempInstallation inst;
    const std::string a = inst.path("Reports/a.html"), b = inst.path("Reports/b.csv");
    auto writeAs = [](uint64_t job, const std::function<void()>& write) {
        std::thread t([&] {
            EvDebug log;
            log.setJobId(job);
            write();
            log.setJobId(0);
        });
        t.join();
    };
    writeAs(71, [&] {
        platform::UniqueFd(platform::openForWrite(a, WriteOpen::Replace));
        platform::UniqueFd(platform::openForWrite(a, WriteOpen::Replace));
    });
    writeAs(72, [&] {
        platform::UniqueFd dir(::open(inst.path("Reports").c_str(), O_RDONLY | O_DIRECTORY));
        platform::UniqueFd(platform::openForWriteAt(dir.get(), "b.csv", WriteOpen::Own));
        // A file made by other means, noted with its descriptor.
        platform::UniqueFd made(::open(inst.path("Reports/c.pdf").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
        platform::noteWrittenFile(inst.path("Reports/c.pdf"), made.get());
    });
    platform::UniqueFd(platform::openForWrite(inst.path("Reports/d.txt"), WriteOpen::Replace));

    EXPECT_EQ(platform::takeWrittenFiles(71), std::vector<std::string>({a}));
    EXPECT_EQ(platform::takeWrittenFiles(72), std::vector<std::string>({b, inst.path("Reports/c.pdf")}));
    EXPECT_TRUE(platform::takeWrittenFiles(71).empty());
    EXPECT_TRUE(platform::takeWrittenFiles(0).empty());
}
