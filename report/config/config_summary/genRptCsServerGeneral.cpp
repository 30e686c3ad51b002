// The configuration summary's management-server section: getHSInfo (title,
// the general block for members of the master user group, licence usage,
// the embedded schedule table, data interface pairs, alerts) and the
// general block itself (insertGeneralInfo: the counts sub-title, the 24
// cells of hcGeneral, then the detail blocks, operation windows and global
// filters).
//
// Every value of the database or a setting is data through the writer; the
// description's links are the report's own mark-up around escaped text.  A
// read that fails is a lookup error of the report (status 3): the section is
// still written as far as it could be read.
#include <cstdio>
#include <string>
#include <vector>

#include "CYVPatchesUpdateDBServer.h"
#include "Db/Cursor/rptGetHSUpgradeHist.h"
#include "Db/Cursor/rptGetMAClientIDACountInfo.h"
#include "Db/Proc/rptGetOSType.h"
#include "EvDebug.h"
#include "EvSecurityMgr.h"
#include "YVSimDb.h"
#include "YvAuditTrail.h"
#include "YvText.h"
#include "db/rptConfigRecords.h"
#include "genReportsStorageAssociation.h"
#include "genRptCsSectionHold.h"
#include "report/activity/schedule_list/genReportsSchedSum.h"
#include "report/config/summary_parts/summaryServerTexts.h"

