// Queries on the shared configuration records (see rptConfigRecords.h).

#include "rptConfigRecords.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "DBtable.h"
#include "EvDebug.h"

#include "Db/Proc/EntityIdToNameConverter.h"
#include "Db/Proc/EvGetEventMsgText.h"
#include "Db/Proc/TM_GetXMLJobOptions.h"
#include "Db/Proc/sec_getUserCredsByType.h"
#include "Db/Tbl/APP_AdvanceSettings.h"
#include "Db/Tbl/APP_Client.h"
#include "Db/Tbl/APP_ClientGroupAssoc.h"
#include "Db/Tbl/APP_ClientProp.h"
#include "Db/Tbl/APP_HiveCell.h"
#include "Db/Tbl/JMJobOptions.h"
#include "Db/Tbl/MMDrive.h"
#include "Db/Tbl/MMLibrary.h"
#include "Db/Tbl/QZGlobalParam.h"
#include "Db/Tbl/UMGroups.h"
#include "Db/Tbl/UMUsers.h"
#include "Db/Tbl/archGroup.h"
#include "Db/Tbl/archGroupCopy.h"
#include "Db/Tbl/evMsg.h"
#include "Db/Tbl/simInstalledPackages.h"
#include "SprocWrapper.h"

using yvdbrow::forEachRow;
using yvdbrow::oneRowExists;
using yvdbrow::readOneRow;

