-- RptGetComplianceInfo: the compliance objects, the document tags
-- (category "Tag", attribute bit 1 a switched-off tag) and the others, by
-- category and name.
SELECT category, name, status, creator FROM (
  SELECT 'Tag' AS category, t.TagValue AS name, CASE WHEN (t.Attribute & 1) = 1 THEN 0 ELSE 1 END AS status,
         coalesce(t.CreatedBy, '') AS creator
    FROM RA2DocTags t
  UNION ALL
  SELECT category, name, status, creator FROM RptCsComplianceObject
)
 ORDER BY category, name;
