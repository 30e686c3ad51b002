/*
 * Answers the RecipientDirectory reads from the management database. Each method sets up a record
 * with its where clause and bound values, lets a shared helper read one row or walk them all, and
 * copies the columns into the plain row structs. The helpers also turn the layer's codes into ROW,
 * NO_ROW or an error code with its text. One instance without data members serves all callers, so
 * nothing is carried from one read to the next.
 */
#include "report/delivery/RecipientDirectory.h"

#include "DBtable.h"
#include "Db/Tbl/UMDSProviders.h"
#include "Db/Tbl/UMDSgroups.h"
#include "Db/Tbl/UMGroups.h"
#include "Db/Tbl/UMUsers.h"
#include "rptConfigRecords.h"

namespace {

// Reads of the management database.  Every record is built on the stack
// without a transaction and reads with isolation type 4.
class DatabaseRecipientDirectory : public RecipientDirectory {
public:
    int userById(uint32_t id, RcpUserRow& row, std::string& error) override {
        UMUsers rec(nullptr);
        rec.setIsolationType(4);
        rec.setWhere("id=?");
        rec.setWhereValues({DBBindValue::ofInt(id)});
        int rc = rec.getOneRow(rec.getDataPtr(), true, -1, 0);
        // Filled on success only; after NO_ROW or an error the caller's row keeps what it held
        // before.
        if (rc == 0) row = userRow(*rec.getDataPtr());
        return result(rec, rc, error);
    }

    int usersById(uint32_t id, std::vector<RcpUserRow>& rows, std::string& error) override {
        UMUsers rec(nullptr);
        rec.setIsolationType(4);
        rec.setWhere("id=?");
        rec.setWhereValues({DBBindValue::ofInt(id)});
        return walkUsers(rec, rows, error);
    }

    int usersOfGroup(uint32_t groupId, std::vector<RcpUserRow>& rows, std::string& error) override {
        UMUsers rec(nullptr);
        rec.setIsolationType(4);
        rec.setWhere(
            "id in (select userId from UMUserGroup where groupId=? )\t\t\t\t\t\t\t\tOR id in ( select "
            "userid from UMDSUserGroup where groupId in \t\t\t\t\t\t\t\t\t\t\t(select umDSGroupId  from  "
            "UMDSGroupMaps UGM WITH (NOLOCK)\tINNER JOIN UMDSgroups UG WITH(NOLOCK) ON UG.id = "
            "UGM.umDSgroupId and UGM.umgroupId = ? and UG.email = ''))");
        // The clause has two placeholders, one for direct members and one for members by way of
        // mapped external groups, and both take the same group id.
        rec.setWhereValues({DBBindValue::ofInt(groupId), DBBindValue::ofInt(groupId)});
        return walkUsers(rec, rows, error);
    }

    int mailableGroup(uint32_t id, bool& mailable, std::string& name, std::string& error) override {
        const int rc = rptcfg::isGroupMailable(id, mailable, name);
        if (rc == 0) return ROW;
        if (rc == DB_NO_DATA) return NO_ROW;
        // The helper returns a bare code and no record is at hand here, so the text is made from
        // the code alone instead of through getErrorStr.
        error = DBtable::errorCodeText(rc);
        return rc;
    }

    int groupById(uint32_t id, RcpGroupRow& row, std::string& error) override {
        UMGroups rec(nullptr);
        rec.setIsolationType(4);
        rec.setWhere("id=?");
        rec.setWhereValues({DBBindValue::ofInt(id)});
        return readGroup(rec, row, error);
    }

    int extGroupById(uint32_t id, RcpExtGroupRow& row, std::string& error) override {
        UMDSgroups rec(nullptr);
        rec.setIsolationType(4);
        rec.setWhere("id=?");
        rec.setWhereValues({DBBindValue::ofInt(id)});
        int rc = rec.getOneRow(rec.getDataPtr(), false, -1, 0);
        if (rc == 0) row = extRow(*rec.getDataPtr());
        return result(rec, rc, error);
    }