namespace {

using SA = genReportsStorageAssociation;

const char* const kGeneralColour = "#CCFFCC";
// Stands in for a value that could not be had: a null cell in the text format, and an upgrade
// history whose read failed before it produced an entry.
const unsigned kNotAvailableId = 0x3D000171;
const unsigned kNoneId = 0x3D00EB07;  // "None"
const unsigned kLicenceSubtitleId = 0x3D00035D;  // "Licence usage"

// Texts of this section that the design leaves to the installation.
const unsigned kServerTitleId = 0x3D00EB00;        // "Management Server"
const unsigned kLicenceMissingId = 0x3D00EB06;     // "... not available in this build"
const unsigned kRuleNameCaptionId = 0x3D00EB01;    // "Rule Name"
const unsigned kGlobalFiltersTitleId = 0x3D00EB02; // "Global Filters"
const unsigned kFiltersCaptionId = 0x3D00EB03;     // "Filters"
const unsigned kContentIndexingId = 0x3D00EB04;    // "Content Indexing"


// One row of the general block: its caption, the line it starts (2 or more;
// 0 or 1 continues the line), the HTML columns of its value (100: the rest
// of the line), the value's alignment and its getter.
struct GeneralRow {
    // Besides naming the text to print, this id is what insertGeneralInfo compares to pick out the
    // patch and description cells, which are written differently from the rest.
    unsigned captionId;
    // Only the test for 2 or more matters when the block is written; the growing numbers 2 to 7
    // just make the layout readable in the table.
    unsigned line;
    // A caption takes one column itself, so with a width of 10 the value 100 becomes 9. The text
    // format ignores this and uses one field for each value.
    unsigned span;
    const char* align;
    // Called with a null row when the facts could not be read, so a getter must cope with that.
    // The returned pointer normally refers to m_cellText and has to be used before the next getter
    // runs. A null result means there is nothing to show.
    const char* (SA::*getter)(const RptGetOSType_t* row);
};

// The order here is the order of the output in both formats. In HTML the captions and spans of
// each line must add up to the table width of 10: the first line has five pairs of 1 + 1, the
// fifth has 1 + 3 + 1 + 5, and the last two have 1 + 9. A cell added or moved has to keep that
// sum.
const GeneralRow hcGeneral[] = {
    {0x3D0000DD, 1, 1, "LEFT", &SA::getHS},
    {0x3D0000E8, 0, 1, "LEFT", &SA::getHostName},
    {0x3D0000DE, 0, 1, "LEFT", &SA::getOS},
    {0x3D000109, 0, 1, "RIGHT", &SA::getHCId},
    {0x3D00010A, 0, 1, "LEFT", &SA::getIPAddress},
    {0x3D0000E1, 2, 1, "LEFT", &SA::getMailServer},
    {0x3D0000E2, 0, 1, "LEFT", &SA::getSenderAddress},
    {0x3D0000E7, 0, 1, "RIGHT", &SA::getMaxEvents},
    {0x3D000767, 0, 1, "RIGHT", &SA::getJobCompletionRate},
    {0x3D0008B0, 0, 1, "RIGHT", &SA::getRetention},
    {0x3D000377, 3, 1, "LEFT", &SA::getPreempCntrl},
    {0x3D000354, 0, 1, "LEFT", &SA::getActivityCntrl},
    {0x3D0008AE, 0, 1, "RIGHT", &SA::getJobNetworkRetry},
    {0x3D0008AF, 0, 1, "RIGHT", &SA::getJobAliveCheckInterval},
    {0x3D0000E0, 0, 1, "LEFT", &SA::getJobPrioPrecedence},
    {0x3D0008B1, 4, 1, "RIGHT", &SA::getDRFullBackups},
    {0x3D0000E3, 0, 1, "LEFT", &SA::getDRDestination},
    {0x3D000357, 0, 1, "LEFT", &SA::getDRUser},
    {0x3D000378, 0, 1, "LEFT", &SA::getDRPhase2},
    {0x3D0000D8, 0, 1, "LEFT", &SA::getVersion},
    {0x3D000416, 5, 3, "LEFT", &SA::getInstallDir},
    {0x3D000BC7, 0, 5, "LEFT", &SA::getUpgradeHistory},
    {0x3D0000DC, 6, 100, "LEFT", &SA::getPatch},
    {0x3D00009D, 7, 100, "LEFT", &SA::getDescription},
};

// This id and the next repeat entries of hcGeneral and must change together with them, or
// insertGeneralInfo would write those two cells through its ordinary branch.
const unsigned kPatchCaptionId = 0x3D0000DC;
const unsigned kDescriptionCaptionId = 0x3D00009D;

// The global-filter rows: label and filter index, twice per row (the last
// row has one pair).
struct FilterPair {
    unsigned labelId;
    // A negative index marks a place with no filter, where the label is not used and
    // insertGeneralInfo writes padding instead.
    int index;
};
// The caption over the agent family of a global-filter list.
constexpr uint32_t kFilterAgentCaptionId = 0x3D00EB0C;

const FilterPair kFilterRows[][2] = {
    {{0x3D00035A, 0}, {0x3D000BF8, 1}}, {{0x3D00035B, 2}, {0x3D00035C, 3}}, {{0x3D000516, 4}, {0x3D000517, 5}},
    {{0x3D000735, 6}, {kContentIndexingId, 7}}, {{0x3D000E2D, 8}, {0, -1}},
};

}  // namespace

// ---- the section ------------------------------------------------------------------

