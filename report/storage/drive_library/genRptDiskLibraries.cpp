// The library and drive report: the disk library section (RptGetMagLibs).
//
// The section is a summary block (space totals of all libraries and of each)
// and one row per mount path.  In HTML a library's own cells span its
// mount-path rows: each library is a row group of the writer, so the span
// is the number of rows actually written, and the library's description
// follows its last mount path as a full-width row.  The media agent cell
// spans only the library's consecutive mount paths that one media agent
// serves (a row group inside the library's), so that every mount path is
// shown with its own media agent, as in delimited text.  In delimited text
// every mount-path row carries all 30 fields, library cells included.
#include <cmath>
#include <cstdio>
#include <string>

#include "Db/Proc/RptGetMagLibs.h"
#include "EvDebug.h"
#include "YVMMDBbase.h"
#include "genReportsDriveNLibrary.h"

namespace {

using X = genReportsDriveNLibrary;
using MagRow = X::MagRow;

constexpr uint32_t kLibraryCaption = 0x3D00005D;
constexpr uint32_t kExternalMark = 0x3D0009A4;
constexpr const char* kWhite = "#FFFFFF";
constexpr const char* kDescriptionColour = "#CCFFCC";

// One column of aMagLib: level 0 a library column, 1 a mount-path column;
// kind 1 an ordinary column, 0 a column written in every row
// (fragmentation), 2 a column of delimited text only, 100 the description
// (a full-width row in HTML); otherDomain: N/A for another domain's
// library (the description is left out).
struct MagColumn {
    uint32_t captionId;
    int level;
    int kind;
    bool otherDomain;
    const char* align;
    RptCell (X::*get)(const MagRow&);
};

const MagColumn aMagLib[] = {
    {kLibraryCaption, 0, 1, false, "LEFT", &X::getLib},
    {0x3D00086D, 0, 1, false, "LEFT", &X::getCloudServerType},
    {0x3D0009FF, 0, 1, false, "LEFT", &X::getUploadDataSize},
    {0x3D000A00, 0, 1, false, "LEFT", &X::getDownloadDataSize},
    {0x3D00005E, 0, 1, false, "LEFT", &X::getMA},
    {0x3D00E700, 0, 1, true, "RIGHT", &X::getLowWatermark},
    {0x3D000656, 0, 1, true, "RIGHT", &X::getDiskThreshHold},
    {0x3D000657, 0, 1, true, "LEFT", &X::getMPUsage},
    {0x3D000658, 0, 1, true, "RIGHT", &X::getMPAllocPolicy},
    {0x3D000065, 0, 2, true, "LEFT", &X::getlibStatus},
    {0x3D00047F, 0, 1, true, "LEFT", &X::getUserGroups},
    {0x3D00003C, 0, 1, true, "LEFT", &X::getOfflineReason},
    {0x3D000767, 0, 1, true, "LEFT", &X::getJobCompletionRate},
    {0x3D000060, 1, 1, true, "LEFT", &X::getMountPath},
    {0x3D0005F9, 1, 1, true, "RIGHT", &X::getMPTotalSpace},
    {0x3D000E3A, 1, 1, true, "RIGHT", &X::getMPSpaceLeft},
    {0x3D0005FA, 1, 1, true, "RIGHT", &X::getMPSpaceOccupied},
    {0x3D000EC5, 1, 1, true, "RIGHT", &X::getMPDataWritten},
    {0x3D000E39, 1, 1, true, "RIGHT", &X::getMPApplicationSize},
    {0x3D000B28, 1, 1, true, "RIGHT", &X::getMPDeDupeSavingPerc},
    {0x3D000362, 1, 1, true, "RIGHT", &X::getMPWriters},
    {0x3D000065, 1, 2, false, "LEFT", &X::getMPStatus},
    {0x3D000770, 1, 1, true, "LEFT", &X::getMPOfflineReason},
    {0x3D00076A, 0, 0, true, "RIGHT", &X::getNumScannedFiles},
    {0x3D00076B, 0, 0, true, "RIGHT", &X::getFragThreshold},
    {0x3D0007DD, 0, 0, true, "RIGHT", &X::getThresholdPercent},
    {0x3D00076C, 0, 0, true, "RIGHT", &X::getNumFragFiles},
    {0x3D00076D, 0, 0, true, "RIGHT", &X::getNumExFragFiles},
    {0x3D00076E, 0, 0, true, "RIGHT", &X::getFadDate},
    {0x3D00009D, 0, 100, false, "LEFT", &X::getDescription},
};

bool isCloud(const MagRow& r) { return r.o_deviceTypeId >= 2; }
bool noFragmentation(const MagRow& r) { return r.o_mountPathNum < 1 || r.o_deviceTypeId > 1; }

}  // namespace

