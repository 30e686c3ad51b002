// genReportBase: group-by, retention, size and throughput units, record
// director, copy location, end-user-security and update-cache lines, and
// the group-by bits of the flag word.
#include "genReportBase.h"

#include <initializer_list>

#include "rptCriteria.h"

namespace {

constexpr uint32_t kAllValue = 0x3D00016F;
constexpr uint32_t kNothingSelected = 0x3D000172;

bool inList(long type, std::initializer_list<long> types) {
    for (long t : types)
        if (type == t) return true;
    return false;
}

// This list serves both groupByField and setGroupByFlag. A type added here gets a group-by line
// with default code 2 and also has its code turned into flag bits, unless it is excepted there as
// 7744 is.
bool isJobHistoryFamily(long type) {
    return (type >= 7714 && type <= 7721) || inList(type, {7732, 7733, 7744, 7788, 7792, 8003});
}

// Where the group-by code of a report family sits in the report options:
// the sub-message, its field, and the default that insertGroupBy stores.
struct GroupByField {
    const char* object;
    const char* field;
    int64_t defaultCode;
};

// On false, out is left untouched. Callers declare it without initial values, so they must test
// the result before reading any member.
bool groupByField(long type, GroupByField& out) {
    if (type == 7705)
        out = {"jobEventOptions", "groupBy", 5};
    else if (type == 7710 || type == 7711)
        out = {"scheduleOptions", "groupBy", 2};
    else if (isJobHistoryFamily(type))
        out = {"jobSelectionOptions", "groupBy", 2};
    else if (type == 7766)
        out = {"mediaOptions", "groupBy", 17};
    else if (type == 7767)
        out = {"mediaMovementOptions", "groupBy", 8};
    else if (type == 7796)
        out = {"copyJobsOptions", "groupBy", 2};
    else
        return false;
    return true;
}

// Translates a stored group-by code to the id of its text. Codes outside 1 to 18, 0 included, give
// the nothing-selected text, so the caller always has an id to look up.
uint32_t groupByText(int32_t code) {
    switch (code) {
        case 1: return 0x3D000089;
        case 2: return 0x3D000088;
        case 3: return 0x3D000074;
        case 4: return 0x3D00007B;
        case 5: return 0x3D000098;
        case 6: return 0x3D000479;
        case 7: return 0x3D000F10;  // media movement: by export location
        case 8: return 0x3D0000A5;
        case 9: return 0x3D0000A4;
        case 10: return 0x3D00005D;
        case 11: return 0x3D00E768;  // media: by location (0x3D0000B1 is the storage policy's media group)
        case 12: return 0x3D00010E;
        case 13: return 0x3D0000B5;
        case 14: return 0x3D000116;
        case 15: return 0x3D000280;
        case 16: return 0x3D00007C;
        case 17: return 0x3D0000AC;
        case 18: return 0x3D000420;
        default: return kNothingSelected;
    }
}

// The size and throughput lines share one list of report types, and 7797 is added for the size
// unit alone: such a report can have a size line but gets no throughput line.
bool isUnitType(long type, bool sizeUnit) {
    if ((type >= 7715 && type <= 7720) || (type >= 7757 && type <= 7759) || (type >= 7782 && type <= 7790) ||
        inList(type, {7741, 7742, 7744, 7771, 7775, 7795, 8001, 8002, 8003, 8005, 8013, 8014, 8019}))
        return true;
    return sizeUnit && type == 7797;
}

}  // namespace

void genReportBase::applyDefaultGroupBy(unsigned long type) {
    const long t = type ? static_cast<long>(type) : m_reportType;
    GroupByField where;
    if (!groupByField(t, where)) return;
    CNMessageBase* holder = m_reportOption.object(where.object);
    // The test is for presence, not for a nonzero value: a code stored as 0 is kept, and only a
    // missing field gets the family's default. The default is written into m_reportOption, so it
    // outlives this call.
    if (holder && !holder->has(where.field)) holder->setInt64(where.field, where.defaultCode);
}

void genReportBase::insertGroupBy(uint64_t /*flags*/, unsigned long type, std::string* buffer) {
    const long t = type ? static_cast<long>(type) : m_reportType;
    if (buffer) buffer->clear();
    GroupByField where;
    if (!groupByField(t, where)) return;
    CNMessageBase* holder = m_reportOption.object(where.object);
    // A type with a known group-by field but no options object to hold it gets no line, and the
    // buffer stays empty.
    if (!holder) return;
    // The default has to be stored before the code is read below. For type 7766 without a groupBy
    // field, 17 is stored here and then read back as text 0x3D0000AC. The type may be passed on
    // unresolved, because the callee makes the same fallback to m_reportType.
    applyDefaultGroupBy(type);
    const std::string value = locText(groupByText(static_cast<int32_t>(holder->getInt64(where.field))));
    // The line is left out in XML and for a single job, but the buffer still receives the text in
    // both cases.
    if (!m_isXml && !m_jobIdFilter) critBullet(0x3D000125, value, buffer);
    if (!value.empty() && buffer) *buffer = value;
}

