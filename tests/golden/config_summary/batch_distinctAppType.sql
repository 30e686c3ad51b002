SET NOCOUNT ON 
  set nocount on 
  declare @includeDeleted     integer 
  set @includeDeleted = 1 
  if (@includeDeleted <> 0) 
  BEGIN 
	  SELECT DISTINCT apptypeid, (select name from APP_iDAType where type = apptypeId) , (select AppGroup1 from APP_iDAType where type = apptypeId) 
	  FROM   APP_Application 
	  WHERE  appTypeid < 1000 
  END 
  else 
  BEGIN 
	  SELECT DISTINCT apptypeid, (select name from APP_iDAType where type = apptypeId)  , (select AppGroup1 from APP_iDAType where type = apptypeId) 
	  FROM   APP_Application 
	  WHERE appTypeid < 1000 AND ((subclientStatus & 2) <> 2) 
  END 
   set nocount off 
	SET NOCOUNT OFF