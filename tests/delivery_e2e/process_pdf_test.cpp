// Child processes (argument vector, time limit, kill) and the HTML-to-PDF
// conversion through the installation's converter.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <sstream>
#include <fstream>

#include "EvDebug.h"
#include "EvLocText.h"
#include "LogCapture.h"
#include "LoopbackServers.h"
#include "ProcessWait.h"
#include "RunProgram.h"
#include "TempInstallation.h"
#include "YVJobClient.h"
#include "YvFileOpen.h"
#include "SmallPdf.h"
#include "YvProcess.h"
#include "rptPdfCheck.h"
#include "rptPdfConverter.h"
#include "rptPdfTitle.h"

namespace {

void writeExecutable(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::trunc) << text;
    ::chmod(path.c_str(), 0700);
}

std::string pdfText(const std::string& pdf) {
    std::string out;
    loopback::runProgram({"pdftotext", pdf, "-"}, out, 60);
    return out;
}

// A small whole PDF: header, two objects, the cross-reference table and
// the trailer whose "startxref" names it.
std::string wholePdf() {
    std::string body =
        "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
        "2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj\n";
    const size_t xref = body.size();
    body += "xref\n0 3\n0000000000 65535 f \n0000000009 00000 n \n0000000058 00000 n \n"
            "trailer << /Size 3 /Root 1 0 R >>\nstartxref\n" +
            std::to_string(xref) + "\n%%EOF\n";
    return body;
}

// A whole PDF of one empty page and an information dictionary holding a
// creator and an empty title, as the converter writes it; offsets computed.
std::string onePagePdf() {
    return smallPdf({std::string("<< /Title () /Creator (\xFE\xFF\x00w\x00k) /CreationDate (D:20261214100150Z) >>", 67),
                     "<< /Type /Catalog /Pages 3 0 R >>", "<< /Type /Pages /Kids [4 0 R] /Count 1 >>",
                     "<< /Type /Page /Parent 3 0 R /MediaBox [0 0 200 200] >>"},
                    "<< /Size 5 /Info 1 0 R /Root 2 0 R >>");
}

// The Title line of pdfinfo (poppler), without its caption.
std::string pdfTitle(const std::string& pdf) {
    std::string out;
    loopback::runProgram({"pdfinfo", pdf}, out, 60);
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("Title:", 0) == 0) {
            const size_t value = line.find_first_not_of(' ', 6);
            return value == std::string::npos ? "" : line.substr(value);
        }
    return "<no Title line>";
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

TEST(ProcessTest, ArgumentsReachTheProgramLiterallyAndTheExitCodeComesBack) {
    TempInstallation inst("rpt-proc");
    const std::string out = inst.path("out.txt");
    YvProcess p;
    p.setOutputFile(out);
    std::string error;
    // Shell syntax in an argument is data: nothing is expanded or run.
    ASSERT_TRUE(p.StartProcess("/bin/echo", {"echo", "a b;", "$(touch " + inst.path("pwned") + ")", "`id`"}, error))
        << error;
    int code = -1;
    ASSERT_TRUE(p.WaitForProcessToEnd(code, error, 30000)) << error;
    EXPECT_EQ(code, 0);
    EXPECT_EQ(inst.readFile("out.txt"), "a b; $(touch " + inst.path("pwned") + ") `id`\n");
    EXPECT_FALSE(inst.exists("pwned"));

    YvProcess q;
    ASSERT_TRUE(q.StartProcess("/bin/sh", {"sh", "-c", "exit 3"}, error));
    ASSERT_TRUE(q.WaitForProcessToEnd(code, error, 30000));
    EXPECT_EQ(code, 3);
}

TEST(ProcessTest, RefusesRelativeOrMissingPrograms) {
    YvProcess p;
    std::string error;
    EXPECT_FALSE(p.StartProcess("sh", {"sh"}, error));
    EXPECT_NE(error.find("not absolute"), std::string::npos) << error;
    EXPECT_FALSE(p.StartProcess("/nonexistent/prog", {}, error));
    int code = 0;
    EXPECT_FALSE(p.WaitForProcessToEnd(code, error, 100));
    EXPECT_FALSE(p.timedOut());
}

TEST(ProcessTest, HungProgramIsKilledWithItsChildrenAfterTheLimit) {
    TempInstallation inst("rpt-proc");
    const std::string pidFile = inst.path("child.pid");
    YvProcess p;
    std::string error;
    // The program starts a helper of its own and hangs; both must go.
    ASSERT_TRUE(p.StartProcess("/bin/sh", {"sh", "-c", "sleep 300 & echo $! > " + pidFile + "; wait"}, error));
    pid_t pid = p.pid();
    int code = 0;
    waitForFolder(
        pidFile.substr(0, pidFile.rfind('/')), [&] { return !inst.readFile("child.pid").empty(); },
        std::chrono::seconds(5));
    EXPECT_FALSE(p.WaitForProcessToEnd(code, error, 300));
    EXPECT_TRUE(p.timedOut());
    EXPECT_FALSE(p.running());
    EXPECT_NE(::kill(pid, 0), 0);
    pid_t child = static_cast<pid_t>(std::atoi(inst.readFile("child.pid").c_str()));
    ASSERT_GT(child, 0);
    // The helper was killed too (it may linger as a zombie of init briefly).
    EXPECT_TRUE(waitForExit(child, std::chrono::seconds(5)));
}

// A program that ends on its own leaves nothing of its process group
// running: a helper it started in the background goes with it.
TEST(ProcessTest, HelpersOfAProgramThatEndedAreKilled) {
    TempInstallation inst("rpt-proc");
    const std::string pidFile = inst.path("helper.pid");
    YvProcess p;
    std::string error;
    ASSERT_TRUE(p.StartProcess("/bin/sh", {"sh", "-c", "sleep 300 & echo $! > " + pidFile + "; exit 0"}, error));
    int code = -1;
    ASSERT_TRUE(p.WaitForProcessToEnd(code, error, 30000)) << error;
    EXPECT_EQ(code, 0);
    const pid_t helper = static_cast<pid_t>(std::atoi(inst.readFile("helper.pid").c_str()));
    ASSERT_GT(helper, 0);
    const bool gone = waitForExit(helper, std::chrono::seconds(5));
    EXPECT_TRUE(gone) << "the helper outlived its program";
    if (!gone) ::kill(helper, SIGKILL);
}

// Which converter folders the old-report clean-up removes: those of a
// process that no longer runs, and any older than the converter's time
// limit and its grace; never a fresh one of a running process.
TEST(PdfPlanTest, LeftOverConverterFoldersByProcessAndAge) {
    const std::string self = std::to_string(::getpid());
    const std::string parent = std::to_string(::getppid());
    // A process that has ended: a child, reaped.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::string ended = std::to_string(child);
    const long limit = 90000;
    const long long old = 90 + rptpdf::kConverterFolderGraceSeconds + 1;
    struct Case {
        std::string name;
        long long age;
        bool stale;
    } cases[] = {
        {".pdfconv-" + self + "-aB3xYz", 5, false},
        {".pdfconv-" + self + "-aB3xYz", old, true},
        {".pdfconv-" + parent + "-aB3xYz", 5, false},
        {".pdfconv-" + parent + "-aB3xYz", old, true},
        {".pdfconv-" + ended + "-aB3xYz", 0, true},
        // Without the process's id (as folders were named before): by age.
        {".pdfconv-aB3xYz", 5, false},
        {".pdfconv-aB3xYz", old, true},
        {".pdfconv-99999999999-aB3xYz", 5, false},
        {"remoteClientFiles" + ended, old, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " aged " + std::to_string(c.age));
        EXPECT_EQ(rptpdf::converterFolderIsStale(c.name, c.age, limit), c.stale);
    }
}

