// The configuration summary's client section: one block per client of the
// job's selection (RptGetClients), its row of twelve cells over fourteen
// columns, then full-width rows with its virtual machines, user groups,
// update cache, installed updates and properties (HTML), or one line of
// seventeen fields (delimited text).
//
// When the criteria select agent types each client is followed by its
// agents (insertIDAInfo, genRptCsAgents.cpp): in HTML every client block
// gets its own heading with a rule over it (insertEmptyRow), and the
// section's table is one column wider (the last cell of each row takes the
// extra column); in
// delimited text the heading line goes on with the agent headings (and the
// subclient headings when option 1 lists subclients) and every line begins
// with the client's fields.  The client properties are in
// genRptCsClientProperties.cpp.
#include <string>

#include "Db/Proc/RptGetClients.h"
#include "Db/Proc/RptGetPmVmByClientId.h"
#include "EvDebug.h"
#include "YVSimDb.h"
#include "genReportsStorageAssociation.h"
#include "rptValueText.h"

namespace {

using SA = genReportsStorageAssociation;
using ClientGetter = bool (SA::*)(const RptGetClients_t&, htmlMarkup&);

constexpr const char* kInfoFn = "genReportsStorageAssociation::insertClientInfo";
constexpr uint32_t kTitleId = 0x3D00002A;
constexpr uint32_t kClientId = 0x3D000088;
constexpr uint32_t kClientSuffixId = 0x3D0009B5;
constexpr uint32_t kNotAvailableId = 0x3D000171;
// "None": an empty list of the client (its virtual machines, its updates).
constexpr uint32_t kNoneId = 0x3D00EB07;
constexpr uint32_t kPatchId = 0x3D0000DC;
// The properties' caption: the catalogue's text of the design's id names
// job options, which these are not.
constexpr uint32_t kPropertiesId = SA::kPropertiesCaptionId;
constexpr int kWidth = 14;
constexpr int kFullWidth = 100;
constexpr const char* kBreakAll = "word-break:break-all;";

struct ClientColumn {
    uint32_t caption;
    int width;  // 100: a full-width row under the client's row
    bool otherDomain;  // not asked for a client of another domain
    const char* align;
    ClientGetter get;
    bool textPrefixed;  // delimited text: "Client <caption>"
};

// Widths below 100 add up to 14.
constexpr ClientColumn kClientInfo[] = {
    {kClientId, 1, false, "LEFT", &SA::getClient, false},
    {0x3D0000E8, 2, false, "LEFT", &SA::getHost, false},
    {0x3D0000DE, 1, false, "LEFT", &SA::getOS, false},
    {0x3D0000E9, 1, false, "LEFT", &SA::getPlatform, false},
    {0x3D0000D8, 1, false, "LEFT", &SA::getVersion, true},
    {0x3D000416, 2, false, "LEFT", &SA::getInstallDir, false},
    {0x3D00089C, 1, false, "LEFT", &SA::getBackupEnabled, true},
    {0x3D0000DA, 1, false, "LEFT", &SA::getRestoreEnabled, true},
    {0x3D000186, 1, false, "LEFT", &SA::getAgingEnabled, true},
    {0x3D000C65, 1, false, "CENTER", &SA::getLastKnownOnlineTime, false},
    {0x3D0000EA, 1, true, "RIGHT", &SA::getJobPriority, false},
    {0x3D00054E, 1, true, "LEFT", &SA::getYvdEvMgrCPort, false},
    {0x3D0005EC, kFullWidth, true, "LEFT", &SA::getVMList, false},
    {0x3D00047F, kFullWidth, true, "LEFT", &SA::getUserGroups, false},
    {0x3D000785, kFullWidth, true, "LEFT", &SA::getUpdCacheSource, false},
    {kPatchId, kFullWidth, true, "LEFT", &SA::getPatch, true},
    {kPropertiesId, kFullWidth, true, "LEFT", &SA::getProperties, false},
};

constexpr bool widthsAddUp() {
    int sum = 0;
    for (const ClientColumn& c : kClientInfo) sum += c.width < kFullWidth ? c.width : 0;
    return sum == kWidth;
}
static_assert(widthsAddUp(), "the client row spans the section's fourteen columns");

// The last column of the client's row (the ports).
constexpr size_t kLastInRow = 11;
static_assert(kClientInfo[kLastInRow].width < kFullWidth && kClientInfo[kLastInRow + 1].width == kFullWidth,
              "the ports are the last cell of the client's row");

void appendMark(htmlMarkup& cell, const std::string& mark) {
    cell.appendRaw("<SUP>", "(").appendText(mark).appendRaw("</SUP>", ")");
}

bool statusHidesSoftware(const RptGetClients_t& row) { return (row.o_status & 0x40) != 0; }

}  // namespace

