// The message XML reader: any document it accepts serialises, reads back, and
// serialises again to the same text (the round trip is lossless).
#include "CNMessageBase.h"
#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string xml(reinterpret_cast<const char*>(data), size);
    CNMessageBase first;
    if (first.unserialize(xml) != 0) return 0;
    FUZZ_CHECK(first.isValid(), "a message that was read has a class");
    std::string once;
    FUZZ_CHECK(first.serialize(once) == 0, "a message that was read serialises");
    CNMessageBase second;
    FUZZ_CHECK(second.unserialize(once) == 0, "the serialised form reads back");
    FUZZ_CHECK(second.getClassName() == first.getClassName(), "the class survives the round trip");
    std::string twice;
    FUZZ_CHECK(second.serialize(twice) == 0, "the read-back message serialises");
    FUZZ_CHECK(once == twice, "serialise -> read -> serialise gives the same text");
    return 0;
}
