-- History of the managed domain for the growth report (procedure
-- RptHivecellGrowth).  The demo's own stand-in for the history the
-- management database keeps of its configuration.

-- When each configuration entity came and went (deleted 0: still there).
-- entityKind: 1 client, 2 agent (entityId = clientId * 1000 + agent type),
-- 3 subclient, 4 client group, 5 media agent, 6 user, 7 user group,
-- 11 medium, 13 library, 15 storage policy.
CREATE TABLE IF NOT EXISTS RptGrowthEntity (
  entityKind INTEGER NOT NULL,
  entityId INTEGER NOT NULL,
  created INTEGER NOT NULL,
  deleted INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (entityKind, entityId)
);

-- The backup jobs the growth report counts are those of the job history:
-- the view RptGrowthJob of 299_growth_jobs.sql.

-- The growth figures count entities by kind and creation time: an index
-- that holds every column those figures read, so they are answered from the
-- index alone.
CREATE INDEX IF NOT EXISTS RptGrowthEntity_kind_created ON RptGrowthEntity (entityKind, created, deleted);
