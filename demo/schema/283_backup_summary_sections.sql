-- The reference copy texts of reference copy jobs, read by the body of
-- RptBkpHistoryInfo into o_referenceCopyCriteria and
-- o_referenceCopyAssociation: a serialised databrowse::ReferenceCopyContents
-- and a serialised JobManager::RefCopyJobStats, without XML declaration.
CREATE TABLE IF NOT EXISTS RptBsRefCopy (
  jobId INTEGER NOT NULL,
  hiveCellId INTEGER NOT NULL,
  criteria TEXT,
  association TEXT,
  PRIMARY KEY (jobId, hiveCellId)
);
