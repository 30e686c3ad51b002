SELEC id FROM dbt_item;
