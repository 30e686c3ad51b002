// The data-freed-up prediction (genRptDaPrediction.h): the data aging
// simulation of the troubleshooting report on a transaction of its own, then
// the prediction procedure on the work tables it left.
#include "genRptDaPrediction.h"

#include <exception>
#include <utility>

#include "Db/Proc/MMRptGetSPDataFreedUpPrediction.h"
#include "Db/RecordFamily.h"
#include "EvDebug.h"
#include "YvPortability.h"
#include "genReportsDataAgingTroubleShooting.h"
#include "genRptXML.h"

namespace {

constexpr const char* kPredictionFn = "genReportsDataAgingTroubleShooting::generateDataFreedupPredictionRpt";
constexpr const char* kXmlFn = "genReportsDataAgingTroubleShooting::createDataFreedUpPredictionXml";

}  // namespace

namespace daprediction {

std::string requestProblem(const std::string& request) {
    if (request.empty()) return "";
    if (request.size() > kMaxRequestChars)
        return "it is longer than " + std::to_string(kMaxRequestChars) + " characters";
    size_t ids = 0;
    size_t from = 0;
    while (true) {
        const size_t comma = request.find(',', from);
        const std::string piece = request.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        long long id = 0;
        if (!platform::parseDecimal(piece, 1, 2147483647LL, id))
            return "its piece " + std::to_string(ids + 1) + " is not a storage-policy id (1 to 2147483647)";
        if (++ids > kMaxPolicies) return "it lists more than " + std::to_string(kMaxPolicies) + " storage policies";
        if (comma == std::string::npos) return "";
        from = comma + 1;
    }
}

}  // namespace daprediction

int generateDataFreedupPredictionRpt(std::string request, std::string& output) {
    // Nothing is thrown to a caller of another module.
    try {
        genReportsDataAgingTroubleShooting report(0);
        return report.generateDataFreedupPredictionRpt(std::move(request), output);
    } catch (...) {
        return -1;
    }
}

int genReportsDataAgingTroubleShooting::generateDataFreedupPredictionRpt(std::string request, std::string& output) {
    int result = -1;
    const std::string problem = daprediction::requestProblem(request);
    if (!problem.empty()) {
        m_event.Error(kPredictionFn, "Refused the request [%s]: %s.", logValue(request).c_str(), problem.c_str());
        return result;
    }

    // On every way out, an exception included: the drop batch runs once
    // more (it drops only what exists), then the transaction is committed
    // when the result is 0 and rolled back otherwise.  A failed commit is
    // logged and leaves the result as it is: the run changed nothing but
    // its own work tables.
    struct PredictionGuard {
        genReportsDataAgingTroubleShooting& report;
        const int& result;
        ~PredictionGuard() { report.closeRun(result == 0, kPredictionFn); }
    } guard{*this, result};

    try {
        // The transaction comes first: the media agent test then finds one
        // to close.
        m_dbTran.reset(new DBtran(true));
        rptLookupOutcome outcome = RPT_LOOKUP_FOUND;
        if (!isMediaAgentInstalled(&outcome)) {
            if (outcome == RPT_LOOKUP_DB_ERROR)
                m_event.Error(kPredictionFn, "Could not find out whether Zuded Ezaze is installed.");
            else
                m_event.Error(kPredictionFn, "Zuded Ezaze is not installed.");
            result = -1;
        } else if ((result = createRptTempTbl()) != 0) {
            m_event.DebugLvl(6, kPredictionFn, "Failed at createRptTempTbl()");
        } else if ((result = generateData(request)) != 0) {
            m_event.Error(kPredictionFn, "Failed at generateData()");
        } else if (hasLookupError()) {
            // A configuration value that steers the simulation could not be
            // read: its figures are not to be trusted.
            m_event.Error(kPredictionFn, "Failed at generateData(): a configuration value could not be read.");
            result = -1;
        } else if ((result = createDataFreedUpPredictionXml(request, output)) != 0) {
            m_event.Error(kPredictionFn, "Failed at createDataFreedUpPredictionXml");
        } else if ((result = dropRptTempTbl()) != 0) {
            m_event.DebugLvl(6, kPredictionFn, "Failed at dropRptTempTbl()");
        }
    } catch (const std::exception& e) {
        m_event.Error(kPredictionFn, "Exception during the prediction: %s", logValue(e.what()).c_str());
        result = -1;
    } catch (...) {
        m_event.Error(kPredictionFn, "Exception during the prediction.");
        result = -1;
    }
    return result;
}

int genReportsDataAgingTroubleShooting::createDataFreedUpPredictionXml(std::string request, std::string& output) {
    MMRptGetSPDataFreedUpPrediction rec(m_dbTran.get());
    MMRptGetSPDataFreedUpPrediction_t& row = *rec.getDataPtr();
    int rc = rec.setValues(request.c_str(), 0);
    if (rc == 0) rc = yvdbrow::readOneRow(rec, &row, [] {});
    if (rc != 0) {
        m_event.Debug(kXmlFn, "Failed with Error [%d]: [%s]", rc, rec.getErrorStr(rc));
        return rc;
    }
    if (row.o_retCode != 0) {
        m_event.Debug(kXmlFn, "MMRptGetSPDataFreedUpPrediction failed with Error [%d] : [%s]", row.o_retCode,
                      logValue(row.o_errStr).c_str());
        return row.o_retCode;
    }
    // A caller that receives 0 expects the document.
    if (row.o_outputXml == nullptr || row.o_outputXml[0] == '\0') {
        m_event.Error(kXmlFn, "MMRptGetSPDataFreedUpPrediction answered success without a document.");
        return -1;
    }
    output.assign(row.o_outputXml);
    return 0;
}
