-- Tables of the value and time texts (time zones, calendars, schedule
-- patterns, date and time preferences).  Numbered before 020 so that the
-- time-zone table gets all its columns; the later three-column statement of
-- 020 is then skipped (CREATE TABLE IF NOT EXISTS).

-- Time zones, referred to by the "timezone Id" client property, schedule
-- patterns and time ranges.  TimeZoneStdName is the Windows-style standard
-- name of the zone.
CREATE TABLE IF NOT EXISTS SchedTimeZone (
  TimeZoneID INTEGER PRIMARY KEY,
  TimeZoneName TEXT NOT NULL DEFAULT '',
  TimeZoneStdName TEXT NOT NULL DEFAULT '',
  DSTFlag INTEGER NOT NULL DEFAULT 0,
  Bias INTEGER NOT NULL DEFAULT 0,
  STDBias INTEGER NOT NULL DEFAULT 0,
  STDMonth INTEGER NOT NULL DEFAULT 0,
  STDDayOfWeek INTEGER NOT NULL DEFAULT 0,
  STDDay INTEGER NOT NULL DEFAULT 0,
  STDSeconds INTEGER NOT NULL DEFAULT 0,
  DSTBias INTEGER NOT NULL DEFAULT 0,
  DSTMonth INTEGER NOT NULL DEFAULT 0,
  DSTDayOfWeek INTEGER NOT NULL DEFAULT 0,
  DSTDay INTEGER NOT NULL DEFAULT 0,
  DSTSeconds INTEGER NOT NULL DEFAULT 0,
  Flags INTEGER NOT NULL DEFAULT 0,
  WindowsTimeZoneStdName TEXT NOT NULL DEFAULT ''
);

-- Custom calendars; id 1 is the standard calendar.
CREATE TABLE IF NOT EXISTS APP_CustomCalendar (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL DEFAULT '',
  beginYear INTEGER NOT NULL DEFAULT 0,
  beginMonth INTEGER NOT NULL DEFAULT 0,
  beginDate INTEGER NOT NULL DEFAULT 0,
  noOfyears INTEGER NOT NULL DEFAULT 0,
  isDefault INTEGER NOT NULL DEFAULT 0,
  calType INTEGER NOT NULL DEFAULT 0,
  createdTime INTEGER NOT NULL DEFAULT 0,
  modifiedTime INTEGER NOT NULL DEFAULT 0,
  origHCId INTEGER NOT NULL DEFAULT 2,
  GUID TEXT NOT NULL DEFAULT ''
);

-- Schedules (named by where-clauses only: the calendar of a schedule).
CREATE TABLE IF NOT EXISTS schedule (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL DEFAULT '',
  patternId INTEGER NOT NULL DEFAULT 0,
  calendarId INTEGER NOT NULL DEFAULT 1
);

-- Schedule patterns, read by the SQLite body of GetSchedulePattern.
-- freq_type 1 once, 4 daily, 8 weekly (freq_interval: weekday bits, 0x01
-- Sunday .. 0x40 Saturday), 16 monthly on a day (freq_interval), 32 monthly
-- relative (freq_relative_interval 1..5 first..last, freq_interval 1..7 a
-- weekday, 8 day, 9 weekday, 10 weekend day), 64 yearly on a day
-- (freq_interval) of a month (freq_recurrence_factor), 128 yearly relative.
-- active_start_time: seconds after midnight.
CREATE TABLE IF NOT EXISTS TM_Pattern (
  patternId INTEGER PRIMARY KEY,
  name TEXT NOT NULL DEFAULT '',
  freq_type INTEGER NOT NULL DEFAULT 0,
  freq_interval INTEGER NOT NULL DEFAULT 0,
  freq_relative_interval INTEGER NOT NULL DEFAULT 0,
  freq_recurrence_factor INTEGER NOT NULL DEFAULT 0,
  active_start_time INTEGER NOT NULL DEFAULT 0,
  timeZoneId INTEGER NOT NULL DEFAULT 0
);

-- Pattern sentences in other languages (localeId as the reports use it);
-- without a row the sentence is built in English.
CREATE TABLE IF NOT EXISTS TM_PatternText (
  patternId INTEGER NOT NULL,
  localeId INTEGER NOT NULL,
  sentence TEXT NOT NULL,
  PRIMARY KEY (patternId, localeId)
);

-- The date and time patterns chosen for a report job (read by the SQLite
-- body of RptGetDateTimeFormatOptions).  DateTimeFormat above 0 switches
-- the two patterns on.
CREATE TABLE IF NOT EXISTS RptJobDateTimeFormat (
  jobId INTEGER PRIMARY KEY,
  DateTimeFormat INTEGER NOT NULL DEFAULT 0,
  DateFormat TEXT,
  TimeFormat TEXT
);
