// The reference copy columns of the backup job summary: the browse-filter
// criteria of a reference copy job and the statistics of its source
// subclients, rebuilt from the messages the job row carries, as full-width
// rows under the job (HTML), fields (delimited text) and XML fields.
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "ApplicationId.h"
#include "CNMessageBase.h"
#include "EvDebug.h"
#include "YVClient.h"
#include "YvPortability.h"
#include "YvTime.h"
#include "genReportsBackupHistory.h"
#include "rptValueText.h"

namespace {

const char* const kWhite = "#FFFFFF";
const char* const kHeaderColour = "#CCCCCC";
constexpr uint32_t kCriteriaTitle = 0x3D000C70;
constexpr uint32_t kAssociationTitle = 0x3D000C71;
constexpr uint32_t kStartLabel = 0x3D000CA8;
constexpr uint32_t kEndLabel = 0x3D000CA9;
constexpr uint32_t kZoneLabel = 0x3D0000C8;
constexpr uint32_t kMessageLabel = 0x3D000943;
// Goes in front of the column text in rebuild. The XML methods at the end of the file hand their
// columns to unserialize without it.
const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>";

// Field codes whose values are UNIX times.
bool isTimeField(long long code) {
    // Decides whether a condition's value may be turned into a date in getReferenceCopyCriteria. A
    // code that is not listed, such as 10 or 15, keeps its value as text even when that value is a
    // whole number.
    switch (code) {
        case 1:
        case 11:
        case 12:
        case 13:
        case 14:
        case 18:
        case 19:
        case 48: return true;
        default: return false;
    }
}

// The value texts of a condition joined by ", ".
std::string joinedValues(const std::vector<std::string>& values) {
    // Each value leaves a ", " behind it, so the last two characters are cut at the end: "a" and
    // "b" give "a, b, " and then "a, b". An empty list gives an empty text.
    std::string text;
    for (const std::string& v : values) text += v + ", ";
    if (text.size() > 2) text.resize(text.size() - 2);
    return text;
}

const char* statusColour(long long status) {
    // The status is the index, so the order of the colours matters. Status 2 gives #FF3366;
    // statuses 0 and 7 are white, as is any status outside 0 to 9.
    static const char* const colours[] = {"#FFFFFF", "#66ABDD", "#FF3366", "#CC99FF", "#CCFFCC",
                                          "#00FFCC", "#FFCC99", "#FFFFFF", "#FF9999", "#CC9999"};
    return status >= 0 && status <= 9 ? colours[status] : kWhite;
}

// The message of a row column, or false when the column is absent or does
// not unserialise.
bool rebuild(const char* column, const char* className, CNMessageBase& message) {
    // The assignment drops whatever the caller's message held and gives it the class to read. The
    // column must not be null, because it is appended to a std::string; startRefCopySection tests
    // for null and empty before it calls this.
    message = CNMessageBase(className);
    return message.unserialize(std::string(kDeclaration) + column) == 0;
}

}  // namespace

// The text ids of codes 0 to 49 fill 0x3D000CA2 to 0x3D000CD3 without a gap, but not in the order
// of the codes, hence the separate runs and single cases. Code 20 is the third of the run from 18
// and gives 0x3D000CBB + 2 = 0x3D000CBD; code 47 gives 0x3D000CB8. Any other code gives -1, which
// callers must test before they cast the result to an unsigned text id.
int mapFieldToText(long long field) {
    if (field >= 0 && field <= 17) return 0x3D000CA2 + static_cast<int>(field);
    if (field >= 18 && field <= 28) return 0x3D000CBB + static_cast<int>(field - 18);
    if (field == 29) return 0x3D000CB6;
    if (field == 30) return 0x3D000CB5;
    if (field >= 31 && field <= 43) return 0x3D000CC6 + static_cast<int>(field - 31);
    if (field == 44) return 0x3D000CB4;
    if (field == 45) return 0x3D000CBA;
    if (field >= 46 && field <= 48) return 0x3D000CB7 + static_cast<int>(field - 46);
    if (field == 49) return 0x3D000CD3;
    return -1;
}

// Fourteen operators with consecutive texts, 0x3D000CD5 to 0x3D000CE2. For any other code -1 tells
// the caller to leave the operator out.
int mapOperatorToText(long long op) { return op >= 0 && op <= 13 ? 0x3D000CD5 + static_cast<int>(op) : -1; }

int mapDataunitsToText(long long unit) { return unit >= 0 && unit <= 2 ? 0x3D000CE4 + static_cast<int>(unit) : -1; }

