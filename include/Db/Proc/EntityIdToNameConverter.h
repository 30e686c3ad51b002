// Takes an XML document that names entities by id and returns it with
// their names.
#pragma once

#include "Db/RecordFamily.h"

#define EntityIdToNameConverter_COLUMNS(C) C(output, s)

#define EntityIdToNameConverter_INPUTS(P) P(xml, s)

RF_PROC_FAMILY(EntityIdToNameConverter, "include/Db/Proc/EntityIdToNameConverter",
               .object("EntityIdToNameConverter").version("00010054000200060000").structure("s|"))
