// The CSV reader of the alert export (a file a web console rendered): any
// bytes give rows without a fault, the fields of a row hold no more bytes
// than the file, and the reader stops.
#include "FuzzCheck.h"
#include "report/delivery/web_console/csv_parser.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The reader takes a path: the input as an anonymous file.
    const int fd = ::memfd_create("csv", MFD_CLOEXEC);
    if (fd < 0) return 0;
    if (size && ::write(fd, data, size) != static_cast<ssize_t>(size)) {
        ::close(fd);
        return 0;
    }
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    csv_parser p;
    if (p.init(path.c_str())) {
        p.set_enclosed_char('"');
        p.set_field_term_char(',');
        p.set_line_term_char('\n');
        p.set_escaped_char('"');
        size_t rows = 0, bytes = 0;
        while (p.has_more_rows()) {
            for (const std::string& field : p.get_row()) bytes += field.size();
            FUZZ_CHECK(++rows <= size + 1, "the reader stops");
        }
        FUZZ_CHECK(bytes <= size, "fields hold no more than the file");
    }
    ::close(fd);
    FUZZ_CHECK(UnEscapeDoubleQuotes(std::string(reinterpret_cast<const char*>(data), size)).size() <= size,
               "unescaping never grows a text");
    return 0;
}
