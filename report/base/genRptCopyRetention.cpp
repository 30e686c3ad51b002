// genReportBase: the retention rules of storage-policy copies as one text
// (RptGetCopyRetention).
#include <string>

#include "AMAgingRuleExtended.h"
#include "DBtable.h"
#include "EvDebug.h"
#include "Db/Proc/RptGetCopyRetention.h"
#include "genReportBase.h"
#include "rptValueText.h"

namespace {

// Builds one retention text from the rows of the RptGetCopyRetention procedure. getCopyRetention
// writes a copy's general items (time zone, calendar, flag texts, basic retention) at the copy's
// first row and adds an item for each row that carries an extended rule. A copy id of 0 gives a
// list of named copies, another id the items of that copy alone. The same row struct is read after
// every fetch, so what is needed after the loop is kept in locals.
uint32_t timeZoneText(int kind) {
    if (kind == 1) return 0x3D0009E5;
    if (kind == 2) return 0x3D0009E6;
    return 0x3D0009E4;
}

}  // namespace

// Returns 0 at the end of the data and also for a refused id, otherwise the database code. The
// result is appended to the caller's text, except in delimited text, which starts empty; rows read
// before an error are still delivered.
int genReportBase::getCopyRetention(std::string& text, unsigned long long clientId, unsigned long long appTypeId,
                                    unsigned long long instanceId, unsigned long long backupSetId,
                                    unsigned long long subClientId, unsigned long long copyId) {
    const bool plain = isTextCode();
    if (plain) text.clear();
    // Every copy of a subclient's policy is an item of the list ("#" in
    // delimited text, so that the copies do not run together).
    const std::string mark = plain && copyId != 0 ? std::string() : std::string(m_listMark ? m_listMark : "");
    const std::string separator = copyId != 0 ? std::string(m_listMark ? m_listMark : "") : std::string(", ");
    // detailData gets the finished message, so inserted values such as a calendar name pass
    // through it together with the wording.
    auto word = [&](uint32_t id, std::initializer_list<std::string> args = {}) {
        return detailData(args.size() ? locTextArgs(id, args) : locText(id));
    };

    // The ids are cast to int below: 4294967298 would arrive as 2 and select the rules of another
    // object.
    for (unsigned long long id : {clientId, appTypeId, instanceId, backupSetId, subClientId, copyId}) {
        if (id > 0x7FFFFFFFULL) {
            EvDebug log;
            log.error("genReportBase::getCopyRetention", "Refused the id [%llu]: the procedure takes 32-bit ids.", id);
            return 0;
        }
    }
    RptGetCopyRetention rec(nullptr);
    RptGetCopyRetention_t* row = rec.getDataPtr();
    int rc = rec.setValues(static_cast<int>(clientId), static_cast<int>(appTypeId), static_cast<int>(instanceId),
                           static_cast<int>(backupSetId), static_cast<int>(subClientId), static_cast<int>(copyId));
    std::string body;
    int lastCopy = 0;
    int rowsOfCopy = 0;
    int extendedRules = 0;
    int lastFlags = 0;
    int rows = 0;
    int count = 0;
    // A failed setValues skips the fetching, and the loop ends only on a code other than 0, so rc
    // tells the end of the data from an error.
    while (rc == 0 && (rc = rec.getNextRow(row, &count)) == 0) {
        ++rows;
        lastFlags = row->o_flags;
        // This relies on the rows of a copy coming together: ids 5, 7, 5 would write the general
        // items of copy 5 twice.
        if (row->o_copyId != lastCopy) {
            lastCopy = row->o_copyId;
            rowsOfCopy = 0;
        }
        if (rowsOfCopy == 0) {
            // Under the copy's name its items follow the name's colon
            // ("Primary: Time zone ..., 30 days"); a copy's own list starts
            // each item with the list mark.
            if (copyId == 0) {
                getBulletString(body, detailData(row->o_copyName).c_str(), mark.c_str());
                body += word(timeZoneText(row->o_TimeZoneType));
            } else {
                if (!plain) body += " ";
                body += separator + word(timeZoneText(row->o_TimeZoneType));
            }
            // A copy without a calendar has no calendar item (an empty
            // "Calendar:" tells the reader nothing).
            if (row->o_calendarName[0] != '\0') body += separator + word(0x3D000D80, {row->o_calendarName});
            static const struct {
                int flag;
                uint32_t id;
            } kFlagTexts[] = {{0x08, 0x3D000503}, {0x10, 0x3D0009E7}, {0x20, 0x3D0009E8}, {0x40, 0x3D0009E9}};
            // The bits are independent and add their items in table order: 0x18 gives 0x3D000503,
            // then 0x3D0009E7.
            for (const auto& f : kFlagTexts)
                if (row->o_flags & f.flag) body += separator + word(f.id);
            body += separator;
            const int days = row->o_retentionDays;
            const int cycles = row->o_retentionCycles;
            // The first match decides: bit 0x04, then a job count, then the days and cycles. Bit
            // 0x80 with 0 jobs falls through to the days and cycles.
            if (row->o_flags & 0x04) {
                body += word(0x3D0004A5);
            } else if ((row->o_flags & 0x80) && row->o_retentionJobs > 0) {
                body += word(0x3D000B4C, {std::to_string(row->o_retentionJobs)});
            } else if (days == 0 && cycles == 0) {
                body += word(0x3D0004A6);
            } else {
                // A -1 in either value replaces both numbers by one text: 30 days with -1 cycles
                // gives 0x3D00018F, 30 with 2 shows both.
                body += days == -1 || cycles == -1 ? word(0x3D00018F)
                                                   : word(0x3D0003FF, {std::to_string(days), std::to_string(cycles)});
                // The archiver's retention follows after a comma when there is one.
                if (row->o_archiverRetDays == -1)
                    body += ", " + word(0x3D000638);
                else if (row->o_archiverRetDays > 0)
                    body += ", " + word(0x3D000637, {std::to_string(row->o_archiverRetDays)});
            }
        }
        ++rowsOfCopy;
        // The row was counted before this, so the next row of the copy does not repeat the general
        // items.
        if (row->o_extRuleId <= 0) continue;
        ++extendedRules;
        body += separator;
        if (row->o_flags & 0x03) {
            const int rule = row->o_extRuleId;
            // Each start ends in "; " because the rule's name follows. The weekday wins over the
            // day of the month when both bits are set.
            if (rule & 0x80000) body += word(0x3D000C3F, {row->o_dayStart}) + "; ";
            if (rule & 0x04) {
                char weekday[rptvt::kTextBufSize];
                weekday[0] = '\0';
                getWeek(weekday, row->o_weekStart);
                body += word(0x3D000400, {weekday}) + "; ";
            } else if (rule & 0x08) {
                body += word(0x3D000401, {std::to_string(row->o_monthStart)}) + "; ";
            }
        }
        std::string ruleName;
        // The hours are a number of the row, so this name is formatted here: 6 gives "Retain One
        // Full Every 6 Hour(s)".
        if (row->o_extRuleId & 0x40000)
            ruleName = rptvt::formatText("Retain One Full Every %d Hour(s)", row->o_EveryXHours);
        else
            AMAgingRuleExtended::getRuleNameForGUI(row->o_extRuleId, ruleName);
        // The name is cut before detailData, so that the cut cannot fall into anything added
        // there.
        body += detailData(ruleName.substr(0, rptvt::utf8Prefix(ruleName, rptvt::kTextBufSize - 1))) + " ";
        body += row->o_extDays > 0 ? word(0x3D000623, {std::to_string(row->o_extDays)}) : word(0x3D000624);
        if (row->o_GraceDays > 0) body += "; " + word(0x3D0009E3, {std::to_string(row->o_GraceDays)});
    }
    // Written once for the whole text, from the flags of the last row read; bit 0x01 wins over
    // 0x02.
    if (extendedRules > 0) {
        if (lastFlags & 0x01)
            body += separator + word(0x3D000403);
        else if (lastFlags & 0x02)
            body += separator + word(0x3D000404);
    }
    // No row read: nothing at all, so that the callers' empty test holds in
    // every format.
    if (rows > 0) text += startList(false) + body + endList(false);
    if (rc == DB_NO_DATA) return 0;
    noteLookupError("copy retention", "genReportBase::getCopyRetention",
                    rptvt::formatText("Error fetching copy list for [copy:%ld]. Error[%s]", static_cast<long>(copyId),
                                      rec.getErrorStr(rc)));
    return rc;
}
