// The one road of a cell that names an entity (genReportBase::nameCell):
// the name, the hidden-name text, the not-available text or a deleted
// entity's words, decided here for every report kind and format.
#include <climits>
#include <string>

#include "DBtable.h"
#include "genReportBase.h"
#include "rptColumnTable.h"
#include "rptHiddenCopy.h"

namespace {

constexpr uint32_t kGoneFirst = 0x3D00F8C0;       // "Deleted client", then one per kind in NamedKind's order
constexpr uint32_t kHiddenNumbered = 0x3D00F8CC;  // "%1 (%2)"

}  // namespace

std::string genReportBase::goneNameText(NamedKind kind) const {
    return locText(kGoneFirst + static_cast<uint32_t>(kind));
}

std::string genReportBase::nameCell(NamedKind kind, long long id, const std::string& name, const char* fn,
                                    unsigned flags) {
    std::string text;
    return nameWords(kind, id, name, fn, flags, text) ? text : notAvailableText();
}

RptCell genReportBase::nameValue(NamedKind kind, long long id, const std::string& name, const char* fn,
                                 unsigned flags) {
    std::string text;
    return nameWords(kind, id, name, fn, flags, text) ? RptCell::value(std::move(text)) : RptCell::notAvailable();
}

bool genReportBase::nameWords(NamedKind kind, long long id, const std::string& name, const char* fn, unsigned flags,
                              std::string& text) {
    if (id <= 0) return false;
    if (flags & kNameGone) {
        text = goneNameText(kind);
        return true;
    }
    const bool seen = id == kUnnamedEntity ? getUserId() == 0 : userSeesNamed(kind, id, fn);
    if (seen) {
        text = name;
        return !name.empty();
    }
    text = hiddenWords(kind, id, fn, flags);
    return true;
}

std::string genReportBase::hiddenWords(NamedKind kind, long long id, const char* fn, unsigned flags) {
    const std::string hidden = hiddenNameText();
    if (kind == NamedKind::Copy) {
        // What the user may know of a copy: whether it is the primary copy
        // or which secondary copy it is.
        std::string text;
        const int rc = hiddenCopyText(hidden, id, getLocaleId(), text);
        if (rc != 0 && rc != DB_NO_DATA)
            noteLookupError("storage policy copy", fn,
                            "Could not read storage policy copy [" + std::to_string(id) + "].");
        return text;
    }
    if (!(flags & kNameGrouped)) return hidden;
    const int k = static_cast<int>(kind);
    auto known = m_hiddenNumbers.find({k, id});
    if (known == m_hiddenNumbers.end()) {
        int count = 0;
        for (auto it = m_hiddenNumbers.lower_bound({k, LLONG_MIN}); it != m_hiddenNumbers.end() && it->first.first == k;
             ++it)
            ++count;
        known = m_hiddenNumbers.emplace(std::make_pair(k, id), count + 1).first;
    }
    return locTextArgs(kHiddenNumbered, {hidden, std::to_string(known->second)});
}
