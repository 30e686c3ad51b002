// The configuration summary's index-cache content section (still to come:
// it writes nothing and returns 2, nothing to show).  The media-agent,
// index-cache and search-engine sections are in genRptCsMediaAgentSection.cpp,
// genRptCsIndexCaches.cpp and genRptCsSearchEngines.cpp.
#include "genReportsStorageAssociation.h"

int genReportsStorageAssociation::getIndexCacheContent() { return GEN_REP_NO_DATA; }