// ---- the section -------------------------------------------------------------------

int genReportsStorageAssociation::getClientInfo() {
    // Under agents the HTML table is one column wider (see the top).
    const bool wider = !isTextCode() && !getSelectedAppTypeIds().empty();
    insertTableTitle(kTitleId, wider ? kWidth + 1 : kWidth);
    if (isTextCode()) startRow();  // ends the title line
    const int status = insertClientInfo(kWidth);
    endTable();
    return status;
}

int genReportsStorageAssociation::insertClientInfo(int width) {
    const bool text = isTextCode();
    const bool agentsSelected = !getSelectedAppTypeIds().empty();
    int jobId = 0;
    if (!selectionJobId(kInfoFn, "RptGetClients", jobId)) return GEN_REP_FAILURE;
    RptGetClients rec(nullptr);
    RptGetClients_t* row = rec.getDataPtr();
    int rc = rec.setValues(jobId);
    int n = 0;
    int status = GEN_REP_SUCCESS;
    if (rc == 0) {
        rc = yvdbrow::forEachRow(rec, row, [&] {
            ++n;
            if (!text && n > 1 && agentsSelected) {
                insertEmptyRow(width + 1, "#FFFFFF");
                insertEmptyRow(width + 1, "#FFFFFF");
            }
            if (n == 1 || (!text && agentsSelected)) writeClientHeading(agentsSelected && !text ? 1 : 0);
            if (agentsSelected) {
                if (insertIDAInfo(*row, width) == GEN_REP_DB_ERROR) status = GEN_REP_DB_ERROR;
            } else {
                insertClientDetails(*row, width);
            }
            // The private key is carried by the family only: never kept.
            wipeClientKeys(*row);
        });
    }
    if (rc != 0) {
        EvDebug().error(kInfoFn, "Error fetching info from RptGetClients. Error [%s]", rec.getErrorStr(rc));
        return GEN_REP_DB_ERROR;
    }
    if (status != GEN_REP_SUCCESS) return status;
    return n > 0 ? GEN_REP_SUCCESS : GEN_REP_NO_DATA;
}

// The heading row (HTML: the in-row columns only, the last one `extra`
// columns wider) or the heading line, which goes on with the agent and
// subclient headings when those are listed.
void genReportsStorageAssociation::writeClientHeading(int extra) {
    const bool text = isTextCode();
    if (!text) startRow();
    for (const ClientColumn& c : kClientInfo) {
        const int span = &c == &kClientInfo[kLastInRow] ? c.width + extra : c.width;
        if (c.caption == kClientId) {
            insertTableHeader((locText(kClientId) + locText(kClientSuffixId)).c_str(), span, 1);
        } else if (text && c.textPrefixed) {
            insertTableHeader((locText(kClientId) + " " + locText(c.caption)).c_str(), 1, 1);
        } else if (text) {
            insertTableHeader(c.caption, 1, 1);
        } else if (c.width < kFullWidth) {
            insertTableHeader(c.caption, span, 1);
        }
    }
    if (text && !getSelectedAppTypeIds().empty()) {
        writeAgentTextHeadings();
        if (optionOn(1)) writeSubclientTextHeadings();
    }
    endRow();
}

