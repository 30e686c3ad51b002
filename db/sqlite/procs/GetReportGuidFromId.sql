-- GetReportGuidFromId(reportId): the GUID of a web-console report by its id
-- (given as text).  An unknown id gives no row.
SELECT reportGUID FROM App_WebReport WHERE CAST(reportId AS TEXT) = :reportId;
