// Queries on the shared configuration records: global parameters, advanced
// settings, job options, entity names, clients and domains, agent types and
// installed packages, users, groups and credentials, job events, libraries,
// storage policies and their copies.
//
// One function per question that the report service, the report base and
// the reports ask.  Each builds its record on the stack without a
// transaction, runs one query and copies what it needs out of the row.
//
// Results: 0 when the answer was read (a row found, or the list read to its
// end), 100 when the row asked for does not exist, any other value a
// database error code (DBtable::errorCodeText gives its text).  A database
// error is never reported as "no data".
//
// Values from outside (names, GUIDs, setting keys, attribute names) reach
// SQL as bound parameters; ids go through numeric formats, 64-bit job ids
// as 64-bit numbers.  Password, salt and media-password columns are carried
// by the records but never copied out, logged or dumped here.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

// Advanced setting of an entity (key name, relative path, type, entity type,
// entity id).  value is emptied first; it holds the setting's value when an
// enabled, not deleted row exists (empty when that value is null), and stays
// empty otherwise, so a caller's preset default does not survive.  Logs
// "Registry setting for [%ls] set to [%ls]" or "Registry setting for [%ls]
// not found" at level 3.  0 when the row was read, 100 when there is none or
// when the setting is stored more than once (one error line names it),
// otherwise the database error (logged; value stays empty): every caller
// treats that as an error, never as "not set".
int getAdvanceSettingValue(const wchar_t* keyName, const wchar_t* relativePath, const wchar_t* type, int entityType,
                           int entityId, std::wstring& value);

