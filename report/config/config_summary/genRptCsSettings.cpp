// The configuration summary's schedule, compliance, registry-key,
// pre/post-command and data-loss-prevention sections.
// The sections of this group are still to come: each writes nothing and
// returns 2 (nothing to show) until it is built here.
#include "genReportsStorageAssociation.h"

int genReportsStorageAssociation::getScheduleList() { return GEN_REP_NO_DATA; }

int genReportsStorageAssociation::getComplianceInfo() { return GEN_REP_NO_DATA; }

int genReportsStorageAssociation::getRegistryKeyInfo() { return GEN_REP_NO_DATA; }

int genReportsStorageAssociation::getPrePostInfo() { return GEN_REP_NO_DATA; }

int genReportsStorageAssociation::getDLPInfo() { return GEN_REP_NO_DATA; }
