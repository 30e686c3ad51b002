// Knowledge-base links of failure reasons (see EvExternalKB.h).
#include "EvExternalKB.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "../PlatformQuery.h"
#include "DBtable.h"
#include "EvDebug.h"
#include "YVPlatformInfo.h"
#include "YvHtml.h"

namespace {

constexpr const char* kDefaultBase = "https://kb.example.com/articles/";

struct ArticleRow {
    int seq = 0;
    char title[1024] = {0};
    char path[2048] = {0};
};
// Tells the query where each column lands in ArticleRow. A change to a field or array length there
// must be repeated here, and the column list and count in ArticleQuery must stay in step.
const DBColumnDesc kArticleColumns[] = {{"seq", 'i', 0, offsetof(ArticleRow, seq)},
                                        {"title", 's', 1024, offsetof(ArticleRow, title)},
                                        {"path", 's', 2048, offsetof(ArticleRow, path)}};

class ArticleQuery : public platformdb::TableQuery {
public:
    explicit ArticleQuery(ArticleRow* row) : TableQuery("EvKBArticle", "seq, title, path", kArticleColumns, 3, row) {}
};

// The match is case-sensitive and covers these two schemes only; an address with another one, such
// as javascript:, is shown as text and never becomes a link.
bool isWebAddress(const std::string& address) {
    return address.compare(0, 7, "http://") == 0 || address.compare(0, 8, "https://") == 0;
}

std::string baseAddress() {
    YVPlatformInfo info;
    info.setFocus(YVPI_Focus::getFocus());
    std::string base;
    if (!info.getString("Reports", "sKBBaseURL", base) || base.empty()) base = kDefaultBase;
    return base;
}

}  // namespace

// Splits at spaces, tabs, commas and semicolons, keeping order and duplicates. "12, x7;30" gives
// 12 and 30; the bad token is logged and skipped, so one typo does not lose the other links.
std::vector<int> EvExternalKB::parseReasonIds(const std::string& list) {
    std::vector<int> ids;
    size_t i = 0;
    while (i < list.size()) {
        while (i < list.size() && std::strchr(" ,;\t", list[i])) ++i;
        size_t end = i;
        while (end < list.size() && !std::strchr(" ,;\t", list[end])) ++end;
        if (end == i) break;
        const std::string token = list.substr(i, end - i);
        errno = 0;
        char* stop = nullptr;
        const long long value = std::strtoll(token.c_str(), &stop, 10);
        // strtoll accepts a leading sign, so signs are refused separately. errno catches numbers
        // too large for long long, and the upper bound keeps the cast to int exact.
        if (errno != 0 || *stop != '\0' || token[0] == '+' || token[0] == '-' || value <= 0 || value > 0x7FFFFFFF) {
            EvDebug log;
            log.debugLvl(6, "EvExternalKB::getKBHyperLinks", "Skipped failure-reason id [%s].", token.c_str());
        } else {
            ids.push_back(static_cast<int>(value));
        }
        i = end;
    }
    return ids;
}

// Appends to text and counts on from the caller's counter, so several calls can share one
// numbering. On a database error it returns that code at once; links appended before it stay in
// text.
int EvExternalKB::getKBHyperLinks(std::string& text, const std::string& reasonIds, int& counter, const char* listMark,
                                  bool html, int /*localeId*/) {
    const std::vector<int> ids = parseReasonIds(reasonIds);
    if (ids.empty()) return 0;
    const std::string base = baseAddress();
    const std::string mark = listMark ? listMark : "";
    for (int id : ids) {
        ArticleRow row;
        ArticleQuery q(&row);
        q.setWhere("reasonId = ?");
        q.setWhereValues({DBBindValue::ofInt(id)});
        q.setOrderBy("seq");
        int count = 0;
        int rc = 0;
        while ((rc = q.getNextRow(&row, &count)) == 0) {
            const std::string title = row.title;
            // Joined without a separator, so the slash must come from the configured base or from
            // the stored path.
            const std::string address = base + row.path;
            ++counter;
            text += mark;
            text += "[" + std::to_string(counter) + "] ";
            if (!html) {
                text += title + " (" + address + ")";
            } else if (isWebAddress(address)) {
                text += "<A HREF=\"" + platform::htmlEscape(address) + "\">" + platform::htmlEscape(title) + "</A>";
            } else {
                text += platform::htmlEscape(title) + " (" + platform::htmlEscape(address) + ")";
            }
        }
        // DB_NO_DATA is the normal end of the rows, also for a reason without articles.
        if (rc != DB_NO_DATA) {
            EvDebug log;
            log.error("EvExternalKB::getKBHyperLinks", "Error fetching articles of reason [%d]. Error [%s]", id,
                      q.getErrorStr(rc));
            return rc;
        }
    }
    return 0;
}