void genReportsStorageAssociation::insertClientDetails(const RptGetClients_t& row, int width) {
    const bool text = isTextCode();
    const char* colour = row.o_deleted == 1 ? "#CC9999"
                         : row.o_bkpEnabled == 2 && row.o_rstEnabled == 2 ? "#CCFFCC"
                                                                          : "#FF99CC";
    // Another domain: asked once per client (the base keeps the answer); a
    // check that cannot be answered counts as another domain, never as ours.
    bool otherDomainAsked = false;
    bool otherDomain = false;
    if (text && row.o_id == m_textClientId) {
        // Another line of the same client.
        for (const auto& field : m_textClientFields) {
            if (field.first)
                insertData(field.second, colour, "LEFT", 1, 1);
            else
                insertMsgData(kNotAvailableId, "#FFFFFF", "LEFT", 1, 1);
        }
        if (getSelectedAppTypeIds().empty()) endRow();
        return;
    }
    if (text) {
        m_textClientId = row.o_id;
        m_textClientFields.clear();
    }
    if (!text) startRow();
    bool rowOpen = !text;
    // Under agents (width above the section's) the last in-row cell takes
    // the extra columns.
    const int extra = width > kWidth ? width - kWidth : 0;
    for (const ClientColumn& c : kClientInfo) {
        const bool fullWidth = c.width >= kFullWidth;
        if (fullWidth && rowOpen) {
            endRow();
            rowOpen = false;
        }
        htmlMarkup value;
        bool present = false;
        if (c.otherDomain) {
            if (!otherDomainAsked) {
                rptLookupOutcome outcome = RPT_LOOKUP_FOUND;
                otherDomain = isExternalHivecellByClientId(row.o_id, &outcome) || outcome == RPT_LOOKUP_DB_ERROR;
                otherDomainAsked = true;
            }
        }
        if (c.otherDomain && otherDomain) {
            // No full-width row in HTML; a not-available field in text.
            if (fullWidth && !text) continue;
            value = htmlMarkup::text(locText(kNotAvailableId));
            present = true;
        } else {
            present = (this->*c.get)(row, value);
        }
        // A cell without text (a platform or a folder not known, a client
        // never seen online) reads N/A on the page as in delimited text.
        if (present && !fullWidth && value.plain().find_first_not_of(" \t\r\n") == std::string::npos)
            value = htmlMarkup::text(locText(kNotAvailableId));
        if (text) m_textClientFields.emplace_back(present, value);
        if (!present) {
            if (text) insertMsgData(kNotAvailableId, "#FFFFFF", "LEFT", 1, 1);
            continue;
        }
        if (text) {
            insertData(value, colour, "LEFT", 1, 1);
        } else if (fullWidth) {
            const bool breakAll = c.caption == kPatchId || c.caption == kPropertiesId;
            insertDetailSpanningRow(breakAll ? "<div style=\"" + std::string(kBreakAll) + "\">" + value.html() + "</div>"
                                             : value.html(),
                                    colour, width, false);
        } else {
            insertData(value, colour, c.align, &c == &kClientInfo[kLastInRow] ? c.width + extra : c.width, 1);
        }
    }
    // Delimited text under agents: the agent's fields continue the line.
    if (rowOpen || (text && getSelectedAppTypeIds().empty())) endRow();
}

// ---- cells ---------------------------------------------------------------------------

