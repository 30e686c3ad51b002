// One catalogue file: lines "<id>\t<text>", the id decimal or 0x hex and
// within 32 bits, the text with "\n", "\t", "\r" and "\\" escapes (a
// backslash before any other character stands for that character).  Empty
// lines, lines starting with "#" and lines without a proper id are passed
// over; a trailing CR is dropped; a later line of an id wins.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <unordered_map>

namespace platform {

void readCatalogueText(const std::string& text, std::unordered_map<uint32_t, std::string>& table);
void readCatalogueText(std::istream& in, std::unordered_map<uint32_t, std::string>& table);

}  // namespace platform
