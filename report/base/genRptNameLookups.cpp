// genReportBase: names of the management server, the domain, agent types,
// instances, backup sets, storage policies and media, the wide-to-UTF-8
// step, and the record of database errors of the lookups.
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

#include "DBtable.h"
#include "Db/Proc/AppGetHiveCellInfo.h"
#include "Db/RecordFamily.h"
#include "EvDebug.h"
#include "YVClient.h"
#include "YVPlatformInfo.h"
#include "genReportBase.h"
#include "rptConfigRecords.h"

namespace {

// Turns database values into the names a report shows: management server, domain, agent type,
// instance, backup set, storage policy and bar code. Most of the text functions fill a caller's
// buffer within its size and return that buffer, leaving a null or zero-sized one alone. Sets of
// agent types decide whether an instance or backup-set name is shown or replaced by the
// not-available text. The server and domain lookups report their result through an optional
// outcome, and their database errors meet in one function that logs each kind once per report
// object.
const uint32_t kNoBackupSetWideId = 0x3D000502;

// Agent types whose instance name is shown.
const unsigned long long kInstanceShown[] = {
    2,  3,  4,  5,  6,  7,  8,  9,  14, 15, 16, 22, 23, 27, 31, 32, 35,  37,  44,  45,  51,  52,  53,  54,  55,  56, 57,
    58, 59, 60, 61, 62, 64, 67, 68, 69, 70, 77, 79, 80, 81, 82, 90, 103, 104, 106, 124, 125, 126, 128, 131, 134, 135};
// Agent types whose instance name ends at the control character 0x12.
const unsigned long long kInstanceCut[] = {6, 7, 51, 52, 59, 60, 77, 90};
// Agent types that have no backup set.
const unsigned long long kNoBackupSet[] = {2,  4,  5,  6,   9,   15,  16,  22,  23,  24,  25,  27, 31, 32,
                                           40, 47, 48, 51,  53,  59,  61,  65,  67,  68,  70,  75, 76, 77,
                                           79, 80, 81, 104, 128, 600, 601, 602, 604, 605, 606, 607};

// One of the sets above as bits (a list row asks for each job's agent type,
// a test costs a shift), the types beyond the bits looked for in the list.
class TypeSet {
public:
    // The array length is deduced from the argument. Only a pointer to the array is kept, so the
    // array must outlive the set, as the static lists above do.
    template <size_t N>
    explicit TypeSet(const unsigned long long (&set)[N]) : m_set(set), m_count(N) {
        // Type 128 sets bit 0 of word 2, and type 607 sets bit 31 of word 9. The one must be 64
        // bits wide, since shifting a plain int that far is undefined.
        for (unsigned long long v : set)
            if (v < kBits) m_bits[v / 64] |= uint64_t(1) << (v % 64);
    }
    bool has(unsigned long long value) const {
        // The bound also keeps the index inside the 16 words of m_bits.
        if (value < kBits) return (m_bits[value / 64] >> (value % 64)) & 1;
        for (size_t i = 0; i < m_count; ++i)
            if (m_set[i] == value) return true;
        return false;
    }

private:
    // Must stay a multiple of 64, or the division below would leave the last types without a word.
    static constexpr unsigned long long kBits = 1024;
    // The zero start matters: the constructor only sets bits and never clears one.
    uint64_t m_bits[kBits / 64] = {};
    const unsigned long long* m_set;
    size_t m_count;
};

// Built on the first call and kept until the program ends, so callers may hold the reference. The
// two functions below work the same way.
const TypeSet& instanceShown() {
    static const TypeSet set(kInstanceShown);
    return set;
}
const TypeSet& instanceCut() {
    static const TypeSet set(kInstanceCut);
    return set;
}
const TypeSet& noBackupSet() {
    static const TypeSet set(kNoBackupSet);
    return set;
}

}  // namespace

// ---------------------------------------------------------------------------
// Database errors of the lookups
// ---------------------------------------------------------------------------

void genReportBase::noteLookupError(const char* kind, const char* fn, const std::string& text,
                                    rptLookupOutcome* outcome) {
    // Set before the duplicate check, so the caller learns of the error even when nothing is
    // logged.
    if (outcome) *outcome = RPT_LOOKUP_DB_ERROR;
    // insert reports false for a kind already present. Later errors of that kind are not logged
    // even if their text differs, so unrelated lookups need different kinds. A null kind counts as
    // the empty one.
    if (!m_lookupErrorKinds.insert(kind ? kind : "").second) return;
    EvDebug log;
    log.error(fn, "%s", text.c_str());
}

