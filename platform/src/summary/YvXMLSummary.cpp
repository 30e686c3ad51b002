// Option summaries (see YvXMLSummary.h).
#include "YvXMLSummary.h"

#include <cctype>
#include <cstring>

#include "CNMessageBase.h"
#include "CNMessageRegistry.h"
#include "EvLocText.h"
#include "YvHtml.h"
#include "../message/CNMessageImpl.h"

namespace {

const char* const kMask = "****";
constexpr int kMaxDepth = 32;
constexpr uint32_t kYesText = 0x6800F001;
constexpr uint32_t kNoText = 0x6800F002;

// "backupLevel" -> "Backup level", "ftpServer" -> "Ftp server",
// "JobOption" -> "Job option"; runs of capitals ("URL") stay together.
std::string captionOf(const std::string& name) {
    // Traced for "backupURLList": a space goes before "U" (after a small letter) and before the
    // last "L" (a capital run followed by a small letter), giving "Backup URL list".
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c == '_') {
            out += ' ';
            continue;
        }
        const bool upper = std::isupper(c) != 0;
        const bool prevLower = i > 0 && (std::islower(static_cast<unsigned char>(name[i - 1])) ||
                                         std::isdigit(static_cast<unsigned char>(name[i - 1])));
        const bool nextLower = i + 1 < name.size() && std::islower(static_cast<unsigned char>(name[i + 1]));
        const bool prevUpper = i > 0 && std::isupper(static_cast<unsigned char>(name[i - 1]));
        if (upper && i > 0 && (prevLower || (prevUpper && nextLower))) out += ' ';
        // A capital that starts a word is written small, except in an acronym.
        const bool acronym = upper && ((i + 1 < name.size() && std::isupper(static_cast<unsigned char>(name[i + 1]))) ||
                                       (prevUpper && !nextLower));
        if (upper && !acronym && !out.empty())
            out += static_cast<char>(std::tolower(c));
        else
            out += static_cast<char>(c);
    }
    // The platform's short form of "options" ("backupOpts", "copyOpt").
    for (const char* shortForm : {" opts", " opt"}) {
        // The leading blank limits the match to a last word of its own: "backup opts" becomes
        // "backup options", while a name that is just "opts" stays as it is.
        const size_t n = std::strlen(shortForm);
        if (out.size() > n && out.compare(out.size() - n, n, shortForm) == 0) {
            out.replace(out.size() - n, n, " options");
            break;
        }
    }
    if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

std::string classCaption(const std::string& className) {
    // The namespace is dropped first, so "TMMsg::JobOption" is captioned "Job option".
    const size_t colon = className.rfind("::");
    return captionOf(colon == std::string::npos ? className : className.substr(colon + 2));
}

bool isInteger(CNFieldType t) {
    return t == CNFieldType::Int32 || t == CNFieldType::UInt32 || t == CNFieldType::Int64 || t == CNFieldType::UInt64;
}

// Either the type or the name is enough, so a plain String with a password-like name is masked as
// well.
bool secretField(const CNFieldDesc& f) { return f.type == CNFieldType::PString || cnmsg::passwordLikeName(f.name); }

// The id field that a present, non-empty name field of the same message
// stands for ("storagePolicyId" beside "storagePolicyName").
bool nameStandsForId(const CNMessageBase& m, const CNFieldDesc& f) {
    // The size test turns away a field called just "Id", which would leave no stem to put before
    // "Name".
    if (f.name.size() <= 2 || f.name.compare(f.name.size() - 2, 2, "Id") != 0) return false;
    const std::string nameField = f.name.substr(0, f.name.size() - 2) + "Name";
    const CNFieldDesc* n = m.description()->byName(nameField);
    // If the name is absent, empty or not text, the id is still shown; otherwise the summary would
    // lose both.
    return n && n->isText() && m.has(nameField) && !m.getString(nameField).empty();
}

// Walks a message depth first and reports captions and values to the context, which alone decides
// the output format. The caller brackets the walk with begin and end.
class Renderer {
public:
    Renderer(RenderContext& context, int localeId) : m_context(context), m_localeId(localeId) {}

    void fields(const CNMessageBase& m, bool masked, int depth) {
        for (const CNFieldDesc* f : m.presentFields()) {
            // Masking is inherited: once an object field is secret, the values at every level
            // below it are masked too, whatever their own names.
            const bool secret = masked || secretField(*f);
            const std::string caption = captionOf(f->name);
            switch (f->type) {
                case CNFieldType::Object: {
                    const CNMessageBase& inner = m.getObject(f->name);
                    // Checked before the list is opened, so that no caption stands with nothing
                    // under it.
                    if (inner.empty()) break;
                    sublist(caption, inner, secret, depth);
                    break;
                }
                case CNFieldType::ObjectList:
                    // Each non-empty entry gets a sublist of its own, under the same repeated
                    // caption.
                    for (const CNMessageBase& entry : m.getList(f->name))
                        if (!entry.empty()) sublist(caption, entry, secret, depth);
                    break;
                default:
                    if (nameStandsForId(m, *f)) break;
                    m_context.item(caption, secret ? std::string(kMask) : value(m, *f));
                    break;
            }
        }
    }

private:
    void sublist(const std::string& caption, const CNMessageBase& inner, bool masked, int depth) {
        // The top level has depth 0, so up to 32 sublists nest and deeper ones are left out.
        // Returning before openList keeps opens and closes paired.
        if (depth >= kMaxDepth) return;
        m_context.openList(caption);
        fields(inner, masked, depth + 1);
        m_context.closeList();
    }

