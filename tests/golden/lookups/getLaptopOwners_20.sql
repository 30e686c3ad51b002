SET NOCOUNT ON 
DECLARE @clientId	INT 
SET @clientId = 20 
SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED 
DECLARE @owners NVARCHAR(1024) 
DECLARE @curOwner NVARCHAR(510) 
SET @owners = N'' 
DECLARE @excludeUserFlags INT = dbo.sec_getExcludeFlagsForUser() 
DECLARE userCur CURSOR FOR 
SELECT	DISTINCT CASE WHEN ISNULL(U.name, '') = '' THEN U.login ELSE U.name END 
FROM	sec_getClientOwners(1) A 
		INNER JOIN UMUsers U 
			ON A.userId = U.id 
WHERE	A.clientId = @clientId 
	AND U.enabled <> 0 
	AND U.flags <> 0 
	AND ((U.flags & @excludeUserFlags) = 0) 
OPEN userCur 
FETCH NEXT FROM userCur INTO @curOwner 
WHILE @@FETCH_STATUS = 0 
BEGIN 
	IF (@owners <> N'') 
		SET @owners = @owners + N', ' 
	SET @owners = @owners + @curOwner 
	FETCH NEXT FROM userCur INTO @curOwner 
END 
CLOSE userCur 
DEALLOCATE userCur 
SELECT @owners 
	SET NOCOUNT OFF