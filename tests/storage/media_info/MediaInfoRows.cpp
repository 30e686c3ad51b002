/*
 * Builds SQLite SELECT text for use as procedure bodies in tests. row() turns name and literal
 * pairs into one SELECT, and opening() and medium() fill in their pairs and go through it. These
 * pieces carry no semicolon, so they can be chained with UNION ALL until body() ends the
 * statement.
 */
#include "MediaInfoRows.h"

#include <map>

#include "Db/Proc/RptGetMediaList.h"

namespace mediarows {

std::string row(const Values& values) {
    // A name that matches no column is ignored without an error, so a misspelt one leaves its
    // column at the default.
    std::map<std::string, std::string> given(values.begin(), values.end());
    std::string sql = "SELECT ";
    const DBColumnDesc* columns = RptGetMediaList_t::columns();
    for (int i = 0; i < RptGetMediaList_t::kColumns; ++i) {
        const std::string name = columns[i].name;
        const auto it = given.find(name);
        const bool text = columns[i].letter == 's' || columns[i].letter == 'u';
        // Each column is written in the order of columns(), because UNION ALL matches rows by
        // position, not by name.
        sql += (i ? ", " : "") + (it != given.end() ? it->second : (text ? std::string("''") : std::string("0")));
    }
    return sql;
}

// Leave o_type and o_loc out of counts: row() keeps just one entry per name.
std::string opening(int all, Values counts) {
    counts.emplace_back("o_type", "2");
    counts.emplace_back("o_loc", std::to_string(all));
    return row(counts);
}

std::string medium(int mediaId, const std::string& barCode, int volumes, const Values& values) {
    std::string out;
    for (int side = 1; side <= volumes; ++side) {
        Values v = {{"o_mediaId", std::to_string(mediaId)},
                    {"o_barCode", "'" + barCode + "'"},
                    {"o_volNum", std::to_string(volumes)},
                    {"o_volumeId", std::to_string(mediaId * 10 + side)},
                    {"o_libId", "1"},
                    {"o_library", "'TapeLib01'"},
                    {"o_loc", "1"},
                    {"o_mediaStatus", "3"},
                    {"o_volumeFlags", "1"},
                    {"o_mediaGroupId", "1"}};
        for (const auto& p : values) {
            bool replaced = false;
            for (auto& q : v)
                if (q.first == p.first) {
                    // Overwrites the default in place, as a second entry of the same name could be
                    // dropped by row().
                    q.second = p.second;
                    replaced = true;
                }
            if (!replaced) v.push_back(p);
        }
        out += (side > 1 ? " UNION ALL " : "") + row(v);
    }
    return out;
}

std::string body(const std::vector<std::string>& rows) {
    std::string out;
    for (const std::string& r : rows) out += (out.empty() ? "" : " UNION ALL ") + r;
    return out + ";";
}

std::string noRows(int columns) {
    std::string out = "SELECT 0";
    // Starts at 1 because the first column is already in the text: 3 gives "SELECT 0, 0, 0 WHERE
    // 0;".
    for (int i = 1; i < columns; ++i) out += ", 0";
    return out + " WHERE 0;";
}

MediaTableOnly::MediaTableOnly(const std::string& dbPath) {
    const std::pair<const char*, int> quiet[] = {{"rptDuplicateBarcodes", 3},
                                                 {"RptMagReconGetOrphanJob", 13},
                                                 {"RptMagReconGetDanglingVol", 15},
                                                 {"RptMagReconGetPrunedVol", 15}};
    for (const auto& q : quiet) bodies.emplace_back(new BodyOverride(dbPath, q.first, noRows(q.second)));
}

}  // namespace mediarows
