#include "rptListItems.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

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

// The state of one fragment's walk.
struct Walk {
    std::string rawEnd;  // inside <script> or <style>: the end tag looked for
    int lists = 0;       // lists of the fragment open (inside an opened one, the nested ones)
    bool opened = false;  // a list opened here is open
    std::vector<std::string> inside;  // elements opened since, not yet closed

    void tag(const std::string& t, std::string& out) {
        bool end = false;
        const std::string name = tagName(t, end);
        if (!rawEnd.empty()) {
            // Script or style text: only its own end tag counts.
            if (end && name == rawEnd) rawEnd.clear();
            out += t;
            return;
        }
        if (name.empty()) {  // "<!DOCTYPE", a comment, "< " of a stray text
            out += t;
            return;
        }
        const bool selfClosed = t.size() >= 2 && t[t.size() - 2] == '/';
        if (!end && (name == "script" || name == "style") && !selfClosed) rawEnd = name;
        if (isList(name)) {
            if (!end) {
                ++lists;
            } else if (lists > 0) {
                --lists;
            } else if (opened) {
                // An end of a list that the fragment never opened ends the
                // one opened here.
                opened = false;
                inside.clear();
            }
            out += t;
            return;
        }
        if (name == "li" && !end && lists == 0 && !opened) {
            out += rptlist::kOpen;
            opened = true;
            inside.clear();
            out += t;
            return;
        }
        if (opened && lists == 0 && name != "li") {
            if (!end) {
                if (!selfClosed && !isVoid(name)) inside.push_back(name);
            } else {
                const auto open = std::find(inside.rbegin(), inside.rend(), name);
                if (open != inside.rend()) {
                    inside.erase(std::next(open).base(), inside.end());
                } else {
                    // The end of an element around the list: the list ends first.
                    out += rptlist::kClose;
                    opened = false;
                    inside.clear();
                }
            }
        }
        out += t;
    }
};

}  // namespace

namespace rptlist {

namespace {
const char* itemAt(const char* markup, size_t size) {
    for (const char* p = markup; size >= 3;) {
        const void* lt = std::memchr(p, '<', size);
        if (!lt) return nullptr;
        const size_t skipped = static_cast<size_t>(static_cast<const char*>(lt) - p);
        p += skipped;
        size -= skipped;
        if (size >= 3 && (p[1] == 'L' || p[1] == 'l') && (p[2] == 'I' || p[2] == 'i') &&
            (size == 3 || p[3] == '>' || p[3] == ' ' || p[3] == '\t' || p[3] == '\n' || p[3] == '/'))
            return p;
        ++p;
        --size;
    }
    return nullptr;
}
}  // namespace

bool holdsItem(const char* markup, size_t size) { return itemAt(markup, size) != nullptr; }

size_t firstItem(const std::string& markup) {
    const char* at = itemAt(markup.data(), markup.size());
    return at ? static_cast<size_t>(at - markup.data()) : std::string::npos;
}

std::string inList(const std::string& fragment) {
    std::string out;
    out.reserve(fragment.size() + 40);
    Walk walk;
    const char* const data = fragment.data();
    const size_t size = fragment.size();
    size_t i = 0;
    while (i < size) {
        const void* lt = std::memchr(data + i, '<', size - i);
        const size_t at = lt ? static_cast<size_t>(static_cast<const char*>(lt) - data) : size;
        out.append(data + i, at - i);
        i = at;
        if (i == size) break;
        // The tag to its '>' (a comment to its "-->"); a tag cut at the end
        // of the fragment stays as it is.
        size_t end = std::string::npos;
        if (fragment.compare(i, 4, "<!--") == 0) {
            const size_t close = fragment.find("-->", i + 4);
            end = close == std::string::npos ? std::string::npos : close + 2;
        } else {
            end = fragment.find('>', i + 1);
        }
        if (end == std::string::npos) {
            out.append(data + i, size - i);
            i = size;
            break;
        }
        walk.tag(fragment.substr(i, end + 1 - i), out);
        i = end + 1;
    }
    if (walk.opened) out += kClose;
    return out;
}

}  // namespace rptlist
