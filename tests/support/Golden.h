// Golden files: the expected output of tests, byte for byte, in
// tests/golden/<area>/<name> of the source tree.
//
//   EXPECT_EQ(output, readGoldenFile("growth", "text_report.csv"));
//   expectGoldenFile("writer", "table.html", output);
//
// expectGoldenFile fails the test when the file is missing or differs; run
// the test with RPT_UPDATE_GOLDEN=1 to (re)write the file from the output
// instead (then review the change like code).  A difference is shown as a
// line diff (goldenDiff): the first hunks, each with the lines before it,
// "-" for golden lines, "+" for output lines; long lines are cut.
#pragma once

#include <string>

std::string goldenFilePath(const std::string& area, const std::string& name);
// The file's bytes ("" when it is missing).
std::string readGoldenFile(const std::string& area, const std::string& name);
// "" when equal; else the line diff of the first `maxHunks` differences.
std::string goldenDiff(const std::string& expected, const std::string& actual, size_t maxHunks = 8);
void expectGoldenFile(const std::string& area, const std::string& name, const std::string& actual);
