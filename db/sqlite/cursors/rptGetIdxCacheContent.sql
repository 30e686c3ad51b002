-- rptGetIdxCacheContent(xmlDocument): what the index caches hold (first
-- form: the columns, no rows yet).
SELECT 0, 0, '', 0, '', 0, '', 0, '', 0, '', 0, 0, 0, 0, 0, 0, 0, '', ''
 WHERE length(coalesce(:xmlDocument, '')) < 0;
