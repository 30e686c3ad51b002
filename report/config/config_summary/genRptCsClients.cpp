// The configuration summary's client, agent, subclient and subclient-policy sections.
// The sections of this group are still to come: each writes nothing and
// returns 2 (nothing to show) until it is built here.
#include "genReportsStorageAssociation.h"

int genReportsStorageAssociation::getClientInfo() { return GEN_REP_NO_DATA; }

int genReportsStorageAssociation::insertSubclientPolicyInfo() { return GEN_REP_NO_DATA; }