TEST(PdfPlanTest, InputOutputAndRemovalsByName) {
    struct Case {
        const char* file;
        const char* input;
        const char* output;
        bool copy;
        bool invalid;
        std::vector<std::string> removed;
    } cases[] = {
        {"/x/Reports/R_1.html", "/x/Reports/R_1.html", "/x/Reports/R_1.pdf", false, false, {"/x/Reports/R_1.html"}},
        {"/x/Reports/R_1.PDF",
         "/x/Reports/R_1.PDF.html",
         "/x/Reports/R_1.PDF",
         true,
         false,
         {"/x/Reports/R_1.PDF.html"}},
        {"/x/Reports/R_1",
         "/x/Reports/R_1.html",
         "/x/Reports/R_1.pdf",
         true,
         true,
         {"/x/Reports/R_1", "/x/Reports/R_1.html"}},
    };
    for (const auto& c : cases) {
        rptpdf::Plan p = rptpdf::plan(c.file);
        EXPECT_EQ(p.input, c.input) << c.file;
        EXPECT_EQ(p.output, c.output) << c.file;
        EXPECT_EQ(p.inputIsCopy, c.copy) << c.file;
        EXPECT_EQ(p.invalidName, c.invalid) << c.file;
        EXPECT_EQ(p.removeAfter, c.removed) << c.file;
    }
    EXPECT_EQ(rptpdf::withPdfEnding("/x/Reports/R_1.html"), "/x/Reports/R_1.pdf");
    EXPECT_EQ(rptpdf::withPdfEnding("/x/Re.ports/R_1"), "/x/Re.ports/R_1.pdf");
    EXPECT_EQ(rptpdf::withPdfEnding("http://h/Reports/R_1.html"), "http://h/Reports/R_1.pdf");
    // A name longer than any fixed buffer keeps its whole length.
    std::string longName = "/x/" + std::string(1500, 'n') + ".html";
    EXPECT_EQ(rptpdf::withPdfEnding(longName).size(), longName.size() - 1);

    auto args = rptpdf::converterArguments("/b/TP_wkhtmltopdf", "/r/a b.html", "/r/a b.pdf", "/r");
    std::vector<std::string> expected{
        "/b/TP_wkhtmltopdf",           "--orientation", "Landscape", "--quiet",     "--dpi",     "200", "--zoom", "1.2",
        "--disable-local-file-access", "--allow",       "/r",        "/r/a b.html", "/r/a b.pdf"};
    EXPECT_EQ(args, expected);
}

class PdfConversionTest : public ::testing::Test {
protected:
    TempInstallation inst{"rpt-pdf"};
    std::string report(const std::string& name, const std::string& html) {
        inst.writeFile("Reports/" + name, html);
        return inst.path("Reports/" + name);
    }
    // The installation's converter becomes one that writes bytes as its PDF
    // (its last argument) and ends with 0.
    void converterWriting(const std::string& bytes) {
        inst.writeFile("converted.pdf", bytes);
        ::unlink(inst.path("Base/TP_wkhtmltopdf").c_str());
        writeExecutable(inst.path("Base/TP_wkhtmltopdf"), "#!/bin/sh\nfor a; do out=$a; done\ncat '" +
                                                              inst.path("converted.pdf") + "' > \"$out\"\nexit 0\n");
    }
};

TEST_F(PdfConversionTest, InstalledConverterMakesThePdfAndKeepsLocalFilesOut) {
    ASSERT_TRUE(exists(inst.path("Base/TP_wkhtmltopdf"))) << "the installation has no converter link";
    const std::string file = report("R_1.html", "<html><body><h1>Growth of the Domain</h1></body></html>");
    std::string pdf;
    ASSERT_TRUE(rptpdf::convertReport(file, pdf, "test"));
    EXPECT_EQ(pdf, inst.path("Reports/R_1.pdf"));
    EXPECT_FALSE(inst.exists("Reports/R_1.html"));
    std::string text = pdfText(pdf);
    EXPECT_NE(text.find("Growth of the Domain"), std::string::npos) << text;
    // The page's title is the document's.
    const std::string titled =
        report("R_2.html", "<html><head><title>Growth &amp; Media \xC3\xA9</title></head><body>x</body></html>");
    ASSERT_TRUE(rptpdf::convertReport(titled, pdf, "test"));
    EXPECT_EQ(pdfTitle(pdf), "Growth & Media \xC3\xA9");
    std::string why;
    EXPECT_TRUE(rptpdf::pdfIsWhole(pdf, why)) << why;
    std::string info;
    loopback::runProgram({"pdfinfo", pdf}, info, 60);
    EXPECT_NE(info.find("Creator:         wkhtmltopdf"), std::string::npos) << info;

    // A page that reaches for a local file outside the report folder is
    // refused it: the converter ends with 1, which fails the conversion,
    // and no document of it is left.
    inst.writeFile("secret.txt", "TOPSECRETVALUE");
    const std::string reaching =
        report("R_4.html", "<html><body><h1>Growth</h1><iframe src=\"file://" + inst.path("secret.txt") +
                               "\"></iframe><img src=\"file:///etc/hostname\"></body></html>");
    LogCapture log;
    pdf.clear();
    EXPECT_FALSE(rptpdf::convertReport(reaching, pdf, "test"));
    EXPECT_TRUE(pdf.empty());
    EXPECT_TRUE(inst.exists("Reports/R_4.html"));
    EXPECT_FALSE(inst.exists("Reports/R_4.pdf"));
    EXPECT_EQ(log.count("the converter ended with exit code 1; its output: "), 1u) << log.all();
    // No private runtime folder is left behind.
    for (const auto& name : inst.list("Reports")) EXPECT_EQ(name.find(".pdfconv"), std::string::npos) << name;
}

