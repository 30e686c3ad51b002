// The index-cache listing reply of a media agent (read as the class the
// receiver asks for, Indexing::IcdFolderContentResp) as the configuration
// summary uses it: the folders whose names are whole numbers become the
// subclients, the entries whose names are whole numbers their time stamps
// (here the one reply answers both questions), gathered into the document
// that the body of the index-cache cursor reads (rptIdxCacheInputRows).
// Whatever the reply, the document is written and read back with exactly
// the rows that were put into it, in order.
#include "CNMessageBase.h"
#include "FuzzCheck.h"
#include "YvPortability.h"
#include "service/rptIdxCacheInput.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace {

const long long kMediaAgent = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string reply(reinterpret_cast<const char*>(data), size);
    CNMessageBase listing("Indexing::IcdFolderContentResp");
    // Every folder against every entry: the rows grow with the square.
    if (listing.unserialize(reply) != 0 || listing.getList("items").size() > 64) return 0;

    CNMessageBase input("TMMsg::IdxCacheContentInput");
    CNMessageBase* ma = input.addObject("maList");
    FUZZ_CHECK(ma && ma->setInt64("maID", kMediaAgent), "a media agent entry");
    std::string expected = "[";
    for (const CNMessageBase& item : listing.getList("items")) {
        long long subclient = 0;
        if ((item.getUInt64("flags") & 1u) == 0 || !platform::parseDecimal(item.getString("name"), 1, INT_MAX, subclient))
            continue;
        CNMessageBase* app = ma->addObject("appList");
        FUZZ_CHECK(app && app->setString("appID", std::to_string(subclient)), "a subclient entry");
        for (const CNMessageBase& stamp : listing.getList("items")) {
            long long value = 0;
            if (!platform::parseDecimal(stamp.getString("name"), 0, INT_MAX, value)) continue;
            CNMessageBase* entry = app->addObject("timeStampList");
            FUZZ_CHECK(entry && entry->setInt64("val", value), "a time-stamp entry");
            if (expected.size() > 1) expected += ",";
            expected += "[" + std::to_string(kMediaAgent) + "," + std::to_string(subclient) + "," +
                        std::to_string(value) + "]";
        }
    }
    expected += "]";
    std::string document;
    FUZZ_CHECK(input.serialize(document, false) == 0, "the document is written");
    std::string rows;
    try {
        rows = rptIdxCacheInputRows(document);
    } catch (const std::exception&) {
        FUZZ_CHECK(false, "the document the report wrote reads");
    }
    FUZZ_CHECK(rows == expected, "the rows read are the rows written");
    return 0;
}
