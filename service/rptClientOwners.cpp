/*
 * Splits the rows into groups by owner and runs one report life for each closed group. A single
 * options message is read from the starting text and then rewritten in place, row by row, before
 * it is handed to the life callback. Between groups only its common options are put back from the
 * starting text; the client list is rebuilt from the rows gathered so far. Rows of one owner must
 * follow each other, since an owner who comes back later gets another life.
 */
#include "rptClientOwners.h"

#include <utility>

#include "rptOptionFields.h"

namespace rptowners {

namespace {

CNMessageBase* reportOptionForWrite(CNMessageBase& jobOptions) {
    CNMessageBase* reportJob = jobOptions.object(RptJobOpt::reportJobOption);
    return reportJob ? reportJob->object(RptReportJob::reportOption) : nullptr;
}

// Looks only at whether a field is set, not at what it holds.
bool anyRecipientConfigured(const CNMessageBase& jobOptions) {
    const CNMessageBase& common = jobOptions.getObject(RptJobOpt::reportJobOption)
                                      .getObject(RptReportJob::reportOption)
                                      .getObject(RptOption::commonOpt);
    return common.isSet(RptCommon::EmailAddresses) || common.isSet(RptCommon::EmailUsers) ||
           common.isSet(RptCommon::EmailUserGroups) || common.isSet(RptCommon::emailType) ||
           common.isSet(RptCommon::EmailExternalUsers) || common.isSet(RptCommon::EmailExternalUserGroups);
}

// The common options of the report option become those of the starting
// options again; false when the starting text does not read.
bool resetCommonOptions(CNMessageBase& jobOptions, const std::string& startingOptions) {
    // The starting text is read afresh on each reset, so addresses added for one owner cannot
    // reach the next.
    CNMessageBase start(12, 262);
    if (start.unserialize(startingOptions) != 0) return false;
    CNMessageBase* reportOption = reportOptionForWrite(jobOptions);
    if (!reportOption) return false;
    // Cleared first, so that starting options without common options leave the field unset again.
    reportOption->clearField(RptOption::commonOpt.index, RptOption::commonOpt.classKey, RptOption::commonOpt.fieldKey);
    const CNMessageBase& startReportOption =
        start.getObject(RptJobOpt::reportJobOption).getObject(RptReportJob::reportOption);
    if (startReportOption.isSet(RptOption::commonOpt)) {
        CNMessageBase* common = reportOption->object(RptOption::commonOpt);
        if (common) *common = startReportOption.getObject(RptOption::commonOpt);
    }
    return true;
}

// Whether an e-mail text names no address at all.
bool noAddress(const std::string& emails) {
    // Empty text and text such as " ; ;" count as no address; any other character counts as one.
    return emails.find_first_not_of(" \t;") == std::string::npos;
}

}  // namespace

// For rows with owners A, A, B, the first two join; B closes A's group, life runs for A, next is
// called, and B is taken again to open its own group. The end of the rows closes B's group without
// another next, and the following pass returns Finished.
Outcome walk(const std::string& startingOptions, const std::vector<Row>& rows, const Life& life, const Next& next) {
    CNMessageBase options(12, 262);
    if (options.unserialize(startingOptions) != 0) return Outcome::BadOptions;

    std::string previousOwner;
    std::string currentOwner;
    std::string suffix;
    std::string ownerWithoutAddress;
    bool endOfRows = false;
    bool newGroup = true;
    std::vector<std::pair<int, std::string>> clients;
    size_t nextRow = 0;
    const Row* row = nullptr;
    bool sameRowAgain = false;

    for (;;) {
        // 1, 2: the next row, or the end of the rows.
        if (!sameRowAgain) {
            if (nextRow < rows.size()) {
                row = &rows[nextRow++];
                currentOwner = row->ownerName;
            } else {
                // The first arrival at the end still has a life to run, also when there were no
                // rows; only the second one finishes.
                if (endOfRows) return Outcome::Finished;
                endOfRows = true;
                row = nullptr;
            }
        }
        sameRowAgain = false;

        // 3, 4: the row joins the open group.
        if (!endOfRows && (currentOwner == previousOwner || previousOwner.empty())) {
            if (newGroup && row->ownerName.empty() && row->emails.empty() && !anyRecipientConfigured(options))
                return Outcome::NoRecipients;
            // Taken before previousOwner is updated below. A changed owner shows by itself, but a
            // group without owner compares equal to the cleared previousOwner and needs newGroup.
            const bool starts = currentOwner != previousOwner || newGroup;
            CNMessageBase* reportOption = reportOptionForWrite(options);
            if (!reportOption) return Outcome::BadOptions;
            CNMessageBase* selection = reportOption->object(RptOption::entitySelection);
            if (selection) {
                selection->setInt64(RptEntitySel::allClients, 0);
                selection->clearField(RptEntitySel::clientGroupList.index, RptEntitySel::clientGroupList.classKey,
                                      RptEntitySel::clientGroupList.fieldKey);
            }
            CNMessageBase* jobSelection = reportOption->object(RptOption::jobSelectionOptions);
            CNMessageBase* columns = jobSelection ? jobSelection->object(RptJobSel::columns) : nullptr;
            if (columns) {
                columns->setInt64("column1", 0);
                columns->setInt64("column19", 0);
            }
            if (starts) clients.clear();
            clients.emplace_back(row->clientId, row->clientName);
            if (selection) {
                // The whole list is written again for each row. Without the clearing, a group of
                // three clients would end with 1 + 2 + 3 = 6 entries.
                selection->clearField(RptEntitySel::clientList.index, RptEntitySel::clientList.classKey,
                                      RptEntitySel::clientList.fieldKey);
                for (const auto& c : clients) {
                    CNMessageBase* e = selection->addObject(RptEntitySel::clientList);
                    if (!e) continue;
                    e->setInt64(RptClient::clientId, c.first);
                    e->setString(RptClient::clientName, c.second);
                }
            }
            if (starts) {
                CNMessageBase* common = reportOption->object(RptOption::commonOpt);
                // Runs only for the row that starts a group; e-mail texts on its later rows are
                // not used.
                if (common && !row->emails.empty()) common->addString(RptCommon::EmailAddresses, row->emails);
                suffix = row->ownerName;
                ownerWithoutAddress = !row->ownerName.empty() && noAddress(row->emails) ? row->ownerName : "";
                newGroup = false;
            }
            previousOwner = currentOwner;
            continue;
        }

        // 5, 6: the group closes; its report life runs.
        if (currentOwner.empty()) newGroup = true;
        // Lets the row that closed this group pass the join test on the next pass; otherwise it
        // would close a group again and again.
        previousOwner.clear();
        if (!life(options, suffix, ownerWithoutAddress)) return Outcome::Stopped;
        ownerWithoutAddress.clear();
        if (endOfRows) continue;
        // The next owner starts from the starting recipients.
        if (!resetCommonOptions(options, startingOptions)) return Outcome::BadOptions;
        if (next && !next()) return Outcome::Stopped;
        // row and currentOwner still hold the closing row, so the next pass skips the fetch and
        // the row is not lost.
        sameRowAgain = true;
    }
}

}  // namespace rptowners
