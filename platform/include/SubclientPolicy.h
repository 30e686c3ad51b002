// A subclient policy of the managed domain (a backup set with status bit 128
// whose subclients are type-1030 applications), by its id.
//
// Stand-in: the platform reads the policy's kind from its own policy
// objects; here it is the current "Subclient Policy Type" property of the
// policy's backup set (APP_BackupSetProp, modified 0) of the installation's
// management database: 1 Windows file system, 2 Unix file system, 3 NAS file
// system, 4 virtual server; any other number is the platform's own.
// Contract kept: 0 and *type set when the property holds a number; 100
// (DB_NO_DATA) when the policy has no such property (or it holds no whole
// number), *type left 0; any other result is the database layer's code and
// *type is left 0 as well.
#pragma once

class SubclientPolicy {
public:
    explicit SubclientPolicy(int policyId) : m_policyId(policyId) {}
    int getSubclientPolicyiDAType(int& type) const;
    int policyId() const { return m_policyId; }

private:
    int m_policyId;
};
