// Localised texts.
//
// The catalogue lives in <resource folder>/catalogue/<locale>/*.txt; every
// module of the system keeps its own file there.  One line per message:
//     0x3D00ABCD<TAB>text
// with "\n", "\t" and "\\" escapes in the text.  Lines starting with '#' are
// comments.  Locale ids map to folder names (0 and 1033: "en"); a text missing
// in the job's locale falls back to English, and an id missing everywhere
// gives the placeholder "[Message 0x%08x not found]".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The text of a message id in a locale.
std::string EvLocTextString(uint32_t messageId, int localeId = 0);
// True when the id exists in the locale or in English.
bool EvLocTextExists(uint32_t messageId, int localeId = 0);

// The platform's C form: copies the text (at most size-1 bytes, always
// terminated, never splitting a UTF-8 character) into buffer.  Returns the
// number of bytes written, or -1 when the id is missing (the placeholder is
// written then).
int EvGetLocText(uint32_t messageId, char* buffer, size_t size, int localeId = 0, int flags = 0);

// Drops the loaded catalogue so the next call reads the files again.
void EvLocTextReload();
