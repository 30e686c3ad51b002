// HTML to PDF through the installation's converter program.
#include "rptPdfConverter.h"
#include "YvFileOpen.h"
#include "rptPdfCheck.h"
#include "rptPdfTitle.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "EvDebug.h"
#include "rptValueText.h"
#include "YVJobClient.h"
#include "YVPlatformInfo.h"
#include "YvFileCopy.h"
#include "YvFileRead.h"
#include "YvProcess.h"

namespace rptpdf {

const char* const kLayoutOptions[] = {"--orientation", "Landscape", "--quiet", "--dpi",
                                      "200",           "--zoom",    "1.2",     nullptr};

namespace {

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// True when the file starts like a PDF document.
bool looksLikePdf(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char head[5] = {0};
    size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    return n == sizeof head && std::memcmp(head, "%PDF-", 5) == 0;
}

}  // namespace

bool pdfIsWhole(const std::string& path, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        why = std::string("the PDF cannot be opened: ") + std::strerror(errno);
        return false;
    }
    struct stat st {};
    std::string head(5, '\0'), tail;
    bool ok = false;
    // On a file system that allocates late, a full disk shows only when the
    // written pages go out: what is not on the disk is not a document.
    if (::fsync(fd) != 0 && errno != EINVAL) {
        why = std::string("the PDF could not be written whole: ") + std::strerror(errno);
    } else if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "the PDF is not a plain file";
    } else if (st.st_size < kPdfMinBytes) {
        why = "the PDF is " + std::to_string(st.st_size) + " bytes long, too short for a document";
    } else if (::pread(fd, &head[0], head.size(), 0) != static_cast<ssize_t>(head.size()) || head != "%PDF-") {
        why = "the PDF does not start with its header";
    } else {
        const off_t tailStart = st.st_size > kPdfTailBytes ? st.st_size - kPdfTailBytes : 0;
        tail.resize(static_cast<size_t>(st.st_size - tailStart));
        if (::pread(fd, &tail[0], tail.size(), tailStart) != static_cast<ssize_t>(tail.size()))
            why = "the end of the PDF cannot be read";
        else
            ok = true;
    }
    if (!ok) {
        ::close(fd);
        return false;
    }
    ok = false;
    // The document ends with its trailer: "startxref", the offset of the
    // cross-reference section, "%%EOF".  A file cut short by a full disk
    // lacks it, or names a section beyond its end.
    size_t end = tail.find_last_not_of(" \t\r\n");
    const size_t startxref = tail.rfind("startxref");
    if (end == std::string::npos || end + 1 < 5 || tail.compare(end - 4, 5, "%%EOF") != 0 ||
        startxref == std::string::npos) {
        why = "the PDF has no trailer at its end (cut short?)";
    } else {
        size_t i = startxref + 9;
        while (i < tail.size() && std::isspace(static_cast<unsigned char>(tail[i]))) ++i;
        unsigned long long offset = 0;
        size_t digits = 0;
        for (; i < tail.size() && std::isdigit(static_cast<unsigned char>(tail[i])) && digits < 19; ++i, ++digits)
            offset = offset * 10 + static_cast<unsigned>(tail[i] - '0');
        char at[16] = {0};
        const ssize_t got = digits && offset < static_cast<unsigned long long>(st.st_size)
                                ? ::pread(fd, at, sizeof at - 1, static_cast<off_t>(offset))
                                : -1;
        // A cross-reference table ("xref") or stream ("<n> <g> obj").
        if (got > 0 && (std::strncmp(at, "xref", 4) == 0 || std::isdigit(static_cast<unsigned char>(at[0]))))
            ok = true;
        else
            why = "the PDF's cross-reference offset points outside the document";
    }
    ::close(fd);
    return ok;
}

Plan plan(const std::string& reportFile) {
    Plan p;
    size_t html = reportFile.find(".html");
    if (html != std::string::npos) {
        p.input = reportFile;
        p.output = reportFile;
        p.output.replace(html, 5, ".pdf");
        p.removeAfter.push_back(reportFile);
    } else if (lower(reportFile).find(".pdf") != std::string::npos) {
        p.input = reportFile + ".html";
        p.inputIsCopy = true;
        p.output = reportFile;
        p.removeAfter.push_back(p.input);
    } else {
        p.invalidName = true;
        p.input = reportFile + ".html";
        p.inputIsCopy = true;
        p.output = reportFile + ".pdf";
        p.removeAfter.push_back(reportFile);
        p.removeAfter.push_back(p.input);
    }
    return p;
}

