-- The management server's job-manager settings, which no agent type
-- overrides: the chunk size and the update interval that the configuration
-- summary shows for the agent types of the subclients.

INSERT INTO QZGlobalParam (id, name, value, created, modified) VALUES
 (20801, 'JMChunkSizeMB',       '4096', (SELECT t - 713600 FROM RptDemoClock), 0),
 (20803, 'JMUpdateIntervalSec', '900',  (SELECT t - 713600 FROM RptDemoClock), 0);
