// Coordinates of the report option fields.
//
// The job's report options are platform messages (resources/messages/
// TMMsg.msg and YvEntities.msg describe them).  Every field that the report
// road reads has a named constant here, so code reads
//     common.getInt(RptCommon::reportTemplateType)
//     common.getObject(RptCommon::outputOptions).getString(RptOutput::styleSheet)
// instead of bare numbers.  A constant holds the field's index, tag, the key
// of the holding class, the field key and, for a message or list field, the
// group and id of the contained message.
//
// The chain down to the common options:
//     TMMsg::JobOption      RptJobOpt::reportJobOption
//     report job options    RptReportJob::reportOption
//     TMMsg::ReportOption   RptOption::commonOpt
//     TMMsg::RptCommonOptions
#pragma once

#include "CNMessageBase.h"

// Class keys of the holders.
namespace RptClassKey {
// A key names the class of message that holds a field, not the field itself, and rows of the table
// below quote it by name in their fifth column. The values are plain numbers, so a row that quotes
// the wrong holder still compiles; the holder has to be matched by hand to the message the field
// is read from. No two keys here are equal, and a new one must keep it so.
constexpr unsigned long JobOption = 213692018;
// Quoted by one row, RptJobCommon::description, a plain text field position (5, 5) with no
// contained message.
constexpr unsigned long JobCommonOption = 214931040;
// The middle link of the chain to the common options: index 3 of the job option gives the report
// job options, index 2 of this class gives the report option, and index 1 of that gives the common
// options. Each step needs the message that the step before it returned.
constexpr unsigned long ReportJobOption = 207431812;
// Index and tag are equal in each row of this holder, which is not so for others. subclientList
// and logMonitoringList both contain message (18, 46), so the type of what comes back does not
// tell them apart; their index (13 and 44) and field key do.
constexpr unsigned long ReportOption = 213346025;
// Index and tag agree up to emailType (5, 5) and part from locale (7, 10) on. Tags do not even
// rise with the index: clientOwners is (23, 60) and fileNameTemplate, the next index, is (24, 36).
// Neither number can be worked out from the other, so a new row needs both from the message
// description.
constexpr unsigned long RptCommonOptions = 207233021;
// credentialsGiven and userName have the same field keys (16281158 and 1768694) as networkShare
// and userName of RptSaveToLocation, so the class key is what keeps the two holders' fields apart.
// Tags are out of order here too: compress is (10, 22) and labelOnly (11, 19).
constexpr unsigned long RptOutputOptions = 205520206;
// Two rows of this holder are contained messages, client (18, 4) and ftpDetails (12, 516), and are
// fetched as objects; the others end in 0, 0 and are read as plain values.
constexpr unsigned long RptSaveToLocation = 217208398;
// credentials is a contained message (12, 5001) while url is a plain value beside it, so the user
// name and password lie one level deeper than the address.
constexpr unsigned long RptFtpDetails = 399000101;
// The userName row here has field key 16770221, not the 1768694 that RptOutput and RptSaveTo
// share, so constants with the same short name cannot stand in for one another.
constexpr unsigned long RptFtpCredentials = 399000102;
// clientList contains message (18, 4), the same pair as RptSaveTo::client, and clientGroupList
// contains (18, 28); allClients is a plain value next to them.
constexpr unsigned long RptEntitySelection = 217969849;
// Index and tag agree up to description (7, 7), then jump to (8, 11) and (9, 12). singleJob
// contains message (12, 346), the same type as the two size filters of RptJobFilter.
constexpr unsigned long RptJobSelectionOptions = 216706975;
// sizeFilter1 and sizeFilter2 contain the same message type (12, 346) and differ in index, tag and
// field key alone. Swapping them compiles and yields a message of the expected shape with the
// other filter's content.
constexpr unsigned long RptJobFilter = 209720608;
// Both rows, enabled and value, are plain values numbered from 1; index 0 has no constant here,
// unlike in the entity classes below.
constexpr unsigned long RptValueFilter = 201960749;
// The groupBy field key 8215350 recurs in six holders, but its index does not: 3 here and in
// RptJobSel, 2 in RptSchedule, 14 in RptMedia, 4 in RptMediaMove and 1 in RptCopyJobs. The groupBy
// constant must therefore come from the namespace of the message at hand.
constexpr unsigned long RptJobEventOptions = 214955620;
// The rows have index 1 and 3. Gaps like this are normal in the table, so an index must not be
// taken from a row's place in the list.
constexpr unsigned long RptAuditTrailOptions = 215485520;
constexpr unsigned long RptScheduleOptions = 205752766;
constexpr unsigned long RptMediaOptions = 205500574;
constexpr unsigned long RptMediaMovementOptions = 202753436;
constexpr unsigned long RptCopyJobsOptions = 202680463;
constexpr unsigned long RptScratchPoolOptions = 207009408;
// The tags run against the indexes: singleSubclient is (4, 40), text (9, 27) and subclientId (16,
// 6). The jobId row shares field key 633272 with RptJobSel::singleJob, yet it is a plain value and
// the other a contained message, so a field key alone does not settle a field's type.
constexpr unsigned long RptFileAnalyticsSelection = 206403237;
// Index and tag differ in both rows, (3, 9) and (4, 13).
constexpr unsigned long RptWebConsoleOptions = 217156637;
// Fields of this class are numbered from 0, as in the entity classes that follow, so index 0 and
// tag 0 are real positions and cannot serve as a mark for "no field".
constexpr unsigned long EntityFlags = 308983876;
// clientId has the same field key (2438726) as RptGeneric::clientId, but stands at (0, 0) here and
// at (17, 47) there.
constexpr unsigned long ClientEntity = 305124270;
// The name stands at index 2 here, not at index 1 as the name of a client does.
constexpr unsigned long ClientGroupEntity = 314434135;
// The userId field key 2829894 also belongs to RptCommon::userId, which stands at (8, 11) in the
// common options and at (0, 0) here. EmailUsers, EmailExternalUsers and excludedUsers share one
// contained type, (18, 15).
constexpr unsigned long UserEntity = 310399918;
// EmailUserGroups and EmailExternalUserGroups share one contained type, (18, 16), and differ by
// index, tag and field key.
constexpr unsigned long UserGroupEntity = 314401367;
// Index and tag drift furthest apart in this class, from (5, 11) for subclientId to (97, 235) for
// secondName. Its flags row contains message group 18, id 0: an id of 0 can belong to a real
// message, so a test for a plain field has to look at the group as well.
constexpr unsigned long GenericEntity = 311168122;
// The start stands at (1, 1) but the end at (3, 6), so the tag of toTime does not follow from that
// of fromTime.
constexpr unsigned long YVTimeRange = 308844349;
// localeId and localeName have equal index and tag, while localeCode is (2, 23).
constexpr unsigned long LocaleEntity = 303204093;
}  // namespace RptClassKey

