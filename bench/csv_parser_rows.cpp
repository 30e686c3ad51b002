// The CSV reader of the alert export over a large file: a CSV of N lines
// (default 1,000,000) of five enclosed fields is written to a temporary
// file, then read row by row with the alert export's settings.  Prints the
// file size, rows per second and the peak resident size.
//
//   csv_parser_rows [lines]
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "report/delivery/web_console/csv_parser.h"

int main(int argc, char** argv) {
    long lines = argc > 1 ? std::atol(argv[1]) : 1000000;
    char path[] = "/tmp/rpt_csv_bench_XXXXXX";
    int fd = ::mkstemp(path);
    if (fd < 0) return 1;
    FILE* f = ::fdopen(fd, "w");
    std::fprintf(f, "\"Client\",\"Agent\",\"Job\",\"Size\",\"Note\"\n");
    for (long i = 0; i < lines; ++i)
        std::fprintf(f, "\"client%ld\",\"File System\",\"%ld\",\"%ld\",\"said \"\"ok\"\", line %ld\"\n", i % 997, i,
                     i * 37 % 100000, i);
    std::fclose(f);
    FILE* s = std::fopen(path, "rb");
    std::fseek(s, 0, SEEK_END);
    long size = std::ftell(s);
    std::fclose(s);

    auto start = std::chrono::steady_clock::now();
    csv_parser p;
    p.init(path);
    p.set_enclosed_char('"');
    p.set_field_term_char(',');
    p.set_line_term_char('\n');
    p.set_escaped_char('"');
    size_t fields = 0;
    while (p.has_more_rows()) fields += p.get_row().size();
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    std::printf("file %ld bytes, %u rows, %zu fields, %.2f s, %.0f rows/s, peak %ld kB\n", size, p.get_record_count(),
                fields, secs, secs > 0 ? p.get_record_count() / secs : 0.0, u.ru_maxrss);
    ::unlink(path);
    return 0;
}
