/*
 * Packs files into a 7-Zip archive and unpacks such archives through libarchive. Both directions
 * refuse to run until Initialize has succeeded, and both put entry names through the same check.
 * Packing writes to a ".part" file next to the target and renames it once it is complete.
 * Extraction reads one open descriptor twice: the first pass checks names, types and declared
 * sizes without writing, the second repeats the checks and counts the bytes really unpacked. A
 * guard object removes what a failed extraction wrote.
 */
#include "C7zip.h"
#include "YvFileOpen.h"
#include "YvFileRead.h"

#include <archive.h>
#include <archive_entry.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// A path without a slash is returned whole. One that ends in a slash gives an empty text, which
// IsSafeEntryName then refuses.
std::string lastComponent(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Has to be called while the archive object is still alive, as the error text belongs to it.
// Without such a text only the caller's words are used.
CJyError archiveError(const char* what, struct archive* a) {
    std::string text = what;
    if (a && archive_error_string(a)) {
        text += ": ";
        text += archive_error_string(a);
    }
    return CJyError::Error(text);
}

// What one extraction wrote, removed again unless it is kept (files, then
// the folders it made, deepest first).
class WrittenByExtraction {
public:
    // Walking backwards removes files before the folders noted ahead of them. On Linux unlink
    // reports EISDIR for a folder, which selects rmdir, and rmdir leaves a folder that still holds
    // something else. A path noted but never created just fails to unlink, which is ignored.
    ~WrittenByExtraction() {
        if (m_keep) return;
        for (auto it = m_paths.rbegin(); it != m_paths.rend(); ++it)
            if (::unlink(it->c_str()) != 0 && errno == EISDIR) ::rmdir(it->c_str());
    }
    // Noted before it is written: a part file goes too.
    void add(const std::string& path, bool folder) {
        struct stat st {};
        // A folder that was there before is not this extraction's.
        if (folder && ::lstat(path.c_str(), &st) == 0) return;
        // For a first entry a/b/c.txt this notes a, a/b and the file. A second file in a/b adds
        // only itself, because both folders exist by then.
        m_paths.push_back(path);
    }
    void keep() { m_keep = true; }

private:
    std::vector<std::string> m_paths;
    bool m_keep = false;
};

// Freeing also closes an archive that is still open, so these deleters cover the early returns.
struct WriteCloser {
    void operator()(struct archive* a) const { archive_write_free(a); }
};
struct ReadCloser {
    void operator()(struct archive* a) const { archive_read_free(a); }
};

}  // namespace

C7zip::C7zip(const std::string& homeDir, int format) : m_home(homeDir), m_format(format) {}
C7zip::~C7zip() = default;

// Accepts relative names made of plain parts. It is used for names about to be packed as well as
// for names read from an archive.
bool C7zip::IsSafeEntryName(const std::string& name) {
    if (name.empty() || name.size() > 4096 || name[0] == '/') return false;
    size_t start = 0;
    std::string trimmed = name;
    // Only one slash is taken off: "docs/" passes as "docs", while "docs//" keeps a slash and
    // fails on its empty last part.
    if (trimmed.back() == '/') trimmed.pop_back();  // folder entries end with "/"
    if (trimmed.empty()) return false;
    for (unsigned char c : trimmed) {
        // Backslash and colon are ordinary characters on Linux but act as separator and drive mark
        // on Windows. Bytes from 0x80 up pass, so UTF-8 names work.
        if (c < 0x20 || c == 0x7f || c == '\\' || c == ':') return false;
    }
    // The <= gives one more round when start equals the length, which is how the empty part after
    // a leftover final slash is seen. After a normal last part start is length + 1 and the loop
    // ends.
    while (start <= trimmed.size()) {
        size_t end = trimmed.find('/', start);
        if (end == std::string::npos) end = trimmed.size();
        std::string part = trimmed.substr(start, end - start);
        if (part.empty() || part == "." || part == ".." || part.size() > 255) return false;
        start = end + 1;
    }
    return true;
}

CJyError C7zip::Initialize() {
    if (m_format != FORMAT_7Z) return CJyError::Error("Unsupported archive format " + std::to_string(m_format));
    m_initialized = true;
    return CJyError::Success();
}

