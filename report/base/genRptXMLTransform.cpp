// The XSL transform cycle, its process-wide lock, and the XML-to-HTML
// conversion of the job-summary reports.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <mutex>
#include <sstream>

#include <xalanc/XalanTransformer/XalanCAPI.h>
#include <xalanc/XalanTransformer/XalanTransformer.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/EntityResolver.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include "CNMessageBase.h"
#include "EvDebug.h"
#include "YVPlatformInfo.h"
#include "YvFileCopy.h"
#include "YvFileOpen.h"
#include "genReportBase.h"
#include "genRptXML.h"
#include "rptTransformLock.h"

namespace {

// Refuses every external entity and DTD of the documents of a transform:
// they are read as empty, so nothing outside the two files is loaded.
class NoExternalEntities : public xercesc::EntityResolver {
public:
    xercesc::InputSource* resolveEntity(const XMLCh* const /*publicId*/, const XMLCh* const systemId) override {
        static const XMLByte kEmpty[] = {0};
        return new xercesc::MemBufInputSource(kEmpty, 0, systemId ? systemId : u"", false);
    }
};

// Collects the parser's messages for the log instead of standard error; a
// fatal error still ends the parse (and so the transform) with an error.
class CollectingErrorHandler : public xercesc::ErrorHandler {
public:
    explicit CollectingErrorHandler(std::ostringstream& out) : m_out(out) {}
    void warning(const xercesc::SAXParseException& e) override { record("warning", e); }
    void error(const xercesc::SAXParseException& e) override { record("error", e); }
    void fatalError(const xercesc::SAXParseException& e) override {
        record("fatal error", e);
        throw e;
    }
    void resetErrors() override {}

private:
    void record(const char* kind, const xercesc::SAXParseException& e) {
        char* text = xercesc::XMLString::transcode(e.getMessage());
        m_out << "XML " << kind << " at line " << e.getLineNumber() << ", column " << e.getColumnNumber() << ": "
              << (text ? text : "") << "\n";
        xercesc::XMLString::release(&text);
    }
    std::ostringstream& m_out;
};

std::mutex& observerLock() {
    static std::mutex m;
    return m;
}
std::function<void(int)>& observerSlot() {
    static std::function<void(int)> f;
    return f;
}

void notify(int stage) {
    std::function<void(int)> f;
    {
        std::lock_guard<std::mutex> g(observerLock());
        f = observerSlot();
    }
    if (f) f(stage);
}

// The file a transform writes its result into: opened at the first block
// of output (or at the end when there is none) through the one write open.
class TransformOutput {
public:
    explicit TransformOutput(const std::string& path) : m_path(path) {}
    static CallbackSizeType write(const char* data, CallbackSizeType length, void* handle) {
        auto* self = static_cast<TransformOutput*>(handle);
        return self->open() && platform::writeAll(self->m_fd.get(), data, length) ? length : self->fail();
    }
    static void flush(void*) {}
    // Closes the file (after a transform that succeeded, opened first when
    // no output came: an empty result); false when an open, write or close
    // failed (error() says why).
    bool finish(bool transformed) {
        if (transformed && m_error == 0 && !open()) return false;
        if (m_error == 0 && !m_fd.close()) m_error = errno;
        return m_error == 0;
    }
    int error() const { return m_error; }

private:
    bool open() {
        if (m_fd) return true;
        if (m_error != 0) return false;
        m_fd.reset(platform::openForWrite(m_path, platform::WriteOpen::Replace));
        if (!m_fd) m_error = errno;
        return static_cast<bool>(m_fd);
    }
    CallbackSizeType fail() {
        if (m_error == 0) m_error = errno ? errno : EIO;
        return 0;
    }
    std::string m_path;
    platform::UniqueFd m_fd;
    int m_error = 0;
};

// Holds the transform lock for a scope; released on every exit.
class TransformLockHold {
public:
    TransformLockHold() { rptTransformLock().enter(true); }
    ~TransformLockHold() { rptTransformLock().leave(); }
    TransformLockHold(const TransformLockHold&) = delete;
    TransformLockHold& operator=(const TransformLockHold&) = delete;
};

}  // namespace

YvCriticalSection& rptTransformLock() {
    static YvCriticalSection lock;
    return lock;
}

bool rptXercesProcessInit() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        try {
            // The message framework initialises the parser once on its own
            // first use; have that happen here first, on this thread, so the
            // two first initialisations never run at the same time.  After
            // both, only transform cycles (under the transform lock) change
            // the parser's initialisation count, and never down to zero.
            CNRedactXml("<a/>");
            xercesc::XMLPlatformUtils::Initialize();
            ok = true;
        } catch (...) {
            log_error("rptXercesProcessInit", "XML parser library could not be initialised.");
        }
    });
    return ok;
}

void rptSetTransformObserver(std::function<void(int stage)> observer) {
    std::lock_guard<std::mutex> g(observerLock());
    observerSlot() = std::move(observer);
}

