// The PDF check's bounds against real reports and against bombs.
//
// 1. A job history PDF of some 2,000 pages or more: the job history of all
//    jobs (task 77951, as PDF) over `jobs` generated backup jobs (default
//    34,000, demo/gen-jobhistory-large.py), through the host and the
//    installed converter (wkhtmltopdf), with the converter's time limit set
//    to 900 s so that a slow machine still finishes it.  It must be
//    delivered (status 0, one PDF).  Printed: the host's time, the PDF's
//    pages and size, what its streams decode to (all, and a page) and the
//    check's time on it, against the check's bound of decoded data under the
//    converter's default time limit (90 s: 5,760 MB) and the fixed 256 MB
//    that refused such reports before.
// 2. Bombs through the host (a converter that writes them and ends with 0;
//    the installation's time limit of 90 s): a 3 KB PDF whose
//    cross-reference stream decodes to 2 GB (QPDF would decode it whole
//    while it parses), and an 80 KB PDF whose stream decodes to 8 GB.  Each
//    job's time, its host's peak memory, status and pending cause, and
//    whether anything of the conversion is left in the report folder.
//
//   build/bench/pdf_check_bounds [jobs]
//
// Needs python3, sqlite3 and pdfinfo on PATH.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

#include "BenchProcess.h"
#include "SmallPdf.h"
#include "rptPdfCheck.h"

namespace {

const int kReportJob = 20799;

struct HostJob {
    int exit = -1;
    double seconds = 0;
    long peakKb = 0;
    std::string printout;
};

HostJob runHost(const std::string& home, int task, int job, int timeout) {
    HostJob r;
    const std::string out = home + "/host-" + std::to_string(job) + ".txt";
    const auto start = std::chrono::steady_clock::now();
    r.exit = bench::run({RPT_HOST_PATH, "run", "--home", home, "--task", std::to_string(task), "--job",
                         std::to_string(job), "--timeout", std::to_string(timeout)},
                        nullptr, &r.peakKb, false, out.c_str());
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.printout = bench::readFile(out);
    return r;
}

std::string lineOf(const std::string& text, const std::string& start) {
    const size_t at = text.find(start);
    return at == std::string::npos ? "(none)" : text.substr(at, text.find('\n', at) - at);
}

// The entries of the report folder.
std::vector<std::string> reportEntries(const std::string& home) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir((home + "/Reports").c_str())) {
        while (dirent* e = ::readdir(dir))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
        ::closedir(dir);
    }
    return names;
}

void setReportsSetting(const std::string& home, const std::string& line) {
    std::string text = bench::readFile(home + "/settings.ini");
    const size_t at = text.find("[Reports]\n");
    if (at == std::string::npos) return;
    text.insert(at + 10, line + "\n");
    std::ofstream(home + "/settings.ini", std::ios::trunc) << text;
}

}  // namespace

