// Whether a text is well-formed UTF-8: every character whole (a cut never
// leaves half a character behind).
#pragma once

#include <string>

bool isValidUtf8(const std::string& text);
