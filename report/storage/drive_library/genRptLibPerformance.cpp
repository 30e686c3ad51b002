// The library and drive report: the usage of libraries and drives
// (RptLibNDrivePerformance, aLibDrive) and the load of the media agents
// (RptMAPerformance, aMAProf) over the last hour and day.  The procedures
// give every figure as display text; an empty one shows N/A.
#include <string>

#include "Db/Proc/RptLibNDrivePerformance.h"
#include "Db/Proc/RptMAPerformance.h"
#include "EvDebug.h"
#include "genReportsDriveNLibrary.h"

namespace {

using X = genReportsDriveNLibrary;
using DriveColumn = RptColumn<X, X::DriveUsageRow>;
using AgentColumn = RptColumn<X, X::MediaAgentRow>;

const DriveColumn aLibDrive[] = {
    {0x3D00005D, {}, 0, nullptr, &X::getLibrary},
    {0x3D000072, {}, 0, nullptr, &X::getDrive},
    {0x3D0008C8, {}, 0, nullptr, &X::getDriveUsageHr},
    {0x3D0008C9, {}, 0, nullptr, &X::getDriveUsageDay},
    {0x3D0008CA, {}, 0, nullptr, &X::getThroughputGBHr},
    {0x3D0008CB, {}, 0, nullptr, &X::getThroughputGBHrDay},
    {0x3D0008CC, {}, 0, nullptr, &X::getTotBkpHr},
    {0x3D0008CD, {}, 0, nullptr, &X::getTotBkpDay},
    {0x3D0008D0, {}, 0, nullptr, &X::getTotErrHr},
    {0x3D0008D1, {}, 0, nullptr, &X::getTotErrDay},
};

const AgentColumn aMAProf[] = {
    {0x3D00005E, {}, 0, nullptr, &X::getMediaAgent},
    {0x3D0008BE, {}, 0, nullptr, &X::getAvgMntsHr},
    {0x3D0008BF, {}, 0, nullptr, &X::getAvgMntsDay},
    {0x3D0008C0, {}, 0, nullptr, &X::getMaxStreamHr},
    {0x3D0008C1, {}, 0, nullptr, &X::getMaxStreamDay},
    {0x3D0008C2, {}, 0, nullptr, &X::getResrvationHr},
    {0x3D0008C3, {}, 0, nullptr, &X::getResrvationDay},
    {0x3D0008C4, {}, 0, nullptr, &X::getAvgJobsHr},
    {0x3D0008C5, {}, 0, nullptr, &X::getAvgJobsDay},
    {0x3D0008C6, {}, 0, nullptr, &X::getMaTotBkpHr},
    {0x3D0008C7, {}, 0, nullptr, &X::getMaTotBkpDay},
};

}  // namespace

RptCell X::getLibrary(const DriveUsageRow& r) { return figure(r.o_libName); }
RptCell X::getDrive(const DriveUsageRow& r) { return figure(r.o_driveName); }
RptCell X::getDriveUsageHr(const DriveUsageRow& r) { return figure(r.o_UsageHr); }
RptCell X::getDriveUsageDay(const DriveUsageRow& r) { return figure(r.o_UsageDay); }
RptCell X::getThroughputGBHr(const DriveUsageRow& r) { return figure(r.o_throughputGBHr); }
RptCell X::getThroughputGBHrDay(const DriveUsageRow& r) { return figure(r.o_throughputGBDay); }
RptCell X::getTotBkpHr(const DriveUsageRow& r) { return figure(r.o_totBkpHr); }
RptCell X::getTotBkpDay(const DriveUsageRow& r) { return figure(r.o_totBkpDay); }
RptCell X::getTotErrHr(const DriveUsageRow& r) { return figure(r.o_totErrHr); }
RptCell X::getTotErrDay(const DriveUsageRow& r) { return figure(r.o_totErrDay); }

RptCell X::getMediaAgent(const MediaAgentRow& r) {
    // The display name when the report shows display names, with no
    // fall-back to the name; no media agent name at all: N/A.
    if (!*r.o_mediaAgent) return na();
    return RptCell::value(getClientNameA(r.o_mediaAgentDisplayName, r.o_mediaAgent));
}
RptCell X::getAvgMntsHr(const MediaAgentRow& r) { return figure(r.o_avgMntsHr); }
RptCell X::getAvgMntsDay(const MediaAgentRow& r) { return figure(r.o_avgMntsDay); }
RptCell X::getMaxStreamHr(const MediaAgentRow& r) { return figure(r.o_maxStreamsHr); }
RptCell X::getMaxStreamDay(const MediaAgentRow& r) { return figure(r.o_maxStreamsDay); }
RptCell X::getResrvationHr(const MediaAgentRow& r) { return figure(r.o_reservationsHr); }
RptCell X::getResrvationDay(const MediaAgentRow& r) { return figure(r.o_reservationsDay); }
RptCell X::getAvgJobsHr(const MediaAgentRow& r) { return figure(r.o_avgJobsHr); }
RptCell X::getAvgJobsDay(const MediaAgentRow& r) { return figure(r.o_avgJobsDay); }
RptCell X::getMaTotBkpHr(const MediaAgentRow& r) { return figure(r.o_totBkpHr); }
RptCell X::getMaTotBkpDay(const MediaAgentRow& r) { return figure(r.o_totBkpDay); }

// One usage table into the table the driver asked for: the table and its
// header row with the first row (neither without rows), one row per
// procedure row.
template <class Family, class Row, class Column, size_t N>
int X::writeUsageTable(int jobId, const Column (&columns)[N], const char* fn, const char* source) {
    RptColumnTable<X, Row> table(*this, columns);
    Family rec(nullptr);
    rec.setValues(procedureJobId(jobId));
    Row* row = rec.getDataPtr();
    bool header = false;
    const int rc = yvdbrow::forEachRow(rec, row, [&] {
        if (!header) {
            header = true;
            tableForRows();
            // In delimited text the header line follows an empty line.
            startRow("#CCCCCC");
            table.writeHeader(false);
        }
        table.writeRow(*row, "#FFFFFF");
        m_nothingWritten = false;
    });
    if (rc != 0) noteSectionFailure(fn, source, rec.getErrorStr(rc));
    return m_nothingWritten ? GEN_REP_NO_DATA : GEN_REP_SUCCESS;
}

int X::insertLibNDiveProfInfo(int jobId) {
    return writeUsageTable<RptLibNDrivePerformance, DriveUsageRow>(
        jobId, aLibDrive, "genReportsStorageAssociation::insertLibNDiveProfInfo",
        "RptLibNDrivePerformance");
}

int X::insertMAProfInfo(int jobId) {
    return writeUsageTable<RptMAPerformance, MediaAgentRow>(jobId, aMAProf,
                                                            "genReportsStorageAssociation::insertMAProfInfo",
                                                            "insertMAProfInfo");
}
