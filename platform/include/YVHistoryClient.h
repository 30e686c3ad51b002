// Query objects of the platform's job-history service.  The report code
// fills their filters through the setters before it asks; here the objects
// keep the values for the query (the getters give them back).  Stand-in:
// there is no history service behind them (see the README).
//
// The administrative job-history query (YVAdminHistRepClnt::fetchAdminHistory)
// is the one query these objects run here: over the demo database's
// administrative job rows (view RptAdminReqJobView with the entry lists of
// RptAdminReqJobEntry and the attempts of RptAdminReqAttempt,
// demo/schema/290_admin_requests.sql).  It selects:
//   - query type 64 (details): the jobs that match every filter that is set
//     (not 0): job id, job-id range (first and last, each bound on its own),
//     start time at or after the window's start, start time before its end,
//     operation type and storage policy; ordered by
//     job id; at most the row limit when it is above 0;
//   - query type 128 (attempts): the job of the job id and its attempts in
//     attempt order (no job id: no rows).
// Filters the demo rows cannot answer are kept and not applied: option word,
// aged data, backup set, task, sub-task, client, subclient, LM policy,
// deduplication store, cloud, workflow and the requesting user (visibility
// is the caller's).  Every value is bound; a database error makes
// fetchAdminHistory return 0 and keeps no rows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class YVHistoryClient {
public:
    virtual ~YVHistoryClient() = default;
    // Binds the client to the installation (focus name); false for an empty
    // name.
    bool init(const std::string& focus);
    void setJobID(int64_t id) { m_jobId = id; }
    void setJobIdRange_f(int64_t id) { m_jobIdFrom = id; }
    void setJobIdRange_t(int64_t id) { m_jobIdTo = id; }
    void setUseAgedData(bool use) { m_useAgedData = use; }
    void setBkpSetID(int64_t id) { m_backupSetId = id; }
    void setTaskID(int64_t id) { m_taskId = id; }
    void setSubTaskID(int64_t id) { m_subTaskId = id; }
    void setClientID(uint32_t id) { m_clientId = id; }
    void setSubClientID(int64_t id) { m_subClientId = id; }
    void setLmPolicyId(int64_t id) { m_lmPolicyId = id; }
    void setCloudId(int64_t id) { m_cloudId = id; }
    void setWorkFlowId(uint32_t id) { m_workFlowId = id; }
    int64_t getJobID() const { return m_jobId; }
    int64_t getJobIdRange_f() const { return m_jobIdFrom; }
    int64_t getJobIdRange_t() const { return m_jobIdTo; }
    bool getUseAgedData() const { return m_useAgedData; }
    int64_t getBkpSetID() const { return m_backupSetId; }
    int64_t getTaskID() const { return m_taskId; }
    int64_t getSubTaskID() const { return m_subTaskId; }
    uint32_t getClientID() const { return m_clientId; }
    int64_t getSubClientID() const { return m_subClientId; }
    int64_t getLmPolicyId() const { return m_lmPolicyId; }
    int64_t getCloudId() const { return m_cloudId; }
    uint32_t getWorkFlowId() const { return m_workFlowId; }
    const std::string& getFocus() const { return m_focus; }
    void setStartTime(int64_t t) { m_startTime = t; }
    void setEndTime(int64_t t) { m_endTime = t; }
    void setSidbSubstoreId(int64_t id) { m_sidbSubstoreId = id; }
    void setStoragepolicyId(int64_t id) { m_storagePolicyId = id; }
    int64_t getStartTime() const { return m_startTime; }
    int64_t getEndTime() const { return m_endTime; }
    int64_t getSidbSubstoreId() const { return m_sidbSubstoreId; }
    int64_t getStoragepolicyId() const { return m_storagePolicyId; }

private:
    int64_t m_startTime = 0;
    int64_t m_endTime = 0;
    int64_t m_sidbSubstoreId = 0;
    int64_t m_storagePolicyId = 0;
    int64_t m_jobId = 0;
    int64_t m_jobIdFrom = 0;
    int64_t m_jobIdTo = 0;
    bool m_useAgedData = false;
    int64_t m_backupSetId = 0;
    int64_t m_taskId = 0;
    int64_t m_subTaskId = 0;
    uint32_t m_clientId = 0;
    int64_t m_subClientId = 0;
    int64_t m_lmPolicyId = 0;
    int64_t m_cloudId = 0;
    uint32_t m_workFlowId = 0;
    std::string m_focus;
};

