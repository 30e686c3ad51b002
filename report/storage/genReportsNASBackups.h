// The NAS backup report (report type 7770): the archive files of NAS client
// backups that the job's user may see, one row per archive file with its
// storage policy, copy, client, name, backup time and level, and where its
// chunks lie (the bar code of each chunk's medium and its file marker, in
// chunk order).  The rows of one storage policy copy form a group; in HTML
// an empty row separates consecutive groups (the copy name decides, compared
// byte by byte; an empty name starts no group).
//
// The rows come from RptNASClients, the chunks of each archive file from
// the cursor batch GetVolumeAndFileMarkerForArchFile, the bar codes from the
// media-management lookup YVMMDBInfoForRpt::getMediaBarCodeByVolumeId.
#pragma once

#include <cstdint>
#include <string>

#include "genReportBase.h"

struct RptNASClients_t;

class genReportsNASBackups : public genReportBase {
public:
    // Its rows follow the rights of the report job's user: the entities the user may see.
    bool rowsFollowUserRights() const override { return true; }
    explicit genReportsNASBackups(unsigned long long jobId);
    ~genReportsNASBackups() override;

    // Returns 0 rows written; 2 no archive file (the no-data message, no
    // table, no notes); 3 the procedure failed, or a chunk or bar-code lookup
    // met a database error (the report holds what could be read); 1 the job
    // id does not fit the procedure's 32-bit input.
    int32_t generateReport() override;
    int generateData();
    // The bar-code and file-marker cells of an archive file's row: the
    // entries of one chunk at the same place in both, each followed by
    // "<BR>" in HTML, joined by "; " in delimited text; a chunk without bar
    // code has "&nbsp;" in HTML and an empty entry in text.
    void getBarCodeNFileMark(int archFileId, int hiveCellId);

private:
    // The policy cell of an archive file's row: the name the procedure
    // gives, else nameCell of the archive file's policy (archFile): hidden
    // where the job's user may not see it, not available where it has none;
    // a policy that cannot be read reads hidden, `answered` then false (the
    // report ends with 3).
    std::string policyText(const RptNASClients_t& row, bool& answered);
    // The option text of the log lines: the job id and the format code.
    std::string optionText() const;
};
