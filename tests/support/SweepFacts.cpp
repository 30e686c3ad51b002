/*
 * Compares tables already read into records (caption to cell text) and tells in words where two of
 * them contradict each other. Most comparisons work in two passes: the rows of one side are
 * gathered into ordered maps and sets keyed by policy, copy, medium or subclient, then the other
 * side is looked up in them. Rows that carry no usable fact, such as totals, lines across a table
 * or N/A cells, are passed over instead of being reported. Contradictions are joined with "; ", so
 * an empty result means that none was found. The functions keep no state between calls and can be
 * called in any order.
 */
#include "SweepFacts.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>
#include <map>
#include <set>

namespace sweep {

// Reads blanks, a number, blanks and then a unit that must make up the whole rest of the text.
// "1.5 KB" gives 1.5 * 1024 = 1536, while "N/A", "-5 GB" and "5 GB " (a blank after the unit) give
// -1. Callers test for a negative result before they use the size.
double sizeInBytes(const std::string& text) {
    std::string digits;
    size_t at = 0;
    while (at < text.size() && text[at] == ' ') ++at;
    // A comma is taken as a thousands separator wherever it stands and dropped, so "14,344" reads
    // as 14344 and "1,5" as 15. The cast is needed because isdigit is undefined for negative char
    // values, which bytes beyond ASCII can be.
    for (; at < text.size() && (std::isdigit(static_cast<unsigned char>(text[at])) || text[at] == ',' ||
                                text[at] == '.');
         ++at)
        if (text[at] != ',') digits += text[at];
    if (digits.empty() || digits == ".") return -1;
    while (at < text.size() && text[at] == ' ') ++at;
    const std::string unit = text.substr(at);
    // Units are matched exactly, case included: "kb" is no unit. A bare number has the empty unit
    // and counts as bytes.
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
    // A caption the record lacks reads the same as an empty cell, so the checks below need only
    // one test for both. Using find also leaves the record unchanged, where operator[] would add
    // the caption.
    const auto it = r.find(caption);
    return it == r.end() ? std::string() : it->second;
}

}  // namespace

// Indexes the media report by policy and barcode, then adds up, for each waiting row, what the
// copies other than the waiting one hold on that medium. The sizes are kept as text so that the
// message can quote them as shown.
std::string mediaDataDisagree(const std::vector<Record>& media, const std::vector<Record>& uncopied) {
    std::string out;
    auto add = [&](const std::string& what) { out += (out.empty() ? "" : "; ") + what; };
    // The data each copy of a storage policy holds on each medium, as the
    // media report shows it under the copy (its own data there).
    std::map<std::pair<std::string, std::string>, std::map<std::string, std::string>> held;  // policy, medium
    for (const auto& r : media) {
        // A size of zero is kept, since only a negative result means no size. If a copy has
        // several rows for one medium, the last one counts.
        const std::string barcode = value(r, "Barcode"), size = value(r, "Data size");
        // A total line stands under the captions too.
        if (!barcode.empty() && barcode.compare(0, 5, "Total") != 0 && sizeInBytes(size) >= 0)
            held[{value(r, "Storage Policy"), barcode}][value(r, "Copy")] = size;
    }
    // Data waits on a medium for a copy where another copy of its policy
    // holds it: no more than those copies hold there.
    for (const auto& r : uncopied) {
        const std::string barcode = value(r, "Media"), waiting = value(r, "Data Not Yet Copied");
        const std::string copy = value(r, "Copy");
        const auto found = held.find({value(r, "Storage Policy"), barcode});
        const double bytes = sizeInBytes(waiting);
        // A medium that the media report does not list under the policy is skipped, not taken as
        // holding nothing. The word "none" in the message therefore stands for a medium on which
        // only the waiting copy itself has data.
        if (found == held.end() || bytes < 0) continue;
        double others = 0;
        std::string shown;
        for (const auto& [c, size] : found->second)
            if (c != copy) {
                others += sizeInBytes(size);
                shown += (shown.empty() ? "" : " + ") + size + " on " + c;
            }
        // The allowance is 1 % of both amounts together. With 100 held by others, 102 waiting
        // passes (the limit is 102.02) and 103 is reported (the limit is 102.03).
        if (bytes > (others + bytes) * 0.01 + others)
            add(barcode + ": " + waiting + " not yet copied to " + copy + " in the storage policy report, " +
                (shown.empty() ? "none" : shown) + " on the medium in the media report");
    }
    return out;
}

