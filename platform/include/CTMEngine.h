// The media-tracking engine: it starts the movements that the tracking
// policies have made due.
//
// Stand-in: the engine of the media-management library works on its own
// tables; here UpdateMediaMovement starts the movements of the demo table
// RptTmMovement (demo/schema/215_media_movement.sql) that wait for it (due
// 1): their job state becomes running (1), their start time now, and they
// no longer wait.  One transaction on the thread's database; 0 or the
// database code.  kind and flags: unused (callers pass 2 and 0).
#pragma once

#include <cstdint>

#include "MMMiscDB.h"

class CTMEngine {
public:
    explicit CTMEngine(MMDebug& log) : m_log(log) {}
    int UpdateMediaMovement(unsigned kind, int64_t flags);

private:
    MMDebug& m_log;
};