// ---- rules ----------------------------------------------------------------------

std::string genReportsDriveNLibrary::terabytesText(long long megabytes) {
    if (megabytes < 0) return std::string();
    if (megabytes == 0) return "0";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3f", static_cast<double>(megabytes) / 1048576.0);
    return buffer;
}

std::string genReportsDriveNLibrary::savingText(long long physical, long long application) {
    if (physical >= application) return "0%";
    const float saving =
        static_cast<float>(application - physical) / static_cast<float>(application) * 100.0f;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, " %.2f%%", static_cast<double>(saving));
    return buffer;
}

std::string genReportsDriveNLibrary::excessiveFragmentationText(int excessive, int threshold, int scanned,
                                                                int skipped) {
    double percent = 0.0;
    if (scanned > 0 || skipped > 0) {
        // The divisor in 64 bits (a 32-bit product overflows), the quotient
        // in double: a zero divisor gives infinity for excessive files (100
        // after the cap) and no number for none.
        const long long divisor = static_cast<long long>(threshold) *
                                  (static_cast<long long>(scanned) + static_cast<long long>(skipped));
        percent = static_cast<double>(excessive) * 100.0 / static_cast<double>(divisor);
        if (std::isnan(percent)) return std::string();
        if (percent > 100.0) percent = 100.0;
    }
    if (percent < 0.0) return std::string();
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(static_cast<float>(percent)));
    return buffer;
}

// ---- getters ---------------------------------------------------------------------

namespace {
RptCell textOrNA(const std::string& text, RptCell na) { return text.empty() ? na : RptCell::value(text); }
}  // namespace

RptCell genReportsDriveNLibrary::getLib(const MagRow& r) {
    htmlMarkup name = htmlMarkup::text(r.o_libName);
    if (r.o_attribute & 0x800000) addMark(name, locText(0x3D0003EE));
    if (r.o_attribute & 0x10000000) addMark(name, locText(0x3D0003EF));
    if (m_diskLibExternal) addMark(name, locText(kExternalMark));
    return RptCell::markup(name);
}

RptCell genReportsDriveNLibrary::getCloudServerType(const MagRow& r) {
    if (r.o_deviceTypeId <= 1) return na();
    YVMMDBbase mb;
    return RptCell::value(mb.getCloudTypeString(r.o_deviceTypeId, 0));
}

RptCell genReportsDriveNLibrary::getUploadDataSize(const MagRow& r) {
    return isCloud(r) ? RptCell::value(std::to_string(r.o_uploadDataMB)) : na();
}

RptCell genReportsDriveNLibrary::getDownloadDataSize(const MagRow& r) {
    return isCloud(r) ? RptCell::value(std::to_string(r.o_downloadDataMB)) : na();
}

