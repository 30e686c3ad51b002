// The facts of the demo domain that several report kinds state, compared
// across kinds by the sweep's "agree" check (sweep::agreementProbes() in
// SweepKinds.cpp): each compare takes the records of the tables that state
// the fact (sweep::recordsOf) and says where they contradict each other,
// "" when they do not.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "SweepKinds.h"

namespace sweep {

// A size as a report writes it ("148.76 GB", "1.07 TB", "512 KB",
// "14344152064" or "14,344,152,064" bytes) in bytes; -1 when the text is no
// size.
double sizeInBytes(const std::string& text);

// Where the storage policy report says more data waits on a medium for a
// copy ("Storage Policy", "Copy", "Media", "Data Not Yet Copied") than the
// other copies of its policy hold there in the media report ("Storage
// Policy", "Copy", "Barcode", "Data size": each copy's own data on the
// medium).  A size is rounded to three figures where it is shown: a
// difference within that rounding is none.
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

// Where a primary copy's jobs in jobs in copies ("Storage Policy", "Copy",
// "Copy Type", "Jobs on Copy") are not the completed jobs of its
// subclients in the job history ("Job ID", "Status", "Client", "Agent
// type", "Backup set", "Subclient"; a status "Completed ..."): the
// subclients of a policy are those whose jobs the copy lists name under its
// primary copy ("Storage Policy", "Storage Policy Copy", "Client", "Agent
// type", "Backup set", "Subclient"); `clients` maps each name of a client
// to one.
std::string copyJobsAgainstHistory(const std::vector<Record>& copies, const std::vector<Record>& listed,
                                   const std::vector<Record>& history,
                                   const std::map<std::string, std::string>& clients);

// Where data aging lists under a copy ("Storage Policy", "Copy", "Job ID
// (Status)": the job's id first) other jobs than jobs in copies holds on
// the copy and has not aged there: the copy's rows of its job lists
// ("Storage Policy", "Storage Policy Copy", "Job ID", "Copied On", "Aged
// On"), on a primary copy (its "Copy Type" in the copy table "Storage
// Policy", "Copy", "Copy Type") every one, on another copy those with a
// copy date, and the rows of its silo job list ("Storage Policy", "Storage
// Policy Copy", "Job ID": a silo copy's jobs, on it).  Only the copies data
// aging lists are compared.
std::string agingJobsAgainstCopies(const std::vector<Record>& aging, const std::vector<Record>& copies,
                                   const std::vector<Record>& listed, const std::vector<Record>& siloed);

// Where job status tracking puts a copy on one library ("Storage Policy",
// "Copy", "Library") and the media report lists under the copy a medium
// of another ("Storage Policy", "Copy", "Barcode", "Library");
// `libraries` maps each name of a library (its name and its alias) to one.
std::string copyLibrariesDisagree(const std::vector<Record>& tracking, const std::vector<Record>& media,
                                  const std::map<std::string, std::string>& libraries);

// Where jobs in copies puts a job on a copy on a medium ("Storage Policy",
// "Storage Policy Copy", "Job ID", "Media": bar codes parted by blanks,
// commas or line breaks) that the media report does not list under that
// copy ("Storage Policy", "Copy", "Barcode"); a copy the media report
// lists no medium of is left out (the user may not see its library).
std::string jobMediaDisagree(const std::vector<Record>& jobs, const std::vector<Record>& media);

}  // namespace sweep
