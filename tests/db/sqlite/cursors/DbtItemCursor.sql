-- Items above an id, skipping one name.
SELECT id, name
FROM dbt_item
WHERE id > :minId AND name <> :skipName
ORDER BY id;
