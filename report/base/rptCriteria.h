// Report criteria and selection: shared tables, small helpers and the seams
// through which the criteria code reaches the job's task and the platform's
// visibility switch.
//
// The report members themselves are declared in genReportBase.h (block
// "Report criteria and selection").
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "YvText.h"

class CNMessageBase;
class EvAdmTask;

namespace rptcrit {

// ---------------------------------------------------------------------------
// The job's administrative task
// ---------------------------------------------------------------------------
// The criteria section loads the report flag word from the bit options of
// set 3 of the job's task, and the criteria message reads the task's XML
// option text when the report option lacks its common options.  By default
// both come from the job's stored task (EvAdmTask); tests install readers of
// their own.
struct TaskOptionSource {
    std::function<bool(long jobId, uint64_t& bits)> bitOptions;    // false: none
    std::function<bool(long jobId, std::string& xml)> xmlOptions;  // false: unreadable
};
// Installs readers; an empty member restores that default.
void setTaskOptionSource(TaskOptionSource source);
bool taskBitOptions(long jobId, uint64_t& bits);
bool taskXmlOptions(long jobId, std::string& xml);

// The job's task as the job manager loaded it, for the job running on this
// thread: while the scope lives, the default readers ask that task for the
// job's options instead of loading the task again.  A task that is not
// loaded, another job or another thread loads it as before.
class JobTaskScope {
public:
    JobTaskScope(uint64_t jobId, EvAdmTask& task);
    ~JobTaskScope();
    JobTaskScope(const JobTaskScope&) = delete;
    JobTaskScope& operator=(const JobTaskScope&) = delete;

private:
    uint64_t m_previousJobId;
    EvAdmTask* m_previousTask;
};

// ---------------------------------------------------------------------------
// Visibility switch (the platform's EvVisibilityCheck::isHideEnabled)
// ---------------------------------------------------------------------------
// Whether hiding of invisible objects is on for a user.  Default: on for
// every user, so that the procedure decides.
void setHideEnabledCheck(std::function<bool(long localeId, long userId)> check);
bool isHideEnabled(long localeId, long userId);

// ---------------------------------------------------------------------------
// Agent-type mask tables
// ---------------------------------------------------------------------------
constexpr int kSupportedAppTypeCount = 100;
extern const int32_t supportedAppTypes[kSupportedAppTypeCount];

struct AppTypeMaskRow {
    uint32_t mask;       // 1: first mask word, 2: second; 0 ends the table
    uint32_t groupCode;  // 0, 100004, 100006 or 100007
    uint64_t bit;
};
constexpr int kAppTypeMaskRows = 91;  // 90 rows and the end row
extern const AppTypeMaskRow mapAppTypesForReports[kAppTypeMaskRows];
// The agent types of a group code, "4, 16, 70, 81" and the like; empty for 0.
const char* appTypeGroupText(uint32_t groupCode);

// Agent types with named instances (53 values).
bool hasNamedInstances(long appType);

// ---------------------------------------------------------------------------
// Text helpers
// ---------------------------------------------------------------------------
// Cuts text to at most maxBytes bytes without splitting a UTF-8 character
// (the platform's one cut).
using platform::utf8Cut;
// ", " before a piece when the value is not empty.
void appendListItem(std::string& value, const std::string& piece, const char* separator = ", ");
// Whether a message field is present and non-zero.
bool counts(const CNMessageBase& message, const char* field);
// Whether a choice made of flag bits takes every kind: all bits of the mask
// chosen, or none of them (the reports then take every kind as well), so
// that its criteria line reads the all value.
constexpr bool choosesEveryKind(uint64_t flags, uint64_t mask) { return (flags & mask) == mask || (flags & mask) == 0; }

// Period style of a report type for the time-period lines: 0-3, or -1 when
// the type has no time lines.
int periodStyle(long optionsReportType, int trackingMode);

// Whether a time range is relative: no from time, or kind 11-14.
bool isRelativeRange(const CNMessageBase& range);

}  // namespace rptcrit
