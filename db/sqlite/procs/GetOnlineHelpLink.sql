-- The alternate documentation address: the current global parameter
-- "OnlineHelpLink" when it holds an address; no row otherwise.
SELECT value
  FROM QZGlobalParam
 WHERE name = 'OnlineHelpLink' AND modified = 0 AND value IS NOT NULL AND value <> ''
 LIMIT 1;
