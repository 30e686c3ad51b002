// Software packages installed on each client.
#pragma once

#include "Db/RecordFamily.h"

// Describes the installed-package table as an X-macro column list plus a family declaration that
// adds sort order, keys and links to the client and package tables. Text columns come with a size,
// as OpType does, or without one, as MissingPatches does, and the structure string mirrors that as
// s26 against a bare s.
#define SimInstalledPackages_COLUMNS(C) \
    C(id, i)                            \
    C(ClientId, i)                      \
    C(simPackageID, i)                  \
    C(OpTime, t)                        \
    C(OpType, s, 26)                    \
    C(UserID, i)                        \
    C(HighestSP, i)                     \
    C(AdditionalPatches, s)             \
    C(MissingPatches, s)                \
    C(Node, s, 511)                     \
    C(IsActive, i)                      \
    C(SpMinorVersion, i)                \
    C(Baseline, i)                      \
    C(BaselineDeltaSP, s)               \
    C(BaselineDeltaUpdate, s)           \
    C(SPVersionId, i)                   \
    C(UPNumber, i)

// The serial id is the key, while the primary key is the pair ClientId and simPackageID, which is
// also the sort order.
RF_TABLE_FAMILY(SimInstalledPackages, "include/Db/Tbl/simInstalledPackages",
                .object("simInstalledPackages")
                    .schema("SimInstalledPackages")
                    .revisionTag("1.15.276.7")
                    .order("ClientId, simPackageID")
                    .key("id")
                    .serial("id")
                    .primaryKey({"ClientId", "simPackageID"})
                    .foreignKey("APP_client", "ClientId", "id")
                    .foreignKey("simPackage", "simPackageID", "id")
                    .structure("i|i|i|t|s26|i|i|s|s|s511|i|i|i|s|s|i|i|"))