bool genReportsStorageAssociation::getClient(const RptGetClients_t& row, htmlMarkup& cell) {
    cell = htmlMarkup::text(getClientNameA(row.o_displayname, row.o_name));
    if (row.o_isVirtual > 0) appendMark(cell, locText(0x3D000445));
    if (row.o_status & 0x4000) appendMark(cell, locText(0x3D00062B));
    if (row.o_encryption > 0) appendMark(cell, std::to_string(row.o_encryption));
    if (row.o_isVSDC > 0) appendMark(cell, locText(0x3D0009BB));
    if (row.o_isMiniSRM > 0) appendMark(cell, locText(0x3D0009BC));
    std::string groups;
    if (getClientGroupList(static_cast<unsigned>(row.o_id), groups) && !groups.empty()) {
        if (isTextCode())
            cell.appendRaw(" ", " ");
        else
            cell.appendRaw("<BR>", " ");
        // The list is the writer's: escaped names and its line breaks in
        // HTML, plain names in delimited text.
        cell.appendRaw("(" + groups + ")", "(" + groups + ")");
    }
    if (isExternalHivecellByClientId(row.o_id)) appendMark(cell, locText(0x3D0009A4));
    return true;
}

bool genReportsStorageAssociation::getHost(const RptGetClients_t& row, htmlMarkup& cell) {
    cell = htmlMarkup::text(row.o_netHostName);
    return true;
}

// The inventory's operating system when it has one ("Windows ..." alone,
// others with their version, then the platform), else the client's own.
bool genReportsStorageAssociation::getOS(const RptGetClients_t& row, htmlMarkup& cell) {
    std::string version, type;
    if (YVSimDb().getOSInfoInClientProp(row.o_id, m_osName, version, type, m_osPlatform) != 0) {
        m_osName.clear();
        m_osPlatform.clear();
    }
    if (statusHidesSoftware(row)) {
        cell = htmlMarkup::text(locText(kNotAvailableId));
    } else if (!m_osName.empty()) {
        std::string os = m_osName;
        if (os.find("Windows") == std::string::npos) os += " " + version;
        if (!m_osPlatform.empty()) os += " " + m_osPlatform;
        cell = htmlMarkup::text(os);
    } else {
        cell = htmlMarkup::text(row.o_OSName);
    }
    return true;
}

bool genReportsStorageAssociation::getPlatform(const RptGetClients_t& row, htmlMarkup& cell) {
    if (statusHidesSoftware(row))
        cell = htmlMarkup::text(locText(kNotAvailableId));
    else
        cell = htmlMarkup::text(!m_osPlatform.empty() ? m_osPlatform : std::string(row.o_hwName));
    return true;
}

bool genReportsStorageAssociation::getVersion(const RptGetClients_t& row, htmlMarkup& cell) {
    const std::string version = releaseText(row.o_release, row.o_buildId);
    cell = htmlMarkup::text(version.empty() || statusHidesSoftware(row) ? locText(kNotAvailableId) : version);
    return true;
}

std::string genReportsStorageAssociation::releaseText(const std::string& release, const std::string& build) {
    if (release.empty() || build.empty()) return release;
    if (release.find('.') != std::string::npos) return release + "." + build;
    if (build.find('(') != std::string::npos) return release + build.substr(build.find('('));
    return release;
}

bool genReportsStorageAssociation::getInstallDir(const RptGetClients_t& row, htmlMarkup& cell) {
    cell = htmlMarkup::text(statusHidesSoftware(row) ? locText(kNotAvailableId) : std::string(row.o_MorvaneInstallDir));
    return true;
}

htmlMarkup genReportsStorageAssociation::enabledCell(const RptGetClients_t& row, int state) {
    if (row.o_deleted == 1) return htmlMarkup::text(locText(kNotAvailableId));
    return htmlMarkup::text(locText(state == 2 ? 0x3D00018C : 0x3D00018D));
}

bool genReportsStorageAssociation::getBackupEnabled(const RptGetClients_t& row, htmlMarkup& cell) {
    cell = enabledCell(row, row.o_bkpEnabled);
    return true;
}

bool genReportsStorageAssociation::getRestoreEnabled(const RptGetClients_t& row, htmlMarkup& cell) {
    cell = enabledCell(row, row.o_rstEnabled);
    return true;
}

