-- RptGetHCRIDAApplicationCheck(hcrId): the agents of a registered readiness
-- request as one serialised Rpt::RptHCRIDAApplicationCheck message: every
-- agent of APP_IDAName whose client the request's user may see (user 0:
-- every agent), in id order (agent type, client name, client id).  A request
-- id that was never registered gives no row.
SELECT doc FROM (
  SELECT '<?xml version="1.0" encoding="UTF-8" standalone="no" ?><Rpt_RptHCRIDAApplicationCheck>'
         || COALESCE(group_concat('<idaList applicationId="' || appTypeId || '" clientId="' || clientId
                                  || '" clientName="'
                                  || replace(replace(replace(replace(clientName, '&', '&amp;'), '<', '&lt;'),
                                                     '>', '&gt;'), '"', '&quot;')
                                  || '"/>', ''), '')
         || '</Rpt_RptHCRIDAApplicationCheck>' AS doc
    FROM (SELECT n.id, n.appTypeId, n.clientId, c.name AS clientName
            FROM APP_IDAName n JOIN APP_Client c ON c.id = n.clientId
           WHERE EXISTS (SELECT 1 FROM RptHCRRequest r
                          WHERE r.id = :hcrId
                            AND (r.userId = 0
                                 OR EXISTS (SELECT 1 FROM rpt_readiness_visible v
                                             WHERE v.userId = r.userId AND v.entityType = 1
                                               AND v.entityId = n.clientId)))
           ORDER BY n.id))
 WHERE EXISTS (SELECT 1 FROM RptHCRRequest WHERE id = :hcrId);
