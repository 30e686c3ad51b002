// The media manager's database class and its logger, as the administrative
// job-history replies use them: the three data-transfer look-ups of a job.
//
// Stand-in: the rows come from the demo tables MMDataTransferRequest,
// MMDataTransferStreams and MMDataTransferStreamToFiles
// (demo/schema/290_admin_requests.sql), read with bound values.  Each
// look-up returns 0 when its row was found, 100 when there is none, and the
// database code on an error (the row then stays as it was).
#pragma once

#include <cstdint>

#include "EvDebug.h"

class DBtran;

// The media manager's logger: an EvDebug under its own name.
class MMDebug : public EvDebug {};

// One row of the transfer-request table.
struct MMDataTransferRequest_t {
    int32_t transferId;
    int32_t requestType;
    int32_t value3;
    int32_t value4;
    int32_t value5;
    uint8_t flag;
    MMDataTransferRequest_t();
    ~MMDataTransferRequest_t() = default;
};

// One row of the transfer-streams table.  The first client is the source,
// the second the destination; sizes are in megabytes, the rate in
// megabytes per second.
struct MMDataTransferStreams_t {
    int32_t streamId;
    int32_t transferId;
    int32_t firstClientId;
    int32_t secondClientId;
    int64_t firstSizeMB;
    int64_t secondSizeMB;
    int32_t rate;
    int32_t values[6];
    char* text;  // heap text (new[]), freed by the destructor
    int32_t value15;
    int32_t value16;
    MMDataTransferStreams_t();
    ~MMDataTransferStreams_t();
    MMDataTransferStreams_t(const MMDataTransferStreams_t&) = delete;
    MMDataTransferStreams_t& operator=(const MMDataTransferStreams_t&) = delete;
};

// One row of the stream-to-files table: the second text is the source
// path, the third the destination path (at most 1,024 bytes each).
struct MMDataTransferStreamToFiles_t {
    int32_t value1;
    char firstText[1025];
    int32_t value3;
    int32_t value4;
    int32_t value5;
    uint8_t flag;
    char further[2048];  // not touched by the constructor
    char secondText[1025];
    char thirdText[1025];
    MMDataTransferStreamToFiles_t();
    ~MMDataTransferStreamToFiles_t() = default;
};

class MMMiscDB {
public:
    explicit MMMiscDB(MMDebug& log) : m_log(log) {}
    int getTransferRequestInfoByJobId(long long jobId, MMDataTransferRequest_t& request, DBtran* tran = nullptr);
    int getTransferStreamInfoByTransferId(long long transferId, MMDataTransferStreams_t& stream,
                                          DBtran* tran = nullptr);
    int getFilesInfoForStreamId(long long streamId, MMDataTransferStreamToFiles_t& files);

private:
    MMDebug& m_log;
};
