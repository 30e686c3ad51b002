// The job manager's application settings: job priorities of agent types.
//
// Stand-in: the job manager reads its application table; here the
// priorities come from the installation's management database
// (RptCsAppPriority: one row per agent type, agent type 0 the default
// priority).
// Contract kept: getAppPriority returns 1 and sets the priority when the
// agent type has a priority of its own, 0 when it has none (the priority is
// left as it was).  getDefaultPriority returns the default priority, 5 when
// the table holds none.  A question that cannot be answered (database
// error) returns 0 / 5 and keeps its code in lastError() (0 after an
// answer), so a caller can tell it from "none".
#pragma once

class JMAppMgr {
public:
    JMAppMgr() = default;
    JMAppMgr(const JMAppMgr&) = delete;
    JMAppMgr& operator=(const JMAppMgr&) = delete;

    int getAppPriority(int agentType, int* priority);
    int getDefaultPriority();
    int lastError() const { return m_lastError; }

private:
    int m_lastError = 0;
};
