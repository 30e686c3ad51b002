-- Items from a minimum id whose name matches a LIKE pattern.
SELECT id, name, note
FROM dbt_item
WHERE id >= :minId AND name LIKE :pattern
ORDER BY id;
