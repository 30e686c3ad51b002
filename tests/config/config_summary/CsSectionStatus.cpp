/*
 * Runs a configuration-summary section once per case and checks the report's status, mark-up,
 * table and log lines against that case. A case's body, if it has one, stands in for the section's
 * procedure.
 */
#include "CsSectionStatus.h"

#include <gtest/gtest.h>

#include <memory>

#include "CsTestSupport.h"
#include "HtmlCheck.h"
#include "LogCapture.h"

namespace cstest {

void expectSectionStatuses(const SectionUnderTest& section, const std::vector<SectionStatusCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture logs;
        std::unique_ptr<BodyOverride> procedure;
        // Held by a pointer declared outside the condition, so the override lasts through the run
        // and goes with this iteration.
        if (!c.body.empty()) procedure = std::make_unique<BodyOverride>(section.procedure, c.body);
        const ReportRun run = runSummaryOption(section.option, 1);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(htmlcheck::balanceProblem(run.output), "");
        const std::string table = htmlcheck::tableHolding(run.output, section.headerWord);
        if (c.rows < 0) {
            EXPECT_EQ(table, "");
        } else {
            const auto widths = htmlcheck::tableRowWidths(table);
            // Guards widths[0]; a failure here returns, leaving later cases unrun.
            ASSERT_EQ(widths.size(), 1u);
            // Three data rows make five.
            EXPECT_EQ(widths[0].size(), static_cast<size_t>(c.rows + 2));
        }
        EXPECT_EQ(logs.contains(section.fetchLog), c.logged) << logs.all();
        if (c.logged) {
            EXPECT_TRUE(logs.contains(section.driverLine)) << logs.all();
        }
    }
}

}  // namespace cstest
