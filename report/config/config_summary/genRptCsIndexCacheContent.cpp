// The configuration summary's index-cache content section (option 24): which
// jobs have their index in the index cache of each selected media agent.
//
// Each media agent is asked over the network for the subclient folders of
// its index cache and each subclient folder for its time-stamp folders
// (GetRemoteIcdFolderContent).  Only folder names that are whole numbers in
// the range of the cursor's integer columns enter the listing (others are
// left out with a log line), and the listing reaches the cursor
// rptGetIdxCacheContent as its one bound document.  The cursor's rows are
// ordered so that each count row leads its group: per media agent (type 0),
// per subclient (type 1), per cycle (type 2), then the jobs (type 3).
//
// HTML: one table row per job; a subclient's rows are gathered before they
// are written, so that its cells span the job rows actually written and
// each cycle's cell the jobs of the cycle.  Delimited text: one line of
// eleven fields per job; count rows write nothing.
#include <climits>
#include <set>
#include <string>
#include <vector>

#include "CNMessageBase.h"
#include "Db/Cursor/rptGetIdxCacheContent.h"
#include "Db/Tbl/MMHost.h"
#include "DBtable.h"
#include "EvDebug.h"
#include "EvSecurityMgr.h"
#include "GetRemoteIcdFolderContent.h"
#include "YVClient.h"
#include "YvPortability.h"
#include "genRepStatus.h"
#include "genReportsStorageAssociation.h"
#include "rptConfigRecords.h"
#include "rptValueText.h"

namespace {

using SA = genReportsStorageAssociation;

constexpr uint32_t kTitle = 0x3D000AF2;
constexpr uint32_t kJobsGroup = 0x3D000BA4;
constexpr uint32_t kCycleCaption = 0x3D000622;
constexpr uint32_t kTimeCaption = 0x3D00009A;
constexpr uint32_t kNotAvailable = 0x3D000171;
constexpr uint32_t kCycleText = 0x3D0003CA;
constexpr int kWidth = 11;
constexpr int kMediaAgentCredentials = 3;
constexpr size_t kFolderMax = 1023;
const char* const kColour = "#CCFFCC";
const char* const kFnHosts = "genReportsStorageAssociation::insertIndexCacheContent";
const char* const kFnContents = "genReportsStorageAssociation::insertIdxCacheContents";

// Row kinds of the cursor.
constexpr int kPerMediaAgent = 0;
constexpr int kPerSubclient = 1;
constexpr int kPerCycle = 2;
constexpr int kOneJob = 3;

// Column table IdxCacheContent: caption, level (3 the media agent, 2 the
// subclient, 1 the cycle, 0 the job), alignment, getter.
struct IdxCCColumn {
    uint32_t caption;
    int level;
    const char* align;
    const char* (SA::*get)(RptGetIdxCacheContent_t*);
};

const IdxCCColumn kIdxCacheContent[] = {
    {0x3D00005E, 3, "LEFT", &SA::getIdxCC_MA},
    {0x3D00094E, 2, "LEFT", &SA::getIdxCC_Client},
    {0x3D00008A, 2, "LEFT", &SA::getIdxCC_Agent},
    {0x3D00008B, 2, "LEFT", &SA::getIdxCC_Instance},
    {0x3D00008C, 2, "LEFT", &SA::getIdxCC_BackupSet},
    {0x3D00008D, 2, "LEFT", &SA::getIdxCC_Subclient},
    {0x3D000737, 2, "LEFT", &SA::getIdxCC_Folder},
    {kCycleCaption, 1, "RIGHT", &SA::getIdxCC_Cycle},
    {0x3D000074, 0, "RIGHT", &SA::getIdxCC_JobId},
    {0x3D0000BB, 0, "LEFT", &SA::getIdxCC_BkpLevel},
    {kTimeCaption, 0, "LEFT", &SA::getIdxCC_Time},
};

// One subclient's cells, cycles and jobs, as the cursor gave them.
struct SubclientRows {
    bool open = false;
    std::vector<std::string> cells;  // the level 2 and 3 columns
    struct Cycle {
        int number = 0;
        std::string cell;
        std::vector<std::vector<std::string>> jobs;  // the level 0 columns
    };
    std::vector<Cycle> cycles;
};

// A folder name of a listing as the number the cursor reads; false (and a
// log line) for anything else.
bool folderNumber(const std::string& name, long long min, const char* what, const std::string& host,
                  long long& value) {
    if (platform::parseDecimal(name, min, INT_MAX, value)) return true;
    EvDebug().debugLvl(6, kFnContents, "%s folder [%s] of ZudedEzaze [%s] is not a whole number in range; left out",
                       what, logValue(name).c_str(), logValue(host).c_str());
    return false;
}

}  // namespace

