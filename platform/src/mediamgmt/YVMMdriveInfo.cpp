// Drive addresses (see the header for the forms).
#include "YVMMdriveInfo.h"

#include "YvPortability.h"

namespace {

// Splits a drive address of the form name:bus:target:lun and derives a port from the digits that
// end the name. The return value repeats bus: -1 for an address that does not parse, -2 for one
// starting with a slash. The outputs are reset first and filled after the checks, so a refused
// address leaves no partial result.
constexpr long long kMaxPart = 65535;

bool number(const std::string& text, int& value) {
    long long v = 0;
    if (!platform::parseDecimal(text, 0, kMaxPart, v)) return false;
    value = static_cast<int>(v);
    return true;
}

}  // namespace

int YVMMdriveInfo::ParseScsiAddress(const std::string& address, int& port, std::string& name, int& bus, int& target,
                                    int& lun) {
    port = -1;
    name.clear();
    bus = target = lun = -1;
    if (!address.empty() && address[0] == '/') {
        bus = -2;
        return bus;
    }
    std::string parts[4];
    size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const size_t colon = address.find(':', start);
        // Three colons are needed and a fourth is refused: both a:1:2 and a:1:2:3:4 stop here.
        if ((i < 3) != (colon != std::string::npos)) return bus;  // not four parts
        parts[i] = address.substr(start, i < 3 ? colon - start : std::string::npos);
        start = colon + 1;
    }
    int b = 0, t = 0, l = 0;
    if (parts[0].empty() || !number(parts[1], b) || !number(parts[2], t) || !number(parts[3], l)) return bus;
    for (char c : parts[0])
        if (static_cast<unsigned char>(c) < 0x21 || c == 0x7F) return bus;  // blanks, control characters
    // For "scsi3" digits ends at 4 and the port becomes 3; without trailing digits the port stays
    // -1 and the address still parses.
    size_t digits = parts[0].size();
    while (digits > 0 && parts[0][digits - 1] >= '0' && parts[0][digits - 1] <= '9') --digits;
    int p = -1;
    if (digits < parts[0].size() && !number(parts[0].substr(digits), p)) p = -1;
    name = parts[0];
    port = p;
    bus = b;
    target = t;
    lun = l;
    return bus;
}
