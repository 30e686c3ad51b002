#include "TestFiles.h"

#include <cstdio>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include <fstream>
#include <thread>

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
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

void runAsJob(uint64_t jobId, const std::function<void()>& body) {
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
    return fd && platform::writeAll(fd.get(), bytes.data(), bytes.size()) && fd.close();
}

bool exists(const std::string& path) {
    struct stat st {};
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
        if (::lstat(path.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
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
        if (e == std::string::npos) e = text.size();
        std::string line = text.substr(b, e - b);
        if (line.find(part) != std::string::npos) out.push_back(std::move(line));
        b = e + 1;
    }
    return out;
}

std::string fileEndingWith(const std::vector<std::string>& files, const std::string& suffix) {
    for (const std::string& f : files)
        if (f.size() >= suffix.size() && f.compare(f.size() - suffix.size(), suffix.size(), suffix) == 0) return f;
    return "";
}

std::string baseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::map<std::string, std::string> takeSectionFiles(const std::string& folder, unsigned long long jobId) {
    std::map<std::string, std::string> sections;
    const std::string mark = "_" + std::to_string(jobId) + "_";
    std::vector<std::string> paths;
    listFilesBelow(folder, paths);
    for (const std::string& file : paths) {
        const std::string name = baseName(file);
        if (name.find(mark) == std::string::npos) continue;
        const size_t under = name.rfind('_');
        const size_t dot = name.rfind('.');
        if (under == std::string::npos || dot == std::string::npos || dot < under) continue;
        sections[name.substr(under + 1, dot - under - 1)] = readFile(file);
        std::remove(file.c_str());
    }
    return sections;
}

}  // namespace testfiles