// Delimited text and format 13 get no rows under the job. Text still receives its field, while
// startRefCopySection drops the section altogether for format 13.
bool genReportsBackupHistory::fullWidthRowsWritten() const { return !isReportText() && getFormat() != 13; }

// Opens a row across all m_columnCount columns and puts the title in it. The row stays open for
// the table that follows, so the caller has to end it with insertSpanningRowEnd.
void genReportsBackupHistory::startFullWidthRow(uint32_t titleId) {
    insertSpanningRowStart("", kWhite, m_columnCount);
    writeRaw(subtitle(titleId, false, false).html());
}

std::string genReportsBackupHistory::criteriaTimeText(long long time, bool zoneGiven) {
    // With a time zone given, the time is formatted for the report's locale, or for US English
    // (1033) when m_lcid is 0. Otherwise GetLocYvTimeBig formats it, and the result becomes a
    // std::string before the local buffer goes out of scope.
    if (zoneGiven) return YvTimeText(time, m_lcid ? m_lcid : 1033);
    char buffer[rptvt::kTextBufSize];
    return GetLocYvTimeBig(time, buffer);
}

// The common gate of both sections. When it returns false nothing has been written, so the callers
// can return an empty cell at once; when it returns true the message is filled and the output is
// either delimited text or full-width rows.
bool genReportsBackupHistory::startRefCopySection(const char* column, const char* className, CNMessageBase& message) {
    if (!column || !*column || !columnSwitch(34)) return false;
    if (!rebuild(column, className, message)) return false;
    if (!isReportText() && !fullWidthRowsWritten()) return false;
    // m_resultText is a member that both sections append to. Without this, the text of an earlier
    // job or section would show up again in this field.
    m_resultText.clear();
    return true;
}

// Delivers its result in two ways: delimited text is gathered in m_resultText and returned as the
// cell, while HTML rows are written directly and the returned cell is empty.
RptCell genReportsBackupHistory::getReferenceCopyCriteria(const RptBkpHistoryInfo_t& row, const char*) {
    CNMessageBase contents;
    if (!startRefCopySection(row.o_referenceCopyCriteria, "databrowse::ReferenceCopyContents", contents))
        return noneCell();
    const bool text = isReportText();
    const std::vector<CNMessageBase>& criteria = contents.getList("criteria");
    // Label and value rows of the zone and the times; the table is opened
    // by the first row written, so that no row stands outside a table.
    bool tableOpen = false;
    auto openTable = [&] {
        if (tableOpen) return;
        tableOpen = true;
        startTable();
        insertMsgData(0x3D000070, kHeaderColour, "LEFT", 1, 1);
        insertMsgData(0x3D0009B9, kHeaderColour, "LEFT", 1, 1);
        endRow();
    };
    auto labelRow = [&](uint32_t label, const std::string& value) {
        if (text) {
            m_resultText += locText(label) + " " + " [" + value + "] ";
            return;
        }
        openTable();
        startRow(nullptr);
        insertMsgData(label, "", "LEFT", 1, 1);
        insertData(value.c_str(), "", "LEFT", 1, 1, false, false, nullptr);
        endRow();
    };
    if (!text) {
        startFullWidthRow(kCriteriaTitle);
        // The condition rows further down do not call openTable themselves, so with criteria
        // present the table has to be open by now. Without criteria it opens only if a zone or
        // time row is written, and the title may stand alone.
        if (!criteria.empty()) openTable();
    }
    bool zoneGiven = false;
    const CNMessageBase& zone = contents.getObject("timeZone");
    if (contents.has("timeZone") && zone.has("timeZoneName")) {
        // The id is cut to 32 bits before the sign test, so 4294967295 counts as -1. A zone with a
        // negative id still gets its label row, but the times are then formatted as if no zone
        // were given.
        zoneGiven = static_cast<int32_t>(zone.getInt64("timeZoneId")) >= 0;
        labelRow(kZoneLabel, zone.getString("timeZoneName"));
    }
    const struct {
        const char* field;
        uint32_t label;
    } times[] = {{"fromTime", kStartLabel}, {"toTime", kEndLabel}};
    for (const auto& t : times) {
        const long long time = contents.getInt64(t.field);
        // A time whose low 32 bits are zero counts as not set and gets no row. The value passed on
        // for formatting is the full 64-bit one.
        if (contents.has(t.field) && static_cast<int32_t>(time) != 0)
            labelRow(t.label, criteriaTimeText(time, zoneGiven));
    }
    for (const CNMessageBase& criterion : criteria) {
        for (const CNMessageBase& condition : criterion.getList("conditions")) {
            const long long field = condition.getInt64("field");
            const int fieldId = mapFieldToText(field);
            // Code 0 is a real operator and a real unit, so a missing field has to be told apart
            // with has() and set to -1. Reading it as 0 would show the first operator or unit text
            // for a condition that has none.
            const int opId = condition.has("dataOperator") ? mapOperatorToText(condition.getInt64("dataOperator")) : -1;
            const int unitId = condition.has("dataUnit") ? mapDataunitsToText(condition.getInt64("dataUnit")) : -1;
            std::string value = joinedValues(condition.getStringList("values"));
            if (text) {
                // An unknown field or operator is left out, but the brackets are written for each
                // condition, even around an empty value.
                if (fieldId != -1) m_resultText += locText(static_cast<uint32_t>(fieldId)) + " ";
                if (opId != -1) m_resultText += locText(static_cast<uint32_t>(opId)) + " ";
                m_resultText += " [" + value + "] ";
                continue;
            }
            // A time criterion holding a whole positive number is shown as a
            // date; anything else stays the text it is.
            long long time = 0;
            // The lower bound of 1 keeps a value of 0 as the text "0". Several values joined as
            // "1700000000, 1700086400" are no whole number either, so they stay text too.
            if (isTimeField(field) && platform::parseDecimal(value, 1, std::numeric_limits<long long>::max(), time))
                value = criteriaTimeText(time, zoneGiven);
            std::string cell;
            // The second cell reads operator, value, unit. With a value of 10 and neither operator
            // nor unit it is just "10".
            if (opId != -1) cell = locText(static_cast<uint32_t>(opId)) + " ";
            cell += value;
            if (unitId != -1) cell += " " + locText(static_cast<uint32_t>(unitId));
            startRow(kWhite);
            // A field without a text keeps its (empty) cell: every row has two.
            if (fieldId != -1)
                insertMsgData(static_cast<uint32_t>(fieldId), kWhite, "LEFT", 1, 1);
            else
                insertData("", kWhite, "LEFT", 1, 1, false, false, nullptr);
            insertData(cell.c_str(), kWhite, "LEFT", 1, 1, false, false, nullptr);
            endRow();
        }
    }
    if (text) return textCell(m_resultText);
    // The table closes only if a row opened it, whereas the spanning row was started for all HTML
    // output and is ended in any case. The table has to close first because it lies inside that
    // row.
    if (tableOpen) endTable();
    insertSpanningRowEnd();
    return noneCell();
}

