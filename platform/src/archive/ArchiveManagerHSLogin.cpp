// Archive manager client: the storage-manager logins of the control hosts
// (see ArchiveManagerHS.h).
#include <cstddef>
#include <string>

#include "../PlatformQuery.h"
#include "ArchiveManagerHS.h"
#include "DBtable.h"
#include "YVPassword.h"

using platformdb::OwnedText;
using platformdb::TableQuery;

// Looks the login up by control host id alone. A database error comes back as its own code, a
// missing row as kNoDfmLogin and a failed decryption as kDfmPasswordUnreadable; after any of them
// the three texts are empty.
int ArchiveManagerHS::getDFMServerLogin(int /*first*/, int /*second*/, int controlHostId, std::string& server,
                                        std::string& user, std::string& password, DBtran* /*transaction*/) {
    // Wiped first, because clear() only sets the length to zero and leaves the old characters in
    // the buffer.
    YVSecureWipe(password);
    password.clear();
    server.clear();
    user.clear();
    struct Row {
        OwnedText server, user, stored;
    } row;
    static const DBColumnDesc cols[] = {{"serverName", 's', 0, offsetof(Row, server)},
                                       {"userName", 's', 0, offsetof(Row, user)},
                                       {"password", 's', 0, offsetof(Row, stored)}};
    TableQuery q("RptMdDfmLogin", "serverName, userName, password", cols, 3, &row);
    q.setWhere("controlHostId = ?");
    q.setWhereValues({DBBindValue::ofInt(controlHostId)});
    bool found = false;
    std::string stored;
    // The values are copied out inside the callback. A non-zero rc wins over a row already seen,
    // hence the clearing below.
    const int rc = platformdb::forEachRow(q, &row, [&] {
        found = true;
        server = row.server.str();
        user = row.user.str();
        stored = row.stored.str();
        return false;  // one login a control host
    });
    if (rc != 0 || !found) {
        server.clear();
        user.clear();
        return rc != 0 ? rc : kNoDfmLogin;
    }
    // Decrypted only into the caller's text; the stored form is wiped too.
    YVSecureText clear;
    // An empty stored password is not an error: decryption is skipped and the caller gets an empty
    // password with 0.
    const bool ok = stored.empty() || YVPassword::decrypt(stored, clear);
    YVSecureWipe(stored);
    if (!ok) {
        server.clear();
        user.clear();
        return kDfmPasswordUnreadable;
    }
    password.assign(clear.str());
    return 0;
}