    std::string value(const CNMessageBase& m, const CNFieldDesc& f) const {
        const ContextFormatOpts& opts = m_context.options();
        std::string word;
        // The caller's hook may put a word in place of a number. It is tested for being set first,
        // and getInt64 is reached for integer types only.
        if (opts.valueWord && isInteger(f.type) &&
            opts.valueWord(m.getClassName(), f.name, static_cast<long long>(m.getInt64(f.name)), word))
            return word;
        switch (f.type) {
            case CNFieldType::Bool: return EvLocTextString(m.getBool(f.name) ? kYesText : kNoText, m_localeId);
            // Kept apart from the default case, whose signed getInt64 cannot represent the upper
            // half of the unsigned range.
            case CNFieldType::UInt64: return std::to_string(m.getUInt64(f.name));
            case CNFieldType::Double: {
                std::ostringstream s;
                // Default stream formatting keeps six significant digits: 1234567 comes out as
                // 1.23457e+06.
                s << m.getDouble(f.name);
                return s.str();
            }
            case CNFieldType::String:
            case CNFieldType::PString: return cnmsg::stripUrlUserInfo(m.getString(f.name));
            case CNFieldType::StringList: {
                std::string out;
                for (const std::string& s : m.getStringList(f.name)) {
                    if (!out.empty()) out += ", ";
                    out += cnmsg::stripUrlUserInfo(s);
                }
                return out;
            }
            case CNFieldType::IntList: {
                std::string out;
                for (int64_t v : m.getIntList(f.name)) {
                    if (!out.empty()) out += ", ";
                    out += std::to_string(v);
                }
                return out;
            }
            default: return std::to_string(m.getInt64(f.name));
        }
    }

    // Held by reference, so the context must outlive the renderer.
    RenderContext& m_context;
    int m_localeId;
};

}  // namespace

// ---- plain text -------------------------------------------------------------

// Untitled, the first level is not indented (it has no caption line).
void DefaultRenderContext::indent() {
    // At depth 2 a titled summary is indented by four spaces and an untitled one by two.
    for (int i = m_opts.untitled ? 1 : 0; i < m_depth; ++i) m_out << "  ";
}

void DefaultRenderContext::begin(const std::string& caption) {
    if (!m_opts.untitled) m_out << caption << ":\n";
    m_depth = 1;
}

void DefaultRenderContext::item(const std::string& caption, const std::string& value) {
    indent();
    m_out << caption << ": " << value << "\n";
}

void DefaultRenderContext::openList(const std::string& caption) {
    indent();
    m_out << caption << ":\n";
    ++m_depth;
}

void DefaultRenderContext::closeList() {
    // Stops at 1, the level begin set, so an extra close cannot take away the base level.
    if (m_depth > 1) --m_depth;
}

void DefaultRenderContext::end() { m_depth = 0; }

// ---- HTML ----------------------------------------------------------------------

void HTMLRenderContext::begin(const std::string& caption) {
    m_html += "<div class=\"jobOptions\">";
    // Tested before untitled: a collapsible block shows its caption even when both options are
    // set, since the summary element needs text to click on. Each branch leaves one ul open for
    // end to close.
    if (m_opts.collapsible) {
        m_html += "<details><summary><b>";
        platform::htmlEscapeAppend(m_html, caption.c_str(), caption.size());
        m_html += "</b></summary><ul>";
    } else if (m_opts.untitled) {
        m_html += "<ul>";
    } else {
        m_html += "<b>";
        platform::htmlEscapeAppend(m_html, caption.c_str(), caption.size());
        m_html += "</b><ul>";
    }
    m_depth = 1;
}

void HTMLRenderContext::item(const std::string& caption, const std::string& value) {
    m_html += "<li>";
    // Caption and value are both escaped, so markup characters in stored text show as text.
    platform::htmlEscapeAppend(m_html, caption.c_str(), caption.size());
    m_html += ": ";
    platform::htmlEscapeAppend(m_html, value.c_str(), value.size());
    m_html += "</li>";
}

void HTMLRenderContext::openList(const std::string& caption) {
    m_html += "<li>";
    platform::htmlEscapeAppend(m_html, caption.c_str(), caption.size());
    // The li stays open around the nested ul; closeList ends the two in reverse order.
    m_html += "<ul>";
    ++m_depth;
}

void HTMLRenderContext::closeList() {
    // The outermost ul belongs to end, which knows which wrapper elements to close after it.
    if (m_depth <= 1) return;
    m_html += "</ul></li>";
    --m_depth;
}

void HTMLRenderContext::end() {
    while (m_depth > 1) closeList();
    // The closing tags must match the branch begin took. At depth 0 nothing is written, so a
    // second call adds nothing.
    if (m_depth == 1) m_html += m_opts.collapsible ? "</ul></details></div>" : "</ul></div>";
    m_depth = 0;
}

// ---- summary --------------------------------------------------------------------

int YvXMLSummary::getSummaryInfo(std::string text, RenderContext& context) const {
    CNMessageBase message;
    // Text that cannot be parsed or is not valid gives 1. A valid but empty message gives 0 with
    // the context untouched, so not even a caption appears.
    if (message.unserialize(text) != 0 || !message.isValid()) return 1;
    if (message.empty()) return 0;
    context.begin(classCaption(message.getClassName()));
    Renderer(context, context.options().localeId).fields(message, false, 0);
    context.end();
    return 0;
}

namespace TMMsg {
// Any lookup loads every description once.
void RegisterSubsystem() { CNMessageRegistry::byGroupId(12, 262); }
}  // namespace TMMsg
