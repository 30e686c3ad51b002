// Where the delivery channels read console users, user groups, external
// (directory) groups and directory providers.
//
// Each read answers like the database layer's fetch: 0 when the row (or
// rows) were read, 100 when there is no row, any other value for a database
// error, with its text in error.  A walk that fails part way returns the
// rows read before the failure together with the error code.
//
// The installed directory reads the management database (the record
// families UMUsers, UMGroups, UMDSgroups, UMDSProviders); tests install
// their own with RecipientDirectory::install.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RcpUserRow {
    int32_t id = 0;
    std::string login;
    std::string email;
    int32_t enabled = 0;  // 0 = disabled
    int32_t flags = 0;    // bit 4 (value 4) = hidden
};

struct RcpGroupRow {
    int32_t id = 0;
    std::string name;
    int32_t groupFlags = 0;
};

struct RcpExtGroupRow {
    int32_t id = 0;
    std::string name;
    std::string email;
    int32_t enabled = 0;
};

struct RcpProviderRow {
    int32_t id = 0;
    int32_t enabled = 0;
};

class RecipientDirectory {
public:
    enum { ROW = 0, NO_ROW = 100 };
    virtual ~RecipientDirectory();

    // UMUsers "id=%d", one row.
    virtual int userById(uint32_t id, RcpUserRow& row, std::string& error) = 0;
    // UMUsers "id=%d", every row.
    virtual int usersById(uint32_t id, std::vector<RcpUserRow>& rows, std::string& error) = 0;
    // UMUsers of a user group: direct members and members of mapped external
    // groups that have no address of their own.
    virtual int usersOfGroup(uint32_t groupId, std::vector<RcpUserRow>& rows, std::string& error) = 0;
    // Whether mail may go to a user group (bit 1 of groupFlags set, bit 2
    // clear): ROW with mailable and the group's name either way, NO_ROW when
    // there is no such group.
    virtual int mailableGroup(uint32_t id, bool& mailable, std::string& name, std::string& error) = 0;
    // UMGroups "id=%d".
    virtual int groupById(uint32_t id, RcpGroupRow& row, std::string& error) = 0;
    // UMDSgroups "id=%d".
    virtual int extGroupById(uint32_t id, RcpExtGroupRow& row, std::string& error) = 0;
    // UMDSgroups mapped to a user group, enabled and with an address.
    virtual int mappedExtGroups(uint32_t groupId, std::vector<RcpExtGroupRow>& rows, std::string& error) = 0;
    // UMDSProviders of a user / of a user group.
    virtual int providerOfUser(uint32_t userId, RcpProviderRow& row, std::string& error) = 0;
    virtual int providerOfGroup(uint32_t groupId, RcpProviderRow& row, std::string& error) = 0;

    // The directory in use: the installed one, else the database directory.
    static RecipientDirectory& current();
    // Installs a directory (null: back to the database); the caller keeps
    // ownership and uninstalls it before destroying it.
    static void install(RecipientDirectory* directory);
};

// The database directory (RecipientDirectoryDb.cpp).
RecipientDirectory& databaseRecipientDirectory();
