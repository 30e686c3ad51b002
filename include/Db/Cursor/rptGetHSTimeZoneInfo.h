// The management server's time zone as one text: "Time Zone Name : " and
// the zone's name (client property 'timezone Id' of client 2).
#pragma once

#include "Db/RecordFamily.h"

// The batch takes no input and joins the stored zone id of the client property to the zone table,
// returning label and name already joined in one text column. A caller that wants the bare name
// has to strip the label.
#define RptGetHSTimeZoneInfo_COLUMNS(C) C(timeZone, s, 511)

#define RptGetHSTimeZoneInfo_INPUTS(P)

// The property value is text and is cast to an integer for the join, so '42' finds the zone with
// TimeZoneID 42. If the property is absent, or no zone has that id, there is no row at all rather
// than a label without a name.
#define RptGetHSTimeZoneInfo_BATCH                                                          \
    "SET NOCOUNT ON \n"                                                                     \
    " set nocount on \n"                                                                    \
    "  BEGIN \n"                                                                            \
    "\tSELECT (N'Time Zone Name : ' +  TimeZoneName) FROM APP_ClientProp, SchedTimeZone \n" \
    "\t\tWHERE componentNameId = 2 and modified = 0 and attrName = 'timezone Id' \n"        \
    "\t\tAND CAST (attrVal AS INT) = TimeZoneID \n"                                         \
    "  END \n"                                                                              \
    "   set nocount off \n"                                                                 \
    "\tSET NOCOUNT OFF"

RF_CURSOR_FAMILY(
    RptGetHSTimeZoneInfo, "include/Db/Cursor/rptGetHSTimeZoneInfo",
    .object("rptGetHSTimeZoneInfo").selectList("timeZone").structure("s511|").batchText(RptGetHSTimeZoneInfo_BATCH))