namespace rptcfg {

// ---------------------------------------------------------------------------
// Global parameters (QZGlobalParam)
// ---------------------------------------------------------------------------

// Every global parameter is read through these: the current row of the
// name (modified = 0; older rows are history), the name a bound value.

// The value of a global parameter by name; a null value reads as empty.
int getGlobalParamValue(const std::string& name, std::string& value);
// Result of the number reads below for a value that is not a whole decimal
// number in the range (logged with the parameter's name).
constexpr int kGlobalParamInvalid = -100;
// A global parameter as a whole number from minimum to maximum; value is
// written only on success.
int getGlobalParamNumber(const std::string& name, long long minimum, long long maximum, long long& value);
// A global parameter that holds a TCP port (1 to 65535); port is written
// only on success.
int getGlobalParamPort(const std::string& name, int& port);
// "IISPortNumber": the alternate web server's port; port is 80 when the
// parameter is missing, not a number, not a valid port or cannot be read.
// Returns the read's code as getGlobalParamPort does (0, 100 no current
// row, kGlobalParamInvalid, else a database error).
int getIISPortNumber(int& port);
// "WebConsoleURL" (current row, modified = 0), cut before the first
// "clientDetails".  Empty when there is none ("Failed to get webconsole
// url." is logged); otherwise "webconsole url is [%s]." is logged.  With
// result, *result is the read's code: 0 read, 100 no row, else a database
// error (the address is then empty but not known to be missing).
std::string getWebConsoleURL(int* result = nullptr);

// ---------------------------------------------------------------------------
// Advanced settings of the management server (APP_AdvanceSettings)
// ---------------------------------------------------------------------------

// "nDoNotSendEmptyReports" under "Reports": at most the first 7 characters
// of the value read as a number (0 when there is no row or no number).  A
// value of 1 or more means that a report without data is not mailed.
int getDoNotSendEmptyReports(long& value);
// "nRptCalcUsageFreqHrs": the value as a number, 0 when there is no row.
// The licence usage report reads it (a number above 0 refreshes its stored
// usage figures); this system builds no licence usage report, so no report
// calls it: it stays as that report's lookup, with its test.
int getRptCalcUsageFreqHrs(long& hours);

// ---------------------------------------------------------------------------
// Job options (JMJobOptions, TM_GetXMLJobOptions, EntityIdToNameConverter)
// ---------------------------------------------------------------------------

struct JobOptionAttribute {
    long long jobId = 0;
    int hiveCellId = 0;
    int attributeId = 0;
    std::string attributeName;
    long long attributeValueInt = 0;
    std::string attributeValue;  // empty when null
};

// A restore job's options except "ExtendedOptions", by attribute name.
int getRestoreJobOptions(long long jobId, std::vector<JobOptionAttribute>& rows);
// The options of a job with one attribute name ("OracleInstanceScript").
int getJobOptionsByName(long long jobId, const std::string& attributeName, std::vector<JobOptionAttribute>& rows);
// The options of an administrative (data-aging) job of this domain, by
// attribute name.
int getDataAgingJobOptions(long long jobId, std::vector<JobOptionAttribute>& rows);

// All options of a job as one XML document with the XML 1.0 declaration in
// front; xml is left as it was when the job has no options document.
// 0 or -1 (error text in *error when given).
int getXMLJobOptions(const char* caller, long long jobId, std::string& xml, std::string* error = nullptr);
// An XML document naming entities by id, returned with their names.  On
// failure, or when the procedure returns nothing, out is left as it was.
// 0 or -1.
int convertEntityIdsToNames(const char* caller, const std::string& xml, std::string& out, std::string* error = nullptr);

// ---------------------------------------------------------------------------
// Clients, client groups and domains
// ---------------------------------------------------------------------------

// Whether a client must not receive report copies (status bit 0x2 or 0x4);
// the id is taken whole (an id beyond 32 bits names no client, never the one
// its low half names).  With displayName, a barred client's display name (its
// name when it has none) is written there.
int isClientBarredFromCopies(long long clientId, bool& barred, std::string* displayName = nullptr);
int getClientName(int clientId, std::string& name);
int getClientDisplayName(int clientId, std::string& displayName);
// The client whose name is exactly this one (no pattern matching).
int getClientIdByName(const std::string& name, int& clientId);
// Whether any client is a media agent (platform type 2).
int isMediaAgentInstalled(bool& installed);
// Whether a client, domain, library, policy or copy comes from a domain of
// another management server.  The management server's own domain (2) and
// objects whose origin is 2 or less never do.  Only exactly one matching
// row answers true: several rows answer false, as no row does (result 0).
int isExternalHivecellByClientId(int clientId, bool& external);
int isExternalHivecellByHivecellId(int hivecellId, bool& external);
int isExternalHivecellByLibraryId(int libraryId, bool& external);
int isExternalHivecellBySPId(int storagePolicyId, bool& external);
int isExternalHivecellBySPCopyId(int copyId, bool& external);
int isExternalHivecellByDriveId(int driveId, bool& external);
// The management server's name (alias name of domain 2).
int getHSName(std::string& name);

// The current "timezone Id" property of a client: its leading decimal
// number (0 when there is none; clamped to the int range).
int getClientTimeZoneId(int clientId, int& timeZoneId);
// Current values of a named client property ("WorkFlow Check Readiness",
// "MongoDB Check Readiness"), rows of clients with an id above 0, in fetch
// order (the last is the one a reader takes).
int getClientPropValues(int clientId, const std::string& attrName, std::vector<std::string>& values);
// Whether a network-resource entry (type 125) exists under the client's host
// name (the first row only).  found stays false on an error.
int hasNetworkResourceEntry(int clientId, bool& found);

// The clients of one client group are the report service's lookup
// (getClientsListInClientGroup in EvRptMgrGet.h).
// The clients of several client groups, in fetch order (duplicates kept).
// Group ids are taken whole, as 64-bit numbers.
int getClientsInClientGroups(const std::vector<long long>& clientGroupIds, std::vector<int>& clients);

// ---------------------------------------------------------------------------
// Installed packages
// ---------------------------------------------------------------------------

// Clients whose installed packages are off their baseline.  The
// configuration summary's list of such clients; none of its sections reads
// the list, so no report calls it: it stays as the summary's lookup, with
// its test, and has no other copy.
int getOffBaselineClientList(std::vector<int>& clientIds);

// ---------------------------------------------------------------------------
// Users, groups and credentials
// ---------------------------------------------------------------------------

int loadLoginNameByUserId(int userId, std::string& login);
// The id of the user with that login (DB_NO_DATA: none).
int userIdByLogin(const std::string& login, int& userId);
int loadLoginNameByGroupId(int groupId, std::string& name);
// A user's login (isUser) or a group's name.
int getUserOrGroupName(long id, bool isUser, std::string& name);
// Whether a group belongs to a company (directory provider of service type
// 5).  The id is taken whole: one beyond 32 bits names no group.
int isCompanyGroup(long long groupId, bool& company);
// A user's e-mail address; 100 (and an empty address) for a user that is
// hidden (flags bit 0x4), disabled or has no address.
int getUserEmailAddress(int userId, std::string& email);
// Whether a user or a user group is disabled is the recipients' check
// (userState, groupState in report/delivery/RecipientChecks.h).
// Whether user `readerId` may see the user (kind 2) or user group (kind 1)
// `ownerId` (view rpt_cs_user_owner: himself, his groups, an owner without
// associations or with one on something he may see; user 0 and a user who
// may see the whole domain see every one); an owner the database does not
// hold is not seen.  0, or the database code.
int userSeesOwner(int readerId, int kind, long long ownerId, bool& seen);
// Whether mail may go to a group (groupFlags bit 0x1 set, bit 0x2 clear);
// name is the group's name either way (empty when the group is missing).
// The id is taken whole: one beyond 32 bits names no group.
int isGroupMailable(long long groupId, bool& mailable, std::string& name);
// Logins of the users, names of the groups an alert notifies at an
// escalation level (1, or 2 for the escalation list), joined by ", ".  With
// readerId, only those that user may see (as userSeesOwner answers).
int getAlertUser(long alertId, int escalationLevel, std::string& logins, std::optional<int> readerId = std::nullopt);
// Every user (`users`) or every user group an alert notifies at an
// escalation level, by id with its login or name, in table order: for a
// report that names each as its reader may see it.
int getAlertRecipients(long alertId, int escalationLevel, bool users,
                       std::vector<std::pair<long long, std::string>>& recipients);
int getAlertUserGroup(long alertId, int escalationLevel, std::string& names,
                      std::optional<int> readerId = std::nullopt);
// The user with this GUID: name, or login.
int getUserNameByGuid(const std::string& userGuid, std::string& name);
int getLoginByGuid(const std::string& userGuid, std::string& login);
// Users of a review set: their number, the owner's login, the logins of the
// users associated as reviewers (entity type 9501) joined by ", ".
int countReviewSetUsers(int reviewSetId, long& count);
int getReviewSetOwner(int reviewSetId, std::string& login);
int getReviewSetUsers(int reviewSetId, std::string& logins);

// One row of Sec_getUserCredsByType.
struct UserCredential {
    long long capabilities = 0;
    int clientGroupId = 0;
    int clientId = 0;
    int backupsetId = 0;
    int mediaAgentId = 0;
    int libraryId = 0;
    int archGroupId = 0;
};
// The entities of one type on which a user holds rights.
int getUserCredsByType(int userId, int entityType, std::vector<UserCredential>& rows);
// The clients a user may see: all (a row with client id 0), or the listed
// ones.  An unanswerable question answers "none" with the error code.
int getVisibleClients(int userId, bool& all, std::set<int>& clientIds);

// ---------------------------------------------------------------------------
// Job events (evMsg, EvGetEventMsgText)
// ---------------------------------------------------------------------------

struct JobEvent {
    int id = 0;
    long long timeSource = 0;
    int hiveCellId = 0;
    int clientId = 0;  // the client the event came from (0: none)
    std::string client;
    std::string subsystem;
    std::string text;
    bool hasText = false;  // the message text could be read
    int textError = 0;     // database code of a failed text read, else 0
};
// The two 32-bit halves under which a 64-bit job id is stored.
void splitJobId(long long jobId, int& high, int& low);
// A job's events in id order, each with its message text in the locale.
// An event whose text cannot be read keeps hasText false.  No events logs
// "getRowsInTable in EvMsg returns [0] row."; an error "Error fetching
// event list. Error[%s]".
int getJobEvents(long long jobId, int localeId, std::vector<JobEvent>& events);

// ---------------------------------------------------------------------------
// Libraries, storage policies and copies
// ---------------------------------------------------------------------------

int getLibraryAliasName(int libraryId, std::string& aliasName);
int getPolicyName(int storagePolicyId, std::string& name);
// A policy of type 2.
int isERPolicy(int storagePolicyId, bool& er);
// Ids of hidden policies (flags bit 0x40).
int getHiddenPolicyIds(std::vector<int>& ids);
// Ids of the policies with a default copy that are not of type 4.
int getAGList(std::vector<int>& ids);

struct PolicyCopy {
    int id = 0;
    int archGroupId = 0;
    int copy = 0;  // its number in the policy: 1 the primary copy, 2 and on the secondary ones
    std::string name;
    int flags = 0;
    long long extendedFlags = 0;
    int dedupeFlags = 0;
};
int getCopy(int copyId, PolicyCopy& copy);
int getCopyName(int copyId, std::string& name);
// flags bit 0x80000 or extendedFlags bit 0x8.
int isSiloCopy(int copyId, bool& silo);
// The copies of a policy except those of type 5.
int getAGCListByAG(int storagePolicyId, std::vector<PolicyCopy>& copies);

}  // namespace rptcfg
