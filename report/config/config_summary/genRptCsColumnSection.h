// The plain column-table sections of the configuration summary (registry
// keys, pre/post commands, data-loss prevention): one family's rows in one
// table of the column-table walker, titled at the first row.
#pragma once

#include <cstdint>
#include <string>

#include "EvDebug.h"
#include "YvText.h"
#include "genReportsStorageAssociation.h"
#include "rptColumnTable.h"

namespace cstable {

// The colour of the data rows.
constexpr const char* kDataColour = "#CCFFCC";

// A value shown in a cell is cut to 2,047 bytes, never inside a character;
// null is the empty value.
inline RptCell cutValue(const char* text) {
    std::string value = text ? text : "";
    platform::utf8Cut(value, 2047);
    return RptCell::value(std::move(value));
}

// Reads the rows of `rec` (when `rc`, the outcome of setting its inputs, is
// 0) into `table`, titled at the first row written, each row that `keep`
// takes in `colour`; every row is then handed to `after`; closes the
// table.  The read's outcome.
template <class Record, class Row, class After, class Keep>
int readRowsIntoTable(RptColumnTable<genReportsStorageAssociation, Row>& table, Record& rec, int rc, uint32_t titleId,
                      const char* colour, After after, Keep keep) {
    if (rc == 0) {
        Row* row = rec.getDataPtr();
        rc = yvdbrow::forEachRow(rec, row, [&] {
            if (keep(*row)) {
                if (table.rowsWritten() == 0) table.writeHeaderWithTitle(titleId);
                table.writeRow(*row, colour);
            }
            after(*row);
        });
    }
    table.end();
    return rc;
}

template <class Record, class Row, class After>
int readRowsIntoTable(RptColumnTable<genReportsStorageAssociation, Row>& table, Record& rec, int rc, uint32_t titleId,
                      const char* colour, After after) {
    return readRowsIntoTable(table, rec, rc, titleId, colour, after, [](const Row&) { return true; });
}

// Writes the section: `bind` sets the record's inputs from the job id.  No
// row: nothing is written, 2.  A failed read: the rows read stay, the
// table is closed, the error is logged under `fn`, 3.
template <class Record, class Row, size_t N, class Bind>
int writeColumnSection(genReportsStorageAssociation& report, const char* fn, const char* family, uint32_t titleId,
                       const RptColumn<genReportsStorageAssociation, Row> (&columns)[N], Bind bind) {
    int jobId = 0;
    if (!report.selectionJobId(fn, family, jobId)) return GEN_REP_FAILURE;
    Record rec(nullptr);
    RptColumnTable<genReportsStorageAssociation, Row> table(report, columns);
    const int rc = readRowsIntoTable(table, rec, bind(rec, jobId), titleId, kDataColour, [](const Row&) {});
    if (rc != 0) {
        EvDebug().error(fn, "Error fetching info from %s. Error [%s]", family, rec.getErrorStr(rc));
        return GEN_REP_DB_ERROR;
    }
    if (table.rowsWritten() == 0) return GEN_REP_NO_DATA;
    return table.status();
}

}  // namespace cstable