int main(int argc, char** argv) {
    const long jobs = argc > 1 ? std::atol(argv[1]) : 34000;
    if (jobs < 1) {
        std::fprintf(stderr, "usage: pdf_check_bounds [jobs]\n");
        return 2;
    }
    const std::string home = bench::demoHome("pdf-check-bounds");
    if (home.empty()) return 1;
    const bench::RemovedAtEnd removed(home);
    bool ok = true;

    // 1. The large report.
    if (!bench::generateJobHistory(home, jobs, kReportJob)) return 1;
    if (!bench::runSql(home, "pdf.sql",
                       "UPDATE TM_Task SET xmlOptions = replace(xmlOptions, 'format=\"1\"', 'format=\"6\"') "
                       "WHERE taskId = 77951;\n"))
        return 1;
    setReportsSetting(home, "nPdfConverterTimeoutSeconds=900");
    const HostJob large = runHost(home, 77951, kReportJob, 1800);
    std::string pdf;
    for (const auto& name : reportEntries(home))
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".pdf") == 0) pdf = home + "/Reports/" + name;
    std::string info;
    if (!pdf.empty()) {
        const std::string out = home + "/pdfinfo.txt";
        bench::run({"pdfinfo", pdf}, nullptr, nullptr, false, out.c_str());
        info = bench::readFile(out);
    }
    const long pages = std::atol(lineOf(info, "Pages:").c_str() + 6);
    struct stat st {};
    const double pdfMb = !pdf.empty() && ::stat(pdf.c_str(), &st) == 0 ? st.st_size / 1048576.0 : 0;
    std::printf("job history of %ld generated jobs as PDF (task 77951): %s in %.1f s, host peak %ld KB\n", jobs,
                lineOf(large.printout, "Status:").c_str(), large.seconds, large.peakKb);
    unsigned long long decoded = 0;
    if (!pdf.empty()) {
        const rptpdf::CheckBudget budget =
            rptpdf::checkBudget(std::chrono::steady_clock::now() + std::chrono::seconds(90), 90000);
        std::string why;
        const auto start = std::chrono::steady_clock::now();
        const rptpdf::Verdict verdict = rptpdf::checkPdf(pdf, budget, why, nullptr, &decoded);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("  %ld pages, %.1f MB; its streams decode to %.1f MB (%.0f KB a page); the check %s in %.1f s%s%s\n",
                    pages, pdfMb, decoded / 1048576.0, pages ? decoded / 1024.0 / pages : 0.0,
                    verdict == rptpdf::Verdict::Opens ? "passes it" : "refuses it", seconds, why.empty() ? "" : ": ",
                    why.c_str());
        std::printf("  the bound of decoded data under the default time limit of 90 s: %llu MB (%.1f times this "
                    "report); the former fixed bound: 256 MB (%.2f times)\n",
                    budget.decodedBytes >> 20, decoded ? static_cast<double>(budget.decodedBytes) / decoded : 0.0,
                    decoded ? (256.0 * 1048576) / decoded : 0.0);
        ok = ok && verdict == rptpdf::Verdict::Opens;
    }
    ok = ok && large.printout.find("Status: 0 ") != std::string::npos && pages >= 2000;
    if (pages < 2000) std::printf("  fewer than 2,000 pages: give more jobs\n");

    // 2. Bombs through the host, the converter's time limit back at 90 s.
    bench::removeTree(home + "/Reports");
    ::mkdir((home + "/Reports").c_str(), 0755);
    std::string settings = bench::readFile(home + "/settings.ini");
    settings.erase(settings.find("nPdfConverterTimeoutSeconds=900\n"), 32);
    std::ofstream(home + "/settings.ini", std::ios::trunc) << settings;
    if (!bench::runSql(home, "task92.sql",
                       "UPDATE TM_Task SET xmlOptions = '<TMMsg_JobOption><reportJobOption><reportOption>"
                       "<commonOpt reportType=\"7713\" userId=\"1\"><outputOptions format=\"6\"/>"
                       "<locale localeId=\"0\"/></commonOpt></reportOption></reportJobOption></TMMsg_JobOption>' "
                       "WHERE taskId = 92;\n"))
        return 1;
    const std::string stream = smallpdf::doubleDeflatedZeros(8ULL << 30);
    std::vector<std::string> objects = onePageObjects();
    objects.push_back("<< /Length " + std::to_string(stream.size()) +
                      " /Filter [/FlateDecode /FlateDecode] >>\nstream\n" + stream + "\nendstream");
    struct Bomb {
        const char* what;
        std::string bytes;
    } bombs[] = {
        {"a cross-reference stream that decodes to 2 GB",
         smallPdfXrefStream(onePageObjects(), "/Root 2 0 R", "/Filter [/FlateDecode /FlateDecode]",
                            smallpdf::doubleDeflatedZeros(2ULL << 30))},
        {"a stream that decodes to 8 GB", smallPdf(objects, "<< /Size 8 /Root 2 0 R >>")},
    };
    const std::string converter = home + "/Base/TP_wkhtmltopdf";
    ::unlink(converter.c_str());
    std::ofstream(converter) << "#!/bin/sh\nfor a; do out=$a; done\ncat '" << home << "/bomb.pdf' > \"$out\"\nexit 0\n";
    ::chmod(converter.c_str(), 0700);
    int job = 9300;
    for (const Bomb& b : bombs) {
        std::ofstream(home + "/bomb.pdf", std::ios::binary | std::ios::trunc) << b.bytes;
        const HostJob r = runHost(home, 92, ++job, 120);
        bool left = false;
        for (const auto& name : reportEntries(home))
            left = left || name.rfind(".pdfconv-", 0) == 0 || name.find(".pdf") != std::string::npos;
        std::printf("%s (%zu bytes): %s in %.2f s, host peak %ld KB; %s; %s\n", b.what, b.bytes.size(),
                    lineOf(r.printout, "Status:").c_str(), r.seconds, r.peakKb,
                    lineOf(r.printout, "  0x2300").c_str() + 2,
                    left ? "a working file of the conversion is left" : "nothing of the conversion is left");
        ok = ok && r.printout.find("Status: 1 ") != std::string::npos && !left && r.peakKb < 512 * 1024;
    }
    return ok ? 0 : 1;
}
