-- The growth history's agents and subclients as the demo domain holds them
-- once every other seed has run (this file runs last): seeds after the
-- growth history (080_growth_history.sql) add subclients and agents
-- (207_jobhistory.sql, 211_config_summary_*.sql, 286_backup_summary_vms.sql,
-- 297_job_history_xml_fields.sql), and some of the history's own are not in
-- the domain's count (a deleted subclient, status bit 2; an agent the domain
-- has no agent entry for).  The growth report ends its range with the agents
-- and subclients that the configuration summary counts: an agent is a client
-- and agent type below 1000 with an agent entry without status bits 4 and 2,
-- a subclient one of an agent type below 1000 without status bits 2 and 4,
-- neither bit 16 nor 32 unless bit 64, of an instance without status bits
-- 16 and 32 (rptGetMAClientIDACountInfo).  What is new came 30 days before
-- the demo's clock; what does not count went a day before it.

-- The media are those the media reports list (RptMdMedium of 215_media.sql
-- and 215_media_recon.sql), each from the time it was made, so that the
-- growth report counts the media the media information report counts.
INSERT INTO RptGrowthEntity (entityKind, entityId, created, deleted)
SELECT 11, mediaId, creationTime, 0 FROM RptMdMedium;

CREATE TEMP TABLE growth_now_subclient AS
SELECT DISTINCT a.id
  FROM APP_Application a
  JOIN APP_InstanceName i ON i.id = a.instance
  LEFT JOIN RptCsInstanceStatus s ON s.instanceId = i.id
 WHERE a.appTypeId < 1000 AND (a.subclientStatus & 2) = 0 AND (a.subclientStatus & 4) = 0
   AND (((a.subclientStatus & 32) = 0 AND (a.subclientStatus & 16) = 0) OR (a.subclientStatus & 64) > 0)
   AND (coalesce(s.status, 0) & 16) = 0 AND (coalesce(s.status, 0) & 32) = 0;
CREATE TEMP TABLE growth_now_agent AS
SELECT DISTINCT a.clientId * 1000 + a.appTypeId AS id
  FROM APP_Application a
  JOIN APP_IDAName i ON a.clientId = i.clientId AND a.appTypeId = i.appTypeId
 WHERE a.appTypeId < 1000 AND (i.status & 4) = 0 AND (i.status & 2) = 0;

INSERT INTO RptGrowthEntity (entityKind, entityId, created, deleted)
SELECT 3, n.id, (SELECT t FROM RptDemoClock) - 30 * 86400, 0 FROM growth_now_subclient n
 WHERE NOT EXISTS (SELECT 1 FROM RptGrowthEntity g WHERE g.entityKind = 3 AND g.entityId = n.id);
INSERT INTO RptGrowthEntity (entityKind, entityId, created, deleted)
SELECT 2, n.id, (SELECT t FROM RptDemoClock) - 30 * 86400, 0 FROM growth_now_agent n
 WHERE NOT EXISTS (SELECT 1 FROM RptGrowthEntity g WHERE g.entityKind = 2 AND g.entityId = n.id);

UPDATE RptGrowthEntity SET deleted = (SELECT t FROM RptDemoClock) - 86400
 WHERE deleted = 0
   AND ((entityKind = 3 AND entityId NOT IN (SELECT id FROM growth_now_subclient))
     OR (entityKind = 2 AND entityId NOT IN (SELECT id FROM growth_now_agent)));

DROP TABLE growth_now_subclient;
DROP TABLE growth_now_agent;

-- The users and user groups it ends with are those the user capability
-- report lists: the users that are not hidden (UMUsers flag 4: hidden.svc
-- is not, CORP\nightop, who came after the history was written, is) and
-- the user groups that are not deleted (UMGroups flag 2: "Deleted Group" is
-- not; the groups that seeds after the history add are).
-- What is new came 30 days before the demo's clock, what does not count
-- went a day before it, as above.
INSERT INTO RptGrowthEntity (entityKind, entityId, created, deleted)
SELECT 6, u.id, (SELECT t FROM RptDemoClock) - 30 * 86400, 0 FROM UMUsers u
 WHERE (u.flags & 4) = 0
   AND NOT EXISTS (SELECT 1 FROM RptGrowthEntity g WHERE g.entityKind = 6 AND g.entityId = u.id);
INSERT INTO RptGrowthEntity (entityKind, entityId, created, deleted)
SELECT 7, u.id, (SELECT t FROM RptDemoClock) - 30 * 86400, 0 FROM UMGroups u
 WHERE (u.groupFlags & 2) = 0
   AND NOT EXISTS (SELECT 1 FROM RptGrowthEntity g WHERE g.entityKind = 7 AND g.entityId = u.id);
UPDATE RptGrowthEntity SET deleted = (SELECT t FROM RptDemoClock) - 86400
 WHERE deleted = 0
   AND ((entityKind = 6 AND entityId NOT IN (SELECT id FROM UMUsers WHERE (flags & 4) = 0))
     OR (entityKind = 7 AND entityId NOT IN (SELECT id FROM UMGroups WHERE (groupFlags & 2) = 0)));