int genReportsStorageAssociation::getIndexCacheContent() {
    m_idxContentFailed = false;
    insertTableTitle(kTitle, kWidth);
    if (isReportText()) endRow();
    const int result = insertIndexCacheContent(kWidth);
    endTable();
    if (m_idxContentFailed) {
        // What was written stays; the report ends with 3.
        markSectionDatabaseError();
        return GEN_REP_DB_ERROR;
    }
    return result == 1 ? GEN_REP_SUCCESS : GEN_REP_NO_DATA;
}

int genReportsStorageAssociation::insertIndexCacheContent(int) {
    const long user = getUserId();

    // The media agents the user may see: user 1 and a user who sees every
    // entity see all; others those of their credential rows (a row for
    // media agent 0 grants all).  A check that cannot be answered denies
    // and ends the section with a database error.
    bool seeAll = user == 1;
    std::set<long long> visible;
    if (!seeAll) {
        EvVisibilityCheck visibility(static_cast<long long>(getLocaleId()));
        seeAll = visibility.canSeeAll(user, 0);
        if (!seeAll && visibility.lastError() != 0) {
            EvDebug().debugLvl(6, kFnHosts, "The visibility of user [%ld] could not be read. Error [%d]", user,
                               visibility.lastError());
            m_idxContentFailed = true;
            return 0;
        }
    }
    if (!seeAll) {
        if (user < 0 || user > INT_MAX) {
            EvDebug().debugLvl(6, kFnHosts, "User id [%ld] does not fit the input of Sec_getUserCredsByType.", user);
            m_idxContentFailed = true;
            return 0;
        }
        std::vector<rptcfg::UserCredential> creds;
        const int rc = rptcfg::getUserCredsByType(static_cast<int>(user), kMediaAgentCredentials, creds);
        if (rc != 0) {
            EvDebug().debugLvl(6, kFnHosts, "Error fetching info from Sec_getUserCredsByType. Error [%s]",
                               DBtable::errorCodeText(rc));
            m_idxContentFailed = true;
            return 0;
        }
        for (const rptcfg::UserCredential& cred : creds) {
            if (cred.mediaAgentId == 0)
                seeAll = true;
            else
                visible.insert(cred.mediaAgentId);
        }
    }
    const auto maySee = [&](long long id) { return seeAll || visible.count(id) != 0; };

    // The selection: id 0 for every media agent of MMHost, else the named
    // ones; either way only those the user may see.
    std::vector<long long> ids;
    const std::vector<uint64_t>& selected = getSelectedMediaAgentIds();
    if (!selected.empty() && selected.front() == 0) {
        MMHost hosts(nullptr);
        hosts.setIsolationType(4);
        hosts.setWhere("%s", "ClientId > 1");
        bool anyHost = false;
        // The index cache's account is wiped from each row as it comes.
        const int rc = mmhost::forEachHost(hosts, [&](const MMHost_t& host) {
            anyHost = true;
            if (maySee(host.ClientId)) ids.push_back(host.ClientId);
        });
        if (rc != 0) {
            EvDebug().debugLvl(6, kFnHosts, "Error fetching info from MMHost table. Error [%s]", hosts.getErrorStr(rc));
            m_idxContentFailed = true;
            return 0;
        }
        if (!anyHost) EvDebug().debugLvl(6, kFnHosts, "%s", "No ZudedEzaze available in MMHost table.");
    } else {
        for (uint64_t id : selected) {
            if (id > static_cast<uint64_t>(INT_MAX)) {
                EvDebug().debugLvl(6, kFnHosts, "ZudedEzaze id [%llu] is out of range; left out",
                                   static_cast<unsigned long long>(id));
            } else if (!maySee(static_cast<long long>(id))) {
                EvDebug().debugLvl(6, kFnHosts, "User [%ld] may not see ZudedEzaze [%llu]; left out", user,
                                   static_cast<unsigned long long>(id));
            } else {
                ids.push_back(static_cast<long long>(id));
            }
        }
    }

    std::vector<mediaAgent> mediaAgents;
    for (long long id : ids) {
        YVClient client(static_cast<int>(id));
        mediaAgent ma;
        ma.clientId = static_cast<int>(id);
        const int hostRc = client.getNetworkHostname(ma.hostName);
        const int nameRc = hostRc == 0 ? client.getDisplayName(ma.displayName) : hostRc;
        if (nameRc != 0 && nameRc != DB_NO_DATA) {
            EvDebug().debugLvl(6, kFnHosts, "The host name of ZudedEzaze [%lld] could not be read. Error [%d]", id,
                               nameRc);
            m_idxContentFailed = true;
            continue;
        }
        mediaAgents.push_back(std::move(ma));
    }
    return insertIdxCacheContents(std::move(mediaAgents));
}

