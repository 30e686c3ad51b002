// The media information report: the cell texts of the media templates.
// Data goes in as text; the marks and line breaks the report adds are its
// own mark-up ("<SUP>", "<BR>", "<U>"), with their plain forms in delimited
// text.
#include <string>

#include "YVMMDBbase.h"
#include "genReportsMediaInfo.h"

namespace {
constexpr uint32_t kNotAvailable = 0x3D000171;
constexpr uint32_t kNever = 0x3D00018F;
}  // namespace

// Appends to the cell as it stands, so the cell's text must be set before any mark is added. The
// mark itself goes in as text and only the tags are raw: "*" becomes "<SUP>*</SUP>" on the page
// and "(*)" in delimited text.
void genReportsMediaInfo::addMark(const std::string& mark) {
    m_cell.appendRaw("<SUP>", "(").appendText(mark).appendRaw("</SUP>", ")");
}

// The result is a std::string of its own, so it outlives the local buffer.
std::string genReportsMediaInfo::timeText(long long time) {
    char buffer[128];
    return getTimeStrBig(buffer, time);
}

namespace {
// The sub-title form of a text: "<U>text</U>:" in HTML, "(text) " in text
// ("(text)" when a separator of its own follows).
void subtitled(htmlMarkup& out, const std::string& text, bool separatorFollows = false) {
    out.appendRaw("<U>", "(").appendText(text).appendRaw("</U>:", separatorFollows ? ")" : ") ");
}
}  // namespace

// Returns a reference into m_reasonTexts. The key holds the kind as well as the code because the
// two kinds come from different lookups, so the same number can have two texts.
const std::string& genReportsMediaInfo::reasonText(int code, bool fullReason) {
    // Read once per code and kind for the report.
    std::string& text = m_reasonTexts[std::make_pair(code, fullReason)];
    // An empty entry counts as not read yet, so a code whose text comes back empty is asked for
    // again on the next call.
    if (text.empty()) {
        YVMMDBbase texts;
        const int locale = static_cast<int>(getLocaleId());
        if (fullReason) {
            texts.getVolumeFullReasonString(code, text, 0, 0, locale);
        } else {
            int unused = 0;
            texts.getMediaStatusReasonString(static_cast<MediaStatusReason>(code), text, unused, locale);
        }
    }
    return text;
}

bool genReportsMediaInfo::getBarCode(const RptGetMediaList_t& W, unsigned long) {
    setText(W.o_barCode);
    if (W.o_attributes & 0x1) addMark(locText(0x3D0004B2));
    // The low seven bits share one mark, while 0x80 has its own below. A value of 0x81 therefore
    // gets both.
    if (W.o_retentionFlags & 0x7F) addMark(locText(0x3D00054F));
    if (W.o_isPartOfVtRecall == 1) addMark(locText(0x3D000760));
    if (W.o_retentionFlags & 0x80) addMark(locText(0x3D000753));
    if (W.o_encrypted == 1) addMark(locText(0x3D000C05));
    if (W.o_encrypted == 2) addMark(locText(0x3D000C06));
    // The id is tested first, so a medium without a library never reaches the domain check.
    if (W.o_libId > 0 && libraryOfOtherDomain(W.o_libId)) addMark(locText(0x3D0009A4));
    return true;
}

bool genReportsMediaInfo::getMediaType(const RptGetMediaList_t& W, unsigned long) {
    setText(W.o_mediaType);
    return true;
}

bool genReportsMediaInfo::getDescription(const RptGetMediaList_t& W, unsigned long) {
    // A medium without a description has no value: the writer shows it
    // missing (N/A on the page as in text; the XML document keeps its empty
    // field).
    setText(W.o_description ? W.o_description : "");
    return true;
}

bool genReportsMediaInfo::getLibrary(const RptGetMediaList_t& W, unsigned long) {
    std::string text = W.o_library;
    // The names in o_maNames are added for o_isMag 1 only, for example "Lib1 [ma1]".
    if (W.o_isMag == 1) text += std::string(" [") + W.o_maNames + "]";
    setText(text);
    return true;
}

