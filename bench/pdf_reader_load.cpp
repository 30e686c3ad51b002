// What poppler costs a process that makes no PDF, and what the PDF that
// needs it costs.
//
// The report server does not link poppler: the PDF check loads its reader
// library (libRptPdfPoppler.so in Base) for the rare PDF with a number too
// large for QPDF.  This runs the demo growth report (task 1, HTML: no PDF)
// through the host, a process started afresh, `runs` times (default 5) in
// each of two forms, alternating:
//   no poppler      the host as it runs now;
//   poppler mapped  the same with libpoppler-cpp preloaded (LD_PRELOAD, its
//                   path found at build time), which maps and starts it and
//                   the libraries it needs as when the report server linked
//                   it;
// each with its wall and processor time (user and system) and its peak
// memory (VmHWM), then the medians of each form and the load average at the
// start and the end.  Then the PDF check's reading (rptpdf::checkPdfHere,
// what its reading program runs) in a process of its own on a small PDF
// whose /Size has 23 digits (poppler reads it): whether poppler was mapped
// before and after, its time and its peak memory.  Pin it to one
// processor with taskset (the children inherit it):
//
//   taskset -c 3 build/bench/pdf_reader_load [runs]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchProcess.h"
#include "SmallPdf.h"
#include "rptPdfCheck.h"

namespace {

void printLoad(const char* when) {
    double load[3] = {0, 0, 0};
    if (::getloadavg(load, 3) == 3) std::printf("load average at the %s: %.2f %.2f %.2f\n", when, load[0], load[1], load[2]);
}

bool popplerMapped() {
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str().find("libpoppler") != std::string::npos;
}

double ownCpuSeconds() {
    struct rusage use;
    ::getrusage(RUSAGE_SELF, &use);
    return use.ru_utime.tv_sec + use.ru_utime.tv_usec / 1e6 + use.ru_stime.tv_sec + use.ru_stime.tv_usec / 1e6;
}

struct CheckFigures {
    bool before = false, after = false, opens = false;
    double seconds = 0, cpuSeconds = 0;
    long peakKb = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    if (runs < 1) {
        std::fprintf(stderr, "usage: pdf_reader_load [runs]\n");
        return 2;
    }
    const std::string home = bench::demoHome("pdf-reader-load");
    if (home.empty()) return 1;
    const bench::RemovedAtEnd removed(home);
    printLoad("start");
    struct Form {
        const char* name;
        const char* preload;
        std::vector<double> wall, cpu, peak;
    } forms[] = {{"no poppler", nullptr, {}, {}, {}}, {"poppler mapped", RPT_POPPLER_CPP_LIBRARY, {}, {}, {}}};
    for (int round = 0; round < runs; ++round) {
        for (Form& form : forms) {
            if (form.preload) ::setenv("LD_PRELOAD", form.preload, 1);
            long peak = 0;
            const double cpuBefore = bench::childCpuSeconds();
            const auto start = std::chrono::steady_clock::now();
            const std::string out = home + "/host.txt";
            std::remove(out.c_str());
            const int exit = bench::run({RPT_HOST_PATH, "run", "--home", home, "--task", "1", "--job",
                                         std::to_string(1000 + round), "--timeout", "600"},
                                        nullptr, &peak, false, out.c_str());
            const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const double cpu = bench::childCpuSeconds() - cpuBefore;
            ::unsetenv("LD_PRELOAD");
            if (exit != 0 || bench::readFile(out).find("Status: 0") == std::string::npos) {
                std::fprintf(stderr, "%s: the host ended with %d\n%s", form.name, exit, bench::readFile(out).c_str());
                return 1;
            }
            std::printf("  %-14s growth report (task 1, HTML): %.3f s, processor %.3f s, peak %ld KB\n", form.name,
                        wall, cpu, peak);
            form.wall.push_back(wall);
            form.cpu.push_back(cpu);
            form.peak.push_back(static_cast<double>(peak));
        }
    }
    for (const Form& form : forms)
        std::printf("%-14s median of %d: %.3f s, processor %.3f s, peak %.0f KB\n", form.name, runs,
                    bench::median(form.wall), bench::median(form.cpu), bench::median(form.peak));
    std::printf("poppler mapped minus no poppler (medians): processor %+.3f s, peak %+.0f KB\n",
                bench::median(forms[1].cpu) - bench::median(forms[0].cpu),
                bench::median(forms[1].peak) - bench::median(forms[0].peak));

    // The PDF that needs poppler, in a process of its own.
    const std::string pdf = home + "/size.pdf";
    {
        std::ofstream(pdf, std::ios::binary)
            << smallPdf(onePageObjects(), "<< /Size 99999999999999999999999 /Root 2 0 R >>");
    }
    const CheckFigures f = bench::runInChild<CheckFigures>([&](CheckFigures& c) {
        c.before = popplerMapped();
        const double cpu = ownCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        std::string why;
        c.opens = rptpdf::checkPdfHere(pdf, rptpdf::CheckBudget(), why) == rptpdf::Verdict::Opens;
        c.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        c.cpuSeconds = ownCpuSeconds() - cpu;
        c.after = popplerMapped();
    });
    std::printf("a PDF with a /Size of 23 digits: %s; poppler mapped before %s, after %s; the check %.3f s, "
                "processor %.3f s; peak of the process %ld KB\n",
                f.opens ? "opens" : "does not open", f.before ? "yes" : "no", f.after ? "yes" : "no", f.seconds,
                f.cpuSeconds, f.peakKb);
    printLoad("end");
    return f.opens && !f.before && f.after ? 0 : 1;
}
