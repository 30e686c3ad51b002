// genReportBase: the option lines of the report kinds that have criteria of
// their own (events, schedules, configuration summary, data aging, storage
// policies, scratch pools, media, content indexing, readiness, copy jobs,
// licence usage).
#include "genReportBase.h"

#include "rptCriteria.h"

namespace {

// These constants are ids of localised texts, not the texts themselves. They reach the report
// through locText or as the value id of a choice line, so the wording follows the locale.
constexpr uint32_t kOn = 0x3D00018A;
constexpr uint32_t kOff = 0x3D00018B;
constexpr uint32_t kAllValue = 0x3D00016F;
constexpr uint32_t kNothingSelected = 0x3D000172;
constexpr uint32_t kNotApplicable = 0x3D000171;
constexpr uint32_t kInclude = 0x3D000131;

}  // namespace

// Picks one block of option lines by report type. Each case tests bits of flags and fields of the
// report option, then writes its lines through the overload that takes a label, a value id and a
// text. The order of the calls within a case is the order of the lines. A type without a case
// writes nothing and leaves the buffer, if one is given, empty.
void genReportBase::insertReportFlagOption(uint64_t flags, std::string* buffer, long type) {
    if (buffer) buffer->clear();
    // A type of 0 means the type of the current report; any other value overrides it for this call
    // alone.
    const long t = type ? type : m_reportType;
    CNMessageBase& ro = m_reportOption;
    // The helper lambdas hold this string by reference, so add and listLine work on the same list
    // without passing it around. It starts empty for each call.
    std::string value;  // the value buffer shared by the lines of the call

    // Tests a bit by its position, for bits above the low 32 such as 35, 39 and 44. The shift is
    // done on the 64-bit flags, so no high bit is lost.
    auto bit = [flags](int n) { return ((flags >> n) & 1) != 0; };
    auto add = [&](uint32_t id) { rptcrit::appendListItem(value, locText(id)); };
    // Passes a value id and no text, whereas textLine and listLine pass the id 0 and a finished
    // text. The two forms must not be mixed for one line.
    auto choiceLine = [&](uint32_t label, uint32_t valueId) {
        insertReportFlagOption(label, valueId, buffer, nullptr);
    };
    auto onOffLine = [&](uint32_t label, bool on) { choiceLine(label, on ? kOn : kOff); };
    auto textLine = [&](uint32_t label, const std::string& text) {
        insertReportFlagOption(label, 0, buffer, text.c_str());
    };
    // Writes the collected list but does not empty it. A case that writes a second list must clear
    // value first, or the items of the first list would appear again under the second label.
    auto listLine = [&](uint32_t label) { insertReportFlagOption(label, 0, buffer, value.c_str()); };
    auto option = [&ro](const char* name) { return rptcrit::counts(ro, name); };
    auto addOptions3648 = [&]() {
        if (option("option36")) add(0x3D000CEA);
        if (option("option48")) add(0x3D000E9E);
    };

    switch (t) {
        case 7705: {
            onOffLine(0x3D000136, (flags & 0x1000) != 0);
            // All four bits together are shown as one "all" text instead of four items. Flags of
            // 0x1F00 give that text and an On line above it; flags of 0x500 give the two items for
            // 0x100 and 0x400.
            if ((flags & 0xF00) == 0xF00) {
                value = locText(kAllValue);
            } else {
                if (flags & 0x100) add(0x3D000248);
                if (flags & 0x200) add(0x3D000249);
                if (flags & 0x400) add(0x3D00024A);
                if (flags & 0x800) add(0x3D00024B);
            }
            listLine(0x3D000137);
            break;
        }
        case 7710:
        case 7711:
            if (option("option34")) add(0x3D000279);
            if (option("option35")) add(0x3D000971);
            if (option("option49")) add(0x3D000ED3);
            // Unlike the cases that fall back to the nothing-selected text, this one leaves the
            // whole line out when none of the three options counts.
            if (!value.empty()) listLine(kInclude);
            break;
        case 7731: {
            const CNMessageBase& cs = ro.getObject("configSummaryOptions");
            // Builds the field name from the number, so on(11) asks for "flag11". The temporary
            // string lives until the call returns, which is as long as its c_str is needed. The
            // order of the tests below, not the flag numbers, sets the order of the items.
            auto on = [&cs](int n) { return rptcrit::counts(cs, ("flag" + std::to_string(n)).c_str()); };
            if (on(3)) add(0x3D000029);
            if (on(11)) add(0x3D0003B6);
            if (on(9)) add(0x3D000039);
            if (on(18)) add(0x3D000BA5);
            if (on(6)) add(0x3D00002F);
            if (on(16)) add(0x3D00044B);
            if (on(17)) add(0x3D0005ED);
            if (on(5)) add(0x3D00035F);
            if (option("option34")) add(0x3D00002A);
            if (on(2)) add(0x3D000DD0);
            // The drive notes have a text of their own: 0x3D000072 is the
            // drive caption of the tables.
            if (on(7)) add(0x3D00ED00);
            // This item also depends on the output: flag1 is named only when isReportText holds,
            // and is skipped without a note otherwise.
            if (on(1) && isReportText()) add(0x3D00041B);
            // Option 12 asks for both kinds of content that options 28 and
            // 29 ask for one by one: each is named once.
            if (on(12) || on(28)) add(0x3D00027C);
            if (on(12) || on(29)) add(0x3D000D61);
            if (on(13)) add(0x3D0003FE);
            if (on(14)) add(0x3D00043A);
            if (on(10)) add(0x3D00041C);
            if (on(15)) add(0x3D0004C6);
            // Option 23 selects no section of this report (the alerts are
            // option 11's): it is not named.
            if (on(24)) add(0x3D000452);
            if (on(25)) add(0x3D0009B6);
            addOptions3648();
            if (on(26)) add(0x3D000893);
            // Option 20 (the legal holds) is named by the compliance line
            // (insertRecordDirector) with the other compliance tables: not twice.
            if (on(4)) {
                add(0x3D00035D);
                // Appended straight to value rather than through add, so the note stands in
                // brackets behind the item just added and does not become an item of its own. Flag
                // 8 without flag 4 therefore shows nothing.
                if (on(8)) value += " (" + locText(0x3D0000A2) + ")";
            }
            if (option("option35")) add(0x3D000971);
            if (on(27)) add(0x3D000D3D);
            // No part chosen: the line says so, not its label alone.
            if (value.empty()) value = locText(kNothingSelected);
            listLine(kInclude);
            break;
        }
        case 7738:
        case 7739: {
            const CNMessageBase& da = ro.getObject("dataAgingOptions");
            // A missing option1 writes no line, while a stored 0 has a fixed text of its own. Any
            // other number is put into a sentence, so 7 hands "7" to critText.
            if (da.has("option1")) {
                const long long o1 = da.getInt64("option1");
                textLine(0x3D000F05, o1 == 0 ? locText(0x3D0004F5)
                                             : critText(0x3D000F04, {std::to_string(static_cast<int32_t>(o1))}));
            }
            // Only the value 1 selects the first text; every other stored value, 0 included, gets
            // the second.
            if (da.has("option4")) textLine(0x3D0003D7, locText(da.getInt64("option4") == 1 ? 0x3D0008E2 : 0x3D00007B));
            if (da.getInt64("option9") != 0) {
                const int32_t a = da.has("option7") ? static_cast<int32_t>(da.getInt64("option7")) : 0;
                const int32_t b = da.has("option8") ? static_cast<int32_t>(da.getInt64("option8")) : 0;
                // Both numbers go into one text as soon as either is positive: option7 missing and
                // option8 at 30 give "0" and "30". With option9 set but neither number positive,
                // no line is written at all, which differs from option9 being 0, where the line
                // says nothing is selected.
                if (a > 0 || b > 0) textLine(0x3D000F02, critText(0x3D0003FF, {std::to_string(a), std::to_string(b)}));
            } else {
                textLine(0x3D000F02, locText(kNothingSelected));
            }
            if (da.getInt64("option2") != 0) add(0x3D000F03);
            if (da.getInt64("option3") != 0) {
                add(0x3D000F07);
                // Option5 refines option3, so it is named only when option3 is on, directly behind
                // it.
                if (da.getInt64("option5") != 0) add(0x3D000F01);
            }
            if (value.empty()) value = locText(kNothingSelected);
            listLine(0x3D000F06);
            // The list was written just above and is still in value; without this the include line
            // below would repeat it, and would appear even when options 36 and 48 are both off.
            value.clear();
            addOptions3648();
            if (!value.empty()) listLine(kInclude);
            break;
        }
        case 7750:
            if (flags & 0x80000) add(0x3D0004C6);
            if (flags & 0x2000) add(0x3D00041C);
            addOptions3648();
            if (value.empty()) value = locText(kNothingSelected);
            listLine(kInclude);
            break;
        case 7756:
            onOffLine(0x3D0004B9, (flags & 0x1000) != 0);
            // This switch comes from the scratch pool options of the message, not from the flag
            // bits used by the line above.
            onOffLine(0x3D0008F3, rptcrit::counts(ro.getObject("scratchPoolOptions"), "option4"));
            break;
        case 7761: {
            const CNMessageBase& mr = ro.getObject("mediaRecoveryOptions");
            if (!mr.has("option1")) break;
            // Zero stands for "no known mode". An option1 outside 1 to 6 keeps it, and the case
            // then ends before options 36 and 48 are looked at, so no line appears.
            uint32_t first = 0;
            switch (mr.getInt("option1")) {
                case 1: first = 0x3D000219; break;
                case 2: first = 0x3D000218; break;
                // The copies' modes are named by the titles of the tables
                // they write (the media-job texts name other things).
                case 3: first = 0x3D0008FA; break;
                case 4: first = 0x3D0008FB; break;
                case 5: first = 0x3D0008FC; break;
                case 6: first = 0x3D0008FD; break;
                default: break;
            }
            if (!first) break;
            value = locText(first);
            addOptions3648();
            listLine(kInclude);
            break;
        }
        case 7766: {
            if (flags & 0x40) add(0x3D000074);
            if (bit(39)) add(0x3D00037B);
            if (flags & 0x1000000) add(0x3D0003BD);
            addOptions3648();
            if (value.empty()) value = locText(kNothingSelected);
            listLine(kInclude);
            const CNMessageBase& media = ro.getObject("mediaOptions");
            // Two bits work together here: 0x20000 decides whether the line appears, and bit 35
            // decides whether it says On or Off. The switches below are written in either state.
            if (flags & 0x20000) onOffLine(0x3D000122, bit(35));
            onOffLine(0x3D0004BE, (flags & 0x100000) != 0);
            onOffLine(0x3D0008F2, rptcrit::counts(media, "option9"));
            onOffLine(0x3D000751, (flags & 0x4000000) != 0);
            onOffLine(0x3D000891, rptcrit::counts(media, "option11"));
            onOffLine(0x3D0008F1, rptcrit::counts(media, "option12"));
            break;
        }
        case 7767:
            // Any tracking mode other than 2 writes nothing for this report type, even when
            // options 36 or 48 are on.
            if (ro.getObject("mediaMovementOptions").getInt("trackingMode") != 2) break;
            addOptions3648();
            listLine(kInclude);
            break;
        case 7776: {
            const CNMessageBase& ci = ro.getObject("contentIndexingOptions");
            if (rptcrit::counts(ci, "flag3")) add(0x3D00094C);
            if (rptcrit::counts(ci, "flag4")) add(0x3D00094B);
            if (rptcrit::counts(ci, "flag5")) add(0x3D00094D);
            listLine(kInclude);
            break;
        }
        case 7791: {
            if (flags & 0x1) add(0x3D0004C1);
            if (flags & 0x2) add(0x3D0004C2);
            if (flags & 0x4) add(0x3D0004C3);
            // This mask is separate from flags, although both use the bits 0x1 and 0x2. Flags of
            // 0x1 with a mask of 0x2 give the items 0x3D0004C1 and 0x3D000ED5 in one list.
            const long long mask = ro.getObject("readinessOptions").getInt64("mask");
            // The readiness option bits the readiness report reads.
            if (mask & 0x1) add(0x3D000ED4);
            if (mask & 0x2) add(0x3D000ED5);
            // No check chosen: the line says so, not its label alone.
            if (value.empty()) value = locText(kNothingSelected);
            listLine(0x3D0004C0);
            onOffLine(0x3D0004C4, (flags & 0x100000) != 0);
            onOffLine(0x3D00081C, (flags & 0x200000) != 0);
            break;
        }
        case 7796: {
            CNMessageBase* copies = ro.object("copyJobsOptions");
            // A missing option2 is stored as 0 before it is read, so it takes the all-levels case
            // below. A null copies pointer ends in the same case through the 0 of the switch
            // expression.
            if (copies && !copies->has("option2")) copies->setInt64("option2", 0);
            uint32_t level = 0;
            switch (copies ? copies->getInt("option2") : 0) {
                case 0: level = kAllValue; break;
                case 1: level = 0x3D00024C; break;
                case 2: level = 0x3D00024E; break;
                case 3: level = 0x3D00024F; break;
                case 4: level = 0x3D000250; break;
                default: break;
            }
            // A level outside 0 to 4 leaves the id at 0, and the line is dropped rather than
            // written with a wrong value.
            if (level) choiceLine(0x3D000138, level);
            const bool b39 = bit(39), b44 = bit(44);
            // Bits 39 and 44 count only when exactly one is set: 39 alone gives 0x3D0004CB and 44
            // alone gives 0x3D0004C9. Both or neither give 0x3D0004CA.
            choiceLine(0x3D0004C7, b39 && !b44 ? 0x3D0004CB : (b44 && !b39 ? 0x3D0004C9 : 0x3D0004CA));
            // No kind of job chosen filters none out: the lists hold every
            // job, as with all three chosen.
            if (rptcrit::choosesEveryKind(flags, 0x100000 | 0x400000 | 0x800000)) {
                value = locText(kAllValue);
            } else {
                if (flags & 0x100000) add(0x3D0004CC);
                if (flags & 0x400000) add(0x3D0004CD);
                if (flags & 0x800000) add(0x3D0004CE);
            }
            listLine(0x3D0004C8);
            // Starts the second list of this case; the job kinds already written must not run into
            // the include line.
            value.clear();
            if (flags & 0x10000) add(0x3D0004C6);
            if (flags & 0x1000000) add(0x3D0004CF);
            if (flags & 0x2000000) add(0x3D00075E);
            addOptions3648();
            if (!value.empty()) listLine(kInclude);
            onOffLine(0x3D000752, (flags & 0x4000000) != 0);
            break;
        }
        case 7797: {
            const CNMessageBase& lic = ro.getObject("licenseOptions");
            auto counts = [&lic](const char* f) { return rptcrit::counts(lic, f); };
            auto nonZero = [&lic](const char* f) { return lic.getInt64(f) != 0; };
            const bool o3 = counts("flag3");
            onOffLine(0x3D000B2A, o3);
            // Flag4 has a meaning only under flag3. With flag3 off the line says not applicable,
            // whatever flag4 holds, so a leftover setting is not reported as On.
            choiceLine(0x3D000B2B, !o3 ? kNotApplicable : (counts("flag4") ? kOn : kOff));
            onOffLine(0x3D000C76, nonZero("flag8"));
            onOffLine(0x3D000C79, nonZero("flag10"));
            onOffLine(0x3D000C78, nonZero("flag6"));
            onOffLine(0x3D000DE8, nonZero("flag11"));
            onOffLine(0x3D000DE9, nonZero("flag12"));
            onOffLine(0x3D000DEF, nonZero("flag14"));
            onOffLine(0x3D0004C5, (flags & 0x800) != 0);
            // The sense is reversed here: the line says Off when flag1 counts and On when it does
            // not.
            onOffLine(0x3D0007D6, !counts("flag1"));
            break;
        }
        default: break;
    }
    // Hands back the last list still held in value, replacing what the buffer had until then. For
    // a case with two lists that is the second one, since the first was cleared. With an empty
    // value the buffer stays as the line calls left it.
    if (!value.empty() && buffer) *buffer = value;
}
