// The configuration summary's client, agent and subclient sections: the
// client table is in genRptCsClientTable.cpp, the agents of a client in
// genRptCsAgents.cpp, the subclients of an agent in genRptCsSubclients.cpp,
// the subclient policies in genRptCsSubclientPolicies.cpp.
#include "genReportsStorageAssociation.h"
