// Reads of the inventory tables shared by the client and application-id
// stand-ins.
#pragma once

#include <string>

// One name column of one row of an inventory table, by id (bound): 0 and the
// name, 100 for no row, else the database layer's code (name unchanged).
int readEntityName(const char* table, const char* column, long long id, std::string& name);