int rptTransformCycle(const std::string& xmlPath, const std::string& xslPath, const std::string& outPath, EvDebug& log,
                      const char* label, std::string* lastError) {
    if (!rptXercesProcessInit()) return -1;
    notify(0);
    TransformLockHold hold;
    int result = 0;
    bool initialised = false;
    XalanHandle transformer = nullptr;
    try {
        notify(1);
        if (XalanInitialize() != 0) {
            result = -1;
        } else {
            initialised = true;
            transformer = CreateXalanTransformer();
            NoExternalEntities resolver;
            // Warnings and parser messages go to the log, not to the host's
            // standard error.
            std::ostringstream diagnostics;
            auto* impl = static_cast<xalanc::XalanTransformer*>(transformer);
            CollectingErrorHandler errors(diagnostics);
            impl->setEntityResolver(&resolver);
            impl->setErrorHandler(&errors);
            impl->setWarningStream(&diagnostics);
            impl->setErrorStream(&diagnostics);
            // The result goes through the one write open, never through a
            // link at its name; the file is opened at the first output, after
            // the source was read (the output may replace the source).
            TransformOutput output(outPath);
            result = XalanTransformToHandler(xmlPath.c_str(), xslPath.c_str(), transformer, &output,
                                             &TransformOutput::write, &TransformOutput::flush);
            if (!output.finish(result == 0)) {
                log.error(label, "Writing the transform's result [%s] failed: %s", outPath.c_str(),
                          std::strerror(output.error()));
                result = kTransformWriteFailed;
            }
            impl->setWarningStream(nullptr);
            impl->setErrorStream(nullptr);
            impl->setErrorHandler(nullptr);
            if (!diagnostics.str().empty()) log.debugLvl(6, label, "%s", diagnostics.str().c_str());
            if (result != 0 && lastError) {
                const char* text = XalanGetLastError(transformer);
                *lastError = text ? text : "";
            }
            static_cast<xalanc::XalanTransformer*>(transformer)->setEntityResolver(nullptr);
        }
    } catch (...) {
        log.error(label, "Exception during XSL transformation.");
        // A cycle that threw did not produce the report.
        result = -1;
    }
    try {
        if (transformer) DeleteXalanTransformer(transformer);
        if (initialised) XalanTerminate(0);
    } catch (...) {
        log.error(label, "Exception during XSL transformation.");
        result = -1;
    }
    notify(2);
    return result;
}

std::string rptJobSummaryStyleSheetPath(bool headerOnly) {
    YVPI_PlatformBase platformBase;
    platformBase.setFocus(YVPI_Focus::getFocus());
    std::string path = platformBase.getSoftwareDirectory();
    for (const char* part : {"Reports", "XSLs", "VUR", "0"}) path = platform::joinPath(path, part);
    return platform::joinPath(
        path, headerOnly ? "BackupJobSummaryReportHeader_VUR_0.xsl" : "BackupJobSummaryReport_VUR_0.xsl");
}

bool rptConvertXmlToHtml(const std::string& reportPath, bool headerOnly, EvDebug& log) {
    static const char* const kLabel = "genReportBase::getHtmlReportXML";
    const std::string styleSheet = rptJobSummaryStyleSheetPath(headerOnly);
    // The sheet's folders below the report folder are no links: a sheet
    // reached through one is not the installation's.
    {
        const std::string reports = styleSheet.substr(0, styleSheet.rfind("/XSLs/"));
        platform::UniqueFd folder(platform::openFolderBelow(reports, "XSLs/VUR/0", false));
        if (!folder && errno != ENOENT) {
            log.error(kLabel, "The style-sheet folder below [%s] cannot be opened without following links: %s",
                      reports.c_str(), std::strerror(errno));
            return false;
        }
    }
    struct stat st;
    if (::stat(styleSheet.c_str(), &st) != 0) {
        log.debugLvl(8, kLabel, "[%s] doesn't exist. return", styleSheet.c_str());
        return true;
    }
    log.debugLvl(8, kLabel, "[%s]", reportPath.c_str());

    std::string xmlPath = reportPath;
    size_t slash = xmlPath.rfind('/');
    size_t dot = xmlPath.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        xmlPath.erase(dot);
        xmlPath += ".xml";
    }
    if (xmlPath != reportPath && std::rename(reportPath.c_str(), xmlPath.c_str()) != 0) return false;
    platform::noteRenamedFile(reportPath, xmlPath);

    std::string lastError;
    int result = rptTransformCycle(xmlPath, styleSheet, reportPath, log, "convertXmltoHtml", &lastError);
    log.debugLvl(8, kLabel, "Result of transformation [%d]", result);
    if (result != 0) {
        if (!lastError.empty()) log.debugLvl(8, kLabel, "%s", lastError.c_str());
        log.debugLvl(8, kLabel, "Trasformation is Unsuccessful");
        return false;
    }
    return true;
}

bool rptInstallShippedStyleSheets(const std::string& softwareDir, std::string* error, bool* folderRefused) {
    if (folderRefused) *folderRefused = false;
    const char* const names[] = {"BackupJobSummaryReport_VUR_0.xsl", "BackupJobSummaryReportHeader_VUR_0.xsl"};
    std::string source = platform::joinPath(platform::joinPath(platform::resourceDirectory(), "xsl"), "VUR/0");
    const std::string reports = platform::joinPath(softwareDir, "Reports");
    std::string made;
    if (!platform::makeFolders(reports, &made)) {
        if (error) *error = "cannot create \"" + reports + "\": " + made;
        return false;
    }
    // Below the report folder nothing is followed: a link at "XSLs", "VUR"
    // or "0" would send the sheets (and the transform's reads) elsewhere.
    platform::UniqueFd target(platform::openFolderBelow(reports, "XSLs/VUR/0", true));
    if (!target) {
        if (folderRefused) *folderRefused = true;
        if (error)
            *error = "cannot open \"" + platform::joinPath(reports, "XSLs/VUR/0") +
                     "\" without following links: " + std::strerror(errno);
        return false;
    }
    for (const char* name : names) {
        // An installed sheet (or anything else at its name) is kept; nothing
        // is written through a link there.
        if (!platform::copyFileAt(platform::joinPath(source, name), target.get(), name, platform::WriteOpen::Own) &&
            errno != EEXIST) {
            if (error) *error = "cannot install \"" + std::string(name) + "\": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

bool genReportBase::convertXmltoHtml(const char* reportPath, bool headerOnly) {
    return rptConvertXmlToHtml(reportPath ? reportPath : "", headerOnly, m_event);
}