// Collects the known names in a sorted set and looks up each name against it, reporting a name
// once however many rows give it. The list of names must have at least two entries: the naming
// report first, the one searched second.
std::string namedNowhereElse(const std::vector<Record>& named, const std::string& caption,
                             const std::vector<Record>& known, const std::string& knownCaption,
                             const std::vector<std::string>& names) {
    std::set<std::string> there;
    for (const auto& r : known) there.insert(value(r, knownCaption.c_str()));
    std::set<std::string> said;
    std::string out;
    for (const auto& r : named) {
        const std::string v = value(r, caption.c_str());
        // The insert stands last, so only real names are remembered, and it fails for a name
        // already dealt with.
        if (v.empty() || v == "N/A" || v == "None" || v.compare(0, 3, "No ") == 0 || !said.insert(v).second)
            continue;
        // The name as it is, or followed by a mark of its own ("/mnt/disk02/vol1*": offline).
        const auto at = there.lower_bound(v);
        // The set is sorted and '*' comes before digits and letters, so the search for "vol1"
        // lands on "vol1*" even when "vol10" is there too. If only "vol10" is known, the '0' after
        // the prefix is no mark and "vol1" is reported. For an exact match nothing follows the
        // prefix, which passes as well.
        if (at != there.end() && at->compare(0, v.size(), v) == 0 &&
            at->find_first_not_of(" *", v.size()) == std::string::npos)
            continue;
        out += (out.empty() ? "" : "; ") + v + " is named in " + names[0] + ", not in " + names[1];
    }
    return out;
}

// Gives one record for each row kept, duplicates included, in the form that namedNowhereElse
// takes.
std::vector<Record> policiesOfCells(const std::vector<Record>& rows, const std::string& caption) {
    std::vector<Record> out;
    for (const auto& r : rows) {
        const std::string v = value(r, caption.c_str());
        // Hidden, numbered where rows are grouped by it ("Hidden from this user (2)").
        if (v.rfind("Hidden from this user", 0) == 0) continue;
        // N/A is kept whole because cutting at its slash would leave "N", which would then pass
        // for a policy name. A cell without a slash is kept whole too, as substr takes npos as the
        // full length.
        out.push_back({{caption, v == "N/A" ? v : v.substr(0, v.find('/'))}});
    }
    return out;
}

namespace {

// The figures a job's cell starts with ("3001700(remote-cell)(External)").
std::string jobIdOf(const std::string& cell) {
    size_t at = 0;
    while (at < cell.size() && cell[at] == ' ') ++at;
    // A cell that does not start with a figure, such as "N/A", gives an empty id, which the
    // comparisons of job ids take as a row without a job.
    size_t end = at;
    while (end < cell.size() && std::isdigit(static_cast<unsigned char>(cell[end]))) ++end;
    return cell.substr(at, end - at);
}

std::string joined(const std::set<std::string>& s) {
    std::string out;
    for (const auto& v : s) out += (out.empty() ? "" : ", ") + v;
    return out;
}

}  // namespace

// Links the tables in steps: the copy table gives each policy its primary copy, the job lists tie
// subclients to policies through that copy, and the history is then counted by those ties. Only
// the counts are compared, not the job ids.
std::string copyJobsAgainstHistory(const std::vector<Record>& copies, const std::vector<Record>& listed,
                                   const std::vector<Record>& history,
                                   const std::map<std::string, std::string>& clients) {
    // A client missing from the map goes by the name its row shows.
    auto client = [&](const Record& r) {
        const auto c = clients.find(value(r, "Client"));
        return c == clients.end() ? value(r, "Client") : c->second;
    };
    // Both the job lists and the history are keyed through this, so a client shown under two names
    // still gives one key.
    auto subclient = [&](const Record& r) {
        return client(r) + " / " + value(r, "Agent type") + " / " + value(r, "Backup set") + " / " +
               value(r, "Subclient");
    };
    // The primary copy of each policy, and the policies of each subclient
    // whose jobs are listed on it.
    std::map<std::string, std::string> primary;
    for (const auto& r : copies)
        if (value(r, "Copy Type") == "Primary") primary[value(r, "Storage Policy")] = value(r, "Copy");
    std::map<std::string, std::set<std::string>> policiesOf;
    for (const auto& r : listed) {
        const auto p = primary.find(value(r, "Storage Policy"));
        // A row without a job id does not tie its subclient to the policy.
        if (p != primary.end() && value(r, "Storage Policy Copy") == p->second && !jobIdOf(value(r, "Job ID")).empty())
            policiesOf[subclient(r)].insert(p->first);
    }
    // The completed jobs of the history by policy, each job once.
    std::map<std::string, std::set<std::string>> completed;
    for (const auto& r : history) {
        const std::string id = jobIdOf(value(r, "Job ID"));
        const auto p = policiesOf.find(subclient(r));
        // Only the first nine characters are compared, so longer statuses that begin with
        // "Completed" count too.
        if (id.empty() || p == policiesOf.end() || value(r, "Status").compare(0, 9, "Completed") != 0) continue;
        // A job counts for each policy its subclient is tied to, as the history rows are not asked
        // for a policy.
        for (const auto& policy : p->second) completed[policy].insert(id);
    }
    std::string out;
    for (const auto& r : copies) {
        const std::string policy = value(r, "Storage Policy"), held = value(r, "Jobs on Copy");
        // A cell that is not a plain count, such as "N/A", cannot be compared and is left out.
        if (value(r, "Copy Type") != "Primary" || held.empty() || held.find_first_not_of("0123456789,") != std::string::npos)
            continue;
        // "1,204" becomes "1204", to be compared as text with the count written by to_string.
        std::string figures;
        for (char c : held)
            if (c != ',') figures += c;
        const size_t inHistory = completed.count(policy) ? completed.at(policy).size() : 0;
        // A policy whose jobs no list names has no subclient to count by.
        bool anySubclient = false;
        for (const auto& s : policiesOf) anySubclient = anySubclient || s.second.count(policy);
        // A policy with known subclients but no completed job in the history counts as 0 there and
        // is reported unless its copy shows 0 as well.
        if (!anySubclient || figures == std::to_string(inHistory)) continue;
        out += (out.empty() ? "" : "; ") + policy + " / " + value(r, "Copy") + ": " + held +
               " jobs on the copy in jobs in copies, " + std::to_string(inHistory) +
               " completed jobs of its subclients in the job history";
    }
    return out;
}