namespace {

// externalTypeCondition spells this number into the SQL text, where it is compared with the type
// column of APP_Hivecell. It comes from the program and not from a caller, so it needs no bound
// value.
const int kHiveCellTypeExternal = 100;
// The same id stands as a literal 2 in several conditions below, such as "origHCId > 2" and
// "hivecellId=2". Changing this constant alone leaves those texts as they are.
const int kOwnHiveCell = 2;

DBBindValue textValue(const std::string& text) { return DBBindValue::ofText(text); }

// A condition that ends "type = <the other domains' type>)": the head up to
// "type = ", then the type and the closing parenthesis.
std::string externalTypeCondition(const char* head) { return head + std::to_string(kHiveCellTypeExternal) + ")"; }

// A condition whose "?" marks take the values, in order.
void setBoundWhere(DBtable& rec, const char* condition, std::vector<DBBindValue> values) {
    // The condition goes through "%s" because setWhere takes a printf-style format. A percent sign
    // inside the condition, as in a LIKE pattern, would otherwise be read as a conversion with no
    // argument behind it.
    rec.setWhere("%s", condition);
    // The values must match the "?" marks in number and order. Setting text and values together
    // keeps the two in step when a record is used for a second query, as isGroupMailable does.
    rec.setWhereValues(std::move(values));
}

// Text of a row field: a bounded array or an owned text (null reads empty).
std::string fieldText(const char* text) { return text ? std::string(text) : std::string(); }

// ---- UTF-8 and wide text (wchar_t holds one code point here) -------------

std::string toUtf8(const wchar_t* text) {
    // A null pointer gives an empty text, so a null argument to getAdvanceSettingValue is compared
    // as an empty string.
    std::string out;
    if (!text) return out;
    for (; *text; ++text) {
        unsigned long c = static_cast<unsigned long>(*text);
        // Surrogates and numbers past the Unicode range have no UTF-8 form and become U+FFFD. A
        // negative wchar_t turns into a huge unsigned number in the cast above and is caught by
        // the same test.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // Two bytes carry 5 and 6 bits. For example 0xE9 gives 0xC0 | 0x03 = 0xC3 and 0x80 |
            // 0x29 = 0xA9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // Three bytes carry 4, 6 and 6 bits. For example 0x20AC splits into 0x2, 0x02 and 0x2C
            // and is written as E2 82 AC.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            // Four bytes carry 3, 6, 6 and 6 bits. For example 0x1F600 splits into 0, 0x1F, 0x18
            // and 0 and is written as F0 9F 98 80.
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Decodes one sequence per turn: the lead byte gives the first bits and the number of bytes to
// follow, and those are then checked and shifted in. Malformed input does not stop the conversion.
// It costs one U+FFFD and one byte, and decoding resumes at the next byte, so the bytes 41 E2 82
// give "A" and two U+FFFD.
std::wstring fromUtf8(const std::string& text) {
    std::wstring out;
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        unsigned long c;
        size_t more;
        // The high bits of the lead byte tell the length of the sequence: 0 for one byte, 110 for
        // two, 1110 for three and 11110 for four. The masks keep the payload bits that remain.
        if (b < 0x80) {
            c = b;
            more = 0;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F;
            more = 1;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F;
            more = 2;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07;
            more = 3;
        } else {
            // Reached for a continuation byte without a lead byte (0x80 to 0xBF) and for 0xF8 to
            // 0xFF, which start no sequence.
            out += L'\xFFFD';
            ++i;
            continue;
        }
        // The last byte of the sequence is at i + more, so it must lie inside the text before the
        // loop reads it. A sequence cut off by the end of the text fails here.
        bool ok = i + more < n;
        for (size_t k = 1; ok && k <= more; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            ok = (next & 0xC0) == 0x80;
            // For E2 82 AC, c starts as 0x2, becomes 0x82 after the second byte and 0x20AC after
            // the third. When a byte was no continuation byte, c is spoiled, but it is then
            // dropped below.
            c = (c << 6) | (next & 0x3F);
        }
        if (!ok) {
            out += L'\xFFFD';
            // Steps over the lead byte alone, not the announced length, so that a good character
            // right after a broken lead byte is still decoded.
            ++i;
            continue;
        }
        out += static_cast<wchar_t>(c);
        i += more + 1;
    }
    return out;
}

// At most the first n characters of a text read as a decimal number; 0 when
// they do not start with one.
long leadingNumber(const std::string& text, size_t n) {
    // The cut comes before the conversion, so digits past the first n are dropped and do not count
    // as overflow: with n = 7, "12345678" reads as 1234567.
    std::string head = text.substr(0, n);
    return std::strtol(head.c_str(), nullptr, 10);
}

// "(?, ?, ?)" with the ids as bound values.
std::string idList(const std::vector<long long>& ids, std::vector<DBBindValue>& values) {
    // An empty id list would give "()", which is not valid SQL, so the caller has to handle that
    // case first, as getClientsInClientGroups does.
    std::string text = "(";
    for (size_t i = 0; i < ids.size(); ++i) {
        text += i ? ", ?" : "?";
        // Values are appended, one per mark. Whatever values already holds must belong to marks
        // that stand before this list in the condition.
        values.push_back(DBBindValue::ofInt(ids[i]));
    }
    return text + ")";
}

// Whether exactly one row matches (several rows answer false, as no row
// does); 0 when that was answered, else the database error.
int exactlyOneRow(DBtable& rec, void* row, bool& found) {
    found = false;
    const int rc = readOneRow(rec, row, [&] { found = true; });
    return rc == DB_NO_DATA || rc == DB_MORE_THAN_ONE_ROW ? 0 : rc;
}

// The separator depends on the list so far, not on the item. An empty item after "a" still adds
// the separator, while an empty first item leaves the list empty and the next item gets none.
void joinTo(std::string& list, const std::string& item, const char* separator) {
    if (!list.empty()) list += separator;
    list += item;
}

}  // namespace

// ---------------------------------------------------------------------------
// Advanced settings
// ---------------------------------------------------------------------------

int getAdvanceSettingValue(const wchar_t* keyName, const wchar_t* relativePath, const wchar_t* type, int entityType,
                           int entityId, std::wstring& value) {
    // Cleared before the query, so a missing setting and a failed read both leave an empty value.
    // The return code tells them apart, and also tells a setting stored as empty text (0) from one
    // not stored (DB_NO_DATA).
    value.clear();
    EvDebug log;
    const std::string key = toUtf8(keyName);
    APP_AdvanceSettings rec(nullptr);
    // Name, path, type and entity together pick the setting, and rows that are disabled or marked
    // deleted do not match. The first three are bound as UTF-8 text, so quotes in them need no
    // escaping.
    setBoundWhere(rec,
                  " keyName = ? AND relativePath = ? AND type = ? AND enabled = 1 AND deleted = 0 AND entityType = ? "
                  "AND entityId = ?",
                  {textValue(key), textValue(toUtf8(relativePath)), textValue(toUtf8(type)),
                   DBBindValue::ofInt(entityType), DBBindValue::ofInt(entityId)});
    int rc = rec.getOneRow(rec.getDataPtr(), false);
    if (rc == 0) {
        // The stored text can be null, which fieldText turns into an empty string. The copy in
        // UTF-8 is also what the log line below prints.
        const std::string text = fieldText(rec.getDataPtr()->value);
        value = fromUtf8(text);
        log.debugLvl(3, "getAdvanceSettingValue", "Registry setting for [%s] set to [%s]", key.c_str(), text.c_str());
        return 0;
    }
    if (rc == DB_MORE_THAN_ONE_ROW) {
        // A setting stored twice has no one value: it reads as not set, for
        // every reader alike.
        log.error("getAdvanceSettingValue", "The setting [%s] is stored more than once; it reads as not set.",
                  key.c_str());
        return DB_NO_DATA;
    }
    if (rc != DB_NO_DATA) {
        log.error("getAdvanceSettingValue", "Failed to read the setting [%s]. Error [%s]", key.c_str(),
                  rec.getErrorStr(rc));
        return rc;
    }
    log.debugLvl(3, "getAdvanceSettingValue", "Registry setting for [%s] not found", key.c_str());
    return rc;
}

namespace rptcfg {

// ---------------------------------------------------------------------------
// Global parameters
// ---------------------------------------------------------------------------

int getGlobalParamValue(const std::string& name, std::string& value) {
    // The out value is emptied first, so it does not keep an old text when no row matches or the
    // read fails. getWebConsoleURL relies on this when it tests for an empty url.
    value.clear();
    QZGlobalParam rec(nullptr);
    rec.setIsolationType(4);
    // A parameter can have several rows under one name; those whose modified column is not 0 are
    // passed over.
    setBoundWhere(rec, "name = ? AND modified = 0", {textValue(name)});
    return readOneRow(rec, rec.getDataPtr(), [&] { value = fieldText(rec.getDataPtr()->value); });
}

// Reads the parameter as text and accepts it just when the whole text is a decimal number from
// minimum to maximum, both included. On a read error, a missing parameter or a bad text, value
// keeps what the caller put there, which lets callers preset a default.
int getGlobalParamNumber(const std::string& name, long long minimum, long long maximum, long long& value) {
    std::string text;
    int rc = getGlobalParamValue(name, text);
    if (rc != 0) return rc;
    // strtoll reports overflow through errno but does not reset it on success, so an ERANGE left
    // by an earlier call would otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    const long long number = std::strtoll(text.c_str(), &end, 10);
    // strtoll itself would accept leading blanks and a plus sign; this test refuses them. A lone
    // "-" passes here but is refused below, because strtoll converts nothing and leaves end on the
    // "-".
    const bool startsWell = !text.empty() && (text[0] == '-' || (text[0] >= '0' && text[0] <= '9'));
    // The check on *end refuses trailing text: "80" is accepted, "80x" and "80 " are not. An
    // out-of-range number and an unreadable text give the same code, kGlobalParamInvalid, which
    // differs from a parameter that is not there.
    if (!startsWell || !end || *end || errno == ERANGE || number < minimum || number > maximum) {
        EvDebug log;
        log.error("getGlobalParamNumber", "The global parameter [%s] holds [%s], not a number from %lld to %lld.",
                  name.c_str(), text.c_str(), minimum, maximum);
        return kGlobalParamInvalid;
    }
    value = number;
    return 0;
}

// The range 1 to 65535 makes the cast to int lossless. A stored 0 or 70000 gives
// kGlobalParamInvalid and leaves port unchanged.
int getGlobalParamPort(const std::string& name, int& port) {
    long long value = 0;
    int rc = getGlobalParamNumber(name, 1, 65535, value);
    if (rc == 0) port = static_cast<int>(value);
    return rc;
}

// The default of 80 stands whenever the parameter is missing or invalid, because
// getGlobalParamPort writes port on success alone. The code is still returned, so a caller can
// tell a default from a stored port.
int getIISPortNumber(int& port) {
    port = 80;
    return getGlobalParamPort("IISPortNumber", port);
}

// The return value is the url itself, and the code of the read goes to result when the caller
// passes one. An empty return can mean a missing parameter, a failed read or an empty stored text.
std::string getWebConsoleURL(int* result) {
    EvDebug log;
    std::string url;
    const int rc = getGlobalParamValue("WebConsoleURL", url);
    if (result) *result = rc;
    if (url.empty()) {
        log.debug("getWebConsoleURL", "Failed to get webconsole url.");
        return url;
    }
    // Cuts the page part and what follows it, leaving the base address with its slash:
    // "base/clientDetails/5" becomes "base/". A url without that word is returned as stored.
    size_t cut = url.find("clientDetails");
    if (cut != std::string::npos) url.erase(cut);
    log.debug("getWebConsoleURL", "webconsole url is [%s].", url.c_str());
    return url;
}

// ---------------------------------------------------------------------------
// Advanced settings of the management server
// ---------------------------------------------------------------------------

int getDoNotSendEmptyReports(long& value) {
    value = 0;
    APP_AdvanceSettings rec(nullptr);
    rec.setIsolationType(4);
    rec.setWhere(
        "keyName = 'nDoNotSendEmptyReports' AND relativePath = 'Reports' AND enabled = 1 AND deleted = 0 "
        "AND entityType = 3 AND entityId = 2");
    int count = 0;
    // Fetches the first matching row and stops, so several stored rows are no error here. Without
    // an order clause, which of them comes first is up to the database.
    int rc = rec.getNextRow(rec.getDataPtr(), &count);
    if (rc == 0) {
        // At most seven characters are read, and a text that does not start with a number counts
        // as 0.
        value = leadingNumber(fieldText(rec.getDataPtr()->value), 7);
        // A row was fetched and more may be waiting, so the cursor is closed by hand instead of
        // being read to its end.
        rec.closeCursor();
    }
    // A setting that is not stored is a normal case: the caller gets 0 as the code and 0 as the
    // value. Other codes are passed on.
    return rc == DB_NO_DATA ? 0 : rc;
}

int getRptCalcUsageFreqHrs(long& hours) {
    hours = 0;
    APP_AdvanceSettings rec(nullptr);
    rec.setIsolationType(4);
    rec.setWhere(
        "keyName = 'nRptCalcUsageFreqHrs' AND enabled = 1 AND deleted = 0 AND entityType = 3 AND "
        "entityId = 2");
    // Reads through readOneRow, so a setting stored twice comes back as DB_MORE_THAN_ONE_ROW,
    // unlike in getDoNotSendEmptyReports, which takes the first row.
    int rc = readOneRow(rec, rec.getDataPtr(),
                        [&] { hours = std::strtol(fieldText(rec.getDataPtr()->value).c_str(), nullptr, 10); });
    // No stored row is reported as success with hours at 0, so the caller has to treat 0 as "not
    // set".
    return rc == DB_NO_DATA ? 0 : rc;
}

// ---------------------------------------------------------------------------
// Job options
// ---------------------------------------------------------------------------

namespace {
// Shared by the three job option queries below. The caller sets condition and order on rec first;
// the rows come out in the order the database gives them.
int readJobOptions(JMJobOptions& rec, std::vector<JobOptionAttribute>& rows) {
    rows.clear();
    return forEachRow(rec, rec.getDataPtr(), [&] {
        const JMJobOptions_t* r = rec.getDataPtr();
        // The fields are copied because the row data belongs to rec, a local of the calling query
        // that is gone once that query returns.
        JobOptionAttribute a;
        a.jobId = r->jobId;
        a.hiveCellId = r->hiveCellId;
        a.attributeId = r->attributeId;
        a.attributeName = r->attributeName;
        a.attributeValueInt = r->attributeValueInt;
        // This value is an owned text that can be null, so it goes through fieldText; a null reads
        // as an empty string.
        a.attributeValue = fieldText(r->attributeValue);
        rows.push_back(std::move(a));
    });
}
}  // namespace

int getRestoreJobOptions(long long jobId, std::vector<JobOptionAttribute>& rows) {
    JMJobOptions rec(nullptr);
    // The job is bound: the restore history reads this for every job row.
    setBoundWhere(rec, "jobId=? and attributeName <> 'ExtendedOptions'", {DBBindValue::ofInt(jobId)});
    // Sorted by name so that the list has a stable order for the reader; the database promises
    // none without this.
    rec.setOrderBy("attributeName");
    return readJobOptions(rec, rows);
}

// The result is a list because nothing in the condition limits the job to one row per name. No
// order is set for the rows.
int getJobOptionsByName(long long jobId, const std::string& attributeName, std::vector<JobOptionAttribute>& rows) {
    JMJobOptions rec(nullptr);
    setBoundWhere(rec, "jobId = ? and attributeName = ?", {DBBindValue::ofInt(jobId), textValue(attributeName)});
    return readJobOptions(rec, rows);
}

// Limited to the rows of the own domain (hivecell 2), since the same job number may also be stored
// for another one.
int getDataAgingJobOptions(long long jobId, std::vector<JobOptionAttribute>& rows) {
    JMJobOptions rec(nullptr);
    setBoundWhere(rec, "JobId = ? and hivecellId=2", {DBBindValue::ofInt(jobId)});
    rec.setOrderBy("attributeName");
    return readJobOptions(rec, rows);
}

int getXMLJobOptions(const char* caller, long long jobId, std::string& xml, std::string* error) {
    SprocWrapper<TM_GetXMLJobOptions, TM_GetXMLJobOptions_t> wrapper(caller, nullptr);
    // The job id has to be set on the cursor before getXMLFromCursor, which runs the procedure
    // with it.
    wrapper.getCursor()->setValues(jobId);
    return wrapper.getXMLFromCursor(xml, error, false, true);
}

int convertEntityIdsToNames(const char* caller, const std::string& xml, std::string& out, std::string* error) {
    EvDebug log;
    // The document names entities by id only; its length is enough to follow
    // a run, and no option text reaches the log.
    log.debugLvl(6, caller ? caller : "convertEntityIdsToNames", "Stored proc input : [%zu bytes]", xml.size());
    SprocWrapper<EntityIdToNameConverter, EntityIdToNameConverter_t> wrapper(caller, nullptr);
    wrapper.getCursor()->setValues(xml.c_str());
    // The answer goes to a separate string first, so out is not touched when the procedure fails.
    std::string result;
    int rc = wrapper.getXMLFromCursor(result, error, false, false);
    // An empty answer also leaves out as it was while the code is 0. A caller can therefore preset
    // out with the text to use when there is nothing to convert.
    if (rc == 0 && !result.empty()) out = result;
    return rc;
}

// ---------------------------------------------------------------------------
// Clients, client groups and domains
// ---------------------------------------------------------------------------

int isClientBarredFromCopies(long long clientId, bool& barred, std::string* displayName) {
    barred = false;
    APP_Client rec(nullptr);
    rec.setIsolationType(4);
    // Matches the client just when bit 2 or bit 4 of its status is set, so a found row is itself
    // the answer. Status 1 or 8 does not match; 2, 4 and 6 do.
    setBoundWhere(rec, "id = ? AND ((status & 2) <> 0 OR (status & 4) <> 0)", {DBBindValue::ofInt(clientId)});
    const int rc = readOneRow(rec, rec.getDataPtr(), [&] {
        barred = true;
        const APP_Client_t* row = rec.getDataPtr();
        // Falls back to the client name when the display name is empty. The string is written for
        // a barred client alone; otherwise it keeps the caller's content.
        if (displayName) *displayName = row->displayName[0] ? row->displayName : row->name;
    });
    // No row means that the client is not barred, or that there is no such client; both give 0
    // with barred false.
    return rc == DB_NO_DATA ? 0 : rc;
}

int getClientName(int clientId, std::string& name) {
    name.clear();
    APP_Client rec(nullptr);
    rec.setIsolationType(4);
    setBoundWhere(rec, "id = ?", {DBBindValue::ofInt(clientId)});
    // An unknown id leaves the name empty and returns the code of readOneRow, so it is not taken
    // for a client with an empty name.
    return readOneRow(rec, rec.getDataPtr(), [&] { name = rec.getDataPtr()->name; });
}

int getClientDisplayName(int clientId, std::string& displayName) {
    displayName.clear();
    APP_Client rec(nullptr);
    rec.setIsolationType(4);
    setBoundWhere(rec, "id = ?", {DBBindValue::ofInt(clientId)});
    // Gives the display name as stored, without falling back to the client name when it is empty.
    return readOneRow(rec, rec.getDataPtr(), [&] { displayName = rec.getDataPtr()->displayName; });
}

int getClientIdByName(const std::string& name, int& clientId) {
    // 0 stands for "not found" here; the return code says whether that was a missing client or a
    // database error.
    clientId = 0;
    APP_Client rec(nullptr);
    rec.setIsolationType(4);
    setBoundWhere(rec, "name = ?", {textValue(name)});
    return readOneRow(rec, rec.getDataPtr(), [&] { clientId = rec.getDataPtr()->id; });
}

int isMediaAgentInstalled(bool& installed) {
    APP_Client rec(nullptr);
    rec.setIsolationType(4);
    // Asks about the whole installation and not one client: the subquery collects the clients that
    // have a platform row of type 2.
    rec.setWhere("id IN (SELECT clientId FROM APP_platform WHERE platformType=%d)", 2);
    return oneRowExists(rec, rec.getDataPtr(), installed);
}

int isExternalHivecellByClientId(int clientId, bool& external) {
    APP_Client rec(nullptr);
    // The client counts as external when its origHCId is above 2, so not the own domain, and that
    // hivecell has the external type. EXISTS keeps this to one row per client, where a join could
    // repeat it.
    setBoundWhere(rec,
                  externalTypeCondition(
                      "id = ? AND origHCId > 2 AND EXISTS (SELECT * FROM APP_Hivecell WHERE id = origHCId AND type = ")
                      .c_str(),
                  {DBBindValue::ofInt(clientId)});
    return exactlyOneRow(rec, rec.getDataPtr(), external);
}

int isExternalHivecellByHivecellId(int hivecellId, bool& external) {
    external = false;
    // The own domain is answered without a query. The other ids go to the database, and an id that
    // is not stored answers false.
    if (hivecellId == kOwnHiveCell) return 0;
    APP_HiveCell rec(nullptr);
    setBoundWhere(rec, ("type = " + std::to_string(kHiveCellTypeExternal) + " AND id = ?").c_str(),
                  {DBBindValue::ofInt(hivecellId)});
    return exactlyOneRow(rec, rec.getDataPtr(), external);
}

int isExternalHivecellByLibraryId(int libraryId, bool& external) {
    MMLibrary rec(nullptr);
    rec.setIsolationType(4);
    // The same test as for clients, on the library's origHCId. An unknown library answers false
    // with code 0, so this call does not tell whether the library exists.
    setBoundWhere(rec,
                  externalTypeCondition(
                      "LibraryId = ? AND origHCId > 2 AND EXISTS (SELECT * FROM APP_Hivecell WHERE id = origHCId AND "
                      "type = ")
                      .c_str(),
                  {DBBindValue::ofInt(libraryId)});
    return exactlyOneRow(rec, rec.getDataPtr(), external);
}

int isExternalHivecellBySPId(int storagePolicyId, bool& external) {
    ArchGroup rec(nullptr);
    // Storage policies keep their origin in origHChiveCellID, not in origHCId as clients,
    // libraries and drives do; the test is otherwise the same.
    setBoundWhere(
        rec,
        externalTypeCondition("id = ? AND origHChiveCellID > 2 AND EXISTS (SELECT * FROM APP_Hivecell WHERE id = "
                              "origHChiveCellID AND type = ")
            .c_str(),
        {DBBindValue::ofInt(storagePolicyId)});
    return exactlyOneRow(rec, rec.getDataPtr(), external);
}

int isExternalHivecellBySPCopyId(int copyId, bool& external) {
    ArchGroupCopy rec(nullptr);
    // Tests the copy's own origin column, so the answer does not go through the policy the copy
    // belongs to.
    setBoundWhere(
        rec,
        externalTypeCondition("id = ? AND origHChiveCellID > 2 AND EXISTS (SELECT * FROM APP_Hivecell WHERE id = "
                              "origHChiveCellID AND type = ")
            .c_str(),
        {DBBindValue::ofInt(copyId)});
    return exactlyOneRow(rec, rec.getDataPtr(), external);
}

int isExternalHivecellByDriveId(int driveId, bool& external) {
    MMDrive rec(nullptr);
    // Drives are looked up by DriveId, and the test is the one used for clients and libraries.
    setBoundWhere(rec,
                  externalTypeCondition(
                      "DriveId = ? AND origHCId > 2 AND EXISTS (SELECT * FROM APP_Hivecell WHERE id = origHCId AND "
                      "type = ")
                      .c_str(),
                  {DBBindValue::ofInt(driveId)});
    return exactlyOneRow(rec, rec.getDataPtr(), external);
}

int getHSName(std::string& name) {
    name.clear();
    APP_HiveCell rec(nullptr);
    // The constant is an int formatted into the condition with %d, so no bound value is needed.
    // The name returned is the alias of the own hivecell's row.
    rec.setWhere("id = %d", kOwnHiveCell);
    return readOneRow(rec, rec.getDataPtr(), [&] { name = rec.getDataPtr()->aliasName; });
}

int getClientTimeZoneId(int clientId, int& timeZoneId) {
    timeZoneId = 0;
    APP_ClientProp rec(nullptr);
    setBoundWhere(rec, "componentNameId = ? and modified = 0 and attrName = 'timezone Id'",
                  {DBBindValue::ofInt(clientId)});
    return readOneRow(rec, rec.getDataPtr(), [&] {
        const long value = std::strtol(rec.getDataPtr()->attrVal, nullptr, 10);
        // Clamps to the range of int, since long can be wider: a stored 3000000000 gives
        // 2147483647 where long has 64 bits, not a wrapped negative number. A text without a
        // leading number gives 0.
        timeZoneId = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
    });
}

int getClientPropValues(int clientId, const std::string& attrName, std::vector<std::string>& values) {
    values.clear();
    APP_ClientProp rec(nullptr);
    setBoundWhere(rec, "attrName = ? AND modified = 0 AND componentNameId = ?",
                  {textValue(attrName), DBBindValue::ofInt(clientId)});
    return forEachRow(rec, rec.getDataPtr(), [&] {
        // Rows with a component id of 0 or below are dropped, so a call with such a clientId gives
        // an empty list even when rows match.
        if (rec.getDataPtr()->componentNameId > 0) values.push_back(rec.getDataPtr()->attrVal);
    });
}

int hasNetworkResourceEntry(int clientId, bool& found) {
    found = false;
    APP_ClientProp rec(nullptr);
    // One row is enough for a yes. Without the limit, a host name with several entries would come
    // back as more than one row and not as found.
    rec.setTop(1);
    setBoundWhere(rec,
                  "attrType = 125 and modified = 0 and attrName = (select net_hostname from APP_Client where ID = ?)",
                  {DBBindValue::ofInt(clientId)});
    int rc = rec.getOneRow(rec.getDataPtr(), false);
    if (rc == 0) found = true;
    return rc == DB_NO_DATA ? 0 : rc;
}

int getClientsInClientGroups(const std::vector<long long>& clientGroupIds, std::vector<int>& clients) {
    clients.clear();
    // Must come before the condition is built: idList would give "()" for no ids, which the
    // database refuses. No groups means no clients.
    if (clientGroupIds.empty()) return 0;
    std::vector<DBBindValue> values;
    const std::string condition = "clientGroupId IN " + idList(clientGroupIds, values);
    APP_ClientGroupAssoc rec(nullptr);
    setBoundWhere(rec, condition.c_str(), std::move(values));
    // A client that belongs to several of the groups is listed once per matching row; a caller
    // that needs distinct ids has to remove the repeats.
    return forEachRow(rec, rec.getDataPtr(), [&] { clients.push_back(rec.getDataPtr()->clientId); });
}

// ---------------------------------------------------------------------------
// Installed packages
// ---------------------------------------------------------------------------

int getOffBaselineClientList(std::vector<int>& clientIds) {
    clientIds.clear();
    SimInstalledPackages rec(nullptr);
    // Takes rows with bit 4 clear and either bit 1 clear or bit 8 set. A Baseline of 2 matches, 1
    // does not, 9 matches because bit 8 outweighs bit 1, and 5 or 12 do not because of bit 4. A
    // client with several matching packages is listed repeatedly.
    rec.setWhere("Baseline > 0 AND ((Baseline & 4) = 0 AND ((Baseline & 1) = 0 OR (Baseline & 8) > 0))");
    int rc = forEachRow(rec, rec.getDataPtr(), [&] { clientIds.push_back(rec.getDataPtr()->ClientId); });
    if (rc == 0) return 0;
    EvDebug log;
    log.debugLvl(6, "getOffBaselineClientList", "Error fetching Off Baseline Client list. Error [%s]",
                 rec.getErrorStr(rc));
    return rc;
}

// ---------------------------------------------------------------------------
// Users, groups and credentials
// ---------------------------------------------------------------------------

int loadLoginNameByUserId(int userId, std::string& login) {
    login.clear();
    UMUsers rec(nullptr);
    rec.setIsolationType(4);
    setBoundWhere(rec, "id = ?", {DBBindValue::ofInt(userId)});
    // On an unknown id the login stays empty and the code of readOneRow is returned.
    return readOneRow(rec, rec.getDataPtr(), [&] { login = rec.getDataPtr()->login; });
}

int userIdByLogin(const std::string& login, int& userId) {
    userId = 0;
    UMUsers rec(nullptr);
    rec.setIsolationType(4);
    setBoundWhere(rec, "login = ?", {DBBindValue::ofText(login)});
    // The row's id is narrowed to int, the type this interface uses for user ids.
    return readOneRow(rec, rec.getDataPtr(), [&] { userId = static_cast<int>(rec.getDataPtr()->id); });
}

int loadLoginNameByGroupId(int groupId, std::string& name) {
    name.clear();
    UMGroups rec(nullptr);
    rec.setIsolationType(4);
    setBoundWhere(rec, "id = ?", {DBBindValue::ofInt(groupId)});
    // Groups have no login, so the group's name is returned in its place.
    return readOneRow(rec, rec.getDataPtr(), [&] { name = rec.getDataPtr()->name; });
}

int getUserOrGroupName(long id, bool isUser, std::string& name) {
    name.clear();
    // User and group ids live in separate tables, so the same number can name one of each; isUser
    // decides which table is read. Users give their login, groups their name.
    if (isUser) {
        UMUsers rec(nullptr);
        rec.setIsolationType(4);
        setBoundWhere(rec, " id = ?", {DBBindValue::ofInt(id)});
        return readOneRow(rec, rec.getDataPtr(), [&] { name = rec.getDataPtr()->login; });
    }
    UMGroups rec(nullptr);
    rec.setIsolationType(4);
    setBoundWhere(rec, " id = ?", {DBBindValue::ofInt(id)});
    return readOneRow(rec, rec.getDataPtr(), [&] { name = rec.getDataPtr()->name; });
}

int isCompanyGroup(long long groupId, bool& company) {
    UMGroups rec(nullptr);
    rec.setIsolationType(4);
    // A group counts as a company when its provider has service type 5. The provider is tested in
    // a subquery, so the row read is still that of the group.
    setBoundWhere(rec, "id = ? and umdsProviderId in \t(select id from umdsproviders where serviceType = 5)",
                  {DBBindValue::ofInt(groupId)});
    return oneRowExists(rec, rec.getDataPtr(), company);
}

int getUserEmailAddress(int userId, std::string& email) {
    email.clear();
    UMUsers rec(nullptr);
    rec.setIsolationType(4);
    setBoundWhere(rec, "id=?", {DBBindValue::ofInt(userId)});
    int rc = rec.getOneRow(rec.getDataPtr(), false);
    if (rc != 0) return rc;
    const UMUsers_t* r = rec.getDataPtr();
    // A user with flag bit 4 set, a disabled user and a user without an address all read as
    // DB_NO_DATA, the same as an unknown user. Callers need just one check before they send mail.
    if ((r->flags & 0x4) != 0 || r->enabled == 0 || r->email[0] == '\0') return DB_NO_DATA;
    email = r->email;
    return 0;
}

int userSeesOwner(int readerId, int kind, long long ownerId, bool& seen) {
    seen = false;
    // The values below follow the marks: owner, then reader, then kind. The outer test on id makes
    // sure that the owner still exists in its own table, not just in rpt_cs_user_owner.
    const char* const where = "id = ? AND id IN (SELECT ownerId FROM rpt_cs_user_owner WHERE userId = ? AND kind = ?)";
    const std::vector<DBBindValue> values = {DBBindValue::ofInt(ownerId), DBBindValue::ofInt(readerId),
                                             DBBindValue::ofInt(kind)};
    // Kind 2 stands for users, and other kinds are looked up among the groups. The alert queries
    // below pass the same numbers, 2 for users and 1 for groups.
    if (kind == 2) {
        UMUsers rec(nullptr);
        rec.setIsolationType(4);
        setBoundWhere(rec, where, values);
        return oneRowExists(rec, rec.getDataPtr(), seen);
    }
    UMGroups rec(nullptr);
    rec.setIsolationType(4);
    setBoundWhere(rec, where, values);
    return oneRowExists(rec, rec.getDataPtr(), seen);
}

int isGroupMailable(long long groupId, bool& mailable, std::string& name) {
    mailable = false;
    name.clear();
    UMGroups rec(nullptr);
    rec.setIsolationType(4);
    // Mailable means bit 1 of groupFlags set and bit 2 clear: 1 and 5 pass, while 0, 2 and 3 do
    // not.
    setBoundWhere(rec, "id=? AND (groupFlags & 1) <> 0 AND (groupFlags & 2) = 0", {DBBindValue::ofInt(groupId)});
    int rc = rec.getOneRow(rec.getDataPtr(), false);
    if (rc == 0) {
        mailable = true;
        name = rec.getDataPtr()->name;
        return 0;
    }
    if (rc != DB_NO_DATA) return rc;
    // The group is not mailable or does not exist, so it is read again by id alone. An existing
    // group returns 0 with its name, which lets the caller say which group was left out; a missing
    // one returns DB_NO_DATA.
    setBoundWhere(rec, "id=?", {DBBindValue::ofInt(groupId)});
    rc = rec.getOneRow(rec.getDataPtr(), false);
    if (rc == 0) name = rec.getDataPtr()->name;
    return rc;
}

namespace {
// The recipients of an alert at a level, with the visibility clause of a
// reader when one is given.  The ids are bound: the configuration summary
// reads this for every alert.
template <typename Record, typename Name>
int readAlertRecipients(Record& rec, const char* where, int kind, long alertId, int escalationLevel,
                        const std::optional<int>& readerId, std::string& list, Name name) {
    // The first two values belong to the two marks in where, so where must name the alert first
    // and the level second.
    std::vector<DBBindValue> values = {DBBindValue::ofInt(alertId), DBBindValue::ofInt(escalationLevel)};
    std::string condition = where;
    if (readerId) {
        // The visibility clause is added at the end so that its two marks come after those of
        // where, in the order in which the values are pushed. Without a reader the list is not
        // filtered.
        condition += " and id IN (select ownerId from rpt_cs_user_owner where userId = ? and kind = ?)";
        values.push_back(DBBindValue::ofInt(*readerId));
        values.push_back(DBBindValue::ofInt(kind));
    }
    setBoundWhere(rec, condition.c_str(), std::move(values));
    // Names are added to what list already holds, so the callers clear it first.
    return forEachRow(rec, rec.getDataPtr(), [&] { joinTo(list, name(*rec.getDataPtr()), ", "); });
}
}  // namespace

int getAlertUser(long alertId, int escalationLevel, std::string& logins, std::optional<int> readerId) {
    logins.clear();
    UMUsers rec(nullptr);
    rec.setIsolationType(4);
    // The lambda picks the login as the shown name. The number 2 is the kind for users and is used
    // just when a reader is given.
    return readAlertRecipients(
        rec, "id IN (select userId from NTnotificationUsers where NTNotificationID=? and escalationLevel=?)", 2,
        alertId, escalationLevel, readerId, logins, [](const UMUsers_t& r) { return r.login; });
}

int getAlertUserGroup(long alertId, int escalationLevel, std::string& names, std::optional<int> readerId) {
    names.clear();
    UMGroups rec(nullptr);
    // The same path as for users, with the group tables, the kind 1 and the group's name.
    return readAlertRecipients(
        rec, "id IN (select groupId from NTnotificationGroups where NTNotificationID=? and escalationLevel=?)", 1,
        alertId, escalationLevel, readerId, names, [](const UMGroups_t& r) { return r.name; });
}

int getAlertRecipients(long alertId, int escalationLevel, bool users,
                       std::vector<std::pair<long long, std::string>>& recipients) {
    recipients.clear();
    // One generic lambda serves both record types, which share the field id but differ in the
    // field that holds the name. Unlike readAlertRecipients it keeps the ids and applies no
    // visibility clause.
    auto read = [&](auto& rec, const char* where, auto name) {
        setBoundWhere(rec, where, {DBBindValue::ofInt(alertId), DBBindValue::ofInt(escalationLevel)});
        return forEachRow(rec, rec.getDataPtr(),
                          [&] { recipients.emplace_back(rec.getDataPtr()->id, name(*rec.getDataPtr())); });
    };
    if (users) {
        UMUsers rec(nullptr);
        rec.setIsolationType(4);
        return read(rec,
                    "id IN (select userId from NTnotificationUsers where NTNotificationID=? and escalationLevel=?)",
                    [](const UMUsers_t& r) { return std::string(r.login); });
    }
    UMGroups rec(nullptr);
    return read(rec, "id IN (select groupId from NTnotificationGroups where NTNotificationID=? and escalationLevel=?)",
                [](const UMGroups_t& r) { return std::string(r.name); });
}

int getUserNameByGuid(const std::string& userGuid, std::string& name) {
    name.clear();
    UMUsers rec(nullptr);
    rec.setIsolationType(4);
    setBoundWhere(rec, "userGuid = ?", {textValue(userGuid)});
    // Returns the user's name column; getLoginByGuid below looks up the same guid but returns the
    // login.
    return readOneRow(rec, rec.getDataPtr(), [&] { name = rec.getDataPtr()->name; });
}

int getLoginByGuid(const std::string& userGuid, std::string& login) {
    login.clear();
    UMUsers rec(nullptr);
    rec.setIsolationType(4);
    setBoundWhere(rec, "userguid= ?", {textValue(userGuid)});
    return readOneRow(rec, rec.getDataPtr(), [&] { login = rec.getDataPtr()->login; });
}

int countReviewSetUsers(int reviewSetId, long& count) {
    count = 0;
    UMUsers rec(nullptr);
    rec.setIsolationType(4);
    // The association table is asked through IN, so a user with several rows for the review set
    // counts once.
    setBoundWhere(
        rec, "id IN (select userId from UMUserandGroupEntityAssociation WITH (READUNCOMMITTED) where objectId = ?)",
        {DBBindValue::ofInt(reviewSetId)});
    return rec.getRowsInTable(&count, true);
}

int getReviewSetOwner(int reviewSetId, std::string& login) {
    login.clear();
    UMUsers rec(nullptr);
    // The subquery is compared with "=", so it may give one user at most; the database reports an
    // error if it gives more. A review set that is not stored matches no user.
    setBoundWhere(rec, "id = (select userId from RA2Container WITH (READUNCOMMITTED) where containerId = ?)",
                  {DBBindValue::ofInt(reviewSetId)});
    return readOneRow(rec, rec.getDataPtr(), [&] { login = rec.getDataPtr()->login; });
}

int getReviewSetUsers(int reviewSetId, std::string& logins) {
    logins.clear();
    UMUsers rec(nullptr);
    setBoundWhere(rec,
                  "id IN (select userId from UMUserandGroupEntityAssociation WITH (READUNCOMMITTED) where objectId = ? "
                  "AND entityType = 9501)",
                  {DBBindValue::ofInt(reviewSetId)});
    // Rows are counted apart from the text, because an empty login would leave logins empty
    // although a user was found.
    int count = 0;
    int rc = forEachRow(rec, rec.getDataPtr(), [&] {
        ++count;
        joinTo(logins, rec.getDataPtr()->login, ", ");
    });
    if (rc != 0) return rc;
    // No users is reported as DB_NO_DATA and not as success with an empty text.
    return count == 0 ? DB_NO_DATA : 0;
}

int getUserCredsByType(int userId, int entityType, std::vector<UserCredential>& rows) {
    rows.clear();
    Sec_getUserCredsByType rec(nullptr);
    // The parameters must be set before rows can be read; when that fails, its code is returned
    // and rows stays empty.
    int rc = rec.setValues(userId, entityType);
    if (rc != 0) return rc;
    return forEachRow(rec, rec.getDataPtr(), [&] {
        const Sec_getUserCredsByType_t* r = rec.getDataPtr();
        UserCredential c;
        c.capabilities = r->capabilities;
        c.clientGroupId = r->clientGroupId;
        c.clientId = r->clientId;
        c.backupsetId = r->backupsetId;
        c.mediaAgentId = r->mediaAgentId;
        c.libraryId = r->libraryId;
        c.archGroupId = r->archGroupId;
        rows.push_back(c);
    });
}

// Turns the credential rows into either "all clients" or a set of ids. Check all first: when it is
// true, the set is empty on purpose. When the read fails, all is false and the set is empty, so
// the user sees nothing.
int getVisibleClients(int userId, bool& all, std::set<int>& clientIds) {
    all = false;
    clientIds.clear();
    std::vector<UserCredential> rows;
    int rc = getUserCredsByType(userId, 1, rows);
    if (rc != 0) return rc;
    for (const auto& r : rows) {
        // A row with client id 0 stands for all clients and outweighs the others. Rows for 7, 9
        // and 0 give all = true and an empty set; rows for 7, 9 and 7 give the set of 7 and 9.
        if (r.clientId == 0) {
            all = true;
            clientIds.clear();
            return 0;
        }
        clientIds.insert(r.clientId);
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Job events
// ---------------------------------------------------------------------------

void splitJobId(long long jobId, int& high, int& low) {
    // Splits on the unsigned value, so the shift brings in zeros for a negative id too. For
    // example 4294967301, which is 2^32 + 5, gives high 1 and low 5. A low half of 2^31 or more
    // comes out as a negative int with the same bits.
    const unsigned long long u = static_cast<unsigned long long>(jobId);
    high = static_cast<int>(static_cast<unsigned int>(u >> 32));
    low = static_cast<int>(static_cast<unsigned int>(u & 0xFFFFFFFFull));
}

int getJobEvents(long long jobId, int localeId, std::vector<JobEvent>& events) {
    events.clear();
    EvDebug log;
    int high = 0;
    int low = 0;
    splitJobId(jobId, high, low);
    EvMsg rec(nullptr);
    // Events store the job id in two 32-bit columns, so both halves must match; the low half alone
    // would also find other jobs.
    rec.setWhere("(jobId_h = ? AND jobId_l = ?)");
    rec.setWhereValues({DBBindValue::ofInt(high), DBBindValue::ofInt(low)});
    rec.setOrderBy("id");
    // The text is read while the event rows are still being fetched, so it needs a record of its
    // own. The one record serves every event, with new parameters each time.
    EvGetEventMsgText textRec(nullptr);
    int rc = forEachRow(rec, rec.getDataPtr(), [&] {
        const EvMsg_t* r = rec.getDataPtr();
        JobEvent e;
        e.id = r->id;
        e.timeSource = r->timeSource;
        e.hiveCellId = r->hiveCellID;
        e.clientId = r->clientID;
        e.client = r->client;
        e.subsystem = r->subsystem;
        int textRc = textRec.setValues(r->id, localeId, r->hiveCellID);
        if (textRc == 0) textRc = textRec.getOneRow(textRec.getDataPtr(), false);
        if (textRc == 0) {
            e.text = textRec.getDataPtr()->r_MsgTxt;
            e.hasText = true;
        } else if (textRc != DB_NO_DATA && textRc != DB_MORE_THAN_ONE_ROW) {
            // A failed text read does not end the list: the event is kept and carries the code. A
            // text that is missing or not unique is no error and just leaves hasText unset.
            e.textError = textRc;
        }
        events.push_back(std::move(e));
    });
    if (rc != 0) {
        log.debugLvl(6, "getJobEvents", "Error fetching event list. Error[%s]", rec.getErrorStr(rc));
        // Events read before the failure may still be in the list, so a caller should go by the
        // code and not by the list being filled.
        return rc;
    }
    if (events.empty()) log.debugLvl(6, "getJobEvents", "getRowsInTable in EvMsg returns [%d] row.", 0);
    return 0;
}

// ---------------------------------------------------------------------------
// Libraries, storage policies and copies
// ---------------------------------------------------------------------------

int getLibraryAliasName(int libraryId, std::string& aliasName) {
    aliasName.clear();
    MMLibrary rec(nullptr);
    setBoundWhere(rec, "LibraryId = ?", {DBBindValue::ofInt(libraryId)});
    return readOneRow(rec, rec.getDataPtr(), [&] { aliasName = rec.getDataPtr()->AliasName; });
}

int getPolicyName(int storagePolicyId, std::string& name) {
    name.clear();
    ArchGroup rec(nullptr);
    setBoundWhere(rec, "id = ?", {DBBindValue::ofInt(storagePolicyId)});
    return readOneRow(rec, rec.getDataPtr(), [&] { name = rec.getDataPtr()->name; });
}

int isERPolicy(int storagePolicyId, bool& er) {
    er = false;
    ArchGroup rec(nullptr);
    setBoundWhere(rec, "id = ?", {DBBindValue::ofInt(storagePolicyId)});
    // A policy of type 2 answers true. An unknown policy leaves er false, and the return code
    // tells it from a policy of another type.
    return readOneRow(rec, rec.getDataPtr(), [&] { er = rec.getDataPtr()->type == 2; });
}

int getHiddenPolicyIds(std::vector<int>& ids) {
    ids.clear();
    ArchGroup rec(nullptr);
    // Tests a single bit, so a policy is taken whatever its other flags are: 64 and 65 match, 63
    // does not.
    rec.setWhere("(flags & %d) <> 0", 64);
    return forEachRow(rec, rec.getDataPtr(), [&] { ids.push_back(rec.getDataPtr()->id); });
}

int getAGList(std::vector<int>& ids) {
    ids.clear();
    ArchGroup rec(nullptr);
    return forEachRow(rec, rec.getDataPtr(), [&] {
        const ArchGroup_t* r = rec.getDataPtr();
        // No condition is set, so the whole table is read and the choice is made here: policies
        // without a default copy and policies of type 4 are left out.
        if (r->defaultCopy != 0 && r->type != 4) ids.push_back(r->id);
    });
}

namespace {
// Shared by getCopy and getAGCListByAG, so a field added to PolicyCopy is filled for both when it
// is set here.
void copyOut(const ArchGroupCopy_t* r, PolicyCopy& c) {
    c.id = r->id;
    c.archGroupId = r->archGroupId;
    c.copy = r->copy;
    c.name = r->name;
    c.flags = r->flags;
    c.extendedFlags = r->extendedFlags;
    c.dedupeFlags = r->dedupeFlags;
}
}  // namespace

int getCopy(int copyId, PolicyCopy& copy) {
    // Resets every field first, so a copy that is not found leaves default values and no remains
    // of an earlier read.
    copy = PolicyCopy();
    ArchGroupCopy rec(nullptr);
    setBoundWhere(rec, "id = ?", {DBBindValue::ofInt(copyId)});
    return readOneRow(rec, rec.getDataPtr(), [&] { copyOut(rec.getDataPtr(), copy); });
}

int getCopyName(int copyId, std::string& name) {
    PolicyCopy copy;
    int rc = getCopy(copyId, copy);
    // Assigned without looking at the code: after a failed read, copy still has its default name.
    name = copy.name;
    return rc;
}

int isSiloCopy(int copyId, bool& silo) {
    PolicyCopy copy;
    int rc = getCopy(copyId, copy);
    // Either bit marks the copy: 0x80000 in flags or 0x8 in extendedFlags. A failed read gives
    // false, so the code must be checked before false is taken as an answer.
    silo = rc == 0 && ((copy.flags & 0x80000) != 0 || (copy.extendedFlags & 0x8) != 0);
    return rc;
}

int getAGCListByAG(int storagePolicyId, std::vector<PolicyCopy>& copies) {
    copies.clear();
    ArchGroupCopy rec(nullptr);
    // Copies of type 5 are left out of the list, though getCopy still finds them by id.
    setBoundWhere(rec, "archGroupId = ? AND type <> 5", {DBBindValue::ofInt(storagePolicyId)});
    return forEachRow(rec, rec.getDataPtr(), [&] {
        PolicyCopy c;
        copyOut(rec.getDataPtr(), c);
        copies.push_back(std::move(c));
    });
}

}  // namespace rptcfg
