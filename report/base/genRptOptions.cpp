// Reading the job's report options by field path (genRptOptions.h), and the
// report object's option members.
#include "genRptOptions.h"

#include "CNMessageRegistry.h"
#include "genReportBase.h"

namespace {

// Gives null for a message without a description; present() treats a null field as absent, so
// callers can pass the result on unchecked.
const CNFieldDesc* fieldAt(const CNMessageBase& m, short index) {
    const CNMessageDesc* d = m.description();
    return d ? d->byIndex(index) : nullptr;
}

bool present(const CNMessageBase& m, const CNFieldDesc* f) {
    // The field is tested first: a field obtained from fieldAt() implies that the message has a
    // description, which is then dereferenced.
    return f && m.isSet(f->index, m.description()->classKey, f->key);
}

// Null covers three cases alike: the field is not set, it is not a single object, or the registry
// does not know the contained type.
const CNMessageBase* child(const CNMessageBase& m, short index) {
    const CNFieldDesc* f = fieldAt(m, index);
    if (!present(m, f) || f->type != CNFieldType::Object) return nullptr;
    const CNMessageDesc* inner = CNMessageRegistry::byName(f->contained);
    if (!inner) return nullptr;
    return m.getObjectAccessor(false, false, f->index, f->tag, m.description()->classKey, f->key, inner->group,
                               inner->id);
}

// Walks all but the last index; returns the holder of the last field.
const CNMessageBase* holder(const CNMessageBase& root, std::initializer_list<short> path, short& last) {
    // Needed because the last index is read after the loop, and an empty path has none.
    if (path.size() == 0) return nullptr;
    const CNMessageBase* m = &root;
    auto it = path.begin();
    // For the path {3, 2} the loop steps into field 3 once and last becomes 2; for {35} it does
    // not run and the root itself is the holder.
    for (size_t i = 0; i + 1 < path.size(); ++i, ++it) {
        m = child(*m, *it);
        if (!m) return nullptr;
    }
    last = *it;
    return m;
}

}  // namespace

// On false, value is left as it was, so a default set by the caller survives.
bool rptOptionInt(const CNMessageBase& root, std::initializer_list<short> path, int64_t& value) {
    short last = 0;
    const CNMessageBase* m = holder(root, path, last);
    if (!m) return false;
    const CNFieldDesc* f = fieldAt(*m, last);
    if (!present(*m, f) || !f->isInteger()) return false;
    value = m->getint64(f->tag, m->description()->classKey, f->key);
    return true;
}

bool rptOptionOn(const CNMessageBase& root, std::initializer_list<short> path) {
    int64_t v = 0;
    return rptOptionInt(root, path, v) && v != 0;
}

// An absent field, one that is not text and an empty text all give an empty string;
// rptOptionPresent() can tell an unset field from a set one.
std::string rptOptionText(const CNMessageBase& root, std::initializer_list<short> path) {
    short last = 0;
    const CNMessageBase* m = holder(root, path, last);
    if (!m) return std::string();
    const CNFieldDesc* f = fieldAt(*m, last);
    if (!present(*m, f) || !f->isText()) return std::string();
    return m->getstring(f->index, f->tag, m->description()->classKey, f->key);
}

// Does not look at the type of the last field, unlike the typed readers, so true does not promise
// that one of them will succeed.
bool rptOptionPresent(const CNMessageBase& root, std::initializer_list<short> path) {
    short last = 0;
    const CNMessageBase* m = holder(root, path, last);
    return m && present(*m, fieldAt(*m, last));
}

const CNMessageBase* rptOptionObject(const CNMessageBase& root, std::initializer_list<short> path) {
    short last = 0;
    const CNMessageBase* m = holder(root, path, last);
    return m ? child(*m, last) : nullptr;
}

// Null means there is no such list, which differs from a list without elements. The result points
// at the list that getlistobject() hands back and is not a copy.
const std::vector<CNMessageBase>* rptOptionList(const CNMessageBase& root, std::initializer_list<short> path) {
    short last = 0;
    const CNMessageBase* m = holder(root, path, last);
    if (!m) return nullptr;
    const CNFieldDesc* f = fieldAt(*m, last);
    if (!present(*m, f) || f->type != CNFieldType::ObjectList) return nullptr;
    return &m->getlistobject(f->index, f->tag, m->description()->classKey, f->key);
}

// ---------------------------------------------------------------------------
// genReportBase: options
// ---------------------------------------------------------------------------

int genReportBase::setReportOptions(const CNMessageBase& options) {
    // Stored before the report option is looked up, so when 0 is returned m_jobOption is already
    // new while m_reportOption keeps its former content.
    m_jobOption = options;
    // Job option member 3 (report job options, 12/375), within it member 2
    // (the report option, 12/191).
    const CNMessageBase* reportOption = rptOptionObject(options, {3, 2});
    if (!reportOption) return 0;
    m_reportOption = *reportOption;
    return 1;
}

long genReportBase::optionSizeUnit() const {
    int64_t unit = 0;
    // A result of 0 stands both for a missing field and for a stored 0.
    return rptOptionInt(m_reportOption, {23, 1, 3}, unit) ? static_cast<long>(unit) : 0;
}

std::string genReportBase::optionFileNameTemplate() const { return rptOptionText(m_reportOption, {1, 24}); }

long genReportBase::optionOffsiteLabelOnly() const {
    // Output options (common options member 3), the integer with tag 19.
    const CNMessageBase* output = rptOptionObject(m_reportOption, {1, 3});
    if (!output || !output->description()) return 0;
    // This field is found by tag while the path helpers work by index, so the type and presence
    // checks of rptOptionInt() are repeated here by hand.
    const CNFieldDesc* f = output->description()->byTag(19);
    if (!f || !f->isInteger() || !output->isSet(f->index, output->description()->classKey, f->key)) return 0;
    return static_cast<long>(output->getint64(f->tag, output->description()->classKey, f->key));
}

bool genReportBase::optionScriptedHead() const { return rptOptionOn(m_reportOption, {35}); }
