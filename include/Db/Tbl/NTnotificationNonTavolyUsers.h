// Recipients of an alert named by their mail address rather than as console
// users, per escalation level (1 the alert's own, 2 its escalation).
#pragma once

#include "Db/RecordFamily.h"

#define NTnotificationNonTavolyUsers_COLUMNS(C) \
    C(NTnotificationID, i)                      \
    C(nonTavolyUserName, s, 511)                \
    C(escalationLevel, i)                       \
    C(recipientType, i)

RF_TABLE_FAMILY(NTnotificationNonTavolyUsers, "include/Db/Tbl/NTnotificationNonTavolyUsers",
                .object("NTnotificationNonTavolyUsers")
                    .revisionTag("1.1.294.3")
                    .order("NTnotificationID, nonTavolyUserName, escalationLevel, recipientType")
                    .primaryKey({"NTnotificationID", "nonTavolyUserName", "escalationLevel", "recipientType"})
                    .structure("i|s511|i|i|"))
