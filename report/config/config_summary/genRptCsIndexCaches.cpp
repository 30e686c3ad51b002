// The configuration summary's index-cache section: one group of rows per
// index cache of the selected media agents (rptGetIdxCacheList), the
// cache's values once over its access-path rows, one row per access path.
//
// A cache's rows are gathered before they are written, so that its cells
// span the access-path rows actually written (the cursor's count of access
// paths may be larger than the rows it returns).  In delimited text every
// row is one line of 14 fields, the cache's values repeated.
#include <climits>
#include <string>
#include <vector>

#include "Db/Cursor/rptGetIdxCacheList.h"
#include "EvDebug.h"
#include "YVMMDBbase.h"
#include "genRepStatus.h"
#include "genReportsStorageAssociation.h"
#include "rptColumnTable.h"
#include "rptValueText.h"

namespace {

using SA = genReportsStorageAssociation;

constexpr uint32_t kTitle = 0x3D00ECB2;
constexpr uint32_t kSubtitle = 0x3D000457;
constexpr uint32_t kPathGroup = 0x3D000458;
// Compared with each column's caption while the HTML heading is written, to find where the second
// heading row begins. It must stay the caption of the first access-path column and of no other.
constexpr uint32_t kFirstPathCaption = 0x3D000455;
constexpr int kWidth = 14;

// Column table IdxCacheInfo: caption, value of the cache (else of the
// access path), alignment, getter.
struct IdxColumn {
    uint32_t caption;
    bool perCache;
    const char* align;
    // Member pointer, so one table drives the captions, the gathering and the writing; it is
    // called with this as the report.
    RptCell (SA::*get)(const RptGetIdxCacheList_t&);
    // Delimited text writes sizes in bytes: the caption that says so (0: the
    // caption above).
    uint32_t textCaption = 0;
};

// The order here is the field order of a delimited line and the cell order in HTML. The nine cache
// columns must stay ahead of the five access-path columns, because the heading puts everything
// from the first access-path caption on into its second row. Adding or removing a column also
// means changing kWidth and, for an access path, the 5 spanned by the group caption.
const IdxColumn kIdxCacheInfo[] = {
    {0x3D000453, true, "LEFT", &SA::getIdxC_name},
    {0x3D0003D0, true, "LEFT", &SA::getIdxC_isShared},
    {0x3D000065, true, "LEFT", &SA::getIdxC_status},
    {0x3D00005F, true, "LEFT", &SA::getIdxC_enabled},
    {0x3D000454, true, "RIGHT", &SA::getIdxC_freeSPace, 0x3D00ECBD},
    {0x3D0009FD, true, "RIGHT", &SA::getIdxC_totalSpace, 0x3D00ECBE},
    {0x3D00047B, true, "RIGHT", &SA::getIdxC_diskUsage, 0x3D00ECBF},
    {0x3D0003CD, true, "RIGHT", &SA::getIdxC_ageingDays},
    {0x3D0003CE, true, "RIGHT", &SA::getIdxC_ageingPercent},
    {kFirstPathCaption, false, "LEFT", &SA::getIdxAP_maHostName},
    {0x3D00ECB3, false, "LEFT", &SA::getIdxAP_path},
    {0x3D000456, false, "LEFT", &SA::getIdxAP_status},
    {0x3D0003D1, false, "LEFT", &SA::getIdxAP_enabled},
    {0x3D00ECB4, false, "LEFT", &SA::getIdxAP_userName},
};

// Used for HTML only. Both cell vectors are filled in table order and read back by running
// indexes, so gathering and writing must walk kIdxCacheInfo the same way.
struct CacheGroup {
    const char* colour = "#CCFFCC";
    std::vector<RptCell> cache;  // the cache's cells, from its first row
    struct Row {
        const char* colour;
        std::vector<RptCell> cells;  // the access path's cells
    };
    std::vector<Row> rows;
};

}  // namespace

// A result of 0 from insertIndexCacheInfo can mean no rows or a failed read; m_idxReadFailed tells
// the two apart and is therefore tested before the result.
int genReportsStorageAssociation::getIndexCacheInfo() {
    insertTableTitle(kTitle, kWidth);
    // In delimited text this row receives the captions, as insertIndexCacheInfo starts a heading
    // row only for HTML.
    if (isReportText()) startRow();
    int result = 0;
    // Cleared before the read, so that a failure of an earlier call does not count for this one.
    m_idxReadFailed = false;
    if (mediaAgentSelected()) result = insertIndexCacheInfo(kWidth);
    endTable();
    if (m_idxReadFailed) {
        // What was written stays; the report ends with 3.
        markSectionDatabaseError();
        return GEN_REP_DB_ERROR;
    }
    return result == 1 ? GEN_REP_SUCCESS : GEN_REP_NO_DATA;
}

