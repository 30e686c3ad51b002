// genReportBase: the database lookups of the header, the section-file names
// and the event cells.  Each sits behind one small function so that a
// missing or failing lookup reads as "not found".
#include "genReportBase.h"

// Domain id, management-server name and address of the local domain for the
// header (the domain lookup of the value services).  Not found: the header
// leaves the domain lines out.
bool genReportBase::headerDomainInfo(unsigned long& /*id*/, std::string& /*name*/, std::string* /*address*/)
{
    return false;
}

// Brand name of the installation (table SimMiniBrand).  Not found: the
// brand line is written with an empty name.
bool genReportBase::headerBrandName(std::string& name)
{
    name.clear();
    return false;
}

// Advanced setting "bAppendJobIdtoFileName" (relative path "Reports",
// type "BOOLEAN", entity type 3, entity id 2) equals "true".
bool genReportBase::appendJobIdToFileName()
{
    return false;
}

// Events of a job (the event lookup).  Not found: an empty list.
std::string genReportBase::eventListText(int /*jobIdHigh*/, int /*jobIdLow*/)
{
    return std::string();
}
