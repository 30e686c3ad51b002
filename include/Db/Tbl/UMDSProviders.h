// Directory providers: the domains that users and groups come from.  The
// provider's own credentials are carried, never logged; only enabled is read.
#pragma once

#include "Db/RecordFamily.h"

// Lays out a directory provider row for the record family declared below, from its names and flags
// to its login data. password and trustedHostPW stand in the list like ordinary columns, so code
// that prints a provider has to pick its fields by name instead of walking the whole row.
#define UMDSProviders_COLUMNS(C) \
    C(id, i)                     \
    C(domainName, s, 511)        \
    C(hostName, s, 8001)         \
    C(description, s, 6145)      \
    C(login, s, 511)             \
    C(password, s, 801)          \
    C(trustedHostUser, s, 511)   \
    C(trustedHostPW, s, 801)     \
    C(flags, i)                  \
    C(enabled, i)                \
    C(serviceType, i)            \
    C(modified, x)               \
    C(dnsRoot, s, 511)           \
    C(dnsRootStatus, i)          \
    C(useSecureLdap, i)          \
    C(origHCId, i)               \
    C(GUID, s, 65)               \
    C(port, i)                   \
    C(resourceId, i)             \
    C(checkTime, x)              \
    C(ownerId, i)                \
    C(ownerCompany, i)

// Entries match the list by position: s8001 belongs to hostName and s6145 to description, so
// swapping two columns above means swapping their entries here too.
RF_TABLE_FAMILY(UMDSProviders, "include/Db/Tbl/UMDSProviders",
                .object("UMDSProviders")
                    .revisionTag("1.37.2.7")
                    .order("id")
                    .key("id")
                    .serial("id")
                    .primaryKey({"id"})
                    .structure("i|s511|s8001|s6145|s511|s801|s511|s801|i|i|i|x|s511|i|i|i|s65|i|i|x|i|i|"))
