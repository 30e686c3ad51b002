// How long a job has run, for the duration and elapsed-time cells of the
// history reports.
//
// A job that has not ended runs up to `now` (the report's time): from the
// mark up to which its `counted` seconds were counted, when the row has such
// a mark, else from its start.  A time that is not there (0 or below) is
// never taken as a point in time: without a mark and without a start the
// answer is -1, which the duration text shows as not available.  A job
// that ended has its own figure (`ended`); one whose figure cannot be
// right (below 0) is not available either.
#pragma once

inline long long rptJobSeconds(bool running, long long ended, long long now, long long start, long long mark = 0,
                               long long counted = 0) {
    if (!running) return ended < 0 ? -1 : ended;
    if (now <= 0) return -1;
    if (mark > 0) return now >= mark ? now - mark + (counted > 0 ? counted : 0) : -1;
    if (start > 0) return now >= start ? now - start : -1;
    return -1;
}

// The seconds from start to end of a job that ended: -1 (not available) when
// either time is missing or the end comes before the start.
inline long long rptEndedSeconds(long long start, long long end) {
    return start > 0 && end >= start ? end - start : -1;
}
