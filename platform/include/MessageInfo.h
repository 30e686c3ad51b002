// The platform's record of one received request message, as the request
// handlers read it: the requester's socket and user, and the message (its
// request id, item count and item area).  receivedBytes is the number of
// bytes of the item area that actually arrived (the rest of the area is not
// part of the message); a handler never reads past it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "EvReturnData.h"

struct MessageInfo {
    static constexpr size_t kItemAreaSize = 63536;

    struct Message {
        int64_t requestId = 0;
        uint32_t reserved = 0;
        uint32_t itemCount = 0;
        char itemArea[kItemAreaSize] = {};
    };

    CJySocket socket;
    uint32_t userId = 0;
    Message message;
    size_t receivedBytes = 0;
};