// Builds two sets of job ids for each copy, those data aging lists and those still held, and
// compares the sets themselves. Aging 101, 102 and held 102, 103 differ although both have two
// jobs: 101 is named as only in data aging, 103 as only in jobs in copies.
std::string agingJobsAgainstCopies(const std::vector<Record>& aging, const std::vector<Record>& copies,
                                   const std::vector<Record>& listed, const std::vector<Record>& siloed) {
    // The caption is passed in because the tables name the copy column differently, while the key
    // must come out the same for all of them.
    auto copyOf = [](const Record& r, const char* caption) {
        return value(r, "Storage Policy") + " / " + value(r, caption);
    };
    auto shown = [](const std::string& cell) { return !cell.empty() && cell != "N/A"; };
    std::map<std::string, std::set<std::string>> aged;  // "policy / copy" -> job ids
    for (const auto& r : aging) {
        const std::string id = jobIdOf(value(r, "Job ID (Status)"));
        // A copy gets an entry only with its first job id, so one whose rows show no id is not
        // compared.
        if (!id.empty()) aged[copyOf(r, "Copy")].insert(id);
    }
    std::set<std::string> primary;
    for (const auto& r : copies)
        if (value(r, "Copy Type") == "Primary") primary.insert(copyOf(r, "Copy"));
    std::map<std::string, std::set<std::string>> held;
    for (const auto& r : listed) {
        const std::string copy = copyOf(r, "Storage Policy Copy"), id = jobIdOf(value(r, "Job ID"));
        // A job with an aging date is no longer held. Without one, it counts at once on a primary
        // copy, but on another copy only when a copy date shows that it arrived there.
        if (!id.empty() && aged.count(copy) && !shown(value(r, "Aged On")) &&
            (primary.count(copy) || shown(value(r, "Copied On"))))
            held[copy].insert(id);
    }
    // Silo rows are added without looking at dates, and a job already taken from the other lists
    // stays a single entry.
    for (const auto& r : siloed) {
        const std::string copy = copyOf(r, "Storage Policy Copy"), id = jobIdOf(value(r, "Job ID"));
        if (!id.empty() && aged.count(copy)) held[copy].insert(id);
    }
    std::string out;
    for (const auto& [copy, jobs] : aged) {
        // For a copy with no held job, operator[] adds an empty set, so all its aging jobs come
        // out as only in data aging.
        const std::set<std::string>& on = held[copy];
        if (jobs == on) continue;
        std::set<std::string> onlyAging, onlyCopies;
        // set_difference needs both ranges sorted the same way, which the two sets provide: the
        // ids are ordered as text.
        std::set_difference(jobs.begin(), jobs.end(), on.begin(), on.end(),
                            std::inserter(onlyAging, onlyAging.end()));
        std::set_difference(on.begin(), on.end(), jobs.begin(), jobs.end(),
                            std::inserter(onlyCopies, onlyCopies.end()));
        out += (out.empty() ? "" : "; ") + copy + ": jobs in data aging " + std::to_string(jobs.size()) +
               ", jobs not aged in jobs in copies " + std::to_string(on.size());
        // Names at most five ids and adds ", ..." when there are more: seven ids give five and the
        // dots, exactly five give no dots.
        auto some = [](const std::set<std::string>& s) {
            std::string ids;
            size_t n = 0;
            for (auto it = s.begin(); it != s.end() && n < 5; ++it, ++n) ids += (n ? ", " : "") + *it;
            return s.size() > 5 ? ids + ", ..." : ids;
        };
        if (!onlyAging.empty()) out += " (only in data aging: " + some(onlyAging) + ")";
        if (!onlyCopies.empty()) out += " (only in jobs in copies: " + some(onlyCopies) + ")";
    }
    return out;
}