RptCell genReportsDriveNLibrary::getMA(const MagRow& r) {
    // A mount path is always reached through a media agent: the procedure
    // leaves the name of one the user may not see empty, and that of one
    // whose row is gone.  To a user who may see the whole domain nothing is
    // hidden, so an empty name is a deleted media agent; to another the
    // cell says it is hidden (the row gives no id to tell the two apart,
    // and a question that cannot be answered hides).  Never none.
    if (r.o_mountPathNum > 0 && *r.o_mountPathName && !*r.o_clientName) {
        static const char* const fn = "genReportsDriveNLibrary::getMA";
        const bool seesAll = getUserId() == 0 || userSeesDomain();
        return RptCell::value(
            nameCell(NamedKind::MediaAgent, kUnnamedEntity, "", fn, seesAll ? unsigned{kNameGone} : 0u));
    }
    return RptCell::value(getClientNameA(r.o_clientDisplayName, r.o_clientName));
}

RptCell genReportsDriveNLibrary::getLowWatermark(const MagRow& r) {
    if (isCloud(r)) return na();
    return textOrNA(r.o_lowWaterMark < 0 ? std::string() : countText(r.o_lowWaterMark), na());
}

RptCell genReportsDriveNLibrary::getDiskThreshHold(const MagRow& r) {
    if (r.o_thresholdPercentage < 0 || r.o_thresholdVariation < 0 || r.o_deviceTypeId > 1) return na();
    return RptCell::value(std::to_string(r.o_thresholdPercentage) + "% - " +
                          std::to_string(r.o_thresholdPercentage - r.o_thresholdVariation) + "%");
}

RptCell genReportsDriveNLibrary::getMPUsage(const MagRow& r) { return msg((r.o_extAttribute & 1) ? 0x3D000659 : 0x3D00065A); }

// The mount-path allocation policy in words: as many mount paths as needed
// (negative), or the most a media agent may use.
RptCell genReportsDriveNLibrary::getMPAllocPolicy(const MagRow& r) {
    if (r.o_maxSwitchForHost < 0) return msg(0x3D000363);
    if (r.o_maxSwitchForHost == 1) return msg(0x3D00E6BA);
    return RptCell::value(locTextArgs(0x3D00E6BB, {std::to_string(r.o_maxSwitchForHost)}));
}

RptCell genReportsDriveNLibrary::getlibStatus(const MagRow& r) {
    return RptCell::value(locText(r.o_libEnabled ? 0x3D00022F : 0x3D000230) + "/ " +
                          locText(r.o_libEnabled ? 0x3D00018C : 0x3D00018D));
}

RptCell genReportsDriveNLibrary::getUserGroups(const MagRow& r) {
    return RptCell::value(r.o_userGroups ? r.o_userGroups : "");
}

RptCell genReportsDriveNLibrary::getOfflineReason(const MagRow& r) {
    if (r.o_libEnabled) return na();
    YVMMDBbase mb;
    std::string text;
    int code = 0;
    mb.getLibraryStatusReasonString(r.o_libStatusReason, text, code, static_cast<int>(getLocaleId()));
    return RptCell::value(reasonText(text));
}

RptCell genReportsDriveNLibrary::getJobCompletionRate(const MagRow& r) {
    return RptCell::value(jobsOfLibrary(r.o_libId));
}

RptCell genReportsDriveNLibrary::getMountPath(const MagRow& r) {
    htmlMarkup name = htmlMarkup::text(r.o_mountPathNum > 0 ? std::string(r.o_mountPathName) : m_notAvailable);
    if (r.o_pathAttribute & 1) addMark(name, "*");
    return RptCell::markup(name);
}

RptCell genReportsDriveNLibrary::getMPTotalSpace(const MagRow& r) {
    return isCloud(r) ? na() : textOrNA(terabytesText(r.o_totalSpaceMB), na());
}

RptCell genReportsDriveNLibrary::getMPSpaceLeft(const MagRow& r) {
    return isCloud(r) ? na() : textOrNA(terabytesText(r.o_freeBytesMB), na());
}

