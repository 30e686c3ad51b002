-- Data aging troubleshooting, the media tables: the space, location and
-- pruning failures of the volumes of 299_dataaging_jobtable.sql.  The disk
-- and cloud volumes make the disk media table; the cloud volumes carry a
-- pending space and, on CLD3001, two failed physical prunings.  The tapes
-- (recyclable media table) stand in their library, one exported to an
-- off-site vault in a container.
INSERT OR REPLACE INTO DaVolumeMedia (volumeId, mediaId, dataSize, pendingSize, mediaLocationId, exportLocationId,
                                      exportLocation, containerId, containerName) VALUES
  (1001, 1001, 53687091200, 0, 1, 0, '', 0, ''), (1002, 1002, 42949672960, 0, 1, 0, '', 0, ''),
  (1003, 1003, 32212254720, 0, 1, 0, '', 0, ''), (1004, 1004, 21474836480, 0, 1, 0, '', 0, ''),
  (1005, 1005, 10737418240, 0, 1, 0, '', 0, ''),
  (2001, 2001, 429496729600, 0, 1, 0, '', 0, ''), (2002, 2002, 322122547200, 0, 2, 0, '', 0, ''),
  (2003, 2003, 214748364800, 0, 3, 21, 'Vault <North>', 31, 'Box A&B'),
  (3001, 3001, 107374182400, 5368709120, 1, 0, '', 0, ''), (3002, 3002, 64424509440, 1073741824, 1, 0, '', 0, ''),
  (5001, 5001, 16106127360, 0, 1, 0, '', 0, ''),
  (7001, 7001, 8589934592, 0, 1, 0, '', 0, ''), (7002, 7002, 4294967296, 0, 1, 0, '', 0, '');
INSERT OR REPLACE INTO DaPruneFailure (volumeId, errorCode) VALUES (3001, 7), (3001, 12);
