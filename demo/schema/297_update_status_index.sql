-- The client rows of software-update and virtual-machine jobs are read one
-- job at a time (jobId, with or without the cell), once for every job row
-- of a report: without this index each read scans the whole table.
CREATE INDEX IF NOT EXISTS JMMorvaneUpdateStatus_jobId ON JMMorvaneUpdateStatus (jobId, hiveCellId);
