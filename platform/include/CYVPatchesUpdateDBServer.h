// The update level of a node: the updates installed on a client.
//
// Stand-in: the platform's update server keeps the installed updates of
// every node; here they come from the installation's management database,
// the update texts (RptCsServicePack.patch) of the client's packages of its
// current release (APP_Client.releaseId), each update once, in version
// order, joined with ", "; kind 0 takes
// every package, any other kind (an agent type) only the packages of that
// agent type.  A package without an update text adds nothing, so the text
// may be empty.  fromClient (ask the node itself first) cannot be done
// here: the database answers either way.
// Contract kept: 0 with the text (replacing what it held), empty when the
// node has no update; 100 when the client does not exist; any other result
// is the database layer's code, and the text is then left as it was.
#pragma once

#include <string>

class CYVPatchesUpdateDBServer {
public:
    int GetUpdateInfo(int clientId, std::string& text, int kind, bool fromClient);
};
