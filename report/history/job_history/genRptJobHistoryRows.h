// The row walk of the job history's backup and restore sections, shared by
// their HTML/text and XML forms.
#pragma once

#include "Db/RecordFamily.h"

namespace jobhistrows {

// One job section's rows: a total row without jobs stops it, other summary
// rows are skipped, every job row goes to `write` (false: the row could not
// be written, the section stops).
struct SectionRun {
    int rc = 0;
    int written = 0;
    bool stopped = false;
    bool failed = false;
};

template <class Rec, class Write>
SectionRun jobFragments(Rec& rec, int jobId, Write write) {
    SectionRun s;
    s.rc = rec.setValues(jobId);
    if (s.rc != 0) return s;
    auto* row = rec.getDataPtr();
    s.rc = yvdbrow::forEachRow(rec, row, [&] {
        if (s.stopped || s.failed) return;
        if (row->o_type == 2 && row->o_total == 0) {
            s.stopped = true;
            return;
        }
        if (row->o_type > 0) return;
        if (write(*row))
            ++s.written;
        else
            s.failed = true;
    });
    return s;
}

}  // namespace jobhistrows
