// The readiness report: the space-requirement and index-cache sections.
#include <list>
#include <string>

#include "EvDebug.h"
#include "EvSecurityMgr.h"
#include "genReportsHCReadiness.h"

namespace {

constexpr const char* kWhite = "#FFFFFF";
constexpr const char* kReady = "#CCFFCC";
constexpr const char* kNotReady = "#FF99CC";
constexpr const char* kShort = "#FF3366";
constexpr uint64_t kProblemsOnly = 0x100000;

using IndexCacheGetter = const htmlMarkup* (genReportsHCReadiness::*)(MAIndexCacheErrors);

struct IndexCacheColumn {
    uint32_t titleId;  // 0 ends the table
    const char* alignment;
    IndexCacheGetter getter;
};

const IndexCacheColumn IndexCacheError[] = {
    {0x3D00005E, "LEFT", &genReportsHCReadiness::getMA},
    {0x3D0003CC, "LEFT", &genReportsHCReadiness::getIndexCache},
    {0x3D000BF4, "LEFT", &genReportsHCReadiness::getReadiness},
    {0, nullptr, nullptr},
};

// Colour of a comparison of what is there with what is needed.
template <typename T>
const char* comparisonColour(T available, T required) {
    return available > required ? kReady : available < required ? kShort : kNotReady;
}

bool isCleaningMedia(const SpaceRequirement& r) {
    return r.mediaTypeId >= 11001 && r.mediaTypeId <= 11999 && r.mediaTypeName == "Cleaning Media";
}

}  // namespace

const htmlMarkup* genReportsHCReadiness::getMA(MAIndexCacheErrors entry) { return setValueText(entry.mediaAgentName); }

const htmlMarkup* genReportsHCReadiness::getIndexCache(MAIndexCacheErrors entry) {
    return setValueText(entry.indexCachePath);
}

const htmlMarkup* genReportsHCReadiness::getReadiness(MAIndexCacheErrors entry) {
    const std::string text = readinessEngine->getReadinessString(entry) + entry.errorText;
    // The lines of the errors: lines in HTML, "; "-separated in text.
    return setValueText(isReportText() ? linesInOneField(text) : text);
}

int genReportsHCReadiness::insertIndexCacheReadiness() {
    static const char* const fn = "genReportsHCReadiness::insertIndexCacheReadiness";
    std::list<MAIndexCacheErrors> entries;
    if (!readinessEngine || !readinessEngine->getIndexCacheErrorStrings(entries)) return -1;
    if (entries.empty()) return 0;
    const bool multi = isMultiFileReport();
    EvVisibilityCheck check(static_cast<long long>(getLocaleId()));
    const bool problemsOnly = (getReportFlags() & kProblemsOnly) != 0;
    const bool text = isReportText();
    bool header = false;
    for (const MAIndexCacheErrors& entry : entries) {
        if (!userSeesMediaAgent(check, entry.mediaAgentId)) continue;
        if (problemsOnly && entry.hasErrors == 0) continue;
        if (!header) {
            if (multi && !startNewReportFile(4)) {
                EvDebug log;
                log.error(fn, "Error creating new file for network details.");
                return -1;
            }
            startTable();
            for (const IndexCacheColumn* c = IndexCacheError; c->titleId; ++c) insertTableHeader(c->titleId, 1, 1);
            endRow();
            header = true;
        }
        if (!text) startRow(nullptr);
        const char* colour = entry.hasErrors == 0 ? kReady : kNotReady;
        for (const IndexCacheColumn* c = IndexCacheError; c->titleId; ++c) {
            if (const htmlMarkup* value = (this->*(c->getter))(entry))
                insertData(*value, colour, c->alignment, 1, 1, false);
        }
        endRow();
    }
    if (!multi && header) endTable();
    // Index caches that the user may not see, or ready ones left out, are no
    // rows: the section then has nothing to show, and says so with 0 even
    // though the engine listed entries.  Counting the listed entries instead
    // would make a page whose every index cache is hidden from its reader
    // claim a section it does not show (the report would not say "no data").
    return header ? 1 : 0;
}

