// The configuration summary's media-agent section: one group of rows per
// media agent the report job selects (RptGetMAList), then the library and
// drive section of the library report written into the same 27-column table.
//
// A media agent's rows (one per index cache) are gathered before they are
// written, so that its cells span the rows actually written and its
// full-width rows (offline reason, job completion rate, updates,
// description, catalogue server, media agents it serves) follow its last
// row, whatever number of rows the procedure announced.  In delimited text
// every row is one line of 17 fields; a value that is missing is an empty
// field, one hidden from a media agent of another domain the not-available
// text.
#include <algorithm>
#include <string>
#include <vector>

#include "CYVPatchesUpdateDBServer.h"
#include "Db/Proc/RptGetMAList.h"
#include "EvDebug.h"
#include "YVMMDBbase.h"
#include "genRepStatus.h"
#include "genReportsStorageAssociation.h"
#include "genRptCsSectionHold.h"
#include "rptColumnTable.h"
#include "report/storage/drive_library/genReportsDriveNLibrary.h"

namespace {

using SA = genReportsStorageAssociation;

// Texts of this installation where the ids of other places read otherwise.
constexpr uint32_t kTitle = 0x3D00ECB0;
constexpr uint32_t kLocationCaption = 0x3D00ECB1;
constexpr uint32_t kOnline = 0x3D00ECB5;
constexpr uint32_t kOffline = 0x3D00ECB6;
constexpr uint32_t kYes = 0x3D00ECB7;
constexpr uint32_t kNo = 0x3D00ECB8;
constexpr uint32_t kDeleted = 0x3D00ECB9;
constexpr uint32_t kNoUpdates = 0x3D00ECBA;
constexpr uint32_t kIndexCacheCaption = 0x3D0003CC;
constexpr uint32_t kPatchCaption = 0x3D0000DC;
constexpr uint32_t kNotAvailable = 0x3D000171;
constexpr int kTableWidth = 27;

// Column table MAInfo: caption, per media agent, width (100: full-width row
// after the group; below 1: delimited text only), hidden for a media agent
// of another domain, getter.
struct MaColumn {
    uint32_t caption;
    bool perAgent;
    int width;
    bool otherDomain;
    RptCell (SA::*get)(const RptGetMAList_t&);
};

const MaColumn kMAInfo[] = {
    {0x3D00005E, true, 2, false, &SA::getMA},
    {0x3D0000E8, true, 3, false, &SA::getHost},
    {0x3D0000DE, true, 3, false, &SA::getOS},
    {0x3D0000E9, true, 2, false, &SA::getPlatform},
    {0x3D0000D8, true, 2, false, &SA::getVersion},
    {0x3D000416, true, 4, false, &SA::getInstallDir},
    {0x3D000065, true, 2, false, &SA::getStatus},
    {0x3D00047F, true, 3, false, &SA::getUserGroups},
    {kIndexCacheCaption, false, 2, true, &SA::getIndexCache},
    {0x3D0003D0, false, -1, true, &SA::getIsShared},
    {kLocationCaption, false, 4, true, &SA::getLocation},
    {0x3D00003C, true, 100, true, &SA::getOfflineReason},
    {0x3D000767, true, 100, true, &SA::getJobCompletionRate},
    {kPatchCaption, true, 100, true, &SA::getPatch},
    {0x3D00009D, true, 100, false, &SA::getDescription},
    {0x3D0009EC, true, 100, false, &SA::getCatalogServer},
    {0x3D0009ED, true, 100, false, &SA::getMaListToCatSvr},
};
constexpr size_t kColumns = sizeof(kMAInfo) / sizeof(kMAInfo[0]);

// One media agent's rows as gathered: its own cells (from its first row) and
// each row's index-cache cells with the row's colour.
struct AgentGroup {
    std::vector<RptCell> own;  // per-agent columns, in table order
    struct Row {
        const char* colour;
        std::vector<RptCell> cells;  // index-cache columns, in table order
    };
    std::vector<Row> rows;
};

const char* agentColour(const RptGetMAList_t& r) {
    if (r.o_isDeleted == 1) return "#CC9999";
    if (r.o_softState == 0 || r.o_enabled == 0) return "#FF99CC";
    if (r.o_attribute & 0x10) return "#FFCC99";
    return "#CCFFCC";
}

}  // namespace

// ---- the section ------------------------------------------------------------------

