-- simGetInstalledClientsInfo(mode): the client software installed in the
-- domain from the current install records (LicUsage) of the client's own
-- release, still installed (InstallFlag 0), with a build, of licence types
-- other than 71, 10 and 26.  Mode 1: records that carry an operating-system
-- id of their own, whatever their operation type; any other mode: 'Install'
-- records of clients that carry an operating-system id.  One row per
-- distinct set of values; the release text is the release name, "." and
-- the build.
SELECT DISTINCT CL.id, CL.net_hostname, R.name || '.' || LU.Build, CL.simOperatingSystemId,
       LU.LicType, LU.apptype, CL.name
  FROM LicUsage LU
  JOIN APP_Client CL ON CL.id = LU.CId
  LEFT JOIN simAllTavolyRel R ON R.id = LU.ReleaseId
 WHERE LU.LicType NOT IN (71, 10, 26) AND CL.releaseId = LU.ReleaseId AND LU.InstallFlag = 0 AND LU.Build <> ''
   AND ((:mode = 1 AND LU.SimOSID <> 0)
        OR (:mode <> 1 AND LU.OpType = 'Install' AND CL.simOperatingSystemId <> 0))
 ORDER BY CL.id, LU.apptype, LU.LicType;