// X(namespace, name, index, tag, holder class key, field key, group, id)
#define RPT_OPTION_FIELDS(X)                                                                            \
    X(RptJobOpt, reportJobOption, 3, 3, RptClassKey::JobOption, 4939791, 12, 375)                       \
    X(RptJobOpt, commonOption, 4, 4, RptClassKey::JobOption, 9951403, 12, 17)                           \
    X(RptJobCommon, description, 5, 5, RptClassKey::JobCommonOption, 4573183, 0, 0)                     \
    X(RptReportJob, reportOption, 2, 2, RptClassKey::ReportJobOption, 15471305, 12, 191)                \
    X(RptOption, commonOpt, 1, 1, RptClassKey::ReportOption, 7356616, 12, 53)                           \
    X(RptOption, entitySelection, 2, 2, RptClassKey::ReportOption, 5326063, 12, 128)                    \
    X(RptOption, subclientList, 13, 13, RptClassKey::ReportOption, 1212577, 18, 46)                     \
    X(RptOption, timeRange, 16, 16, RptClassKey::ReportOption, 6196997, 18, 49)                         \
    X(RptOption, jobEventOptions, 19, 19, RptClassKey::ReportOption, 7662670, 12, 221)                  \
    X(RptOption, auditTrailOptions, 20, 20, RptClassKey::ReportOption, 7911258, 12, 67)                 \
    X(RptOption, scheduleOptions, 22, 22, RptClassKey::ReportOption, 647112, 12, 350)                   \
    X(RptOption, jobSelectionOptions, 23, 23, RptClassKey::ReportOption, 7889853, 12, 255)              \
    X(RptOption, mediaOptions, 26, 26, RptClassKey::ReportOption, 3517062, 12, 190)                     \
    X(RptOption, mediaMovementOptions, 29, 29, RptClassKey::ReportOption, 806571, 12, 95)               \
    X(RptOption, fileAnalyticsSelection, 33, 33, RptClassKey::ReportOption, 11925839, 12, 153)          \
    X(RptOption, failedItemsOnly, 37, 37, RptClassKey::ReportOption, 6452398, 0, 0)                     \
    X(RptOption, failedItemsStatus, 38, 38, RptClassKey::ReportOption, 11325777, 0, 0)                  \
    X(RptOption, logMonitoringList, 44, 44, RptClassKey::ReportOption, 3355064, 18, 46)                 \
    X(RptOption, webConsoleOptions, 45, 45, RptClassKey::ReportOption, 16770201, 12, 253)               \
    X(RptCommon, reportType, 1, 1, RptClassKey::RptCommonOptions, 2006670, 0, 0)                        \
    X(RptCommon, outputOptions, 3, 3, RptClassKey::RptCommonOptions, 12941400, 12, 328)                 \
    X(RptCommon, saveToLocation, 4, 4, RptClassKey::RptCommonOptions, 10548066, 12, 239)                \
    X(RptCommon, emailType, 5, 5, RptClassKey::RptCommonOptions, 6496502, 0, 0)                         \
    X(RptCommon, locale, 7, 10, RptClassKey::RptCommonOptions, 9834074, 18, 53)                         \
    X(RptCommon, userId, 8, 11, RptClassKey::RptCommonOptions, 2829894, 0, 0)                           \
    X(RptCommon, localReport, 9, 12, RptClassKey::RptCommonOptions, 3414671, 0, 0)                      \
    X(RptCommon, EmailUsers, 10, 13, RptClassKey::RptCommonOptions, 799692, 18, 15)                     \
    X(RptCommon, EmailExternalUsers, 11, 14, RptClassKey::RptCommonOptions, 9274049, 18, 15)            \
    X(RptCommon, EmailUserGroups, 12, 15, RptClassKey::RptCommonOptions, 1950267, 18, 16)               \
    X(RptCommon, EmailAddresses, 13, 16, RptClassKey::RptCommonOptions, 2810040, 0, 0)                  \
    X(RptCommon, EmailExternalUserGroups, 15, 18, RptClassKey::RptCommonOptions, 5276774, 18, 16)       \
    X(RptCommon, uploadProtocol, 16, 19, RptClassKey::RptCommonOptions, 10061298, 0, 0)                 \
    X(RptCommon, reportTemplateType, 18, 24, RptClassKey::RptCommonOptions, 11632168, 0, 0)             \
    X(RptCommon, dateTimeMode, 19, 25, RptClassKey::RptCommonOptions, 16770251, 0, 0)                   \
    X(RptCommon, datePattern, 20, 26, RptClassKey::RptCommonOptions, 16770252, 0, 0)                    \
    X(RptCommon, timePattern, 21, 30, RptClassKey::RptCommonOptions, 16770253, 0, 0)                    \
    X(RptCommon, summaryOnly, 22, 34, RptClassKey::RptCommonOptions, 16770254, 0, 0)                    \
    X(RptCommon, clientOwners, 23, 60, RptClassKey::RptCommonOptions, 15794123, 0, 0)                   \
    X(RptCommon, fileNameTemplate, 24, 36, RptClassKey::RptCommonOptions, 10656240, 0, 0)               \
    X(RptCommon, excludedUsers, 26, 41, RptClassKey::RptCommonOptions, 16628022, 18, 15)                \
    X(RptCommon, endUserSecurity, 27, 42, RptClassKey::RptCommonOptions, 10762406, 0, 0)                \
    X(RptOutput, styleSheet, 1, 1, RptClassKey::RptOutputOptions, 13458905, 0, 0)                       \
    X(RptOutput, credentialsGiven, 2, 2, RptClassKey::RptOutputOptions, 16281158, 0, 0)                 \
    X(RptOutput, userName, 3, 6, RptClassKey::RptOutputOptions, 1768694, 0, 0)                          \
    X(RptOutput, password, 4, 10, RptClassKey::RptOutputOptions, 9026203, 0, 0)                         \
    X(RptOutput, delimiter, 5, 11, RptClassKey::RptOutputOptions, 7586650, 0, 0)                        \
    X(RptOutput, ironMountainCustomerId, 6, 15, RptClassKey::RptOutputOptions, 11578192, 0, 0)          \
    X(RptOutput, format, 9, 21, RptClassKey::RptOutputOptions, 1225691, 0, 0)                           \
    X(RptOutput, compress, 10, 22, RptClassKey::RptOutputOptions, 6661195, 0, 0)                        \
    X(RptOutput, labelOnly, 11, 19, RptClassKey::RptOutputOptions, 3775516, 0, 0)                       \
    X(RptSaveTo, networkShare, 1, 1, RptClassKey::RptSaveToLocation, 16281158, 0, 0)                    \
    X(RptSaveTo, destination, 2, 2, RptClassKey::RptSaveToLocation, 15438202, 0, 0)                     \
    X(RptSaveTo, userName, 3, 6, RptClassKey::RptSaveToLocation, 1768694, 0, 0)                         \
    X(RptSaveTo, client, 5, 11, RptClassKey::RptSaveToLocation, 4927737, 18, 4)                         \
    X(RptSaveTo, uploadFolder, 6, 12, RptClassKey::RptSaveToLocation, 9488088, 0, 0)                    \
    X(RptSaveTo, compressForUpload, 7, 16, RptClassKey::RptSaveToLocation, 7992289, 0, 0)               \
    X(RptSaveTo, ftpDetails, 8, 17, RptClassKey::RptSaveToLocation, 14322304, 12, 516)                  \
    X(RptFtp, credentials, 1, 1, RptClassKey::RptFtpDetails, 16770211, 12, 5001)                        \
    X(RptFtp, url, 2, 2, RptClassKey::RptFtpDetails, 16770212, 0, 0)                                    \
    X(RptFtpCred, userName, 1, 1, RptClassKey::RptFtpCredentials, 16770221, 0, 0)                       \
    X(RptFtpCred, password, 2, 5, RptClassKey::RptFtpCredentials, 16770222, 0, 0)                       \
    X(RptLocale, localeId, 0, 0, RptClassKey::LocaleEntity, 4974869, 0, 0)                              \
    X(RptLocale, localeName, 1, 1, RptClassKey::LocaleEntity, 16770161, 0, 0)                           \
    X(RptLocale, localeCode, 2, 23, RptClassKey::LocaleEntity, 2330834, 0, 0)                           \
    X(RptUser, userId, 0, 0, RptClassKey::UserEntity, 2829894, 0, 0)                                    \
    X(RptUserGroup, userGroupId, 0, 0, RptClassKey::UserGroupEntity, 8338863, 0, 0)                     \
    X(RptClient, clientId, 0, 0, RptClassKey::ClientEntity, 2438726, 0, 0)                              \
    X(RptClient, clientName, 1, 1, RptClassKey::ClientEntity, 16770101, 0, 0)                           \
    X(RptClientGroup, clientGroupId, 0, 0, RptClassKey::ClientGroupEntity, 9057711, 0, 0)               \
    X(RptClientGroup, clientGroupName, 2, 2, RptClassKey::ClientGroupEntity, 16770131, 0, 0)            \
    X(RptEntitySel, allClients, 1, 1, RptClassKey::RptEntitySelection, 1280985, 0, 0)                   \
    X(RptEntitySel, clientList, 2, 2, RptClassKey::RptEntitySelection, 11680521, 18, 4)                 \
    X(RptEntitySel, clientGroupList, 3, 3, RptClassKey::RptEntitySelection, 13960242, 18, 28)           \
    X(RptTimeRange, kind, 0, 0, RptClassKey::YVTimeRange, 3575610, 0, 0)                                \
    X(RptTimeRange, fromTime, 1, 1, RptClassKey::YVTimeRange, 13629847, 0, 0)                           \
    X(RptTimeRange, toTime, 3, 6, RptClassKey::YVTimeRange, 3547112, 0, 0)                              \
    X(RptTimeRange, timeZoneId, 6, 12, RptClassKey::YVTimeRange, 12844820, 0, 0)                        \
    X(RptEntityFlags, allMark, 0, 0, RptClassKey::EntityFlags, 13194408, 0, 0)                          \
    X(RptEntityFlags, exclude, 1, 1, RptClassKey::EntityFlags, 4251098, 0, 0)                           \
    X(RptGeneric, entityType, 0, 0, RptClassKey::GenericEntity, 12041062, 0, 0)                         \
    X(RptGeneric, subclientId, 5, 11, RptClassKey::GenericEntity, 10794118, 0, 0)                       \
    X(RptGeneric, subclientName, 6, 12, RptClassKey::GenericEntity, 16770141, 0, 0)                     \
    X(RptGeneric, backupsetId, 8, 20, RptClassKey::GenericEntity, 13699227, 0, 0)                       \
    X(RptGeneric, backupsetName, 9, 21, RptClassKey::GenericEntity, 16770142, 0, 0)                     \
    X(RptGeneric, instanceId, 11, 29, RptClassKey::GenericEntity, 12831888, 0, 0)                       \
    X(RptGeneric, instanceName, 12, 30, RptClassKey::GenericEntity, 16770143, 0, 0)                     \
    X(RptGeneric, applicationId, 14, 38, RptClassKey::GenericEntity, 12057227, 0, 0)                    \
    X(RptGeneric, appName, 15, 39, RptClassKey::GenericEntity, 16770144, 0, 0)                          \
    X(RptGeneric, clientId, 17, 47, RptClassKey::GenericEntity, 2438726, 0, 0)                          \
    X(RptGeneric, clientName, 18, 48, RptClassKey::GenericEntity, 16770145, 0, 0)                       \
    X(RptGeneric, flags, 22, 64, RptClassKey::GenericEntity, 13627015, 18, 0)                           \
    X(RptGeneric, clientGroupId, 25, 73, RptClassKey::GenericEntity, 16770146, 0, 0)                    \
    X(RptGeneric, clientGroupName, 27, 75, RptClassKey::GenericEntity, 16770147, 0, 0)                  \
    X(RptGeneric, storagePolicyCopyId, 37, 100, RptClassKey::GenericEntity, 16770148, 0, 0)             \
    X(RptGeneric, storagePolicyCopyName, 38, 101, RptClassKey::GenericEntity, 16770149, 0, 0)           \
    X(RptGeneric, storagePolicyId, 39, 105, RptClassKey::GenericEntity, 16770150, 0, 0)                 \
    X(RptGeneric, storagePolicyName, 40, 106, RptClassKey::GenericEntity, 16770151, 0, 0)               \
    X(RptGeneric, policyName, 89, 215, RptClassKey::GenericEntity, 16296669, 0, 0)                      \
    X(RptGeneric, secondName, 97, 235, RptClassKey::GenericEntity, 11667082, 0, 0)                      \
    X(RptJobSel, jobFilter, 1, 1, RptClassKey::RptJobSelectionOptions, 476193, 12, 351)                 \
    X(RptJobSel, columns, 2, 2, RptClassKey::RptJobSelectionOptions, 14277373, 12, 212)                 \
    X(RptJobSel, groupBy, 3, 3, RptClassKey::RptJobSelectionOptions, 8215350, 0, 0)                     \
    X(RptJobSel, singleJob, 4, 4, RptClassKey::RptJobSelectionOptions, 633272, 12, 346)                 \
    X(RptJobSel, subclientLevel, 5, 5, RptClassKey::RptJobSelectionOptions, 15058275, 0, 0)             \
    X(RptJobSel, descriptionSwitch, 6, 6, RptClassKey::RptJobSelectionOptions, 181541, 0, 0)            \
    X(RptJobSel, description, 7, 7, RptClassKey::RptJobSelectionOptions, 5457105, 0, 0)                 \
    X(RptJobSel, jobReferenceFlag, 8, 11, RptClassKey::RptJobSelectionOptions, 10268693, 0, 0)          \
    X(RptJobSel, jobReference, 9, 12, RptClassKey::RptJobSelectionOptions, 12053727, 0, 0)              \
    X(RptJobFilt, jobStates, 2, 2, RptClassKey::RptJobFilter, 5101071, 12, 11)                          \
    X(RptJobFilt, sizeUnit, 3, 3, RptClassKey::RptJobFilter, 8144165, 0, 0)                             \
    X(RptJobFilt, sizeFilter1, 5, 5, RptClassKey::RptJobFilter, 16042738, 12, 346)                      \
    X(RptJobFilt, sizeFilter2, 6, 6, RptClassKey::RptJobFilter, 2265678, 12, 346)                       \
    X(RptJobFilt, jobKinds, 7, 7, RptClassKey::RptJobFilter, 8921976, 12, 313)                          \
    X(RptJobFilt, option11, 11, 11, RptClassKey::RptJobFilter, 11068594, 0, 0)                          \
    X(RptValue, enabled, 1, 1, RptClassKey::RptValueFilter, 389787, 0, 0)                               \
    X(RptValue, value, 2, 2, RptClassKey::RptValueFilter, 11309425, 0, 0)                               \
    X(RptJobEvent, jobIdOption, 1, 1, RptClassKey::RptJobEventOptions, 4636024, 0, 0)                   \
    X(RptJobEvent, groupBy, 3, 3, RptClassKey::RptJobEventOptions, 8215350, 0, 0)                       \
    X(RptJobEvent, logMonitoring, 4, 4, RptClassKey::RptJobEventOptions, 8839884, 12, 378)              \
    X(RptAudit, playbackLevel, 1, 1, RptClassKey::RptAuditTrailOptions, 9932297, 0, 0)                  \
    X(RptAudit, searchText, 3, 3, RptClassKey::RptAuditTrailOptions, 2872281, 0, 0)                     \
    X(RptSchedule, taskOptions, 1, 1, RptClassKey::RptScheduleOptions, 9468814, 12, 297)                \
    X(RptSchedule, groupBy, 2, 2, RptClassKey::RptScheduleOptions, 8215350, 0, 0)                       \
    X(RptMedia, option1, 1, 1, RptClassKey::RptMediaOptions, 14585378, 0, 0)                            \
    X(RptMedia, groupBy, 14, 14, RptClassKey::RptMediaOptions, 8215350, 0, 0)                           \
    X(RptMediaMove, trackingMode, 1, 1, RptClassKey::RptMediaMovementOptions, 10328069, 0, 0)           \
    X(RptMediaMove, groupBy, 4, 4, RptClassKey::RptMediaMovementOptions, 8215350, 0, 0)                 \
    X(RptMediaMove, trackingExtra, 5, 5, RptClassKey::RptMediaMovementOptions, 15904560, 0, 0)          \
    X(RptCopyJobs, groupBy, 1, 1, RptClassKey::RptCopyJobsOptions, 8215350, 0, 0)                       \
    X(RptCopyJobs, option2, 2, 2, RptClassKey::RptCopyJobsOptions, 5490716, 0, 0)                       \
    X(RptScratch, selectionMode, 1, 1, RptClassKey::RptScratchPoolOptions, 4080104, 0, 0)               \
    X(RptScratch, count, 2, 2, RptClassKey::RptScratchPoolOptions, 6539562, 0, 0)                       \
    X(RptScratch, option4, 4, 4, RptClassKey::RptScratchPoolOptions, 3262362, 0, 0)                     \
    X(RptFileAnalytics, jobId, 1, 1, RptClassKey::RptFileAnalyticsSelection, 633272, 0, 0)              \
    X(RptFileAnalytics, client, 2, 2, RptClassKey::RptFileAnalyticsSelection, 15937921, 0, 0)           \
    X(RptFileAnalytics, singleSubclient, 4, 40, RptClassKey::RptFileAnalyticsSelection, 14483979, 0, 0) \
    X(RptFileAnalytics, showBackupset, 5, 41, RptClassKey::RptFileAnalyticsSelection, 13164352, 0, 0)   \
    X(RptFileAnalytics, showAgent, 6, 42, RptClassKey::RptFileAnalyticsSelection, 7105248, 0, 0)        \
    X(RptFileAnalytics, showInstance, 7, 43, RptClassKey::RptFileAnalyticsSelection, 1479829, 0, 0)     \
    X(RptFileAnalytics, showClient, 8, 44, RptClassKey::RptFileAnalyticsSelection, 1242059, 0, 0)       \
    X(RptFileAnalytics, text, 9, 27, RptClassKey::RptFileAnalyticsSelection, 11840822, 0, 0)            \
    X(RptFileAnalytics, number, 13, 37, RptClassKey::RptFileAnalyticsSelection, 12065830, 0, 0)         \
    X(RptFileAnalytics, subclientIds, 14, 38, RptClassKey::RptFileAnalyticsSelection, 4490979, 0, 0)    \
    X(RptFileAnalytics, subclientId, 16, 6, RptClassKey::RptFileAnalyticsSelection, 10794118, 0, 0)     \
    X(RptWebConsole, webReportId, 3, 9, RptClassKey::RptWebConsoleOptions, 9167215, 0, 0)               \
    X(RptWebConsole, reportTitle, 4, 13, RptClassKey::RptWebConsoleOptions, 2262830, 0, 0)

