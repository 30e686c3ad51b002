// The configuration summary's hold of what one section (or one guest of a
// section) writes, until it is known whether it had anything to show.
#pragma once

#include <cstdio>
#include <string>
#include <sys/types.h>

#include "EvDebug.h"
#include "genReportBase.h"
#include "rptFileWrite.h"

// What one section writes, held until the section says whether it had
// anything to show: a section without data leaves nothing on the page (no
// title over a table without rows, no guest's empty table), so that a
// report without data is its no-data line alone.  The report file is
// swapped for a stream of the hold's own while the section runs (guests
// borrow that one); up to kHoldLimit bytes are kept in memory, and a
// section that writes more has rows: from there its bytes go on to the
// report file as they come, so a large section is never held whole.
class SectionHold {
public:
    static constexpr size_t kHoldLimit = 64 * 1024;

    explicit SectionHold(genReportBase& report)
        : m_report(report), m_file(report.getRptFile()), m_namesMark(report.shownNamesMark()) {
        if (!m_file) return;
        cookie_io_functions_t io{};
        io.write = &SectionHold::write;
        m_stream = fopencookie(this, "w", io);
        // No stream: the section writes straight to the report file.
        if (!m_stream) return;
        setvbuf(m_stream, nullptr, _IONBF, 0);
        m_report.setRptFile(m_stream);
    }
    SectionHold(const SectionHold&) = delete;
    SectionHold& operator=(const SectionHold&) = delete;
    // A section that left by an exception keeps what it wrote.
    ~SectionHold() {
        const std::string rest = finish(true);
        if (!rest.empty() && rptfile::writeBytes(m_file, rest.data(), rest.size()) != rest.size())
            EvDebug().error("SectionHold", "The held output of a section could not be written.");
    }

    // The bytes written since the hold began, held or passed on.
    size_t written() {
        m_report.getRptFile();
        return m_written;
    }

    // Gives the report its file back; the bytes still held when the section
    // is kept (the caller writes them through the writer), none when not.
    std::string finish(bool keep) {
        if (!m_stream) return std::string();
        m_report.getRptFile();  // the row in progress belongs to the section
        m_report.setRptFile(m_file);
        std::fclose(m_stream);
        m_stream = nullptr;
        std::string held;
        if (keep) held.swap(m_held);
        // A section dropped whole shows no name on the page.
        if (!keep && !m_passing) m_report.dropShownNamesSince(m_namesMark);
        m_held.clear();
        return held;
    }

private:
    static ssize_t write(void* cookie, const char* bytes, size_t n) {
        SectionHold& hold = *static_cast<SectionHold*>(cookie);
        hold.m_written += n;
        if (!hold.m_passing) {
            hold.m_held.append(bytes, n);
            if (hold.m_held.size() <= kHoldLimit) return static_cast<ssize_t>(n);
            hold.m_passing = true;
            // Written from where it is held, then let go of (a moved copy
            // would make the compiler warn of a copy past a short string).
            const bool whole = rptfile::writeBytes(hold.m_file, hold.m_held.data(), hold.m_held.size()) ==
                               hold.m_held.size();
            std::string().swap(hold.m_held);
            return whole ? static_cast<ssize_t>(n) : -1;
        }
        return rptfile::writeBytes(hold.m_file, bytes, n) == n ? static_cast<ssize_t>(n) : -1;
    }

    genReportBase& m_report;
    FILE* m_file;
    size_t m_namesMark;  // the names shown before the section
    size_t m_written = 0;
    FILE* m_stream = nullptr;
    std::string m_held;
    bool m_passing = false;
};
