-- Export locations and media tracking policies of the demo domain.
INSERT INTO MMExportLocation (LocationId, LocationName) VALUES
 (0, 'Vault Room'), (1, 'Offsite Vault North'), (2, 'Offsite Vault South');

INSERT INTO MMTrackingPolicy (PolicyId, PolicyName) VALUES
 (1, 'Weekly vaulting'), (2, 'Monthly rotation');
