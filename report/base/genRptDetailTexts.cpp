// genReportBase: the detail texts that history reports show under a job:
// failure reason with knowledge-base links, the job's events (as text and
// as messages), the job description with linked web addresses, entity
// descriptions and the address of the help pages.
//
// The texts are report mark-up: labels, list marks and the anchors written
// here are the system's own; every data part (reason, description, event
// client, subsystem and message text, catalogue words) is HTML-escaped where
// it joins the text in HTML, and kept as it is in delimited text.
#include <cstring>
#include <map>
#include <string>

#include "EvDebug.h"
#include "EvExternalKB.h"
#include "DBtable.h"
#include "EvLocText.h"
#include "YVPlatformInfo.h"
#include "genReportBase.h"
#include "rptConfigRecords.h"
#include "rptJobStatus.h"
#include "rptValueText.h"

namespace {

constexpr uint32_t kFailureCaption = 0x3D00027E;
constexpr uint32_t kNoReasonRecorded = 0x3D00051E;
constexpr uint32_t kNotAvailable = 0x3D000171;
constexpr uint32_t kEventCaption = 0x3D00027F;
constexpr uint32_t kJobDescCaption = 0x3D000A94;

// The text cut to at most maxBytes bytes, never inside a UTF-8 character.
std::string cutText(const std::string& text, size_t maxBytes) {
    return text.substr(0, rptvt::utf8Prefix(text, maxBytes));
}

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isBlankByte(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool endsWith(const std::string& text, size_t end, const char* tail, bool anyCase) {
    const size_t n = std::strlen(tail);
    if (end < n) return false;
    return anyCase ? strncasecmp(text.c_str() + end - n, tail, n) == 0 : text.compare(end - n, n, tail) == 0;
}

// The earlier of the next "http://" and "https://" at or after from.
size_t nextAddress(const std::string& text, size_t from) {
    const size_t a = text.find("http://", from);
    const size_t b = text.find("https://", from);
    return a < b ? a : b;
}

}  // namespace

namespace rptdetail {

// The linking rule over report HTML text whose data parts are already
// escaped: a closing '>' of the source stands there as "&gt;", and an
// anchor that was stored in the data ends in "&lt;/a&gt;" (any case).
std::string linkAddresses(const std::string& text) {
    std::string result;
    size_t c = 0;
    size_t s = 0;
    bool changed = false;
    while (c < text.size()) {
        const size_t p = nextAddress(text, s);
        if (p == std::string::npos) break;
        if (p > 0 && isAsciiLetter(text[p - 1])) {
            s = p + 1;
            continue;
        }
        size_t e = p;
        while (e < text.size() && !isBlankByte(text[e])) ++e;
        // One closing character leaves the address: ')', '}', ']' or '>'
        // (written "&gt;").
        bool closingAngle = false;
        if (endsWith(text, e, "&gt;", false) && e - 4 > p) {
            e -= 4;
            closingAngle = true;
        } else if (e - 1 > p && (text[e - 1] == ')' || text[e - 1] == '}' || text[e - 1] == ']')) {
            --e;
        }
        if (closingAngle && endsWith(text, e, "&lt;/a", true)) {
            // An anchor stored in the data: it stays text, not linked again.
            result.append(text, c, e - c);
            c = s = e;
            changed = true;
            continue;
        }
        const std::string address = text.substr(p, e - p);
        result.append(text, c, p - c);
        result += "<A HREF=\"" + address + "\">" + address + "</A>";
        c = s = e;
        changed = true;
    }
    if (!changed) return text;
    result.append(text, c, std::string::npos);
    return result;
}

}  // namespace rptdetail

// A data text for this report's format: escaped in HTML, as it is in text.
std::string genReportBase::detailData(const std::string& text) const {
    return isTextCode() ? text : htmlEscapeData(text);
}

std::string genReportBase::htmlEscapeData(const std::string& text) { return rptvt::htmlEscape(text); }

std::string genReportBase::detailLabel(uint32_t captionId, bool skipInText, bool collapsible) {
    char buffer[rptvt::kTextBufSize];
    buffer[0] = '\0';
    getSubtitledStr(buffer, captionId, skipInText, collapsible);
    return buffer;
}

bool genReportBase::getFailureReasonStr(const wchar_t* reason, std::string& out, int status) {
    out = detailLabel(kFailureCaption, true, false);
    const std::string narrow = reason ? rptvt::wideToUtf8(reason) : std::string();
    if (!narrow.empty()) {
        out += detailData(narrow);
        return true;
    }
    // A failed job without a stored reason says so; for any other job a
    // missing reason is simply not available.
    out += detailData(locText(rptJobFailed(status) ? kNoReasonRecorded : kNotAvailable));
    return false;
}

void genReportBase::insertFailureReason(const wchar_t* reason, const char* colour, int status, int span, bool more) {
    std::string text;
    if (!getFailureReasonStr(reason, text, status)) return;
    insertDetailSpanningRow(text, colour, span, more);
}

void genReportBase::insertDetailSpanningRow(const std::string& markup, const char* colour, int span, bool more) {
    if (!m_reportFile) return;
    if (isTextCode()) {
        textInsertData(markup.c_str(), !more);
        return;
    }
    // The text is report mark-up already (data parts escaped): written as it
    // stands, in the writer's spanning row.
    writeMarkup(rptvt::formatText("<TR><td COLSPAN=%d ALIGN=\"LEFT\" VALIGN=TOP BGCOLOR=\"%s\"><font size=2>", span,
                                  htmlEscapeData(colour ? colour : "").c_str()) +
                markup + "</font></TD></TR>");
}

int genReportBase::getKBHyperLinks(std::string& text, const char* reasonIds) {
    EvExternalKB external(0);
    const int rc = external.getKBHyperLinks(text, reasonIds ? reasonIds : "", m_kbLinkCounter,
                                            m_listMark ? m_listMark : "", !isTextCode(), static_cast<int>(m_locId));
    if (rc != 0)
        noteLookupError("knowledge-base links", "genReportBase::getKBHyperLinks",
                        rptvt::formatText("Failed to read the knowledge-base links. Error [%d]", rc));
    if (isHtmlCode() && m_emailType == 1) {
        static const char* const kTags[] = {"<html>", "</html>", "<head>", "</head>", "<body>", "</body>"};
        bool erased = true;
        while (erased) {
            erased = false;
            for (const char* tag : kTags) {
                const size_t at = text.find(tag);
                if (at != std::string::npos) {
                    text.erase(at, std::strlen(tag));
                    erased = true;
                }
            }
        }
    }
    return rc;
}

int genReportBase::readJobEvents(int high, int low, std::vector<rptcfg::JobEvent>& events) {
    const long long jobId = static_cast<long long>(
        (static_cast<unsigned long long>(static_cast<unsigned int>(high)) << 32) | static_cast<unsigned int>(low));
    const int rc = rptcfg::getJobEvents(jobId, static_cast<int>(m_locId), events);
    if (rc != 0)
        noteLookupError("event list", "genReportBase::getEventInfo",
                        rptvt::formatText("Error fetching event list. Error[%d]", rc));
    for (const rptcfg::JobEvent& e : events) {
        if (e.textError != 0) {
            noteLookupError("event text", "genReportBase::getEventInfo",
                            rptvt::formatText("Error fetching the text of event [%d]. Error[%d]", e.id, e.textError));
        }
    }
    hideUnseenEventClients(events);
    return rc;
}

void genReportBase::hideUnseenEventClients(std::vector<rptcfg::JobEvent>& events) {
    constexpr uint64_t kMediaAgentEntity = 3;
    std::map<int, bool> seen;
    for (rptcfg::JobEvent& e : events) {
        if (getUserId() == 0) continue;
        e.text = mediaInTextAsSeen(e.text, "genReportBase::hideUnseenEventClients");
        if (e.clientId <= 0) continue;
        auto known = seen.find(e.clientId);
        if (known == seen.end()) {
            bool answered = true;
            bool yes = userSeesClient(e.clientId, "genReportBase::hideUnseenEventClients");
            if (!yes) {
                yes = canUserSeeNode(0, 0, 0, 0, 0, kMediaAgentEntity, static_cast<uint64_t>(e.clientId), &answered);
                if (!answered)
                    noteLookupError(
                        "media agent visibility", "genReportBase::hideUnseenEventClients",
                        rptvt::formatText("Could not check the visibility of media agent [%d] for user [%ld].",
                                          e.clientId, getUserId()));
            }
            known = seen.emplace(e.clientId, yes && answered).first;
        }
        if (!known->second) e.client = hiddenNameText();
    }
}

std::string genReportBase::eventTimeText(long long timeSource) {
    char buffer[rptvt::kTextBufSize];
    buffer[0] = '\0';
    GetLocYvTimeBig(timeSource, buffer);
    return buffer;
}

int genReportBase::getEventInfo(int high, int low, std::string& out) {
    std::vector<rptcfg::JobEvent> events;
    const int rc = readJobEvents(high, low, events);
    out.clear();
    // A job without events has no list, and so no label over nothing.
    if (events.empty()) return rc;
    const std::string label = detailLabel(kEventCaption, false, optionScriptedHead());
    std::string prefix;
    if (isTextCode()) {
        out.clear();
        prefix = label;
    } else {
        out = label;
        prefix = m_listMark ? m_listMark : "";
    }
    for (const rptcfg::JobEvent& e : events) {
        out += prefix;
        out += std::to_string(e.id) + " [" + detailData(e.client) + "/" + detailData(e.subsystem) + "]";
        out += e.timeSource > 0 ? " [" + detailData(eventTimeText(e.timeSource)) + "]: " : std::string(": ");
        if (e.hasText) out += detailData(cutText(e.text, 4999));
    }
    return rc;
}

int genReportBase::getEventInfo(int high, int low, std::vector<CNMessageBase>* list) {
    if (!list) return 0;
    std::vector<rptcfg::JobEvent> events;
    const int rc = readJobEvents(high, low, events);
    for (const rptcfg::JobEvent& e : events) {
        CNMessageBase event(61, 46);
        event.setInt64("eventId", e.id);
        event.setString("client", e.client);
        event.setString("subsystem", e.subsystem);
        if (e.timeSource > 0) event.setString("time", eventTimeText(e.timeSource));
        if (e.hasText) event.setString("text", cutText(e.text, 4999));
        list->push_back(std::move(event));
    }
    return rc;
}

int genReportBase::getEventInfo(long long jobId, std::string& out) {
    int high = 0;
    int low = 0;
    rptcfg::splitJobId(jobId, high, low);
    return getEventInfo(high, low, out);
}

int genReportBase::getEventInfo(long long jobId, std::vector<CNMessageBase>* list) {
    int high = 0;
    int low = 0;
    rptcfg::splitJobId(jobId, high, low);
    return getEventInfo(high, low, list);
}

void genReportBase::getHyperLinkedDescription(std::string& text) {
    if (!isHtmlCode()) return;
    text = rptdetail::linkAddresses(text);
}

bool genReportBase::getJobDescStr(const wchar_t* description, std::string& out) {
    out = detailLabel(kJobDescCaption, true, false);
    const std::string narrow = description ? rptvt::wideToUtf8(description) : std::string();
    if (narrow.empty()) return false;
    out += detailData(narrow);
    getHyperLinkedDescription(out);
    return true;
}

bool genReportBase::getEntityDescStr(unsigned int captionId, const wchar_t* description, std::string& out) {
    out = detailLabel(captionId, true, false);
    if (!description) {
        const std::string na = locText(kNotAvailable);
        out = detailData(cutText(na, 4999));
        return false;
    }
    const std::string narrow = rptvt::wideToUtf8(description);
    if (narrow.empty()) return false;
    out += detailData(narrow);
    return true;
}

// The alternate web server of the global parameters ("IISServerSelected",
// "IISServerName", "IISServerBooksOnlineAlias"), as the job manager reads it.
void genReportBase::getBooksOnLineURL(std::string& address) {
    EvDebug log;
    const char* fn = "genReportBase::getBooksOnLineURL";
    auto param = [&](const char* name, std::string& value) {
        value.clear();
        const int rc = rptcfg::getGlobalParamValue(name, value);
        if (rc != 0 && rc != DB_NO_DATA && rc != DB_MORE_THAN_ONE_ROW)
            noteLookupError("help pages address", fn,
                            rptvt::formatText("Failed to read the global parameter [%s]. Error [%d]", name, rc));
        return rc == 0 && !value.empty();
    };
    std::string selected;
    if (param("IISServerSelected", selected) && selected != "0" && selected != "false") {
        std::string name;
        if (param("IISServerName", name))
            address = "http://" + name + "/";
        else
            log.debugLvl(6, fn, "Failed to get IIS server name");
        std::string alias;
        if (param("IISServerBooksOnlineAlias", alias))
            address += alias;
        else
            log.debugLvl(6, fn, "Failed to get IIS Books Online Alias");
        return;
    }
    YVPI_DeroVazezr server;
    if (server.setFocus(YVPI_Focus::getFocus()) == 0)
        log.error(fn, "Failed setFocus for vmname [%s].", YVPI_Focus::getFocus());
    if (!server.getDeroVazezrHostName()) log.debugLvl(3, fn, "Unable to retrieve IIS Server Host Name from registry.");
    YVPlatformInfo info;
    info.setFocus(YVPI_Focus::getFocus());
    std::string alias;
    if (!info.getString("Reports", "sBooksOnlineAlias", alias) || alias.empty())
        log.debugLvl(3, fn, "Unable to retrieve IIS Server Books Online Alias from registry.");
    log.error(fn, "IIS isn't supprted on linux yet, we can't get IIS port number here");
}

void genReportBase::getBooksOnLineURL(char* buffer, size_t size) {
    if (!buffer || size == 0) return;
    std::string address = buffer;
    const std::string before = address;
    getBooksOnLineURL(address);
    if (address != before) rptvt::copyOut(buffer, address, size);
}
