// The sweep's "names" check: one page names one object of the domain by
// one name, or says which of its names it shows.
//
// A client has a name and a display name (APP_Client.name, displayName),
// a library a name and an alias (MMLibrary.LibraryName, AliasName).  A page
// that writes both names of one such object, where they differ, leaves the
// reader with two objects ("fileserver01" in one table, "File Server 01" in
// the next), unless it says what each column holds: a caption or note that
// speaks of the display name (clients) or the alias (libraries).
//
// A name is found as the rights check finds one (whole words, not inside a
// longer name of the domain such as a host name, with character references
// read); each output file is a page of its own.  PDF and packed files are
// not read.  A task that still shows two names while its report is mended
// is listed in namesKnown() and reported as known.
#pragma once

#include <string>
#include <vector>

#include "Sweep.h"

namespace sweep {

extern const char* const kNames;  // "names"

// An object with two names that differ, and what a page says to name the
// second one's kind.
struct TwoNames {
    std::string what;      // "client 3", "library 2"
    std::string name;      // its name
    std::string other;     // its display name or alias
    std::string otherKind; // "display name", "alias"
};
// The clients and libraries of a demo database whose two names differ.
std::vector<TwoNames> twoNamedThings(const std::string& database);
// Every name of the domain's clients (name, display name, host name) and
// libraries (name, alias), so that a name inside a longer one is no hit.
std::vector<std::string> domainNamesOfThings(const std::string& database);

// What one output names by both of its names without saying which is
// which: "client 3 as fileserver01 and as File Server 01" per object, "; "
// between; "" when nothing.  `all` as domainNamesOfThings.
std::string namedTwice(const std::string& output, const std::vector<TwoNames>& things,
                       const std::vector<std::string>& all);

struct NamesKnown {
    long long task;
    const char* reason;
    bool asUserOnly = false;  // shows only run as a user (a task stored with no data)
};
// The tasks whose pages name an object two ways without saying which is
// which, each with its reason.
const std::vector<NamesKnown>& namesKnown();

// Runs the check over the outputs of a sweep (as stored or as a user).
void checkNames(const std::string& database, Result& result);

}  // namespace sweep