TEST_F(PdfConversionTest, AnyExitCodeButZeroFailsAndTheLogCarriesTheConvertersCappedOutput) {
    ::unlink(inst.path("Base/TP_wkhtmltopdf").c_str());
    // Writes a PDF to its last argument, says something, ends with the code.
    inst.writeFile("whole.pdf", wholePdf());
    auto converter = [&](int code, const std::string& say) {
        ::unlink(inst.path("Base/TP_wkhtmltopdf").c_str());
        writeExecutable(inst.path("Base/TP_wkhtmltopdf"), "#!/bin/sh\nfor a; do out=$a; done\ncat '" +
                                                              inst.path("whole.pdf") + "' > \"$out\"\n" + say +
                                                              "\nexit " + std::to_string(code) + "\n");
    };
    struct Case {
        int code;
        std::string say;
        bool ok;
        std::string logged;  // "" nothing about the output
    } cases[] = {
        {0, "", true, ""},
        {1, "echo 'Warning: Failed to load file:///x (ignore)' >&2", false, "Warning: Failed to load file:///x"},
        {2, "echo 'Exit with code 2 due to network error' >&2", false, "Exit with code 2 due to network error"},
        // Ten thousand characters are cut to the cap.
        {1, "head -c 10000 /dev/zero | tr '\\0' 'e' >&2", false, std::string(100, 'e')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        converter(c.code, c.say);
        const std::string file = report("R_5.html", "<html><body>x</body></html>");
        LogCapture log;
        std::string pdf;
        EXPECT_EQ(rptpdf::convertReport(file, pdf, "test"), c.ok);
        EXPECT_EQ(inst.exists("Reports/R_5.pdf"), c.ok);
        EXPECT_EQ(inst.exists("Reports/R_5.html"), !c.ok);
        if (!c.ok) {
            EXPECT_EQ(
                log.count("the converter ended with exit code " + std::to_string(c.code) + "; its output: " + c.logged),
                1u)
                << log.all().substr(0, 3000);
            EXPECT_EQ(log.count(std::string(rptpdf::kConverterOutputCap + 1, 'e')), 0u);
            EXPECT_EQ(log.count(" [...]"), c.say.find("10000") != std::string::npos ? 1u : 0u);
        }
        ::unlink(inst.path("Reports/R_5.pdf").c_str());
    }
}

// A converter that met a full disk ends with 0 after a short write: the
// result is judged whole by its trailer, not by the exit code and its head.
TEST_F(PdfConversionTest, PdfCutShortIsNotWholeAndNothingOfItIsLeft) {
    const std::string whole = wholePdf();
    const size_t startxref = whole.rfind("startxref");
    std::string farOffset = whole;
    farOffset.replace(startxref + 10, whole.find('\n', startxref + 10) - startxref - 10, "99999");
    std::string notAtXref = whole;
    notAtXref.replace(startxref + 10, whole.find('\n', startxref + 10) - startxref - 10, "3");
    struct Case {
        const char* what;
        std::string bytes;
        bool whole;
    } cases[] = {
        {"whole", whole, true},
        {"whole, blanks after the end", whole + "\r\n \n", true},
        {"cut after the head", whole.substr(0, 100), false},
        {"cut inside the trailer", whole.substr(0, whole.size() - 8), false},
        {"cut before %%EOF", whole.substr(0, whole.size() - 6), false},
        {"offset beyond the end", farOffset, false},
        {"offset not at a cross-reference section", notAtXref, false},
        {"no header", "%PDX" + whole.substr(4), false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        inst.writeFile("t.pdf", c.bytes);
        std::string why;
        EXPECT_EQ(rptpdf::pdfIsWhole(inst.path("t.pdf"), why), c.whole) << c.what;
        EXPECT_EQ(why.empty(), c.whole) << c.what << ": " << why;
    }

    // Through the conversion: exit code 0, a cut PDF, nothing of it left.
    converterWriting(whole.substr(0, whole.size() / 2));
    const std::string file = report("R_6.pdf", "<html><body>x</body></html>");
    LogCapture log;
    std::string pdf;
    bool incomplete = false;
    EXPECT_FALSE(rptpdf::convertReport(file, pdf, "test", &incomplete));
    EXPECT_TRUE(incomplete);
    EXPECT_TRUE(pdf.empty());
    EXPECT_EQ(log.count("the converter ended with exit code 0 but the PDF has no trailer at its end"), 1u)
        << log.all();
    for (const auto& name : inst.list("Reports"))
        EXPECT_TRUE(name == "R_6.pdf" || name.find(".pdfconv") == std::string::npos) << name;
    EXPECT_FALSE(inst.exists("Reports/R_6.pdf.html"));  // the input copy

    // A whole PDF, but the converter reports a failed write.
    ::unlink(inst.path("Base/TP_wkhtmltopdf").c_str());
    inst.writeFile("whole.pdf", whole);
    writeExecutable(inst.path("Base/TP_wkhtmltopdf"), "#!/bin/sh\nfor a; do out=$a; done\ncat '" +
                                                          inst.path("whole.pdf") + "' > \"$out\"\n"
                                                          "echo 'QFile::write: No space left on device' >&2\nexit 0\n");
    incomplete = false;
    EXPECT_FALSE(rptpdf::convertReport(file, pdf, "test", &incomplete));
    EXPECT_TRUE(incomplete);
    EXPECT_EQ(log.count("the converter ended with exit code 0 but reported \"No space left on device\""), 1u)
        << log.all();
}

namespace {

// The one-page document with the text of one object or of the trailer
// replaced.
std::string pagePdfWith(size_t object, const std::string& text,
                        const std::string& trailer = "<< /Size 7 /Info 1 0 R /Root 2 0 R >>") {
    std::vector<std::string> objects = onePageObjects();
    if (object) objects[object - 1] = text;
    return smallPdf(objects, trailer);
}

// The one-page objects and one more, object 7, that nothing refers to.
std::vector<std::string> withObject(const std::string& text) {
    std::vector<std::string> objects = onePageObjects();
    objects.push_back(text);
    return objects;
}

}  // namespace

// A document that ends whole can still be one that no reader opens; the
// parser reads it as a reader would and says why.  Inconsistencies it reads
// past (a /Size that does not match) do not keep a document from opening,
// nor does a trailer /Size too large for QPDF's integers when QPDF finds no
// other fault with the /Size read as a number it holds and poppler reads the
// document as it is.
// The bound of decoded data follows the converter's time limit, but a
// document with object streams, which QPDF decodes whole to read the objects
// in them, keeps what QPDF may hold (heldBytes, by default the default
// budget of 256 MB): with 1 MB held, 4 MB in an object stream are refused
// where 4 MB in a plain stream pass.
namespace {

// The seven objects given (the one page and object 7), then object 8, a
// cross-reference stream whose dictionary holds /Root `root`, and, when
// compressed, object 9 kept in object 7 (an object stream).
std::string sevenObjectsAndXrefStream(const std::vector<std::string>& objects, bool compressed,
                                      const std::string& root = "2 0 R") {
    std::string body = "%PDF-1.5\n";
    std::string entries = std::string("\0\0\0\0\0\xFF\xFF", 7);
    auto entry = [&](int type, size_t field2, int field3) {
        entries += static_cast<char>(type);
        for (int shift = 24; shift >= 0; shift -= 8) entries += static_cast<char>((field2 >> shift) & 0xFF);
        entries += static_cast<char>((field3 >> 8) & 0xFF);
        entries += static_cast<char>(field3 & 0xFF);
    };
    for (size_t i = 0; i < objects.size(); ++i) {
        entry(1, body.size(), 0);
        body += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = body.size();
    entry(1, xref, 0);  // 8: the cross-reference stream
    if (compressed) entry(2, 7, 0);  // 9: in the stream 7
    body += "8 0 obj\n<< /Type /XRef /Size " + std::string(compressed ? "10" : "9") + " /W [1 4 2] /Root " + root +
            " /Length " + std::to_string(entries.size()) + " >>\nstream\n" + entries +
            "\nendstream\nendobj\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return body;
}

}  // namespace

TEST(PdfOpensTest, ObjectStreamsStayWithinWhatQpdfMayHold) {
    TempInstallation inst("rpt-pdf-objstm");
    const std::string zeros = smallpdf::doubleDeflatedZeros(4ULL << 20);
    auto document = [&](const std::string& type, bool compressed) {
        std::vector<std::string> objects = onePageObjects();
        objects.push_back("<< " + type + " /Length " + std::to_string(zeros.size()) +
                          " /Filter [/FlateDecode /FlateDecode] >>\nstream\n" + zeros + "\nendstream");
        return sevenObjectsAndXrefStream(objects, compressed);
    };
    rptpdf::CheckBudget budget =
        rptpdf::checkBudget(std::chrono::steady_clock::now() + std::chrono::seconds(90), 90000);
    EXPECT_EQ(budget.heldBytes, 256ULL << 20);
    budget.heldBytes = 1ULL << 20;
    inst.writeFile("plain.pdf", document("", false));
    inst.writeFile("objstm.pdf", document("/Type /ObjStm /N 1 /First 4", true));
    std::string why;
    EXPECT_NE(rptpdf::checkPdf(inst.path("plain.pdf"), budget, why), rptpdf::Verdict::OverBudget) << why;
    EXPECT_EQ(rptpdf::checkPdf(inst.path("objstm.pdf"), budget, why), rptpdf::Verdict::OverBudget) << why;
    EXPECT_NE(why.find("the PDF check's budget of 1 MB of decoded stream data (a document with object streams, "
                       "which QPDF decodes whole) was reached at object 7 0"),
              std::string::npos)
        << why;
}

// An object stream is decoded whole by QPDF as soon as it reads an object
// in it: the catalogue as it opens the document, a /Length kept there as it
// reads the stream of that length.  Each is counted within what QPDF may
// hold before QPDF reads anything of it: with 1 MB held, an object stream
// that decodes to 8 MB is refused for that bound, whoever needs it first.
TEST(PdfOpensTest, ObjectStreamsAreCountedBeforeQpdfReadsAnObjectInThem) {
    TempInstallation inst("rpt-pdf-objstm-first");
    const std::string zeros = smallpdf::doubleDeflatedZeros(8ULL << 20);
    // Objects 1 to 6 (the one page, object `replaced` with its text), 7 the
    // object stream, 8 the cross-reference stream, 9 kept in 7.
    auto document = [&](size_t replaced, const std::string& text, const std::string& root) {
        std::vector<std::string> objects = onePageObjects();
        if (replaced) objects[replaced - 1] = text;
        objects.push_back("<< /Type /ObjStm /N 1 /First 4 /Length " + std::to_string(zeros.size()) +
                          " /Filter [/FlateDecode /FlateDecode] >>\nstream\n" + zeros + "\nendstream");
        return sevenObjectsAndXrefStream(objects, true, root);
    };
    const std::string content = "BT /F1 12 Tf 20 100 Td (Growth) Tj ET";
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"the catalogue in it", document(0, "", "9 0 R")},
        {"a page's /Length in it",
         document(5, "<< /Length 9 0 R >>\nstream\n" + content + "\nendstream", "2 0 R")},
    };
    rptpdf::CheckBudget budget =
        rptpdf::checkBudget(std::chrono::steady_clock::now() + std::chrono::seconds(90), 90000);
    budget.heldBytes = 1ULL << 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        inst.writeFile("t.pdf", c.bytes);
        std::string why;
        rptpdf::Bound bound = rptpdf::Bound::None;
        unsigned long long decoded = 0;
        EXPECT_EQ(rptpdf::checkPdf(inst.path("t.pdf"), budget, why, &bound, &decoded), rptpdf::Verdict::OverBudget)
            << why;
        EXPECT_EQ(bound, rptpdf::Bound::DecodedBytes);
        EXPECT_NE(why.find("the PDF check's budget of 1 MB of decoded stream data (a document with object streams, "
                           "which QPDF decodes whole) was reached at object 7 0"),
                  std::string::npos)
            << why;
        // QPDF never read it.
        EXPECT_EQ(decoded, 0u);
    }
}

