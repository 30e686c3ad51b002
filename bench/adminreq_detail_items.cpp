// The administrative job-history detail request (reply 5753) over a large
// number of generated administrative jobs: reply items per second and the
// peak resident memory of the process that serves the request.  Each run is
// a child process of its own, so that its peak memory is its own; the
// requester's end of the socket counts the items and keeps none.
//
//   adminreq_detail_items [jobs ...]        (default 10000 100000)
//
// Needs the sqlite3 shell on PATH (it generates the jobs).
#include <ftw.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchProcess.h"
#include "MessageInfo.h"
#include "report/history/admin_history/EvAdminJobHistoryRequests.h"

namespace {

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

struct Figures {
    double seconds = 0;
    long peakKb = 0;
    long items = 0;
    int status = -1;
    int result = 0;
};

bool readAll(int fd, void* data, size_t size) {
    char* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, p, size);
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Reads reply frames, counting items and dropping their data.
void countItems(int fd, Figures& f) {
    char kind = 0;
    std::vector<char> sink(1 << 16);
    char head[12];
    if (!readAll(fd, &kind, 1) || kind != 'B' || !readAll(fd, head, 12)) return;
    for (;;) {
        if (!readAll(fd, &kind, 1)) return;
        if (kind == 'E') {
            readAll(fd, &f.status, 4);
            return;
        }
        uint32_t type = 0;
        uint64_t length = 0;
        if (!readAll(fd, &type, 4)) return;
        if (kind == 'I') {
            uint32_t small = 0;
            if (!readAll(fd, &small, 4)) return;
            length = small;
        } else if (!readAll(fd, &length, 8)) {
            return;
        }
        while (length > 0) {
            const size_t n = length < sink.size() ? length : sink.size();
            if (!readAll(fd, sink.data(), n)) return;
            length -= n;
        }
        ++f.items;
    }
}

Figures runRequest() {
    return bench::runInChild<Figures>([](Figures& c) {
        int fds[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return;
        auto info = std::make_unique<MessageInfo>();
        info->socket = CJySocket(fds[0]);
        info->userId = 1;
        info->message.requestId = 1;
        info->message.itemCount = 1;
        const uint32_t run[2] = {EvAdminJobHistory::kRunItem, 0};
        std::memcpy(info->message.itemArea, run, sizeof run);
        info->receivedBytes = sizeof run;
        std::thread reader([&] { countItems(fds[1], c); });
        const auto start = std::chrono::steady_clock::now();
        {
            EvAdminJobHistory handler;
            c.result = handler.onAdminJobHistoryRequest(info.get()) ? 1 : 0;
        }
        ::shutdown(fds[0], SHUT_WR);
        reader.join();
        c.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    });
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<long> sizes = bench::jobCounts(argc, argv, "adminreq_detail_items [jobs ...]", {10000, 100000});
    if (sizes.empty()) return 2;
    const std::string home = bench::demoHome("adminreq");
    if (home.empty()) return 1;
    for (long jobs : sizes) {
        // Jobs 40000001.. of the families the reply treats apart, on
        // storage policy 1 and library 2.
        const std::string sql =
            "DELETE FROM RptAdminReqJob WHERE jobId >= 40000000;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(jobs) +
            ") INSERT INTO RptAdminReqJob (jobId, opType, status, startTime, endTime, storagePolicyId, copyId, "
            "libraryId, text4303, count1, count2, count3) "
            "SELECT 40000000 + i, CASE i % 4 WHEN 0 THEN 80 WHEN 1 THEN 20 WHEN 2 THEN 31 ELSE 10 END, 1, "
            "1765000000 + i, 1765000600 + i, 1, 1, 2, 'Generated job ' || i, i, i, i FROM n;";
        if (!bench::runSql(home, "adminreq-jobs.sql", sql)) return 1;
        const Figures r = runRequest();
        std::printf(
            "5753 over %ld generated jobs: result %d, status %d, %ld items, %.2f s, %.0f items/s, peak %ld KB\n", jobs,
            r.result, r.status, r.items, r.seconds, r.seconds > 0 ? r.items / r.seconds : 0.0, r.peakKb);
    }
    ::nftw(home.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    return 0;
}
