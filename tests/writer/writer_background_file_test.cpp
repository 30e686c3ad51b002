// The report file written by a thread of its own (rptBackgroundFile.h):
// every byte arrives in order, a failed write of the writer thread fails the
// stream, and nothing is left open or running after fclose.
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "BareHome.h"
#include "ProcessorsForTest.h"
#include "TestFiles.h"
#include "YvFileOpen.h"
#include "rptBackgroundFile.h"
#include "rptFileWrite.h"

namespace {

using testfiles::readFile;

// The writer threads of background files running in this process.
int writerThreads() {
    int n = 0;
    if (DIR* dir = ::opendir("/proc/self/task")) {
        while (const dirent* e = ::readdir(dir)) {
            std::ifstream comm(std::string("/proc/self/task/") + e->d_name + "/comm");
            std::string name;
            if (e->d_name[0] != '.' && std::getline(comm, name) && name == rptfile::kWriterThreadName) ++n;
        }
        ::closedir(dir);
    }
    return n;
}

// A process file-size limit for the scope (a full disk, as the writer sees
// it: a short write, then EFBIG), with SIGXFSZ ignored.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_before);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limited = m_before;
        limited.rlim_cur = bytes;
        m_set = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool set() const { return m_set; }

private:
    struct rlimit m_before {};
    void (*m_oldHandler)(int) = SIG_DFL;
    bool m_set = false;
};

FILE* openInBackground(const std::string& path, int* fd) {
    *fd = platform::openForWrite(path, platform::WriteOpen::Replace);
    return rptfile::openWrittenInBackground(*fd);
}

// Pieces of every size around the chunk size, through fwrite and fprintf;
// the file read back while open (after flushWhole) and after fclose holds
// exactly what was written, and the writer thread is gone after fclose.  On
// one processor the same bytes are written without a writer thread.
TEST(BackgroundFile, EveryByteArrivesInOrder) {
    BareHome home("rpt_bgfile", "", {});
    for (auto processors : {ProcessorsForTest::Started, ProcessorsForTest::One}) {
        ProcessorsForTest bound(processors);
        ASSERT_TRUE(bound.set());
        SCOPED_TRACE(bound.name());
        const std::string path = home.path() + "/out.txt";
        int fd = -1;
        FILE* f = openInBackground(path, &fd);
        ASSERT_NE(f, nullptr);
        std::string expected;
        const size_t sizes[] = {1, 3, 1000, rptfile::kChunkBytes - 1004, 1, rptfile::kChunkBytes, 17,
                                3 * rptfile::kChunkBytes + 5, 65536, 2, 700 * 1000};
        unsigned seed = 7;
        for (size_t round = 0; round < 2; ++round) {
            for (size_t size : sizes) {
                std::string piece(size, '\0');
                for (char& c : piece) c = static_cast<char>('a' + (seed = seed * 1103515245u + 12345u) % 26);
                ASSERT_EQ(std::fwrite(piece.data(), 1, piece.size(), f), piece.size());
                expected += piece;
                ASSERT_GT(std::fprintf(f, "<%zu>", size), 0);
                expected += "<" + std::to_string(size) + ">";
            }
            // Readable in the file system while the stream is open.
            ASSERT_TRUE(rptfile::flushWhole(f));
            EXPECT_EQ(readFile(path), expected) << round;
            // Full chunks went to the writer thread, but on one processor.
            EXPECT_EQ(writerThreads(), bound.helperThreads()) << round;
        }
        std::fputs("end", f);
        expected += "end";
        ASSERT_EQ(std::fclose(f), 0);
        EXPECT_EQ(readFile(path), expected);
        EXPECT_EQ(::fcntl(fd, F_GETFD), -1);  // the descriptor is closed
        EXPECT_EQ(writerThreads(), 0);
    }
}

// rptfile::writeBytes, as the report writer writes its rows: each stream
// gets its own bytes, in order with what stdio writes to it, through
// streams opened and closed one after another (a new FILE* often has the
// address of the one closed before it) and plain streams between them.
TEST(BackgroundFile, WriteBytesReachesTheStreamItIsGiven) {
    BareHome home("rpt_bgfile", "", {});
    const std::string big(rptfile::kChunkBytes + 100, 'B');
    for (int round = 0; round < 4; ++round) {
        const std::string tag = std::to_string(round);
        const std::string path = home.path() + "/out" + tag + ".txt";
        const bool plain = round == 2;
        int fd = -1;
        FILE* f = plain ? std::fopen(path.c_str(), "w") : openInBackground(path, &fd);
        ASSERT_NE(f, nullptr) << round;
        const std::string head = "row " + tag + ";";
        EXPECT_EQ(rptfile::writeBytes(f, head.data(), head.size()), head.size()) << round;
        std::fputs("<stdio>", f);
        EXPECT_EQ(rptfile::writeBytes(f, big.data(), big.size()), big.size()) << round;
        EXPECT_EQ(rptfile::writeBytes(f, "end", 3), 3u) << round;
        ASSERT_EQ(std::fclose(f), 0) << round;
        EXPECT_EQ(readFile(path), head + "<stdio>" + big + "end") << round;
    }
    EXPECT_EQ(writerThreads(), 0);
}