    int mappedExtGroups(uint32_t groupId, std::vector<RcpExtGroupRow>& rows, std::string& error) override {
        UMDSgroups rec(nullptr);
        rec.setIsolationType(4);
        // "<>" as one operator: with a blank between "<" and ">" neither
        // dialect parses the clause and the mapped groups were lost.
        rec.setWhere(
            "id in (select UG.id from UMDSGroupMaps UGM WITH (NOLOCK)  INNER JOIN UMDSgroups UG "
            "WITH(NOLOCK) \t\t\t\tON UG.id = UGM.umDSgroupId and UGM.umgroupId = ? and UG.enabled <> 0 "
            "AND email <> '')");
        rec.setWhereValues({DBBindValue::ofInt(groupId)});
        // Rows are appended and the vector is not cleared first. NO_ROW is decided by
        // rows.empty(), so the caller has to pass an empty vector to get it.
        int rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] { rows.push_back(extRow(*rec.getDataPtr())); });
        return walkResult(rec, rc, rows.empty(), error);
    }

    int providerOfUser(uint32_t userId, RcpProviderRow& row, std::string& error) override {
        UMDSProviders rec(nullptr);
        rec.setIsolationType(4);
        // When the user does not exist or has no provider id, the inner select gives NULL, the
        // comparison matches nothing and the read ends as NO_ROW.
        rec.setWhere("id = (select umDSproviderId from UMUsers where id = ?)");
        rec.setWhereValues({DBBindValue::ofInt(userId)});
        return readProvider(rec, row, error);
    }

    int providerOfGroup(uint32_t groupId, RcpProviderRow& row, std::string& error) override {
        UMDSProviders rec(nullptr);
        rec.setIsolationType(4);
        // Works as in providerOfUser: a group that does not exist or has no provider id ends as
        // NO_ROW.
        rec.setWhere("id = (select umdsProviderId from UMGroups where id = ?)");
        rec.setWhereValues({DBBindValue::ofInt(groupId)});
        return readProvider(rec, row, error);
    }

private:
    // Returns a separate copy, because the caller reads it from the record's own buffer, which a
    // walk uses again for each row.
    static RcpUserRow userRow(const UMUsers_t& r) {
        RcpUserRow row;
        row.id = r.id;
        row.login = r.login;
        row.email = r.email;
        row.enabled = r.enabled;
        row.flags = r.flags;
        return row;
    }

    static RcpExtGroupRow extRow(const UMDSgroups_t& r) {
        RcpExtGroupRow row;
        row.id = r.id;
        row.name = r.name;
        row.email = r.email;
        row.enabled = r.enabled;
        return row;
    }

    // Ends a one-row read. The error text comes from the record that failed, so this has to run
    // while that record still exists.
    static int result(DBtable& rec, int rc, std::string& error) {
        if (rc == 0) return ROW;
        if (rc == DB_NO_DATA) return NO_ROW;
        error = rec.getErrorStr(rc);
        return rc;
    }

    // rc: the result of forEachRow.
    static int walkResult(DBtable& rec, int rc, bool none, std::string& error) {
        // A walk over no rows also ends with 0, so the code alone cannot tell an empty result;
        // none supplies that.
        if (rc == 0) return none ? NO_ROW : ROW;
        error = rec.getErrorStr(rc);
        return rc;
    }

    static int walkUsers(UMUsers& rec, std::vector<RcpUserRow>& rows, std::string& error) {
        int rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] { rows.push_back(userRow(*rec.getDataPtr())); });
        // Runs after the walk, so that rows.empty() sees its result. Rows read before a failure
        // stay in the vector beside the error code.
        return walkResult(rec, rc, rows.empty(), error);
    }

    static int readGroup(UMGroups& rec, RcpGroupRow& row, std::string& error) {
        int rc = rec.getOneRow(rec.getDataPtr(), true, -1, 0);
        // As in userById, the caller's row is changed only when a row was read; result then maps
        // the code.
        if (rc == 0) {
            row.id = rec.getDataPtr()->id;
            row.name = rec.getDataPtr()->name;
            row.groupFlags = rec.getDataPtr()->groupFlags;
        }
        return result(rec, rc, error);
    }

    static int readProvider(UMDSProviders& rec, RcpProviderRow& row, std::string& error) {
        int rc = rec.getOneRow(rec.getDataPtr(), false, -1, 0);
        if (rc == 0) {
            row.id = rec.getDataPtr()->id;
            row.enabled = rec.getDataPtr()->enabled;
        }
        return result(rec, rc, error);
    }
};

}  // namespace

RecipientDirectory& databaseRecipientDirectory() {
    // Created on the first call, which C++ guards against threads arriving together, and kept
    // until the program ends, so callers may hold the reference.
    static DatabaseRecipientDirectory directory;
    return directory;
}
