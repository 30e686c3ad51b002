// The SQL functions RptXmlText and RptXmlAttributes, which the SQLite bodies
// that answer XML call.  Kept apart from genRptXML.cpp, which the fuzz targets link
// without the database layer.
#include <string>
#include <string_view>

#include "DBdialect.h"
#include "genRptXML.h"

namespace {

// RptXmlText(text): the text escaped for XML element content and attribute
// values (as rptXmlEscape), NULL for NULL.  SQLite bodies that answer XML
// (the task list, the data-freed-up prediction) write their texts through
// it, once per text of every row: a text that escaping leaves as it is (plain
// ASCII without & < > " ' and without control characters other than tab and
// line breaks) is answered unchanged without a copy.
bool xmlTextSqlFunction(std::string_view text, std::string& out) {
    bool plain = true;
    for (unsigned char c : text) {
        if (c >= 0x80 || c == '&' || c == '<' || c == '>' || c == '"' || c == '\'' ||
            (c < 0x20 && c != '\t' && c != '\n' && c != '\r')) {
            plain = false;
            break;
        }
    }
    if (plain) return false;
    out = rptXmlEscape(std::string(text));
    return true;
}

// RptXmlAttributes(name, value, ...): ` name="value"` for each pair whose
// value is not NULL, a text value escaped as RptXmlText escapes it (the task
// list writes an association's sixteen attributes with one call).
struct XmlSqlFunction {
    XmlSqlFunction() {
        dbdialect::registerTextFunction("RptXmlText", xmlTextSqlFunction);
        dbdialect::registerAttributesFunction("RptXmlAttributes", xmlTextSqlFunction);
    }
};
const XmlSqlFunction g_xmlSqlFunction;

}  // namespace