TEST(PdfOpensTest, DamagedDocumentsDoNotOpen) {
    TempInstallation inst("rpt-pdf-open");
    const std::string whole = pagePdfWith(0, "");
    // A table whose trailer names a cross-reference stream beside it
    // (/XRefStm) that decodes to 2 GB.
    const std::string xrefBomb = smallpdf::doubleDeflatedZeros(2ULL << 30);
    const std::vector<std::string> beside = withObject(
        "<< /Type /XRef /Size 8 /W [1 4 2] /Filter [/FlateDecode /FlateDecode] /Length " +
        std::to_string(xrefBomb.size()) + " >>\nstream\n" + xrefBomb + "\nendstream");
    const size_t besideAt = smallPdf(beside, "<< /Size 8 /Root 2 0 R >>").find("7 0 obj");
    const std::string besideReason =
        "the cross-reference stream at offset " + std::to_string(besideAt) + " decodes to more than the 4152 bytes";
    const size_t page = whole.find("4 0 obj");
    const std::string shifted = whole.substr(0, page) + "  " + whole.substr(page);
    // A cross-reference stream that decodes to 64 MB, named by a startxref
    // of 19 digits (QPDF reads leading zeros), or reached through more than
    // 4,096 table sections by /Prev.
    const std::string xref64 = smallPdfXrefStream(onePageObjects(), "/Root 2 0 R",
                                                  "/Filter [/FlateDecode /FlateDecode]",
                                                  smallpdf::doubleDeflatedZeros(64ULL << 20));
    std::string zeroed = xref64;
    zeroed.replace(zeroed.rfind("startxref\n443\n"), 14, "startxref\n0000000000000000443\n");
    std::string chained = xref64.substr(0, xref64.rfind("startxref"));
    size_t previous = 443;
    for (int section = 0; section < 4100; ++section) {
        const size_t at = chained.size();
        chained += "xref\n0 0\ntrailer\n<< /Size 8 /Root 2 0 R /Prev " + std::to_string(previous) + " >>\n";
        previous = at;
    }
    chained += "startxref\n" + std::to_string(previous) + "\n%%EOF\n";
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;  // nullptr: opens
    } cases[] = {
        {"one page", whole, nullptr},
        {"a /Size that does not match", pagePdfWith(0, "", "<< /Size 9223372036854775807 /Root 2 0 R >>"), nullptr},
        {"no trailer dictionary", smallPdf(onePageObjects(), ""), "xref syntax invalid"},
        {"/Encrypt a number", pagePdfWith(0, "", "<< /Size 7 /Root 2 0 R /Encrypt 5 >>"),
         "/Encrypt in trailer dictionary is not a dictionary"},
        {"/Encrypt a text", pagePdfWith(0, "", "<< /Size 7 /Root 2 0 R /Encrypt (x) >>"),
         "/Encrypt in trailer dictionary is not a dictionary"},
        {"/Encrypt a reference to a stream", pagePdfWith(0, "", "<< /Size 7 /Root 2 0 R /Encrypt 5 0 R >>"),
         "/Encrypt in trailer dictionary is not a dictionary"},
        // QPDF cannot hold the number: it reads the document with the /Size
        // as a number it holds, then poppler reads it as it is.
        {"a /Size of no 64-bit number", pagePdfWith(0, "", "<< /Size 99999999999999999999999 /Root 2 0 R >>"),
         nullptr},
        {"a /Size of no 64-bit number and a page that is not there",
         pagePdfWith(3, "<< /Type /Pages /Kids [9 0 R] /Count 1 >>", "<< /Size 99999999999999999999999 /Root 2 0 R >>"),
         "converting 99999999999999999999999 to 64-bit integer; with its /Size read as a number QPDF holds: "},
        {"a /Size of no 64-bit number and a stream that does not decode",
         pagePdfWith(5, "<< /Length 12 /Filter /FlateDecode >>\nstream\nnot deflated\nendstream",
                     "<< /Size 99999999999999999999999 /Root 2 0 R >>"),
         "object 5 0"},
        {"a /Size of no 64-bit number and an unused stream that does not decode",
         smallPdf(withObject("<< /Length 12 /Filter /FlateDecode >>\nstream\nnot deflated\nendstream"),
                  "<< /Size 99999999999999999999999 /Root 2 0 R >>"),
         "object 7 0"},
        {"a /Size of no 64-bit number and /Encrypt a number",
         pagePdfWith(0, "", "<< /Size 99999999999999999999999 /Root 2 0 R /Encrypt 5 >>"),
         "/Encrypt in trailer dictionary is not a dictionary"},
        {"a /Size of no 64-bit number and an /Encrypt without a handler",
         pagePdfWith(0, "", "<< /Size 99999999999999999999999 /Root 2 0 R /Encrypt 1 0 R >>"),
         "(encryption dictionary, offset 54): unsupported encryption filter"},
        {"a /Size of no 64-bit number and no /Root", pagePdfWith(0, "", "<< /Size 99999999999999999999999 >>"),
         "unable to find /Root dictionary"},
        {"a number of no 64 bits elsewhere",
         pagePdfWith(4, "<< /Type /Page /Parent 3 0 R /MediaBox [0 0 200 99999999999999999999999] >>"),
         "converting 99999999999999999999999 to 64-bit integer"},
        {"no /Root", pagePdfWith(0, "", "<< /Size 7 >>"), "unable to find /Root dictionary"},
        {"offsets that miss their objects", shifted, "xref not found"},
        {"a page that is not there", pagePdfWith(3, "<< /Type /Pages /Kids [9 0 R] /Count 1 >>"), "object 9 0"},
        {"a stream that does not decode", pagePdfWith(5, "<< /Length 12 /Filter /FlateDecode >>\nstream\nnot deflated\nendstream"),
         "object 5 0"},
        // A cross-reference stream is decoded within what its entries take
        // before QPDF decodes it whole.
        {"a cross-reference stream", smallPdfXrefStream(onePageObjects(), "/Root 2 0 R"), nullptr},
        {"a cross-reference stream that decodes to 2 GB",
         smallPdfXrefStream(onePageObjects(), "/Root 2 0 R", "/Filter [/FlateDecode /FlateDecode]",
                            smallpdf::doubleDeflatedZeros(2ULL << 30)),
         "the cross-reference stream at offset 443 decodes to more than the 4152 bytes its entries can take (its /W "
         "and /Index or /Size)"},
        // QPDF passes over a "startxref" that no number follows.
        {"a cross-reference stream that decodes to 2 GB, a later startxref without a number",
         smallPdfXrefStream(onePageObjects(), "/Root 2 0 R", "/Filter [/FlateDecode /FlateDecode]",
                            smallpdf::doubleDeflatedZeros(2ULL << 30)) +
             "%startxref x\n",
         "the cross-reference stream at offset 443 decodes to more than the 4152 bytes its entries can take"},
        {"a cross-reference stream that decodes to 64 MB, its startxref of 19 digits", zeroed,
         "the cross-reference stream at offset 443 decodes to more than the 4152 bytes its entries can take"},
        {"a cross-reference stream that decodes to 64 MB behind 4,100 table sections", chained,
         "its cross-reference sections, followed by /Prev, are more than the 4096 the PDF check follows"},
        {"a table with a cross-reference stream beside it that decodes to 2 GB",
         smallPdf(beside, "<< /Size 8 /Root 2 0 R /XRefStm " + std::to_string(besideAt) + " >>"),
         besideReason.c_str()},
        {"a cross-reference stream with an indirect /Filter",
         smallPdfXrefStream(onePageObjects(), "/Root 2 0 R", "/Filter 9 0 R"),
         "the cross-reference stream at offset 443 has an indirect /Filter"},
        {"a cross-reference stream of more entries than its budget",
         smallPdfXrefStream(onePageObjects(), "/Root 2 0 R /Index [0 8 100 999999999]"),
         "the PDF check's budget of 200000 objects (nPdfCheckMaxObjects) was reached: its cross-reference streams list "
         "more"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        inst.writeFile("t.pdf", c.bytes);
        std::string why;
        EXPECT_EQ(rptpdf::pdfOpens(inst.path("t.pdf"), why), c.reason == nullptr) << why;
        if (c.reason) {
            EXPECT_NE(why.find(c.reason), std::string::npos) << why;
            EXPECT_EQ(why.find(inst.path("t.pdf")), std::string::npos) << why;
        }
    }
}