// Turns the stored group-by code into bits of m_flags. No default is stored here, so the family's
// default is there to be read only after applyDefaultGroupBy or insertGroupBy has run. The type
// comes from the options through optionsReportType, not from an argument.
void genReportBase::setGroupByFlag() {
    const CNMessageBase& ro = m_reportOption;
    const long type = optionsReportType(ro);
    uint64_t bits = 0;
    // Type 7744 belongs to the family for the group-by line but is left out here. None of the
    // later branches takes it either, so its group-by code adds no bit.
    if (isJobHistoryFamily(type) && type != 7744) {
        switch (ro.getObject("jobSelectionOptions").getInt("groupBy")) {
            case 1: bits = 0x80; break;
            case 2:
            // Codes 2 and 9 share bit 0x20, and 4 and 16 share 0x4. The flag word alone cannot
            // tell them apart; code that needs the difference must read the stored code, as
            // insertGroupBy does.
            case 9: bits = 0x20; break;
            case 3: bits = 0x2; break;
            case 4:
            case 16: bits = 0x4; break;
            case 8: bits = 0x40; break;
            case 14: bits = 0x8; break;
            default: break;
        }
    } else if (type == 7766) {
        switch (ro.getObject("mediaOptions").getInt("groupBy")) {
            case 10: bits = 0x10000; break;
            case 11: bits = 0x20000; break;
            case 12: bits = 0x80000; break;
            // This is bit 33 and needs a 64-bit constant. insertIncludeList tests the same bit for
            // another purpose, but its type list does not hold 7766.
            case 13: bits = 0x200000000ULL; break;
            case 15: bits = 0x40000; break;
            default: break;
        }
    } else if (type == 7767) {
        switch (ro.getObject("mediaMovementOptions").getInt("groupBy")) {
            case 9: bits = 0x4000000; break;
            case 8: bits = 0x8000000; break;
            case 7: bits = 0x10000000; break;
            default: break;
        }
    } else if (type == 7796) {
        switch (ro.getObject("copyJobsOptions").getInt("groupBy")) {
            case 1: bits = 0x80; break;
            case 2: bits = 0x20; break;
            case 3: bits = 0x2; break;
            default: break;
        }
    }
    // Bits are only added, never removed. If the stored code changes between two calls, the bit of
    // the earlier code stays set beside the new one.
    m_flags |= bits;
}

void genReportBase::insertRetentionJobs(uint64_t /*flags*/, unsigned long type, std::string* buffer) {
    if (buffer) buffer->clear();
    if (type != 7715 && m_reportType != 7715) return;
    const CNMessageBase& kinds =
        m_reportOption.getObject("jobSelectionOptions").getObject("jobFilter").getObject("jobKinds");
    const bool k3 = rptcrit::counts(kinds, "kind3");
    const bool k2 = rptcrit::counts(kinds, "kind2");
    const bool k4 = rptcrit::counts(kinds, "kind4");
    // Unlike backup levels, where no choice reads as all, no retention kind chosen means no line
    // at all.
    if (!k3 && !k2 && !k4) return;
    std::string value;
    if (k3 && k2 && k4) {
        value = locText(kAllValue);
    } else {
        // The texts follow the fixed order kind3, kind2, kind4, whatever the order of the fields
        // in the options. All three together were replaced by the all text above.
        if (k3) rptcrit::appendListItem(value, locText(0x3D0007C4));
        if (k2) rptcrit::appendListItem(value, locText(0x3D0007DE));
        if (k4) rptcrit::appendListItem(value, locText(0x3D000E71));
    }
    if (!m_isXml && !m_jobIdFilter) critBullet(0x3D0007E0, value, buffer);
    if (buffer) *buffer = value;
}

