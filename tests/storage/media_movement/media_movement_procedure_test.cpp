// What the media movement report reads, on copies of the demo database: the
// volume rows of the tracked media (RptGetTmMedia), the body as one XML text
// (RptGetTmMediaXML, through the XML reader) and the tracking engine's
// update of the due movements (CTMEngine stand-in).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "CTMEngine.h"
#include "Db/Proc/RptGetTmMedia.h"
#include "Db/Proc/RptGetTmMediaXML.h"
#include "ReportJob.h"
#include "SprocWrapper.h"
#include "SqliteExec.h"
#include "XmlParse.h"

namespace {

// "mediaId/barcode side-of-volNum flags source>destination" per row.
std::string volumeRows() {
    RptGetTmMedia rec(nullptr);
    std::string out;
    int rc = rec.setValues(776701, 0, 0);
    const RptGetTmMedia_t* r = rec.getDataPtr();
    if (rc == 0)
        rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] {
            out += std::to_string(r->o_mediaId) + "/" + r->o_barCode + " of " + std::to_string(r->o_volNum) + " flags " +
                   std::to_string(r->o_volumeFlags) + " " + r->o_source + ">" + r->o_destination + " [" + r->o_current +
                   "|" + r->o_container + "] " + r->o_library + " " + r->o_SP + "/" + r->o_copy + " policy " +
                   r->o_policy + " job " + std::to_string(r->o_jobId) + " user " + r->o_user + "\n";
        });
    EXPECT_EQ(rc, 0);
    return out;
}

}  // namespace

// The volume rows of a medium together, each with the medium's volume
// count; media ordered by source and destination.
TEST(MediaMovementRecords, VolumeRowsOfAMediumTogether) {
    ReportJobRunner runner("rpt-media-move-rows");
    // A job without a stored selection has no user to show media to.
    EXPECT_EQ(volumeRows(), "");
    execSqlite(runner.databasePath(), "INSERT INTO RptJobSelection (reportJobId, userId) VALUES (776701, 0);");
    EXPECT_EQ(volumeRows(),
              "101/TP0101L6 of 3 flags 2 TapeLib01 (library)>Iron Vault A [In transit|] TapeLib01 Server Plan/Offsite Tape "
              "policy Weekly vaulting job 0 user \n"
              "101/TP0101L6 of 3 flags 2 TapeLib01 (library)>Iron Vault A [In transit|] TapeLib01 Server Plan/Offsite Tape "
              "policy Weekly vaulting job 0 user \n"
              "101/TP0101L6 of 3 flags 7 TapeLib01 (library)>Iron Vault A [In transit|] TapeLib01 Server Plan/Offsite Tape "
              "policy Weekly vaulting job 0 user \n"
              "102/TP0102L6 of 1 flags 2 TapeLib01 (library)>Iron Vault A [Iron Vault A|Box 17] TapeLib01 Server "
              "Plan/Offsite Tape policy Weekly vaulting job 0 user \n"
              "1/TP0001L6 of 1 flags 1 TapeLib01 (library)>Iron Vault B [TapeLib01 (library)|] TapeLib01 Server "
              "Plan/Offsite Tape policy  job 3001014 user \n"
              "2/TP0002L6 of 1 flags 2 TapeLib01 (library)>Iron Vault B [TapeLib01 (library)|] TapeLib01 Server "
              "Plan/Offsite Tape policy Monthly archive job 0 user \n"
              "103/TP0103L6 of 1 flags 4 Iron Vault B>TapeLib01 (library) [Iron Vault B|Box 17] TapeLib01 Server "
              "Plan/Offsite Tape policy  job 0 user admin\n");
}

