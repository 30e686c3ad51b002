// Option summaries: a serialised platform message (a job's options, a
// client's properties) rendered as readable nested lists, in HTML or in
// indented plain text.
//
//   ContextFormatOpts opts;                  // default-constructed
//   opts.localeId = report.getLocaleId();    // the catalogue's locale
//   opts.collapsible = option35On;           // the second flag
//   std::ostringstream stream;
//   DefaultRenderContext text(stream, opts); // plain text into stream
//   HTMLRenderContext html(opts);            // HTML, taken with DumpToString
//   YvXMLSummary summary;
//   if (summary.getSummaryInfo(xml, html) == 0) html.DumpToString(out);
//
// What is rendered.  The text is unserialised as a message of the class its
// root element names (CNMessageBase.h); a text that is not a known message
// renders nothing and getSummaryInfo answers non-zero.  The present fields
// are written in the order of the class's description, each as one list
// item "<caption>: <value>":
//   - the caption is the field's name in words ("backupLevel" is "Backup
//     level", a last word "opt" or "opts" is "options"); a contained message is a nested list under its caption, a
//     list of messages one nested list per entry; a message with nothing
//     present is left out;
//   - integers are written in decimal (or as the word that the options'
//     valueWord gives for the value), bool fields as the catalogue's
//     "Yes" / "No", text lists and number lists joined with ", ";
//   - an entity id ("storagePolicyId") is left out when its name
//     ("storagePolicyName", filled in by the entity-name conversion
//     EntityIdToNameConverter before rendering) is present and not empty;
//   - credentials never appear: a stored password (pstring) field, a field
//     whose name looks like a credential (password, key, token, secret,
//     passphrase, "credentials" ...: the names the log redaction of
//     CNRedactXml masks) and every value inside a message held in such a
//     field are written as "****"; the user information of a URL in any
//     text ("ftp://user:pw@host") is written as "****".
// The root is a list under the class's caption ("Job option").  HTML: one
// <div class="jobOptions"> holding the caption in <b> and a balanced <ul>
// of <li>; every caption and value is escaped with platform::htmlEscape.
// With the second flag (collapsible) the list sits in a
// <details><summary>caption</summary> block, closed at first.  Plain text:
// the caption line, then one line per item indented by two blanks per
// level, lines ended by "\n".  An untitled summary (ContextFormatOpts) has
// no caption: its items start the first level.  Nesting deeper than 32
// levels is cut there.
//
// Layout and words are this system's own: the platform leaves them to the
// renderer, and option captions are English words from the message
// descriptions (README, what the system does not do).  Logging a document
// before it is rendered: CNXmlForLog (CNMessageBase.h) masks the same
// credential fields.
//
// Threading: no shared state.  A context and a YvXMLSummary belong to one
// thread at a time; separate objects may be used on separate threads at
// once (the message descriptions and the catalogue are read-only after
// their first load, which is locked).
#pragma once

#include <functional>
#include <ostream>
#include <sstream>
#include <string>

// Render options, copied into each context.
struct ContextFormatOpts {
    ContextFormatOpts() = default;
    // Locale of the catalogue texts ("Yes", "No").
    int localeId = 0;
    // The second flag: HTML lists start collapsed under their caption.
    bool collapsible = false;
    // A summary that stands under a caption of its own (a report cell
    // titled by its column): the root's caption is left out, the root's
    // items are the first level (HTML: the <ul> alone in its <div>; plain
    // text: no caption line, the items not indented).  With collapsible the
    // caption stays, as the handle that opens the list.
    bool untitled = false;
    // The word of a number field's value (a backup level's name in place of
    // its number): asked with the message's class, the field's name and the
    // value; the number is written when it is not given or answers false.
    std::function<bool(const std::string& className, const std::string& field, long long value, std::string& word)>
        valueWord;
};

// What a renderer writes into; the two contexts below are the two forms.
class RenderContext {
public:
    explicit RenderContext(const ContextFormatOpts& opts) : m_opts(opts) {}
    virtual ~RenderContext() = default;
    const ContextFormatOpts& options() const { return m_opts; }

    // The summary: begin(caption) ... end(), lists balanced in between.
    virtual void begin(const std::string& caption) = 0;
    virtual void item(const std::string& caption, const std::string& value) = 0;
    virtual void openList(const std::string& caption) = 0;
    virtual void closeList() = 0;
    virtual void end() = 0;

protected:
    ContextFormatOpts m_opts;
    int m_depth = 0;
};

// Plain text written to a stream (delimited-text reports take the
// stream's text as one field).
class DefaultRenderContext : public RenderContext {
public:
    DefaultRenderContext(std::ostream& stream, const ContextFormatOpts& opts) : RenderContext(opts), m_out(stream) {}
    void begin(const std::string& caption) override;
    void item(const std::string& caption, const std::string& value) override;
    void openList(const std::string& caption) override;
    void closeList() override;
    void end() override;

private:
    void indent();
    std::ostream& m_out;
};

// HTML kept inside the context until DumpToString.
class HTMLRenderContext : public RenderContext {
public:
    explicit HTMLRenderContext(const ContextFormatOpts& opts) : RenderContext(opts) {}
    void begin(const std::string& caption) override;
    void item(const std::string& caption, const std::string& value) override;
    void openList(const std::string& caption) override;
    void closeList() override;
    void end() override;
    // Replaces text with the HTML written so far.
    void DumpToString(std::string& text) const { text = m_html; }

private:
    std::string m_html;
};

class YvXMLSummary {
public:
    YvXMLSummary() = default;
    // Renders the serialised message in text into context (see above).
    // 0 when it was rendered (possibly as nothing: a message without
    // present fields writes nothing); non-zero when text is not a known
    // message, and then the context is unchanged.
    int getSummaryInfo(std::string text, RenderContext& context) const;
};

// The task-manager messages are described as data and loaded at first use;
// this loads them now (idempotent, thread-safe).
namespace TMMsg {
void RegisterSubsystem();
}