void genReportBase::insertSizeUnit(uint64_t /*flags*/, unsigned long type, std::string* buffer) {
    if (buffer) buffer->clear();
    const CNMessageBase& filter = m_reportOption.getObject("jobSelectionOptions").getObject("jobFilter");
    const bool set = filter.has("sizeUnit");
    const int unit = set ? filter.getInt("sizeUnit") : 0;
    // Only the codes 1, 2, 5 and 6 count as a chosen unit. Code 2 is valid but has no branch of
    // its own below, because the starting text 0x3D000274 already stands for it.
    const bool unitCounts = set && (unit == 1 || unit == 2 || unit == 5 || unit == 6);
    long t = static_cast<long>(type);
    // The report's own type stands in for a missing one only when a valid unit is stored. With
    // type 0 and unit 3, t stays 0 and nothing is written; with type 7715 passed and no unit
    // stored, the line appears with 0x3D000274.
    if (t == 0 && unitCounts) t = m_reportType;
    if (t == 0 || !isUnitType(t, true)) return;
    uint32_t id = 0x3D000274;
    if (unitCounts) {
        if (unit == 1)
            id = 0x3D000275;
        else if (unit == 5)
            id = 0x3D000B35;
        else if (unit == 6)
            id = 0x3D000BE2;
    }
    const std::string value = locText(id);
    if (!m_isXml) critBullet(0x3D000814, value, buffer);
    if (!value.empty() && buffer) *buffer = value;
}

void genReportBase::insertThroughputUnit(uint64_t flags, unsigned long type, std::string* buffer) {
    if (buffer) buffer->clear();
    const long t = type ? static_cast<long>(type) : m_reportType;
    if (!isUnitType(t, false)) return;
    // Here the unit is bit 37 of the flag word, while the size unit is read from the stored job
    // filter; changing one leaves the other as it was.
    const std::string value = locText((flags & 0x2000000000ULL) ? 0x3D000817 : 0x3D000816);
    if (!m_isXml) critBullet(0x3D000815, value, buffer);
    if (!value.empty() && buffer) *buffer = value;
}

void genReportBase::insertRecordDirector(uint64_t /*flags*/, unsigned long type, std::string* buffer) {
    if (buffer) buffer->clear();
    const long t = type ? static_cast<long>(type) : m_reportType;
    if (t != 7731) return;
    const CNMessageBase& cs = m_reportOption.getObject("configSummaryOptions");
    // The compliance tables, named as their titles name them.
    static const struct {
        const char* field;
        uint32_t text;
    } kList[] = {{"flag19", 0x3D000798}, {"flag22", 0x3D00083C}, {"flag21", 0x3D00EC10}, {"flag20", 0x3D0007BB}};
    std::string value;
    for (const auto& o : kList)
        if (rptcrit::counts(cs, o.field)) rptcrit::appendListItem(value, locText(o.text));
    // If none of the four tables is chosen the line is dropped, not written with an empty value.
    if (value.empty()) return;
    // The value travels as a C string that points into the local value, which lives until the
    // function ends. The assignment below sets the buffer to the bare value, whatever this call
    // put there.
    if (!m_isXml) insertReportFlagOption(0x3D000BC0, 0, buffer, value.c_str());
    if (buffer) *buffer = value;
}

int genReportBase::insertRptCopyLocation(const char* location, unsigned long /*type*/, std::string* buffer) {
    if (buffer) buffer->clear();
    // The result tells the caller whether there was a location, not whether a line was written: in
    // XML a location gives 1 although the line is silenced. Null and empty both give 0.
    if (!location || !*location) return 0;
    const std::string value = location;
    if (!m_isXml) critBullet(0x3D000819, value, buffer);
    if (buffer) *buffer = value;
    return 1;
}

// There is no test of the report type here, so the decision whether this line belongs in the
// report lies with the caller.
void genReportBase::insertEndUserSecurity(std::string* buffer) {
    if (buffer) buffer->clear();
    const std::string value = locText(0x3D000EFA);
    if (!m_isXml) critBullet(0x3D000EF9, value, buffer);
    if (!value.empty() && buffer) *buffer = value;
}

void genReportBase::insertUserOrGroupName(std::string* buffer) {
    if (buffer) buffer->clear();
    const std::string name = getUserOrGroupName4EndUserSecurity();
    if (!m_isXml) critBullet(0x3D000EFB, name, buffer);
    // The name is stored even when it is empty, so the buffer reflects this lookup and not what
    // critBullet may have left.
    if (buffer) *buffer = name;
}

void genReportBase::insertUpdCache(uint64_t flags, unsigned long type, std::string* buffer) {
    if (buffer) buffer->clear();
    const long t = type ? static_cast<long>(type) : m_reportType;
    // Bit 0x800000 is also a job operation in insertJobOpType; the test for 7731 keeps the two
    // meanings apart. The value is the all text whenever the line appears.
    if (t != 7731 || (flags & 0x800000) == 0) return;
    const std::string value = locText(kAllValue);
    if (!m_isXml) critBullet(0x3D0007B5, value, buffer);
    if (!value.empty() && buffer) *buffer = value;
}
