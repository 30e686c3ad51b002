// Which stored options an option summary shows (see JobOptionsFilterer.h).
#include "JobOptionsFilterer.h"

#include "CNMessageBase.h"
#include "CNMessageRegistry.h"

namespace {
// Members of TMMsg::JobOption a backup job shows: backup options, common options.
constexpr short kBackupOptions = 1;
constexpr short kCommonOptions = 4;
}  // namespace

bool JobOptionsFilterer::isBackupOperation(int opType) {
    switch (opType) {
        case 4:
        case 18:
        case 59:
        case 60:
        case 65: return true;
        default: return false;
    }
}

bool JobOptionsFilterer::filterXml(CNMessageBase* jobOption) const {
    if (!jobOption || !jobOption->isValid() || jobOption->getClassName() != "TMMsg::JobOption") return false;
    if (!isBackupOperation(m_opType)) return false;
    bool removed = false;
    for (const CNFieldDesc* f : jobOption->presentFields()) {
        if (f->index == kBackupOptions || f->index == kCommonOptions) continue;
        removed = jobOption->clear(f->name) || removed;
    }
    return removed;
}
