#include "rptPageNames.h"

#include "YvTailBlock.h"

#include <cctype>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "YvHtml.h"

namespace {

// A character that continues a name: "web01" is not named inside
// "web01.corp.example.net" or "web012".
struct Continues {
    bool byte[256] = {};
    Continues() {
        for (int c = 0; c < 256; ++c) byte[c] = std::isalnum(c) || c == '.' || c == '-' || c == '_';
    }
};
const Continues& continues() {
    static const Continues table;
    return table;
}

constexpr size_t kShortName = 64;  // names up to this long are found by the length bits

#if defined(__SSE2__)
// The bytes of a block of 16 that continue a word (letters, digits and
// ". - _"), as bits.
inline __attribute__((always_inline)) unsigned continuingBytes(__m128i v) {
    // A byte in [low, low + count) as a signed compare of its distance from low.
    auto within = [](__m128i x, char low, char count) {
        return _mm_cmplt_epi8(_mm_add_epi8(x, _mm_set1_epi8(static_cast<char>(-128 - low))),
                              _mm_set1_epi8(static_cast<char>(-128 + count)));
    };
    const __m128i letters = within(_mm_or_si128(v, _mm_set1_epi8(0x20)), 'a', 26);
    const __m128i marks = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('.')),
                                                    _mm_cmpeq_epi8(v, _mm_set1_epi8('-'))),
                                       _mm_cmpeq_epi8(v, _mm_set1_epi8('_')));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(within(v, '0', 10), letters), marks)));
}
#endif

}  // namespace

void RptPageNames::start(Loader loader, bool markup) {
    stop();
    m_loader = std::move(loader);
    m_markup = markup;
    m_state = m_loader ? State::Unread : State::Off;
}

void RptPageNames::stop() {
    m_state = State::Off;
    m_loader = nullptr;
    m_clients.clear();
    m_libraries.clear();
    m_index.clear();
    m_names.clear();
    m_found.clear();
    m_foundOrder.clear();
    m_minLength = 0;
    for (uint64_t& bits : m_lengths) bits = 0;
    for (uint64_t& bits : m_endLengths) bits = 0;
    for (unsigned char& c : m_byteClass) c = 0;
    m_unshown.clear();
    m_forms.clear();
    m_long.clear();
}

void RptPageNames::read() {
    std::vector<std::pair<std::string, std::string>> clients, libraries;
    if (m_loader) m_loader(clients, libraries);
    m_loader = nullptr;
    // Every name once (a name of two objects, or of a client and a library,
    // is one entry), then the look-up over the names where they stay.
    std::unordered_map<std::string, uint32_t> places;
    auto place = [&](const std::string& name) {
        const auto it = places.find(name);
        if (it != places.end()) return it->second;
        m_names.push_back(name);
        const uint32_t at = static_cast<uint32_t>(m_names.size() - 1);
        places.emplace(name, at);
        return at;
    };
    auto pairs = [&](const std::vector<std::pair<std::string, std::string>>& from, std::vector<Pair>& to) {
        for (const auto& [first, second] : from) {
            if (first.empty() || second.empty() || first == second) continue;
            to.push_back(Pair{first, second, place(first), place(second)});
        }
    };
    pairs(clients, m_clients);
    pairs(libraries, m_libraries);
    m_found.assign(m_names.size(), 0);
    if (m_names.empty()) {
        m_state = State::Off;
        return;
    }
    const size_t names = m_names.size();
    m_forms.assign(names, {});
    for (uint32_t i = 0; i < names; ++i) {
        m_index.emplace(std::string_view(m_names[i]), i);
        m_forms[i].push_back(std::string_view(m_names[i]));
    }
    if (m_markup) {
        for (uint32_t i = 0; i < names; ++i) {
            std::string escaped = platform::htmlEscape(m_names[i]);
            if (escaped == m_names[i] || places.count(escaped)) continue;
            m_names.push_back(std::move(escaped));
            m_index.emplace(std::string_view(m_names.back()), i);
            m_forms[i].push_back(std::string_view(m_names.back()));
        }
    }
    m_minLength = m_names.front().size();
    for (const std::string& name : m_names) {
        if (name.size() < m_minLength) m_minLength = name.size();
        const unsigned char first = static_cast<unsigned char>(name[0]);
        if (name.size() > kShortName)
            m_long[first].push_back(std::string_view(name));
        else
            m_endLengths[static_cast<unsigned char>(name.back())] |= uint64_t(1) << (name.size() - 1);
    }
    const bool* const goesOn = continues().byte;
    m_asciiWords = true;
    for (int c = 0; c < 256; ++c) {
        m_byteClass[c] = goesOn[c] ? kGoesOn : 0;
        const bool ascii = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
                           c == '-' || c == '_';
        if (goesOn[c] != ascii) m_asciiWords = false;  // a locale's letters beyond ASCII: byte by byte
    }
    for (uint32_t i = 0; i < names; ++i) shownNow(i, false);
    for (const auto& entry : m_long) classify(entry.first);
    m_state = State::On;
}

