-- GetUTCToLocalTime(utcTime, zoneStdName): the local time in seconds of a
-- UTC time in the zone with that standard name ("Tokyo Standard Time", or
-- an IANA id).  No row for an unknown or empty zone name.  The zone name is
-- a bound value.
SELECT RptUtcToZoneLocal(:utcTime, :zoneStdName) AS localTime
 WHERE RptZoneOffset(:utcTime, :zoneStdName) IS NOT NULL;