bool genReportsMediaInfo::getPolicyCopy(const RptGetMediaList_t& W, unsigned long) {
    // Policy and copy are shown only for group type 0, for example "Gold [Primary]". For other
    // group types getScratchPool fills its cell instead, so a medium never shows both.
    if (W.o_policyId == 0 || W.o_groupType != 0)
        setText("");
    else
        setText(std::string(W.o_policy) + " [" + W.o_copy + "]");
    return true;
}

bool genReportsMediaInfo::getScratchPool(const RptGetMediaList_t& W, unsigned long) {
    setText(W.o_groupType != 0 ? W.o_spareGroup : "");
    return true;
}

bool genReportsMediaInfo::getRetentionExpireTime(const RptGetMediaList_t& W, unsigned long) {
    if (W.o_isMag != 0) {
        setText(locText(kNotAvailable));
        return true;
    }
    // The later of retention and pin time decides, and a negative result stands for never.
    const long long t = retainedUntil(W);
    setText(t < 0 ? locText(kNever) : timeText(t));
    return true;
}

// The order of the tests matters. A zero retention time returns 0 before the pin time is looked
// at, so (0, -1) gives 0, while (1000, -1) gives -1 and (1000, 2000) gives 2000. Callers need to
// test only for a negative result to recognise "never".
long long genReportsMediaInfo::retainedUntil(const RptGetMediaList_t& W) {
    // A negative time of either means "never", whatever its value.
    if (W.o_retentionExpireTime == 0) return 0;
    if (W.o_retentionExpireTime < 0 || W.o_pinExpireTime < 0) return -1;
    return W.o_retentionExpireTime > W.o_pinExpireTime ? W.o_retentionExpireTime : W.o_pinExpireTime;
}

bool genReportsMediaInfo::getLocation(const RptGetMediaList_t& W, unsigned long) {
    std::string text = W.o_location;
    // The slot is added only for non-magnetic media with o_loc 1 and a slot name, so empty
    // brackets never appear.
    if (W.o_isMag == 0 && W.o_loc == 1 && W.o_slotName[0] != '\0') text += std::string(" (") + W.o_slotName + ")";
    setText(text);
    return true;
}

bool genReportsMediaInfo::getContainer(const RptGetMediaList_t& W, unsigned long) {
    setText(W.o_containerId >= 1 ? W.o_containerName : "");
    return true;
}

bool genReportsMediaInfo::getPreventExport(const RptGetMediaList_t& W, unsigned long) {
    uint32_t id = 0x3D00018B;
    // When both attribute bits are set, 0x1000000 wins. This is a bit of the medium's attributes,
    // unrelated to the report flag of the same value tested in getUsageAndError.
    if (W.o_attributes & 0x1000000)
        id = 0x3D00018A;
    else if (W.o_attributes & 0x20000000)
        id = 0x3D000775;
    setText(locText(id));
    return true;
}

bool genReportsMediaInfo::getPinExpireTime(const RptGetMediaList_t& W, unsigned long) {
    // Negative means never, as in retainedUntil, but zero here is shown as not available instead
    // of being formatted as a time.
    if (W.o_pinExpireTime < 0)
        setText(locText(kNever));
    else if (W.o_pinExpireTime == 0)
        setText(locText(kNotAvailable));
    else
        setText(timeText(W.o_pinExpireTime));
    return true;
}

bool genReportsMediaInfo::getLastExport(const RptGetMediaList_t& W, unsigned long) {
    setText(timeText(W.o_lastExportTime));
    return true;
}

bool genReportsMediaInfo::getCreationTime(const RptGetMediaList_t& W, unsigned long) {
    setText(timeText(W.o_creationTime));
    return true;
}

bool genReportsMediaInfo::getSide(const RptGetMediaList_t&, unsigned long volume) {
    setText(std::to_string(volume));
    return true;
}

