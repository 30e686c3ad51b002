// genReportBase: multi-file text reports (one file per section) and the
// offsite-storage fixed-width export.
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "EvLocText.h"
#include "YVPlatformInfo.h"
#include "YvFileOpen.h"
#include "genReportBase.h"
#include "rptBackgroundFile.h"

namespace {

// Produces clean-text reports that put each section in its own file, and writes the
// offsite-storage records. A fixed list of report types, together with the text format and a
// platform setting, decides whether a report qualifies. Starting a section closes the current
// file, builds a path from the section's suffix and opens it, replacing it the first time and
// appending when the run comes back to it. The export half keeps a customer id that must be set
// before the attachment name or a full record is built from it. Text that goes into file names or
// records is first stripped of characters that would break them.
bool isCleanTextType(long t) {
    static const long kTypes[] = {7710, 7711, 7714, 7715, 7716, 7717, 7718, 7719, 7720, 7721, 7723, 7724, 7732, 7733,
                                  7736, 7738, 7739, 7741, 7742, 7743, 7744, 7746, 7750, 7751, 7752, 7757, 7758, 7759,
                                  7762, 7771, 7775, 7782, 7783, 7784, 7785, 7786, 7787, 7788, 7789, 7790, 7791, 7792,
                                  7794, 7795, 7796, 7798, 8001, 8002, 8004, 8005, 8006, 8009, 8011, 8013, 8014, 8019};
    static_assert(sizeof(kTypes) / sizeof(kTypes[0]) == 56, "56 clean-text report types");
    for (long x : kTypes)
        if (x == t) return true;
    return false;
}

// One safe file-name component: the part after the last separator, without
// control characters and without \ / : * ? " < > |; "." and ".." are
// refused (empty result).
std::string safeComponent(const std::string& name) {
    std::string base = name;
    size_t sep = base.find_last_of("/\\");
    if (sep != std::string::npos) base = base.substr(sep + 1);
    std::string out;
    for (char c : base) {
        // Going through unsigned char keeps UTF-8 bytes from 0x80 up: as a negative char they
        // would compare below 0x20 and be dropped.
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || std::strchr("\\/:*?\"<>|", c)) continue;
        out += c;
    }
    // Tested after the filter, because dropping characters can create these names: ".?." becomes
    // "..".
    if (out == "." || out == "..") out.clear();
    return out;
}

// A text value of a fixed-width record: line breaks and other control
// characters become blanks so that a record stays one line.
std::string recordValue(const char* text) {
    std::string s = text ? text : "";
    for (char& c : s) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) c = ' ';
    }
    return s;
}

}  // namespace

bool genReportBase::cleanTextReport() {
    if (!isTextCode() || m_delimiterBlank) return false;
    YVPlatformInfo info;
    info.setFocus(YVPI_Focus::getFocus());
    long disabled = 0;
    // A setting that cannot be read counts as not disabled.
    if (info.getNumber("Reports", "bDISABLECLEANTEXTREPORTS", &disabled) && disabled != 0) return false;
    return isCleanTextType(m_reportType);
}

bool genReportBase::isMultiFileReport() {
    if (!cleanTextReport() || m_parentType == 7731) return false;
    int position = 0;
    return rptNextSectionRow(m_reportType, &position) != nullptr;
}

FILE* rptOpenReportFileNoLinks(const std::string& path, bool append) {
    return rptfile::openWrittenInBackground(
        platform::openForWrite(path, append ? platform::WriteOpen::Append : platform::WriteOpen::Replace, 0644, true));
}

bool genReportBase::startNewReportFile(int fileIndex) {
    if (!cleanTextReport()) {
        m_event.debug("startNewReportFile", "Not using clean text reports");
        return false;
    }
    YVPI_PlatformBase platformBase;
    if (platformBase.setFocus(YVPI_Focus::getFocus()) == 0) {
        m_event.debug("startNewReportFile", "Failed to set focus");
        return false;
    }
    // From here on a false return comes after the previous file was closed, also when the report
    // type has no suffix for this index.
    closeReportFile();
    const char* suffix = rptFindSectionSuffix(m_reportType, fileIndex);
    if (!suffix) {
        m_event.debug("startNewReportFile", "This report type [%ld] does not have multiple files", m_reportType);
        return false;
    }
    std::string path;
    getFileNameWithSuffix(path, suffix);
    // Must run before m_reportFileName changes: it remembers that the main file received text, and
    // the name comparison is the only sign that the main file was the current one.
    if (m_reportFileName == m_mainReportFileName && m_fileHoldsText) m_mainFileWritten = true;
    m_reportFileName = path;
    // A section file started before in this run is continued: its rows stay
    // and it keeps its one byte-order mark.
    const bool again = m_startedSectionFiles.count(path) != 0;
    if (!openOwnReportFile(path, again)) {
        // The report cannot be written whole: a write error, so the job ends
        // with the file-error status and every file of the report goes, as
        // for the report file itself (its writer gets false here).
        m_event.error("startNewReportFile", "Failed to open file [%s]: %s", path.c_str(), strerror(errno));
        m_writeFailed = true;
        return false;
    }
    // Recorded only after a successful open, so a path that failed is not taken for one to
    // continue.
    m_startedSectionFiles.insert(path);
    // The three bytes are the UTF-8 byte-order mark, which is valid only at the start of a file,
    // so a continued file gets none. Only an explicitly given comma delimiter asks for it.
    if (!again && m_delimiterGiven && m_delimiter == ",") {
        writeRaw("\xEF\xBB\xBF", 3);
        m_outTail[0] = m_outTail[1] = '\n';  // the mark begins no line
        // The mark alone does not count as report text.
        m_fileHoldsText = false;
    }
    m_sectionFileStart = !again;
    return true;
}

