// The library and drive report: the attribute list of a tape library.
//
// One item per configured behaviour, from the two attribute words of the
// library, a few numeric settings and its configuration string (the
// behaviours it turns on, its drive test interval). Items start
// with "<LI>" in HTML and "#" in delimited text. Numbers are integer
// divisions of the stored values (truncating toward zero).
#include <cstdint>
#include <string>

#include "Db/Proc/RptGetNonMagLibs.h"
#include "YvPlatformRecords.h"
#include "genReportsDriveNLibrary.h"

namespace {

using TapeRow = genReportsDriveNLibrary::TapeRow;

enum class Handling { Plain, UseWithinDays, Retention, MediaScan, CleanInterval, MountCache, ReadRetry, WhenClear };

struct LibAttr {
    uint64_t captionId;
    int64_t word;       // 1 o_attribute, 2 o_extendedAttributes, else none
    uint64_t mask;
    int64_t condition;  // 0 any library, 1 not stand-alone, 2 stand-alone only
    Handling handling;
};

constexpr LibAttr libAttr[] = {
    {0x3D000043, 1, 0x40000, 0, Handling::Plain},
    {0x3D000044, 1, 0x200, 0, Handling::UseWithinDays},
    {0x3D000046, 1, 0x10, 0, Handling::Plain},
    {0x3D000047, 1, 0x20, 0, Handling::Plain},
    {0x3D000048, 1, 0x4000, 2, Handling::Retention},
    {0x3D00005A, 1, 0x200000, 2, Handling::Plain},
    {0x3D000049, 1, 0x80, 1, Handling::Plain},
    {0x3D00004A, 1, 0x100, 1, Handling::Plain},
    {0x3D00004B, 1, 0x8, 1, Handling::MediaScan},
    {0x3D00004D, 1, 0x8000, 1, Handling::Plain},
    {0x3D00004E, 1, 0x400, 0, Handling::Plain},
    {0x3D00004F, 1, 0x20000, 0, Handling::Plain},
    {0x3D000050, 1, 0x10000, 0, Handling::Plain},
    {0x3D000051, 1, 0x80000, 0, Handling::Plain},
    {0x3D0003C2, 1, 0x2000000, 0, Handling::Plain},
    {0x3D0003C1, 1, 0x1000000, 0, Handling::Plain},
    {0x3D00050C, 2, 0x2, 0, Handling::Plain},
    {0x3D0003C3, 1, 0x20000000, 0, Handling::Plain},
    {0x3D000052, 1, 0x40, 1, Handling::Plain},
    {0x3D000053, 1, 0x1000, 1, Handling::Plain},
    {0x3D000054, 1, 0x1, 1, Handling::Plain},
    {0x3D000055, 1, 0x2000, 1, Handling::CleanInterval},
    {0x3D000057, 1, 0x800, 1, Handling::Plain},
    {0x3D000058, 1, 0x100000, 0, Handling::MountCache},
    {0x3D000506, 1, 0x80000000, 0, Handling::Plain},
    {0x3D00050A, 2, 0x8, 0, Handling::Plain},
    {0x3D0003C4, 1, 0x40000000, 0, Handling::ReadRetry},
    {0x3D000509, 2, 0x4, 2, Handling::WhenClear},
    {0x3D00050B, 2, 0x10, 2, Handling::Plain},
    {0x3D000508, 1, 0x8000000, 2, Handling::Plain},
    {0x3D00052E, 2, 0x20, 0, Handling::Plain},
    {0x3D000616, 2, 0x80, 0, Handling::Plain},
    {0x3D000617, 2, 0x100, 0, Handling::Plain},
};

// Both periods below (the retention of stand-alone media, the mount cache)
// read in hours or days: the catalogue's "Hours" (0x3D000210) and "Days"
// (0x3D000212).  0x3D000211, which the retention once took for its hours
// and the mount cache for its days, is the jobs-in-copies caption
// "Estimated Time to Copy (Hours)" here and would read wrongly in the
// sentence; the hours unit of both is 0x3D000210 on purpose.
constexpr uint32_t kHoursUnit = 0x3D000210;
constexpr uint32_t kDaysUnit = 0x3D000212;

}  // namespace