int genReportsStorageAssociation::insertIdxCacheContents(std::vector<mediaAgent> mediaAgents) {
    EvDebug log;
    const bool text = isReportText();

    // The listing: one request per media agent and one per subclient folder.
    CNMessageBase input("TMMsg::IdxCacheContentInput");
    for (const mediaAgent& ma : mediaAgents) {
        GetRemoteIcdFolderContent folders(ma.hostName, 0, ma.displayName, 1, false);
        log.debugLvl(6, kFnContents, "Calling API for ZudedEzaze [%s] ", logValue(ma.hostName).c_str());
        if (!folders.isInitialized()) {
            log.debugLvl(6, kFnContents, "%s", "GetRemoteIcdFolderContent object is not initialized");
            continue;
        }
        CNMessageBase* maEntry = input.addObject("maList");
        if (!maEntry) break;
        maEntry->setInt64("maID", ma.clientId);
        CNMessageBase subclients("Indexing::IcdFolderContentResp");
        if (folders.getIdaList(subclients) != 0) continue;
        for (const CNMessageBase& item : subclients.getList("items")) {
            if ((item.getUInt64("flags") & 1u) == 0) continue;
            long long subclientId = 0;
            if (!folderNumber(item.getString("name"), 1, "Subclient", ma.hostName, subclientId)) continue;
            // What the cache holds of a client the user may not see is left out.
            if (!canSeeSubclient(subclientId, kFnContents)) continue;
            CNMessageBase* app = maEntry->addObject("appList");
            if (!app) break;
            app->setString("appID", std::to_string(subclientId));
            CNMessageBase stamps("Indexing::IcdFolderContentResp");
            if (folders.getTimestampList(subclientId, stamps) != 0) continue;
            for (const CNMessageBase& stamp : stamps.getList("items")) {
                long long value = 0;
                if (!folderNumber(stamp.getString("name"), 0, "Time-stamp", ma.hostName, value)) continue;
                CNMessageBase* entry = app->addObject("timeStampList");
                if (entry) entry->setInt64("val", value);
            }
        }
    }
    std::string document;
    if (input.serialize(document, false) != 0) {
        log.debugLvl(6, kFnContents, "%s", "The input of RptGetIdxCacheContent could not be serialised");
        m_idxContentFailed = true;
        return 0;
    }
    log.debugLvl(6, kFnContents, "Argument to Cursor RptGetIdxCacheContent [ %s ]", CNXmlForLog(document).c_str());

    RptGetIdxCacheContent rec(nullptr);
    RptGetIdxCacheContent_t* row = rec.getDataPtr();
    int rc = rec.setValues(document.c_str());

    bool headed = false;
    int mediaAgentsWithJobs = 0;
    SubclientRows group;

    const auto cellsOf = [&](int minLevel, int maxLevel) {
        std::vector<std::string> cells;
        for (const IdxCCColumn& c : kIdxCacheContent)
            if (c.level >= minLevel && c.level <= maxLevel) cells.emplace_back((this->*c.get)(row));
        return cells;
    };
    const auto openCycle = [&] {
        SubclientRows::Cycle cycle;
        cycle.number = row->fullCycleNum;
        cycle.cell = getIdxCC_Cycle(row);
        group.cycles.push_back(std::move(cycle));
    };
    // The gathered subclient: its cells over all its job rows, each cycle's
    // cell over the jobs of the cycle.
    const auto writeGroup = [&] {
        size_t total = 0;
        for (const auto& cycle : group.cycles) total += cycle.jobs.size();
        bool first = true;
        for (const auto& cycle : group.cycles) {
            for (size_t j = 0; j < cycle.jobs.size(); ++j) {
                startRow();
                size_t subclientCell = 0, jobCell = 0;
                for (const IdxCCColumn& c : kIdxCacheContent) {
                    if (c.level >= 2) {
                        if (first) {
                            insertData(group.cells[subclientCell].c_str(), kColour, c.align, 1,
                                       static_cast<int>(total));
                        }
                        ++subclientCell;
                    } else if (c.level == 1) {
                        if (j == 0)
                            insertData(cycle.cell.c_str(), kColour, c.align, 1, static_cast<int>(cycle.jobs.size()));
                    } else {
                        insertData(cycle.jobs[j][jobCell++].c_str(), kColour, c.align, 1, 1);
                    }
                }
                endRow();
                first = false;
            }
        }
        group = SubclientRows();
    };
    const auto writeHeading = [&] {
        if (!text) startRow();
        for (const IdxCCColumn& c : kIdxCacheContent) {
            if (text) {
                insertTableHeader(c.caption, 1, 1);
                continue;
            }
            if (c.caption == kCycleCaption) {
                insertTableHeader(kJobsGroup, 4, 1);
                endRow();
                startRow();
            }
            insertTableHeader(c.caption, 1, c.level >= 2 ? 2 : 1);
        }
        endRow();
    };

    if (rc == 0) {
        rc = yvdbrow::forEachRow(rec, row, [&] {
            if (row->type == kPerMediaAgent && row->numOfJobs == 0) return;
            if (row->type == kPerMediaAgent) ++mediaAgentsWithJobs;
            if (!headed) {
                writeHeading();
                headed = true;
            }
            if (text) {
                if (row->jobID == 0) return;
                for (const IdxCCColumn& c : kIdxCacheContent) {
                    insertData((this->*c.get)(row), kColour, c.align, 1, 1);
                    if (c.caption == kTimeCaption) startRow();
                }
                return;
            }
            if (row->type == kPerMediaAgent || row->type == kPerSubclient) writeGroup();
            if (row->type == kPerMediaAgent) return;
            // A cycle or job without the count row that should lead it opens
            // its group from its own values.
            if (!group.open) {
                group.open = true;
                group.cells = cellsOf(2, 3);
            }
            if (row->type == kPerCycle) openCycle();
            if (row->type != kOneJob) return;
            if (group.cycles.empty() || group.cycles.back().number != row->fullCycleNum) openCycle();
            group.cycles.back().jobs.push_back(cellsOf(0, 0));
        });
        if (!text) writeGroup();
    }
    if (rc != 0) {
        log.debugLvl(6, kFnContents, "Error fetching info from RptGetIdxCacheContent. Error [%s]", rec.getErrorStr(rc));
        m_idxContentFailed = true;
        return 0;
    }
    return mediaAgentsWithJobs > 0 ? 1 : 0;
}

