// The configuration summary's subclient table: the subclients of each agent
// when option 1 lists subclients.  For now the agent's row alone (its
// subclients are still to come).
#include "Db/Proc/RptGetClients.h"
#include "Db/Proc/rptGetIDAList.h"
#include "genRepStatus.h"
#include "genReportsStorageAssociation.h"

int genReportsStorageAssociation::insertSubclientInfo(const RptGetClients_t& client, const RptGetIDAList_t& agent,
                                                      int width) {
    if (!isTextCode()) return insertIDADetails(client, agent, width);
    // Delimited text: the line begins with the client's and the agent's
    // fields.
    insertClientDetails(client, width + 1);
    const int status = insertIDADetails(client, agent, width);
    insertEmptySubclientFields();
    endRow();
    return status;
}

void genReportsStorageAssociation::writeSubclientTextHeadings(bool) {}

void genReportsStorageAssociation::insertEmptySubclientFields() {}
