// The configuration summary's registry-key section (getRegistryKeyInfo,
// option 25) and data-loss-prevention section (getDLPInfo, option 27).
// The compliance tables are written by genRptCsCompliance.cpp.
#include "genReportsStorageAssociation.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Db/Proc/GetDLPProp.h"
#include "Db/Proc/RptGetRegistryKeyInfo.h"
#include "YVClient.h"
#include "EvDebug.h"
#include "YvText.h"
#include "genRptCsColumnSection.h"
#include "rptColumnTable.h"

using cstable::cutValue;
using cstable::writeColumnSection;

namespace {

using SA = genReportsStorageAssociation;
using RegistryKeyColumn = RptColumn<SA, RptGetRegistryKeyInfo_t>;
using DlpColumn = RptColumn<SA, GetDLPProp_t>;

constexpr uint32_t kRegistryKeyTitleId = 0x3D0009B6;
constexpr uint32_t kDlpTitleId = 0x3D000D3D;
constexpr uint32_t kOnId = 0x3D00018A;
constexpr uint32_t kOffId = 0x3D00018B;

RptColumnLayout spanning(int span) {
    RptColumnLayout layout;
    layout.span = span;
    return layout;
}

// The client column: "Client/Client group" over the client's or the
// group's name.
RptColumnLayout clientLayout() {
    RptColumnLayout layout;
    layout.secondCaptionId = 0x3D000F93;
    layout.secondSlashed = true;
    return layout;
}

// Six columns, 11 HTML columns wide.  The location and type captions are
// this table's own words (the ids the other reports use for them name a
// media group and a report type).
const RegistryKeyColumn kRegistryKeyColumns[] = {
    {0x3D000088, clientLayout(), 0, nullptr, &SA::getClientName},
    {0x3D0009B7, spanning(2), 0, nullptr, &SA::getRegistryKeyName},
    {0x3D00E768, spanning(2), 0, nullptr, &SA::getRegistryKeyLocation},
    {0x3D00008A, spanning(2), 0, nullptr, &SA::getRegistryKeyType},
    {0x3D0009B9, spanning(2), 0, nullptr, &SA::getRegistryKeyValue},
    {0x3D00005F, spanning(2), 0, nullptr, &SA::getRegistryKeyEnabled},
};

// Four columns; the filter caption is the content-filter heading of the
// subclient contents.
const DlpColumn kDlpColumns[] = {
    {0x3D000088, {}, 0, nullptr, &SA::getClientName},
    {0x3D000D3C, {}, 0, nullptr, &SA::getDLPStolen},
    {0x3D0000D5, {}, 0, nullptr, &SA::getDLPContents},
    {0x3D000376, {}, 0, nullptr, &SA::getDLPFilters},
};

}  // namespace


// The additional settings (registry keys) of the selected clients and their
// client groups, one row each.
int genReportsStorageAssociation::getRegistryKeyInfo() {
    return writeColumnSection<RptGetRegistryKeyInfo>(
        *this, "genReportsStorageAssosiation::getRegistryKeyInfo", "RptGetRegistryKeyInfo", kRegistryKeyTitleId,
        kRegistryKeyColumns, [](RptGetRegistryKeyInfo& rec, int jobId) { return rec.setValues(jobId); });
}

// The data-loss-prevention settings of the selected clients, one row each.
int genReportsStorageAssociation::getDLPInfo() {
    return writeColumnSection<GetDLPProp>(*this, "genReportsStorageAssociation::getDLPInfo", "GetDLPProp", kDlpTitleId,
                                          kDlpColumns,
                                          [](GetDLPProp& rec, int jobId) { return rec.setValues(0, jobId); });
}

// ---- registry-key cells ------------------------------------------------------

int genReportsStorageAssociation::getClientGroupId(const RptGetRegistryKeyInfo_t& row) { return row.o_clientGrpId; }

// A client's setting shows the client by the report's name choice; a client
// group's shows the group's name in bold with the "CG" mark ("name(CG)" in
// delimited text).
RptCell genReportsStorageAssociation::getClientName(const RptGetRegistryKeyInfo_t& row) {
    std::string name = getClientNameA(row.o_clientDisplayName, row.o_clientName);
    if (getClientGroupId(row) == 0) return RptCell::value(std::move(name));
    htmlMarkup cell = htmlMarkup::raw("<strong>");
    cell.appendText(name).appendRaw("</strong>").appendRaw("<SUP>CG</SUP>", "(CG)");
    return RptCell::markup(std::move(cell));
}

RptCell genReportsStorageAssociation::getRegistryKeyName(const RptGetRegistryKeyInfo_t& row) {
    return cutValue(row.o_keyName);
}

RptCell genReportsStorageAssociation::getRegistryKeyLocation(const RptGetRegistryKeyInfo_t& row) {
    return cutValue(row.o_relativePath);
}

RptCell genReportsStorageAssociation::getRegistryKeyType(const RptGetRegistryKeyInfo_t& row) {
    return cutValue(row.o_type);
}

// A setting without value shows an empty cell.
RptCell genReportsStorageAssociation::getRegistryKeyValue(const RptGetRegistryKeyInfo_t& row) {
    // A key without a value: not available, in HTML as in delimited text.
    if (!row.o_value || !*row.o_value) return RptCell::notAvailable();
    return cutValue(row.o_value);
}

RptCell genReportsStorageAssociation::getRegistryKeyEnabled(const RptGetRegistryKeyInfo_t& row) {
    return RptCell::value(locText(row.o_enabled == 1 ? kOnId : kOffId));
}

// ---- data-loss-prevention cells ----------------------------------------------

// The client by the report's name choice; a row without either name shows
// the name the platform gives the client (not available when there is no
// such client; a failed read is a lookup error of the report).
RptCell genReportsStorageAssociation::getClientName(const GetDLPProp_t& row) {
    std::string name = getClientNameA(row.clientDisplayName, row.clientName);
    if (!name.empty()) return RptCell::value(std::move(name));
    const int rc = YVClient(row.outClientId).getDisplayName(name);
    if (rc == 0 && !name.empty()) return RptCell::value(std::move(name));
    if (rc == 0 || rc == DB_NO_DATA) return RptCell::notAvailable();
    noteLookupError("client display name", "genReportsStorageAssociation::getDLPInfo",
                    "The display name of client [" + std::to_string(row.outClientId) + "] could not be read, code [" +
                        std::to_string(rc) + "]");
    return RptCell::failed();
}

RptCell genReportsStorageAssociation::getDLPStolen(const GetDLPProp_t& row) {
    return RptCell::value(locText(row.dlpStolen != 0 ? kOnId : kOffId));
}

RptCell genReportsStorageAssociation::getDLPContents(const GetDLPProp_t& row) {
    return RptCell::value(sortedList(row.dlpContents));
}

RptCell genReportsStorageAssociation::getDLPFilters(const GetDLPProp_t& row) {
    return RptCell::value(sortedList(row.dlpFilters));
}

std::string genReportsStorageAssociation::sortedList(const char* list) {
    std::vector<std::string> items;
    const std::string text = list ? list : "";
    size_t from = 0;
    while (from <= text.size()) {
        size_t semi = text.find(';', from);
        if (semi == std::string::npos) semi = text.size();
        if (semi > from) items.push_back(text.substr(from, semi - from));
        from = semi + 1;
    }
    std::sort(items.begin(), items.end());
    items.erase(std::unique(items.begin(), items.end()), items.end());
    std::string joined;
    for (const std::string& item : items) {
        if (!joined.empty()) joined += ';';
        joined += item;
    }
    return joined;
}