// Reopens the namespace for each row, so rows of one namespace need not stand together, while two
// rows with the same namespace and name fail to compile as a redefinition. The braces fill
// CNFieldRef by position, so the order index, tag, class key, field key, group, id must match that
// type; they also refuse a number that does not fit its member.
#define RPT_OPTION_FIELD_CONST(ns, name, index, tag, classKey, fieldKey, group, id) \
    namespace ns {                                                                  \
    constexpr CNFieldRef name{index, tag, classKey, fieldKey, group, id};           \
    }
// The first row becomes namespace RptJobOpt { constexpr CNFieldRef reportJobOption{3, 3,
// RptClassKey::JobOption, 4939791, 12, 375}; }. The class keys must be declared above this line,
// and the check table below needs the constants made here. The row list itself stays defined, so
// one list feeds both uses.
RPT_OPTION_FIELDS(RPT_OPTION_FIELD_CONST)
#undef RPT_OPTION_FIELD_CONST

// Every constant above with its name ("RptCommon::userId"), for checks.
struct RptOptionFieldEntry {
    // Points to a string literal, which lives as long as the program and is not to be freed. The
    // namespace is part of the text because short names repeat: groupBy alone stands in six
    // namespaces.
    const char* name;
    // A copy of the constant itself rather than numbers typed again, so an entry cannot disagree
    // with the constant it names.
    CNFieldRef ref;
};

// # turns the row's arguments into text and the compiler joins adjacent literals, so RptCommon and
// userId give "RptCommon::userId", while ns::name in the same entry is the constant. The six
// number parameters are not used but must be listed, because each row passes eight arguments. The
// closing comma separates the entries, and C++ allows it after the last one.
#define RPT_OPTION_FIELD_ENTRY(ns, name, index, tag, classKey, fieldKey, group, id) {#ns "::" #name, ns::name},
// The array takes its size from the rows, so a row added to the list appears here without another
// edit. Entries keep the order of the list, which is sorted neither by name nor by key, so finding
// one means walking the array. inline lets several source files include the header and share one
// table.
inline constexpr RptOptionFieldEntry kRptOptionFieldTable[] = {RPT_OPTION_FIELDS(RPT_OPTION_FIELD_ENTRY)};
#undef RPT_OPTION_FIELD_ENTRY

// Numbered switch families (TMMsg::RptJobStateFilter states 1-10,
// RptColumnSwitches, RptConfigSummaryOptions, RptLicenseOptions and the
// like) are reached by index through the message's own description with
// CNFieldRefByIndex (CNMessageBase.h).