// Picks one of four forms: a group type of -1 without status bit 0x4, another non-zero group type,
// magnetic media, or the volume's own status. A group type of -1 with bit 0x4 set falls through to
// the last two, like group type 0. Only the volume form can carry brackets and reasons.
bool genReportsMediaInfo::getStatus(const RptGetMediaList_t& W, unsigned long) {
    const int g = W.o_groupType, m = W.o_mediaStatus, v = W.o_volumeFlags;
    if (g == -1 && !(m & 0x4)) {
        setText(locText((m & 0x1) ? 0x3D00022D : 0x3D00022B));
        return true;
    }
    if (g != 0 && g != -1) {
        uint32_t id = 0x3D000228;
        switch (g) {
            case 8: id = 0x3D000229; break;
            case 16: id = 0x3D000421; break;
            case 32: id = 0x3D00022A; break;
            case 64: id = 0x3D000422; break;
            default: break;
        }
        setText(locText(id));
    } else if (W.o_isMag != 0) {
        setText(locText(convertMediaStatus(m) == 1 ? 0x3D00022F : 0x3D000230));
    } else {
        const bool full = v == 2 || v == 7;
        // With o_mediaFlag 2 the full volume gets the report's own sub-title text, in place of the
        // status text from the database.
        if (full && W.o_volumeFullReason > 0 && W.o_mediaFlag == 2) {
            m_cell = htmlMarkup();
            subtitled(m_cell, locText(0x3D000226), m_xmlRoad);
        } else {
            YVMMDBbase texts;
            setText(
                texts.getVolumeStatusString(static_cast<VolumeFlags>(v), static_cast<unsigned long>(getLocaleId())));
        }
        if (v == 7 && W.o_lastBackupTime > 0) {
            // Both operands are widened to signed 64 bits, so a last backup later than the current
            // time gives a negative age and no brackets, where an unsigned difference would wrap
            // to a huge one.
            const long long since = static_cast<long long>(getDataTime()) -
                                    static_cast<long long>(static_cast<uint32_t>(W.o_lastBackupTime));
            if (since >= static_cast<long long>(static_cast<uint32_t>(W.o_UseWithinDaysInSec))) {
                // Brackets go round the whole markup built so far, raw parts included. This has to
                // happen before the reason is appended, which stays outside them: "[status]:
                // reason".
                htmlMarkup bracketed = htmlMarkup::text("[");
                bracketed.append(m_cell).appendText("]");
                m_cell = bracketed;
            }
        }
        // The two conditions are independent and can both hold, for example with v 2, o_mediaFlag
        // 2 and both codes positive.
        const bool statusReason = (v == 4 || W.o_mediaFlag == 2) && W.o_statusReason > 0;
        const bool fullReason = full && W.o_volumeFullReason > 0;
        if (statusReason || fullReason) {
            // The line break, or the separator of the text or the XML form.
            m_cell.appendRaw("<BR>", m_xmlRoad ? " : " : ": ");
            std::string suffix;
            if (statusReason) {
                m_statusReasons.push_back(static_cast<uint64_t>(W.o_statusReason));
                suffix = locTextArgs(0x3D000531,
                                     {std::to_string(W.o_statusReason), reasonText(W.o_statusReason, false)});
            }
            if (fullReason) {
                // Both codes enter the notes; the full reason is what the cell shows.
                m_fullReasons.push_back(static_cast<uint64_t>(W.o_volumeFullReason));
                suffix = locTextArgs(0x3D000646,
                                     {std::to_string(W.o_volumeFullReason), reasonText(W.o_volumeFullReason, true)});
            }
            m_cell.appendText(suffix);
        }
    }
    // The XML form carries the erasable mark as a field of its own.
    if (g > 0 && !m_xmlRoad) {
        // One star for o_isErasable 1 and two for 2. The test on g above leaves out group types 0
        // and -1.
        if (W.o_isErasable == 1) addMark("*");
        if (W.o_isErasable == 2) addMark("**");
    }
    return true;
}

bool genReportsMediaInfo::getLastRead(const RptGetMediaList_t& W, unsigned long) {
    setText(timeText(W.o_isMag != 0 ? W.o_magLastRstT : W.o_lastRestoreTime));
    return true;
}

bool genReportsMediaInfo::getLastWrite(const RptGetMediaList_t& W, unsigned long) {
    // Magnetic media keep their times in separate fields, here as in getLastRead.
    setText(timeText(W.o_isMag != 0 ? W.o_magLastBkpT : W.o_lastBackupTime));
    return true;
}