int genReportsStorageAssociation::getHSInfo() {
    static const char* const fn = "genReportsStorageAssociation::getHSInfo";
    const bool text = isReportText();
    const int width = 10;
    // Decides the return value at the end. The title, the licence notice and an empty schedule
    // table leave it false, so a section made of those alone reports no data.
    bool data = false;
    EvDebug log;

    if (text) startRow();
    insertTableTitle(kServerTitleId, width);
    if (text) startRow();

    if (optionOn(3)) {
        // Only a fetched membership row grants; a failed question denies and
        // ends the report with 3 (recorded by the test).
        rptLookupOutcome outcome = RPT_LOOKUP_FOUND;
        if (isUserInMasterGroup(&outcome)) {
            insertGeneralInfo(width);
            // The block counts as data even if its reads fail, because insertGeneralInfo still
            // writes its captions and cells.
            data = true;
        } else {
            log.debugLvl(3, "getHSInfo",
                         "User[%ld] doesn't have permissions to view general HS info(group to which user belongs to is "
                         "not having master previleges",
                         static_cast<long>(getUserId()));
        }
    }

    if (optionOn(4)) {
        // Licence usage has no section writer in this build: the sub-title
        // and a line that says so, for users who may see it; never data.
        EvVisibilityCheck visibility(getLocaleId());
        const bool allowed = visibility.hasEV(static_cast<long>(getUserId()), 1, 0);
        // A plain refusal has no error code and passes in silence. A check that failed also comes
        // back as not allowed, but is recorded as a lookup error; in neither case is the sub-title
        // written.
        if (!allowed && visibility.lastError() != 0) {
            noteLookupError("licence usage visibility", fn,
                            "Could not check the licence usage rights of user [" + std::to_string(getUserId()) +
                                "]. Error [" + std::to_string(visibility.lastError()) + "]");
        } else if (allowed) {
            if (text) startRow();
            insertSubtitleRow(kLicenceSubtitleId, width);
            const std::string line = locText(kLicenceMissingId);
            if (text) {
                insertData(line.c_str());
                endRow();
            } else {
                insertDataSpanningRow(line.c_str(), kGeneralColour, width, false, false);
            }
            log.debugLvl(3, fn, "Licence usage is not available in this build; the section shows a notice only.");
        }
    }

    if (optionOn(5)) {
        // The schedule table is shown with the schedules of the job's user
        // in it: without a row it leaves nothing, sub-title included, and
        // is no data of the section.
        SectionHold schedules(*this);
        // The hold has to exist before these writes, so that the row start and the sub-title can
        // be dropped together with the table if no schedule turns up.
        if (text) startRow();
        insertSubtitleRow(0x3D00035F, width);
        // A second report object for the same job writes the table. It has its own copy of the
        // options, and it borrows this report's output until takeOutputBack below.
        genReportsSchedSum guest(static_cast<unsigned long long>(getJobId()));
        lendOutputTo(guest, 7731);
        // The embedded schedule table always shows the job options of its
        // schedules: member 34 of the guest's copy is set to 1 when the job
        // has it.  This report's own options are not changed.
        CNMessageBase& guestOptions = guest.reportOptionForUpdate();
        if (guestOptions.has("option34")) guestOptions.setInt64("option34", 1);
        // The argument is evaluated first, so the guest writes its table while it still has the
        // output; takeOutputBack then returns the output to this report and passes on the result.
        // Nothing may be written through this report between the lending and this call.
        const int result = takeOutputBack(guest, guest.insertScheduleInfo(width, true));
        const bool rows = guest.scheduleRows() > 0;
        // Both conditions are needed: a successful run without schedules is not data, and neither
        // is a run that failed after writing some rows.
        if (result == GEN_REP_SUCCESS && rows) data = true;
        if (result == GEN_REP_DB_ERROR) markSectionDatabaseError();
        if (rows) tableShown(NotedTable::Schedules);
        // The held output is dropped only when the run succeeded with no rows. A failed run keeps
        // what was written, so with zero rows and a database error the sub-title still appears.
        const std::string held = schedules.finish(rows || result != GEN_REP_SUCCESS);
        if (!held.empty()) writeRaw(held);
    }

    if (optionOn(9)) {
        if (text) startRow();
        if (insertDataInterfacePairInfo(width)) data = true;
    }

    if (optionOn(11)) {
        if (text) startRow();
        if (insertAlerts(width) != 0) {
            data = true;
            tableShown(NotedTable::Alerts);
        }
    }

    endTable();
    return data ? GEN_REP_SUCCESS : GEN_REP_NO_DATA;
}