// Returns 1 when at least one row was read and the read ended without error, otherwise 0. A
// database error also sets m_idxReadFailed.
int genReportsStorageAssociation::insertIndexCacheInfo(int columns) {
    static const char* const fn = "genReportsStorageAssociation::insertIndexCacheInfo";
    int jobId = 0;
    if (!selectionJobId(fn, "RptGetIdxCacheList", jobId)) return 0;
    const long user = getUserId();
    // The id is a long but the procedure takes an int; the range test must come before the cast,
    // which could otherwise turn a large id into a different user's.
    if (user < 0 || user > INT_MAX) {
        EvDebug().error(fn, "User id [%ld] does not fit the 32-bit input of RptGetIdxCacheList.", user);
        return 0;
    }
    RptGetIdxCacheList rec(nullptr);
    rec.setValues(jobId, static_cast<int>(user));
    const bool text = isReportText();

    int fetched = 0;
    int lastCache = -1;
    const char* colour = "#CCFFCC";
    CacheGroup group;

    auto writeGroup = [&] {
        // Delimited lines were written as they were read. The group is also empty when the first
        // row arrives, and when there were no rows at all.
        if (text || group.rows.empty()) return;
        const int span = static_cast<int>(group.rows.size());
        for (int i = 0; i < span; ++i) {
            const CacheGroup::Row& row = group.rows[static_cast<size_t>(i)];
            startRow();
            size_t cache = 0, path = 0;
            for (const IdxColumn& c : kIdxCacheInfo) {
                if (c.perCache) {
                    const RptCell& cell = group.cache[cache++];
                    // Only the first row carries the cache's cells, spanning the rest. With three
                    // access paths, row 0 writes 14 cells, nine of them three rows high, and rows
                    // 1 and 2 write five cells each.
                    if (i == 0) insertData(cell.html(), group.colour, c.align, 1, span);
                } else {
                    insertData(row.cells[path++].html(), row.colour, c.align);
                }
            }
            endRow();
        }
    };

    const int rc = yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] {
        const RptGetIdxCacheList_t& r = *rec.getDataPtr();
        // The heading waits for the first row, so an empty result leaves just the title.
        if (++fetched == 1) {
            insertSubtitleRow(kSubtitle, columns);
            if (!text) startRow();
            for (const IdxColumn& c : kIdxCacheInfo) {
                if (text) {
                    insertTableHeader(c.textCaption != 0 ? c.textCaption : c.caption, 1, 1);
                    continue;
                }
                // Cache captions are two rows high. At the first access-path column the group
                // caption closes the first heading row, and the five path captions go beneath it
                // in the second.
                if (c.caption == kFirstPathCaption) {
                    insertTableHeader(kPathGroup, 5, 1);
                    endRow();
                    startRow();
                }
                insertTableHeader(c.caption, 1, c.perCache ? 2 : 1);
            }
            if (!text) endRow();
        }
        // Rows are compared only with the one before, so the rows of a cache must arrive together
        // to share a group. A cache announced with a single access path starts a group even if the
        // id repeats.
        const bool newGroup = r.cacheid != lastCache || r.cacheNumAP == 1;
        if (newGroup) {
            // Writes the previous cache, so it must run before its rows and cells are cleared.
            writeGroup();
            group.rows.clear();
            group.cache.clear();
            lastCache = r.cacheid;
            colour = r.cacheSoftState != 0 ? "#CCFFCC" : "#FF99CC";
            group.colour = colour;
        }
        // An access path needs both its state and its enabled flag to be non-zero for green,
        // whereas the cache's colour depends on its state alone.
        const char* pathColour = r.apSoftstate != 0 && r.apEnabled != 0 ? "#CCFFCC" : "#FF99CC";
        CacheGroup::Row row{pathColour, {}};
        if (text) startRow();
        for (const IdxColumn& c : kIdxCacheInfo) {
            if (text) {
                insertData((this->*c.get)(r).plain().c_str(), colour, "LEFT");
            } else if (!c.perCache) {
                row.cells.push_back((this->*c.get)(r));
            } else if (newGroup) {
                // Taken from the first row only, so in HTML the cache getters, including the
                // offline reason lookup, run once per group; delimited text calls them for every
                // row.
                group.cache.push_back((this->*c.get)(r));
            }
        }
        if (!text) group.rows.push_back(std::move(row));
    });
    // No further row follows to trigger the last cache's output. Running it before the error check
    // also keeps the rows gathered before a failed read.
    writeGroup();
    if (rc != 0) {
        EvDebug().debugLvl(6, fn, "Error fetching info from RptGetIdxCacheList. Error [%s]", rec.getErrorStr(rc));
        m_idxReadFailed = true;
        return 0;
    }
    return fetched > 0 ? 1 : 0;
}

// ---- cell texts ---------------------------------------------------------------------

std::string genReportsStorageAssociation::getOnlineOfflineBuffer(int value) const {
    // Zero and negative values both give the second text.
    return locText(value >= 1 ? 0x3D00ECB5 : 0x3D00ECB6);
}