// A file is stored under the name that the names map gives for its exact path, otherwise under its
// last path component. Any failure ends the whole call, and an existing archive at the target
// stays as it was until the rename.
CJyError C7zip::AddFilesToArchive(const std::string& archive, const std::vector<std::string>& files,
                                  const std::map<std::string, std::string>& names) {
    if (!m_initialized) return CJyError::Error("The archiver is not initialized");
    if (files.empty()) return CJyError::Error("No files to archive");
    // Declared before the archive: its end may still write into the file.
    platform::UniqueFd out;
    std::unique_ptr<struct archive, WriteCloser> a(archive_write_new());
    if (!a) return CJyError::Error("Out of memory");
    if (archive_write_set_format_7zip(a.get()) != ARCHIVE_OK) return archiveError("7-Zip format", a.get());
    int level = m_level < 0 ? 0 : (m_level > 9 ? 9 : m_level);
    std::string opts = "7zip:compression=lzma2,7zip:compression-level=" + std::to_string(level);
    // ARCHIVE_WARN is negative and real failures are lower still, so a mere warning about an
    // option is let through.
    if (archive_write_set_options(a.get(), opts.c_str()) < ARCHIVE_WARN) return archiveError("7-Zip options", a.get());
    // The part file lies in the target's own folder, so the rename at the end stays within one
    // file system. A leftover from an earlier run is removed before the new one is created.
    std::string temp = archive + ".part";
    ::unlink(temp.c_str());
    out.reset(platform::openForWrite(temp, platform::WriteOpen::Own));
    if (!out) return CJyError::Error("Cannot create the archive [" + temp + "]: " + std::strerror(errno));
    if (archive_write_open_fd(a.get(), out.get()) != ARCHIVE_OK) {
        ::unlink(temp.c_str());
        return archiveError("Cannot create the archive", a.get());
    }

    std::vector<char> buf(1 << 16);
    for (const std::string& file : files) {
        auto it = names.find(file);
        std::string entryName = it != names.end() ? it->second : lastComponent(file);
        if (!IsSafeEntryName(entryName)) {
            ::unlink(temp.c_str());
            return CJyError::Error("Unsafe archive entry name [" + entryName + "]");
        }
        // Each input once, as the file the job wrote, and packed from that
        // descriptor.
        int fd = platform::openWrittenForRead(file);
        // Size and time are taken from the open descriptor, so they describe the very file that is
        // read below even if the path is replaced meanwhile.
        struct stat st {};
        if (fd < 0 || ::fstat(fd, &st) != 0) {
            // Saved before close(), which may change errno.
            int err = errno;
            if (fd >= 0) ::close(fd);
            ::unlink(temp.c_str());
            return CJyError::Error("Cannot read [" + file + "]: " + platform::readRefusal(err ? err : EINVAL));
        }
        std::unique_ptr<struct archive_entry, void (*)(struct archive_entry*)> e(archive_entry_new(),
                                                                                 archive_entry_free);
        archive_entry_set_pathname(e.get(), entryName.c_str());
        archive_entry_set_filetype(e.get(), AE_IFREG);
        // Entries get a fixed mode; the permissions of the source file are not carried over.
        archive_entry_set_perm(e.get(), 0644);
        archive_entry_set_size(e.get(), st.st_size);
        archive_entry_set_mtime(e.get(), st.st_mtime, 0);
        if (archive_write_header(a.get(), e.get()) != ARCHIVE_OK) {
            ::close(fd);
            ::unlink(temp.c_str());
            return archiveError("Cannot add an entry", a.get());
        }
        ssize_t n;
        while ((n = ::read(fd, buf.data(), buf.size())) > 0) {
            if (archive_write_data(a.get(), buf.data(), static_cast<size_t>(n)) < 0) {
                ::close(fd);
                ::unlink(temp.c_str());
                return archiveError("Cannot write an entry", a.get());
            }
        }
        ::close(fd);
        // The loop also stops on a read error, and only the sign of n tells that apart from the
        // end of the file.
        if (n < 0) {
            ::unlink(temp.c_str());
            return CJyError::Error("Cannot read [" + file + "]");
        }
    }
    // The order matters: closing the archive still writes to the descriptor, and closing the
    // descriptor afterwards can report a write error that was held back. The || skips the second
    // step when the first fails.
    if (archive_write_close(a.get()) != ARCHIVE_OK || !out.close()) {
        ::unlink(temp.c_str());
        return archiveError("Cannot finish the archive", a.get());
    }
    // rename replaces an existing archive in one step, so a reader finds either the old file or
    // the complete new one.
    if (::rename(temp.c_str(), archive.c_str()) != 0) {
        ::unlink(temp.c_str());
        return CJyError::Error("Cannot place the archive [" + archive + "]");
    }
    platform::noteRenamedFile(temp, archive);
    return CJyError::Success();
}

