#include "report/delivery/RecipientDirectory.h"

namespace {

// Reads the management database.  Until the user and group record families
// are in place every read answers with a database error, which the checks
// and the mail channel treat on their safe side (skip the recipient).
class DatabaseRecipientDirectory : public RecipientDirectory {
public:
    int userById(uint32_t, RcpUserRow&, std::string& e) override { return fail(e); }
    int usersById(uint32_t, std::vector<RcpUserRow>&, std::string& e) override { return fail(e); }
    int usersOfGroup(uint32_t, std::vector<RcpUserRow>&, std::string& e) override { return fail(e); }
    int usableGroupById(uint32_t, RcpGroupRow&, std::string& e) override { return fail(e); }
    int groupById(uint32_t, RcpGroupRow&, std::string& e) override { return fail(e); }
    int extGroupById(uint32_t, RcpExtGroupRow&, std::string& e) override { return fail(e); }
    int mappedExtGroups(uint32_t, std::vector<RcpExtGroupRow>&, std::string& e) override { return fail(e); }
    int providerOfUser(uint32_t, RcpProviderRow&, std::string& e) override { return fail(e); }
    int providerOfGroup(uint32_t, RcpProviderRow&, std::string& e) override { return fail(e); }

private:
    static int fail(std::string& error) {
        error = "The user and group tables are not available";
        return -1;
    }
};

}  // namespace

RecipientDirectory& databaseRecipientDirectory() {
    static DatabaseRecipientDirectory directory;
    return directory;
}
