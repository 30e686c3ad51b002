// genReportBase: the report header block, the licence-usage variant, the
// copy into the separate header file, and the trailer.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "EvLocText.h"
#include "YvText.h"
#include "YVPlatformInfo.h"
#include "YvFileOpen.h"
#include "YvFileRead.h"
#include "genReportBase.h"
#include "rptBackgroundFile.h"

namespace {

// Report types whose page head carries the show/hide script when the report
// option asks for collapsible sections.
bool hasScriptedHead(long t) {
    return t == 7710 || t == 7711 || (t >= 7715 && t <= 7720) || t == 7724 || t == 7731 || t == 7733 || t == 7736 ||
           t == 7741 || t == 7742 || t == 7744 || t == 7746 || t == 7751 || t == 7752 || (t >= 7757 && t <= 7759) ||
           t == 7762 || t == 7771 || t == 7775 || t == 7779 || (t >= 7782 && t <= 7790) || t == 7792 || t == 7794 ||
           t == 7795 || (t >= 8001 && t <= 8006) || t == 8011 || t == 8013 || t == 8014;
}

// A caption as the header fetches it (at most 98 characters).
std::string caption(uint32_t id, long locId) {
    char buffer[99];
    buffer[0] = '\0';
    EvGetLocText(id, buffer, sizeof(buffer), static_cast<int>(locId));
    return buffer;
}

// Cuts a composed line to 2047 bytes without splitting a UTF-8 character.
std::string cut2047(std::string s) {
    platform::utf8Cut(s, 2047);
    return s;
}

}  // namespace

// The report time in the user's date and time pattern, as the header shows
// it (20 blanks for a time of 0 or less): the data's now, so that a page on
// a database that keeps its own clock is written at the time its figures
// are counted to.
std::string genReportBase::headerTimeText() {
    char buffer[1024];
    buffer[0] = '\0';
    GetLocYvTime(static_cast<long>(getDataTime()), buffer);
    return buffer;
}

void genReportBase::headerLine(const char* xmlItem, const std::string& text, const char* separator) {
    if (m_xmlWriter) {
        xmlAddHeaderItem(xmlItem, text.c_str());
        return;
    }
    if (!m_reportFile) return;
    writeRaw(separator);
    writeRaw(lineText(text));
}

void genReportBase::headerTitleBlock() {
    m_pageHeaderWritten = true;  // a report page: it may say that rows were left out
    // Full title: "<name> - <schedule>" or the name alone.
    if (!m_schedName.empty())
        m_reportTitle = std::string(m_reportName) + " - " + m_schedName;
    else
        m_reportTitle = m_reportName;
    m_reportTitleBuilt = true;
    if (m_format == 5) return;

    if (m_xmlWriter) {
        xmlAddHeaderItem("title", m_reportTitle.c_str());
    } else if (m_format == 2 && m_reportFile) {
        writeRaw(lineText(m_reportTitle));
        writeRaw(m_lineBreak);
    } else {
        htmlStartPage();
        if (optionScriptedHead() || m_reportType == 7779) {
            // A type without the scripted head: the head holds the title alone.
            if (hasScriptedHead(m_reportType))
                htmlInsertJavaScript();
            else if (m_reportFile)
                writeRaw("</HEAD>");
        } else {
            htmlInsertHead();
        }
        htmlAddCenter(m_reportName, m_schedName.c_str());
        htmlInsertLine();
    }

    // Generation time.
    std::vector<EvEventArg> args{{EvEventArg::Text, headerTimeText(), 0}};
    std::string timeLine = cut2047(EvEvent::substitute(locText(0x3D000D09), args));
    headerLine("time", timeLine, "\n");

    // Product version: its first part, up to the first ".".
    YVPI_PlatformBase platformBase;
    platformBase.setFocus(YVPI_Focus::getFocus());
    std::string version = platformBase.getVersion();
    if (!version.empty()) {
        std::string major = version.substr(0, version.find('.'));
        headerLine("version", cut2047(caption(0x3D0000D8, m_locId) + ": " + major), m_lineBreak);
    }
}

void genReportBase::headerClosing() {
    if (!m_xmlWriter && m_reportFile) {
        writeRaw(m_lineBreak);
        writeRaw(m_lineBreak);
    }
    insertReportingCriteria();
    if (!(skipCopySummaryToHeader() && (m_emailType == 2 || m_emailType == 3))) copyToHeader();
}

void genReportBase::insertRptHeader() {
    headerTitleBlock();
    if (m_format == 5) return;

    unsigned long domainId = 0;
    std::string serverName;
    if (headerDomainInfo(domainId, serverName, nullptr)) {
        char hex[32];
        snprintf(hex, sizeof(hex), "%lX", domainId);
        headerLine("hcid", caption(0x3D000109, m_locId) + ": " + hex, m_lineBreak);
        if (!serverName.empty())
            headerLine("hsname", cut2047(caption(0x3D00005C, m_locId) + ": " + serverName), m_lineBreak);
    }
    headerClosing();
}