// Appends the path of each file it writes to extracted, folders not included, and leaves what the
// list held before. On failure the list is cut back to its old length and the written paths are
// removed.
CJyError C7zip::ExtractArchive(const std::string& archive, const std::string& folder,
                               std::vector<std::string>* extracted) {
    if (!m_initialized) return CJyError::Error("The archiver is not initialized");
    struct stat fst {};
    // lstat does not follow links, so a link that points to a folder is refused as a target too.
    if (::lstat(folder.c_str(), &fst) != 0 || !S_ISDIR(fst.st_mode))
        return CJyError::Error("The target [" + folder + "] is not a folder");

    // The archive is opened once, as the file the job wrote; both passes
    // read that descriptor.
    platform::UniqueFd in(platform::openWrittenForRead(archive));
    if (!in) return CJyError::Error("Cannot open the archive [" + archive + "]: " + platform::readRefusal(errno));

    // First pass: every entry must be safe before anything is written.
    {
        std::unique_ptr<struct archive, ReadCloser> r(archive_read_new());
        archive_read_support_format_7zip(r.get());
        archive_read_support_filter_all(r.get());
        if (archive_read_open_fd(r.get(), in.get(), 1 << 16) != ARCHIVE_OK)
            return archiveError("Cannot open the archive", r.get());
        struct archive_entry* e;
        int rc;
        size_t entries = 0;
        unsigned long long declared = 0;
        while ((rc = archive_read_next_header(r.get(), &e)) == ARCHIVE_OK) {
            const char* p = archive_entry_pathname(e);
            // An entry without a readable name becomes an empty text, which the name check
            // rejects.
            std::string name = p ? p : "";
            mode_t type = archive_entry_filetype(e);
            if (!IsSafeEntryName(name)) return CJyError::Error("Unsafe archive entry [" + name + "]");
            if (type != AE_IFREG && type != AE_IFDIR)
                return CJyError::Error("Archive entry [" + name + "] is not a file or folder");
            // The cap is inclusive: exactly m_maxEntries entries pass and the next one fails.
            if (++entries > m_maxEntries)
                return CJyError::Error("The archive has more than " + std::to_string(m_maxEntries) + " entries");
            // An entry that gives no size counts as 0 here; its real bytes are counted in the
            // second pass.
            const la_int64_t size = archive_entry_size_is_set(e) ? archive_entry_size(e) : 0;
            // The sign is tested before the cast, since a negative size would turn into a huge
            // unsigned number.
            if (size < 0 || static_cast<unsigned long long>(size) > m_maxEntryBytes)
                return CJyError::Error("Archive entry [" + name + "] unpacks to more than " +
                                       std::to_string(m_maxEntryBytes) + " bytes");
            declared += static_cast<unsigned long long>(size);
            if (declared > m_maxTotalBytes)
                return CJyError::Error("The archive unpacks to more than " + std::to_string(m_maxTotalBytes) +
                                       " bytes");
        }
        // The loop ends on any result but ARCHIVE_OK, and only ARCHIVE_EOF means that all headers
        // were read.
        if (rc != ARCHIVE_EOF) return archiveError("Cannot read the archive", r.get());
    }

    // A libarchive reader cannot be wound back, so the descriptor is, and a new reader starts from
    // its beginning.
    if (::lseek(in.get(), 0, SEEK_SET) != 0) return CJyError::Error("Cannot read the archive [" + archive + "] again");
    std::unique_ptr<struct archive, ReadCloser> r(archive_read_new());
    archive_read_support_format_7zip(r.get());
    archive_read_support_filter_all(r.get());
    if (archive_read_open_fd(r.get(), in.get(), 1 << 16) != ARCHIVE_OK)
        return archiveError("Cannot open the archive", r.get());
    // From here on every return before keep() undoes the extraction. The descriptors opened inside
    // the loop are closed before this object's destructor runs.
    WrittenByExtraction written;
    // The caps hold for what is actually unpacked too: the sizes an archive
    // declares need not be the sizes it unpacks to.
    const size_t extractedBefore = extracted ? extracted->size() : 0;
    auto fail = [&](const CJyError& error) {
        if (extracted) extracted->resize(extractedBefore);
        return error;
    };
    size_t entries = 0;
    unsigned long long total = 0;
    struct archive_entry* e;
    int rc;
    while ((rc = archive_read_next_header(r.get(), &e)) == ARCHIVE_OK) {
        // The archive is read a second time: it may have changed since the
        // first pass, so every entry is checked again before it is written.
        const char* p = archive_entry_pathname(e);
        std::string name = p ? p : "";
        const mode_t type = archive_entry_filetype(e);
        if (!IsSafeEntryName(name)) return fail(CJyError::Error("Unsafe archive entry [" + name + "]"));
        if (type != AE_IFREG && type != AE_IFDIR)
            return fail(CJyError::Error("Archive entry [" + name + "] is not a file or folder"));
        if (++entries > m_maxEntries)
            return fail(CJyError::Error("The archive has more than " + std::to_string(m_maxEntries) + " entries"));
        // Without the final slash, rfind below finds the entry's parent and not the entry itself.
        // The name is not empty here, as the check above refuses that.
        if (name.back() == '/') name.pop_back();
        std::string target = folder;
        if (!target.empty() && target.back() != '/') target += '/';
        // With folder "/out" and name "a/b.txt" the target is "/out/a/b.txt". The search starts at
        // index 5, past the folder's own path, finds the slash at 6 and notes "/out/a".
        target += name;
        // The folders the entry's name makes, then the entry itself.
        for (size_t slash = target.find('/', folder.size() + 1); slash != std::string::npos;
             slash = target.find('/', slash + 1))
            written.add(target.substr(0, slash), true);
        written.add(target, type == AE_IFDIR);
        // Every folder below the target is made and opened without following
        // a link; the file is created through the one write open, so the job
        // notes it from the descriptor that writes it.
        const size_t slash = name.rfind('/');
        // A folder entry opens itself, a file at the top opens the target folder, and a deeper
        // file opens its parent folder, made when needed.
        platform::UniqueFd dir(type == AE_IFDIR ? platform::openFolderBelow(folder, name, true, 0755)
                               : slash == std::string::npos
                                   ? ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                                   : platform::openFolderBelow(folder, name.substr(0, slash), true, 0755));
        if (!dir) return fail(CJyError::Error("Cannot extract [" + name + "]: " + std::strerror(errno)));
        if (type == AE_IFDIR) continue;
        // Only the last name component is used, relative to the folder just opened, so the path is
        // not resolved a second time.
        platform::UniqueFd out(platform::openForWriteAt(
            dir.get(), slash == std::string::npos ? name : name.substr(slash + 1), platform::WriteOpen::Replace, 0644));
        if (!out) return fail(CJyError::Error("Cannot extract [" + name + "]: " + std::strerror(errno)));
        const void* block;
        size_t size;
        la_int64_t offset;
        int drc;
        unsigned long long entryBytes = 0, end = 0;
        while ((drc = archive_read_data_block(r.get(), &block, &size, &offset)) == ARCHIVE_OK) {
            // Counted before the write, so a block that goes over a cap never reaches the disk.
            entryBytes += size;
            total += size;
            // The offset has its own test because a sparse entry can hold few bytes at a very
            // large offset.
            if (entryBytes > m_maxEntryBytes || offset < 0 ||
                static_cast<unsigned long long>(offset) > m_maxEntryBytes)
                return fail(CJyError::Error("Archive entry [" + name + "] unpacks to more than " +
                                            std::to_string(m_maxEntryBytes) + " bytes"));
            if (total > m_maxTotalBytes)
                return fail(CJyError::Error("The archive unpacks to more than " + std::to_string(m_maxTotalBytes) +
                                            " bytes"));
            // Blocks bring their own offsets and may leave gaps, so the position is set each time.
            if (::lseek(out.get(), static_cast<off_t>(offset), SEEK_SET) < 0 ||
                !platform::writeAll(out.get(), block, size))
                return fail(CJyError::Error("Cannot write an extracted file [" + name + "]: " + std::strerror(errno)));
            // Highest end seen so far: a block of 100 bytes at offset 4096 gives 4196.
            end = std::max(end, static_cast<unsigned long long>(offset) + size);
        }
        if (drc != ARCHIVE_EOF) return fail(archiveError("Cannot read an entry", r.get()));
        // A sparse end is a hole, not a shorter file.
        const la_int64_t declared = archive_entry_size_is_set(e) ? archive_entry_size(e) : 0;
        if (declared > 0 && static_cast<unsigned long long>(declared) > end &&
            static_cast<unsigned long long>(declared) <= m_maxEntryBytes)
            end = static_cast<unsigned long long>(declared);
        // Sets the final length. With end at 4196 and a declared size of 10000 the file grows to
        // 10000 and the rest reads as zeros. The file is reported as placed only once close() has
        // succeeded.
        if (::ftruncate(out.get(), static_cast<off_t>(end)) != 0 || !out.close())
            return fail(CJyError::Error("Cannot write an extracted file [" + name + "]: " + std::strerror(errno)));
        platform::filePlaced(target);
        if (extracted) extracted->push_back(target);
    }
    if (rc != ARCHIVE_EOF) return fail(archiveError("Cannot read the archive", r.get()));
    // Reached only after the last header was read without error; from now on the destructor leaves
    // the files alone.
    written.keep();
    return CJyError::Success();
}
