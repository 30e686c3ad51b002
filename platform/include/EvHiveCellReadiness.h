// The platform's readiness engine: checks, for one readiness request,
// whether the managed domain is ready for its protection work, and answers
// what it found (offline entities, library space and media, index caches,
// data paths, replication-check error texts).
//
// Stand-in: it checks nothing on real machines.  It is deterministic: the
// request id, flags, locale, media-agent selection and user go in, and the
// answers are read from the installation's management database, view
// RptHCREngineEntity and tables RptHCREngineSpace, RptHCREngineIndexCache,
// RptHCREngineDataPath and RptHCREngineErrorText (demo/schema/213_readiness.sql).
// It keeps the calling contract:
//   - performReadinessCheck is true when the request id is above 0 and the
//     answers can be read;
//   - getOfflineEntitiesCount counts the domain's libraries (pair A), drives
//     (B), media agents (C) and clients (D) that the engine's user may see
//     (rpt_readiness_visible; user 0 every one), each pair the total and how
//     many are offline;
//   - the getters are false (or give an empty text) when the database cannot
//     answer;
//   - getSpaceRequirements with problemsOnly 1 leaves out the rows that have
//     more than they need, and cleaning media; rowSpan is the number of rows
//     of the entry's library in the returned list;
//   - getIndexCacheErrorStrings lists every index cache when the selection
//     holds 0, otherwise only the selected media agents; an empty selection
//     lists none.
// Failure injection (tests): setFailingCalls makes the named calls of every
// engine fail until it is called again with 0.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct OfflineEntitiesCount {
    int32_t firstA = 0, secondA = 0;
    int32_t firstB = 0, secondB = 0;
    int32_t firstC = 0, secondC = 0;
    int32_t firstD = 0, secondD = 0;
};

struct SpaceRequirement {
    int32_t libraryId = 0;
    std::string libraryName;
    int32_t libraryType = 0;  // 3: a disk library
    std::string mediaTypeName;
    int32_t requiredMedia = 0;
    int32_t availableMedia = 0;
    std::string pathName;
    int64_t requiredSpace = 0;   // MB
    int64_t availableSpace = 0;  // KB
    int32_t rowSpan = 1;
    int32_t mediaTypeId = 0;
    int32_t spaceState = 0;
};

struct MAIndexCacheErrors {
    uint64_t mediaAgentId = 0;
    std::string mediaAgentName;
    std::string readinessText;  // what getReadinessString answers
    std::string indexCachePath;
    int32_t reserved = 0;
    int32_t hasErrors = 0;  // non-zero: not ready
    std::string errorText;
};

class EvHiveCellReadiness {
public:
    // The calls that failure injection can make fail.
    enum Call : unsigned {
        kPerformCheck = 0x1,
        kOfflineCount = 0x2,
        kSpace = 0x4,
        kIndexCache = 0x8,
        kDataPath = 0x10,
        kErrorText = 0x20,
    };
    static void setFailingCalls(unsigned calls);
    static unsigned failingCalls();

    EvHiveCellReadiness() = default;
    EvHiveCellReadiness(unsigned long requestId, unsigned long flags, unsigned long locale,
                        std::vector<unsigned long> mediaAgentIds, unsigned long userId);
    ~EvHiveCellReadiness() = default;
    EvHiveCellReadiness(const EvHiveCellReadiness&) = delete;
    EvHiveCellReadiness& operator=(const EvHiveCellReadiness&) = delete;

    bool performReadinessCheck(bool unused);
    bool getOfflineEntitiesCount(int jobId, OfflineEntitiesCount& counts);
    bool getSpaceRequirements(std::list<SpaceRequirement>& out, int problemsOnly);
    bool getIndexCacheErrorStrings(std::list<MAIndexCacheErrors>& out);
    std::string getReadinessString(MAIndexCacheErrors entry);
    std::string getErrorStringBySubClientAndDP(unsigned long subclientId, unsigned long dataPathId);
    std::string getRVLErrorStrings(int locale, int errorCode);

    // What went in (tests).
    unsigned long requestId() const { return m_requestId; }
    unsigned long flags() const { return m_flags; }
    unsigned long locale() const { return m_locale; }
    const std::vector<unsigned long>& mediaAgentIds() const { return m_mediaAgentIds; }
    unsigned long userId() const { return m_userId; }
    bool checked() const { return m_checked; }

private:
    unsigned long m_requestId = 0;
    unsigned long m_flags = 0;
    unsigned long m_locale = 0;
    std::vector<unsigned long> m_mediaAgentIds;
    unsigned long m_userId = 0;
    bool m_checked = false;
};
