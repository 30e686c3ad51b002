// Archive manager client over the demo tables (see ArchiveManagerHS.h).
#include "ArchiveManagerHS.h"

#include <cstddef>

#include "../PlatformQuery.h"
#include "DBtable.h"

using platformdb::OwnedText;
using platformdb::TableQuery;

int ArchiveManagerHS::getUncopiedMedia(int policyId, int /*flags*/, GetUncopiedMediaListRet_t* reply) {
    if (!reply) return 0;
    struct Row {
        long long copyNumber = 0, jobs = 0, bytes = 0;
        OwnedText media, library, group, policy, copy;
    } row;
    static const DBColumnDesc cols[] = {
        {"copyNumber", 'b', 0, offsetof(Row, copyNumber)}, {"numJobs", 'b', 0, offsetof(Row, jobs)},
        {"dataSize", 'b', 0, offsetof(Row, bytes)},        {"mediaName", 's', 0, offsetof(Row, media)},
        {"libraryName", 's', 0, offsetof(Row, library)},   {"mediaGroup", 's', 0, offsetof(Row, group)},
        {"policyName", 's', 0, offsetof(Row, policy)},     {"copyName", 's', 0, offsetof(Row, copy)}};
    TableQuery q("rpt_uncopied_media",
                 "copyNumber, numJobs, dataSize, mediaName, libraryName, mediaGroup, policyName, copyName", cols, 8,
                 &row);
    q.setWhere("archGroupId = ?");
    q.setWhereValues({DBBindValue::ofInt(policyId)});
    q.setOrderBy("copyId, mediaId");
    std::list<GetMediaListByJobCopyEl_t> media;
    std::list<UncopiedBytesPerStreamEl_t> streams;
    const int rc = platformdb::forEachRow(q, &row, [&] {
        GetMediaListByJobCopyEl_t el;
        el.numJobs = static_cast<int32_t>(row.jobs);
        el.dataSize = row.bytes;
        el.mediaName = row.media.str();
        el.libraryName = row.library.str();
        el.mediaGroup = row.group.str();
        el.storagePolicyName = row.policy.str();
        el.copyName = row.copy.str();
        media.push_back(std::move(el));
        if (streams.empty() || streams.back().streamNumber != static_cast<int32_t>(row.copyNumber))
            streams.push_back({static_cast<int32_t>(row.copyNumber), 0});
        streams.back().uncopiedBytes += row.bytes;
        return true;
    });
    if (rc != 0) return rc;
    reply->bytesPerStream.splice(reply->bytesPerStream.end(), streams);
    reply->mediaList.splice(reply->mediaList.end(), media);
    return 0;
}

int AMSelectiveCopy::lookupSelectiveCopy() {
    struct Row {
        long long rule = 0, day = 0;
    } row;
    static const DBColumnDesc cols[] = {{"rule", 'b', 0, offsetof(Row, rule)},
                                       {"dayNumber", 'b', 0, offsetof(Row, day)}};
    TableQuery q("RptSpSelectiveRule", "rule, dayNumber", cols, 2, &row);
    q.setWhere("copyId = ?");
    q.setWhereValues({DBBindValue::ofInt(m_copyId)});
    const int rc = platformdb::readOne(q, &row);
    m_loaded = true;
    m_rule = 0;
    m_dayNumber = 0;
    if (rc == 0) {
        m_rule = static_cast<int>(row.rule);
        m_dayNumber = static_cast<int>(row.day);
    }
    m_lookupResult = rc == DB_NO_DATA ? 0 : rc;
    return m_lookupResult;
}

int AMSelectiveCopy::getString(std::string& text, int copyFlags) {
    if (!m_loaded) lookupSelectiveCopy();
    if (m_lookupResult != 0) return m_lookupResult;
    static const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    const char* which = (copyFlags & 0x1000) != 0 ? "Last" : "First";
    switch (m_rule) {
        case 1: text += "All full backups"; break;
        case 2:
            text += std::string(which) + " full backup of each week";
            if (m_dayNumber >= 0 && m_dayNumber <= 6) text += std::string(", weeks starting on ") + kDays[m_dayNumber];
            break;
        case 3:
            text += std::string(which) + " full backup of each month";
            if (m_dayNumber >= 1 && m_dayNumber <= 31)
                text += ", months starting on day " + std::to_string(m_dayNumber);
            break;
        case 4: text += std::string(which) + " full backup of each quarter"; break;
        case 5: text += std::string(which) + " full backup of each half year"; break;
        case 6: text += std::string(which) + " full backup of each year"; break;
        default: break;
    }
    return 0;
}