// A process that exits with a stream still open (no fclose) leaves every
// byte in the file, as stdio does with its buffers: the full chunks of the
// writer thread and the last part-filled one.
TEST(BackgroundFile, BytesOfAStreamOpenAtExitReachTheFile) {
    BareHome home("rpt_bgfile", "", {});
    const std::string path = home.path() + "/open-at-exit.txt";
    const size_t size = 3 * rptfile::kChunkBytes + 1234;
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int fd = -1;
        FILE* f = openInBackground(path, &fd);
        if (!f) ::_exit(2);
        const std::string bytes(size, 'z');
        if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) ::_exit(3);
        std::exit(0);  // no fclose
    }
    int status = -1;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string written = readFile(path);
    EXPECT_EQ(written.size(), size);
    EXPECT_EQ(written.find_first_not_of('z'), std::string::npos);
}

// A write that fails on the writer thread (a short write at the size limit,
// then EFBIG) fails the stream: on the way (a later fwrite is short) or
// only at fclose; also when the file never filled a chunk and had no
// thread.  fclose fails with the write's errno, closes the descriptor and
// ends the thread.  The same through rptfile::writeBytes (the short count
// and the stream's error flag).
TEST(BackgroundFile, AFailedWriteFailsTheStreamAndTheClose) {
    struct Case {
        const char* what;
        rlim_t limit;
        size_t bytes;
        bool failsOnTheWay;
    };
    const Case cases[] = {
        {"failure on the way", 600 * 1000, 3 * 1000 * 1000, true},
        {"failure in the last chunk, at fclose", 600 * 1000, 700 * 1000, false},
        {"no thread, failure at fclose", 100 * 1000, 150 * 1000, false},
    };
    BareHome home("rpt_bgfile", "", {});
    for (const bool direct : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(direct ? "through writeBytes" : "through fwrite");
            FileSizeLimit limit(c.limit);
            ASSERT_TRUE(limit.set());
            int fd = -1;
            FILE* f = openInBackground(home.path() + "/limited.txt", &fd);
            ASSERT_NE(f, nullptr) << c.what;
            const std::string line(1000, 'x');
            size_t written = 0;
            bool shortWrite = false;
            while (written < c.bytes && !shortWrite) {
                const size_t n = direct ? rptfile::writeBytes(f, line.data(), line.size())
                                        : std::fwrite(line.data(), 1, line.size(), f);
                written += n;
                shortWrite = n != line.size();
            }
            EXPECT_EQ(shortWrite, c.failsOnTheWay) << c.what;
            EXPECT_EQ(std::ferror(f) != 0, c.failsOnTheWay) << c.what;
            errno = 0;
            EXPECT_EQ(std::fclose(f), EOF) << c.what;
            EXPECT_EQ(errno, EFBIG) << c.what;
            EXPECT_EQ(::fcntl(fd, F_GETFD), -1) << c.what;
            EXPECT_EQ(writerThreads(), 0) << c.what;
        }
    }
}

// flushWhole reports a failure of the writer thread while the stream is
// still open; plain streams are flushed as by fflush.
TEST(BackgroundFile, FlushWholeReportsAFailureOfTheWriter) {
    BareHome home("rpt_bgfile", "", {});
    {
        FileSizeLimit limit(300 * 1000);
        ASSERT_TRUE(limit.set());
        int fd = -1;
        FILE* f = openInBackground(home.path() + "/limited.txt", &fd);
        ASSERT_NE(f, nullptr);
        const std::string bytes(400 * 1000, 'y');
        EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());  // taken into the chunks
        errno = 0;
        EXPECT_FALSE(rptfile::flushWhole(f));
        EXPECT_EQ(errno, EFBIG);
        EXPECT_EQ(std::fclose(f), EOF);
    }
    FILE* plain = std::fopen((home.path() + "/plain.txt").c_str(), "w");
    ASSERT_NE(plain, nullptr);
    std::fputs("plain", plain);
    EXPECT_TRUE(rptfile::flushWhole(plain));
    EXPECT_EQ(readFile(home.path() + "/plain.txt"), "plain");
    std::fclose(plain);
}

}  // namespace
