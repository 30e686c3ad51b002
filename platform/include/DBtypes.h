// Plain types shared by the database layer and the row records.
//
//  YVTIMESTAMP_STRUCT  the layout of ODBC's TIMESTAMP_STRUCT.
//  DB_DATETIME         row-record field of a date-time column (letter t).
//  DBColumnDesc        one column of a row record: name, struct letter,
//                      bounded size and byte offset in the row record.  The
//                      database layer fills row records through these.
#pragma once

#include <cstddef>
#include <cstdint>

struct YVTIMESTAMP_STRUCT {
    int16_t year = 0;
    uint16_t month = 0;
    uint16_t day = 0;
    uint16_t hour = 0;
    uint16_t minute = 0;
    uint16_t second = 0;
    uint32_t fraction = 0;
};

struct DB_DATETIME {
    int16_t year;
    uint16_t month;
    uint16_t day;
    uint16_t hour;
    uint16_t minute;
    uint16_t second;
    uint32_t fraction;
    char text[40];      // "YYYY-MM-DD HH:MM:SS" as read, empty when null
    int32_t indicator;  // -1 when the value is null, else 0

    DB_DATETIME() { clear(); }
    ~DB_DATETIME() {}
    void clear() {
        year = 0;
        month = day = hour = minute = second = 0;
        fraction = 0;
        text[0] = '\0';
        indicator = 0;
    }
};

// One column of a row record.
//   letter: 'i' int32, 'b' int64, 'x' time as int64, 'f' float,
//           't' DB_DATETIME, 's'/'u' text.
//   size:   N of sN/uN (a char[N] in the row); 0 for s/u (an owned char*).
struct DBColumnDesc {
    const char* name;
    char letter;
    int size;
    size_t offset;
};

// Record kinds as the table base stores them.
enum DBRecordKind { DBKIND_TABLE = 1, DBKIND_PROCEDURE = 2, DBKIND_CURSOR = 3 };
