// The sweep's regular expressions: Boost.Regex, read as ECMAScript reads
// them.  Perl's syntax, Boost's default, lets ^ and $ match at every line
// break and . match a line break; here ^ and $ match at the ends of the
// whole text and . matches no line break, as in the ECMAScript patterns of
// the sweep's tables (sweep::logExceptions, sweep::rightsExceptions).
// (std::regex, which the sweep used before, takes minutes of processor time
// over the pages of a sweep in a sanitized build, most of a sweep test's.)
//
//   static const boost::regex tag = sweep::ecmaRegex("<li\\b", boost::regex::icase);
//   if (boost::regex_search(html, tag)) ...
#pragma once

#include <boost/regex.hpp>

#include <string>

namespace sweep {

inline boost::regex ecmaRegex(const std::string& pattern, boost::regex::flag_type more = boost::regex::normal) {
    return boost::regex(pattern, boost::regex::perl | boost::regex::no_mod_m | boost::regex::no_mod_s | more);
}

}  // namespace sweep
