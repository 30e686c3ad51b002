// The media manager's configuration values (MMConfigsDB), read on its
// logger (MMDebug, MMMiscDB.h).
//
// Stand-in: the values come from the demo table MMConfigs (name, value;
// demo/schema/214_dataaging.sql), read by a bound name on the thread's own
// connection: a transaction passed in is not used, so a value is read
// outside any report's transaction.
#pragma once

#include "MMMiscDB.h"

class DBtran;

class MMConfigsDB {
public:
    explicit MMConfigsDB(MMDebug& log) : m_log(log) {}
    // The value of the configuration parameter `name`: 0 when it was read
    // into value, 100 when there is no such parameter, else the database
    // code (logged); value is changed only when 0 is returned.  A stored
    // value outside the 32-bit range is refused with a log line (1006).
    int getConfigParamValue(const char* name, int& value, DBtran* tran = nullptr);

private:
    MMDebug& m_log;
};
