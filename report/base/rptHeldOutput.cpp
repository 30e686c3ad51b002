#include "rptHeldOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <utility>

#include "YvFileOpen.h"

namespace {

// A file without a name in folder, for reading and writing by this process
// only: O_TMPFILE where the file system has it, else a name made and
// removed at once.
int openUnnamedFile(const std::string& folder) {
    std::string dir = folder;
    if (dir.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        dir = tmp && *tmp ? tmp : "/tmp";
    }
    int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    std::string path = dir + "/.rptHeld-XXXXXX";
    fd = ::mkostemp(&path[0], O_CLOEXEC);
    if (fd < 0) return -1;
    ::unlink(path.c_str());
    return fd;
}

}  // namespace

RptHeldOutput::~RptHeldOutput() {
    if (m_fd >= 0) ::close(m_fd);
}

RptHeldOutput::RptHeldOutput(RptHeldOutput&& other) noexcept
    : m_folder(std::move(other.m_folder)),
      m_inMemory(other.m_inMemory),
      m_memory(std::move(other.m_memory)),
      m_fd(std::exchange(other.m_fd, -1)),
      m_inFile(std::exchange(other.m_inFile, 0)) {}

RptHeldOutput& RptHeldOutput::operator=(RptHeldOutput&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0) ::close(m_fd);
        m_folder = std::move(other.m_folder);
        m_inMemory = other.m_inMemory;
        m_memory = std::move(other.m_memory);
        m_fd = std::exchange(other.m_fd, -1);
        m_inFile = std::exchange(other.m_inFile, 0);
    }
    return *this;
}

bool RptHeldOutput::append(const char* bytes, size_t length) {
    // The bytes held go to the file before memory would grow past its
    // bound (a string's room doubles as it grows).
    if (m_memory.size() + length > m_inMemory && !m_memory.empty() && !spill()) {
        m_memory.append(bytes, length);
        return false;
    }
    m_memory.append(bytes, length);
    return m_memory.size() < m_inMemory || spill();
}

bool RptHeldOutput::spill() {
    if (m_fd < 0 && (m_fd = openUnnamedFile(m_folder)) < 0) return false;
    // Written at the file's end, where the bytes before them are.
    if (::lseek(m_fd, static_cast<off_t>(m_inFile), SEEK_SET) < 0 ||
        !platform::writeAll(m_fd, m_memory.data(), m_memory.size()))
        return false;
    m_inFile += m_memory.size();
    m_memory.clear();
    return true;
}

bool RptHeldOutput::forEachPiece(const std::function<void(const char*, size_t)>& take) const {
    if (m_inFile > 0) {
        // A megabyte at a time, or the bytes memory holds when that is less.
        const size_t kPiece = std::max<size_t>(1, std::min<size_t>(1u << 20, m_inMemory));
        std::unique_ptr<char[]> piece(new char[kPiece]);
        for (uint64_t at = 0; at < m_inFile;) {
            const size_t want = static_cast<size_t>(std::min<uint64_t>(kPiece, m_inFile - at));
            const ssize_t n = ::pread(m_fd, piece.get(), want, static_cast<off_t>(at));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                if (n == 0) errno = EIO;  // shorter than what was written
                return false;
            }
            take(piece.get(), static_cast<size_t>(n));
            at += static_cast<uint64_t>(n);
        }
    }
    if (!m_memory.empty()) take(m_memory.data(), m_memory.size());
    return true;
}