// ---------------------------------------------------------------------------
// Management server and domain
// ---------------------------------------------------------------------------

int genReportBase::getHSName(std::string& name, rptLookupOutcome* outcome) {
    // Read into a local, so the caller's name stays unchanged unless the lookup succeeds.
    std::string alias;
    const int rc = rptcfg::getHSName(alias);
    if (rc == 0) {
        name = alias;
        if (outcome) *outcome = RPT_LOOKUP_FOUND;
        return 1;
    }
    // Several rows are treated like none: the name is ambiguous, but the database did not fail, so
    // no error is noted.
    if (rc == DB_NO_DATA || rc == DB_MORE_THAN_ONE_ROW) {
        if (outcome) *outcome = RPT_LOOKUP_NO_ROW;
    } else {
        noteLookupError(
            "management server name", "genReportBase::getHSName",
            rptvt::formatText("Failed to read the management server name. Error [%s]", DBtable::errorCodeText(rc)),
            outcome);
    }
    return 0;
}

bool genReportBase::getHiveCellInfo(unsigned long long& domainId, std::string& name, char* address, int size,
                                    unsigned long long requestedId, rptLookupOutcome* outcome) {
    static const char* const fn = "genReportBase::getHiveCellInfo";
    // The default for the early return on an oversized id and for the no-row case below; only a
    // database error or success replaces it.
    if (outcome) *outcome = RPT_LOOKUP_NO_ROW;
    unsigned long long id = requestedId;
    // Zero means that the caller names no domain, so the id comes from the platform information
    // under the current focus.
    if (id == 0) {
        YVHiveCellInfo info;
        info.setFocus(YVPI_Focus::getFocus());
        id = info.id();
    }
    EvDebug log;
    if (id > static_cast<unsigned long long>(INT_MAX)) {
        // The procedure takes a 32-bit id: a larger one would name another
        // domain.
        log.error(fn, "Domain id [%llu] does not fit the procedure's input.", id);
        return false;
    }
    AppGetHiveCellInfo proc(nullptr);
    AppGetHiveCellInfo_t* row = proc.getDataPtr();
    int rc = proc.setValues(static_cast<int>(id));
    std::string ip, plainName, displayName;
    int hiveCellId = 0;
    // A failed setValues skips the read, and its code reaches the same error handling below.
    if (rc == 0)
        rc = yvdbrow::readOneRow(proc, row, [&] {
            hiveCellId = row->o_hiveCellId;
            ip = row->o_ipAddress;
            plainName = row->o_name;
            displayName = row->o_displayName;
        });
    if (rc != 0) {
        const std::string line =
            rptvt::formatText("HiveCell::getOneRow() failed error [%d/%s].", rc, proc.getErrorStr(rc));
        // A missing or ambiguous row is logged on each call and leaves the outcome at no row.
        // Other codes go through noteLookupError, which logs the kind once and marks a database
        // error.
        if (rc == DB_NO_DATA || rc == DB_MORE_THAN_ONE_ROW)
            log.error(fn, "%s", line.c_str());
        else
            noteLookupError("domain", fn, line, outcome);
        return false;
    }
    // The outputs are written only from here on, so a failed call leaves the caller's id, name and
    // address as they were.
    domainId = static_cast<unsigned long long>(static_cast<long long>(hiveCellId));
    name = getClientNameA(displayName.c_str(), plainName.c_str());
    if (address && size > 0) rptvt::copyOut(address, ip, static_cast<size_t>(size));
    if (outcome) *outcome = RPT_LOOKUP_FOUND;
    return true;
}

// Domain id, management-server name and address for the report header.  A
// domain that is not found leaves the domain lines out; a database error
// is recorded by getHiveCellInfo and ends the report with 3.
bool genReportBase::headerDomainInfo(unsigned long& id, std::string& name, std::string* address) {
    unsigned long long domainId = 0;
    char buffer[1024];
    buffer[0] = '\0';
    // Without an address pointer the null buffer makes getHiveCellInfo skip that copy, whatever
    // size is passed.
    if (!getHiveCellInfo(domainId, name, address ? buffer : nullptr, sizeof buffer)) return false;
    id = static_cast<unsigned long>(domainId);
    if (address) *address = buffer;
    return true;
}

// ---------------------------------------------------------------------------
// Agent, instance, backup-set, policy and medium names
// ---------------------------------------------------------------------------

