/*
 * Writes a report as an XML data document next to a copy of its style sheet, then hands both to
 * the XSL transform. initialize makes the copy and opens the document, the add and insert calls
 * append to it in the order they are made, closeFile ends the root element and getFinalReport runs
 * the transform. closeFile has to come before getFinalReport, because it alone writes the root's
 * end tag. All output passes through writeRaw, and a failed write sets m_writeFailed, which blocks
 * the transform until the next initialize clears it.
 */
#include "genRptXML.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "EvDebug.h"
#include "YvFileCopy.h"
#include "rptTransformLock.h"

// Bound to a function-local static, so the lock is constructed on first use, whichever source
// file's static initialisers run first.
YvCriticalSection& genRptXMLBase::ms_critSect = rptTransformLock();

namespace {

const char* const kRoot = "QZReportData";
const char* const kCriteria = "QZReportCriteria";

// Length of the valid UTF-8 sequence at text[i], 0 when it is not valid.
size_t utf8SequenceLength(const std::string& text, size_t i) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data()) + i;
    const size_t left = text.size() - i;
    unsigned char c = p[0];
    size_t len;
    if (c < 0x80) return 1;
    // C0 and C1 are left out because they could only start overlong forms; 80 to BF are
    // continuation bytes and cannot start a sequence.
    if (c >= 0xC2 && c <= 0xDF)
        len = 2;
    else if (c >= 0xE0 && c <= 0xEF)
        len = 3;
    else if (c >= 0xF0 && c <= 0xF4)
        len = 4;
    else
        return 0;
    // Must precede the loop and the p[1] and p[2] tests below, which would otherwise read past the
    // end of the text.
    if (left < len) return 0;
    for (size_t k = 1; k < len; ++k)
        if (p[k] < 0x80 || p[k] > 0xBF) return 0;
    if (c == 0xE0 && p[1] < 0xA0) return 0;                                     // overlong
    if (c == 0xED && p[1] > 0x9F) return 0;                                     // surrogates are not characters
    if (c == 0xF0 && p[1] < 0x90) return 0;                                     // overlong
    if (c == 0xF4 && p[1] > 0x8F) return 0;                                     // above U+10FFFF
    if (c == 0xEF && p[1] == 0xBF && (p[2] == 0xBE || p[2] == 0xBF)) return 0;  // U+FFFE, U+FFFF
    return len;
}

}  // namespace

// Not idempotent: text that is already escaped is escaped again, so "&amp;" becomes "&amp;amp;".
// Each text must therefore pass through here once.
std::string rptXmlEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 16);
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            switch (c) {
                case '&': out += "&amp;"; break;
                case '<': out += "&lt;"; break;
                case '>': out += "&gt;"; break;
                case '"': out += "&quot;"; break;
                case '\'': out += "&apos;"; break;
                case '\t':
                case '\n':
                case '\r': out += static_cast<char>(c); break;
                default:
                    if (c >= 0x20) out += static_cast<char>(c);  // other controls are not XML
                    break;
            }
            ++i;
            continue;
        }
        size_t len = utf8SequenceLength(text, i);
        if (len == 0) {
            // Skips one byte only, so that a valid character right after a broken sequence
            // survives: E2 82 41 becomes two U+FFFD followed by "A".
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(text, i, len);
            i += len;
        }
    }
    return out;
}

void rptRemoveXmlDeclarations(std::string& fragment) {
    size_t pos = 0;
    while ((pos = fragment.find("<?xml", pos)) != std::string::npos) {
        // "<?xml-stylesheet" and the like are other processing instructions.
        size_t after = pos + 5;
        if (after < fragment.size()) {
            char n = fragment[after];
            if (!(n == ' ' || n == '\t' || n == '\r' || n == '\n' || n == '?')) {
                pos = after;
                continue;
            }
        }
        // Searching from just after "<?xml" also finds the end of the shortest form, "<?xml?>".
        size_t end = fragment.find("?>", after);
        if (end == std::string::npos) {
            fragment.erase(pos);
            break;
        }
        // pos stays at the cut, so the search resumes with the text that moved up. In "<a/><?xml
        // version='1.0'?><b/>" pos is 4 and "<a/><b/>" remains.
        fragment.erase(pos, end + 2 - pos);
    }
}