// A converter that ends with 0 and writes a whole PDF that does not open:
// the conversion fails (not as a short write), no PDF is left and the HTML
// stays, and the log says why.
TEST_F(PdfConversionTest, ConvertersPdfThatDoesNotOpenFailsAndNothingOfItIsLeft) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"no trailer dictionary", smallPdf(onePageObjects(), ""), "xref syntax invalid"},
        {"/Encrypt a number", pagePdfWith(0, "", "<< /Size 7 /Root 2 0 R /Encrypt 5 >>"),
         "/Encrypt in trailer dictionary is not a dictionary"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        converterWriting(c.bytes);
        const std::string file = report("R_7.html", "<html><head><title>Growth</title></head><body>x</body></html>");
        LogCapture log;
        std::string pdf;
        bool incomplete = true;
        EXPECT_FALSE(rptpdf::convertReport(file, pdf, "test", &incomplete));
        EXPECT_FALSE(incomplete);
        EXPECT_TRUE(pdf.empty());
        EXPECT_TRUE(inst.exists("Reports/R_7.html"));
        for (const auto& name : inst.list("Reports")) EXPECT_EQ(name, "R_7.html");
        EXPECT_EQ(log.count(std::string("the converter ended with exit code 0 but its PDF does not open: ")), 1u)
            << log.all();
        EXPECT_EQ(log.count(c.reason), 1u) << log.all();
    }
}

