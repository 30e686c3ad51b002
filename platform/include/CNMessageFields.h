// Reading a message's field by name in one look-up of the name, without a
// copy: for readers that ask whether a field is present and then for its
// value, field after field of every message of a list.
//
// The name must be one of the message's class (an unknown name is logged
// as CNMessageBase's access by name logs it, and reads as absent); a
// message without a class has no fields (nothing logged).  A field of
// another type than the function reads is logged and reads as absent.
#pragma once

#include <cstdint>
#include <string>

#include "CNMessageBase.h"

// The stored text of a present text field (string or pstring); null when
// absent.  Valid while the message and the field are unchanged.
const std::string* CNFieldText(const CNMessageBase& m, const char* name);
// A present integer field as getInt64 reads it; false when absent.
bool CNFieldInt64(const CNMessageBase& m, const char* name, int64_t& value);
// A present integer field as getInt reads it (its 32-bit view); false when
// absent.
bool CNFieldInt32(const CNMessageBase& m, const char* name, int32_t& value);
// The message of a present object field; null when absent.
const CNMessageBase* CNFieldObject(const CNMessageBase& m, const char* name);
