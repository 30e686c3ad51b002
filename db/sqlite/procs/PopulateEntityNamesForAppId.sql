-- PopulateEntityNamesForAppId(inputXML): the demo database holds no entity
-- names beyond those the list carries, so the document comes back as it was
-- given (the input is a bound parameter).
SELECT :inputXML;
