#include "SweepFacts.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <set>

namespace sweep {

double sizeInBytes(const std::string& text) {
    std::string digits;
    size_t at = 0;
    while (at < text.size() && text[at] == ' ') ++at;
    for (; at < text.size() && (std::isdigit(static_cast<unsigned char>(text[at])) || text[at] == ',' ||
                                text[at] == '.');
         ++at)
        if (text[at] != ',') digits += text[at];
    if (digits.empty() || digits == ".") return -1;
    while (at < text.size() && text[at] == ' ') ++at;
    const std::string unit = text.substr(at);
    static const std::map<std::string, double> units = {{"", 1},
                                                        {"B", 1},
                                                        {"Bytes", 1},
                                                        {"KB", 1024.0},
                                                        {"MB", 1048576.0},
                                                        {"GB", 1073741824.0},
                                                        {"TB", 1099511627776.0},
                                                        {"PB", 1125899906842624.0}};
    const auto u = units.find(unit);
    if (u == units.end()) return -1;
    return std::strtod(digits.c_str(), nullptr) * u->second;
}

namespace {

// More than the difference that rounding a shown size to two decimals of its
// unit may make (half a hundredth of at least one unit: under 0.5 %).

std::string value(const Record& r, const char* caption) {
    const auto it = r.find(caption);
    return it == r.end() ? std::string() : it->second;
}

}  // namespace

std::string mediaDataDisagree(const std::vector<Record>& media, const std::vector<Record>& uncopied) {
    std::string out;
    auto add = [&](const std::string& what) { out += (out.empty() ? "" : "; ") + what; };
    // The data the media report gives each medium (shown under each copy
    // whose data it holds: one size every time).
    std::map<std::string, std::set<std::string>> shown;
    for (const auto& r : media) {
        const std::string barcode = value(r, "Barcode"), size = value(r, "Data size");
        // A total line stands under the captions too.
        if (!barcode.empty() && barcode.compare(0, 5, "Total") != 0 && sizeInBytes(size) >= 0)
            shown[barcode].insert(size);
    }
    for (const auto& m : shown)
        if (m.second.size() > 1) add(m.first + ": the media report gives it " + *m.second.begin() + " and " +
                                     *m.second.rbegin());
    for (const auto& r : uncopied) {
        const std::string barcode = value(r, "Media"), waiting = value(r, "Data Not Yet Copied");
        const auto found = shown.find(barcode);
        const double bytes = sizeInBytes(waiting);
        if (found == shown.end() || bytes < 0) continue;
        const double held = sizeInBytes(*found->second.rbegin());
        if (bytes > (held + bytes) * 0.01 + held)
            add(barcode + ": " + waiting + " not yet copied to " + value(r, "Copy") +
                " in the storage policy report, " + *found->second.rbegin() + " on the medium in the media report");
    }
    return out;
}

std::string namedNowhereElse(const std::vector<Record>& named, const std::string& caption,
                             const std::vector<Record>& known, const std::string& knownCaption,
                             const std::vector<std::string>& names) {
    std::set<std::string> there;
    for (const auto& r : known) there.insert(value(r, knownCaption.c_str()));
    std::set<std::string> said;
    std::string out;
    for (const auto& r : named) {
        const std::string v = value(r, caption.c_str());
        if (v.empty() || v == "N/A" || v == "None" || v.compare(0, 3, "No ") == 0 || !said.insert(v).second)
            continue;
        // The name as it is, or followed by a mark of its own ("/mnt/disk02/vol1*": offline).
        const auto at = there.lower_bound(v);
        if (at != there.end() && at->compare(0, v.size(), v) == 0 &&
            at->find_first_not_of(" *", v.size()) == std::string::npos)
            continue;
        out += (out.empty() ? "" : "; ") + v + " is named in " + names[0] + ", not in " + names[1];
    }
    return out;
}

std::vector<Record> policiesOfCells(const std::vector<Record>& rows, const std::string& caption) {
    std::vector<Record> out;
    for (const auto& r : rows) {
        const std::string v = value(r, caption.c_str());
        if (v == "Hidden from this user") continue;
        out.push_back({{caption, v == "N/A" ? v : v.substr(0, v.find('/'))}});
    }
    return out;
}

}  // namespace sweep
