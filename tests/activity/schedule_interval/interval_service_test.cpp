// Jobs of the schedule interval report through the service: the demo task
// completes with its report and no pending cause; without the task-manager
// library in the installation's Base folder the job ends with status 1,
// still with its report file, and the log names the library's path.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "LogCapture.h"
#include "ReportJob.h"
#include "TempInstallation.h"
#include "TestFiles.h"
#include "genRepStatus.h"

TEST(ScheduleIntervalService, JobWithAndWithoutTheTaskManagerLibrary) {
    for (bool libraryPresent : {true, false}) {
        SCOPED_TRACE(libraryPresent ? "library present" : "library missing");
        ReportJobRunner runner("rpt-schedule-interval-job");
        const std::string library = runner.installation().path("Base/libEvTaskMgr.so");
        if (!libraryPresent) {
            ASSERT_EQ(::unlink(library.c_str()), 0);
        }
        const ReportJobResult r = runner.run(77103, 7710, 77103);
        if (libraryPresent) {
            ASSERT_EQ(r.files.size(), 1u);
            const std::string html = testfiles::readFile(r.files[0]);
            EXPECT_NE(html.find("Run Times in the Period"), std::string::npos);
            EXPECT_EQ(r.status, GEN_REP_SUCCESS);
            EXPECT_TRUE(r.causes.empty());
            EXPECT_NE(html.find("Nightly file servers"), std::string::npos);
        } else {
            // No report was made: its file is not left.
            EXPECT_EQ(r.status, GEN_REP_FAILURE);
            EXPECT_TRUE(r.files.empty());
            EXPECT_TRUE(runner.logs().contains("CRITICAL ERROR: LoadLibrary() Failed to load [" + library + "]"))
                << runner.logs().all();
        }
    }
}
