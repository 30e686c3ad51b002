// genReportBase: the include line of the job-history reports.
#include "genReportBase.h"

#include "rptCriteria.h"

namespace {

// Single types are compared first, then ranges with both ends included. Type 7733 matches as a
// single and 7717 through 7715 to 7720, while 7721 matches neither.
bool includeTypes(long t) {
    static const long kSingles[] = {7724, 7733, 7746, 7751, 7752, 7762, 7771, 7775, 7792, 7794, 7795, 8009, 8011, 8019};
    for (long s : kSingles)
        if (t == s) return true;
    return (t >= 7715 && t <= 7720) || (t >= 7741 && t <= 7744) || (t >= 7757 && t <= 7759) ||
           (t >= 7782 && t <= 7790) || (t >= 8001 && t <= 8006) || (t >= 8013 && t <= 8015);
}

}  // namespace

void genReportBase::insertIncludeList(uint64_t flags, unsigned long type, std::string* buffer) {
    if (buffer) buffer->clear();
    const long t = type ? static_cast<long>(type) : m_reportType;
    if (!includeTypes(t)) return;
    const CNMessageBase& ro = m_reportOption;
    const CNMessageBase& jobSel = ro.getObject("jobSelectionOptions");
    const CNMessageBase& cols = jobSel.getObject("columns");
    // The 64-bit word is shifted down before the test, so bits above 31 need no wide constant, and
    // bit(43) works like bit(31).
    auto bit = [flags](int n) { return ((flags >> n) & 1) != 0; };
    auto col = [&cols](const char* name) { return rptcrit::counts(cols, name); };
    // On unless set to 0.
    auto colDefaultOn = [&cols](const char* name) { return !cols.has(name) || cols.getInt64(name) != 0; };

    std::string value;
    auto add = [&](uint32_t id) { rptcrit::appendListItem(value, locText(id)); };
    if (flags & 0x10000) add(0x3D000278);
    if (flags & 0x20000) add(0x3D00027A);
    if (bit(43)) add(0x3D000822);
    if (bit(33)) add(0x3D00027B);
    // column4 stands for both texts together, while column43 and column44 below each bring one of
    // them.
    if (col("column4")) {
        add(0x3D00027C);
        add(0x3D000D61);
    }
    if (col("column43")) add(0x3D00027C);
    if (col("column44")) add(0x3D000D61);
    if (flags & 0x20000000) add(0x3D00027D);
    if (flags & 0x40000) add(0x3D00027E);
    if (flags & 0x4000) add(0x3D00027F);
    // Type 7716 names the same flag bit with another text. The comparison uses the resolved t, so
    // it also holds when no type was passed.
    if (flags & 0x10) add(t == 7716 ? 0x3D00007C : 0x3D000280);
    if (bit(31)) add(0x3D000115);
    if (bit(32)) add(0x3D00081A);
    if (bit(36)) add(0x3D00037C);
    if (bit(39)) add(0x3D00037B);
    if (bit(48)) add(0x3D0006AF);
    if (bit(38)) add(0x3D000350);
    // column24 is a choice, not a switch: 1 and 2 select different texts, and any other stored
    // value adds none.
    if (cols.has("column24") && cols.getInt64("column24") == 1) add(0x3D00035E);
    if (cols.has("column24") && cols.getInt64("column24") == 2) add(0x3D000532);
    if (bit(51)) add(0x3D000A94);
    if (bit(54)) add(0x3D000827);
    if (col("column23")) add(0x3D000902);
    if (col("column25")) add(0x3D00095F);
    if (rptcrit::counts(ro, "option39") && m_reportType != 7717) add(0x3D000420);
    if (rptcrit::counts(ro, "option34")) add(0x3D000279);
    if (rptcrit::counts(ro, "option35")) add(0x3D000971);
    if (col("column26")) add(0x3D0009A3);
    // A missing column32 or column33 counts as on. Options without any columns therefore still
    // list these two texts, and a stored 0 is what takes one out.
    if (colDefaultOn("column32")) add(0x3D000D5A);
    if (colDefaultOn("column33")) add(0x3D000D5B);
    if (rptcrit::counts(ro, "option49")) add(0x3D000ED3);
    if (col("column28")) add(0x3D000A8F);
    if (col("column11")) add(0x3D0009FA);
    if (col("column31")) add(0x3D000B4F);
    if (col("column42")) add(0x3D000D47);
    if (col("column35")) add(0x3D000DDA);
    // column34 qualifies the entries of column4, column43 and column44, so it is named only when
    // at least one of those is on; by itself it adds nothing.
    if (col("column34") && (col("column4") || col("column43") || col("column44"))) add(0x3D000C6F);
    if (rptcrit::counts(ro, "option36")) add(0x3D000CEA);
    if (rptcrit::counts(ro, "option48")) add(0x3D000E9E);
    // This is reached only if column32 and column33 are both stored as 0 and nothing else is on,
    // since those two are on by default. The value is therefore not empty through a mere lack of
    // options.
    if (value.empty()) value = locText(0x3D000172);
    if (!m_isXml) critBullet(0x3D000131, value, buffer);
    if (buffer) *buffer = value;
}