bool genReportsStorageAssociation::getAgingEnabled(const RptGetClients_t& row, htmlMarkup& cell) {
    cell = enabledCell(row, row.o_agingEnabled);
    return true;
}

bool genReportsStorageAssociation::getLastKnownOnlineTime(const RptGetClients_t& row, htmlMarkup& cell) {
    if (row.o_lastKnownOnlineTime == 0) {
        cell = htmlMarkup::text("");
        return true;
    }
    char buffer[rptvt::kTextBufSize];
    cell = htmlMarkup::text(getTimeStr(buffer, row.o_lastKnownOnlineTime));
    return true;
}

bool genReportsStorageAssociation::getJobPriority(const RptGetClients_t& row, htmlMarkup& cell) {
    cell = htmlMarkup::text(row.o_deleted == 1 ? locText(kNotAvailableId) : std::to_string(row.o_priority));
    return true;
}

bool genReportsStorageAssociation::getYvdEvMgrCPort(const RptGetClients_t& row, htmlMarkup& cell) {
    cell = htmlMarkup::text(std::to_string(row.o_yvdPort) + "/" + std::to_string(row.o_evMgrcPort));
    return true;
}

// The sub-title of a full-width row in HTML (nothing in delimited text).
htmlMarkup genReportsStorageAssociation::rowSubtitle(uint32_t captionId) {
    if (isTextCode()) return htmlMarkup::text("");
    char buffer[rptvt::kTextBufSize];
    getSubtitledStr(buffer, captionId, false, false);
    return htmlMarkup::raw(buffer, "");
}

// Not virtual: no row (the not-available field in text).  A machine the
// report's user may not see is left out.  A read error keeps the names read
// and is a lookup error of the report.
bool genReportsStorageAssociation::getVMList(const RptGetClients_t& row, htmlMarkup& cell) {
    static const char* const fn = "genReportsStorageAssociation::getVMList";
    if (row.o_isVirtual == 0) return false;
    cell = rowSubtitle(0x3D0005EC);
    RptGetPmVmByClientId rec(nullptr);
    RptGetPmVmByClientId_t* vm = rec.getDataPtr();
    int rc = rec.setValues(row.o_id, row.o_isVirtual);
    int names = 0;
    if (rc == 0) {
        rc = yvdbrow::forEachRow(rec, vm, [&] {
            if (!canSeeClient(vm->o_clientId, fn)) return;
            if (names++ > 0) cell.appendRaw(isTextCode() ? " " : "<BR>", " ");
            cell.appendText(vm->o_clientName);
        });
    }
    if (rc != 0) {
        noteLookupError("virtual machines", fn,
                        std::string("Error fetching info from APP_Client. Error [") + rec.getErrorStr(rc) + "]");
    }
    if (names == 0) cell.appendText(locText(kNoneId));
    return true;
}

bool genReportsStorageAssociation::getUserGroups(const RptGetClients_t& row, htmlMarkup& cell) {
    cell = rowSubtitle(0x3D00047F);
    if (row.o_userGroups) cell.appendText(row.o_userGroups);
    return true;
}

// The installed updates, read once per client (the line of every agent
// and subclient of a client repeats its fields in delimited text).
bool genReportsStorageAssociation::getPatch(const RptGetClients_t& row, htmlMarkup& cell) {
    if (statusHidesSoftware(row)) return false;
    cell = rowSubtitle(kPatchId);
    if (row.o_deleted == 1) {
        cell.appendText(locText(kNotAvailableId));
        return true;
    }
    htmlMarkup updates;
    installedUpdates(row.o_id, updates);
    if (updates.empty())
        cell.appendText(locText(kNoneId));
    else
        cell.append(updates);
    return true;
}

// The installed updates of a client: its update list as data.
void genReportsStorageAssociation::installedUpdates(int clientId, htmlMarkup& text) {
    GetPatches(static_cast<unsigned long>(clientId), 1001, text);
}