RptCell genReportsDriveNLibrary::getMPSpaceOccupied(const MagRow& r) {
    if (r.o_totalSpaceMB == 0) return RptCell::value("0");
    if (r.o_totalSpaceMB < 1 || r.o_freeBytesMB < 0) return na();
    return textOrNA(terabytesText(r.o_totalSpaceMB - r.o_freeBytesMB), na());
}

RptCell genReportsDriveNLibrary::getMPDataWritten(const MagRow& r) {
    return textOrNA(terabytesText(r.o_physicalBytesMB), na());
}

RptCell genReportsDriveNLibrary::getMPApplicationSize(const MagRow& r) {
    return textOrNA(terabytesText(r.o_ApplicationSizeMB), na());
}

RptCell genReportsDriveNLibrary::getMPDeDupeSavingPerc(const MagRow& r) {
    return RptCell::value(savingText(r.o_physicalBytesMB, r.o_ApplicationSizeMB));
}

RptCell genReportsDriveNLibrary::getMPWriters(const MagRow& r) {
    if (r.o_maxConcurrentWriters > 999) return msg(0x3D000363);
    return textOrNA(r.o_maxConcurrentWriters < 0 ? std::string() : countText(r.o_maxConcurrentWriters), na());
}

RptCell genReportsDriveNLibrary::getMPStatus(const MagRow& r) {
    return RptCell::value(locText(r.o_isOffline ? 0x3D000230 : 0x3D00022F) + "/ " +
                          locText(r.o_isEnabled ? 0x3D00005F : 0x3D00018D));
}

RptCell genReportsDriveNLibrary::getMPOfflineReason(const MagRow& r) {
    YVMMDBbase mb;
    std::string text;
    int code = 0;
    // Locale 0 on purpose: the mount-path texts are asked in the platform's
    // own locale, whatever the report's.
    mb.getMountPathOfflineString(r.o_pathOfflineReason, text, code, 0);
    return RptCell::value(reasonText(text));
}

RptCell genReportsDriveNLibrary::getNumScannedFiles(const MagRow& r) {
    return noFragmentation(r) ? na() : RptCell::value(countText(r.o_numScannedFiles));
}

RptCell genReportsDriveNLibrary::getFragThreshold(const MagRow& r) {
    return noFragmentation(r) ? na() : RptCell::value(countText(r.o_fragThreshold));
}

RptCell genReportsDriveNLibrary::getThresholdPercent(const MagRow& r) {
    return noFragmentation(r) ? na() : RptCell::value(countText(r.o_fragThresholdPercent));
}

RptCell genReportsDriveNLibrary::getNumFragFiles(const MagRow& r) {
    return noFragmentation(r) ? na() : RptCell::value(countText(r.o_numFragFiles));
}

RptCell genReportsDriveNLibrary::getNumExFragFiles(const MagRow& r) {
    if (noFragmentation(r)) return na();
    return textOrNA(
        excessiveFragmentationText(r.o_numExFragFiles, r.o_fragThreshold, r.o_numScannedFiles, r.o_numSkipFiles),
        na());
}

RptCell genReportsDriveNLibrary::getFadDate(const MagRow& r) {
    if (isCloud(r)) return na();
    char buffer[1024];
    return RptCell::value(getTimeStr(buffer, static_cast<long>(r.o_fadDate)));
}

RptCell genReportsDriveNLibrary::getDescription(const MagRow& r) { return descriptionCell(r.o_description); }

// ---- writing ----------------------------------------------------------------------

namespace {

// Writes a cell through the writer: HTML data escaped or the report's
// mark-up; in delimited text one field; a value without text is missing.
void writeCell(genReportBase& report, const RptCell& cell, const char* colour, const char* align) {
    report.insertCell(cell, colour, report.isReportText() ? "LEFT" : align);
}

}  // namespace

const char* genReportsDriveNLibrary::libraryColourOf(const MagRow& r) const {
    return libraryColour(r.o_libEnabled, r.o_libBroken, r.o_libSoftState, r.o_extAttribute);
}

