// The job's argument line ("-t <report type> -a <task id> -j <job id>"),
// kept apart from the service so that the parser builds on its own (the
// fuzz target links nothing else).
#include "ScheduledReportServerSvcInterface.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

#include "YvPortability.h"

bool ScheduleReportServerSvcInterface::ParseArgLine(const char* argLine, ScheduledReportArgs& args,
                                                    std::string* error) {
    if (!argLine) return true;
    std::string copy(argLine);
    char* save = nullptr;
    for (char* tok = strtok_r(&copy[0], " ", &save); tok; tok = strtok_r(nullptr, " ", &save)) {
        if (tok[0] != '-' || tok[1] == '\0') continue;
        char option = tok[1];
        if (option != 't' && option != 'a' && option != 'j') continue;
        char* value = strtok_r(nullptr, " ", &save);
        if (!value) break;  // option at the end without a value: keep the preset
        long long v = 0;
        const long long min = option == 'j' ? 1 : 0;
        const long long max = option == 't' ? INT32_MAX : option == 'a' ? LONG_MAX : INT64_MAX;
        if (!platform::parseDecimal(value, min, max, v)) {
            if (error)
                *error = std::string("-") + option + " [" + value + "] is not a number in " + std::to_string(min) +
                         ".." + std::to_string(max);
            return false;
        }
        if (option == 't')
            args.reportType = static_cast<long>(v);
        else if (option == 'a')
            args.taskId = static_cast<long>(v);
        else
            args.jobId = static_cast<uint64_t>(v);
    }
    return true;
}
