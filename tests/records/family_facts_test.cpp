// Facts of the configuration families where names, keys and letters differ
// from the obvious: object name against schema name and label, serial and
// primary-key columns, time columns carried as 64-bit, foreign keys.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Db/Proc/EvGetEventMsgText.h"
#include "Db/Proc/sec_getUserCredsByType.h"
#include "Db/Tbl/APP_AdvanceSettings.h"
#include "Db/Tbl/APP_Client.h"
#include "Db/Tbl/APP_ClientGroupAssoc.h"
#include "Db/Tbl/APP_ClientProp.h"
#include "Db/Tbl/APP_HiveCell.h"
#include "Db/Tbl/APP_iDAType.h"
#include "Db/Tbl/JMJobOptions.h"
#include "Db/Tbl/MMLibrary.h"
#include "Db/Tbl/QZGlobalParam.h"
#include "Db/Tbl/UMUsers.h"
#include "Db/Tbl/archGroup.h"
#include "Db/Tbl/archGroupCopy.h"
#include "Db/Tbl/evMsg.h"
#include "Db/Tbl/simInstalledPackages.h"

namespace {

// One row of expectations for a record class. The tests fill it by position, so the order of the
// fields matters. Object name and schema name are separate because they can differ in case, as in
// simInstalledPackages against SimInstalledPackages.
struct Facts {
    const char* tableName;   // DBtable object name
    const char* schemaName;  // getTableName of the schema
    const char* label;
    // Zero is a real column number here, so rows without a serial column expect -1.
    int serial;
    // An empty string is still compared; unlike structDef, this field has no value that skips the
    // check.
    const char* primaryWhere;
    const char* structDef;  // only checked when not null
};

// Builds an X from a null pointer and compares its names, label and schema with one row. X needs a
// constructor that accepts nullptr.
template <class X>
void expectFacts(const Facts& f) {
    // All rows fail on the same lines below, so the label in the trace tells which row it was.
    SCOPED_TRACE(f.label);
    X rec(nullptr);
    // Compares characters; EXPECT_EQ on two char pointers would compare addresses.
    EXPECT_STREQ(rec.getTableName(), f.tableName);
    EXPECT_EQ(rec.getLabel(), f.label);
    // The lines below dereference the schema. A failed ASSERT leaves only this call, so the caller
    // still goes on to the next row.
    ASSERT_NE(rec.getSchema(), nullptr);
    EXPECT_EQ(rec.getSchema()->getTableName(), f.schemaName);
    EXPECT_EQ(rec.getSchema()->getSerialColNum(), f.serial);
    EXPECT_EQ(rec.getSchema()->getPrimaryWhere(), f.primaryWhere);
    if (f.structDef) {
        EXPECT_EQ(rec.getSchema()->getStructDef(), f.structDef);
    }
}

TEST(ConfigFamilies, NamesKeysAndLetters) {
    expectFacts<QZGlobalParam>({"QZGlobalParam", "QZGlobalParam", "Table QZGlobalParam", 0, "", "i|s129|s|b|b|"});
    expectFacts<APP_AdvanceSettings>(
        {"APP_AdvanceSettings", "APP_AdvanceSettings", "Table APP_AdvanceSettings", 0, "id = ?", nullptr});
    // The serial column is counted from zero: 6 is the last of the seven entries in the layout
    // string.
    expectFacts<JMJobOptions>({"JMJobOptions", "JMJobOptions", "Table JMJobOptions", 6, "", "i|i|i|s65|b|s|i|"});
    expectFacts<APP_Client>({"APP_Client", "APP_Client", "Table APP_Client", 0, "id = ?",
                             "i|s511|i|s511|s511|b|b|i|b|s511|s|s511|i|i|i|i|i|i|i|b|i|s65|i|s511|"});
    expectFacts<APP_ClientProp>({"APP_ClientProp", "APP_ClientProp", "Table APP_ClientProp", 0, "", nullptr});
    expectFacts<APP_ClientGroupAssoc>(
        {"APP_ClientGroupAssoc", "APP_ClientGroupAssoc", "Table APP_ClientGroupAssoc", -1, "", "i|i|"});
    expectFacts<APP_HiveCell>({"APP_HiveCell", "APP_HiveCell", "Table APP_HiveCell", 0, "id = ?", nullptr});
    expectFacts<APP_iDAType>({"APP_iDAType", "APP_iDAType", "Table APP_iDAType", -1, "type = ?", nullptr});
    expectFacts<SimInstalledPackages>({"simInstalledPackages", "SimInstalledPackages", "Table SimInstalledPackages", 0,
                                       "ClientId = ?AND simPackageID = ?", "i|i|i|t|s26|i|i|s|s|s511|i|i|i|s|s|i|i|"});
    expectFacts<UMUsers>({"UMUsers", "UMUsers", "Table UMUsers", 0, "id = ?", nullptr});
    expectFacts<Sec_getUserCredsByType>(
        {"sec_getUserCredsByType", "Sec_getUserCredsByType", "Procedure Sec_getUserCredsByType", -1, "", nullptr});
    expectFacts<EvMsg>({"evMsg", "EvMsg", "Table EvMsg", -1, "", nullptr});
    // The layout has two entries although setValues of this record takes three inputs, so it does
    // not list the inputs.
    expectFacts<EvGetEventMsgText>(
        {"EvGetEventMsgText", "EvGetEventMsgText", "Procedure EvGetEventMsgText", -1, "", "i|s8001|"});
    expectFacts<MMLibrary>(
        {"MMLibrary", "MMLibrary", "Table MMLibrary", 0, "LibraryId = ?",
         "i|s129|u513|i|i|i|i|i|b|i|i|s17|s33|s33|s33|s65|i|i|b|i|i|s34|s257|i|i|i|i|i|i|i|i|i|i|i|i|"
         "b|b|b|i|i|b|i|i|i|s257|u|b|b|b|i|i|i|i|i|i|i|i|i|i|i|s|i|i|"});
    expectFacts<ArchGroup>({"archGroup", "ArchGroup", "Table ArchGroup", 0, "id = ?", nullptr});
    expectFacts<ArchGroupCopy>({"archGroupCopy", "ArchGroupCopy", "Table ArchGroupCopy", 0, "id = ?", nullptr});
}

TEST(ConfigFamilies, ForeignKeysNameTheirTablesAsDeclared) {
    SimInstalledPackages packages(nullptr);
    // The cast is unchecked and relies on the schema really being a YVDBFamilySchema. The map
    // leads from referenced table to own column to referenced column.
    auto fk = static_cast<YVDBFamilySchema*>(packages.getSchema())->getForeignKeyMap();
    // Checked before the first lookup, since operator[] on a map adds a missing key.
    ASSERT_EQ(fk.count("APP_client"), 1u);  // lower-case c, as declared
    EXPECT_EQ(fk["APP_client"]["ClientId"], "id");
    EXPECT_EQ(fk["simPackage"]["simPackageID"], "id");

    APP_HiveCell cells(nullptr);
    fk = static_cast<YVDBFamilySchema*>(cells.getSchema())->getForeignKeyMap();
    EXPECT_EQ(fk["APP_HiveCell"]["parentId"], "id");  // the table refers to itself

    ArchGroupCopy copies(nullptr);
    fk = static_cast<YVDBFamilySchema*>(copies.getSchema())->getForeignKeyMap();
    // The size has to be read before the lookup below, which could add an entry.
    EXPECT_EQ(fk.size(), 3u);
    EXPECT_EQ(fk["archGroup"]["archGroupId"], "id");
}

TEST(ConfigFamilies, ProcedureInputsInTheOldLayer) {
    const bool saved = DBtable::b_newDBBase;
    // The flag is shared by all records, so both are built, filled and destroyed inside their
    // blocks while it is off. Only the copied strings outlive them.
    DBtable::b_newDBBase = false;
    std::string creds, text;
    {
        Sec_getUserCredsByType rec(nullptr);
        rec.setValues(-1, 7);
        creds = rec.getArgumentText();
    }
    {
        EvGetEventMsgText rec(nullptr);
        rec.setValues(12, 1033, 2);
        text = rec.getArgumentText();
    }
    DBtable::b_newDBBase = saved;
    // Arguments appear in setValues order, joined by commas without spaces, and a negative number
    // keeps its sign.
    EXPECT_EQ(creds, "-1,7");
    EXPECT_EQ(text, "12,1033,2");
}

}  // namespace
