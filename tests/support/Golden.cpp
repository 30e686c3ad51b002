#include "Golden.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

std::string goldenFilePath(const std::string& area, const std::string& name) {
    return std::string(RPT_SOURCE_DIR) + "/tests/golden/" + area + "/" + name;
}

std::string readGoldenFile(const std::string& area, const std::string& name) {
    std::ifstream in(goldenFilePath(area, name), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void expectGoldenFile(const std::string& area, const std::string& name, const std::string& actual) {
    const std::string path = goldenFilePath(area, name);
    const char* update = std::getenv("RPT_UPDATE_GOLDEN");
    if (update && *update == '1') {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << actual;
        return;
    }
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0) << "missing golden file " << name;
    EXPECT_EQ(readGoldenFile(area, name), actual) << "output differs from golden file " << name;
}
