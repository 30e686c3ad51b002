-- Several statements with a temporary table; the last one gives the rows.
DROP TABLE IF EXISTS temp.dbt_pick;
CREATE TEMP TABLE dbt_pick (id INTEGER, twice INTEGER);
INSERT INTO dbt_pick SELECT id, id * :p1 FROM dbt_item WHERE id <= :p2;
SELECT id, twice FROM dbt_pick ORDER BY id DESC;