char* genReportBase::getAppTypeName(char* buffer, size_t size, const char* name) {
    if (!buffer || size == 0) return buffer;
    if (!name) {
        buffer[0] = '\0';
        return buffer;
    }
    rptvt::copyOut(buffer, name, size);
    // Only non-text output with location id 0 is abbreviated. The text was already cut to the
    // buffer size, so the abbreviation sees the cut name.
    if (!isTextCode() && m_locId == 0) {
        // The abbreviation replaces words in place by shorter codes, so the
        // text never grows; it works on its own copy.
        std::string work = buffer;
        std::vector<char> copy(work.begin(), work.end());
        copy.push_back('\0');
        genAppTypeLegend(copy.data());
        rptvt::copyOut(buffer, copy.data(), size);
    }
    return buffer;
}

std::string genReportBase::appTypeValue(const char* name) {
    char buffer[1024];
    std::string out;
    for (const char* p = getAppTypeName(buffer, sizeof buffer, name); p && *p; ++p) {
        // Skips leading blanks and shortens runs to one, so at most one blank can be left at the
        // end for the check after the loop: "  File   System " gives "File System".
        if (*p == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += *p;
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

char* genReportBase::getUTF8(char* buffer, int size, const wchar_t* wide) {
    // A negative size must stop here, because the cast below would turn it into a huge one.
    if (!buffer || size <= 0) return buffer;
    return rptvt::copyOut(buffer, rptvt::wideToUtf8(wide), static_cast<size_t>(size));
}

char* genReportBase::getInstanceName(char* buffer, size_t size, const char* name, unsigned long long agentType) {
    if (!buffer || size == 0) return buffer;
    if (!name) {
        buffer[0] = '\0';
        return buffer;
    }
    // This test comes before the cut, so a type in the cut list has an effect only if it is in the
    // shown list too. A null name was already answered with an empty text, whatever the type.
    if (!instanceShown().has(agentType)) return rptvt::copyOut(buffer, notAvailableText(), size);
    std::string text = name;
    if (instanceCut().has(agentType)) weedOutPath(text, '\x12');
    return rptvt::copyOut(buffer, text, size);
}

char* genReportBase::getInstanceName(char* buffer, size_t size, const wchar_t* name, unsigned long long agentType) {
    // The converted string must live until the call returns. Its pointer is never null, so the
    // null-name branch of the other overload is not reached from here.
    const std::string text = rptvt::wideToUtf8(name);
    return getInstanceName(buffer, size, text.c_str(), agentType);
}

char* genReportBase::getBackupSetName(char* buffer, size_t size, const char* name, unsigned long long agentType) {
    if (!buffer || size == 0) return buffer;
    if (!name) {
        buffer[0] = '\0';
        return buffer;
    }
    // This set is independent of the instance list: type 2 shows its instance name but gets the
    // not-available text here.
    if (noBackupSet().has(agentType)) return rptvt::copyOut(buffer, notAvailableText(), size);
    return rptvt::copyOut(buffer, name, size);
}

char* genReportBase::getBackupSetName(char* buffer, size_t size, const wchar_t* name, unsigned long long agentType) {
    if (!buffer || size == 0) return buffer;
    // Type 85 gets a fixed localized text in place of its name. It is not in the no-backup-set
    // list, so the narrow overload shows the name it is given.
    if (agentType == 85) return rptvt::copyOut(buffer, locText(kNoBackupSetWideId), size);
    const std::string text = rptvt::wideToUtf8(name);
    return getBackupSetName(buffer, size, text.c_str(), agentType);
}

char* genReportBase::getStoragePolicyName(char* buffer, size_t size, const char* name) {
    if (!buffer || size == 0) return buffer;
    // The comparison is exact and case-sensitive; a null or empty name is treated like the default
    // one.
    if (!name || !*name || std::strcmp(name, "YV_DEFAULT") == 0)
        return rptvt::copyOut(buffer, notAvailableText(), size);
    return rptvt::copyOut(buffer, name, size);
}

char* genReportBase::getBarCode(char* buffer, size_t size, const char* text) {
    if (!buffer || size == 0) return buffer;
    buffer[0] = '\0';
    if (!text) return buffer;
    // Takes the text between the first '[' and the next ']': "Tape 7 [ABC123]" gives "ABC123".
    // Without '[' the result is empty, and without ']' it runs to the end of the text.
    const char* open = std::strchr(text, '[');
    if (!open) return buffer;
    std::string code = open + 1;
    const size_t close = code.find(']');
    if (close != std::string::npos) code.erase(close);
    return rptvt::copyOut(buffer, code, size);
}
