// The framing of a remote library's replies: any bytes from the peer are
// read as frames of at most the frame cap, the frames read are the bytes
// received (framed again they give the start of the input back), and the
// stream ends with the peer's end or a refused length, never a wait.  (A
// frame's body is read as a message by the reader that message_xml fuzzes.)
#include "FuzzCheck.h"
#include "YvFrame.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;  // the whole input fits the socket's buffer
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return 0;
    if (size && ::write(fds[1], data, size) != static_cast<ssize_t>(size)) {
        ::close(fds[0]);
        ::close(fds[1]);
        return 0;
    }
    ::shutdown(fds[1], SHUT_WR);

    const std::string input(reinterpret_cast<const char*>(data), size);
    std::string framed;
    for (;;) {
        std::string body;
        const CJyError rc = platform::readFrame(fds[0], body, 5);
        if (rc.IsError()) {
            FUZZ_CHECK(rc.GetErrorCode() == -104 || rc.GetErrorCode() == -90, "the stream ends, never a wait");
            break;
        }
        FUZZ_CHECK(body.size() <= platform::kMaxFrame, "frame cap");
        const uint32_t length = htonl(static_cast<uint32_t>(body.size()));
        framed.append(reinterpret_cast<const char*>(&length), sizeof length);
        framed += body;
        FUZZ_CHECK(framed.size() <= size && input.compare(0, framed.size(), framed) == 0,
                   "the frames are the bytes received");
    }
    ::close(fds[0]);
    ::close(fds[1]);
    return 0;
}
