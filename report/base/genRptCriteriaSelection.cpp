// genReportBase: job, agent and client criteria (placeholder bodies).
#include "genReportBase.h"

void genReportBase::insertJobId(CNMessageBase*, std::string* buffer) { if (buffer) buffer->clear(); }
void genReportBase::insertJobStatus(CNMessageBase*, std::string* buffer) { if (buffer) buffer->clear(); }
void genReportBase::insertAppTypeName(CNMessageBase*, std::string* buffer) { if (buffer) buffer->clear(); }
void genReportBase::insertSubclientName(CNMessageBase*, std::string* buffer) { if (buffer) buffer->clear(); }
void genReportBase::insertClientName(CNMessageBase*, std::string* buffer) { if (buffer) buffer->clear(); }
void genReportBase::insertMAName(CNMessageBase*, std::string* buffer) { if (buffer) buffer->clear(); }
void genReportBase::insertReviewSet(CNMessageBase*, std::string* buffer) { if (buffer) buffer->clear(); }
void genReportBase::insertSubClientDescription(CNMessageBase*, std::string* buffer) { if (buffer) buffer->clear(); }
void genReportBase::insertJobDescription(const CNMessageBase*, std::string* buffer) { if (buffer) buffer->clear(); }
void genReportBase::insertViewPerfJobsOnly(CNMessageBase*, std::string*) {}
void genReportBase::insertViewJobsWithFailedItemsOnlyStatus(CNMessageBase) {}
int genReportBase::isExternalClientGroup(CNMessageBase*) { return 0; }
void genReportBase::insertWebServer(CNMessageBase*, std::string* buffer) { if (buffer) buffer->clear(); }
void genReportBase::insertLibrary(int, CNMessageBase*, unsigned long, std::string* buffer) { if (buffer) buffer->clear(); }
void genReportBase::insertExportLocation(CNMessageBase*, std::string* buffer, bool) { if (buffer) buffer->clear(); }
void genReportBase::insertScratchPool(CNMessageBase*, std::string* buffer) { if (buffer) buffer->clear(); }
void genReportBase::insertVarnokTrackingOpt(CNMessageBase*, std::string* buffer) { if (buffer) buffer->clear(); }
void genReportBase::insertTrackingPolicy(CNMessageBase*, std::string* buffer) { if (buffer) buffer->clear(); }
void genReportBase::insertStoragePolicyNCopy(CNMessageBase*, std::string* buffer) { if (buffer) buffer->clear(); }
void genReportBase::insertStoragePolicy(CNMessageBase*, std::string* buffer) { if (buffer) buffer->clear(); }
void genReportBase::insertLogMonitoringCriteria(CNMessageBase*, std::string*) {}
void genReportBase::insertIncludeList(uint64_t, unsigned long, std::string* buffer) { if (buffer) buffer->clear(); }
void genReportBase::insertReportFlagOption(uint64_t, std::string* buffer, long) { if (buffer) buffer->clear(); }
void genReportBase::insertReportCriteriaXml() {}
