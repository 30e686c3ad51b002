-- Configuration summary (7731): the subclient list (RptGetSubclientList)
-- reads the data paths of each subclient, by subclient, twice per row (the
-- rows and their count); over a domain of tens of thousands of subclients
-- that wants an index rather than a scan per subclient.
CREATE INDEX IF NOT EXISTS RptCsDataPath_subclient ON RptCsDataPath (subclientId);
-- The same list reads each agent's subclients, by agent type and client:
-- without an index that is a scan of every subclient of the domain per
-- agent, a report time that grows with the square of the domain.  Type
-- first, so that the queries that ask by client alone keep their plans.
CREATE INDEX IF NOT EXISTS APP_Application_type_client ON APP_Application (appTypeId, clientId);
-- The content of each subclient (RptGetSubClientContent), by subclient.
CREATE INDEX IF NOT EXISTS RptJhSubclientContent_subclient ON RptJhSubclientContent (subclientId, appTypeId);
-- The agents of each client (rptGetIDAList), by client.
CREATE INDEX IF NOT EXISTS APP_IDAName_client ON APP_IDAName (clientId);
-- The groups of a client, by client: the client list names each client's
-- groups, the group section reads them per client, and the operation
-- windows of each agent take its client's groups.  Without an index each of
-- those is a scan of every client's memberships.
CREATE INDEX IF NOT EXISTS APP_ClientGroupAssoc_client ON APP_ClientGroupAssoc (clientId, clientGroupId);
-- The operation windows of an agent: by its client and agent type, by its
-- client alone and, for its groups' windows, with client and type 0.
CREATE INDEX IF NOT EXISTS APP_OpWindowRule_client_type ON APP_OpWindowRule (clientId, appTypeId);
