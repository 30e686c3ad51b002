// Document tags of content-indexing containers: the tag id compliance
// policies name a tag by, and its text.
#pragma once

#include "Db/RecordFamily.h"

#define RA2DocTags_COLUMNS(C) \
    C(id, i)                  \
    C(TagID, s, 37)           \
    C(containerGuid, s, 65)   \
    C(TagValue, s, 513)       \
    C(TagDesc, s)             \
    C(ownerUserId, i)         \
    C(CreatedBy, s, 513)      \
    C(Attribute, i)

RF_TABLE_FAMILY(RA2DocTags, "include/Db/Tbl/RA2DocTags",
                .object("RA2DocTags")
                    .revisionTag("1.17.42.2")
                    .order("id")
                    .serial("id")
                    .foreignKey("RA2Container", "containerGuid", "containerGuid")
                    .foreignKey("UMUsers", "ownerUserId", "id")
                    .structure("i|s37|s65|s513|s|i|s513|i|"))