bool genReportsMediaInfo::getTotalData(const RptGetMediaList_t& W, unsigned long) {
    char number[64];
    // For group type 32 the cell shows mounts used and mounts left instead of a size: 12 mounts
    // with a threshold of 200 give "12/188".
    if (W.o_groupType == 32) {
        m_cell = htmlMarkup::text(locText(0x3D00010C));
        m_cell.appendRaw("<BR>", ":")
            .appendText(std::to_string(W.o_NumberOfMounts) + "/" +
                        std::to_string(W.o_reusesThreshold - W.o_NumberOfMounts));
    } else if (W.o_isMag != 0) {
        setText(getNumStr(number, W.o_magBytesGB));
    } else if (W.o_groupType != 0) {
        setText(locText(kNotAvailable));
    } else {
        setText(getNumStr(number, W.o_physicalBytesGB));
    }
    return true;
}

bool genReportsMediaInfo::getJobId(const RptGetMediaList_t& W, unsigned long) {
    // Returning false leaves the cell untouched. The bit is kShowJobIds of mediaflags.
    if (!(getReportFlags() & 0x40)) return false;
    setText(W.o_jobIDs ? W.o_jobIDs : "");
    return true;
}

bool genReportsMediaInfo::getUsageAndError(const RptGetMediaList_t& W, unsigned long volume) {
    // The row appears when the kShowUsage bit is set or, without it, when m_isAboutExpire is
    // non-zero.
    if (!(getReportFlags() & 0x1000000) && m_isAboutExpire == 0) return false;
    if (W.o_groupType == -1 && !(W.o_mediaStatus & 0x4)) {
        setText(locText(kNotAvailable));
        return true;
    }
    const std::string created = timeText(W.o_creationTime);
    auto n = [](int value) { return std::to_string(value); };
    // m_isAboutExpire names the side whose counters are shown against their thresholds, and 3
    // means both. With 2, side 2 gets the long form and side 1 the plain counters.
    if (m_isAboutExpire == static_cast<int>(volume) || m_isAboutExpire == 3)
        setText(
            locTextArgs(0x3D000443, {n(W.o_NumberOfBackups), n(W.o_NumberOfRestores), n(W.o_shortLenDurThreshold),
                                     n(W.o_NumberOfSoftErrors), n(W.o_softErrorThreshold), n(W.o_NumberOfHardErrors),
                                     n(W.o_hardErrorThreshold), n(W.o_NumberOfReUses), n(W.o_reusesThreshold)}) +
            locTextArgs(0x3D00E767, {n(W.o_monthsUsed), n(W.o_monthsInUseThreshold), created}));
    else
        setText(locTextArgs(0x3D0003BE,
                            {n(W.o_NumberOfBackups), n(W.o_NumberOfRestores), n(W.o_NumberOfMounts),
                             n(W.o_NumberOfSoftErrors), n(W.o_NumberOfHardErrors), n(W.o_NumberOfReUses), created}));
    return true;
}

bool genReportsMediaInfo::getStatusReason(const RptGetMediaList_t& W, unsigned long volume) {
    const int v = W.o_volumeFlags;
    // When a medium has more than one volume, side 1 gives no reason and the other side carries
    // it. The status must also be one of the two that getStatus treats as full, with a positive
    // reason code.
    if ((W.o_volNum > 1 && volume == 1) || (v != 2 && v != 7) || W.o_volumeFullReason < 1) return false;
    m_cell = htmlMarkup();
    subtitled(m_cell, locText(0x3D000104));
    if (W.o_mediaFlag == 2) {
        subtitled(m_cell, locText(0x40000020));
    } else {
        std::string reason;
        YVMMDBbase texts;
        // This text is built with the volume's job id and time, so it differs between volumes with
        // the same code and cannot come from reasonText, which caches by code and kind alone.
        texts.getVolumeFullReasonString(W.o_volumeFullReason, reason, W.o_volumeFullJobId, W.o_volumeFullTime, 0);
        m_cell.appendText(reason);
    }
    return true;
}
