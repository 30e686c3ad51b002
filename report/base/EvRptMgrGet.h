// Helper functions of the report manager that report classes and other
// modules call: job status texts, software-update status and category
// texts, administrative job type names, the clients of a client group, the
// documentation address and its "completed with errors" link, and a bounded
// formatter.  They keep no state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Text of a job status (YVJobStatus) into buffer (at least 1,024 bytes): the
// long text, or with shortForm the short text in parentheses.  1 for a known
// status; 0 for any other, which writes the not-available text.
int getStatus(char* buffer, int status, bool shortForm, int locale);
// Text of a software-update status / category; 1 with the text, 0 with an
// empty buffer for an unknown code.
int getZupdateStatus(char* buffer, int status, int locale);
int getZupdateCategory(char* buffer, int category, int locale);
// Localised name of an administrative operation type into buffer (4,100
// bytes); returns buffer.
char* getAdminJobTypeName(char* buffer, int opType, int locale);
// The clients of a client group, each once, in first-seen order.  False on a
// database error (the ids read so far stay in the list).
bool getClientsListInClientGroup(int clientGroupId, std::vector<uint64_t>& clients);
// Base address of the online documentation: the stored procedure's address,
// else the global parameter's documentation link, else the setting
// [Reports] "sDefaultDocumentationUrl" (a neutral default when absent);
// normalised as described in EvRptMgrGet.cpp.
std::string getDocWebSiteURL();

// The platform's localised operation-type name (stand-in: see the .cpp).
int getOpTypeNameLocalized(int opType, char* buffer, int size, int locale);

extern "C" {
// Wraps text (in and out, a buffer of size bytes) into the documentation
// link for jobs completed with errors: for the HTML format codes 1, 3, 4 and
// 13 an anchor around the text, for the text codes 2 and 5 the text followed
// by "( link )"; other codes leave the text alone.  Returns 1, or 0 (text
// unchanged) when the result does not fit or an argument is missing.
int getCWELink(char* text, int format, size_t size);
// vsnprintf into at most size bytes, always terminated; nothing when size
// is not positive or buffer is null.
void ET_snprintf(char* buffer, int size, const char* format, ...) __attribute__((format(printf, 3, 4)));
}