// Runs in fixed steps: counts, facts, general cells, detail blocks, operation windows, global
// filters. A failed read is noted and replaced by zeros, blanks or a substitute text, so later
// steps still run and the result is true in every case. The width is the number of HTML columns;
// the text format uses single fields.
bool genReportsStorageAssociation::insertGeneralInfo(int width) {
    static const char* const fn = "genReportsStorageAssociation::insertGeneralInfo";
    const bool text = isReportText();

    // 1. The counts sub-title.
    {
        RptGetMAClientIDACountInfo counts(nullptr);
        // The zeros are what the sub-title prints when the query gives no row or fails.
        int values[5] = {0, 0, 0, 0, 0};
        // If setting the parameters fails, the read is skipped and the same rc reaches the error
        // test below.
        int rc = counts.setValues(m_hiveCellId, rightsUserId(fn));
        if (rc == 0)
            rc = yvdbrow::readOneRow(counts, counts.getDataPtr(), [&] {
                // The values are copied out of the cursor's buffer while the row is current.
                const RptGetMAClientIDACountInfo_t& r = *counts.getDataPtr();
                values[0] = r.maCount;
                values[1] = r.clientCount;
                values[2] = r.idaCount;
                values[3] = r.subClientCount;
                values[4] = r.updCachesCount;
            });
        // DB_NO_DATA is not an error here: the counts simply stay at zero.
        if (rc != 0 && rc != DB_NO_DATA)
            noteLookupError("management-server counts", fn,
                            "Error fetching the counts of the domain. Error[" + std::string(counts.getErrorStr(rc)) +
                                "]");
        // Each number needs its own buffer, since all five texts must exist together when the
        // message is built. Their order has to match the placeholders of the message.
        char number[5][64];
        for (int i = 0; i < 5; ++i) getNumStr(number[i], values[i]);
        insertSubtitleRow(
            locTextArgs(0x3D000C09, {number[0], number[1], number[2], number[3], number[4]}).c_str(), width);
    }

    // 2. The management server's facts.
    RptGetOSType facts(nullptr);
    bool haveRow = false;
    {
        int rc = facts.setValues(m_hiveCellId);
        if (rc == 0) rc = yvdbrow::readOneRow(facts, facts.getDataPtr(), [&] { haveRow = true; });
        if (rc != 0 && rc != DB_NO_DATA)
            noteLookupError("management-server facts", fn,
                            "Error fetching info from RptGetOSType. Error[" + std::string(facts.getErrorStr(rc)) + "]");
    }
    // Points into the buffer of facts, so that object must stay alive until the last getter has
    // run. Null tells the getters that there is no row to read.
    const RptGetOSType_t* row = haveRow ? facts.getDataPtr() : nullptr;

    // 3. The general block.
    if (text) {
        // The text format puts all captions on one line and the values on the next, so both loops
        // must walk the same table in full to keep fields under their captions.
        for (const GeneralRow& g : hcGeneral) insertTableHeader(g.captionId, 1, 1);
        endRow();
    } else {
        startRow();
    }
    for (const GeneralRow& g : hcGeneral) {
        // The value is written before the next turn of the loop, because getters share m_cellText
        // and the next one overwrites it.
        const char* value = (this->*g.getter)(row);
        if (text) {
            // Every caption of the header line has its field.
            if (!value) {
                m_cellText = locText(kNotAvailableId);
                value = m_cellText.c_str();
            }
            insertData(value, kGeneralColour, "LEFT", 1, 1);
            continue;
        }
        // In HTML a null value drops the caption and the line break as well. That leaves no gap
        // for the description, which is the last entry and has a line to itself.
        if (!value) continue;
        // The first line was already opened before the loop, so its entry carries 1 and not 2.
        // Each later line closes the one before it, and the last is closed after the loop.
        if (g.line >= 2) {
            endRow();
            startRow();
        }
        insertTableHeader(g.captionId, 1, 1);
        const int span = g.span == 100 ? width - 1 : static_cast<int>(g.span);
        // Raw output is right only because getDescription has already escaped the text in this
        // format. Escaping it a second time would show the link tags as text.
        if (g.captionId == kDescriptionCaptionId) {
            // The escaped description with its links.
            insertData(htmlMarkup::raw(value), kGeneralColour, g.align, span, 1, false);
        } else if (g.captionId == kPatchCaptionId) {
            // Uses the marked-up text that getPatch left in m_patchText during the getter call
            // above; value holds just its plain form, which the text format prints. The style lets
            // a long list without blanks wrap inside the cell.
            insertData(m_patchText, kGeneralColour, g.align, span, 1, false, "word-break:break-all;");
        } else {
            insertData(value, kGeneralColour, g.align, span, 1);
        }
    }
    endRow();
    if (text) endRow();  // the blocks below are tables of other widths

    // 4. The detail blocks.
    insertTimeZoneInfo();
    insertJobProperties();
    insertFirewallInfo();

    // 5.-7. The operation windows of the domain.
    if (text) endRow();
    if (!text) startRow();
    insertTableHeader(0x3D0000DB, text ? 1 : width, 1);
    endRow();
    if (!text) startRow();
    // The four captions span 2 + 3 + 2 + 3 = 10 columns, and the value cells below use the same
    // spans.
    insertTableHeader(kRuleNameCaptionId, text ? 1 : 2, 1);
    insertTableHeader(0x3D0000A1, text ? 1 : 3, 1);
    insertTableHeader(0x3D000212, text ? 1 : 2, 1);
    insertTableHeader(0x3D000359, text ? 1 : 3, 1);
    endRow();
    std::string rules;
    // Fills rules with the windows in packed form and returns their number; forEachOperationWindow
    // takes the string apart again into four fields for each rule.
    const int count = getOperationWindow(rules, 0, 0);
    if (count > 0) {
        static const int spans[4] = {2, 3, 2, 3};
        forEachOperationWindow(rules, [&](const std::string& name, const std::string& operations,
                                          const std::string& days, const std::string& intervals) {
            if (!text) startRow();
            const std::string* fields[4] = {&name, &operations, &days, &intervals};
            for (int f = 0; f < 4; ++f) {
                // A copy, because the cut changes the string and the callback receives its fields
                // as const.
                std::string field = *fields[f];
                platform::utf8Cut(field, 4999);
                insertData(field.c_str(), kGeneralColour, "LEFT", text ? 1 : spans[f], 1);
            }
            endRow();
        });
    } else {
        // No rule: the none text, once across the line in HTML (and in the
        // format code 6), else under each of the four captions.
        if (!text) startRow();
        if (!text || getFormat() == 6) {
            insertMsgData(kNoneId, kGeneralColour, "LEFT", width, 1);
        } else {
            for (int f = 0; f < 4; ++f) insertMsgData(kNoneId, kGeneralColour, "LEFT", 1, 1);
        }
        endRow();
    }

    // 8.-9. The global filters.
    if (text) endRow();
    if (!text) startRow();
    insertTableHeader(kGlobalFiltersTitleId, text ? 1 : width, 1);
    endRow();
    if (!text) startRow();
    // Two groups of agent family and filters stand side by side, 1 + 4 and 1 + 4 columns, to match
    // the two pairs in each row of kFilterRows.
    insertTableHeader(kFilterAgentCaptionId, 1, 1);
    insertTableHeader(kFiltersCaptionId, text ? 1 : 4, 1);
    insertTableHeader(kFilterAgentCaptionId, 1, 1);
    insertTableHeader(kFiltersCaptionId, text ? 1 : 4, 1);
    endRow();
    for (const auto& pairs : kFilterRows) {
        if (!text) startRow();
        for (const FilterPair& p : pairs) {
            // Tested before anything is written, since the padding entry has no label to look up.
            if (p.index < 0) {
                // The last row has one pair: its line keeps the table's
                // width (an empty cell, two empty fields).
                if (text)
                    writeRaw(std::string(getTextDelim()) + getTextDelim());
                else
                    insertData("", kGeneralColour, "LEFT", 5, 1);
                continue;
            }
            insertMsgData(p.labelId, kGeneralColour, "LEFT", 1, 1);
            insertData(globalFilterText(p.index), kGeneralColour, "LEFT", text ? 1 : 4, 1, false);
        }
        endRow();
    }
    return true;
}



