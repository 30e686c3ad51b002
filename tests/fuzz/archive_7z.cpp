// 7-Zip content through C7zip::ExtractArchive with small caps: whatever the
// bytes, an extraction that fails leaves the folder as it was (empty), and
// one that succeeds wrote only plain files and folders inside the folder,
// at most the entry cap of files, each within the cap of one entry and all
// within the cap of the whole, and the files it lists are the files it
// wrote.
#include "C7zip.h"
#include "FuzzCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const size_t kEntries = 8;
const unsigned long long kEntryBytes = 4096;
const unsigned long long kTotalBytes = 8192;

const std::string& workFolder() {
    static const std::string path = [] {
        char folder[] = "/tmp/fuzz_archive_7z_XXXXXX";
        const char* made = ::mkdtemp(folder);
        if (!made) std::abort();
        return std::string(made);
    }();
    return path;
}

}  // namespace

// libarchive allocates what a 7-Zip header declares and refuses the archive
// when the allocation fails; a declared size past what the sanitizer's
// allocator serves (1 TB) must then fail the same way, not stop the run.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    const std::string archive = workFolder() + "/in.7z";
    const std::string out = workFolder() + "/out";
    std::error_code ec;
    fs::remove_all(out, ec);
    ::unlink(archive.c_str());
    if (::mkdir(out.c_str(), 0700) != 0) std::abort();
    const int fd = ::open(archive.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) std::abort();
    const bool written = ::write(fd, data, size) == static_cast<ssize_t>(size);
    ::close(fd);
    if (!written) std::abort();

    C7zip zip(workFolder(), C7zip::FORMAT_7Z);
    if (zip.Initialize().IsError()) std::abort();
    zip.SetExtractLimits(kEntries, kEntryBytes, kTotalBytes);
    std::vector<std::string> listed;
    const bool ok = !zip.ExtractArchive(archive, out, &listed).IsError();

    std::set<std::string> files;
    unsigned long long total = 0;
    for (auto it = fs::recursive_directory_iterator(out, fs::directory_options::none, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::file_status st = it->symlink_status();
        FUZZ_CHECK(fs::is_regular_file(st) || fs::is_directory(st), "only plain files and folders");
        const std::string path = it->path().string();
        FUZZ_CHECK(path.compare(0, out.size() + 1, out + "/") == 0, "inside the folder");
        if (!fs::is_regular_file(st)) continue;
        const unsigned long long bytes = fs::file_size(it->path());
        FUZZ_CHECK(bytes <= kEntryBytes, "the cap of one entry");
        total += bytes;
        files.insert(path);
    }
    FUZZ_CHECK(!ec, "the folder can be walked");
    if (!ok) {
        FUZZ_CHECK(fs::is_empty(out), "a failed extraction leaves nothing behind");
        FUZZ_CHECK(listed.empty(), "a failed extraction lists nothing");
        return 0;
    }
    FUZZ_CHECK(total <= kTotalBytes, "the cap of all entries");
    FUZZ_CHECK(files.size() <= kEntries, "the cap of entries");
    FUZZ_CHECK(std::set<std::string>(listed.begin(), listed.end()) == files, "the files listed are those written");
    return 0;
}
