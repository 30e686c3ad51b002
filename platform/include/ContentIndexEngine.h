// A content-index (search) engine of the domain, built on its cloud id: its
// index-server nodes, its description and its number of indexed objects.
//
// Stand-in: the platform asks the engine's own services; here the answers
// come from the management database of the installation:
//   - the nodes are the client ids of RptCsSearchCloudNode of the cloud, in
//     position order (the second list, the nodes' roles, stays empty); a
//     cloud whose row has listFails 1 cannot give its list (an error with
//     its text);
//   - the description is RptCsSearchCloud.description (NULL: no answer);
//   - the number of objects is RptCsSearchCloud.numberOfObjects (NULL: no
//     answer).
// Contract kept: 0 is success; any other result is a failure (the database
// layer's code, 100 when the engine has no answer, 1 when the engine could
// not give its node list) and leaves the caller's values as they were
// (getCloudClientList fills the error text).
#pragma once

#include <string>
#include <vector>

class ContentIndexEngine {
public:
    explicit ContentIndexEngine(int cloudId) : m_cloudId(cloudId) {}
    int getCloudClientList(std::vector<unsigned long>& clients, std::vector<unsigned long>& roles,
                           std::string& error);
    int getDescription(std::string& description);
    int getNumberOfObjects(long long& objects);
    int cloudId() const { return m_cloudId; }

private:
    int m_cloudId;
};
