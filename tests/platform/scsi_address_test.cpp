// Drive addresses of the media-management stand-in: the SCSI form, an
// access path, and junk.
#include <gtest/gtest.h>

#include <string>

#include "YVMMdriveInfo.h"

// Each case lists what ParseScsiAddress returns and what it leaves in its output arguments. The
// returned code and the bus are the same number, so one column serves both checks. The access path
// gives -2, the other refused forms -1.
TEST(ScsiAddress, FormsAndTheirParts) {
    const struct {
        const char* address;
        int result, port;
        const char* name;
        int target, lun;
    } cases[] = {
        {"scsi2:0:5:0", 0, 2, "scsi2", 5, 0},
        {"2:0:3:0", 0, 2, "2", 3, 0},
        {"adapter:1:2:3", 1, -1, "adapter", 2, 3},
        {"/dev/nst0", -2, -1, "", -1, -1},
        {"", -1, -1, "", -1, -1},
        {"scsi3:bus0", -1, -1, "", -1, -1},
        {"scsi3:0:1", -1, -1, "", -1, -1},
        {"scsi3:0:1:2:3", -1, -1, "", -1, -1},
        {":0:1:2", -1, -1, "", -1, -1},
        {"a b:0:1:2", -1, -1, "", -1, -1},
        {"scsi3:-1:1:2", -1, -1, "", -1, -1},
        {"scsi3:0:65536:2", -1, -1, "", -1, -1},
        {"scsi3:0:1: 2", -1, -1, "", -1, -1},
        {"scsi99999999999:0:1:2", 0, -1, "scsi99999999999", 1, 2},
    };
    for (const auto& c : cases) {
        // The outputs start at 7 and "old", values that no case expects, so a refused address
        // passes only if the parser has reset every one of them.
        int port = 7, bus = 7, target = 7, lun = 7;
        std::string name = "old";
        EXPECT_EQ(YVMMdriveInfo::ParseScsiAddress(c.address, port, name, bus, target, lun), c.result) << c.address;
        EXPECT_EQ(bus, c.result) << c.address;
        EXPECT_EQ(port, c.port) << c.address;
        EXPECT_EQ(name, c.name) << c.address;
        EXPECT_EQ(target, c.target) << c.address;
        EXPECT_EQ(lun, c.lun) << c.address;
    }
}
