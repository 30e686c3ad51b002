// The job manager's database class, as the administrative job-history
// replies use it.
//
// Stand-in:
//   IsGranularArchPrune   the granularPrune column of the job's demo row
//                         (RptAdminReqJob)
//   getJobOptions         the job's option rows (JMJobOptions: attributeId
//                         is the option id, attributeValueInt the value id,
//                         attributeValue the name), in row-id order
//   localizeBeforeSend    rewrites a client status block (item 9663) for a
//                         locale: text A becomes "[<locale id>] " followed by
//                         text B, cut to 1,024 bytes at a character boundary;
//                         the number and text B stay (locale 0 included).
// A look-up that meets a database error answers false and, when dbError is
// given, stores the database code there (0 otherwise), so that a caller can
// tell "no" from "could not be read".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class DBtran;

// The client status block of item 9663.
struct YVClientStatusBlock {
    static constexpr size_t kSize = 2052;
    static constexpr size_t kTextAOffset = 4;
    static constexpr size_t kTextASize = 1030;
    static constexpr size_t kTextAMax = 1024;
    static constexpr size_t kTextBOffset = 1034;
    static constexpr size_t kTextBSize = 1018;
    static constexpr size_t kTextBMax = 1017;
};

class YVManageDBForJM {
public:
    bool IsGranularArchPrune(long long jobId, int* dbError = nullptr);
    bool getJobOptions(int hiveCellId, long long jobId, int optionId, std::vector<long long>& valueIds,
                       std::vector<std::string>& names, DBtran* tran = nullptr, int* dbError = nullptr);
    bool getJobOptions(int hiveCellId, long long jobId, int optionId, long long& value, std::string* text = nullptr,
                       DBtran* tran = nullptr, int* dbError = nullptr);
    void localizeBeforeSend(char* block, int localeId);
};

// The name of an inventory type (demo table RptInventoryTypeName); empty
// when the type has no name or cannot be read.
std::string getInventoryTypeName(int inventoryType);
