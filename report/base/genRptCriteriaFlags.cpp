// genReportBase: criteria lines built from bits of the report flag word
// (backup levels, job operations, media status and location, schedule-task
// options, audit playback level and search text, media include, prune, sort
// and time options, and two writers that no report calls).
#include "genReportBase.h"

#include <initializer_list>

#include "rptCriteria.h"
#include "rptCriteriaLookups.h"

namespace {

constexpr uint32_t kAllValue = 0x3D00016F;

// The unsigned type is cast to signed long so that it compares with the list's values without a
// sign mismatch. Callers replace a type of 0 with m_reportType beforehand, since 0 is in none of
// their lists.
bool isOneOf(unsigned long type, std::initializer_list<long> types) {
    for (long t : types)
        if (static_cast<long>(type) == t) return true;
    return false;
}

struct BitText {
    uint64_t bit;
    uint32_t text;
};

}  // namespace

// The common ending of the flag-word writers: the line (unless silenced)
// and the bare value into the buffer.
#define CRIT_FINISH(label, value, silenced)                    \
    do {                                                       \
        if (!(silenced)) critBullet((label), (value), buffer); \
        if (!(value).empty() && buffer) *buffer = (value);     \
    } while (0)

// Either the passed type or the report's own type may be 7715, so a type of 0 works without being
// resolved first. The buffer is cleared before this test, which leaves it empty, not stale, when
// the writer does not apply.
void genReportBase::insertBkpLevel(uint64_t flags, unsigned long type, std::string* buffer) {
    if (buffer) buffer->clear();
    if (type != 7715 && m_reportType != 7715) return;
    static const BitText kList[] = {
        {0x400, 0x3D00024C}, {0x800, 0x3D00024E}, {0x1000, 0x3D00024F}, {0x2000, 0x3D000250}, {0x8000, 0x3D000251}};
    // No level chosen selects none out: the report takes every level, and
    // says so rather than showing the label alone.
    std::string value;
    // The mask 0xBC00 is the sum of the five bits in kList, so a level added to the table must be
    // added here too. With flags 0x1400 the bits 0x400 and 0x1000 are set, and the value lists
    // 0x3D00024C and then 0x3D00024F, in table order.
    if (rptcrit::choosesEveryKind(flags, 0xBC00)) {
        value = locText(kAllValue);
    } else {
        for (const BitText& b : kList)
            if (flags & b.bit) rptcrit::appendListItem(value, locText(b.text));
    }
    // Silencing concerns the line alone: in XML or with a job id filter the bare value still
    // reaches the buffer. insertJobId sets m_jobIdFilter for a single job, so a call made before
    // it still writes the line. The macro picks up the local name buffer, and its assignment
    // follows critBullet so that the bare value is what remains.
    CRIT_FINISH(0x3D000138, value, m_isXml || m_jobIdFilter);
}

void genReportBase::insertJobOpType(uint64_t flags, unsigned long type, std::string* buffer) {
    if (buffer) buffer->clear();
    if (type != 7716 && m_reportType != 7716) return;
    static const BitText kList[] = {{0x200000, 0x3D0001DC}, {0x400000, 0x3D0001DD}, {0x800000, 0x3D0001DE}};
    // As with the levels: no operation chosen takes every operation.
    std::string value;
    // 0xE00000 is 0x200000, 0x400000 and 0x800000 together, the three bits of the table; mask and
    // table have to change together.
    if (rptcrit::choosesEveryKind(flags, 0xE00000)) {
        value = locText(kAllValue);
    } else {
        for (const BitText& b : kList)
            if (flags & b.bit) rptcrit::appendListItem(value, locText(b.text));
    }
    CRIT_FINISH(0x3D000139, value, m_isXml || m_jobIdFilter);
}

