// The facts of the demo domain that several report kinds state, compared
// across kinds by the sweep's "agree" check (sweep::agreementProbes() in
// SweepKinds.cpp): each compare takes the records of the tables that state
// the fact (sweep::recordsOf) and says where they contradict each other,
// "" when they do not.
#pragma once

#include <string>
#include <vector>

#include "SweepKinds.h"

namespace sweep {

// A size as a report writes it ("148.76 GB", "1.07 TB", "512 KB",
// "14344152064" or "14,344,152,064" bytes) in bytes; -1 when the text is no
// size.
double sizeInBytes(const std::string& text);

// Where the storage policy report says more data waits on a medium for a
// copy ("Media", "Data Not Yet Copied") than the media report says the
// medium holds ("Barcode", "Data size"), or the media report gives one
// medium two sizes.  A size is rounded to three figures where it is shown:
// a difference within that rounding is none.
std::string mediaDataDisagree(const std::vector<Record>& media, const std::vector<Record>& uncopied);

// The values one kind names under `caption` that the other kind's records
// never give under `knownCaption`, alone or followed by a mark (a mount
// path of the readiness summary that the libraries and drives report does
// not have; it marks an offline one "/mnt/disk02/vol1*"):
// "NAME is named in
// NAMED, not in KNOWN; ...".  A line across a table ("None", "No ...
// found") and an empty or N/A value are no name.
std::string namedNowhereElse(const std::vector<Record>& named, const std::string& caption,
                             const std::vector<Record>& known, const std::string& knownCaption,
                             const std::vector<std::string>& names);

// The storage policy of each cell "POLICY/COPY(*)" under `caption`, as a
// record under the same caption; a policy hidden from the user is none.
std::vector<Record> policiesOfCells(const std::vector<Record>& rows, const std::string& caption);

}  // namespace sweep
