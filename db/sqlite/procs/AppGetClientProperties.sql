-- AppGetClientProperties(request): the properties of the clients of a
-- serialised App::GetClientPropertiesRequest, as one XML text, a serialised
-- App::GetClientPropertiesResponse with one clientInfo per requested client
-- that exists, in the request's order: the client's id and name, and its
-- content-indexing switches (the current client properties "Enable Content
-- Indexing" and "Enable Online Content Index" of APP_ClientProp; 0 when not
-- set).  The header's user and locale and the options choose nothing more
-- in the demo.  A request that is not a client-properties request is an
-- error (the CHECK of temp.rpt_clientprops_request), never an empty answer.
-- The request table is kept on the connection and emptied (a DROP would
-- fail while another record of the connection is open, as the client
-- list is while the client table asks for each client's properties).
CREATE TEMP TABLE IF NOT EXISTS rpt_clientprops_request (
  clientIds TEXT CONSTRAINT "the request is not a client-properties request" CHECK (clientIds IS NOT NULL)
);
DELETE FROM temp.rpt_clientprops_request;
INSERT INTO rpt_clientprops_request SELECT RptMsgListField(:request, 'clients/entities', 'clientId');

WITH RECURSIVE
ids(pos, rest, id) AS (
  SELECT 0, clientIds || ',', NULL FROM rpt_clientprops_request
  UNION ALL
  SELECT pos + 1, substr(rest, instr(rest, ',') + 1), CAST(substr(rest, 1, instr(rest, ',') - 1) AS INTEGER)
    FROM ids WHERE rest <> ''
),
prop(clientId, attrName, value) AS (
  SELECT componentNameId, attrName, CAST(attrVal AS INTEGER) FROM APP_ClientProp
   WHERE modified = 0 AND attrName IN ('Enable Content Indexing', 'Enable Online Content Index')
),
info(pos, xml) AS (
  SELECT i.pos,
         '<clientInfo><clientEntity><client clientId="' || c.id || '" clientName="' ||
         replace(replace(replace(replace(replace(c.name, '&', '&amp;'), '<', '&lt;'), '>', '&gt;'), '"', '&quot;'), '''', '&apos;') ||
         '"/></clientEntity><clientProperties EnableContentIndexing="' ||
         coalesce((SELECT value FROM prop WHERE clientId = c.id AND attrName = 'Enable Content Indexing'), 0) ||
         '"><contentIndexing EnableOnlineContentIndex="' ||
         coalesce((SELECT value FROM prop WHERE clientId = c.id AND attrName = 'Enable Online Content Index'), 0) ||
         '"/></clientProperties></clientInfo>'
    FROM ids i JOIN APP_Client c ON c.id = i.id
)
SELECT '<App_GetClientPropertiesResponse>' ||
       coalesce((SELECT group_concat(xml, '') FROM (SELECT xml FROM info ORDER BY pos)), '') ||
       '</App_GetClientPropertiesResponse>'
  FROM rpt_clientprops_request;
