// Reading the job's report options by field path.
//
// A report option is named by the path of field indexes from the report
// option message down: {35} is its field 35, {23, 1, 3} is field 3 of the
// message in field 1 of the message in field 23.  The message descriptions
// (resources/messages) give each field's tag and key, so a path needs no
// further numbers.  An absent field anywhere on the path reads as absent.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "CNMessageBase.h"

// The integer at the path; false (value untouched) when absent.
bool rptOptionInt(const CNMessageBase& root, std::initializer_list<short> path, int64_t& value);
// True when the integer at the path is present and not 0.
bool rptOptionOn(const CNMessageBase& root, std::initializer_list<short> path);
// The text at the path; empty when absent.
std::string rptOptionText(const CNMessageBase& root, std::initializer_list<short> path);
// True when the field at the path is present (any type).
bool rptOptionPresent(const CNMessageBase& root, std::initializer_list<short> path);
// The message at the path, null when absent.
const CNMessageBase* rptOptionObject(const CNMessageBase& root, std::initializer_list<short> path);
// The entries of the message list at the path (empty when absent).
const std::vector<CNMessageBase>* rptOptionList(const CNMessageBase& root, std::initializer_list<short> path);