// With a template the suffix goes before the extension: "daily.csv", suffix "Jobs" and job 42 give
// "dailyJobs42.csv", or "dailyJobs.csv" without the job id. Without a template the name joins
// title, job id, process id, time and suffix with underscores.
void genReportBase::getFileNameWithSuffix(std::string& path, const char* suffix) {
    YVPI_PlatformBase platformBase;
    platformBase.setFocus(YVPI_Focus::getFocus());
    std::string folder = platform::joinPath(platformBase.getSoftwareDirectory(), "Reports");

    char title[1024];
    title[0] = '\0';
    EvGetLocText(m_reportTitleId ? static_cast<uint32_t>(m_reportTitleId) : 0x3D000173u, title, sizeof(title), 0);
    char baseName[1024];
    baseName[0] = '\0';
    weedOutSpace(title, baseName);
    std::string base = safeComponent(baseName);
    std::string sectionSuffix = safeComponent(suffix ? suffix : "");

    std::string fileName;
    // Reduced to its last component, so a template containing folders still lands in the Reports
    // folder.
    std::string templ = safeComponent(optionFileNameTemplate());
    if (!templ.empty()) {
        // Splits at the last dot: "a.b.txt" gives "a.b" and ".txt".
        size_t dot = templ.rfind('.');
        std::string name = dot == std::string::npos ? templ : templ.substr(0, dot);
        std::string extension = dot == std::string::npos ? std::string() : templ.substr(dot);
        if (appendJobIdToFileName())
            fileName = name + sectionSuffix + std::to_string(m_jobId) + extension;
        else
            fileName = name + sectionSuffix + extension;
    } else {
        char buffer[2048];
        snprintf(buffer, sizeof(buffer), "%s_%ld_%d_%s_%s%s", base.c_str(), m_jobId, static_cast<int>(getpid()),
                 getReportNameTime().c_str(), sectionSuffix.c_str(), m_fileExtension);
        fileName = buffer;
    }
    path = platform::joinPath(folder, fileName);
}

// ---------------------------------------------------------------------------
// offsite-storage export
// ---------------------------------------------------------------------------

void genReportBase::setIronMontainId(const char* id) {
    std::string s = id ? id : "";
    // Seven is the width of the id field in the record and the length that the attachment name's
    // buffer allows for.
    s.resize(rptvt::utf8Prefix(s, 7));
    m_offsiteCustomerId = s;
}

bool genReportBase::getIronMountainCustName(char letter) {
    // One letter, seven id bytes, "0.txt" and the terminator fill the 14 bytes exactly: 'A' with
    // "1234567" gives "A12345670.txt". A longer id limit needs a larger buffer here.
    char buffer[14];
    snprintf(buffer, sizeof(buffer), "%c%s0.txt", letter, safeComponent(m_offsiteCustomerId).c_str());
    m_attachmentName = buffer;
    return true;
}

void genReportBase::insertIronMountainData(const char* label, const char* location, int count, const char* date) {
    if (!m_reportFile) return;
    std::string labelText = recordValue(label);
    if (optionOffsiteLabelOnly() != 0) {
        writeRaw(labelText + "\n");
        return;
    }
    char buffer[4096];
    // The widths pad but do not cut: a record has 86 bytes plus the line break when every value
    // fits its column. A count below 2, zero included, gives "CT".
    int n =
        snprintf(buffer, sizeof(buffer), "%7s %2s %-9s %-20s %-44s\n", recordValue(m_offsiteCustomerId.c_str()).c_str(),
                 count >= 2 ? "OP" : "CT", labelText.c_str(), recordValue(date).c_str(), recordValue(location).c_str());
    // snprintf returns the length the whole record needs, so a result of 4096 or more means it was
    // cut and must be formatted again.
    if (n > 0 && static_cast<size_t>(n) < sizeof(buffer)) {
        writeRaw(buffer, static_cast<size_t>(n));
    } else {
        // The extra byte holds the terminator, which pop_back removes before writing: n = 5000
        // allocates 5001 bytes and writes 5000.
        std::string record(static_cast<size_t>(n > 0 ? n : 0) + 1, '\0');
        snprintf(&record[0], record.size(), "%7s %2s %-9s %-20s %-44s\n",
                 recordValue(m_offsiteCustomerId.c_str()).c_str(), count >= 2 ? "OP" : "CT", labelText.c_str(),
                 recordValue(date).c_str(), recordValue(location).c_str());
        record.pop_back();
        writeRaw(record);
    }
}