// The check of the converter's PDF is bounded: the bytes its streams decode
// to, the objects its cross-reference tables list (counted before they are
// read), and the converter's time limit.  A PDF past them fails the
// conversion as one that does not open (none is left, the HTML stays), and
// the log says which bound was reached.
TEST_F(PdfConversionTest, CheckWithinItsBudgetAndTimeOrThePdfIsNotDelivered) {
    const std::string bomb = "<< /Length " + std::to_string(smallpdf::doubleDeflatedZeros(8ULL << 30).size()) +
                             " /Filter [/FlateDecode /FlateDecode] >>\nstream\n" +
                             smallpdf::doubleDeflatedZeros(8ULL << 30) + "\nendstream";
    // 300 MB of decoded data: more than a fixed budget of 256 MB, less than
    // a converter writes in its time limit.
    const std::string large = "<< /Length " + std::to_string(smallpdf::doubleDeflatedZeros(300ULL << 20).size()) +
                              " /Filter [/FlateDecode /FlateDecode] >>\nstream\n" +
                              smallpdf::doubleDeflatedZeros(300ULL << 20) + "\nendstream";
    std::vector<std::string> many = onePageObjects();
    many.resize(many.size() + 60, "null");
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::pair<const char*, const char*>> settings;
        const char* logged;  // nullptr: delivered
        uint32_t cause;      // the pending cause of its bound
    } cases[] = {
        // The bound of decoded data is what the converter can write in its
        // time limit: 64 MB a second of it.  About 80 KB that decode to 8 GB.
        {"a stream that decodes to 8 GB, a converter of 4 s", smallPdf(withObject(bomb), "<< /Size 8 /Root 2 0 R >>"),
         {{"nPdfConverterTimeoutSeconds", "4"}},
         "its PDF does not open: the PDF check's budget of 256 MB of decoded stream data (64 MB for each of the "
         "converter's 4 s; nPdfCheckMaxDecodedMB) was reached at object 7 0",
         0x2300054A},
        {"300 MB decoded, a converter of 4 s", smallPdf(withObject(large), "<< /Size 8 /Root 2 0 R >>"),
         {{"nPdfConverterTimeoutSeconds", "4"}}, "the PDF check's budget of 256 MB of decoded stream data", 0x2300054A},
        {"300 MB decoded, a converter of 5 s", smallPdf(withObject(large), "<< /Size 8 /Root 2 0 R >>"),
         {{"nPdfConverterTimeoutSeconds", "5"}}, nullptr, 0},
        {"300 MB decoded, the converter's default time limit", smallPdf(withObject(large), "<< /Size 8 /Root 2 0 R >>"),
         {}, nullptr, 0},
        {"a budget of 1 MB", smallPdf(withObject(bomb), "<< /Size 8 /Root 2 0 R >>"),
         {{"nPdfCheckMaxDecodedMB", "1"}},
         "the PDF check's budget of 1 MB of decoded stream data (nPdfCheckMaxDecodedMB) was reached", 0x2300054A},
        {"66 objects, 60 allowed", smallPdf(many, "<< /Size 67 /Root 2 0 R >>"), {{"nPdfCheckMaxObjects", "60"}},
         "its PDF does not open: the PDF check's budget of 60 objects (nPdfCheckMaxObjects) was reached: its "
         "cross-reference tables list more",
         0x2300054B},
        // 67 entries, and one of the title's update.
        {"66 objects, 68 allowed", smallPdf(many, "<< /Size 67 /Root 2 0 R >>"), {{"nPdfCheckMaxObjects", "68"}},
         nullptr, 0},
        // About 20 KB whose cross-reference stream decodes to 2 GB, which
        // QPDF would hold whole.
        {"a cross-reference stream that decodes to 2 GB",
         smallPdfXrefStream(onePageObjects(), "/Root 2 0 R", "/Filter [/FlateDecode /FlateDecode]",
                            smallpdf::doubleDeflatedZeros(2ULL << 30)),
         {},
         "its PDF does not open: the cross-reference stream at offset 443 decodes to more than the 4152 bytes its "
         "entries can take",
         0x2300054C},
        // The check goes on past the converter's end only until its time limit.
        {"no budget, a time limit of 1 s", smallPdf(withObject(bomb), "<< /Size 8 /Root 2 0 R >>"),
         {{"nPdfCheckMaxDecodedMB", "1000000"}, {"nPdfConverterTimeoutSeconds", "1"}},
         "its PDF was not checked: the PDF check did not end within the converter's time limit (at object 7 0)",
         0x2300054D},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : {"nPdfCheckMaxDecodedMB", "nPdfCheckMaxObjects", "nPdfConverterTimeoutSeconds"})
            inst.removeSetting("Reports", name);
        for (const auto& setting : c.settings) inst.setSetting("Reports", setting.first, setting.second);
        converterWriting(c.bytes);
        const std::string file = report("R_8.html", "<html><head><title>Growth</title></head><body>x</body></html>");
        LogCapture log;
        std::string pdf;
        uint32_t cause = 1;
        EXPECT_EQ(rptpdf::convertReport(file, pdf, "test", nullptr, &cause), c.logged == nullptr) << log.all();
        EXPECT_EQ(cause, c.cause);
        EXPECT_EQ(inst.exists("Reports/R_8.pdf"), c.logged == nullptr);
        EXPECT_EQ(inst.exists("Reports/R_8.html"), c.logged != nullptr);
        for (const auto& name : inst.list("Reports")) EXPECT_EQ(name.find(".pdfconv"), std::string::npos) << name;
        if (c.logged) {
            EXPECT_EQ(log.count(c.logged), 1u) << log.all();
        }
        ::unlink(inst.path("Reports/R_8.pdf").c_str());
    }
}

// poppler is mapped into no process before a PDF needs it, and never into
// the host: a process of its own (this test program again, made to run
// only this test's other half) shows it missing from its maps at the start
// and after the check of a PDF that QPDF judges alone and of one with a
// /Size of no 64 bits (poppler reads that one in the reading's program);
// the reading that program runs (checkPdfHere) maps it for the second PDF
// only.
TEST(PdfReaderLoadTest, PopplerIsMappedOnlyOnceAPdfNeedsIt) {
    auto popplerMapped = [] {
        std::ifstream maps("/proc/self/maps");
        std::stringstream text;
        text << maps.rdbuf();
        return text.str().find("libpoppler") != std::string::npos;
    };
    if (!std::getenv("RPT_PDF_READER_LOAD_CHILD")) {
        // The child runs its one test whatever shard of ours this is.
        const ProgramResult r = runProgram({"/proc/self/exe", "--gtest_filter=PdfReaderLoadTest.*"}, 120,
                                           {"RPT_PDF_READER_LOAD_CHILD=1", "GTEST_TOTAL_SHARDS=1",
                                            "GTEST_SHARD_INDEX=0"});
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("[  PASSED  ] 1 test"), std::string::npos) << r.out;
        return;
    }
    TempInstallation inst("rpt-pdf-load");
    EXPECT_FALSE(popplerMapped()) << "at the start";
    std::string why;
    inst.writeFile("plain.pdf", pagePdfWith(0, ""));
    EXPECT_TRUE(rptpdf::pdfOpens(inst.path("plain.pdf"), why)) << why;
    EXPECT_FALSE(popplerMapped()) << "after a PDF that QPDF judges alone";
    inst.writeFile("size.pdf", pagePdfWith(0, "", "<< /Size 99999999999999999999999 /Root 2 0 R >>"));
    EXPECT_TRUE(rptpdf::pdfOpens(inst.path("size.pdf"), why)) << why;
    EXPECT_FALSE(popplerMapped()) << "after the check of a PDF that poppler reads";
    const rptpdf::CheckBudget budget;
    EXPECT_EQ(rptpdf::checkPdfHere(inst.path("plain.pdf"), budget, why), rptpdf::Verdict::Opens) << why;
    EXPECT_FALSE(popplerMapped()) << "after the reading of a PDF that QPDF judges alone";
    EXPECT_EQ(rptpdf::checkPdfHere(inst.path("size.pdf"), budget, why), rptpdf::Verdict::Opens) << why;
    EXPECT_TRUE(popplerMapped()) << "after the reading of a PDF that poppler reads";
}

