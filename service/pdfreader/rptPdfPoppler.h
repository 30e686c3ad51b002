// The poppler reading of a converted PDF, in a library of its own
// ("libRptPdfPoppler.so" in the installation's Base folder).
//
// poppler (poppler-cpp) costs every process that maps it processor time and
// memory at start, and the report server needs it only for the rare PDF
// that holds a number too large for QPDF (see rptPdfCheck.h).  So the report
// server does not link it: the PDF check loads this library by its absolute
// path in Base (CJyLibrary) the first time such a PDF comes, and keeps it
// loaded.  platform::prepareInstallation links the library built with the
// server into Base.
#pragma once

#include <cstddef>

extern "C" {

// The symbol the PDF check looks up.
#define RPT_PDF_POPPLER_JUDGE "rptPdfPopplerJudge"

// Whether poppler opens the PDF at path as a reader would: it loads it, it
// is not locked, it has pages and every page is there with its text read,
// and poppler notes nothing on the way but a trailer /Size it cannot use.
// 1 when it opens; 0 when it does not, with the reason in why (cut to
// whySize - 1 bytes and ended with a zero byte).  One document is read at a
// time (poppler's error function is one for the process).
int rptPdfPopplerJudge(const char* path, char* why, size_t whySize);
typedef int (*RptPdfPopplerJudgeFn)(const char* path, char* why, size_t whySize);
}
