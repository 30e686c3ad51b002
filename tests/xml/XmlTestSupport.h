// Small helpers of the XML tests: a temporary installation and file access.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "BareHome.h"
#include "EvDebug.h"
#include "Golden.h"
#include "LogCapture.h"
#include "TestFiles.h"
#include "YVPlatformInfo.h"

namespace xmltest {

using testfiles::exists;
using testfiles::readFile;
using testfiles::writeFile;

inline std::string golden(const std::string& name) { return goldenFilePath("xml", name); }

// A fresh installation folder (instance home = software directory) with a
// settings.ini; the process focus is moved to it (BareHome).
class TempHome : public BareHome {
public:
    explicit TempHome(const std::string& settings = "[Reports]\nnDebugLevel=10\n") : BareHome("rpt_xml", settings) {}
};

// Collects the log lines written while it lives (tests/support/LogCapture.h).
using ::LogCapture;

// A minimal style sheet over the data document of genRptXMLBase.
inline const char* simpleDataSheet() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"
           "<xsl:output method=\"html\"/>\n"
           "<xsl:template match=\"/\"><html><body>\n"
           "<h1><xsl:value-of select=\"QZReportData/QZReportTitle\"/></h1>\n"
           "<xsl:for-each select=\"QZReportData/QZReportCriteria/QZReportOption\">"
           "<p><xsl:value-of select=\".\"/></p></xsl:for-each>\n"
           "</body></html></xsl:template>\n"
           "</xsl:stylesheet>\n";
}

}  // namespace xmltest