RptCell genReportsBackupHistory::getReferenceCopyAssociation(const RptBkpHistoryInfo_t& row, const char*) {
    CNMessageBase stats;
    if (!startRefCopySection(row.o_referenceCopyAssociation, "JobManager::RefCopyJobStats", stats)) return noneCell();
    const bool text = isReportText();
    const std::vector<CNMessageBase>& sources = stats.getList("sourceSubclients");
    char buffer[rptvt::kTextBufSize];
    // Unlike the criteria section, this one writes no title when there are no sources. The test
    // must stay the same as the one that closes the table and row at the end.
    if (!text && !sources.empty()) {
        startFullWidthRow(kAssociationTitle);
        startTable();
        // Seven headings, in the same order as the seven cells written for each source below:
        // client, backup set, subclient, status, message, start, end. A new column has to be added
        // in both places.
        for (uint32_t id : {0x3D000088u, 0x3D00008Cu, 0x3D00008Du, 0x3D000065u, kMessageLabel, kStartLabel, kEndLabel})
            insertMsgData(id, kHeaderColour, "LEFT", 1, 1);
        endRow();
    }
    auto labelled = [&](uint32_t label, const std::string& value) {
        m_resultText += locText(label) + " [" + value + "] ";
    };
    for (const CNMessageBase& source : sources) {
        // Names the platform has for the subclient; a database error is an
        // error of the report, and its names stay empty.
        ApplicationId app(ApplicationId::kSubclient, source.getInt64("subclientId"));
        YVClient client(0);
        YVBackupSet backupSet;
        YVSubclient subclient;
        std::string clientName;
        bool haveClient = false;
        const char* fn = "genReportsBackupHistory::getReferenceCopyAssociation";
        // Turns a lookup's return code into "name available". DB_NO_DATA is an ordinary miss and
        // stays quiet; any other failure is noted with the subclient id. In both cases the source
        // keeps its line and only that name is missing.
        auto answered = [&](int rc, const char* what) {
            if (rc == 0) return true;
            if (rc != DB_NO_DATA)
                noteLookupError("ApplicationId", fn,
                                rptvt::formatText("Failed to get the %s of subclient [%lld]. Error [%d]", what,
                                                  static_cast<long long>(source.getInt64("subclientId")), rc));
            return false;
        };
        // The display name is asked for only once the client has been loaded, and both calls must
        // succeed for the name to be shown.
        if (answered(app.getClient(client), "client"))
            haveClient = answered(client.getDisplayName(clientName), "client");
        const bool haveBackupSet = answered(app.getBackupSet(backupSet), "backup set");
        const bool haveSubclient = answered(app.getSubclient(subclient), "subclient");
        const long long status = source.getInt64("status");
        const std::string statusName = CNMessageBase::getEnumString(21, "RefCopyStatusFlags", status);
        const std::string message = source.getString("message");
        const long long start = source.getInt64("startTime");
        const long long end = source.getInt64("endTime");
        if (text) {
            if (haveClient) labelled(0x3D000088, clientName);
            if (haveBackupSet) labelled(0x3D00008C, backupSet.getName());
            if (haveSubclient) labelled(0x3D00008D, subclient.getName());
            labelled(0x3D000065, statusName);
            if (!message.empty()) labelled(kMessageLabel, message);
            // A zero time is left out of the text. The HTML row writes both time cells whatever
            // their value, because each row needs its seven cells.
            if (start != 0) labelled(kStartLabel, GetLocYvTimeBig(start, buffer));
            if (end != 0) labelled(kEndLabel, GetLocYvTimeBig(end, buffer));
            continue;
        }
        const char* colour = statusColour(status);
        startRow(colour);
        // Both times are formatted in the same buffer, so each result is copied into a std::string
        // before the next call. Keeping the returned pointers instead could show the end time in
        // both cells.
        for (const std::string& cell :
             {haveClient ? clientName : std::string(), haveBackupSet ? backupSet.getName() : std::string(),
              haveSubclient ? subclient.getName() : std::string(), statusName, message,
              std::string(GetLocYvTimeBig(start, buffer)), std::string(GetLocYvTimeBig(end, buffer))})
            insertData(cell.c_str(), colour, "LEFT", 1, 1, false, false, nullptr);
        endRow();
    }
    if (text) return textCell(m_resultText);
    if (!sources.empty()) {
        endTable();
        insertSpanningRowEnd();
    }
    return noneCell();
}