// The space cells of a summary row: total, free, used, written.
RptCell genReportsDriveNLibrary::summarySpace(const MagRow& r, int which) {
    switch (which) {
        case 0: return getMPTotalSpace(r);
        case 1: return getMPSpaceLeft(r);
        case 2: return getMPSpaceOccupied(r);
        default: return getMPDataWritten(r);
    }
}

void genReportsDriveNLibrary::writeDiskSummaryRow(const MagRow& r, int rowNumber) {
    const bool text = isReportText();
    if (text) {
        if (rowNumber == 1) {
            for (uint32_t id : {kLibraryCaption, 0x3D0005F9u, 0x3D000E3Au, 0x3D0005FAu, 0x3D000EC5u})
                insertTableHeader(id, 1, 1);
            endRow();
        }
        if (r.o_type == 2)
            insertTableHeader((locText(0x3D0000A7) + ": " + std::to_string(r.o_libId)).c_str(), 1, 1);
        else
            insertTableHeader(r.o_libName, 1, 1);
        for (int i = 0; i < 4; ++i) writeCell(*this, summarySpace(r, i), kWhite, "LEFT");
        endRow();
        return;
    }
    startRow(kWhite);
    if (r.o_type == 2) {
        insertTableHeader(0x3D0005F4, 3, 1);
        insertData(countText(r.o_libId).c_str(), kWhite, "RIGHT", 4, 1);
    } else {
        if (rowNumber == 2) insertTableHeader(kLibraryCaption, 3, m_summarySpan);
        insertData(r.o_libName, kWhite, "LEFT", 4, 1);
    }
    const uint32_t captions[] = {0x3D0005F9, 0x3D000E3A, 0x3D0005FA, 0x3D000EC5};
    for (int i = 0; i < 4; ++i) {
        if (rowNumber == 1) insertTableHeader(captions[i], 3, m_summarySpan + 1);
        const RptCell cell = summarySpace(r, i);
        insertCell(cell, kWhite, "RIGHT", 2, 1);
    }
    endRow();
}

void genReportsDriveNLibrary::writeDiskHeader() {
    if (isReportText()) {
        // An empty line first: the summary block above is a table of its own.
        textInsertNewline();
        for (const MagColumn& c : aMagLib) {
            std::string caption = locText(c.captionId);
            // The two status columns are shown in delimited text only: their
            // captions name whose status they hold.
            if (c.kind == 2) caption = locText(c.level == 0 ? kLibraryCaption : 0x3D000060) + " " + caption;
            if (c.captionId == 0x3D0007DD) {
                std::string cleaned;
                for (char ch : caption)
                    if (ch != '\n') cleaned += ch;
                caption = cleaned;
            }
            insertTableHeader(caption.c_str(), 1, 1);
        }
        endRow();
        return;
    }
    startRow("#CCCCCC");
    bool mountPathGroup = false, fragmentationGroup = false;
    for (const MagColumn& c : aMagLib) {
        if (c.kind == 2 || c.kind == 100) continue;
        if (c.kind == 1 && c.level == 0) {
            insertTableHeader(c.captionId, 1, 3);
        } else if (c.kind == 1) {
            if (!mountPathGroup) {
                mountPathGroup = true;
                insertTableHeader(0x3D00003A, 15, 1);
                endRow();
                startRow("#CCCCCC");
            }
            insertTableHeader(c.captionId, 1, 2);
        } else {
            if (!fragmentationGroup) {
                fragmentationGroup = true;
                insertTableHeader(0x3D00076F, 6, 1);
                endRow();
                startRow("#CCCCCC");
            }
            insertTableHeader(c.captionId, 1, 1);
        }
    }
    endRow();
}

