// Constant tables and helpers of the job detail texts (genRptDetailTexts.cpp,
// genRptOptionTexts.cpp).
#pragma once

#include <string>

#include "YvTypeLookup.h"

namespace rptdetail {

// Backup option names by option bit (31 rows and the end row).
extern const YvLocaleTypeRow backupTypes[];
// Restore option names by option bit and agent type (63 rows and the end
// row).
extern const YvAppTypeRow restoreTypes[];
extern const int kRestoreTypeRows;  // rows before the end row

// The address-linking rule over report HTML text whose data parts are
// escaped already: each http or https address gets an anchor; an anchor
// stored in the data ("&lt;a ...&gt;...&lt;/a&gt;") stays text.
std::string linkAddresses(const std::string& text);

}  // namespace rptdetail
