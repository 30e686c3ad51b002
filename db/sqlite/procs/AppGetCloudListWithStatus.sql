-- AppGetCloudListWithStatus(first, second, third): the search-engine clouds
-- of the domain (RptCsSearchCloud), by id.  The inputs narrow nothing: the
-- configuration summary passes 0, 0, 0.
SELECT cloudId, cloudName, status, indexType, isMultiNode, engineType
  FROM RptCsSearchCloud
 WHERE :first = :first AND :second = :second AND :third = :third
 ORDER BY cloudId;