int genReportsStorageAssociation::getMAInfo() {
    insertTableTitle(kTitle, kTableWidth);
    if (isReportText()) startRow();
    bool written = false;
    bool failed = false;
    if (mediaAgentSelected()) {
        m_maReadFailed = false;
        written = insertMAInfo(kTableWidth) == 1;
        if (written) tableShown(NotedTable::MediaAgents);
        failed = m_maReadFailed;
    }
    if (librarySelected()) {
        // Delimited text: the last media-agent line ends, and a blank line
        // parts the two tables.
        if (isReportText() && written) {
            startRow();
            startRow();
        }
        // Embedded, the guest answers 0 whether or not it listed a library:
        // what it wrote tells (nothing when the user may see no library).
        SectionHold libraries(*this);
        genReportsDriveNLibrary guest(static_cast<unsigned long long>(getJobId()));
        lendOutputTo(guest, 7731);
        const int result =
            takeOutputBack(guest, guest.insertLibInfo(getJobId(), static_cast<long long>(getReportFlags())));
        if (result == GEN_REP_SUCCESS && libraries.written() > 0) {
            written = true;
            tableShown(NotedTable::Libraries);
        }
        if (result == GEN_REP_DB_ERROR) failed = true;
        const std::string held = libraries.finish(true);
        if (!held.empty()) writeRaw(held);
    }
    endTable();
    if (failed) {
        // What was written stays and counts; the report ends with 3.
        markSectionDatabaseError();
        if (!written) return GEN_REP_DB_ERROR;
    }
    return written ? GEN_REP_SUCCESS : GEN_REP_NO_DATA;
}

int genReportsStorageAssociation::insertMAInfo(int /*columns*/) {
    static const char* const fn = "genReportsStorageAssociation::insertMAInfo";
    int jobId = 0;
    if (!selectionJobId(fn, "RptGetMAList", jobId)) return 0;
    RptGetMAList rec(nullptr);
    rec.setValues(jobId);
    const bool text = isReportText();
    const std::string notAvailable = locText(kNotAvailable);

    int result = 0;
    int currentId = -1;
    const char* colour = "#CCFFCC";
    AgentGroup group;
    group.own.reserve(kColumns);

    // HTML: the group's rows with its cells spanning them, then its
    // full-width rows with a value, in the colour of its last row.
    auto writeGroup = [&] {
        if (text || group.rows.empty()) return;
        const int span = static_cast<int>(group.rows.size());
        for (int i = 0; i < span; ++i) {
            const AgentGroup::Row& row = group.rows[static_cast<size_t>(i)];
            startRow();
            size_t own = 0, cache = 0;
            for (const MaColumn& c : kMAInfo) {
                if (c.width >= 100) {
                    ++own;
                    continue;
                }
                const RptCell& cell = c.perAgent ? group.own[own++] : row.cells[cache++];
                if (c.width < 1) continue;
                if (c.perAgent && i > 0) continue;
                insertData(cell.hasValue() ? cell.html() : htmlMarkup::text(notAvailable), row.colour, "LEFT",
                           c.width, c.perAgent ? span : 1);
            }
            endRow();
        }
        const char* last = group.rows.back().colour;
        size_t own = 0;
        for (const MaColumn& c : kMAInfo) {
            if (!c.perAgent) continue;
            const RptCell& cell = group.own[own++];
            if (c.width < 100 || !cell.hasValue() || cell.html().empty()) continue;
            startRow();
            insertData(cell.html(), last, "LEFT", kTableWidth, 1, false,
                       c.caption == kPatchCaption ? "word-break:break-all;" : nullptr);
            endRow();
        }
    };

    const int rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] {
        const RptGetMAList_t& r = *rec.getDataPtr();
        if (result == 0) {
            // The heading, at the first row.
            if (!text) startRow();
            for (const MaColumn& c : kMAInfo) {
                if (text) {
                    insertTableHeader(c.caption, 1, 1);
                    continue;
                }
                if (c.width < 1 || c.width >= 100) continue;
                if (c.caption == kIndexCacheCaption) {
                    insertTableHeader(kIndexCacheCaption, 6, 1);
                    endRow();
                    startRow();
                }
                insertTableHeader(c.caption, c.width, c.perAgent ? 2 : 1);
            }
            if (!text) endRow();
            result = 1;
        }
        const bool newAgent = r.o_id != currentId;
        if (newAgent) {
            writeGroup();
            group.rows.clear();
            group.own.clear();
            currentId = r.o_id;
            colour = agentColour(r);
            // The other-domain answer, asked once per media agent; a question
            // that cannot be answered counts as another domain's (the report
            // ends with 3).
            rptLookupOutcome outcome = RPT_LOOKUP_FOUND;
            m_maDomainId = r.o_id;
            m_maOtherDomain = isExternalHivecellByClientId(r.o_id, &outcome) || outcome == RPT_LOOKUP_DB_ERROR;
        } else {
            colour = r.o_pathEnabled != 0 ? "#CCFFCC" : "#FF99CC";
        }
        AgentGroup::Row row{colour, {}};
        row.cells.reserve(3);
        if (text) startRow();
        for (const MaColumn& c : kMAInfo) {
            RptCell cell = RptCell::notAvailable();
            const bool hidden = c.otherDomain && m_maOtherDomain;
            if (c.perAgent && !newAgent && !text) {
                // HTML shows the agent's cells from its first row only.
            } else if (hidden) {
                // Another domain's: not available; in HTML its full-width
                // rows are left out.
                if (text || c.width < 100) cell = RptCell::value(notAvailable);
            } else {
                cell = (this->*c.get)(r);
            }
            if (text) {
                // Every column has its field: a missing value is empty.
                insertData(cell.hasValue() ? cell.plain().c_str() : "", colour, "LEFT");
            } else if (c.perAgent) {
                if (newAgent) group.own.push_back(std::move(cell));
            } else {
                row.cells.push_back(std::move(cell));
            }
        }
        if (!text) group.rows.push_back(std::move(row));
    });
    writeGroup();
    if (rc != 0) {
        EvDebug().debugLvl(6, fn, "Error fetching info from RptGetMAList. Error [%s]", rec.getErrorStr(rc));
        m_maReadFailed = true;
    }
    return result;
}