// ---- the cells of the general block ---------------------------------------------------

bool genReportsStorageAssociation::readServerParam(const char* constant, bool number, std::string& text,
                                                   long long& value, bool silent) {
    static const char* const fn = "genReportsStorageAssociation::readServerParam";
    const char* name = summarytexts::globalParamName(constant);
    // A constant that globalParamName does not know skips the read and keeps this code, so it is
    // handled just like a parameter that has no value.
    int rc = DB_NO_DATA;
    if (name) {
        // Only one of the two outputs is meant for the caller: value for a number, text otherwise.
        // Numbers are asked for in the range from 0 to the largest signed 64-bit value.
        rc = number ? rptcfg::getGlobalParamNumber(name, 0, 0x7FFFFFFFFFFFFFFFLL, value)
                    : rptcfg::getGlobalParamValue(name, text);
    }
    if (rc == 0) return true;
    // A missing or invalid parameter does not change the status of the report; other codes do. The
    // silent flag suppresses only the log line for the first kind, never the lookup error.
    if (rc != DB_NO_DATA && rc != rptcfg::kGlobalParamInvalid) {
        noteLookupError("global parameters", fn,
                        std::string("Error reading the global parameter [") + constant + "]. Error[" +
                            std::to_string(rc) + "]");
    } else if (!silent) {
        EvDebug log;
        log.error("insertGeneralInfo", "Failed to get %s", constant);
    }
    return false;
}