// Whether a name not yet shown (or a long name) may begin with the byte.
void RptPageNames::classify(unsigned char first) {
    const bool begins = m_lengths[first] != 0 || m_long.count(first) != 0;
    m_byteClass[first] = static_cast<unsigned char>((m_byteClass[first] & kGoesOn) | (begins ? kBegins : 0));
}

// A name shown (or no longer shown): its forms leave (or join) the length
// bits that the look-up tries.
void RptPageNames::shownNow(uint32_t id, bool shown) {
    for (const std::string_view form : m_forms[id]) {
        if (form.size() > kShortName) continue;
        const unsigned char first = static_cast<unsigned char>(form[0]);
        const uint32_t key = static_cast<uint32_t>(first) << 8 | static_cast<uint32_t>(form.size());
        const uint64_t bit = uint64_t(1) << (form.size() - 1);
        uint32_t& unshown = m_unshown[key];
        if (shown) {
            if (unshown > 0 && --unshown == 0) {
                m_lengths[first] &= ~bit;
                if (m_lengths[first] == 0) classify(first);
            }
        } else if (unshown++ == 0) {
            m_lengths[first] |= bit;
            m_byteClass[first] |= kBegins;
        }
    }
}

void RptPageNames::recordWords(const char* value, size_t length) {
    if (m_state == State::Unread) {
        read();
        if (m_state == State::Off || length < m_minLength) return;
    }
    if (m_foundOrder.size() == m_found.size()) return;  // every name shown
    const unsigned char* const byteClass = m_byteClass;
    const unsigned char* const p = reinterpret_cast<const unsigned char*>(value);
    auto shownAt = [&](size_t at, size_t size) {
        const size_t end = at + size;
        if (end < length && (byteClass[p[end]] & kGoesOn)) return;
        const auto it = m_index.find(std::string_view(value + at, size));
        if (it == m_index.end() || m_found[it->second]) return;
        m_found[it->second] = 1;
        m_foundOrder.push_back(it->second);
        shownNow(it->second, true);
    };
    // The names that may begin at a byte that begins a word (one that some
    // name not yet shown, or a long one, begins with).
    auto wordAt = [&](size_t at, unsigned char c) {
        uint64_t sizes = m_lengths[c];
        const size_t room = length - at;
        if (room < kShortName) sizes &= (uint64_t(1) << room) - 1;
        for (; sizes; sizes &= sizes - 1) {
            const size_t size = static_cast<size_t>(__builtin_ctzll(sizes)) + 1;
            if ((m_endLengths[p[at + size - 1]] >> (size - 1)) & 1) shownAt(at, size);
        }
        if (!m_long.empty()) {
            const auto it = m_long.find(c);
            if (it != m_long.end())
                for (const std::string_view name : it->second)
                    if (name.size() <= room) shownAt(at, name.size());
        }
    };
    // A word begins at the first byte and after each byte that does not
    // continue one.
#if defined(__SSE2__)
    if (m_asciiWords) {
        // Sixteen bytes at a time: only the bytes that begin a word are
        // looked at one by one.  The last bytes are read as a block where
        // its 16 bytes stay in the page (of 4096 bytes at the least), else
        // (and in the sanitizers' builds, which would report the bytes past
        // the value) copied into a block of their own.
        unsigned carry = 0;  // the byte before the block continues a word
        for (size_t base = 0; base < length; base += 16) {
            const size_t n = length - base < 16 ? length - base : 16;
            unsigned goesOn;
#if !defined(YV_NO_TAIL_BLOCK)
            if (n == 16 || (reinterpret_cast<uintptr_t>(p + base) & 4095) <= 4096 - 16) {
#else
            if (n == 16) {
#endif
                goesOn = continuingBytes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + base)));
            } else {
                unsigned char last[16] = {};
                std::memcpy(last, p + base, n);
                goesOn = continuingBytes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(last)));
            }
            const unsigned within = n == 16 ? 0xFFFFu : (1u << n) - 1;
            unsigned starts = ~(goesOn << 1 | carry) & within;
            carry = (goesOn >> 15) & 1;
            for (; starts; starts &= starts - 1) {
                const size_t at = base + static_cast<size_t>(__builtin_ctz(starts));
                const unsigned char c = p[at];
                if (byteClass[c] & kBegins) wordAt(at, c);
            }
        }
        return;
    }
#endif
    bool begins = true;
    for (size_t at = 0; at < length; ++at) {
        const unsigned char c = p[at];
        const unsigned char kind = byteClass[c];
        if (begins && (kind & kBegins)) wordAt(at, c);
        begins = !(kind & kGoesOn);
    }
}

void RptPageNames::dropSince(size_t mark) {
    while (m_foundOrder.size() > mark) {
        m_found[m_foundOrder.back()] = 0;
        shownNow(m_foundOrder.back(), false);
        m_foundOrder.pop_back();
    }
}

const std::vector<RptPageNames::Pair>& RptPageNames::clients() {
    if (m_state == State::Unread) read();
    return m_clients;
}

const std::vector<RptPageNames::Pair>& RptPageNames::libraries() {
    if (m_state == State::Unread) read();
    return m_libraries;
}

bool RptPageNames::shownName(const std::string& name) const {
    const auto it = m_index.find(std::string_view(name));
    return it != m_index.end() && m_found[it->second];
}
