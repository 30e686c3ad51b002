#!/usr/bin/env python3
"""Adds a large backup job history to a built demo database.

    demo/gen-jobhistory-large.py DB [JOBS] [REPORTJOB]

Adds JOBS backup jobs (default 1,000,000) to JMBkpStats and RptJhBkpJob of
the demo database DB (built with demo/build-demo-db.sh), spread over the
demo subclients (APP_Application 1-15 and 17) and the 400 days before the
seed time, with the mix of states of the demo history; and a selection for
report job REPORTJOB (default 20799) that lists every one of them, grouped by
client.  Job ids start at 10,000,000; a second run replaces them.
"""
import sqlite3
import sys


def main(argv):
    if len(argv) < 2 or len(argv) > 4:
        sys.stderr.write(__doc__)
        return 2
    db = argv[1]
    jobs = int(argv[2]) if len(argv) > 2 else 1000000
    report_job = int(argv[3]) if len(argv) > 3 else 20799
    if jobs <= 0 or jobs > 100000000 or report_job <= 0 or report_job > 2**31 - 1:
        sys.stderr.write("JOBS must be 1..100000000 and REPORTJOB a positive 32-bit number\n")
        return 2
    con = sqlite3.connect(db)
    con.execute("PRAGMA journal_mode=WAL")
    (t,) = con.execute("SELECT t FROM RptJhSeedTime").fetchone()
    apps = [row[0] for row in con.execute(
        "SELECT id FROM APP_Application WHERE id BETWEEN 1 AND 17 AND id <> 16 ORDER BY id")]
    with con:
        con.execute("DELETE FROM JMBkpStats WHERE jobId >= 10000000")
        con.execute("DELETE FROM RptJhBkpJob WHERE jobId >= 10000000")
        con.execute("DROP TABLE IF EXISTS temp.gen_app")
        con.execute("CREATE TEMP TABLE gen_app (n INTEGER PRIMARY KEY, app INTEGER, appType INTEGER, ag INTEGER)")
        con.executemany(
            "INSERT INTO gen_app SELECT ?, id, appTypeId, dataArchGrpId FROM APP_Application WHERE id = ?",
            list(enumerate(apps)))
        count = len(apps)
        # Every column gets a value: the ones below, else 0 or ''.
        given = {
            "jobId": "10000000 + i", "hiveCellId": "cell", "appId": "app", "appType": "appType",
            "numAttempts": "1", "dataArchGrpId": "ag", "bkpLevel": "CASE WHEN i % 7 = 0 THEN 1 ELSE 2 END",
            "status": "status", "duration": "1800", "numStreams": "1", "servStartDate": "start",
            "servEndDate": "start + 1800", "opType": "4", "initFrom": "2",
            "failureReason": "CASE status WHEN 2 THEN 'Media agent went offline during the backup.' ELSE '' END",
            "backupFileFailures": "CASE status WHEN 3 THEN 3 ELSE 0 END", "username": "'admin'",
            "totalWriteTime": "900", "totalCompBytes": "(i % 1000 + 1) * 614000",
            "totalUncompBytes": "(i % 1000 + 1) * 1024000", "totalNumOfFiles": "i % 5000",
            "totalNumOfFolders": "i % 50", "failureErrorCode": "CASE status WHEN 2 THEN 62 ELSE 0 END",
            "scanType": "1", "dataStatus": "1", "totalBackupSize": "(i % 1000 + 1) * 700000",
            "nwTransBytes": "(i % 1000 + 1) * 650000",
        }
        names, values = [], []
        for _, name, decl, _, _, _ in con.execute("PRAGMA table_info(JMBkpStats)"):
            names.append('"%s"' % name)
            values.append(given.get(name, "''" if "CHAR" in decl.upper() or "TEXT" in decl.upper() else "0"))
        con.execute(
            """
            WITH RECURSIVE seq(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM seq WHERE i < ? - 1),
            job AS (
              SELECT i, a.app, a.appType, a.ag,
                     CASE WHEN a.app = 17 THEN 5 ELSE 2 END AS cell,
                     ? - (i * 34560000 / ?) AS start,
                     CASE WHEN i % 13 = 5 THEN 2 WHEN i % 17 = 7 THEN 4 WHEN i % 11 = 3 THEN 3
                          WHEN i % 19 = 9 THEN 14 ELSE 1 END AS status
                FROM seq JOIN gen_app a ON a.n = seq.i % ?
            )
            INSERT INTO JMBkpStats (@NAMES@) SELECT @VALUES@ FROM job
            """.replace("@NAMES@", ", ".join(names)).replace("@VALUES@", ", ".join(values)),
            (jobs, t, jobs, count))
        con.execute(
            """INSERT INTO RptJhBkpJob (jobId, hiveCellId, state, mediaAgentId, schedName)
               SELECT jobId, hiveCellId, 0, CASE WHEN appId % 2 = 0 THEN 8 ELSE 9 END, 'Daily incremental'
                 FROM JMBkpStats WHERE jobId >= 10000000""")
        con.execute("DELETE FROM RptJobSelection WHERE reportJobId = ?", (report_job,))
        con.execute("DELETE FROM RptJobSelectionIds WHERE reportJobId = ?", (report_job,))
        con.execute(
            "INSERT INTO RptJobSelection (reportJobId, fromTime, toTime, flags, groupBy, jobStatusBits, singleJob)"
            " VALUES (?, ?, ?, 0, 2, 0, 0)", (report_job, t - 401 * 86400, t + 86400))
    con.close()
    print("%d jobs added to %s; report job %d selects them" % (jobs, db, report_job))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
