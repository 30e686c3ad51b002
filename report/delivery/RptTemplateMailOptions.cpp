/*
 * Fills the placeholders of a mail's texts: the address in the unsubscribe text and the "cid:"
 * image references in the report's HTML. Both methods work on a copy, so the stored options stay
 * as they were set.
 */
#include "report/delivery/RptTemplateMailOptions.h"

#include "report/base/rptMailBody.h"

#include "YVPlatformInfo.h"
#include "YvFileRead.h"

#include <fstream>
#include <sstream>

RptTemplateMailOptions::RptTemplateMailOptions() = default;
RptTemplateMailOptions::~RptTemplateMailOptions() = default;

namespace {
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    // An empty text is found at every position, so the loop below would not end.
    if (from.empty()) return;
    size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        // Goes on behind the inserted text, so a replacement that holds the search text is not
        // replaced again.
        pos += to.size();
    }
}
}  // namespace

std::string RptTemplateMailOptions::getUnsubscribeUrl() const {
    std::string text = m_unsubscribeUrl;
    // The address goes into a link: percent-encoded, as in the mail body.
    replaceAll(text, "EMAIL_ADDRESS",
               m_emailIds.empty() ? std::string() : rptmailbody::percentEncode(m_emailIds.front()));
    return text;
}

std::string RptTemplateMailOptions::getHeaderTextWithBase64EncodeImage(const char* path) const {
    if (!path || !*path) return {};
    std::string text;
    if (!platform::readWrittenFile(path, text)) return {};  // the job's own file only
    size_t zero = text.find('\0');
    if (zero != std::string::npos) text.resize(zero);
    for (size_t i = 0; i < m_embedImagePaths.size(); ++i) {
        const std::string& p = m_embedImagePaths[i];
        size_t slash = p.find_last_of('/');
        std::string name = slash == std::string::npos ? p : p.substr(slash + 1);
        // A path ending in "/" has no file name, and a bare "cid:" would match every image
        // reference.
        if (name.empty()) continue;
        std::string data = i < m_embedImageData.size() ? m_embedImageData[i] : std::string();
        replaceAll(text, "cid:" + name, "data:image/png;base64," + data);
    }
    return text;
}