// Like the getters below, it stores the text in m_cellText so that the returned pointer outlives
// the call, and gives an empty text when there is no row.
const char* genReportsStorageAssociation::getHS(const RptGetOSType_t* row) {
    m_cellText = row ? displayNameOr(row->displayName, row->name) : std::string();
    return m_cellText.c_str();
}
const char* genReportsStorageAssociation::getHostName(const RptGetOSType_t* row) {
    return setCellText(row ? row->hostName : "");
}
const char* genReportsStorageAssociation::getIPAddress(const RptGetOSType_t* row) {
    return setCellText(row ? row->ipAddress : "");
}
const char* genReportsStorageAssociation::getMailServer(const RptGetOSType_t* row) {
    return setCellText(row ? row->smtpServer : "");
}
const char* genReportsStorageAssociation::getDRUser(const RptGetOSType_t* row) {
    return setCellText(row ? row->ERUser : "");
}
const char* genReportsStorageAssociation::getDRPhase2(const RptGetOSType_t* row) {
    return setCellText(row ? row->DRPolicy : "");
}
const char* genReportsStorageAssociation::getInstallDir(const RptGetOSType_t* row) {
    return setCellText(row ? row->installDir : "");
}
const char* genReportsStorageAssociation::getHCId(const RptGetOSType_t* row) {
    m_cellText = row ? summarytexts::domainIdText(row->hivecellId) : std::string();
    return m_cellText.c_str();
}

const char* genReportsStorageAssociation::getOS(const RptGetOSType_t* row) {
    static const char* const fn = "genReportsStorageAssociation::getOS";
    // Client 2 is the management server's own client.
    YVSimDb inventory;
    std::string name, version, type, platform;
    const int rc = inventory.getOSInfoInClientProp(2, name, version, type, platform, nullptr);
    if (rc == 0) {
        m_osName = name;
        m_osPlatform = platform;
    } else {
        // Cleared so that a name from an earlier call cannot appear as the current one. The name
        // passed from the row is still available to osText.
        m_osName.clear();
        if (rc != DB_NO_DATA)
            noteLookupError("operating system of a client", fn,
                            "Could not read the operating system of client [2]. Error[" + std::to_string(rc) + "]");
    }
    m_cellText = summarytexts::osText(m_osName, version, m_osPlatform, row ? row->simOSName : "");
    return m_cellText.c_str();
}

const char* genReportsStorageAssociation::getSenderAddress(const RptGetOSType_t*) {
    long long unused = 0;
    m_cellText.clear();
    // Cleared again on failure, so that the cell is blank whatever the read may have left in it.
    if (!readServerParam("YV_ALERT_SENDERS_ADDRESS", false, m_cellText, unused)) m_cellText.clear();
    return m_cellText.c_str();
}

