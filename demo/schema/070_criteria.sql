-- Media-management names that the criteria lines show: export locations
-- and media tracking policies.
CREATE TABLE IF NOT EXISTS MMExportLocation (
  LocationId INTEGER PRIMARY KEY,
  LocationName TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS MMTrackingPolicy (
  PolicyId INTEGER PRIMARY KEY,
  PolicyName TEXT NOT NULL
);
