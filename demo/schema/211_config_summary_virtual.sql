-- Configuration summary (7731): the subclient list (RptGetSubclientList)
-- reads the data paths of each subclient, by subclient, twice per row (the
-- rows and their count); over a domain of tens of thousands of subclients
-- that wants an index rather than a scan per subclient.
CREATE INDEX IF NOT EXISTS RptCsDataPath_subclient ON RptCsDataPath (subclientId);
