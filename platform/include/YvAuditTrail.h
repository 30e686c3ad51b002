// Retention of the management server's records by kind (1: the audit
// trail), in days.
//
// Stand-in: the platform reads its retention settings; here they come from
// the installation's management database (RptCsRetention).
// Contract kept: 0 with the days; 100 when the kind has no setting; any
// other result is the database layer's code.  days is left as it was on
// every failure.
#pragma once

int getAuditTrailRetention(int kind, int& days);
