// Golden files: the expected output of tests, byte for byte, in
// tests/golden/<area>/<name> of the source tree.
//
//   EXPECT_EQ(output, readGoldenFile("growth", "text_report.csv"));
//   expectGoldenFile("writer", "table.html", output);
//
// expectGoldenFile fails the test when the file is missing or differs; run
// the test with RPT_UPDATE_GOLDEN=1 to (re)write the file from the output
// instead (then review the change like code).
#pragma once

#include <string>

std::string goldenFilePath(const std::string& area, const std::string& name);
// The file's bytes ("" when it is missing).
std::string readGoldenFile(const std::string& area, const std::string& name);
void expectGoldenFile(const std::string& area, const std::string& name, const std::string& actual);
