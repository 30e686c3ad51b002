// The text of one event message in a locale.
#pragma once

#include "Db/RecordFamily.h"

#define EvGetEventMsgText_COLUMNS(C) \
    C(r_MsgId, i)                    \
    C(r_MsgTxt, s, 8001)

#define EvGetEventMsgText_INPUTS(P) \
    P(eventId, i)                   \
    P(localeId, i)                  \
    P(hiveCellId, i)

RF_PROC_FAMILY(EvGetEventMsgText, "include/Db/Proc/EvGetEventMsgText",
               .object("EvGetEventMsgText").version("00010007020800050000").structure("i|s8001|"))
