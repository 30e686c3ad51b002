-- GetCompanyURL(externalGroupId): the web address of the company of an
-- external user group ("NA" when the company has none).  An unknown group
-- gives no row.
SELECT primaryDomain FROM UMCompanyDomain WHERE externalGroupId = :externalGroupId;
