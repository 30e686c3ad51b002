SET NOCOUNT ON 
 set nocount on 
  BEGIN 
	SELECT (N'Time Zone Name : ' +  TimeZoneName) FROM APP_ClientProp, SchedTimeZone 
		WHERE componentNameId = 2 and modified = 0 and attrName = 'timezone Id' 
		AND CAST (attrVal AS INT) = TimeZoneID 
  END 
   set nocount off 
	SET NOCOUNT OFF