// The properties of clients for a serialised properties request
// (App::GetClientPropertiesRequest: the user, the locale and the client
// entities), answered as one XML text, a serialised
// App::GetClientPropertiesResponse with one App::ClientInfo per requested
// client; read with SprocWrapper.  No columns; the request is bound.
#pragma once

#include "Db/RecordFamily.h"

#define AppGetClientProperties_COLUMNS(C)

#define AppGetClientProperties_INPUTS(P) P(request, s)

RF_PROC_FAMILY(AppGetClientProperties, "include/Db/Proc/AppGetClientProperties",
               .object("AppGetClientProperties").version("v1.147.2.151.4.1").structure(""))
