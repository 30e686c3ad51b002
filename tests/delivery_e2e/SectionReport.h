// A multi-file text report for the delivery tests: the main file and two
// section files.
#pragma once

#include <cstdio>

#include "genReportBase.h"

class SectionReport : public genReportBase {
public:
    SectionReport(unsigned long long type, unsigned long long job) : genReportBase(static_cast<long>(type), job) {}
    int32_t generateReport() override {
        if (FILE* f = getRptFile()) std::fputs("Report,Main\n", f);
        for (int i = 0; i < 2; ++i)
            if (startNewReportFile(i)) {
                std::fprintf(getRptFile(), "Section,%d\n", i);
                std::fflush(getRptFile());
            }
        return 0;
    }
};