// The converter's time limit stays below the 120 s a host waits for a job
// unless a setting says otherwise.
TEST_F(PdfConversionTest, DefaultTimeLimitIsBelowTheHostsWait) {
    EXPECT_EQ(rptpdf::converterTimeoutMs(), 90000);
    inst.setSetting("Reports", "nPdfConverterTimeoutSeconds", "30");
    EXPECT_EQ(rptpdf::converterTimeoutMs(), 30000);
    inst.setSetting("Reports", "nPdfConverterTimeoutSeconds", "0");
    EXPECT_EQ(rptpdf::converterTimeoutMs(), 90000);
}

// Without a setting, the converter's time limit grows with the report it
// converts (4 s a MB of HTML, from 90 s to 900 s): a job history of 2,000
// pages (66 MB of HTML, some 95 s in the converter) is not stopped at 90 s.
// The old-report clean-up keeps a converter's folder for the longest limit.
// A setting holds for every report.
TEST_F(PdfConversionTest, DefaultTimeLimitGrowsWithTheReport) {
    const struct {
        unsigned long long htmlBytes;
        const char* setting;  // nullptr: none
        long ms, longestMs;
    } cases[] = {
        {0, nullptr, 90000, 900000},
        {20ULL << 20, nullptr, 90000, 900000},
        {66ULL << 20, nullptr, 264000, 900000},
        {4ULL << 30, nullptr, 900000, 900000},
        {66ULL << 20, "30", 30000, 30000},
        {66ULL << 20, "0", 264000, 900000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.htmlBytes) + " bytes, setting " + (c.setting ? c.setting : "none"));
        if (c.setting)
            inst.setSetting("Reports", "nPdfConverterTimeoutSeconds", c.setting);
        else
            inst.removeSetting("Reports", "nPdfConverterTimeoutSeconds");
        EXPECT_EQ(rptpdf::converterTimeoutMs(c.htmlBytes), c.ms);
        EXPECT_EQ(rptpdf::converterLongestTimeoutMs(), c.longestMs);
    }
}

TEST_F(PdfConversionTest, HungConverterIsKilledAndTheHtmlStays) {
    ::unlink(inst.path("Base/TP_wkhtmltopdf").c_str());
    writeExecutable(inst.path("Base/TP_wkhtmltopdf"),
                    "#!/bin/sh\necho $$ > " + inst.path("conv.pid") + "\nsleep 300\n");
    inst.setSetting("Reports", "nPdfConverterTimeoutSeconds", "1");
    const std::string file = report("R_2", "<html><body>x</body></html>");
    std::string pdf;
    LogCapture log;
    uint32_t cause = 0;
    EXPECT_FALSE(rptpdf::convertReport(file, pdf, "test", nullptr, &cause));
    EXPECT_TRUE(pdf.empty());
    // The job's cause says what stopped it, and which setting gives more.
    EXPECT_EQ(cause, 0x2300054Eu);
    EXPECT_EQ(EvLocTextString(cause), "The report's PDF was not made: the PDF converter was stopped at its time "
                                      "limit ([Reports] nPdfConverterTimeoutSeconds sets a longer one).");
    EXPECT_EQ(log.count("The PDF converter was stopped after its time limit of 1 s for [" + file +
                        "] ([Reports] nPdfConverterTimeoutSeconds sets a longer one)"),
              1u)
        << log.all();
    EXPECT_TRUE(inst.exists("Reports/R_2"));
    EXPECT_FALSE(inst.exists("Reports/R_2.html"));  // the input copy is gone
    // When the converter got as far as naming itself, it is gone now.
    pid_t pid = static_cast<pid_t>(std::atoi(inst.readFile("conv.pid").c_str()));
    if (pid > 0) {
        EXPECT_NE(::kill(pid, 0), 0);
    }
}

// A converter killed by a signal (the memory killer sends 9) is said to
// be so, with the signal's name; only a program that ends with a code of
// its own is said to have ended with that code.
TEST_F(PdfConversionTest, ConverterKilledByASignalIsSaidSo) {
    const struct {
        const char* script;
        const char* says;
    } cases[] = {
        {"kill -KILL $$", "the converter was killed by signal 9 (Killed)"},
        {"kill -SEGV $$", "the converter was killed by signal 11 (Segmentation fault)"},
        {"exit 137", "the converter ended with exit code 137"},
    };
    const std::string file = report("R_5.html", "<html><body>x</body></html>");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        ::unlink(inst.path("Base/TP_wkhtmltopdf").c_str());
        writeExecutable(inst.path("Base/TP_wkhtmltopdf"), std::string("#!/bin/sh\n") + c.script + "\n");
        LogCapture log;
        std::string pdf;
        EXPECT_FALSE(rptpdf::convertReport(file, pdf, "test"));
        EXPECT_EQ(log.count(c.says), 1u) << log.all();
        EXPECT_TRUE(inst.exists("Reports/R_5.html"));
    }
}

// The job manager hears how long the thread's job may spend in its
// converter, so that a host does not give the job up within that limit.
TEST_F(PdfConversionTest, ConversionTellsTheJobManagerItsLimit) {
    JobManagerRecorder jobManager;
    platform::setJobManager(&jobManager);
    EvDebug jobLog;
    jobLog.setJobId(4242);
    inst.setSetting("Reports", "nPdfConverterTimeoutSeconds", "700");
    converterWriting(wholePdf());
    const std::string file = report("R_6.html", "<html><body>x</body></html>");
    {
        // The job's own report, as its writer notes it.
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        platform::noteWrittenFile(file, fd);
        ::close(fd);
    }
    std::string pdf;
    const long long before = platform::steadyClockMs();
    EXPECT_TRUE(rptpdf::convertReport(file, pdf, "test"));
    const long long after = platform::steadyClockMs();
    jobLog.setJobId(0);
    platform::endJobWrites(4242);
    platform::setJobManager(nullptr);
    EXPECT_GE(jobManager.jobOwnLimitMs(4242), before + 700000);
    EXPECT_LE(jobManager.jobOwnLimitMs(4242), after + 700000);
}

TEST_F(PdfConversionTest, FailingOrMissingConverterKeepsTheReport) {
    ::unlink(inst.path("Base/TP_wkhtmltopdf").c_str());
    const std::string file = report("R_3.html", "<html><body>x</body></html>");
    std::string pdf;
    EXPECT_FALSE(rptpdf::convertReport(file, pdf, "test"));  // missing
    writeExecutable(inst.path("Base/TP_wkhtmltopdf"), "#!/bin/sh\nexit 2\n");
    EXPECT_FALSE(rptpdf::convertReport(file, pdf, "test"));  // fails
    EXPECT_TRUE(inst.exists("Reports/R_3.html"));
    EXPECT_FALSE(inst.exists("Reports/R_3.pdf"));
}

