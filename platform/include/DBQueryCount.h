// Queries opened by the records of every thread of the process, for a test
// or a bench that counts the statements of a job run on a pool thread
// (dbconfig::threadQueryCount counts the calling thread's only).
#pragma once

namespace dbconfig {
unsigned long long processQueryCount();
}
