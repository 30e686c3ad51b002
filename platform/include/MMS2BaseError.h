// The media-management error catalogue: which event message (an id of the
// text catalogue) explains a media-management error code.
//
// Stand-in: the platform's catalogue is a table built into the media
// manager; here it is the data file "mmerrors/errorcodes.txt" of the
// resource folder (platform::resourceDirectory()), one code a line:
//
//     <decimal error code> <TAB> <message id, 0x hexadecimal>
//
// "#" starts a comment line.  The file is read once per process, on the
// first call; a line that does not parse is skipped.  A code the file does
// not list (and a missing file) answers kUnknownMMError, the event message
// of an unlisted media-management error.  Safe to call from any thread.
#pragma once

#include <cstdint>

class MMS2BaseError {
public:
    // The event message of an error code that the catalogue does not list.
    static constexpr uint32_t kUnknownMMError = 0x3D00DA10;

    static uint32_t getEvEventErrorCodeID(int code);
};
