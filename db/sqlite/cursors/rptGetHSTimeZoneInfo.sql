-- The management server's time zone: the zone whose id is the current
-- client property "timezone Id" of client 2.
SELECT 'Time Zone Name : ' || z.TimeZoneName
  FROM APP_ClientProp cp JOIN SchedTimeZone z ON CAST(cp.attrVal AS INTEGER) = z.TimeZoneID
 WHERE cp.componentNameId = 2 AND cp.modified = 0 AND cp.attrName = 'timezone Id';
