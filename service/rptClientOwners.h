// The client owners report: one report per owner of the clients a job
// covers, its client selection narrowed to that owner's clients and the
// owner's addresses added to its recipients.
//
// walk() runs the grouping of the rows of RptgetClientNameList (rows of one
// owner follow each other) over the job's starting options and calls
// life() once per closed group with the options rewritten for it; the
// report manager (EvReportMgrClientOwners.cpp) does one complete report
// life there.  The grouping, as the report manager has always done it:
//   - a row joins the open group when its owner equals the previous row's
//     owner, or when the previous owner is empty (the start, or after a
//     group closed);
//   - a new group (a new owner, or a group start) starts a new client list
//     and appends the row's e-mail text, when not empty, as one entry of the
//     EmailAddresses of the options; its owner becomes the file-name suffix;
//   - any other row, and the end of the rows, closes the group: its report
//     life runs, the common options are reset to the starting ones, and the
//     row that closed it starts the next group;
//   - the first row of a group without owner and without e-mail, while the
//     options name no recipient of any kind, stops everything at once;
//   - no rows at all: one report life with the options unchanged and no
//     suffix.
// Every row of a group also sets the client selection's all-clients word to
// 0, empties its client-group list and sets column switches 1 and 19 of the
// job selection to 0.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "CNMessageBase.h"

namespace rptowners {

struct Row {
    int clientId = 0;
    std::string clientName;
    std::string ownerName;
    std::string emails;
};

enum class Outcome {
    Finished,      // every group's life ran
    NoRecipients,  // a group without owner, e-mail or configured recipient
    BadOptions,    // the starting options do not read (at the start or between owners)
    Stopped        // life() or next() asked to stop
};

// One report life: the job options rewritten for the group and the owner
// (file-name suffix; empty for a group without owner), and the owner's name
// again when the owner's row brought no e-mail address (blank or only ";"),
// else empty: the report mail cannot reach that owner.  Return false to stop.
using Life = std::function<bool(const CNMessageBase& jobOptions, const std::string& ownerSuffix,
                                const std::string& ownerWithoutAddress)>;
// Between two groups: prepares the next report (false: stop).
using Next = std::function<bool()>;

Outcome walk(const std::string& startingOptions, const std::vector<Row>& rows, const Life& life, const Next& next);

}  // namespace rptowners
