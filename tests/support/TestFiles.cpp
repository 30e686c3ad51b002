/*
 * Gives the tests helpers around files: whole-file reads and writes, writes made on a job's
 * thread, folder walks, text searches and 7-Zip archives built in memory. Some build on others:
 * swapFile copies bytes with readFile and writeFile, and takeSectionFiles lists with
 * listFilesBelow before it reads and removes the matches. Nothing is kept here between calls.
 * swapFile records a test failure itself when it fails; callers of the others have to check what
 * they get back.
 */
#include "TestFiles.h"

#include <cstdio>

#include <archive.h>
#include <archive_entry.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "EvDebug.h"
#include "YVPlatformInfo.h"
#include "YvFileOpen.h"

namespace testfiles {

std::string readFile(const std::string& path) {
    std::string bytes;
    platform::readWholeFile(path, bytes);
    return bytes;
}

void writeFile(const std::string& path, const std::string& bytes) {
    // Opening with trunc empties an existing file in place: its inode stays, and other hard links
    // to it see the new bytes.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

void runAsJob(uint64_t jobId, const std::function<void()>& body) {
    // Capturing by reference is fine because the join below comes before the return. An exception
    // leaving body would end the program, as in every std::thread.
    std::thread t([&] {
        EvDebug log;
        log.setJobId(jobId);
        body();
        log.setJobId(0);
    });
    t.join();
}

bool writeAsJob(const std::string& path, const std::string& bytes) {
    platform::UniqueFd fd(platform::openForWrite(path, platform::WriteOpen::Replace));
    // The result of close counts too, since some write errors show up only then.
    return fd && platform::writeAll(fd.get(), bytes.data(), bytes.size()) && fd.close();
}

bool swapFile(const std::string& path, Swap how, const std::string& outside) {
    // For "/tmp/a/r.txt" this is "/tmp/a/". Without a '/', rfind gives npos, npos + 1 wraps to 0,
    // and the empty folder means the current one.
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    // Staged beside the target because rename works only within one file system. A leftover is
    // removed first: symlink and link fail on a taken name, and writeFile would write through an
    // old link into the outside file.
    const std::string staged = folder + ".swap";
    ::unlink(staged.c_str());
    bool ok = true;
    switch (how) {
        case Swap::Link: ok = ::symlink(outside.c_str(), staged.c_str()) == 0; break;
        case Swap::OtherFile: writeFile(staged, readFile(outside)); break;
        case Swap::HardLink: ok = ::link(outside.c_str(), staged.c_str()) == 0; break;
        case Swap::InodeReuse: {
            struct stat st {};
            // The inode number is noted before the unlink, as it cannot be looked up afterwards.
            // An open descriptor or another hard link keeps the inode in use, and then the search
            // below cannot get it.
            if (::lstat(path.c_str(), &st) != 0 || ::unlink(path.c_str()) != 0) {
                ok = false;
                break;
            }
            // New files in the same folder until one is on the freed inode
            // (each kept until then, so the next takes another); the first
            // when none is.
            std::vector<std::string> made;
            std::string chosen;
            for (int i = 0; i < 64 && chosen.empty(); ++i) {
                const std::string name = folder + ".reuse" + std::to_string(i);
                // O_EXCL makes sure that a new file is made; a name already taken ends the search.
                const int fd = ::open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
                if (fd < 0) break;
                struct stat now {};
                // Inode numbers are unique only within one file system, so the device is compared
                // as well.
                if (::fstat(fd, &now) == 0 && now.st_ino == st.st_ino && now.st_dev == st.st_dev) chosen = name;
                ::close(fd);
                made.push_back(name);
            }
            if (chosen.empty() && !made.empty()) chosen = made.front();
            for (const auto& name : made)
                if (name != chosen) ::unlink(name.c_str());
            ok = !chosen.empty();
            if (ok) {
                const std::string bytes = readFile(outside);
                // "r+b" writes into the chosen file as it is, which keeps its inode; the rename
                // then moves that inode to path.
                std::FILE* f = std::fopen(chosen.c_str(), "r+b");
                ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
                if (f) std::fclose(f);
                ok = ok && ::rename(chosen.c_str(), path.c_str()) == 0;
            }
            EXPECT_TRUE(ok) << "the inode of " << path << " could not be given to another file";
            // Returns here because no staged file was made for the shared rename below.
            return ok;
        }
    }
    // rename replaces the name in one step, so a reader finds either the old file or the new one.
    // A staged symbolic link is moved itself, not its target.
    ok = ok && ::rename(staged.c_str(), path.c_str()) == 0;
    EXPECT_TRUE(ok) << "nothing could be put at " << path << ": " << std::strerror(errno);
    return ok;
}

const char* swapName(Swap how) {
    switch (how) {
        case Swap::Link: return "Link";
        case Swap::OtherFile: return "OtherFile";
        case Swap::HardLink: return "HardLink";
        case Swap::InodeReuse: return "InodeReuse";
    }
    return "?";
}

bool exists(const std::string& path) {
    struct stat st {};
    // stat follows links, so a link whose target is gone counts as nothing there.
    return ::stat(path.c_str(), &st) == 0;
}

void listFilesBelow(const std::string& folder, std::vector<std::string>& out, const std::vector<std::string>& skip) {
    DIR* d = ::opendir(folder.c_str());
    if (!d) return;
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = folder + "/" + name;
        struct stat st {};
        // lstat keeps a link from passing as a folder or file, so a link back to a parent cannot
        // cause endless recursion. Entries that vanish meanwhile are passed over.
        if (::lstat(path.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            // skip is compared with the bare name at every depth, but not with the folder the walk
            // starts from.
            if (std::find(skip.begin(), skip.end(), name) == skip.end()) listFilesBelow(path, out, skip);
        } else if (S_ISREG(st.st_mode)) {
            out.push_back(path);
        }
    }
    ::closedir(d);
}

std::vector<std::string> linesContaining(const std::string& text, const std::string& part) {
    std::vector<std::string> out;
    for (size_t b = 0; b < text.size();) {
        size_t e = text.find('\n', b);
        // The last line may lack its '\n': for "a\nb" the second round gets e = 3 and b = 4, which
        // ends the loop. A final '\n' adds no empty line.
        if (e == std::string::npos) e = text.size();
        std::string line = text.substr(b, e - b);
        if (line.find(part) != std::string::npos) out.push_back(std::move(line));
        b = e + 1;
    }
    return out;
}

std::string fileEndingWith(const std::vector<std::string>& files, const std::string& suffix) {
    // The first match in the given order wins. The size check keeps the subtraction from wrapping
    // for names shorter than the suffix.
    for (const std::string& f : files)
        if (f.size() >= suffix.size() && f.compare(f.size() - suffix.size(), suffix.size(), suffix) == 0) return f;
    return "";
}

std::string baseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::map<std::string, std::string> takeSectionFiles(const std::string& folder, unsigned long long jobId) {
    std::map<std::string, std::string> sections;
    // The underscores on both sides keep job 12 from matching a file of job 123.
    const std::string mark = "_" + std::to_string(jobId) + "_";
    std::vector<std::string> paths;
    listFilesBelow(folder, paths);
    for (const std::string& file : paths) {
        const std::string name = baseName(file);
        if (name.find(mark) == std::string::npos) continue;
        const size_t under = name.rfind('_');
        const size_t dot = name.rfind('.');
        if (under == std::string::npos || dot == std::string::npos || dot < under) continue;
        // "Jobs_12_1_Summary.txt" has its last '_' at 9 and its last '.' at 17, so the key is the
        // 7 characters "Summary". A second file with the same suffix replaces the first one's
        // bytes.
        sections[name.substr(under + 1, dot - under - 1)] = readFile(file);
        std::remove(file.c_str());
    }
    return sections;
}

std::string sevenZipBytes(const std::vector<ArchiveEntry>& entries) {
    struct archive* a = archive_write_new();
    archive_write_set_format_7zip(a);
    // The archive in memory (the tests' archives are small).
    std::vector<char> buffer(4 << 20);
    size_t used = 0;
    // libarchive counts the bytes it puts into the buffer in used. The count is final only after
    // archive_write_close, so the result is built after that.
    archive_write_open_memory(a, buffer.data(), buffer.size(), &used);
    for (const auto& e : entries) {
        struct archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.name.c_str());
        if (e.link) {
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink(entry, e.data.c_str());
            archive_entry_set_perm(entry, 0777);
            archive_write_header(a, entry);
        } else {
            // The size must be known before the header is written; the data follows the header.
            archive_entry_set_size(entry, static_cast<la_int64_t>(e.data.size()));
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_perm(entry, 0644);
            archive_write_header(a, entry);
            archive_write_data(a, e.data.data(), e.data.size());
        }
        archive_entry_free(entry);
    }
    archive_write_close(a);
    archive_write_free(a);
    return std::string(buffer.data(), used);
}

}  // namespace testfiles