bool genReportsDriveNLibrary::addLibAttribute(const TapeRow& r, htmlMarkup& list) {
    const bool text = isReportText();
    const bool special = r.o_libType == 4 || r.o_libType == 5;
    list = text ? htmlMarkup() : underlined(0x3D00003B);
    auto item = [&](uint32_t id, std::initializer_list<std::string> args) {
        list.appendRaw("<LI>", "#").appendText(locTextArgs(id, args));
    };
    for (const LibAttr& a : libAttr) {
        // The word widened with its sign: mask 0x80000000 tests bit 31.
        const int64_t w = a.word == 1 ? static_cast<int64_t>(r.o_attribute)
                          : a.word == 2 ? static_cast<int64_t>(r.o_extendedAttributes)
                                        : 0;
        const bool set = (static_cast<uint64_t>(w) & a.mask) != 0;
        const bool allowed = a.condition == 0 || (a.condition == 1 && !special) || (a.condition == 2 && special);
        const uint32_t id = static_cast<uint32_t>(a.captionId);
        switch (a.handling) {
        case Handling::Plain:
            if (allowed && set) item(id, {});
            break;
        case Handling::UseWithinDays:
            if (!set) break;
            item(id, {});
            if (r.o_UseWithinDaysInSec > 0)
                list.appendText(locTextArgs(0x3D000045, {std::to_string(r.o_UseWithinDaysInSec / 86400)}));
            break;
        case Handling::Retention: {
            if (!special || !set) break;
            const long long v = r.o_StdAlnMedRetentionTime;
            const bool days = v % 86400 == 0;
            long long n = days ? v / 86400 : v / 3600;
            if (n < 1) n = 0;
            item(id, {std::to_string(n), locText(days ? kDaysUnit : kHoursUnit)});
            break;
        }
        case Handling::MediaScan:
            if (special) {
                if (set) item(0x3D00050D, {});
                break;
            }
            if (set) item(id, {});
            if (r.o_VMSDirection > 0)
                item(0x3D00004C,
                     {std::to_string(r.o_StartVMS), locText(r.o_VMSDirection == 1 ? 0x3D000213 : 0x3D000214)});
            break;
        case Handling::CleanInterval:
            if (allowed && set) item(id, {});
            if (!special && r.o_DriveCleanInterval > 0)
                item(0x3D000056, {std::to_string(r.o_DriveCleanInterval / 86400)});
            break;
        case Handling::MountCache: {
            if (!set) break;
            // The stored period is in minutes.
            const long long v = r.o_cacheMountPeriodInSec;
            const bool days = v % 1440 == 0;
            long long n = days ? v / 1440 : v / 60;
            if (n < 1) n = 0;
            item(special ? 0x3D000059 : id, {std::to_string(n), locText(days ? kDaysUnit : kHoursUnit)});
            break;
        }
        case Handling::ReadRetry:
            if (set)
                item(id, {std::to_string(r.o_readRetryAttempts), std::to_string(r.o_readretryIntervalInSec / 60)});
            break;
        case Handling::WhenClear:
            if (!set) item(id, {});
            break;
        }
    }
    if (r.o_configParams[0] != '\0') {
        // The behaviours the library's configuration string turns on, then
        // its drive test interval.
        YVMCConfig config;
        config.SetConfigParm(YVMCConfig::kConfigurationString, r.o_configParams);
        const struct {
            void (YVMCConfig::*query)(bool&) const;
            uint32_t captionId;
        } queries[] = {{&YVMCConfig::CfgStr_IsPrevIES, 0x3D000618},
                       {&YVMCConfig::CfgStr_IsPeriodicMBCheck, 0x3D000619},
                       {&YVMCConfig::CfgStr_IsDisableAutoImport, 0x3D00061A},
                       {&YVMCConfig::CfgStr_IsOpenMB, 0x3D00061B}};
        for (const auto& q : queries) {
            bool yes = false;
            (config.*q.query)(yes);
            if (yes) item(q.captionId, {});
        }
        if (r.o_TURIntervalInSec >= 0) item(0x3D00061C, {std::to_string(r.o_TURIntervalInSec)});
    }
    return !list.empty();
}
