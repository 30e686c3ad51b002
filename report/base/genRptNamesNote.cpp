// The names note: a page that names one client (or media agent) by its
// client name in some places and by its display name in others, or one
// library by its library name and by its alias, says which name belongs
// to which object.  The page is read back as written, so the note sees
// every table, criterion and guest section the reader sees.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Db/Tbl/APP_Client.h"
#include "Db/Tbl/MMLibrary.h"
#include "Db/RecordFamily.h"
#include "genReportBase.h"
#include "rptBackgroundFile.h"

namespace {

using Pair = std::pair<std::string, std::string>;

// A read-only view of a whole file, unmapped when it goes.
class MappedFile {
public:
    explicit MappedFile(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) return;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
            void* at = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (at != MAP_FAILED) {
                m_data = static_cast<const char*>(at);
                m_size = static_cast<size_t>(st.st_size);
            }
        }
        ::close(fd);
    }
    ~MappedFile() {
        if (m_data) ::munmap(const_cast<char*>(m_data), m_size);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    std::string_view text() const { return {m_data ? m_data : "", m_size}; }

private:
    const char* m_data = nullptr;
    size_t m_size = 0;
};

// A character that continues a name: "web01" is not named inside
// "web01.corp.example.net" or "web012".
bool continuesName(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
}

// Whether text holds name as a whole name.
bool holdsWhole(std::string_view text, const std::string& name) {
    if (name.empty() || name.size() > text.size()) return false;
    const std::boyer_moore_horspool_searcher<std::string::const_iterator> searcher(name.begin(), name.end());
    for (auto from = text.begin();;) {
        const auto hit = std::search(from, text.end(), searcher);
        if (hit == text.end()) return false;
        const auto end = hit + static_cast<std::ptrdiff_t>(name.size());
        if ((hit == text.begin() || !continuesName(*(hit - 1))) && (end == text.end() || !continuesName(*end)))
            return true;
        from = hit + 1;
    }
}

}  // namespace

void genReportBase::insertNamesNote() {
    if (!m_reportFile || m_reportFile != m_ownReportFile || m_reportFileName.empty()) return;
    if (!rptfile::flushWhole(m_reportFile)) return;
    std::vector<Pair> clients, libraries;
    {
        APP_Client rec(nullptr);
        const APP_Client_t* row = rec.getDataPtr();
        yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] {
            const std::string name = row->name, display = row->displayName;
            if (!name.empty() && !display.empty() && name != display) clients.emplace_back(name, display);
        });
    }
    {
        MMLibrary rec(nullptr);
        const MMLibrary_t* row = rec.getDataPtr();
        yvdbrow::forEachRow(rec, rec.getDataPtr(), [&] {
            const std::string name = row->LibraryName, alias = row->AliasName;
            if (!name.empty() && !alias.empty() && name != alias) libraries.emplace_back(name, alias);
        });
    }
    if (clients.empty() && libraries.empty()) return;
    const MappedFile page(m_reportFileName);
    // A name is looked for as the page writes it: escaped in mark-up.
    auto shown = [&](const std::string& name) { return holdsWhole(page.text(), isTextCode() ? name : htmlText(name)); };
    auto pairs = [&](const std::vector<Pair>& both) {
        std::string list;
        for (const auto& p : both)
            if (shown(p.first) && shown(p.second)) list += (list.empty() ? "" : "; ") + p.first + " (" + p.second + ")";
        return list;
    };
    const std::string clientPairs = pairs(clients), libraryPairs = pairs(libraries);
    if (!clientPairs.empty()) noteLine(0x3D00FA60, {m_listMark, noteFragment(clientPairs)});
    if (!libraryPairs.empty()) noteLine(0x3D00FA61, {m_listMark, noteFragment(libraryPairs)});
}