// One entry of a job row's entry list (item 2753).
struct JMNWAdminHistEntry {
    int64_t first = 0;
    std::string text;
    int64_t second = 0;
    int64_t third = 0;
};

// One administrative job row.  Texts that the database holds as null are
// empty.  Values named valueNNNN / textNNNN / idNNNN go out as reply item NNNN.
struct JMNWAdminHist90 {
    int64_t jobId = 0;
    int64_t opType = 0;
    int64_t status = 0;
    int64_t startTime = 0;
    int64_t endTime = 0;
    int64_t storagePolicyId = 0;
    std::string storagePolicyName;
    int64_t copyId = 0;
    std::string copyName;
    int64_t agingA = 0;
    int64_t agingB = 0;
    int64_t value5757 = 0;
    int64_t subKind = 0;
    std::string text5760, text7322, text11138;
    int64_t value5761 = 0;
    int64_t count1 = 0, count2 = 0, count3 = 0, count4 = 0, count5 = 0;
    int32_t value4302 = 0;
    int32_t inventoryType = 0;
    int32_t libraryId = 0;
    std::string libraryName;
    std::string text4303, text2758;
    int64_t value2754 = 0;
    bool hasEntryList = false;
    std::vector<JMNWAdminHistEntry> entries;
    int32_t value5767 = 0, value5768 = 0;
    int64_t value2775 = 0, value2777 = 0, value2779 = 0;
    int64_t indexCount1 = 0, indexCount2 = 0, indexCount3 = 0, indexCount4 = 0;
    int32_t entityId = 0;
    std::string entityName;
    int64_t entityValueA = 0;
    int32_t entityValueB = 0;
    std::string text2071, text2407, text9492;
    std::string detailsXml;
    int32_t appId = 0;
    int32_t hiveCellId = 0;
    int32_t value9067 = 0;
    int32_t nameCode = 0;
    std::string text16035;
    int64_t value9483 = 0;
    int32_t id9569 = 0;
    std::string text9569;
    int32_t id9702 = 0, id9701 = 0, id2012 = 0;
    std::string text9702, text9701, text2012, text2013;
};

// One attempt of a job (attempt reply).
struct JMNWAdminAttemptHist {
    int64_t value4164 = 0;  // the attempt number
    int64_t id5763 = 0;     // phase id and name
    std::string text5763;
    int64_t status = 0;
    int64_t startTime = 0;
    int64_t duration = 0;
    int64_t endTime = 0;
    int64_t value2759 = 0;
    std::string text4303;  // the attempt's reason
};

class YVAdminHistRepClnt : public YVHistoryClient {
public:
    static constexpr int kQueryDetails = 64;
    static constexpr int kQueryAttempts = 128;

    void setNumberOfRows(int rows) { m_rows = rows; }
    void setOpType(int opType) { m_opType = opType; }
    int getNumberOfRows() const { return m_rows; }
    int getOpType() const { return m_opType; }
    void setOptions(int64_t options) { m_options = options; }
    void setQueryType(int type) { m_queryType = type; }
    // The requesting user (kept for the platform's service; see above).
    void setUserId(uint32_t id) { m_userId = id; }
    int64_t getOptions() const { return m_options; }
    int getQueryType() const { return m_queryType; }
    uint32_t getUserId() const { return m_userId; }

    // Runs the query of the query type: 1 on success, 0 on a database error
    // or an unknown query type (no rows kept then).
    int fetchAdminHistory();
    // The same query with the job rows handed to each() one at a time as
    // they are read (none is kept; each() returns false to stop reading);
    // the attempts are kept as above.  A database error after some rows ends
    // the walk with 0.
    int fetchAdminHistory(const std::function<bool(JMNWAdminHist90&)>& each);
    const std::vector<JMNWAdminHist90>& getAdminHistoryList() const { return m_jobs; }
    const std::vector<JMNWAdminAttemptHist>& getAdminAtmptHistoryList() const { return m_attempts; }
    // Database code of the last failed fetch (0 after a success).
    int lastError() const { return m_lastError; }

private:
    int runQuery(const std::function<bool(JMNWAdminHist90&)>& each);

    int m_rows = 0;
    int m_opType = 0;
    int64_t m_options = 0;
    int m_queryType = 0;
    uint32_t m_userId = 0;
    int m_lastError = 0;
    std::vector<JMNWAdminHist90> m_jobs;
    std::vector<JMNWAdminAttemptHist> m_attempts;
};