int genReportsHCReadiness::insertSpaceRequirementSummary() {
    static const char* const fn = "genReportsHCReadiness::insertSpaceRequirementSummary";
    EvDebug log;
    const int problemsOnly = (getReportFlags() & kProblemsOnly) ? 1 : 0;
    std::list<SpaceRequirement> entries;
    if (readinessEngine && !readinessEngine->getSpaceRequirements(entries, problemsOnly)) {
        log.error(fn, "Error fetching library space requirement list.");
        return -1;
    }
    if (entries.empty()) return 0;

    const bool multi = isMultiFileReport();
    const bool text = isReportText();
    EvVisibilityCheck check(static_cast<long long>(getLocaleId()));
    long long previousLibrary = -1;

    // The library cell: in HTML once per library, spanning its rows; in
    // text output on every row.
    auto libraryCell = [&](const SpaceRequirement& r) {
        if (text || r.libraryId != previousLibrary) {
            insertData(r.libraryName.c_str(), kWhite, "LEFT", 1, r.rowSpan, false, true);
            previousLibrary = r.libraryId;
        }
    };

    // Disk libraries.  Each table starts its file of a multi-file report
    // with its first row.
    bool header = false;
    for (const SpaceRequirement& r : entries) {
        if (!userSeesLibrary(check, static_cast<uint64_t>(r.libraryId)) || r.libraryType != 3) continue;
        if (!header) {
            if (multi && !startNewReportFile(1)) {
                log.error(fn, "Error creating new file for disk library details.");
                return -1;
            }
            insertTableTitle(static_cast<uint32_t>(0x3D000730), 4);
            startRow(nullptr);
            for (uint32_t id : {0x3D00005Du, 0x3D000060u, 0x3D000061u, 0x3D0005D7u}) insertTableHeader(id, 1, 1);
            endRow();
            header = true;
        }
        // Available space comes in KB, required space in MB: the colour
        // compares them in MB, and both print as whole MB with separators, one
        // form for the two figures of a row (a negative amount reads N/A).
        const double availableMB = static_cast<double>(r.availableSpace) / 1024.0;
        const char* colour = comparisonColour(availableMB, static_cast<double>(r.requiredSpace));
        if (!text) startRow(nullptr);
        libraryCell(r);
        insertData(r.pathName.c_str(), colour, "LEFT", 1, 1);
        if (r.spaceState > 1)
            insertMsgData(kNotAvailableId, colour, "RIGHT", 1, 1);
        else
            insertData(r.availableSpace < 0 ? -1LL : static_cast<long long>(r.availableSpace / 1024), colour, "RIGHT",
                       1, 1, false);
        insertData(static_cast<long long>(r.requiredSpace), colour, "RIGHT", 1, 1, false);
        endRow();
    }
    if (!multi && header) endTable();

    // Tape libraries.
    header = false;
    for (const SpaceRequirement& r : entries) {
        if (!userSeesLibrary(check, static_cast<uint64_t>(r.libraryId)) || r.libraryType == 3) continue;
        if (!header) {
            if (multi && !startNewReportFile(2)) {
                log.error(fn, "Error creating new file for tape library details.");
                return -1;
            }
            insertTableTitle(static_cast<uint32_t>(0x3D000743), 4);
            startRow(nullptr);
            for (uint32_t id : {0x3D00005Du, 0x3D0000B0u, 0x3D0005D6u, 0x3D000361u}) insertTableHeader(id, 1, 1);
            endRow();
            header = true;
        }
        const bool cleaning = isCleaningMedia(r);
        const char* colour = cleaning ? kReady : comparisonColour(r.availableMedia, r.requiredMedia);
        if (!text) startRow(nullptr);
        libraryCell(r);
        insertData(r.mediaTypeName.c_str(), colour, "LEFT", 1, 1);
        if (cleaning) {
            insertMsgData(kNotAvailableId, colour, "RIGHT", 1, 1);
            insertMsgData(kNotAvailableId, colour, "RIGHT", 1, 1);
        } else {
            insertData(r.availableMedia, colour, "RIGHT", 1, 1, false);
            insertData(r.requiredMedia, colour, "RIGHT", 1, 1, false);
        }
        endRow();
    }
    if (!multi && header) endTable();
    // Index caches that the user may not see, or ready ones left out, are no
    // rows: the section then has nothing to show, and says so with 0 even
    // though the engine listed entries.  Counting the listed entries instead
    // would make a page whose every index cache is hidden from its reader
    // claim a section it does not show (the report would not say "no data").
    return header ? 1 : 0;
}