// Gathers the libraries tracked for each copy, then checks each medium of that copy against them.
// Names are mapped only at the moment of comparing, so the message shows them as the reports wrote
// them.
std::string copyLibrariesDisagree(const std::vector<Record>& tracking, const std::vector<Record>& media,
                                  const std::map<std::string, std::string>& libraries) {
    auto library = [&](const std::string& name) {
        const auto l = libraries.find(name);
        return l == libraries.end() ? name : l->second;
    };
    std::map<std::string, std::set<std::string>> tracked;  // "policy / copy" -> library names as shown
    for (const auto& r : tracking) {
        const std::string l = value(r, "Library");
        if (!l.empty() && l != "N/A")
            tracked[value(r, "Storage Policy") + " / " + value(r, "Copy")].insert(l);
    }
    std::string out;
    std::set<std::string> said;
    for (const auto& r : media) {
        const std::string copy = value(r, "Storage Policy") + " / " + value(r, "Copy");
        const std::string barcode = value(r, "Barcode"), l = value(r, "Library");
        const auto t = tracked.find(copy);
        // A line across the table ("No media hold data of this copy") is no medium.
        if (t == tracked.end() || l.empty() || l == "N/A" || l == barcode || barcode.compare(0, 5, "Total") == 0 ||
            barcode.compare(0, 3, "No ") == 0)
            continue;
        bool same = false;
        // One match is enough: a copy tracked on several libraries agrees with a medium in any of
        // them.
        for (const auto& name : t->second) same = same || library(name) == library(l);
        // The insert runs only for a mismatch and lets each medium of a copy be reported once.
        if (!same && said.insert(copy + barcode).second)
            out += (out.empty() ? "" : "; ") + copy + ": " + joined(t->second) + " in job status tracking, " + barcode +
                   " of " + l + " in the media report";
    }
    return out;
}

// Splits the media cell of each job into bar codes and looks each up among those listed for the
// copy. Misses are grouped by copy and medium, so a medium missing for many jobs gives one
// message.
std::string jobMediaDisagree(const std::vector<Record>& jobs, const std::vector<Record>& media) {
    std::map<std::string, std::set<std::string>> listed;  // "policy / copy" -> bar codes
    for (const auto& r : media) {
        const std::string barcode = value(r, "Barcode");
        if (!barcode.empty() && barcode.compare(0, 5, "Total") != 0 && barcode.compare(0, 3, "No ") != 0)
            listed[value(r, "Storage Policy") + " / " + value(r, "Copy")].insert(barcode);
    }
    std::map<std::string, std::set<std::string>> missing;  // "policy / copy: medium" -> jobs
    for (const auto& r : jobs) {
        const std::string copy = value(r, "Storage Policy") + " / " + value(r, "Storage Policy Copy");
        const auto l = listed.find(copy);
        if (l == listed.end()) continue;
        std::string cell = value(r, "Media");
        // With each separator turned into a blank, the loop below has to split at blanks only, and
        // runs of them are skipped.
        for (char& c : cell)
            if (c == ',' || c == '\n' || c == '\r' || c == '\t') c = ' ';
        size_t at = 0;
        while (at < cell.size()) {
            const size_t from = cell.find_first_not_of(' ', at);
            if (from == std::string::npos) break;
            // The last bar code has no blank after it: find gives npos, which min brings down to
            // the end of the cell so that the loop ends.
            const size_t to = std::min(cell.find(' ', from), cell.size());
            const std::string medium = cell.substr(from, to - from);
            if (medium != "N/A" && !l->second.count(medium))
                missing[copy + ": " + medium].insert(jobIdOf(value(r, "Job ID")));
            at = to;
        }
    }
    std::string out;
    // Each entry was made by inserting a job, so its first element exists. Three jobs read as the
    // first id in text order "and 2 more".
    for (const auto& m : missing)
        out += (out.empty() ? "" : "; ") + m.first + " holds job " + *m.second.begin() +
               (m.second.size() > 1 ? " and " + std::to_string(m.second.size() - 1) + " more" : "") +
               " in jobs in copies, not in the media report";
    return out;
}

}  // namespace sweep