void genReportsBackupHistory::getReferenceCopyCriteriaXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    if (!row.o_referenceCopyCriteria || !*row.o_referenceCopyCriteria) return;
    // The XML has its own gate: switch 34 together with switch 4, or switch 44 alone. The
    // association method below does the same with switch 43.
    if (!((columnSwitch(34) && columnSwitch(4)) || columnSwitch(44))) return;
    CNMessageBase contents("databrowse::ReferenceCopyContents");
    contents.unserialize(row.o_referenceCopyCriteria);
    for (const CNMessageBase& criterion : contents.getList("criteria")) {
        // One string per criterion: its own text, then the values of all its conditions, with no
        // field, operator or unit texts and no dates. A criteriaText of "Size" with values 10 and
        // 20 builds "Size: 10, 20, " and is cut to "Size: 10, 20".
        std::string text = criterion.getString("criteriaText") + ": ";
        for (const CNMessageBase& condition : criterion.getList("conditions"))
            for (const std::string& v : condition.getStringList("values")) text += v + ", ";
        // The ending is compared because a criterion without values ends in ": ", which is also
        // two characters long and has to stay.
        if (text.size() > 2 && text.compare(text.size() - 2, 2, ", ") == 0) text.resize(text.size() - 2);
        job.addString("referenceCopyCriteria", text);
    }
}

void genReportsBackupHistory::getReferenceCopyAssociationXml(const RptBkpHistoryInfo_t& row, CNMessageBase& job) {
    if (!row.o_referenceCopyAssociation || !*row.o_referenceCopyAssociation) return;
    if (!((columnSwitch(34) && columnSwitch(4)) || columnSwitch(43))) return;
    CNMessageBase stats("JobManager::RefCopyJobStats");
    stats.unserialize(row.o_referenceCopyAssociation);
    for (const CNMessageBase& source : stats.getList("sourceSubclients")) {
        CNMessageBase* a = job.addObject("referenceAssociations");
        // If no object can be added, the method stops; the associations added so far remain in the
        // job.
        if (!a) return;
        // The names come from the message itself. No database lookup is made here, unlike in
        // getReferenceCopyAssociation, so the two outputs can show different names for the same
        // subclient.
        a->setString("clientName", source.getString("clientName"));
        a->setString("backupSetName", source.getString("backupSetName"));
        a->setString("subclientName", source.getString("subclientName"));
        a->setInt64("status", source.getInt64("status"));
        a->setString("message", source.getString("message"));
        a->setInt64("startTime", source.getInt64("startTime"));
        a->setInt64("endTime", source.getInt64("endTime"));
    }
}