// Shared by the numeric cells. A parameter that cannot be read prints as 0. The division drops the
// remainder: with a divisor of 60, a stored 1200 prints as 20 and a stored 90 as 1.
const char* genReportsStorageAssociation::serverNumberParam(const char* constant, long long divisor) {
    std::string unusedText;
    long long value = 0;
    if (!readServerParam(constant, true, unusedText, value)) value = 0;
    char buffer[1024];
    m_cellText = getNumStr(buffer, value / divisor);
    return m_cellText.c_str();
}

const char* genReportsStorageAssociation::getMaxEvents(const RptGetOSType_t*) {
    return serverNumberParam("MAX_EVENTS_PARAM", 1);
}
const char* genReportsStorageAssociation::getJobNetworkRetry(const RptGetOSType_t*) {
    return serverNumberParam("JMNETWORKRETRYPERIOD", 60);
}
const char* genReportsStorageAssociation::getJobAliveCheckInterval(const RptGetOSType_t*) {
    return serverNumberParam("JOB_ALIVE_INTERVAL_PARAM", 60);
}
const char* genReportsStorageAssociation::getDRFullBackups(const RptGetOSType_t*) {
    return serverNumberParam("DR_NUM_FULL_BACKUPS", 1);
}

const char* genReportsStorageAssociation::getRetention(const RptGetOSType_t*) {
    static const char* const fn = "genReportsStorageAssociation::getRetention";
    int days = 0;
    const int rc = getAuditTrailRetention(1, days);
    if (rc != 0) {
        // The cell shows 0 for a missing setting as well as for a failed read; only the failed
        // read is noted as a lookup error, the missing one goes to the log.
        days = 0;
        if (rc != DB_NO_DATA) {
            noteLookupError("audit-trail retention", fn,
                            "Failed to get Audit Trail retention time. Error[" + std::to_string(rc) + "]");
        } else {
            EvDebug log;
            log.error("getRetention", "Failed to get Audit Trail retention time");
        }
    }
    char buffer[1024];
    m_cellText = getNumStr(buffer, days);
    return m_cellText.c_str();
}

const char* genReportsStorageAssociation::getJobPrioPrecedence(const RptGetOSType_t*) {
    std::string unusedText;
    long long value = 0;
    // An unreadable setting gives a blank cell, because the choice below would otherwise present
    // the 0 as a real answer.
    if (!readServerParam("JOB_PRIORITY_PRECEDENCE_PARAM", true, unusedText, value)) {
        m_cellText.clear();
        return m_cellText.c_str();
    }
    // Only the value 1 selects the first text; any other value that was read, 0 included, selects
    // the second.
    m_cellText = locText(value == 1 ? 0x3D000088 : 0x3D000089);
    return m_cellText.c_str();
}

const char* genReportsStorageAssociation::getDRDestination(const RptGetOSType_t*) {
    long long unused = 0;
    m_cellText.clear();
    if (!readServerParam("DR_DUMP_LOCATION_PARAM", false, m_cellText, unused)) m_cellText.clear();
    return m_cellText.c_str();
}

const char* genReportsStorageAssociation::getPreempCntrl(const RptGetOSType_t*) {
    const char* const constants[3] = {"RM_RESTORE_INTERRUPT_OTHER_JOBS", "RM_BACKUP_INTERRUPT_BACKUP",
                                      "RM_OTHER_JOBS_INTERRUPT_AUXCOPY"};
    // Three states are kept apart: -1 for a setting that could not be read, 0 for off and 1 for
    // on. preemptionMessageIds receives all three and chooses the messages.
    int values[3] = {-1, -1, -1};
    for (int i = 0; i < 3; ++i) {
        std::string unusedText;
        long long value = 0;
        // The last argument keeps missing settings out of the log, as the -1 already stands for
        // them. A stored number other than 1 counts as 0.
        if (readServerParam(constants[i], true, unusedText, value, true)) values[i] = value == 1 ? 1 : 0;
    }
    m_cellText.clear();
    for (unsigned id : summarytexts::preemptionMessageIds(values[0], values[1], values[2])) {
        if (!m_cellText.empty()) m_cellText += ", ";
        m_cellText += locText(id);
    }
    return m_cellText.c_str();
}

