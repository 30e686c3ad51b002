// Job-manager settings of an agent type from the global parameters.
//
// Stand-in of the platform's global-parameter reader for the job manager's
// per-agent-type settings: the value of the current row (modified = 0) of
// QZGlobalParam named "<name>_<agent type>", else of "<name>", where name is
// "JMChunkSizeMB" or "JMUpdateIntervalSec".  A value that is not a whole
// number from 0 to 2^31-1 is refused (logged, the output untouched, result
// 1); a missing parameter leaves the output untouched with result 0.  The
// result is otherwise the database code of the failed read.
#pragma once

namespace yvglobalparam {
int getChunkSizeMB(int agentType, int& megabytes, void* context = nullptr);
int getUpdateIntervalSec(int agentType, int& seconds, void* context = nullptr);
}  // namespace yvglobalparam
