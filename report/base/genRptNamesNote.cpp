// The names note: a page that names one client (or media agent) by its
// client name in some places and by its display name in others, or one
// library by its library name and by its alias, says which name belongs
// to which object.  The writer records the names as it writes the values
// (rptPageNames.h), so the note sees every table, criterion and guest
// section the reader sees, and nothing of a section that was dropped.

#include <string>
#include <utility>
#include <vector>

#include "Db/Cursor/rptClientNamePairs.h"
#include "Db/Cursor/rptLibraryNamePairs.h"
#include "Db/RecordFamily.h"
#include "genReportBase.h"

void genReportBase::watchPageNames() {
    m_pageNames = &m_ownPageNames;
    // The clients and libraries known by two names, read when the page
    // shows its first value; a page that never gets notes reads none.
    m_ownPageNames.start(
        [this](std::vector<std::pair<std::string, std::string>>& clients,
               std::vector<std::pair<std::string, std::string>>& libraries) {
            if (m_format == 5 || m_xmlWriter || cleanTextReport()) return;
            {
                RptClientNamePairs rec(nullptr);
                const RptClientNamePairs_t* row = rec.getDataPtr();
                if (rec.setValues() == 0)
                    yvdbrow::forEachRow(rec, rec.getDataPtr(),
                                        [&] { clients.emplace_back(row->name, row->displayName); });
            }
            {
                RptLibraryNamePairs rec(nullptr);
                const RptLibraryNamePairs_t* row = rec.getDataPtr();
                if (rec.setValues() == 0)
                    yvdbrow::forEachRow(rec, rec.getDataPtr(),
                                        [&] { libraries.emplace_back(row->LibraryName, row->AliasName); });
            }
        },
        !isTextCode());
}

std::vector<std::string> genReportBase::namesNoteLines() {
    // A file handed in is another report's page.
    if (!m_reportFile || m_reportFile != m_ownReportFile || m_pageNames != &m_ownPageNames) return {};
    if (m_ownPageNames.mark() == 0) return {};  // no name shown
    auto pairs = [&](const std::vector<RptPageNames::Pair>& both) {
        std::string list;
        for (const auto& p : both)
            if (m_ownPageNames.shown(p)) list += (list.empty() ? "" : "; ") + p.first + " (" + p.second + ")";
        return list;
    };
    std::vector<std::string> lines;
    const std::string clientPairs = pairs(m_ownPageNames.clients());
    const std::string libraryPairs = pairs(m_ownPageNames.libraries());
    if (!clientPairs.empty()) lines.push_back(noteTextArgs(0x3D00FA60, {m_listMark, noteFragment(clientPairs)}));
    if (!libraryPairs.empty()) lines.push_back(noteTextArgs(0x3D00FA61, {m_listMark, noteFragment(libraryPairs)}));
    return lines;
}
