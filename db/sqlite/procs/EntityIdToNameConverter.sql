-- EntityIdToNameConverter(xml): an XML document that names entities by id,
-- returned with their names.
--
-- Every attribute of the form  <id attribute>="N"  gets the entity's name
-- as a new attribute right after it, XML-escaped; a name attribute already
-- in the document is dropped, so the result carries each name once:
--
--   clientId        -> clientName         APP_Client.name
--   mediaAgentId    -> mediaAgentName     APP_Client.name
--   clientGroupId   -> clientGroupName    APP_ClientGroup.name
--   appTypeId       -> appName            APP_iDAType.name
--   instanceId      -> instanceName       APP_InstanceName.name
--   backupsetId     -> backupsetName      APP_BackupSetName.name
--   subclientId     -> subclientName      APP_Application.subclientName
--   storagePolicyId -> storagePolicyName  archGroup.name
--   copyId          -> copyName           archGroupCopy.name
--   libraryId       -> libraryName        MMLibrary.AliasName
--   userId          -> userName           UMUsers.login
--   userGroupId     -> userGroupName      UMGroups.name
--
-- An id without an entity gets an empty name.  The document is read as
-- text: attribute values in double quotes, attributes separated by a blank.
-- An empty input gives an empty output.  The input is a bound value; it
-- never becomes part of the statement.
WITH RECURSIVE
attrs(idAttr, nameAttr) AS (
  VALUES ('clientId', 'clientName'), ('clientGroupId', 'clientGroupName'),
         ('appTypeId', 'appName'), ('instanceId', 'instanceName'),
         ('backupsetId', 'backupsetName'), ('subclientId', 'subclientName'),
         ('storagePolicyId', 'storagePolicyName'), ('copyId', 'copyName'),
         ('libraryId', 'libraryName'), ('mediaAgentId', 'mediaAgentName'),
         ('userId', 'userName'), ('userGroupId', 'userGroupName')
),
-- The document cut at its double quotes: each step takes the text before
-- the next quoted value (outside) and the value itself (val, NULL after the
-- last value).
seg(n, outside, val, rest) AS (
  SELECT 0, '', NULL, coalesce(:xml, '')
  UNION ALL
  SELECT n + 1,
         CASE WHEN instr(rest, '"') = 0 OR instr(substr(rest, instr(rest, '"') + 1), '"') = 0
              THEN rest ELSE substr(rest, 1, instr(rest, '"') - 1) END,
         CASE WHEN instr(rest, '"') = 0 OR instr(substr(rest, instr(rest, '"') + 1), '"') = 0
              THEN NULL
              ELSE substr(rest, instr(rest, '"') + 1,
                          instr(substr(rest, instr(rest, '"') + 1), '"') - 1) END,
         CASE WHEN instr(rest, '"') = 0 OR instr(substr(rest, instr(rest, '"') + 1), '"') = 0
              THEN NULL
              ELSE substr(rest, instr(rest, '"') + instr(substr(rest, instr(rest, '"') + 1), '"') + 1) END
    FROM seg WHERE rest IS NOT NULL AND rest <> ''
),
piece(n, txt) AS (
  SELECT s.n,
    CASE
      WHEN s.val IS NULL THEN s.outside
      WHEN d.nameAttr IS NOT NULL
        THEN substr(s.outside, 1, length(s.outside) - length(d.nameAttr) - 2)
      WHEN a.idAttr IS NOT NULL THEN
        s.outside || '"' || s.val || '" ' || a.nameAttr || '="' ||
        replace(replace(replace(replace(replace(coalesce(
          CASE a.idAttr
            WHEN 'clientId' THEN (SELECT name FROM APP_Client WHERE id = CAST(s.val AS INTEGER))
            WHEN 'mediaAgentId' THEN (SELECT name FROM APP_Client WHERE id = CAST(s.val AS INTEGER))
            WHEN 'clientGroupId' THEN (SELECT name FROM APP_ClientGroup WHERE id = CAST(s.val AS INTEGER))
            WHEN 'appTypeId' THEN (SELECT name FROM APP_iDAType WHERE type = CAST(s.val AS INTEGER))
            WHEN 'instanceId' THEN (SELECT name FROM APP_InstanceName WHERE id = CAST(s.val AS INTEGER))
            WHEN 'backupsetId' THEN (SELECT name FROM APP_BackupSetName WHERE id = CAST(s.val AS INTEGER))
            WHEN 'subclientId' THEN (SELECT subclientName FROM APP_Application WHERE id = CAST(s.val AS INTEGER))
            WHEN 'storagePolicyId' THEN (SELECT name FROM archGroup WHERE id = CAST(s.val AS INTEGER))
            WHEN 'copyId' THEN (SELECT name FROM archGroupCopy WHERE id = CAST(s.val AS INTEGER))
            WHEN 'libraryId' THEN (SELECT AliasName FROM MMLibrary WHERE LibraryId = CAST(s.val AS INTEGER))
            WHEN 'userId' THEN (SELECT login FROM UMUsers WHERE id = CAST(s.val AS INTEGER))
            WHEN 'userGroupId' THEN (SELECT name FROM UMGroups WHERE id = CAST(s.val AS INTEGER))
          END, ''), '&', '&amp;'), '<', '&lt;'), '>', '&gt;'), '"', '&quot;'), '''', '&apos;') || '"'
      ELSE s.outside || '"' || s.val || '"'
    END
    FROM seg s
    LEFT JOIN attrs a ON substr(s.outside, -length(a.idAttr) - 2) = ' ' || a.idAttr || '='
    LEFT JOIN attrs d ON substr(s.outside, -length(d.nameAttr) - 2) = ' ' || d.nameAttr || '='
   WHERE s.n > 0
),
joined(n, out) AS (
  SELECT 0, ''
  UNION ALL
  SELECT p.n, j.out || p.txt FROM joined j JOIN piece p ON p.n = j.n + 1
)
SELECT out AS output FROM joined ORDER BY n DESC LIMIT 1;
