-- Owners of clients: the users responsible for a client, who receive the
-- client owners report of the clients they own (read by
-- RptgetClientNameList).  A client may have several owners.
CREATE TABLE IF NOT EXISTS APP_ClientOwners (
  clientId INTEGER NOT NULL,
  userId INTEGER NOT NULL,
  PRIMARY KEY (clientId, userId)
);