std::string withPdfEnding(const std::string& text) {
    size_t slash = text.rfind('/');
    size_t dot = text.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return text + ".pdf";
    return text.substr(0, dot) + ".pdf";
}

std::string converterProgram() {
    const char* focus = YVPI_Focus::getFocus();
    YVPI_PlatformBase base;
    if (!focus || !*focus || !base.setFocus(focus)) return "";
    return base.getBaseHomeDirectory() + "/" + "TP_wkhtmltopdf";
}

namespace {

// [Reports] "nPdfConverterTimeoutSeconds", 0 when it is not set to a
// number of seconds.
long configuredTimeoutSeconds() {
    YVPlatformInfo info;
    info.setFocus(YVPI_Focus::getFocus());
    long seconds = 0;
    info.getNumber("Reports", "nPdfConverterTimeoutSeconds", &seconds);
    return seconds > 0 ? seconds : 0;
}

}  // namespace

long converterTimeoutMs(unsigned long long htmlBytes) {
    if (const long seconds = configuredTimeoutSeconds()) return seconds * 1000;
    const unsigned long long mb = (htmlBytes + (1ULL << 20) - 1) >> 20;
    const unsigned long long scaled = mb * static_cast<unsigned long long>(kConverterSecondsPerMB);
    const long seconds = scaled < static_cast<unsigned long long>(kConverterDefaultTimeoutSeconds)
                             ? kConverterDefaultTimeoutSeconds
                         : scaled > static_cast<unsigned long long>(kConverterLongestTimeoutSeconds)
                             ? kConverterLongestTimeoutSeconds
                             : static_cast<long>(scaled);
    return seconds * 1000;
}

long converterLongestTimeoutMs() {
    if (const long seconds = configuredTimeoutSeconds()) return seconds * 1000;
    return kConverterLongestTimeoutSeconds * 1000;
}

