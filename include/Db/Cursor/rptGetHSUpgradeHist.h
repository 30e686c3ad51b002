// Upgrade history of the management server: per release the first install
// time and the smallest build.
#pragma once

#include "Db/RecordFamily.h"

// The batch works in two steps: it groups the install records by release into a table variable,
// then reads that table back with the release name added. It takes no input, and rows come in
// order of release id, not of install time. Install times are converted to Unix time on the
// server.
#define RptGetHSUpgradeHist_COLUMNS(C) \
    C(releaseId, i)                    \
    C(release, s, 256)                 \
    C(buildId, s, 256)                 \
    C(installTime, i)

#define RptGetHSUpgradeHist_INPUTS(P)

// The two MINs are independent, so time and build may stem from different records: (time 100,
// build B) and (time 200, build A) give 100 with A. MIN skips NULLs, so a build is empty only when
// no record of the release has one. A record with a NULL appType fails the NOT IN test and is left
// out. The insert is positional (id, time, build), while the final select puts the time last to
// match the column list. A release id unknown to simAllTavolyRel keeps its row with a NULL name.
#define RptGetHSUpgradeHist_BATCH                                                                                    \
    "SET NOCOUNT ON \n"                                                                                              \
    "DECLARE @clTbl\tTABLE (t_relId INT, t_instTime INT, t_build varchar(1024)) \n"                                  \
    "INSERT INTO @clTbl \n"                                                                                          \
    "SELECT ReleaseId, dbo.GetUnixTime(MIN(createTimeUTC)), MIN(Build) \n"                                           \
    "FROM LicUsageHistory \n"                                                                                        \
    "WHERE CId IN ( select clientId from APP_Platform where platformType=1) AND optype = 'Install' AND appType not " \
    "in (71, 10, 26) \n"                                                                                             \
    "GROUP BY ReleaseId \n"                                                                                          \
    "SELECT\tt_relId, \n"                                                                                            \
    "\t\t(select release from simAllTavolyRel where id = t_relId), \n"                                               \
    "\t\tISNULL(t_build, ''), \n"                                                                                    \
    "\t\tt_instTime \n"                                                                                              \
    "FROM\t@clTbl \n"                                                                                                \
    "ORDER BY t_relId \n"                                                                                            \
    "\tSET NOCOUNT OFF"

RF_CURSOR_FAMILY(RptGetHSUpgradeHist, "include/Db/Cursor/rptGetHSUpgradeHist",
                 .object("rptGetHSUpgradeHist").structure("i|s256|s256|i|").batchText(RptGetHSUpgradeHist_BATCH))