void genReportBase::insertJobType(uint64_t flags, unsigned long type, std::string* buffer) {
    if (buffer) buffer->clear();
    // The report's own type is used only when no type is passed. An explicit type other than 7795
    // ends the writer even in a 7795 report, unlike the writers that accept either one.
    if (type == 0) type = static_cast<unsigned long>(m_reportType);
    if (type != 7795) return;
    static const BitText kList[] = {{0x1, 0x3D0001DA}, {0x2, 0x3D0001D8}, {0x4, 0x3D0001D9}};
    std::string value;
    // All three bits must be set for the all text. With none set the value stays empty and the
    // label goes out without one; flags 0x5 list 0x3D0001DA and then 0x3D0001D9.
    if ((flags & 0x7) == 0x7) {
        value = locText(kAllValue);
    } else {
        for (const BitText& b : kList)
            if (flags & b.bit) rptcrit::appendListItem(value, locText(b.text));
    }
    critBullet(0x3D000134, value, buffer);
}

// Bit 0x400 is a backup level in insertBkpLevel and a sort choice here. The meaning of a flag bit
// depends on the report type, so the type test has to come before the bit is read.
void genReportBase::insertSortBy(uint64_t flags, unsigned long type, std::string* buffer) {
    if (buffer) buffer->clear();
    if (type != 7780 && m_reportType != 7780) return;
    const std::string value = locText((flags & 0x400) ? 0x3D0003DF : 0x3D0003E0);
    CRIT_FINISH(0x3D0003D7, value, m_isXml);
}

void genReportBase::insertJobPruneDetail(uint64_t flags, unsigned long type, std::string* buffer) {
    if (buffer) buffer->clear();
    if (type != 7780 && m_reportType != 7780) return;
    // Bit 0x1000 is part of both masks, 0x1100 and 0x1200, so it switches both parts on and also
    // picks the other wrapper. Flags 0x100 give 0x3D0003E1 and 0x3D0003E4 inside 0x3D0003E5; flags
    // 0x1000 give 0x3D0003E1 and 0x3D0003E3 inside 0x3D0003E6.
    std::string parts = locText((flags & 0x1100) ? 0x3D0003E1 : 0x3D0003E2);
    parts += ", ";
    parts += locText((flags & 0x1200) ? 0x3D0003E3 : 0x3D0003E4);
    // The two-part text is an argument of the wrapper text, never a format.
    const std::string value = critText((flags & 0x1000) ? 0x3D0003E6 : 0x3D0003E5, {parts});
    CRIT_FINISH(0x3D0003D8, value, m_isXml);
}

void genReportBase::insertMediaLocation(uint64_t flags, unsigned long type, std::string* buffer) {
    if (buffer) buffer->clear();
    if (type == 0) type = static_cast<unsigned long>(m_reportType);
    if (!isOneOf(type, {7737, 7738, 7739, 7766, 7780})) return;
    // The media of these reports are listed wherever they are: neither place
    // chosen, like both, takes them all.
    std::string value;
    // 0x18 covers the bits 0x8 and 0x10 tested below, so the branch with single texts is left with
    // exactly one place to name.
    if (rptcrit::choosesEveryKind(flags, 0x18)) {
        value = locText(kAllValue);
    } else {
        if (flags & 0x8) rptcrit::appendListItem(value, locText(0x3D000191));
        if (flags & 0x10) rptcrit::appendListItem(value, locText(0x3D000192));
    }
    CRIT_FINISH(0x3D00012F, value, m_isXml);
}

void genReportBase::insertMediaIncludeOpt(uint64_t flags, unsigned long type, std::string* buffer) {
    if (buffer) buffer->clear();
    if (type != 7780 && m_reportType != 7780) return;
    std::string value;
    // There is no all text here: both bits simply list both texts. With neither set the value is
    // empty, so the line carries its label alone and the macro assigns nothing to the buffer.
    if (flags & 0x2000) rptcrit::appendListItem(value, locText(0x3D0001CB));
    if (flags & 0x4000) rptcrit::appendListItem(value, locText(0x3D0001CC));
    CRIT_FINISH(0x3D000131, value, m_isXml);
}

