// The names note: a page that names one client (or media agent) by its
// client name in some places and by its display name in others, or one
// library by its library name and by its alias, says which name belongs
// to which object.  The page is read back as written, so the note sees
// every table, criterion and guest section the reader sees (the notes
// step reads the page back once: rptPageReadBack.h).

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

namespace {

using Pair = std::pair<std::string, std::string>;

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

void genReportBase::insertNamesNote(std::string_view page) {
    if (page.empty()) return;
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
    // A name is looked for as the page writes it: escaped in mark-up.
    auto shown = [&](const std::string& name) { return holdsWhole(page, isTextCode() ? name : htmlText(name)); };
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
