// Base64 of the platform (RFC 4648 alphabet, "=" padding, no line breaks):
// stored passwords, encoded mail header words.
#pragma once

#include <string>

namespace platform {
std::string base64Encode(const std::string& bytes);
}
