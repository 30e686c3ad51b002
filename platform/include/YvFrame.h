// The frames of a remote library connection: a length (u32, network order)
// and that many bytes, at most kMaxFrame.  A reply is read within one
// deadline for the whole of it, so a peer that sends a byte now and then
// cannot stretch the wait.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "CJyError.h"

namespace platform {

constexpr uint32_t kMaxFrame = 16u * 1024u * 1024u;

using Deadline = std::chrono::steady_clock::time_point;

Deadline deadlineIn(int seconds);

// Reads exactly size bytes before the deadline; false with errno 0 at the
// peer's end of stream, ETIMEDOUT when the deadline passes.
bool receiveAll(int fd, char* data, size_t size, Deadline deadline);
bool sendAll(int fd, const char* data, size_t size);

bool writeFrame(int fd, const std::string& body);
// One frame (length and body) within timeoutSec seconds in all.  A length
// past kMaxFrame is refused before anything is read or kept for it.
CJyError readFrame(int fd, std::string& body, int timeoutSec);

// The error of a failed read (receiveAll's errno) of what.
CJyError receiveError(const char* what);
CJyError socketError(const std::string& what, int error);

}  // namespace platform
