// The media information report (report type 7766): the run, its sections
// and the notes text.
#include "genReportsMediaInfo.h"

#include <algorithm>

#include "EvDebug.h"
#include "YVMMDBbase.h"
#include "rptReportRegistry.h"

namespace {

constexpr uint32_t kNoDataId = 0x230001E2;
constexpr const char* kNoDataColour = "#FF3366";

// The report-type table builds this class for 7766.
const RptReportRegistration kRegistration("genReportsMediaInfo",
                                          [](unsigned long long /*reportType*/, unsigned long long jobId)
                                              -> genReportBase* { return new genReportsMediaInfo(jobId); });

}  // namespace

genReportsMediaInfo::genReportsMediaInfo(unsigned long long jobId)
    : genReportBase(7766, static_cast<unsigned long>(jobId)) {
    (void)kRegistration;
}

genReportsMediaInfo::~genReportsMediaInfo() = default;

uint64_t genReportsMediaInfo::effectiveId(uint64_t headerId) const {
    const auto it = m_headerIds.find(headerId);
    return it == m_headerIds.end() || it->second == 0 ? headerId : it->second;
}

int32_t genReportsMediaInfo::generateReport() {
    static const char* const fn = "genReportsMediaInfo::generateReport";
    // The ids of the alternative template stand for these of the native one
    // in every layout decision.
    m_headerIds[0x3D0009F4] = 0x3D00005D;
    m_headerIds[0x3D0009F7] = 0x3D000773;
    m_headerIds[0x3D0009F6] = 0x3D00041F;
    m_headerIds[0x3D0009F5] = 0x3D000765;
    // The location caption of both templates is laid out as the location
    // column (0x3D0000B1 names the media group in other reports).
    m_headerIds[0x3D00E768] = 0x3D0000B1;

    // HTML, delimited text or the XML document; a style-sheet document
    // (format 10) is not written.
    const int format = static_cast<int>(getFormat());
    if (format == 10) {
        EvDebug().error(fn, "The media information report cannot be written in format [%d].", format);
        return GEN_REP_FAILURE;
    }

    // No media agent: nothing is written (a page of notes alone would be no
    // report); a test the database could not answer is a database error.
    rptLookupOutcome outcome = RPT_LOOKUP_FOUND;
    if (!isMediaAgentInstalled(&outcome)) return outcome == RPT_LOOKUP_DB_ERROR ? GEN_REP_DB_ERROR : 32;
    if (m_isXml || format == 12) return generateXml();

    m_template = getTemplateType() == 1 ? aMedia_VUR_Template : aMedia_Native_Template;
    bool duplicatesFound = false;
    insertRptHeader();
    if (format == 5) {
        insertReportingCriteria();
        getIronMountainCustName('U');
    } else {
        duplicatesFound = insertDuplicateBarCodeTable();
    }
    setGroupByFlag();

    bool anyData = false;
    int result = runSections({&genReportsMediaInfo::genMediaDetails}, anyData);
    if (result == GEN_REP_SUCCESS && regFlag("bHideMagReconDnglngAndPrundVolData") == 0)
        result = runSections({&genReportsMediaInfo::insertMagReconOrphanJobTable,
                              &genReportsMediaInfo::insertMagReconDanglingVolTable,
                              &genReportsMediaInfo::insertMagReconPrunedVolTable},
                             anyData);
    // The resource pools when the options ask for them (media options,
    // field 15).
    if (result == GEN_REP_SUCCESS && format != 5 &&
        getReportOption().getObject("mediaOptions").getInt64("showResourcePools") != 0)
        result = runSections({&genReportsMediaInfo::insertResourcePoolInfo}, anyData);
    if (result == GEN_REP_SUCCESS && !anyData) {
        if (m_seen.failed()) m_lookupFailed = true;
        htmlInsertMessage(locText(kNoDataId).c_str(), kNoDataColour);
        // No notes follow: the page ends here.
        if (!isReportText()) htmlEndPage();
        setRetStatus(GEN_REP_NO_DATA);
        result = GEN_REP_NO_DATA;
    }

    insertNotes(0, getAdditionalInfo(m_notes, duplicatesFound));
    if (hasWriteError()) return GEN_REP_FILE_ERROR;
    // A lookup the database could not answer: the report is incomplete.
    if (m_lookupFailed && (result == GEN_REP_SUCCESS || result == GEN_REP_NO_DATA)) return GEN_REP_DB_ERROR;
    return result;
}

int genReportsMediaInfo::runSections(std::initializer_list<int (genReportsMediaInfo::*)()> sections,
                                     bool& anyData) {
    for (int (genReportsMediaInfo::*section)() : sections) {
        const int status = (this->*section)();
        if (status == GEN_REP_SUCCESS)
            anyData = true;
        else if (status != GEN_REP_NO_DATA)
            return status;
    }
    return GEN_REP_SUCCESS;
}

const htmlMarkup& genReportsMediaInfo::getAdditionalInfo(htmlMarkup& text, bool duplicatesFound) {
    const bool plain = isReportText();
    const std::string marker = plain ? "#" : "<LI>";
    auto item = [&](uint32_t id, const std::string& value) {
        text.appendRaw(marker, marker);
        text.appendText(locTextArgs(id, {"", value}));
    };
    text = htmlMarkup();
    if (duplicatesFound) {
        item(0x3D00016A, "");
        text.appendText("\"" + locText(0x3D000038) + "\"\n");
    }
    text.appendText("\n");

    // Codes sorted, each once, the first with its own prefix.
    auto codes = [&](std::vector<uint64_t> list, bool fullReasons) {
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
        YVMMDBbase texts;
        bool first = true;
        for (uint64_t code : list) {
            std::string reason;
            if (fullReasons) {
                texts.getVolumeFullReasonString(static_cast<int>(code), reason, 0, 0, static_cast<int>(getLocaleId()));
            } else {
                int unused = 0;
                texts.getMediaStatusReasonString(static_cast<MediaStatusReason>(code), reason, unused,
                                                 static_cast<int>(getLocaleId()));
            }
            text.appendText((first ? " " : "; ") + std::to_string(code) + " - " + reason);
            first = false;
        }
    };
    item(0x3D0001BE, locText(0x3D000226));
    codes(m_statusReasons, false);
    text.appendText("\n");
    item(0x3D0001BE, locText(0x3D000223) + " / " + locText(0x3D000224));
    codes(m_fullReasons, true);
    text.appendText("\n");
    return text;
}