std::string genReportsStorageAssociation::getYesNoBuffer(int value) const {
    return locText(value >= 1 ? 0x3D00ECB7 : 0x3D00ECB8);
}

std::string genReportsStorageAssociation::getEnabledDisabledBuffer(int value) const {
    return locText(value >= 1 ? 0x3D00018C : 0x3D00018D);
}

// ---- cells ------------------------------------------------------------------------

namespace {
// A size in MB as the report shows sizes (the largest fitting unit).
RptCell sizeOfMB(genReportsStorageAssociation& report, int megabytes) {
    char buffer[rptvt::kTextBufSize];
    // Widened before multiplying, since bytes overflow an int from 2048 MB up: 4096 MB is
    // 4294967296 bytes.
    return RptCell::value(report.getSizeStr(buffer, static_cast<long long>(megabytes) * 1048576LL, 0));
}
}  // namespace

RptCell genReportsStorageAssociation::getIdxC_name(const RptGetIdxCacheList_t& r) {
    return RptCell::value(r.cachename);
}

RptCell genReportsStorageAssociation::getIdxC_isShared(const RptGetIdxCacheList_t& r) {
    return RptCell::value(getYesNoBuffer(r.cacheIsShared));
}

RptCell genReportsStorageAssociation::getIdxC_status(const RptGetIdxCacheList_t& r) {
    std::string status = getOnlineOfflineBuffer(r.cacheSoftState);
    if (r.cacheSoftState == 0) {
        std::string reason;
        // The reason is fetched in the report's locale and put in brackets after the state.
        YVMMDBbase().getIndexCacheOfflineString(r.cacheOfflineReason, reason, static_cast<int>(getLocaleId()));
        status += " (" + reason + ")";
    }
    return RptCell::value(status);
}

RptCell genReportsStorageAssociation::getIdxC_enabled(const RptGetIdxCacheList_t& r) {
    return RptCell::value(getEnabledDisabledBuffer(r.cacheEnabled));
}

RptCell genReportsStorageAssociation::getIdxC_freeSPace(const RptGetIdxCacheList_t& r) {
    return sizeOfMB(*this, r.cacheFreeDiskSpace);
}

RptCell genReportsStorageAssociation::getIdxC_totalSpace(const RptGetIdxCacheList_t& r) {
    return sizeOfMB(*this, r.cacheTotalDiskSpace);
}

RptCell genReportsStorageAssociation::getIdxC_diskUsage(const RptGetIdxCacheList_t& r) {
    // Zero or negative usage is shown as dashes instead of a size.
    if (r.cacheUsageMB < 1) return RptCell::value("---");
    return sizeOfMB(*this, r.cacheUsageMB);
}

RptCell genReportsStorageAssociation::getIdxC_ageingDays(const RptGetIdxCacheList_t& r) {
    char buffer[rptvt::kTextBufSize];
    return RptCell::value(getNumStr(buffer, r.cacheAgeDays));
}

RptCell genReportsStorageAssociation::getIdxC_ageingPercent(const RptGetIdxCacheList_t& r) {
    char buffer[rptvt::kTextBufSize];
    // Made a std::string first so that the percent sign can be appended: 80 becomes 80%.
    return RptCell::value(std::string(getNumStr(buffer, r.cacheAgePercent)) + "%");
}

RptCell genReportsStorageAssociation::getIdxAP_maHostName(const RptGetIdxCacheList_t& r) {
    // The host name is added as text, not markup. The mark that may follow is a superscript in
    // HTML and stands in brackets in delimited text.
    htmlMarkup cell = htmlMarkup::text(r.apNethostname);
    // The access path on the cache's catalogue server.
    if (r.CatalogServerClientId != 0)
        cell.appendRaw("<SUP>", "(").appendText(locText(0x3D0009EA)).appendRaw("</SUP>", ")");
    return RptCell::markup(cell);
}

RptCell genReportsStorageAssociation::getIdxAP_path(const RptGetIdxCacheList_t& r) { return RptCell::value(r.apPath); }

RptCell genReportsStorageAssociation::getIdxAP_status(const RptGetIdxCacheList_t& r) {
    std::string status = getOnlineOfflineBuffer(r.apSoftstate);
    if (r.apSoftstate == 0) {
        std::string reason;
        // Access paths have their own reason lookup, separate from the one for caches, and it runs
        // for each offline row in both formats.
        YVMMDBbase().getIndexAccessPathOfflineString(r.apOfflineReason, reason, static_cast<int>(getLocaleId()));
        status += " (" + reason + ")";
    }
    return RptCell::value(status);
}

RptCell genReportsStorageAssociation::getIdxAP_enabled(const RptGetIdxCacheList_t& r) {
    return RptCell::value(getEnabledDisabledBuffer(r.apEnabled));
}

RptCell genReportsStorageAssociation::getIdxAP_userName(const RptGetIdxCacheList_t& r) {
    return RptCell::value(r.apUser);
}