TEST(ProcessTest, ChildInheritsNoOtherDescriptor) {
    TempInstallation inst("rpt-proc");
    inst.writeFile("held.txt", "x");
    int held = ::open(inst.path("held.txt").c_str(), O_RDONLY);  // no close-on-exec
    ASSERT_GE(held, 0);
    YvProcess p;
    p.setOutputFile(inst.path("fds.txt"));
    std::string error;
    ASSERT_TRUE(p.StartProcess("/bin/sh", {"sh", "-c", "ls /proc/$$/fd"}, error)) << error;
    int code = -1;
    ASSERT_TRUE(p.WaitForProcessToEnd(code, error, 30000));
    ::close(held);
    std::istringstream in(inst.readFile("fds.txt"));
    std::vector<std::string> fds;
    for (std::string fd; in >> fd;) fds.push_back(fd);
    EXPECT_EQ(std::find(fds.begin(), fds.end(), std::to_string(held)), fds.end()) << inst.readFile("fds.txt");
    for (const auto& fd : fds) EXPECT_LE(std::atoi(fd.c_str()), 2) << inst.readFile("fds.txt");
}

TEST(PdfTitleTest, TheReportsTitleIsReadFromItsPage) {
    const struct {
        const char* html;
        const char* title;
    } cases[] = {
        {"<!DOCTYPE HTML><HTML><TITLE>Storage Policies</TITLE><head></head>", "Storage Policies"},
        {"<html><head><title lang=\"en\">Jobs &amp; Media&#233; &#x263a;\n   of &lt;all&gt;</title>", "Jobs & Media\xC3\xA9 \xE2\x98\xBA of <all>"},
        {"<html><head><titlebar>x</titlebar><title>Second</title>", "Second"},
        {"<html><body>no title</body></html>", ""},
        {"<title>never closed", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.html);
        EXPECT_EQ(rptpdf::titleOfHtml(c.html), c.title);
    }
}

// The converter leaves the Title empty; the report's title is set by an
// update appended to the document, which stays whole and keeps the
// converter's other entries.  A document this cannot update is left as it
// was.
TEST(PdfTitleTest, TheTitleIsSetByAnUpdateOrTheFileIsLeftAsItWas) {
    TempInstallation inst("rpt-pdf-title");
    inst.writeFile("small.pdf", onePagePdf());
    ASSERT_EQ(pdfTitle(inst.path("small.pdf")), "");
    std::string why;
    ASSERT_TRUE(rptpdf::setPdfTitle(inst.path("small.pdf"), "Media \xC3\xA9 (1)", why)) << why;
    EXPECT_EQ(pdfTitle(inst.path("small.pdf")), "Media \xC3\xA9 (1)");
    EXPECT_TRUE(rptpdf::pdfIsWhole(inst.path("small.pdf"), why)) << why;
    std::string info;
    loopback::runProgram({"pdfinfo", inst.path("small.pdf")}, info, 60);
    EXPECT_NE(info.find("Creator:         wk\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
    // A second title replaces the first.
    ASSERT_TRUE(rptpdf::setPdfTitle(inst.path("small.pdf"), "Second", why)) << why;
    EXPECT_EQ(pdfTitle(inst.path("small.pdf")), "Second");
    // Without an information dictionary, one is added.
    inst.writeFile("bare.pdf", onePagePdf().replace(onePagePdf().find("/Info 1 0 R "), 12, ""));
    ASSERT_TRUE(rptpdf::setPdfTitle(inst.path("bare.pdf"), "Bare", why)) << why;
    EXPECT_EQ(pdfTitle(inst.path("bare.pdf")), "Bare");

    for (const std::string& bytes : {std::string("%PDF-1.4\nno trailer at all\n%%EOF\n"),
                                     wholePdf().replace(wholePdf().find("/Root"), 5, "/Tree")}) {
        inst.writeFile("odd.pdf", bytes);
        why.clear();
        EXPECT_FALSE(rptpdf::setPdfTitle(inst.path("odd.pdf"), "T", why));
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(inst.readFile("odd.pdf"), bytes);
    }
}

// Numbers of the converter's document that the update would build on and
// that do not fit (past 64 bits, or past the object and generation numbers a
// PDF can hold, or a /Size that names an object the document holds) are
// refused, never wrapped: the file stays byte for byte and the reason names
// the number.
TEST(PdfTitleTest, NumbersThatDoNotFitAreRefusedAndTheFileIsLeftAsItWas) {
    TempInstallation inst("rpt-pdf-title");
    struct Case {
        const char* what;
        std::string trailer;
        const char* reason;
    } cases[] = {
        {"/Size past 64 bits", "<< /Size 99999999999999999999999 /Root 2 0 R >>",
         "the PDF's /Size [99999999999999999999999] is not a number of objects a PDF can hold (at most 8388608)"},
        {"/Size of 2^64", "<< /Size 18446744073709551616 /Root 2 0 R >>", "/Size [18446744073709551616]"},
        {"/Size in 64 bits, past a PDF's objects", "<< /Size 9223372036854775807 /Root 2 0 R >>",
         "/Size [9223372036854775807]"},
        {"no number left for a new object", "<< /Size 8388608 /Root 2 0 R >>",
         "the PDF holds 8388608 objects: no number is left for its document information"},
        {"/Root past an object number", "<< /Size 7 /Root 4294967298 0 R >>", "/Root [4294967298 0 R]"},
        {"/Info past an object number", "<< /Size 7 /Root 2 0 R /Info 18446744073709551617 0 R >>",
         "/Info [18446744073709551617 0 R]"},
        {"/Info past a generation number", "<< /Size 7 /Root 2 0 R /Info 1 65536 R >>", "/Info [1 65536 R]"},
        // Object 5 is the page's content: a new dictionary numbered 5 would
        // replace it.
        {"/Size naming an object in use", "<< /Size 5 /Root 2 0 R >>",
         "the PDF's /Size [5] names object 5, which the document holds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = smallPdf(onePageObjects(), c.trailer);
        inst.writeFile("n.pdf", bytes);
        std::string why;
        EXPECT_FALSE(rptpdf::setPdfTitle(inst.path("n.pdf"), "Growth", why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        EXPECT_EQ(inst.readFile("n.pdf"), bytes);
    }
    // The largest /Size that leaves a number for the new object.
    const std::string bytes = smallPdf(onePageObjects(), "<< /Size 8388607 /Root 2 0 R >>");
    inst.writeFile("n.pdf", bytes);
    std::string why;
    ASSERT_TRUE(rptpdf::setPdfTitle(inst.path("n.pdf"), "Growth", why)) << why;
    const std::string updated = inst.readFile("n.pdf");
    EXPECT_NE(updated.find("8388607 0 obj\n<<\n/Title <FEFF00470072006F007700740068>"), std::string::npos) << updated;
    EXPECT_NE(updated.find("/Size 8388608\n"), std::string::npos) << updated;
    EXPECT_TRUE(rptpdf::pdfOpens(inst.path("n.pdf"), why)) << why;
}
