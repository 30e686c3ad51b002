// The media movement report: the cell texts of its columns.  Each getter
// leaves its text in the getter text and returns it; the text stays valid
// until the next getter call on the report.
#include <string>

#include "YVMMDBbase.h"
#include "genReportsMediaMovement.h"

namespace {
constexpr uint32_t kNotAvailable = 0x3D000171;
constexpr uint32_t kNeverDue = 0x3D0004F6;
constexpr uint32_t kDueNow = 0x3D0004F5;
constexpr uint32_t kCauseTrackingPolicy = 0x3D000193;
constexpr uint32_t kCauseJob = 0x3D000194;
constexpr uint32_t kCauseUser = 0x3D000783;
}  // namespace

const char* genReportsMediaMovement::setText(std::string text) {
    m_getterText = std::move(text);
    return m_getterText.c_str();
}

const char* genReportsMediaMovement::timeText(long long time) {
    char buffer[128];
    return setText(getTimeStrBig(buffer, time));
}

const char* genReportsMediaMovement::getBarCode(const Row* r) { return setText(r->o_barCode); }

const char* genReportsMediaMovement::getActionId(const Row* r) { return setText(std::to_string(r->o_actionId)); }

const char* genReportsMediaMovement::getLibrary(const Row* r) { return setText(r->o_library); }

const char* genReportsMediaMovement::getPolicy(const Row* r) { return setText(r->o_policy); }

const char* genReportsMediaMovement::getDueback(const Row* r) {
    if (r->o_dueback < 0) return setText(locText(kNeverDue));
    if (r->o_dueback == 0) return setText(locText(kDueNow));
    return timeText(r->o_dueback);
}

const char* genReportsMediaMovement::getMovement(const Row* r) {
    if (r->o_policyId > 0) return setText(locTextArgs(kCauseTrackingPolicy, {r->o_policy}));
    if (r->o_jobId > 0) return setText(locTextArgs(kCauseJob, {std::to_string(r->o_jobId)}));
    if (r->o_userId > 0) return setText(locTextArgs(kCauseUser, {r->o_user}));
    return setText(std::string());
}

const char* genReportsMediaMovement::getCurrent(const Row* r) { return setText(r->o_current); }

const char* genReportsMediaMovement::getContainer(const Row* r) { return setText(r->o_container); }

const char* genReportsMediaMovement::getSource(const Row* r) { return setText(r->o_source); }

const char* genReportsMediaMovement::getDestination(const Row* r) { return setText(r->o_destination); }

const char* genReportsMediaMovement::getStartTime(const Row* r) { return timeText(r->o_startTime); }

const char* genReportsMediaMovement::getEndTime(const Row* r) { return timeText(r->o_endTime); }

// The movement job's state: an ended job by the first of its state bits
// 4, 8, 2, 1; a job that has not ended by its whole state word.
const char* genReportsMediaMovement::getJobStatus(const Row* r) {
    uint32_t id = 0;
    const int s = r->o_status;
    if (r->o_endTime > 0) {
        if (s & 4)
            id = 0x3D000231;
        else if (s & 8)
            id = 0x3D000232;
        else if (s & 2)
            id = 0x3D00023C;
        else if (s & 1)
            id = 0x3D000243;
    } else {
        switch (s) {
            case 1: id = 0x3D000233; break;
            case 2: id = 0x3D000234; break;
            case 4: id = 0x3D000243; break;
            case 8: id = 0x3D00023C; break;
            default: break;
        }
    }
    return setText(id ? locText(id) : std::string());
}

const char* genReportsMediaMovement::getSP(const Row* r) { return setText(r->o_SP); }

const char* genReportsMediaMovement::getCopy(const Row* r) { return setText(r->o_copy); }

const char* genReportsMediaMovement::getSide(const Row* r) {
    // The volumes of a medium are numbered from 1 in their order, as the
    // media information report numbers them: nothing carries over from one
    // medium to the next.
    if (r->o_volNum <= 1) {
        m_side = 0;
        return setText("1");
    }
    if (r->o_mediaId != m_sideMedium || m_side >= r->o_volNum) m_side = 0;
    m_sideMedium = r->o_mediaId;
    return setText(std::to_string(++m_side));
}

const char* genReportsMediaMovement::getStatus(const Row* r) {
    if (r->o_volumeFlags < 1) return setText(locText(kNotAvailable));
    // The words of a status, read once per status for the report.
    auto found = m_volumeStatus.find(r->o_volumeFlags);
    if (found == m_volumeStatus.end()) {
        YVMMDBbase texts;
        const char* words = texts.getVolumeStatusString(static_cast<VolumeFlags>(r->o_volumeFlags), getLocaleId());
        found = m_volumeStatus.emplace(r->o_volumeFlags, words ? words : "").first;
    }
    return setText(found->second);
}

const char* genReportsMediaMovement::getLastRead(const Row* r) { return timeText(r->o_lastRestoreTime); }

const char* genReportsMediaMovement::getLastWrite(const Row* r) { return timeText(r->o_lastBackupTime); }

const char* genReportsMediaMovement::getTotalData(const Row* r) {
    if (r->o_physicalBytesGB <= 0) return setText(locText(kNotAvailable));
    char buffer[64];
    return setText(getNumStr(buffer, r->o_physicalBytesGB));
}