// ---- cells ------------------------------------------------------------------------

namespace {
void addMark(htmlMarkup& cell, const std::string& mark) {
    cell.appendRaw("<SUP>", "(").appendText(mark).appendRaw("</SUP>", ")");
}
}  // namespace

RptCell genReportsStorageAssociation::getMA(const RptGetMAList_t& r) {
    htmlMarkup cell = htmlMarkup::text(getClientNameA(r.o_displayname, r.o_name));
    if (r.o_isVirtual > 0) addMark(cell, locText(0x3D000445));
    if (r.o_isCatalogSvr > 0) addMark(cell, locText(0x3D0009EA));
    if (m_maDomainId == r.o_id && m_maOtherDomain) addMark(cell, locText(0x3D0009A4));
    return RptCell::markup(cell);
}

RptCell genReportsStorageAssociation::getHost(const RptGetMAList_t& r) { return RptCell::value(r.o_nethostname); }

RptCell genReportsStorageAssociation::getOS(const RptGetMAList_t& r) {
    static const char* const fn = "genReportsStorageAssociation::getOS";
    if (!m_simDb) m_simDb.reset(new YVSimDb());
    std::string version, type;
    const int rc = m_simDb->getOSInfoInClientProp(r.o_id, m_osName, version, type, m_osPlatform, nullptr);
    if (rc != 0) {
        m_osName.clear();
        m_osPlatform.clear();
        if (rc != DB_NO_DATA) noteLookupError("operating system", fn, "the client properties could not be read");
    }
    if (m_osName.empty()) return RptCell::value(r.o_OSName);
    std::string os = m_osName;
    if (os.find("Windows") == std::string::npos) os += " " + version;
    if (!m_osPlatform.empty()) os += " " + m_osPlatform;
    return RptCell::value(os);
}

// Relies on getOS having run for the same row.
RptCell genReportsStorageAssociation::getPlatform(const RptGetMAList_t& r) {
    return RptCell::value(m_osPlatform.empty() ? std::string(r.o_hwName) : m_osPlatform);
}

RptCell genReportsStorageAssociation::getVersion(const RptGetMAList_t& r) {
    const std::string release = r.o_release;
    const std::string build = r.o_buildId;
    if (release.empty() || build.empty()) return RptCell::value(locText(kNotAvailable));
    if (release.find('.') != std::string::npos) return RptCell::value(release + "." + build);
    const size_t open = build.find('(');
    if (open != std::string::npos) return RptCell::value(release + build.substr(open));
    return RptCell::value(std::string());
}

RptCell genReportsStorageAssociation::getInstallDir(const RptGetMAList_t& r) {
    return RptCell::value(r.o_installDir);
}

RptCell genReportsStorageAssociation::getStatus(const RptGetMAList_t& r) {
    std::string status = r.o_isDeleted == 1 ? locText(kNotAvailable)
                                            : locText(r.o_softState > 0 ? kOnline : kOffline);
    status += "/ ";
    status += locText(r.o_isDeleted == 1 ? kDeleted : (r.o_enabled > 0 ? 0x3D00018C : 0x3D00018D));
    if (r.o_attribute & 0x10) status += " (" + locText(0x3D000615) + ")";
    return RptCell::value(status);
}