void genReportBase::insertMediaStatus(uint64_t flags, unsigned long type, std::string* buffer) {
    if (buffer) buffer->clear();
    if (type != 7766 && m_reportType != 7766) return;
    // The row order is the order of the texts in the line, not the order of the bits: 0x8000 comes
    // third, ahead of 0x80.
    static const BitText kList[] = {{0x1, 0x3D000222},        {0x2, 0x3D000223},      {0x8000, 0x3D000224},
                                    {0x80, 0x3D000225},       {0x100, 0x3D000226},    {0x4, 0x3D000228},
                                    {0x1000, 0x3D000229},     {0x800, 0x3D00022A},    {0x20000000, 0x3D000422},
                                    {0x40000000, 0x3D000421}, {0x2000000, 0x3D00022B}};
    // The mask is gathered from the table, so a new row counts towards the all text without a
    // second edit. No bit set does not mean all here; it leaves the value empty.
    uint64_t all = 0;
    for (const BitText& b : kList) all |= b.bit;
    std::string value;
    if ((flags & all) == all) {
        value = locText(kAllValue);
    } else {
        for (const BitText& b : kList)
            if (flags & b.bit) rptcrit::appendListItem(value, locText(b.text));
    }
    CRIT_FINISH(0x3D00012E, value, m_isXml);
}

// The flag word is ignored; the choice is read from taskOptions inside scheduleOptions of the
// stored report options.
void genReportBase::insertSchedTaskOptions(uint64_t /*flags*/, unsigned long type, std::string* buffer) {
    if (buffer) buffer->clear();
    if (type == 0) type = static_cast<unsigned long>(m_reportType);
    if (type != 7710 && type != 7711) return;
    const CNMessageBase& task = m_reportOption.getObject("scheduleOptions").getObject("taskOptions");
    std::string value;
    // flag1 takes precedence: once it counts, flag2 to flag6 are not looked at. When none of the
    // six counts, the value stays empty and the label stands alone.
    if (rptcrit::counts(task, "flag1")) {
        value = locText(kAllValue);
    } else {
        static const struct {
            const char* field;
            uint32_t text;
        } kList[] = {{"flag2", 0x3D0001D8},
                     {"flag3", 0x3D0001D9},
                     {"flag4", 0x3D0001DA},
                     {"flag5", 0x3D00081D},
                     {"flag6", 0x3D00081E}};
        for (const auto& o : kList)
            if (rptcrit::counts(task, o.field)) rptcrit::appendListItem(value, locText(o.text));
    }
    CRIT_FINISH(0x3D000133, value, m_isXml);
}

void genReportBase::insertPlaybackLevel(long level, unsigned long type, std::string* buffer) {
    if (buffer) buffer->clear();
    if (type != 7798 && m_reportType != 7798) return;
    std::string value;
    // A level outside 1 to 4 leaves the value empty, so outside XML the label is still written but
    // the buffer gets no value from the macro.
    switch (level) {
        case 1: value = locText(0x3D0002C3); break;
        case 2: value = locText(0x3D0002C4); break;
        case 3: value = locText(0x3D0002C5); break;
        case 4: value = locText(0x3D0002C6); break;
        default: break;
    }
    CRIT_FINISH(0x3D000123, value, m_isXml);
}

void genReportBase::insertSearchString(const char* text, unsigned long type, std::string* buffer) {
    if (buffer) buffer->clear();
    if (type != 7798 && m_reportType != 7798) return;
    // A null pointer must be caught before the string is built from it. No search text means no
    // line at all, and the buffer has been cleared by now.
    if (!text || !*text) return;
    const std::string value = text;  // the user's own text: data, escaped on the way out
    CRIT_FINISH(0x3D000C66, value, m_isXml);
}

