#include "TestFiles.h"

#include <sys/stat.h>

#include <fstream>

#include "YVPlatformInfo.h"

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

bool exists(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0;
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

}  // namespace testfiles
