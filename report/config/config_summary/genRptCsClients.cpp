// The configuration summary's client, agent and subclient sections: the
// client table is in genRptCsClientTable.cpp, the subclient policies in
// genRptCsSubclientPolicies.cpp; the agents and subclients are still to come
// (the client table writes each client's own block meanwhile).
#include "genReportsStorageAssociation.h"