// ---- cells ------------------------------------------------------------------------

const char* genReportsStorageAssociation::getIdxCC_MA(RptGetIdxCacheContent_t* r) {
    return setCellText(r->mediaAgentName);
}

const char* genReportsStorageAssociation::getIdxCC_Client(RptGetIdxCacheContent_t* r) {
    return setCellText(r->clientName);
}

const char* genReportsStorageAssociation::getIdxCC_Agent(RptGetIdxCacheContent_t* r) {
    return setCellText(r->appTypeName);
}

const char* genReportsStorageAssociation::getIdxCC_Instance(RptGetIdxCacheContent_t* r) {
    return setCellText(r->instanceID == 1 ? locText(kNotAvailable) : std::string(r->instanceName));
}

const char* genReportsStorageAssociation::getIdxCC_BackupSet(RptGetIdxCacheContent_t* r) {
    return setCellText(r->backupSetID == 1 ? locText(kNotAvailable) : std::string(r->backupSetName));
}

const char* genReportsStorageAssociation::getIdxCC_Subclient(RptGetIdxCacheContent_t* r) {
    return setCellText(r->subClientID > 0 ? std::string(r->subClientName) : locText(kNotAvailable));
}

const char* genReportsStorageAssociation::getIdxCC_Folder(RptGetIdxCacheContent_t* r) {
    // The subclient's folder under the index cache: "/YV_Index/2/<id>".
    std::string folder = "/";
    for (const std::string& part : {std::string("YV_Index"), std::string("2"), std::to_string(r->subClientID)}) {
        if (folder.back() != '/') folder += '/';
        folder += part;
    }
    if (folder.size() > kFolderMax) folder.resize(kFolderMax);
    return setCellText(std::string(r->idxCachePath) + folder);
}

const char* genReportsStorageAssociation::getIdxCC_Cycle(RptGetIdxCacheContent_t* r) {
    return setCellText(locText(kCycleText) + "-" + std::to_string(r->fullCycleNum));
}

const char* genReportsStorageAssociation::getIdxCC_JobId(RptGetIdxCacheContent_t* r) {
    return setCellText(std::to_string(r->jobID));
}

const char* genReportsStorageAssociation::getIdxCC_BkpLevel(RptGetIdxCacheContent_t* r) {
    uint32_t id = 0x3D000956;
    if (r->backupLevel == 1) id = 0x3D000257;
    if (r->backupLevel == 2) id = 0x3D000258;
    if (r->backupLevel == 4) id = 0x3D000259;
    return setCellText(locText(id));
}

const char* genReportsStorageAssociation::getIdxCC_Time(RptGetIdxCacheContent_t* r) {
    char buffer[rptvt::kTextBufSize];
    return setCellText(getTimeStr(buffer, static_cast<long>(static_cast<int32_t>(r->cTime))));
}
