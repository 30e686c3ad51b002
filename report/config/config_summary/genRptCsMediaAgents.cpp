// The configuration summary's media-agent, library, index-cache and search-engine sections.
// The sections of this group are still to come: each writes nothing and
// returns 2 (nothing to show) until it is built here.
#include "genReportsStorageAssociation.h"

int genReportsStorageAssociation::insertFastServerInfo() { return GEN_REP_NO_DATA; }

int genReportsStorageAssociation::getMAInfo() { return GEN_REP_NO_DATA; }

int genReportsStorageAssociation::getIndexCacheInfo() { return GEN_REP_NO_DATA; }

int genReportsStorageAssociation::getIndexCacheContent() { return GEN_REP_NO_DATA; }
