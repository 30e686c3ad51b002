// Which of the domain's two-named objects a page shows by both of its
// names: a client (or media agent) by its client name and its display
// name, a library by its library name and its alias.  The names note
// (genRptNamesNote.cpp) pairs them.
//
// The writer hands every data value it puts on the page to record() as the
// value enters the page (cells, fields, criteria and header lines, spanning
// rows; a guest's values go to its host's object).  A name counts as shown
// when a value holds it as a whole name: not inside a longer name, so
// "web01" is not shown by "web01.corp.example.net" or "web012".  Nothing is
// kept of the page itself: the cost is a look at the values' words, and
// memory is the names of the domain.
//
// Output that is held and then dropped (a row group without rows, a held
// section with nothing to show) takes its names with it: mark() before it,
// dropSince(mark) when it goes.
//
//   RptPageNames names;
//   names.start(loader);          // the pairs are read on the first value
//   names.record(value, length);  // each data value written
//   for (const auto& p : names.clients()) if (names.shown(p)) ...
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class RptPageNames {
public:
    struct Pair {
        std::string first, second;   // client name and display name, library name and alias
        uint32_t firstId = 0, secondId = 0;  // their places in the name table
    };
    // Reads the pairs: clients, then libraries, each in the database's order.
    using Loader = std::function<void(std::vector<std::pair<std::string, std::string>>& clients,
                                      std::vector<std::pair<std::string, std::string>>& libraries)>;

    // Begins a page: nothing shown yet; the pairs are read by loader on the
    // first value recorded (a page without values reads nothing).  On a page
    // of mark-up a name is also found in its escaped form (a value the
    // report escaped itself: "R&amp;D Web").
    void start(Loader loader, bool markup);
    // No page is watched (record() does nothing).
    void stop();

    void record(const char* value, size_t length) {
        if (m_state == State::Off || length < m_minLength) return;
        recordWords(value, length);
    }
    void record(const std::string& value) { record(value.data(), value.size()); }

    // The names shown so far, as a mark to drop back to.
    size_t mark() const { return m_foundOrder.size(); }
    // Forgets the names first shown after mark.
    void dropSince(size_t mark);

    // The pairs (read when the first value was recorded; read now if none
    // was).
    const std::vector<Pair>& clients();
    const std::vector<Pair>& libraries();
    bool shown(const Pair& p) const { return found(p.firstId) && found(p.secondId); }

    // Whether a name is shown (for tests: a name outside the pairs is not).
    bool shownName(const std::string& name) const;

private:
    enum class State { Off, Unread, On };
    void read();
    void recordWords(const char* value, size_t length);
    bool found(uint32_t id) const { return id < m_found.size() && m_found[id]; }

    State m_state = State::Off;
    Loader m_loader;
    std::vector<Pair> m_clients, m_libraries;
    std::deque<std::string> m_names;                          // every name of a pair once, then escaped forms
    std::unordered_map<std::string_view, uint32_t> m_index;   // name or escaped form -> the name's place
    std::vector<unsigned char> m_found;
    std::vector<uint32_t> m_foundOrder;                       // in the order first shown
    size_t m_minLength = 0;
    // The lengths (1 to 64) of the names not yet shown that begin with a
    // byte, as bits (bit L-1 for length L), with how many such names (or
    // escaped forms) each bit stands for: a page that shows a name again
    // and again looks it up once.  Longer names by first byte in m_long.
    uint64_t m_lengths[256] = {};
    // The same lengths by last byte, of every form shown or not: a word is
    // looked up only when its last byte can end a name of its length.
    uint64_t m_endLengths[256] = {};
    // Per byte: kGoesOn, it continues a word; kBegins, a name not yet shown
    // (or a long one) may begin with it.  One look per byte of a value.
    static constexpr unsigned char kGoesOn = 1, kBegins = 2;
    unsigned char m_byteClass[256] = {};
    void classify(unsigned char first);
    // Whether the bytes that continue a word are ASCII letters, digits and
    // ". - _" alone: the words' beginnings are then found 16 bytes at a time.
    bool m_asciiWords = false;
    std::unordered_map<uint32_t, uint32_t> m_unshown;  // (first byte << 8 | length) -> forms not shown
    std::vector<std::vector<std::string_view>> m_forms;  // a name's place -> the name and its escaped form
    void shownNow(uint32_t id, bool shown);
    std::unordered_map<unsigned char, std::vector<std::string_view>> m_long;
    bool m_markup = false;
};
