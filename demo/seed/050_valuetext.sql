-- Time zones, calendars, schedules, schedule patterns and date-time
-- preferences.

-- Time zones (the "timezone Id" client properties name 0, 4, 35 and 95).
-- TimeZoneStdName is the Windows-style standard name; Bias in minutes
-- (UTC = local + Bias), as the platform stores it.
INSERT INTO SchedTimeZone (TimeZoneID, TimeZoneName, TimeZoneStdName, DSTFlag, Bias, STDBias, DSTBias, WindowsTimeZoneStdName) VALUES
 (0,  '(UTC) Coordinated Universal Time',                              'UTC',                        0, 0,    0, 0,   'UTC'),
 (4,  '(UTC-08:00) Pacific Time (US & Canada)',                        'Pacific Standard Time',      1, 480,  0, -60, 'Pacific Standard Time'),
 (20, '(UTC-06:00) Central Time (US & Canada)',                        'Central Standard Time',      1, 360,  0, -60, 'Central Standard Time'),
 (35, '(UTC-05:00) Eastern Time (US & Canada)',                        'Eastern Standard Time',      1, 300,  0, -60, 'Eastern Standard Time'),
 (85, '(UTC) Dublin, Edinburgh, Lisbon, London',                       'GMT Standard Time',          1, 0,    0, -60, 'GMT Standard Time'),
 (95, '(UTC+01:00) Amsterdam, Berlin, Bern, Rome, Stockholm, Vienna',  'W. Europe Standard Time',    1, -60,  0, -60, 'W. Europe Standard Time'),
 (190,'(UTC+05:30) Chennai, Kolkata, Mumbai, New Delhi',               'India Standard Time',        0, -330, 0, 0,   'India Standard Time'),
 (255,'(UTC+10:00) Canberra, Melbourne, Sydney',                       'AUS Eastern Standard Time',  1, -600, 0, -60, 'AUS Eastern Standard Time');

INSERT INTO APP_CustomCalendar (id, name, beginYear, beginMonth, beginDate, noOfyears, isDefault, calType, createdTime, modifiedTime, origHCId, GUID) VALUES
 (1, 'Standard Calendar', 2020, 1, 1, 20, 1, 0, (SELECT t - 713600 FROM RptDemoClock), (SELECT t - 713600 FROM RptDemoClock), 2, '5C2E0000-1111-4000-8000-000000000001'),
 (2, 'Fiscal Calendar',   2020, 4, 1, 20, 0, 1, (SELECT t - 713600 FROM RptDemoClock), (SELECT t - 713600 FROM RptDemoClock), 2, '5C2E0000-1111-4000-8000-000000000002'),
 (3, 'Retail 4-5-4',      2021, 2, 1, 10, 0, 2, (SELECT t - 713600 FROM RptDemoClock), (SELECT t - 713600 FROM RptDemoClock), 2, '5C2E0000-1111-4000-8000-000000000003');

INSERT INTO TM_Pattern (patternId, name, freq_type, freq_interval, freq_relative_interval, freq_recurrence_factor, active_start_time, timeZoneId) VALUES
 (1, 'Nightly',        4,   1,  0, 0,  79200, 35),
 (2, 'Weekend full',   8,   65, 0, 0,  3600,  35),
 (3, 'Month start',    16,  1,  0, 0,  7200,  95),
 (4, 'Second Tuesday', 32,  3,  2, 0,  5400,  0),
 (5, 'Year end',       64,  31, 0, 12, 82800, 0),
 (6, 'Last weekday',   128, 9,  5, 6,  0,     4),
 (7, 'Once',           1,   0,  0, 0,  45000, 0);

INSERT INTO TM_PatternText (patternId, localeId, sentence) VALUES
 (1, 1031, 'Täglich um 22:00');

INSERT INTO schedule (id, name, patternId, calendarId) VALUES
 (1, 'Nightly backups',        1, 1),
 (2, 'Fiscal month start',     3, 2),
 (3, 'Retail year end',        5, 3),
 (4, 'Schedule of a lost calendar', 6, 99);

