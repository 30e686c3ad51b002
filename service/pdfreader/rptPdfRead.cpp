// The PDF check's reading in a program of its own ("rptpdfread" in the
// installation's Base folder, started by rptpdf::checkPdf): the walk of the
// cross-reference sections, QPDF's reading and poppler's where it is
// needed, within the memory and time its argument vector gives.  It ends
// without running the exit handlers: nothing of it is kept past its answer.
#include <unistd.h>

#include <cstdio>

#include "rptPdfCheck.h"

int main(int argc, char** argv) {
    const int code = rptpdf::readingProgram(argc, argv);
    std::fflush(nullptr);
    ::_exit(code);
}
