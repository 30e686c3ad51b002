// How a row shows a value it does not have (none, or a value without text:
// empty, or blanks alone) in every format: the not-available text, or an
// empty cell and an empty field (a field is never skipped), and in XML a
// field or element holding the same (genReportBase::setXmlValue).  The writer
// decides what a missing value looks like; a report never writes an empty
// string or its own not-available text for one.
#pragma once

enum class RptMissing : unsigned char { NotAvailable, Empty };
