SET NOCOUNT ON 
	SET NOCOUNT ON 
	declare @hivecellId int 
	declare @userId int 
	set @hivecellId=2 
	set @userId=7 
	IF object_id('tempdb.dbo.#temp_apptype_list') IS NOT NULL DROP TABLE #temp_apptype_list 
	IF object_id('tempdb.dbo.#temp_subclient_list') IS NOT NULL DROP TABLE #temp_subclient_list 
	select DISTINCT A.clientId, A.appTypeId into #temp_apptype_list 
	from APP_Application A, APP_IDAName I 
	where	A.appTypeId<1000 and A.clientId=I.clientId and A.appTypeId=I.appTypeId and (I.status & 4)=0 and (I.status & 2)=0 
	select DISTINCT appTypeId, subclient=A.id, subClientName into #temp_subclient_list 
	FROM APP_Application A LEFT OUTER JOIN APP_InstanceName I ON I.id=instance 
	WHERE appTypeId<1000 AND (subclientStatus & 2)=0 AND (subclientStatus & 4)=0 AND 
		((subclientStatus&32) = 0 AND (subclientStatus&16) = 0 OR (subclientStatus&64) > 0) AND 
		(I.status & 16)=0 and (I.status & 32)=0 
	SELECT	MA= 
	(	select count(DISTINCT C.id) from APP_Client C, APP_Platform P 
		where	C.id=P.clientId and P.platformType=2 and NOT EXISTS 
		(select * from APP_ClientProp 
		 where C.id=componentNameId and attrName='platformdeleted 2' and modified=0 and attrVal='1')), 
	client= 
	(select count(DISTINCT C.id) from APP_Client C, APP_Platform P 
		where	C.id=P.clientId and P.platformType=4 and NOT EXISTS 
		(select * from APP_ClientProp 
		 where C.id=componentNameId and attrName='platformdeleted 4' and modified=0 and attrVal='1')), 
	IDA=	(select count(*) from #temp_apptype_list), 
	subClient=(select count(*) FROM #temp_subclient_list), 
	updCaches = (select count(*) from patchUpdateAgentInfo where isDeleted <> 1) 
	drop table #temp_apptype_list 
	drop table #temp_subclient_list 
	SET NOCOUNT OFF 
	SET NOCOUNT OFF