genRptXMLBase::genRptXMLBase(uint32_t /*locale*/, uint32_t /*reportType*/, const std::string& styleSheetPath)
    : m_styleSheetPath(styleSheetPath) {}

// The buffer member is destroyed after this body, so it still exists while fclose flushes the
// stream.
genRptXMLBase::~genRptXMLBase() {
    // Closed without the end tag of the root element.
    if (m_dataFile) std::fclose(m_dataFile);
}

bool genRptXMLBase::initialize(const std::string& dataPath) {
    EvDebug log;
    m_dataPath = dataPath;

    // The copy: the data document's folder and base name with ".xsl".
    std::string copyPath = dataPath;
    size_t slash = copyPath.rfind('/');
    size_t dot = copyPath.rfind('.');
    // A dot inside a folder name is no extension: "/out.d/job" becomes "/out.d/job.xsl", and
    // "/out/job.html" becomes "/out/job.xsl".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) copyPath.erase(dot);
    copyPath += ".xsl";

    std::error_code ec;
    // A style sheet that already sits at the copy's place is its own copy;
    // any other copy goes through the one write open (never through a link
    // at the copy's name).
    if ((!std::filesystem::equivalent(m_styleSheetPath, copyPath, ec) || ec) &&
        !platform::copyFile(m_styleSheetPath, copyPath)) {
        log.error("initialize", "Failed to copy File = [%s] , error = [%s]", m_styleSheetPath.c_str(),
                  std::strerror(errno));
        return false;
    }
    // From here on the copy is the style sheet: getFinalReport transforms with it, and a further
    // initialize copies from it.
    m_styleSheetPath = copyPath;

    // The copy carries the current time as its modification time; its access
    // time stays as it was.
    struct stat st;
    if (::stat(copyPath.c_str(), &st) == 0) {
        struct timespec times[2];
        times[0].tv_sec = 0;
        times[0].tv_nsec = UTIME_OMIT;
        times[1].tv_sec = 0;
        times[1].tv_nsec = UTIME_NOW;
        // A failure here is only logged; the report goes on with the old modification time.
        if (::utimensat(AT_FDCWD, copyPath.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) {
            log.error("initialize", "Error [%s] in Updating modified time of File = [%s]", std::strerror(errno),
                      copyPath.c_str());
        }
    }

    // A document still open from an earlier initialize is closed without its root end tag. The
    // stream is closed before the buffer is told, as fclose may still flush from it.
    if (m_dataFile) {
        std::fclose(m_dataFile);
        m_dataFileBuffer.fileClosed();
    }
    m_writeFailed = false;
    m_dataFile = platform::fopenForWrite(dataPath, platform::WriteOpen::Replace);
    if (!m_dataFile) return false;
    m_dataFileBuffer.attach(m_dataFile);

    std::string copyName = copyPath;
    slash = copyName.rfind('/');
    if (slash != std::string::npos) copyName.erase(0, slash + 1);

    writeRaw("<?xml version='1.0' encoding='utf-8' ?>\n");
    // The name is escaped because it stands in an attribute value: "a&b.xsl" is written as
    // "./a&amp;b.xsl".
    writeRaw("<?xml-stylesheet type=\"text/xsl\" href=\"./" + rptXmlEscape(copyName) + "\"?>\n");
    writeTag(false, kRoot);
    return true;
}

// The stream is buffered, so a full count does not prove that the data reached the disk. Late
// errors surface in the flush of getFinalReport or the close in closeFile.
size_t genRptXMLBase::writeRaw(const std::string& text) {
    if (!m_dataFile) return 0;
    const size_t n = std::fwrite(text.data(), 1, text.size(), m_dataFile);
    if (n != text.size()) m_writeFailed = true;
    return n;
}

size_t genRptXMLBase::writeTag(bool endTag, const char* name) {
    if (!m_dataFile) return 0;
    return writeRaw(std::string(endTag ? "</" : "<") + name + ">\n");
}

size_t genRptXMLBase::writeElement(const char* name, const std::string& text) {
    if (!m_dataFile) return 0;
    std::string line;
    // The 6 counts the characters around name and text: "<", ">", "</", ">" and the line feed.
    // Entities can make the line longer, and the string then grows.
    line.reserve(text.size() + 2 * std::strlen(name) + 6);
    line += '<';
    line += name;
    line += '>';
    line += rptXmlEscape(text);
    line += "</";
    line += name;
    line += ">\n";
    return writeRaw(line);
}

size_t genRptXMLBase::addReportTitle(const std::string& text) { return writeElement("QZReportTitle", text); }
size_t genRptXMLBase::addReportTime(const std::string& text) { return writeElement("QZReportTime", text); }
size_t genRptXMLBase::addReportVersion(const std::string& text) { return writeElement("QZReportVersion", text); }
size_t genRptXMLBase::addHCID(const std::string& text) { return writeElement("QZReportHCID", text); }
size_t genRptXMLBase::addHSName(const std::string& text) { return writeElement("QZReportHSName", text); }
size_t genRptXMLBase::addIPAddress(const std::string& text) { return writeElement("QZReportIPAddress", text); }
size_t genRptXMLBase::addOEMId(const std::string& text) { return writeElement("QZReportOEMId", text); }

size_t genRptXMLBase::startReportCriteria() { return writeTag(false, kCriteria); }
size_t genRptXMLBase::addReportCriteria(const std::string& text) { return writeElement("QZReportOption", text); }
size_t genRptXMLBase::endReportCriteria() { return writeTag(true, kCriteria); }

size_t genRptXMLBase::addReportNote(const std::string& text) { return writeElement("QZReportNote", text); }

size_t genRptXMLBase::addReportTableTitle(const std::string& name) {
    if (!m_dataFile) return 0;
    return writeRaw("<QZReportTableTitle name=\"" + rptXmlEscape(name) + "\">\n");
}

// The fragment is neither checked nor stripped. An XML declaration left in it would make the
// document malformed, since XML allows one only at the very start.
size_t genRptXMLBase::insertData(const std::string& fragment) {
    if (!m_dataFile) return 0;
    return writeRaw(fragment + "\n");
}

// A second call returns at once, so the end tag is written only once.
void genRptXMLBase::closeFile() {
    if (!m_dataFile) return;
    writeTag(true, kRoot);
    // Has to be read before fclose, after which the stream can no longer be queried.
    if (std::ferror(m_dataFile)) m_writeFailed = true;
    if (std::fclose(m_dataFile) != 0) m_writeFailed = true;
    // Keeps the destructor from closing the stream a second time and turns later writes into
    // no-ops that return 0.
    m_dataFile = nullptr;
    m_dataFileBuffer.fileClosed();
    if (m_writeFailed) {
        EvDebug log;
        log.error("closeFile", "Writing the data document [%s] failed: %s", m_dataPath.c_str(), std::strerror(errno));
    }
}

int genRptXMLBase::getFinalReport(const std::string& outputPath) {
    EvDebug log;
    // After closeFile the pointer is null and this is skipped; for a document still open it moves
    // buffered data out, so that a write error shows before the transform.
    if (m_dataFile && std::fflush(m_dataFile) != 0) m_writeFailed = true;
    if (m_writeFailed) {
        log.error("getFinalReport", "The data document [%s] was not written whole; it is not transformed.",
                  m_dataPath.c_str());
        return 1;
    }
    const int rc = rptTransformCycle(m_dataPath, m_styleSheetPath, outputPath, log, "getFinalReport");
    // A result that could not be written whole is a write error of the report.
    if (rc == kTransformWriteFailed) m_writeFailed = true;
    return rc;
}
