// Drive addresses of the media-management library.
//
// A drive controller stores where its drive sits on the media agent as one
// text.  Stand-in: the platform reads the address from the device tree of
// the media agent; here the text is the stored address and only its form is
// checked.  Forms:
//   "<adapter>:<bus>:<target>:<lun>"   a SCSI address; <adapter> is a name
//                                      without ':' ("scsi2", "2"), the other
//                                      three are decimal numbers 0..65535
//   "/..."                             an access path (a device file such
//                                      as "/dev/nst0"): the drive has no
//                                      SCSI address of its own
//   anything else                      junk (an empty text included)
#pragma once

#include <string>

class YVMMdriveInfo {
public:
    // Fills the parts of an address.  port: the adapter's number (the digits
    // that end its name; -1 when it has none); name: the adapter's name;
    // bus, target, lun: the three numbers.  An access path sets bus to -2,
    // junk to -1 (target and lun -1, name empty, port -1 in both cases).
    // Returns bus.
    static int ParseScsiAddress(const std::string& address, int& port, std::string& name, int& bus, int& target,
                                int& lun);
};
