-- ReplaceGUIDWithVMName(jobOptionsXml): the job-options text with every
-- machine GUID of RptRhReplicatedVm (source and destination) replaced by
-- the machine's name, XML-escaped.  GUIDs are matched case-insensitively
-- as written (lower or upper case).  The text is a bound value; it never
-- becomes part of the statement.  An empty input gives an empty result.
WITH RECURSIVE
guids(n, guid, name) AS (
  SELECT row_number() OVER (ORDER BY guid), guid, name FROM (
    SELECT sourceGuid AS guid, max(sourceVM) AS name FROM RptRhReplicatedVm WHERE sourceGuid <> '' GROUP BY sourceGuid
    UNION
    SELECT destinationGuid, max(destinationVM) FROM RptRhReplicatedVm WHERE destinationGuid <> ''
     GROUP BY destinationGuid)
),
escaped(n, guid, name) AS (
  SELECT n, guid,
         replace(replace(replace(replace(replace(name, '&', '&amp;'), '<', '&lt;'), '>', '&gt;'), '"', '&quot;'),
                 '''', '&apos;')
    FROM guids
),
steps(n, txt) AS (
  SELECT 0, coalesce(:jobOptionsXml, '')
  UNION ALL
  SELECT s.n + 1, replace(replace(s.txt, lower(e.guid), e.name), upper(e.guid), e.name)
    FROM steps s JOIN escaped e ON e.n = s.n + 1
)
SELECT txt AS o_jobOptions FROM steps ORDER BY n DESC LIMIT 1;
