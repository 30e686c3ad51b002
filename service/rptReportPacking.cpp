// Packing of multi-file reports; the embedded web-console archive.
#include "rptReportPacking.h"
#include "YvText.h"

#include "YvBase64.h"
#include "YvFileRead.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

#include "C7zip.h"
#include "EvDebug.h"
#include "rptMailBody.h"

namespace rptpack {

namespace {

// A path without "/" and one that ends in "/" both give "", which archiveBaseName passes on as "no
// name".
std::string lastComponent(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(slash + 1);
}

// One file-name component: path separators, control characters and a
// leading dot are replaced, ".." cannot result.
std::string safeComponent(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        // Bytes from 0x80 up are kept, so UTF-8 names survive; the backslash is replaced although
        // it is an ordinary character in a Linux file name.
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f)
            out += '_';
        else
            out += static_cast<char>(c);
    }
    while (!out.empty() && out[0] == '.') out[0] = '_';
    platform::utf8Cut(out, 200);
    return out;
}

}  // namespace

// A name without "/" is not used at all; the first file is tried instead, and it needs a "/" too.
// Only the last extension goes: "/out/sales.q1.pdf" gives "sales.q1". A component whose only dot
// is its first character, such as ".pdf", gives "".
std::string archiveBaseName(const std::string& name, const std::vector<std::string>& files) {
    std::string base;
    if (name.find('/') != std::string::npos) {
        base = lastComponent(name);
    } else if (!files.empty() && files[0].find('/') != std::string::npos) {
        base = lastComponent(files[0]);
    } else {
        return "";
    }
    platform::utf8Cut(base, 1023);
    size_t dot = base.rfind('.');
    if (dot != std::string::npos) base.resize(dot);
    return safeComponent(base);
}

bool packFiles(const std::vector<std::string>& files, const std::string& name, const std::string& reportsDir,
               const std::string& homeDir, std::string& archivePath, const char* source) {
    EvDebug log;
    // No files and no usable base name both fail without a log line; the failures further down are
    // logged. archivePath is written only on success.
    if (files.empty()) return false;
    const std::string base = archiveBaseName(name, files);
    if (base.empty()) return false;
    C7zip zip(homeDir, C7zip::FORMAT_7Z);
    zip.SetCompressionLevel(7);
    zip.SetMultiThreading(true);
    zip.SetCompressSharedFiles(true);
    if (zip.Initialize().IsError()) {
        log.error(source, "Failed to init 7zip lib");
        return false;
    }
    // With an empty folder the path below would become "/<base>.7z", in the root directory.
    if (reportsDir.empty()) {
        log.error(source, "getFocus failed.");
        return false;
    }
    const std::string archive = reportsDir + "/" + base + ".7z";
    CJyError rc = zip.AddFilesToArchive(archive, files, {});
    if (rc.IsError()) {
        log.error(source, "Failed to create fzip file");
        log.debug(source, "Archive [%s]: %s", archive.c_str(), rc.GetErrorText().c_str());
        return false;
    }
    archivePath = archive;
    return true;
}

std::string base64(const std::string& bytes) { return platform::base64Encode(bytes); }

bool base64OfFile(const std::string& path, std::string& text) {
    text.clear();
    int fd = platform::openWrittenForRead(path);
    if (fd < 0) return false;
    std::string bytes;
    char buffer[65536];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<size_t>(n));
    ::close(fd);
    // The loop ends at 0 for end of file and below 0 for an error. Bytes read before an error are
    // dropped, so no partial text gets out. An empty file succeeds with empty text, so callers
    // must go by the result and not by text.
    if (n < 0) return false;
    text = base64(bytes);
    return true;
}

static void listInto(const std::string& folder, std::vector<std::string>& files) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (dirent* e = ::readdir(dir)) {
        std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        std::string path = folder + "/" + n;
        struct stat st {};
        // lstat reports a symbolic link as a link, so links are neither listed nor entered and the
        // walk stays inside the folder.
        if (::lstat(path.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode))
            listInto(path, files);
        else if (S_ISREG(st.st_mode))
            files.push_back(path);
    }
    ::closedir(dir);
}

bool extractArchive(const std::string& archive, const std::string& folder, const std::string& homeDir,
                    std::vector<std::string>& files, std::string& why) {
    files.clear();
    if (rptmailbody::extractIntoNewFolder(archive, folder, homeDir, why) != rptmailbody::Extract::Done) return false;
    // The archive is deleted only once everything is unpacked. If the deletion fails this is just
    // logged, because the files are usable anyway.
    if (std::remove(archive.c_str()) != 0)
        EvDebug().debug("rptpack::extractArchive", "%s: Cannot Cleanup Report file ", archive.c_str());
    listInto(folder, files);
    // readdir gives no fixed order. Sorting makes the choice in pickEmbedded, where the last
    // ".html" wins, the same on each run: of "a.html" and "b.html" in one folder it takes
    // "b.html".
    std::sort(files.begin(), files.end());
    return true;
}

Embedded pickEmbedded(const std::vector<std::string>& files) {
    Embedded e;
    for (const auto& f : files) {
        // Without a "/" rfind gives npos, and npos + 1 wraps to 0, so the whole text is the name.
        std::string name = f.substr(f.rfind('/') + 1);
        size_t dot = name.rfind('.');
        if (dot == std::string::npos) continue;
        std::string ext = name.substr(dot);
        if (ext == ".html") {
            e.htmlPath = f;
        } else if (ext == ".png") {
            std::string data;
            if (!base64OfFile(f, data)) {
                e.skipped.push_back(f);
                continue;
            }
            // Both lists grow only after a successful read, which keeps images[i] and imageData[i]
            // the same picture.
            e.images.push_back(f);
            e.imageData.push_back(data);
        }
    }
    return e;
}

bool removeTree(const std::string& folder) { return rptmailbody::removeTree(folder); }

}  // namespace rptpack