void genReportBase::insertLicenseSummaryRptHeader() {
    headerTitleBlock();
    if (m_format == 5) return;

    unsigned long domainId = 0;
    std::string serverName, address;
    if (headerDomainInfo(domainId, serverName, &address)) {
        char hex[32];
        snprintf(hex, sizeof(hex), "%lX", domainId);
        platform::utf8Cut(address, 99);
        headerLine("hcid", caption(0x3D000109, m_locId) + ": " + hex, m_lineBreak);
        headerLine("ip", cut2047(caption(0x3D00010A, m_locId) + ": " + address), m_lineBreak);
        if (!serverName.empty())
            headerLine("hsname", cut2047(caption(0x3D00005C, m_locId) + ": " + serverName), m_lineBreak);
    }

    // Brand line: written also when the lookup fails, with an empty name.
    std::string brand;
    headerBrandName(brand);
    char buffer[2048];
    buffer[0] = '\0';
    EvGetLocText(0x3D0003A9, buffer, sizeof(buffer), static_cast<int>(m_locId));
    headerLine("oem", cut2047(std::string(buffer) + ": " + brand), m_lineBreak);

    headerClosing();
}

bool genReportBase::skipCopySummaryToHeader() {
    YVPlatformInfo info;
    info.setFocus(YVPI_Focus::getFocus());
    long value = 0;
    bool skip = info.getNumber("Reports", "bSkipCopySummaryToHeader", &value) && value == 1;
    m_event.debugLvl(6, "genReportBase::skipCopySummaryToHeader",
                     "Got skip flag [%ld] to %s skip copying summary to report header.", value, skip ? "" : "not");
    return skip;
}

bool genReportBase::copyToHeader() {
    // The copy reads the file by its name: every byte written so far first.
    flushRow();
    if (!rptfile::flushWhole(m_reportFile)) m_writeFailed = true;
    m_event.debugLvl(10, "genReportBase::copyToHeader", "m_reportFileName [%s], m_reportHeaderFileName [%s]",
                     m_reportFileName.c_str(), m_reportHeaderFileName.c_str());
    if (m_reportHeaderFileName.empty()) return false;
    // The report file the job is writing, never whatever else is at its name.
    const int fd = platform::openWrittenForRead(m_reportFileName);
    FILE* in = fd >= 0 ? fdopen(fd, "rb") : nullptr;
    if (!in) {
        const int err = errno;
        if (err != ENOENT)
            m_event.error("genReportBase::copyToHeader", "Cannot read the report [%s] for its header: %s",
                          m_reportFileName.c_str(), platform::readRefusal(err).c_str());
        if (fd >= 0) ::close(fd);
        return false;
    }
    bool multi = isMultiFileReport();
    // Never through a link at the header's name (the one write open).
    RptOutFile out(platform::fopenForWrite(m_reportHeaderFileName,
                                           multi ? platform::WriteOpen::Append : platform::WriteOpen::Replace));
    if (!out) {
        m_event.error("genReportBase::copyToHeader", "Cannot open the header file [%s]: %s",
                      m_reportHeaderFileName.c_str(), strerror(errno));
        fclose(in);
        m_writeFailed = true;
        return false;
    }
    bool ok = !multi || out.write("\n", 1);
    std::vector<char> chunk(RptFileBuffer::kSize);
    size_t n;
    while (ok && (n = fread(chunk.data(), 1, chunk.size(), in)) > 0) ok = out.write(chunk.data(), n);
    if (ferror(in)) ok = false;
    fclose(in);
    if (!out.close()) ok = false;
    if (!ok) {
        // A header that lost part of the summary is no header.
        m_writeFailed = true;
        m_event.error("genReportBase::copyToHeader", "Copying [%s] to the header file [%s] failed: %s",
                      m_reportFileName.c_str(), m_reportHeaderFileName.c_str(), strerror(errno));
    }
    return ok;
}

int genReportBase::insertRptTrailer() {
    if (!m_reportFile) return 0;
    std::string label = locText(0x3D000AEA);
    char number[32];
    snprintf(number, sizeof(number), "%ld", m_totalItems);
    std::string line =
        isHtmlCode() ? "<h3>" + htmlText(label) + " " + number + "</h3>" : "\n" + lineText(label + " " + number) + "\n";
    flushRow();
    const size_t written = fwrite(line.data(), 1, line.size(), m_reportFile);
    if (written != line.size()) m_writeFailed = true;
    return static_cast<int>(written);
}

int32_t genReportBase::notForOwnersClients() {
    insertRptHeader();
    htmlInsertMessage(locText(kNotForOwnersClientsId).c_str(), "#FF3366");
    htmlInsertMessage(locText(0x230001E2).c_str(), "#FF3366");  // "The report holds no data for the selected criteria."
    insertNotes(0, nullptr);
    const int32_t status = hasWriteError() ? GEN_REP_FILE_ERROR : GEN_REP_NO_DATA;
    setRetStatus(static_cast<genRepStatus>(status));
    return status;
}
