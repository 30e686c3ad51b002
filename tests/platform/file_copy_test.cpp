// Whole-file copy shared by the style-sheet settings and the PDF converter.
#include <gtest/gtest.h>

#include "TempInstallation.h"
#include "YvFileCopy.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(FileCopy, CopiesEveryByteAndReportsEachFailure) {
    TempInstallation inst;
    // Larger than one buffer, with NUL and high bytes.
    std::string bytes;
    for (int i = 0; i < 200000; ++i) bytes += static_cast<char>(i * 7 % 256);
    const std::string from = inst.path("from.bin");
    std::ofstream(from, std::ios::binary) << bytes;

    const std::string to = inst.path("to.bin");
    std::ofstream(to) << "older and longer content that must go away entirely";
    ASSERT_TRUE(platform::copyFile(from, to));
    EXPECT_EQ(readAll(to), bytes);

    EXPECT_FALSE(platform::copyFile(inst.path("missing.bin"), inst.path("x.bin")));
    EXPECT_FALSE(platform::copyFile(from, inst.path("no/such/folder/x.bin")));
    // A source that opens but cannot be read (a folder) is a failure, not an
    // empty copy.
    ASSERT_EQ(mkdir(inst.path("folder").c_str(), 0700), 0);
    EXPECT_FALSE(platform::copyFile(inst.path("folder"), inst.path("fromfolder.bin")));
}