// The tracking policies a job selects (kind 10 of its selection) choose
// the movements both bodies list; no selected policy, every movement.
TEST(MediaMovementRecords, SelectedTrackingPoliciesChooseTheMedia) {
    ReportJobRunner runner("rpt-media-move-policies");
    const std::string db = runner.databasePath();
    execSqlite(db, "INSERT INTO RptJobSelection (reportJobId, userId) VALUES (776701, 0), (776702, 0);");
    auto barCodes = [] {
        std::string out;
        std::string rows = volumeRows();
        for (size_t at = 0; at < rows.size();) {
            const size_t slash = rows.find('/', at), of = rows.find(" of ", at), end = rows.find('\n', at);
            const std::string code = rows.substr(slash + 1, of - slash - 1);
            if (out.find(code) == std::string::npos) out += (out.empty() ? "" : " ") + code;
            at = end + 1;
        }
        return out;
    };
    auto xmlMedia = [] {
        genRptXMLData<RptGetTmMediaXML, RptGetTmMediaXML_t> reader("MediaMovementRecords");
        EXPECT_EQ(reader.getCursor()->setValues(776702, 0), 0);
        std::string xml, error;
        EXPECT_EQ(reader.getXMLFromCursor(xml, &error), 0) << error;
        return parseXml(xml).childCount("VTMedia");
    };
    const struct {
        const char* policies;  // the job's selected tracking policies
        const char* media;
    } cases[] = {{"", "TP0101L6 TP0102L6 TP0001L6 TP0002L6 TP0103L6"},
                 {"1", "TP0101L6 TP0102L6"},
                 {"2", "TP0002L6"},
                 {"1,2", "TP0101L6 TP0102L6 TP0002L6"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.policies);
        execSqlite(db, "DELETE FROM RptJobSelectionIds WHERE reportJobId IN (776701, 776702);");
        std::string ids = c.policies;
        for (size_t at = 0; !ids.empty();) {
            const size_t comma = ids.find(',', at);
            const std::string id = ids.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
            execSqlite(db, "INSERT INTO RptJobSelectionIds (reportJobId, kind, id) VALUES (776701, 10, " + id +
                               "), (776702, 10, " + id + ");");
            if (comma == std::string::npos) break;
            at = comma + 1;
        }
        const std::string media = barCodes();
        EXPECT_EQ(media, c.media);
        EXPECT_EQ(xmlMedia(), static_cast<size_t>(std::count(media.begin(), media.end(), ' ') + 1));
    }
}

// The engine starts the movements that wait for it, once; a table it cannot
// write is a failure.
TEST(MediaMovementRecords, EngineStartsTheDueMovements) {
    ReportJobRunner runner("rpt-media-move-engine");
    MMDebug log;
    CTMEngine engine(log);
    EXPECT_EQ(engine.UpdateMediaMovement(2, 0), 0);
    const std::string db = runner.databasePath();
    EXPECT_EQ(scalarSqlite(db, "SELECT group_concat(mediaId || '|' || status || '|' || (startTime > 0) || '|' || due, ';') "
                               "FROM (SELECT * FROM RptTmMovement WHERE mediaId IN (1, 103) ORDER BY mediaId);"),
              "1|1|1|0;103|2|0|0");
    execSqlite(db, "ALTER TABLE RptTmMovement RENAME TO RptTmMovementGone;");
    EXPECT_NE(engine.UpdateMediaMovement(2, 0), 0);
}

// The body as one XML text: the table of the style sheet, one element per
// medium with one side element per volume, values escaped.
TEST(MediaMovementRecords, XmlBodyInTheSheetsVocabulary) {
    ReportJobRunner runner("rpt-media-move-xml");
    execSqlite(runner.databasePath(), "UPDATE RptTmLocation SET name = 'Vault \"A\" <east> & co' WHERE id = 2;"
                                      "INSERT INTO RptJobSelection (reportJobId, userId) VALUES (776702, 0);");
    genRptXMLData<RptGetTmMediaXML, RptGetTmMediaXML_t> reader("MediaMovementRecords");
    ASSERT_EQ(reader.getCursor()->setValues(776702, 0), 0);
    std::string xml, error;
    ASSERT_EQ(reader.getXMLFromCursor(xml, &error), 0) << error;
    const XmlParsed p = parseXml(xml);
    EXPECT_EQ(p.errors, 0u) << xml;
    EXPECT_EQ(p.root, "VarnokTrackingTable");
    EXPECT_EQ(p.childCount("QZReportTableTitle"), 1u);
    EXPECT_EQ(p.childCount("VTMedia"), 5u);
    EXPECT_NE(xml.find("<VTMedia barCode=\"TP0101L6\" actionId=\"5001\" library=\"TapeLib01\" policy=\"Weekly vaulting\" "
                       "policyId=\"1\" jobId=\"0\" dueback=\"1798761600\" duebackTime=\"2027-01-01 00:00:00\" "
                       "current=\"In transit\" container=\"\" source=\"TapeLib01 (library)\" "
                       "destination=\"Vault &quot;A&quot; &lt;east&gt; &amp; co\""),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("<VTMediaSide status=\"2\"/><VTMediaSide status=\"2\"/><VTMediaSide status=\"7\"/></VTMedia>"),
              std::string::npos);
}
