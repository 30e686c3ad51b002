-- AppGetClientProperties(request): the properties of the clients of a
-- serialised App::GetClientPropertiesRequest, as one XML text, a serialised
-- App::GetClientPropertiesResponse with one clientInfo per requested client
-- that exists, in the request's order: the client's id and name, and its
-- content-indexing switches (the current client properties "Enable Content
-- Indexing" and "Enable Online Content Index" of APP_ClientProp; 0 when not
-- set).  The header's user and locale and the options choose nothing more
-- in the demo.  A request that is not a client-properties request is an
-- error (an integer overflow raised on purpose), never an empty answer.
-- The body is one statement and makes no table: the client table runs it
-- while its client list is open on the same connection, where creating or
-- dropping a table would abort that list.
WITH RECURSIVE
req(clientIds) AS (
  SELECT RptMsgListField(:request, 'clients/entities', 'clientId')
),
ids(pos, rest, id) AS (
  SELECT 0, clientIds || ',', NULL FROM req WHERE clientIds IS NOT NULL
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
SELECT CASE WHEN clientIds IS NULL THEN abs(-9223372036854775808)
            ELSE '<App_GetClientPropertiesResponse>' ||
                 coalesce((SELECT group_concat(xml, '') FROM (SELECT xml FROM info ORDER BY pos)), '') ||
                 '</App_GetClientPropertiesResponse>' END
  FROM req;
