-- RptGetJobAttemps(successfulJob, hiveCellId, jobId, clientId, allPhases):
-- the phases of every attempt of the job in attempt and phase order; the
-- data phases only unless allPhases is 1.  An attempt without phase rows
-- gives one row of its own (phase 0, nothing transferred).
SELECT attempt, phaseNum, phaseName, status, startTime, endTime, elapsed, writeTime, dataSize, objects,
       driveName, maName, libraryName, drivePoolName
  FROM (SELECT p.attempt, p.phaseNum, p.phaseName, p.status, p.startTime, p.endTime, p.elapsed, p.writeTime,
               p.dataSize, p.objects, p.driveName, p.maName, p.libraryName, p.drivePoolName
          FROM RptBsAttemptPhase p
         WHERE p.jobId = :jobId AND p.hiveCellId = :hiveCellId AND (:allPhases = 1 OR p.dataPhase = 1)
        UNION ALL
        SELECT a.attempt, 0, 'Backup', a.status, a.startTime, a.endTime, a.endTime - a.startTime, 0, 0, 0,
               NULL, NULL, NULL, NULL
          FROM RptJhAttempt a
         WHERE a.jobId = :jobId AND a.hiveCellId = :hiveCellId
           AND NOT EXISTS (SELECT 1 FROM RptBsAttemptPhase p
                            WHERE p.jobId = a.jobId AND p.hiveCellId = a.hiveCellId AND p.attempt = a.attempt))
 ORDER BY 1, 2;