void genReportsDriveNLibrary::writeDiskDetailRow(const MagRow& r, bool startsLibrary, bool startsMediaAgent) {
    const bool text = isReportText();
    const char* colour = m_diskColour;
    if (!text) startRow(colour);
    for (const MagColumn& c : aMagLib) {
        if (c.kind == 100) {
            // The description: a field in delimited text; in HTML a row of
            // its own after the library's last mount path.
            if (m_diskLibExternal && c.otherDomain) continue;
            if (text) writeCell(*this, (this->*c.get)(r), colour, c.align);
            continue;
        }
        if (!text && c.kind == 2) continue;
        // The media agent cell spans its own row group (level 1), the other
        // library cells the library's (level 0).
        const bool mediaAgent = c.get == &X::getMA;
        if (!text && c.level == 0 && c.kind == 1 && !(mediaAgent ? startsMediaAgent : startsLibrary)) continue;
        if (!text && c.captionId == 0x3D000060)
            colour = (r.o_isOffline || !r.o_isEnabled) ? "#FF99CC" : "#CCFFCC";
        const RptCell cell = (m_diskLibExternal && c.otherDomain) ? na() : (this->*c.get)(r);
        if (!text && c.level == 0 && c.kind == 1) {
            insertGroupSpanningValue(cell.hasText() ? cell.html() : htmlMarkup(), m_diskColour,
                                    c.align, false, mediaAgent ? 1 : 0);
            continue;
        }
        writeCell(*this, cell, colour, c.align);
    }
    endRow();
}

void genReportsDriveNLibrary::finishDiskLibrary() {
    if (!m_diskLibOpen) return;
    m_diskLibOpen = false;
    if (isReportText()) return;
    endRowGroups(0);
    // The description row closes every library, empty when it has none
    // (its field in text is empty too).
    if (!m_diskDescription.hasValue()) return;
    htmlInsertDataSpanningRow(m_diskDescription.html(), kSpan, kDescriptionColour, "LEFT", false);
}

int genReportsDriveNLibrary::insertMagLibInfo(int jobId, int span) {
    static const char* const fn = "genReportsStorageAssociation::insertMagLibInfo";
    if (m_notAvailable.empty()) m_notAvailable = locText(0x3D000171);
    const bool text = isReportText();
    RptGetMagLibs rec(nullptr);
    rec.setValues(procedureJobId(jobId));
    MagRow* row = rec.getDataPtr();
    int rowNumber = 0;
    int details = 0;
    m_summarySpan = 1;
    m_diskLib = -1;
    m_diskLibOpen = false;
    m_diskMediaAgent.clear();
    const int rc = yvdbrow::forEachRow(rec, row, [&] {
        const MagRow& r = *row;
        if (++rowNumber == 1) {
            tableForRows();
            if (!m_nothingWritten && !text) separatorRow(span);
            insertSubtitleRow(0x3D000360, span);
            if (r.o_libId > 0) m_summarySpan = r.o_libId;
        }
        if (r.o_type >= 1) {
            writeDiskSummaryRow(r, rowNumber);
            return;
        }
        if (++details == 1) writeDiskHeader();
        const bool startsLibrary = r.o_libId != m_diskLib;
        if (startsLibrary) {
            finishDiskLibrary();
            m_diskLib = r.o_libId;
            m_diskLibOpen = true;
            m_diskLibExternal = otherDomainLibrary(r.o_libId);
            m_diskColour = libraryColourOf(r);
            m_diskDescription = getDescription(r);
            if (!text) beginRowGroup(0);
        }
        const std::string mediaAgent = getMA(r).plain();
        const bool startsMediaAgent = startsLibrary || mediaAgent != m_diskMediaAgent;
        m_diskMediaAgent = mediaAgent;
        if (startsMediaAgent && !text) beginRowGroup(1);
        writeDiskDetailRow(r, startsLibrary, startsMediaAgent);
    });
    finishDiskLibrary();
    if (rc != 0) {
        noteSectionFailure(fn, "RptGetMagLib", rec.getErrorStr(rc));
        return -1;
    }
    return details;
}
