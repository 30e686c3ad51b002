// The job argument line: a line is either refused with a reason or gives
// values inside their ranges, and those values written back as a line read
// the same.
#include "FuzzCheck.h"
#include "ScheduledReportServerSvcInterface.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);  // read up to a NUL, as a C string
    ScheduledReportArgs args;
    args.jobId = 77;
    std::string why;
    const bool ok = ScheduleReportServerSvcInterface::ParseArgLine(line.c_str(), args, &why);
    FUZZ_CHECK(ok == why.empty(), "a refusal, and only a refusal, has a reason");
    if (!ok) return 0;
    FUZZ_CHECK(args.reportType >= 0 && args.reportType <= INT32_MAX, "report type in range");
    FUZZ_CHECK(args.taskId >= 0, "task id in range");
    FUZZ_CHECK(args.jobId >= 1 && args.jobId <= static_cast<uint64_t>(INT64_MAX), "job id in range");

    const std::string again = "-t " + std::to_string(args.reportType) + " -a " + std::to_string(args.taskId) + " -j " +
                              std::to_string(args.jobId);
    ScheduledReportArgs back;
    FUZZ_CHECK(ScheduleReportServerSvcInterface::ParseArgLine(again.c_str(), back, nullptr), "written back reads");
    FUZZ_CHECK(back.reportType == args.reportType && back.taskId == args.taskId && back.jobId == args.jobId,
               "written back reads the same");
    return 0;
}
