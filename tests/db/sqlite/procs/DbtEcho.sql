-- Stores the text as data, then returns it with its length: shows that an
-- input reaches the database as a value.
INSERT INTO dbt_log (text) VALUES (:text);
SELECT text, length(text) FROM dbt_log WHERE rowid = last_insert_rowid();
