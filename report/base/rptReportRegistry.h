// Registration of report classes with the job manager's report-type table.
//
// A report class registers the factory of its class name once, when the
// library loads, from its own source file:
//
//   const RptReportRegistration kRegistration(
//       "genReportsHiveCellGrowth",
//       [](unsigned long long /*type*/, unsigned long long jobId) -> genReportBase* {
//           return new genReportsHiveCellGrowth(jobId);
//       });
//
// The report-type table (service/EvReportMgrTypes.cpp) names the class of
// every report type; a type whose class has not registered has no report
// object.  Report classes include this header, never the job manager's.
#pragma once

#include <functional>
#include <string>

class genReportBase;

// A report class factory of the report-type table.  It is called on the job
// thread that then owns the object it returns.
using RptReportFactory = std::function<genReportBase*(unsigned long long reportType, unsigned long long jobId)>;

// Registers (or, with an empty factory, removes) the class factory of a
// report class by its class name.  Report classes register themselves as
// they are built; tests may register stand-ins.  False for a class name that
// the report-type table does not know.  Safe to call from any thread.
bool EvRptRegisterReportClass(const std::string& className, RptReportFactory factory);

// The factory registered for a class name (empty when none is), so that a
// stand-in can be put back as it found the table.
RptReportFactory EvRptReportClassFactory(const std::string& className);

// Registers a report class when it is constructed: one constant object at
// namespace scope in the report's source file.  registered() is false when
// the report-type table does not know the class name.
class RptReportRegistration {
public:
    RptReportRegistration(const char* className, RptReportFactory factory)
        : m_registered(EvRptRegisterReportClass(className, std::move(factory))) {}
    bool registered() const { return m_registered; }

private:
    bool m_registered;
};
