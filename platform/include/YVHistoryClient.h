// Query objects of the platform's job-history service.  The report code
// fills their filters through the setters before it asks; here the objects
// keep the values for the query (the getters give them back).  Stand-in:
// there is no history service behind them (see the README).
#pragma once

#include <cstdint>

class YVHistoryClient {
public:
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
};

class YVAdminHistRepClnt {
public:
    void setNumberOfRows(int rows) { m_rows = rows; }
    void setOpType(int opType) { m_opType = opType; }
    int getNumberOfRows() const { return m_rows; }
    int getOpType() const { return m_opType; }

private:
    int m_rows = 0;
    int m_opType = 0;
};
