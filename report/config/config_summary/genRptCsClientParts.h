// Pieces of the configuration summary's client, agent, subclient and
// subclient-policy sections that need no report state: the agent-type
// filter of the agent list, the global-filter group of an agent type, the
// subclient-policy table head.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class genReportBase;

namespace rptcsclients {

// The agent-type filter handed to the agent list (rptGetIDAList), composed
// only of fixed text and the integers of the selection:
// "A.appTypeId IN (13,29) AND "; the empty text (every agent type) when the
// selection is empty or marks all (an id 0).
std::string agentTypeFilter(const std::vector<uint64_t>& appTypeIds);

// Agent types that hold no data of their own (600-607 but 603, 650, 652,
// 699): their restore state, and their subclients' data size and data
// storage policy, are not available.
bool agentTypeWithoutData(int agentType);

// Agent types whose instances run under user accounts of their own (the
// agent's user-account cell); for the first four the account is shown with
// its instance's name.
bool agentTypeWithUserAccounts(int agentType);
bool userAccountsByInstance(int agentType);

// The index of the domain's global-filter text (0 Windows file system, 2
// Unix file system, 3 NetWare file system, 4 Exchange mailbox, 5 Exchange
// RL, 6 Exchange DA, 8 NAS agent) that a subclient of the agent type
// takes; -1 for none.
int globalFilterGroup(int agentType);

// The subclient-policy table head: the title over `columns` columns, then
// in HTML two heading rows (the three policy captions two rows high, the
// subclient caption over the four subclient columns, under it the
// subclient, the joined data/log storage policy, readers and content
// captions), in delimited text one line of the eight captions.
void writeSubclientPolicyHead(genReportBase& report, bool text, uint32_t titleId, const uint32_t (&captions)[8],
                              int columns);

}  // namespace rptcsclients
