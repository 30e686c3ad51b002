// The values of one template mail: report link and title, sending user and
// locale, unsubscribe text, schedule texts, recipients, mail type, whether
// the report was generated, the embedded report and the failure text.
#pragma once

#include <string>
#include <vector>

class RptTemplateMailOptions {
public:
    RptTemplateMailOptions();
    ~RptTemplateMailOptions();

    void setReportTitle(std::string v) { m_reportTitle = std::move(v); }
    std::string getReportTitle() const { return m_reportTitle; }
    void setReportUrl(std::string v) { m_reportUrl = std::move(v); }
    std::string getReportUrl() const { return m_reportUrl; }
    void setUserId(int v) { m_userId = v; }
    int getUserId() const { return m_userId; }
    void setLocaleId(unsigned long v) { m_localeId = v; }
    unsigned long getLocaleId() const { return m_localeId; }
    void setUnsubscribeUrl(std::string v) { m_unsubscribeUrl = std::move(v); }
    // The unsubscribe text with every "EMAIL_ADDRESS" replaced by the first
    // e-mail id, percent-encoded (by the empty text when there is none).
    std::string getUnsubscribeUrl() const;
    void setScheduleString(std::string v) { m_scheduleString = std::move(v); }
    std::string getScheduleString() const { return m_scheduleString; }
    void setScheduleName(std::string v) { m_scheduleName = std::move(v); }
    std::string getScheduleName() const { return m_scheduleName; }
    void setEmailIds(std::vector<std::string> v) { m_emailIds = std::move(v); }
    std::vector<std::string> getEmailIds() const { return m_emailIds; }
    void setMailType(int v) { m_mailType = v; }
    int getMailType() const { return m_mailType; }
    void setReportGenSuccess(bool v) { m_reportGenSuccess = v; }
    bool getReportGenSuccess() const { return m_reportGenSuccess; }
    void setEmbedFileName(std::string v) { m_embedFileName = std::move(v); }
    std::string getEmbedFileName() const { return m_embedFileName; }
    void setReportFailureEmailString(std::string v) { m_failureString = std::move(v); }
    std::string getReportFailureEmailString() const { return m_failureString; }

    // The HTML of the file with every "cid:<image name>" of the listed images
    // replaced by a data URI of that image; empty when the file cannot be read.
    std::string getHeaderTextWithBase64EncodeImage(const char* path) const;

    // Paths of the embedded report's PNG images and, at the same positions,
    // the Base64 text of each file.
    std::vector<std::string> m_embedImagePaths;
    std::vector<std::string> m_embedImageData;

private:
    std::string m_reportTitle;
    std::string m_reportUrl;
    int m_userId = 1;
    unsigned long m_localeId = 0;
    std::string m_unsubscribeUrl;
    std::string m_scheduleString;
    std::string m_scheduleName;
    std::vector<std::string> m_emailIds;
    int m_mailType = 0;
    bool m_reportGenSuccess = true;
    std::string m_embedFileName;
    std::string m_failureString;
};
