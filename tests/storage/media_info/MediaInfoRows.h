// Rows of RptGetMediaList for tests, as one SQLite SELECT each: every
// column 0 (numbers) or '' (texts) unless given.
//
//   BodyOverride body(db, "RptGetMediaList",
//       mediarows::opening(50, {{"o_isMag", "5"}}) + " UNION ALL " +
//       mediarows::row({{"o_mediaId", "7"}, {"o_barCode", "'T7'"}, {"o_volNum", "1"}}) + ";");
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BodyOverride.h"

namespace mediarows {

using Values = std::vector<std::pair<std::string, std::string>>;

// One row; values are SQL literals ("7", "'T7'").
std::string row(const Values& values);
// The opening summary row (o_type 2) counting `all` media (o_loc) with the
// given counts.
std::string opening(int all, Values counts = {});
// The volume rows of one medium in a tape library: `volumes` rows sharing
// o_mediaId and o_volNum, side by side; `values` apply to every row.
std::string medium(int mediaId, const std::string& barCode, int volumes, const Values& values = {});
// Rows joined into one body.
std::string body(const std::vector<std::string>& rows);
// A body of no rows with the given number of columns.
std::string noRows(int columns);

// The sections around the media table left without rows in a database (the
// duplicate bar codes, the reconciliation tables) while it lives, so that a
// test sees the summary and media tables alone.
struct MediaTableOnly {
    explicit MediaTableOnly(const std::string& dbPath);
    std::vector<std::unique_ptr<BodyOverride>> bodies;
};

}  // namespace mediarows