const char* genReportsStorageAssociation::getActivityCntrl(const RptGetOSType_t* row) {
    m_cellText.clear();
    if (!row) return m_cellText.c_str();
    for (unsigned id : summarytexts::activityControlMessageIds(row->isAllEnabled, row->isBkpEnabled,
                                                               row->isRstEnabled, row->isPruneEnabled,
                                                               row->isAuxCopyEnabled, row->isSchedEnabled,
                                                               row->isOfflineCIEnabled)) {
        if (!m_cellText.empty()) m_cellText += ", ";
        m_cellText += locText(id);
    }
    // The joined list is limited to 1023 after all messages are added, so a long one loses its
    // end.
    platform::utf8Cut(m_cellText, 1023);
    return m_cellText.c_str();
}

const char* genReportsStorageAssociation::getVersion(const RptGetOSType_t* row) {
    m_cellText = row ? summarytexts::versionText(row->release, row->buildId) : std::string();
    return m_cellText.c_str();
}

const char* genReportsStorageAssociation::getUpgradeHistory(const RptGetOSType_t*) {
    static const char* const fn = "genReportsStorageAssociation::getUpgradeHistory";
    RptGetHSUpgradeHist history(nullptr);
    std::string value;
    bool first = true;
    int rc = history.setValues();
    if (rc == 0)
        rc = yvdbrow::forEachRow(history, history.getDataPtr(), [&] {
            const RptGetHSUpgradeHist_t& r = *history.getDataPtr();
            // A separator goes before each entry except the first, so two upgrades read as
            // "version date; version date".
            if (!first) value += "; ";
            first = false;
            value += summarytexts::upgradeEntryVersion(r.releaseId, r.release, r.buildId);
            char date[1024];
            value += " ";
            value += getDate(static_cast<long>(r.installTime), date);
        });
    if (rc != 0) {
        // What was read stays; the read error ends the report with 3.
        noteLookupError("management-server upgrade history", fn,
                        "genReportsStorageAssociation: Error fetching HS upgrade history . Error[" +
                            std::string(history.getErrorStr(rc)) + "]");
        // Used only when the read failed before the first entry. A history that was read without
        // error but has no rows leaves the cell empty.
        if (value.empty()) value = locText(kNotAvailableId);
    }
    m_cellText = value;
    return m_cellText.c_str();
}

const char* genReportsStorageAssociation::getJobCompletionRate(const RptGetOSType_t*) {
    std::string value;
    getJobsAndThroughputText({1, 2, 0, 0, 0, 0, 0, 0}, 2, "genReportsStorageAssociation", value);
    m_cellText = value;
    return m_cellText.c_str();
}

const char* genReportsStorageAssociation::getPatch(const RptGetOSType_t*) {
    GetPatches(2, 1000, m_patchText);
    // The fallback is built as markup too, so both the HTML branch and the plain copy below can
    // use it without a special case.
    if (m_patchText.empty()) m_patchText = htmlMarkup::text(locText(kNoneId));
    m_cellText = m_patchText.plain();
    return m_cellText.c_str();
}

const char* genReportsStorageAssociation::getDescription(const RptGetOSType_t* row) {
    const std::string description = row ? row->description : "";
    // Null, rather than an empty text, makes insertGeneralInfo leave out the whole HTML line and
    // print the not-available text in the text format.
    if (description.empty()) return nullptr;
    if (isReportText()) {
        m_cellText = description;
    } else {
        // Escaping must come before the links are added; in the other order the tags of the links
        // would be escaped too. The text format keeps the description as it is stored, without
        // links.
        m_cellText = htmlText(description);
        getHyperLinkedDescription(m_cellText);
    }
    return m_cellText.c_str();
}
