SET NOCOUNT ON 
SET NOCOUNT ON 
	declare @i_customerDBMode 		int 
	set @i_customerDBMode = 1 
	IF(@i_customerDBMode = 1) 
	BEGIN 
		SELECT DISTINCT clientid = CL.id, CL.net_hostname, 
			release = ( (select Release from simalltavolyrel where id = LU.Releaseid ) + '.' + (SELECT LU.Build) ), 
			simosid = CL.simOperatingSystemId, 
			simLicType = LU.LicType, 
			appTypeId = LU.apptype, 
			CL.name 
			FROM LicUsage LU, APP_Client CL 
				WHERE 
					CL.id = LU.CId AND Lu.LicType NOT IN (71, 10, 26) AND CL.ReleaseId = LU.releaseId AND LU.InstallFlag = 0 AND LU.SimOSID <> 0  AND LU.Build <> '' 
	END 
	ELSE 
	BEGIN 
		SELECT DISTINCT clientid = CL.id, CL.net_hostname, 
			release = ( (select Release from simalltavolyrel where id = LU.Releaseid ) + '.' + (SELECT LU.Build) ), 
			simosid = CL.simOperatingSystemId, 
			simLicType = LU.LicType, 
			appTypeId = LU.apptype, 
			CL.name 
			FROM LicUsage LU, APP_Client CL 
				WHERE 
					CL.id = LU.CId AND Lu.LicType NOT IN (71, 10, 26) and CL.ReleaseId = LU.releaseId AND LU.OpType = 'Install' AND LU.InstallFlag = 0 AND CL.simOperatingSystemId <> 0  AND LU.Build <> '' 
	END 
SET NOCOUNT OFF 
	SET NOCOUNT OFF