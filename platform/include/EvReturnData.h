// Replies to a requester's connection.
//
// A request handler answers on the requester's socket (CJySocket) with a
// reply stream: begin (reply type and the request's id), any number of items
// (item type and bytes), end (status).  The stand-in writes the stream to
// the socket's descriptor as frames; EvReadReply() reads them back on the
// requester's side.
//
// Frames (host byte order; the requester runs on the same machine here):
//     'B' u32 replyType  i64 requestId
//     'I' u32 itemType   u32 length  length bytes
//     'G' u32 itemType   u64 length  length bytes   (addBigItem: texts of any size)
//     'E' i32 status
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The requester's connection.  Copies share the descriptor; the socket does
// not own it (the receiving module closes its connections).
class CJySocket {
public:
    CJySocket() = default;
    explicit CJySocket(int fd) : m_fd(fd) {}
    int fd() const { return m_fd; }
    bool isValid() const { return m_fd >= 0; }
    // Writes all bytes; false on a write error or an invalid socket.
    bool sendAll(const void* data, size_t size) const;

private:
    int m_fd = -1;
};

// Socket settings of the calling thread.  A job thread sets the
// installation's socket time-out once; every reply the thread then opens on
// a requester's socket gets it as its send and receive time-out
// (SO_SNDTIMEO, SO_RCVTIMEO), so a requester that stops reading cannot hold
// the job.  0 (the start) leaves the sockets as they are.
class EvSocket {
public:
    // Seconds; a value below 0 counts as 0.
    static void setSocketTimeout(long seconds);
    static long getSocketTimeout();
    // Applies the thread's time-out to the descriptor; false when a socket
    // option could not be set (nothing to do counts as success).
    static bool applyTimeout(int fd);
};

class EvReturnData {
public:
    // The locale id that a request value carries in its top 16 bits.
    static int returnLocaleId(long long value) {
        return static_cast<int>(static_cast<unsigned long long>(value) >> 48);
    }
    // Opens a reply of replyType for the request.  flag: the reply goes out
    // on the socket (true) rather than being kept (not used here).
    bool begin(uint32_t replyType, int64_t requestId, const CJySocket& socket, bool flag = true);
    // One item; data may hold any bytes.
    bool add(uint32_t itemType, const void* data, uint32_t length);
    // One item of any size (a 'G' frame); data may hold any bytes.
    bool addBigItem(uint32_t itemType, const void* data, uint64_t length);
    // Ends the reply with a status.
    bool end(int32_t status);
    bool isOpen() const { return m_open; }

private:
    CJySocket m_socket;
    bool m_open = false;
    bool m_failed = false;
};

// Reply type and item type of the file-viewing reply.
constexpr uint32_t kEvViewFileReply = 7600;
constexpr uint32_t kEvViewFileChunk = 7601;

// Sends the contents of a file as a file-viewing reply: the bytes in items of
// at most 64 KiB, then end with 0, or with the errno when the file cannot be
// read (no items then).  Returns 0 on success, else that errno.
int viewFileContents(const char* path, CJySocket socket, int64_t requestId, void* reserved);

// The requester's side: one reply read from a descriptor.
struct EvReplyItem {
    uint32_t type = 0;
    std::string data;
    bool big = false;  // came as a 'G' frame
};
struct EvReply {
    uint32_t replyType = 0;
    int64_t requestId = 0;
    std::vector<EvReplyItem> items;
    int32_t status = 0;
};
// Reads frames up to and including the end frame.  False on a read error,
// an unexpected end of the stream or a malformed frame.
bool EvReadReply(int fd, EvReply& reply);
