-- The sentence of a schedule pattern: the text stored for the requested
-- locale when there is one, else an English sentence built from the
-- pattern's fields.  One row for a known pattern, none otherwise.
SELECT COALESCE(
  (SELECT t.sentence FROM TM_PatternText t WHERE t.patternId = p.patternId AND t.localeId = :localeId),
  CASE p.freq_type
    WHEN 1 THEN 'Once'
    WHEN 4 THEN 'Every day'
    WHEN 8 THEN 'Every week on ' || rtrim(
         CASE WHEN p.freq_interval & 1 THEN 'Sunday, ' ELSE '' END ||
         CASE WHEN p.freq_interval & 2 THEN 'Monday, ' ELSE '' END ||
         CASE WHEN p.freq_interval & 4 THEN 'Tuesday, ' ELSE '' END ||
         CASE WHEN p.freq_interval & 8 THEN 'Wednesday, ' ELSE '' END ||
         CASE WHEN p.freq_interval & 16 THEN 'Thursday, ' ELSE '' END ||
         CASE WHEN p.freq_interval & 32 THEN 'Friday, ' ELSE '' END ||
         CASE WHEN p.freq_interval & 64 THEN 'Saturday, ' ELSE '' END, ', ')
    WHEN 16 THEN 'Every month on day ' || p.freq_interval
    WHEN 32 THEN 'Every month on the ' || r.ordinal || ' ' || d.dayName
    WHEN 64 THEN 'Every year on ' || m.monthName || ' ' || p.freq_interval
    WHEN 128 THEN 'Every year on the ' || r.ordinal || ' ' || d.dayName || ' of ' || m.monthName
    ELSE 'Custom schedule'
  END || ' at ' || printf('%02d:%02d', p.active_start_time / 3600, (p.active_start_time / 60) % 60)
) AS o_pattern
  FROM TM_Pattern p
  LEFT JOIN (SELECT 1 AS n, 'first' AS ordinal UNION ALL SELECT 2, 'second' UNION ALL SELECT 3, 'third'
             UNION ALL SELECT 4, 'fourth' UNION ALL SELECT 5, 'last') r ON r.n = p.freq_relative_interval
  LEFT JOIN (SELECT 1 AS n, 'Sunday' AS dayName UNION ALL SELECT 2, 'Monday' UNION ALL SELECT 3, 'Tuesday'
             UNION ALL SELECT 4, 'Wednesday' UNION ALL SELECT 5, 'Thursday' UNION ALL SELECT 6, 'Friday'
             UNION ALL SELECT 7, 'Saturday' UNION ALL SELECT 8, 'day' UNION ALL SELECT 9, 'weekday'
             UNION ALL SELECT 10, 'weekend day') d ON d.n = p.freq_interval
  LEFT JOIN (SELECT 1 AS n, 'January' AS monthName UNION ALL SELECT 2, 'February' UNION ALL SELECT 3, 'March'
             UNION ALL SELECT 4, 'April' UNION ALL SELECT 5, 'May' UNION ALL SELECT 6, 'June'
             UNION ALL SELECT 7, 'July' UNION ALL SELECT 8, 'August' UNION ALL SELECT 9, 'September'
             UNION ALL SELECT 10, 'October' UNION ALL SELECT 11, 'November'
             UNION ALL SELECT 12, 'December') m ON m.n = p.freq_recurrence_factor
 WHERE p.patternId = :patternId;
