#include "rptListItems.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// Elements without an end tag: they never enclose what follows them.
bool isVoid(const std::string& name) {
    static const char* const names[] = {"br", "hr",  "img",  "input", "meta",   "link", "col",
                                        "area", "base", "wbr", "param", "source", "p"};
    for (const char* n : names)
        if (name == n) return true;
    return false;
}

// The tag's name in lower case ("" for a comment, a declaration or junk),
// and whether it is an end tag.
std::string tagName(const std::string& tag, bool& end) {
    size_t i = 1;
    end = i < tag.size() && tag[i] == '/';
    if (end) ++i;
    std::string name;
    while (i < tag.size() && std::isalnum(static_cast<unsigned char>(tag[i])))
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(tag[i++])));
    return name;
}

bool isList(const std::string& name) { return name == "ul" || name == "ol"; }

}  // namespace

void RptListItems::feed(const char* data, size_t size, std::string& out) {
    size_t i = 0;
    while (i < size) {
        if (!m_inTag) {
            const void* lt = std::memchr(data + i, '<', size - i);
            const size_t at = lt ? static_cast<size_t>(static_cast<const char*>(lt) - data) : size;
            out.append(data + i, at - i);
            i = at;
            if (i == size) break;
            m_inTag = true;
            m_tag.assign(1, '<');
            ++i;
            continue;
        }
        const char c = data[i++];
        m_tag += c;
        if (c != '>') continue;
        // A comment ends with "-->", whatever it holds.
        if (m_tag.compare(0, 4, "<!--") == 0 && (m_tag.size() < 7 || m_tag.compare(m_tag.size() - 3, 3, "-->") != 0))
            continue;
        m_inTag = false;
        tag(out);
    }
}

void RptListItems::tag(std::string& out) {
    bool end = false;
    const std::string name = tagName(m_tag, end);
    if (!m_rawEnd.empty()) {
        // Script or style text: only its own end tag counts.
        if (end && name == m_rawEnd) m_rawEnd.clear();
        out += m_tag;
        return;
    }
    if (name.empty()) {  // "<!DOCTYPE", a comment, "< " of a stray text
        out += m_tag;
        return;
    }
    const bool selfClosed = m_tag.size() >= 2 && m_tag[m_tag.size() - 2] == '/';
    if (!end && (name == "script" || name == "style") && !selfClosed) m_rawEnd = name;
    if (isList(name)) {
        if (!end) {
            ++m_lists;
        } else if (m_lists > 0) {
            --m_lists;
        } else if (m_opened) {
            // An end of a list that the stream never opened ends the one
            // opened here.
            m_opened = false;
            m_inside.clear();
        }
        out += m_tag;
        return;
    }
    if (name == "li" && !end && m_lists == 0 && !m_opened) {
        out += kOpen;
        m_opened = true;
        m_inside.clear();
        out += m_tag;
        return;
    }
    if (m_opened && m_lists == 0 && name != "li") {
        if (!end) {
            if (!selfClosed && !isVoid(name)) m_inside.push_back(name);
        } else {
            const auto open = std::find(m_inside.rbegin(), m_inside.rend(), name);
            if (open != m_inside.rend()) {
                m_inside.erase(std::next(open).base(), m_inside.end());
            } else {
                // The end of an element around the list: the list ends first.
                out += kClose;
                m_opened = false;
                m_inside.clear();
            }
        }
    }
    out += m_tag;
}

void RptListItems::finish(std::string& out) {
    if (m_inTag) {
        out += m_tag;
        m_tag.clear();
        m_inTag = false;
    }
    if (m_opened) out += kClose;
    m_opened = false;
    m_inside.clear();
    m_lists = 0;
    m_rawEnd.clear();
}
