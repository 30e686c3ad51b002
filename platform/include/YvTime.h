// A time as the platform writes it for a locale: the date and the time of
// day in the locale's own pattern, in the process's local time.
//
// Stand-in: the platform asks the operating system's locale data for the
// LCID's short date and long time patterns; here the patterns of the
// locales below are fixed, and any other LCID (0 included) writes as US
// English:
//   1033 en-US  M/d/yyyy h:mm:ss tt    "1/31/2024 2:05:09 PM"
//   2057 en-GB  dd/MM/yyyy HH:mm:ss    "31/01/2024 14:05:09"
//   1031 de-DE  dd.MM.yyyy HH:mm:ss    "31.01.2024 14:05:09"
//   1036 fr-FR  dd/MM/yyyy HH:mm:ss
//   1040 it-IT  dd/MM/yyyy HH:mm:ss
//   3082 es-ES  dd/MM/yyyy H:mm:ss
//   1043 nl-NL  d-M-yyyy HH:mm:ss
//   1041 ja-JP  yyyy/MM/dd H:mm:ss
//   2052 zh-CN  yyyy/M/d H:mm:ss
// The AM/PM marks are "AM" and "PM".
// Contract kept: the text is written into the caller's buffer, which holds
// at least YVTIME_BUFFER_SIZE bytes, and the buffer is returned; a time that
// the local calendar cannot break down gives an empty text.
#pragma once

#include <string>

#define YVTIME_BUFFER_SIZE 64

char* YvTime(long long time, char* buffer, long lcid);
// The same text as a std::string.
std::string YvTimeText(long long time, long lcid);
