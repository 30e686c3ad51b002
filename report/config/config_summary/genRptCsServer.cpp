// The configuration summary's management-server and software-update sections.
// The sections of this group are still to come: each writes nothing and
// returns 2 (nothing to show) until it is built here.
#include "genReportsStorageAssociation.h"

int genReportsStorageAssociation::getUpdateServicePackInfo() { return GEN_REP_NO_DATA; }

int genReportsStorageAssociation::getRemoteUpdateCacheProperties() { return GEN_REP_NO_DATA; }

int genReportsStorageAssociation::getHSInfo() { return GEN_REP_NO_DATA; }