bool converterFolderIsStale(const std::string& name, long long ageSeconds, long timeoutMs) {
    const std::string prefix = kConverterFolderPrefix;
    if (name.compare(0, prefix.size(), prefix) != 0) return false;
    if (ageSeconds > timeoutMs / 1000 + kConverterFolderGraceSeconds) return true;
    // ".pdfconv-<pid>-XXXXXX": the process that made it.
    size_t i = prefix.size();
    unsigned long long pid = 0;
    const size_t start = i;
    while (i < name.size() && i - start < 10 && std::isdigit(static_cast<unsigned char>(name[i])))
        pid = pid * 10 + static_cast<unsigned>(name[i++] - '0');
    if (i == start || i >= name.size() || name[i] != '-' || pid == 0 || pid > 0x7FFFFFFF) return false;
    if (static_cast<pid_t>(pid) == ::getpid()) return false;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

std::vector<std::string> converterArguments(const std::string& program, const std::string& input,
                                            const std::string& output, const std::string& allowedFolder) {
    std::vector<std::string> args{program};
    for (const char* const* o = kLayoutOptions; *o; ++o) args.emplace_back(*o);
    args.emplace_back("--disable-local-file-access");
    args.emplace_back("--allow");
    args.push_back(allowedFolder);
    args.push_back(input);
    args.push_back(output);
    return args;
}

Outcome runConverter(const std::string& program, const std::string& input, const std::string& output, long timeoutMs) {
    Outcome r;
    // The check of its PDF ends within the converter's time limit too.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    YvProcess process;
    // A private folder (0700) next to the output: the toolkit's runtime
    // folder instead of a shared default, and the place the converter
    // writes into.  The PDF is then renamed onto the output's name, so the
    // converter never writes through a link there.
    std::string runtime = folderOf(output) + "/" + kConverterFolderPrefix + std::to_string(::getpid()) + "-XXXXXX";
    std::vector<char> pattern(runtime.begin(), runtime.end());
    pattern.push_back('\0');
    const char* made = ::mkdtemp(pattern.data());
    if (!made) {
        r.why = std::string("Cannot create a private folder for the converter: ") + std::strerror(errno);
        return r;
    }
    const std::string folder = made;
    const std::string madeOutput = folder + "/converted.pdf";
    std::vector<std::string> env{"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + folder};
    process.setEnvironment(env);
    // What the converter says goes to the private folder, for the log.
    const std::string said = folder + "/converter.out";
    process.setOutputFile(said);
    // The converter reads the report under a private name: the file the
    // job wrote, opened once (never through a link at the report's name,
    // never another file put there after the write) and linked into the
    // private folder, so it takes no room of its own; a copy of it where
    // the link cannot be made.
    const std::string ownInput = folder + "/report.html";
    std::string error;
    bool placed = false;
    {
        platform::UniqueFd source(platform::openWrittenForRead(input));
        const std::string opened = "/proc/self/fd/" + std::to_string(source.get());
        placed = source && ::linkat(AT_FDCWD, opened.c_str(), AT_FDCWD, ownInput.c_str(), AT_SYMLINK_FOLLOW) == 0;
        if (!placed && source) placed = platform::copyWrittenFile(input, ownInput, platform::WriteOpen::Own);
    }
    // The job's host waits for the job at least as long as the converter
    // may take.
    if (placed) platform::jobNeedsTimeUntil(EvDebug::threadJobId(), platform::steadyClockMs() + timeoutMs);
    if (!placed) {
        r.why = "Cannot read the report [" + input + "] for the conversion: " + platform::readRefusal(errno);
    } else if (!process.StartProcess(program, converterArguments(program, ownInput, madeOutput, folderOf(input)),
                                     error)) {
        r.why = "Failed to call StartProcess: " + error;
    } else if (!process.WaitForProcessToEnd(r.exitCode, error, timeoutMs)) {
        r.timedOut = process.timedOut();
        r.why = "Failed to call WaitForProcessToEnd: " + error;
    } else if (r.exitCode == 0 && looksLikePdf(madeOutput)) {
        // Exit code 0 and a PDF head are not enough: a converter that met a
        // full disk ends with 0 after a short write.
        std::string whole;
        r.ok = pdfIsWhole(madeOutput, whole);
        if (!r.ok) {
            r.incomplete = true;
            r.why = "the converter ended with exit code 0 but " + whole;
        }
    } else if (const int killedBy = process.endSignal()) {
        // Killed from outside (the system's memory killer sends 9): said
        // as such, never as an exit code of 128 + n.
        const char* name = ::strsignal(killedBy);
        r.why = "the converter was killed by signal " + std::to_string(killedBy) + " (" +
                (name ? name : "unknown signal") + ")";
    } else {
        // Any other end fails: the report's own resources are local, so a
        // page that did not load whole (exit code 1) is a fault in the report.
        r.why = "the converter ended with exit code " + std::to_string(r.exitCode);
        if (r.exitCode == 0) r.why += " but wrote no PDF";
    }
    {
        std::string text(kConverterOutputCap + 1, '\0');
        FILE* f = std::fopen(said.c_str(), "rb");
        text.resize(f ? std::fread(&text[0], 1, text.size(), f) : 0);
        if (f) std::fclose(f);
        ::unlink(said.c_str());
        // A converter that says a write failed did not write the whole PDF,
        // whatever its exit code and its file look like.
        for (const char* failed : {"No space left on device", "Disk quota exceeded", "Input/output error"})
            if (r.ok && text.find(failed) != std::string::npos) {
                r.ok = false;
                r.incomplete = true;
                r.why = std::string("the converter ended with exit code 0 but reported \"") + failed + "\"";
            }
        if (!r.ok && !text.empty()) {
            const bool cut = text.size() > kConverterOutputCap;
            text.resize(rptvt::utf8Prefix(text, kConverterOutputCap));
            r.why += "; its output: " + text + (cut ? " [...]" : "");
        }
    }
    // The converter leaves the document's title empty: the report's own goes
    // in.  A PDF without it is still the report.  An update after which the
    // document no longer opens is cut off again.
    const std::string title = r.ok ? htmlTitle(ownInput) : std::string();
    // Whole, but it may be damaged inside, which a reader cannot open: the
    // check reads the document once, with its title when one was set.  When
    // the titled document does not open, the update is cut off again and
    // the converter's own document read (not after the check ran out of its
    // budget or its time: the smaller document would not change that).
    if (r.ok) {
        struct stat converted {};
        bool titled = false;
        std::string why;
        if (!title.empty()) {
            if (::stat(madeOutput.c_str(), &converted) != 0)
                r.note = "The PDF's title was not set: " + std::string(std::strerror(errno));
            else if (!setPdfTitle(madeOutput, title, why))
                r.note = "The PDF's title was not set: " + why;
            else
                titled = true;
        }
        const CheckBudget budget = checkBudget(deadline, timeoutMs);
        Verdict verdict = checkPdf(madeOutput, budget, why, &r.bound);
        if (verdict == Verdict::DoesNotOpen && titled) {
            r.note = "The PDF's title was not set: the updated document does not open: " + why;
            if (::truncate(madeOutput.c_str(), converted.st_size) != 0) {
                r.ok = false;
                r.why = "the PDF cannot be cut back to the converter's document: " + std::string(std::strerror(errno));
            } else {
                verdict = checkPdf(madeOutput, budget, why, &r.bound);
            }
        }
        if (r.ok && verdict != Verdict::Opens) {
            r.ok = false;
            r.timedOut = verdict == Verdict::OutOfTime;
            const bool judged = verdict == Verdict::DoesNotOpen || verdict == Verdict::OverBudget;
            r.why = std::string("the converter ended with exit code 0 but its PDF ") +
                    (judged ? "does not open: " : "was not checked: ") + why;
        }
    }
    // The PDF is noted as the file the converter wrote, from a descriptor
    // opened in the private folder before it is placed: whatever is at the
    // output's name once it is there is not taken for it.
    platform::UniqueFd writtenPdf;
    if (r.ok) writtenPdf.reset(::open(madeOutput.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (r.ok && !writtenPdf) {
        r.ok = false;
        r.why = "Cannot open the converted PDF [" + madeOutput + "]: " + std::strerror(errno);
    }
    if (r.ok && ::rename(madeOutput.c_str(), output.c_str()) != 0) {
        r.ok = false;
        r.why = "Cannot place the PDF [" + output + "]: " + std::strerror(errno);
    }
    if (r.ok) platform::noteWrittenFile(output, writtenPdf.get());
    // What the converter left in its folder goes with it (a physical walk:
    // nothing outside the folder is touched).
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return r;
}

uint32_t causeOfBound(Bound bound) {
    switch (bound) {
        case Bound::DecodedBytes: return 0x2300054A;
        case Bound::Objects: return 0x2300054B;
        case Bound::CrossReferenceStream: return 0x2300054C;
        case Bound::Time: return 0x2300054D;
        case Bound::None: break;
    }
    return 0;
}

bool convertReport(const std::string& reportFile, std::string& pdfFile, const char* source, bool* incomplete,
                   uint32_t* cause) {
    if (incomplete) *incomplete = false;
    if (cause) *cause = 0;
    EvDebug log;
    const std::string program = converterProgram();
    if (program.empty()) return false;
    log.debug(source, "Directory location of PDF converter: [%s]", folderOf(program).c_str());
    if (::access(program.c_str(), X_OK) != 0) {
        log.error(source, "The PDF converter [%s] is not installed or cannot be run: %s", program.c_str(),
                  std::strerror(errno));
        return false;
    }
    Plan p = plan(reportFile);
    if (p.invalidName) log.debug(source, "Invalid file name [%s]", reportFile.c_str());
    // The input copy goes through the one write open (copyFile removes a
    // part copy itself; nothing at the name is followed or removed).
    if (p.inputIsCopy && !platform::copyWrittenFile(reportFile, p.input)) {
        log.error(source, "Cannot copy report file [%s] to [%s] for the conversion", reportFile.c_str(),
                  p.input.c_str());
        return false;
    }
    std::string shown;
    for (const auto& a : converterArguments(program, p.input, p.output, folderOf(p.input))) {
        if (!shown.empty()) shown += ' ';
        shown += a;
    }
    log.debugLvl(6, source, "run cmd [%s]", shown.c_str());
    struct stat html {};
    const long timeoutMs = converterTimeoutMs(::stat(p.input.c_str(), &html) == 0 ? html.st_size : 0);
    Outcome r = runConverter(program, p.input, p.output, timeoutMs);
    if (!r.ok) {
        if (incomplete) *incomplete = r.incomplete;
        // A converter stopped at its time limit says so, with the setting
        // that gives it more.
        const bool stopped = r.timedOut && r.bound == Bound::None;
        if (cause) *cause = stopped ? kConverterTimedOutCause : causeOfBound(r.bound);
        log.error(source, "%s", r.why.c_str());
        if (stopped)
            log.error(source,
                      "The PDF converter was stopped after its time limit of %ld s for [%s] "
                      "([Reports] nPdfConverterTimeoutSeconds sets a longer one)",
                      timeoutMs / 1000, reportFile.c_str());
        else if (r.timedOut)
            log.error(source, "The PDF converter was stopped after its time limit for [%s]", reportFile.c_str());
        log.debugLvl(6, source, "return false");
        if (p.inputIsCopy) platform::removeWrittenFile(p.input);
        // A document from a failed run is never delivered.
        if (p.output != reportFile) platform::removeWrittenFile(p.output);
        return false;
    }
    if (!r.note.empty()) log.debug(source, "%s", r.note.c_str());
    for (const auto& f : p.removeAfter)
        if (platform::removeWrittenFile(f) != 0)
            log.debug(source, "Cannot delete Report file [%s]. Err [%s] ", f.c_str(), std::strerror(errno));
    pdfFile = p.output;
    return true;
}

}  // namespace rptpdf
