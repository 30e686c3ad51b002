// Virtual-machine allocation policies of the domain: a name, the virtual
// data centre the policy belongs to and its owner.
#pragma once

#include "Db/RecordFamily.h"

// Describes allocation policies, each tied to an owner and a virtual data centre by id.
// description and vxml are text without a size, while name is bounded at 513.
#define App_VmAllocationPolicy_COLUMNS(C) \
    C(id, i)                              \
    C(name, s, 513)                       \
    C(vDataCenterId, i)                   \
    C(description, s)                     \
    C(vxml, s)                            \
    C(ownerId, i)                         \
    C(created, x)                         \
    C(modified, x)                        \
    C(alive, i)                           \
    C(flags, i)

// ownerId refers to UMUsers and vDataCenterId to App_VMDataCenter. The two unsized texts show up
// as s|s| between the i of vDataCenterId and the i of ownerId.
RF_TABLE_FAMILY(App_VmAllocationPolicy, "include/Db/Tbl/App_VmAllocationPolicy",
                .object("App_VmAllocationPolicy")
                    .revisionTag("1.5.50.1")
                    .order("id")
                    .key("id")
                    .serial("id")
                    .primaryKey({"id"})
                    .foreignKey("UMUsers", "ownerId", "id")
                    .foreignKey("App_VMDataCenter", "vDataCenterId", "id")
                    .structure("i|s513|i|s|s|i|x|x|i|i|"))