RptCell genReportsStorageAssociation::getUserGroups(const RptGetMAList_t& r) {
    return RptCell::value(r.o_userGroups ? r.o_userGroups : "");
}

RptCell genReportsStorageAssociation::getIndexCache(const RptGetMAList_t& r) {
    htmlMarkup cell = htmlMarkup::text(r.o_idxCacheName);
    // In HTML the mark stands for the shared column, which has no cell there.
    if (!isReportText() && r.o_isShared > 0) addMark(cell, "#");
    return RptCell::markup(cell);
}

RptCell genReportsStorageAssociation::getIsShared(const RptGetMAList_t& r) {
    return RptCell::value(locText(r.o_isShared > 0 ? kYes : kNo));
}

RptCell genReportsStorageAssociation::getLocation(const RptGetMAList_t& r) { return RptCell::value(r.o_Path); }

namespace {
// The caption of a full-width row as its sub-title (HTML only).
htmlMarkup subtitled(bool text, const std::string& caption) {
    htmlMarkup m;
    if (!text) m.appendRaw("<U>").appendText(caption).appendRaw("</U>:");
    return m;
}
}  // namespace

RptCell genReportsStorageAssociation::getOfflineReason(const RptGetMAList_t& r) {
    htmlMarkup cell = subtitled(isReportText(), locText(0x3D00003C));
    if (r.o_isDeleted == 1) {
        cell.appendText(locText(kNotAvailable));
    } else {
        std::string reason;
        int count = 0;
        YVMMDBbase().getMediaAgentOfflineString(r.o_offlineReason, reason, count, static_cast<int>(getLocaleId()));
        if (isReportText()) reason.erase(std::remove(reason.begin(), reason.end(), '\n'), reason.end());
        cell.appendText(reason);
    }
    return RptCell::markup(cell);
}

RptCell genReportsStorageAssociation::getJobCompletionRate(const RptGetMAList_t& r) {
    if (r.o_id != m_maRateId) {
        // Asked once per media agent; a database error gives N/A and ends
        // the report with 3.
        m_maRateId = r.o_id;
        m_maRateText.clear();
        getJobsAndThroughputText({4, 0, r.o_id, 0, 0, 0, 0, 0}, r.o_id, "genReportsStorageAssociation",
                                 m_maRateText);
    }
    htmlMarkup cell = subtitled(isReportText(), locText(0x3D000767));
    cell.appendText(m_maRateText);
    return RptCell::markup(cell);
}

RptCell genReportsStorageAssociation::getPatch(const RptGetMAList_t& r) {
    htmlMarkup cell = subtitled(isReportText(), locText(kPatchCaption));
    if (r.o_isDeleted == 1) {
        cell.appendText(locText(kNotAvailable));
        return RptCell::markup(cell);
    }
    // Read once per media agent (its index-cache rows repeat the cell); a
    // failed read is a lookup error of the report (GetPatches).
    if (r.o_id != m_maPatchId) {
        m_maPatchId = r.o_id;
        GetPatches(static_cast<unsigned long>(r.o_id), 1002, m_maPatch);
    }
    if (m_maPatch.empty())
        cell.appendText(locText(kNoUpdates));
    else
        cell.append(m_maPatch);
    return RptCell::markup(cell);
}

RptCell genReportsStorageAssociation::getDescription(const RptGetMAList_t& r) {
    const std::string description = r.o_description;
    if (description.empty()) return RptCell::notAvailable();
    htmlMarkup cell = subtitled(isReportText(), locText(0x3D00009D));
    if (isReportText()) {
        cell.appendText(description);
    } else {
        // Its web addresses become links to themselves; the rest stays data.
        std::string linked = htmlText(description);
        getHyperLinkedDescription(linked);
        cell.appendRaw(linked, description);
    }
    return RptCell::markup(cell);
}

namespace {
RptCell subtitledOrNone(bool text, const std::string& caption, const char* value) {
    if (!value || !*value) return RptCell::notAvailable();
    htmlMarkup cell = subtitled(text, caption);
    cell.appendText(value);
    return RptCell::markup(cell);
}
}  // namespace

RptCell genReportsStorageAssociation::getCatalogServer(const RptGetMAList_t& r) {
    return subtitledOrNone(isReportText(), locText(0x3D0009EC), r.o_CatalogSvrName);
}

RptCell genReportsStorageAssociation::getMaListToCatSvr(const RptGetMAList_t& r) {
    return subtitledOrNone(isReportText(), locText(0x3D0009ED), r.o_malists);
}
