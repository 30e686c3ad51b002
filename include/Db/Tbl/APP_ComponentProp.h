// Typed properties of platform components.  For a content-index engine node
// (componentId: the node's client id): property 1025 holds the engine's
// configuration text (XML) in stringVal, 1027 and 1028 (componentType 3)
// the two JVM memory values in longVal.  The current value has modified 0.
#pragma once

#include "Db/RecordFamily.h"

#define APP_ComponentProp_COLUMNS(C) \
    C(id, i)                         \
    C(componentType, i)              \
    C(componentId, i)                \
    C(propertyTypeId, i)             \
    C(dataType, i)                   \
    C(longVal, i)                    \
    C(longlongVal, b)                \
    C(stringVal, s)                  \
    C(created, x)                    \
    C(modified, x)

RF_TABLE_FAMILY(APP_ComponentProp, "include/Db/Tbl/APP_ComponentProp",
                .object("APP_ComponentProp")
                    .revisionTag("1.10.2.4")
                    .order("id")
                    .key("id")
                    .serial("id")
                    .primaryKey({"id"})
                    .structure("i|i|i|i|i|i|b|s|x|x|"))