void genReportBase::insertTimeOpt(uint64_t /*flags*/, unsigned long type, std::string* buffer) {
    if (buffer) buffer->clear();
    if (type == 0) type = static_cast<unsigned long>(m_reportType);
    // This text remains for a media report whose option1 lies outside 0 to 4; an option1 of 7, for
    // example, ends up with it.
    uint32_t id = 0x3D000173;
    if (isOneOf(type, {7715, 7716, 7717, 7720, 7744, 7788, 7795, 8003})) {
        // Without the running-jobs choice there is nothing to say: no line
        // (the catalogue's unknown text alone would tell the reader nothing).
        const CNMessageBase& filter = m_reportOption.getObject("jobSelectionOptions").getObject("jobFilter");
        if (!filter.has("option11")) return;
        // XML and the written report use different texts for the same choice, so both the stored
        // value and m_isXml decide the id.
        if (filter.getInt64("option11") == 0)
            id = m_isXml ? 0x3D000C72 : 0x3D00074D;
        else
            id = m_isXml ? 0x3D000C73 : 0x3D00074E;
    } else if (type == 7766) {
        CNMessageBase* media = m_reportOption.object("mediaOptions");
        // A missing option1 is stored as 0 in the report options themselves, so code that reads
        // them later finds the same choice this line shows. Without a mediaOptions object the
        // switch falls back to 0 as well.
        if (media && !media->has("option1")) media->setInt64("option1", 0);
        switch (media ? media->getInt("option1") : 0) {
            case 0: id = 0x3D0009A1; break;
            case 1: id = 0x3D000147; break;
            case 2: id = 0x3D000146; break;
            case 3: id = 0x3D00043E; break;
            case 4: id = 0x3D0009A0; break;
            default: break;
        }
    } else {
        return;
    }
    const std::string text = locText(id);
    // The text is a complete line without a label, so it goes through critWholeLine, which gets no
    // buffer; the assignment below hands the text back.
    if (!m_isXml) critWholeLine(text);
    if (!text.empty() && buffer) *buffer = text;
}

void genReportBase::insertVTJobStatus(uint64_t flags, unsigned long type, std::string* buffer) {
    if (buffer) buffer->clear();
    if (type != 7767 && m_reportType != 7767) return;
    // This bit overrides the single statuses: its own line, with m_listMark as the argument of the
    // text, is written, and the bits below are not examined.
    if (flags & 0x2000000) {
        critBullet(0x3D00012D, critText(0x3D000129, {m_listMark}), buffer);
        return;
    }
    std::string value;
    if (flags & 0x100) rptcrit::appendListItem(value, locText(0x3D00023C), ",");
    if (flags & 0x200) rptcrit::appendListItem(value, locText(0x3D000232), ",");
    // Bit 34 lies above a 32-bit word, so the 1 must be unsigned long long; shifting a plain int
    // that far is undefined.
    if (flags & (1ULL << 34)) rptcrit::appendListItem(value, locText(0x3D000231), ",");
    // With no status chosen there is no line at all, whereas insertMediaStatus still writes its
    // label.
    if (!value.empty()) critBullet(0x3D00012A, value, buffer);
}

void genReportBase::insertRecipient(std::vector<uint64_t> userIds, std::string* buffer) {
    std::string value;
    for (uint64_t id : userIds) {
        // The lookup takes an int, so an id of 0 or one above 2147483647 is dropped before the
        // cast could turn it into another number.
        if (id == 0 || id > 0x7FFFFFFFULL) continue;
        std::string login;
        // A user whose lookup fails or whose login is empty is left out without a message. The
        // line below is written even if no user remains.
        if (rptcrit_db::entityName(rptcrit_db::NameKind::UserLogin, static_cast<int>(id), login) && !login.empty())
            rptcrit::appendListItem(value, login);
    }
    critBullet(0x3D00013A, value, buffer);
}

#undef CRIT_FINISH
