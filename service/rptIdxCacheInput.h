// The index-cache document of the configuration summary's index-cache
// content, read for the body of its cursor
// (db/sqlite/cursors/rptGetIdxCacheContent.sql, through the SQLite function
// RptIdxCacheInputRows(xml) of rptIdxCacheSql.cpp), which cannot read XML.
//
// xml lists the index folders of media agents:
//   <TMMsg_IdxCacheContentInput>
//     <maList maID="8"> <appList appID="12"> <timeStampList val="1765000000"/> ...
// The result is a JSON array with one entry [maID, appID, val] per
// timeStampList element at that place (root, maList, appList,
// timeStampList; elements elsewhere are not read), in document order, for
// the body to read with json_each.  Only values that are whole decimal
// numbers from 0 to 2147483647 are taken: an entry with a missing value or
// any other text (a sign, blanks, a quote, a fraction) is left out.  NULL
// or empty text, and a document with another root element, give "[]"; a
// text that is not a well-formed document (or one past the caps of
// inputLimits, or with a document type) throws std::runtime_error (an error
// of the statement).
#pragma once

#include <string>

std::string rptIdxCacheInputRows(const std::string& document);
