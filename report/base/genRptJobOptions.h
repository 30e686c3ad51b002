// A job's stored options as the text of a report cell: the one road that
// the backup, restore, job and administrative histories take.
//
//   RptJobOptionsRequest req;
//   req.caller = "genReportsRestoreHistory::getOptionsList";
//   req.jobId = row.o_jobId;
//   req.html = !isReportText();
//   req.renderOptions.localeId = getLocaleId();
//   req.renderOptions.collapsible = option35On;
//   req.correct = [&](CNMessageBase& jobOption) { ... };   // optional
//   JobOptionsFilterer filterer(row.o_jobId, row.o_opType, row.o_appType);
//   req.filterer = &filterer;                                // optional
//   std::string text;
//   if (!genRptJobOptionsText(*this, req, text)) return nullptr;  // logged
//
// Contract of genRptJobOptionsText, in this order:
//   1. read: req.read when given, else TM_GetXMLJobOptions for req.jobId
//      through SprocWrapper with req.caller as the caller name.  A failure
//      logs req.readErrorLine as an error (with the database's text), is
//      recorded on the report as a lookup error of kind "job options" (the
//      first of a report is logged; the report is written to its end and
//      ends with 3) and answers false with text empty;
//   2. TMMsg::RegisterSubsystem(), unserialise into a TMMsg::JobOption
//      (12/262; req.messageGroup/messageId name another class); a document
//      that is empty or not of that class renders as nothing (true, text
//      empty);
//   3. req.correct(jobOption) when given (level corrections, removals);
//   4. req.filterer->filterXml(&jobOption) when given;
//   5. serialise, req.rewrite(xml) when given, then XmlTraverse with an
//      XmlReqReportHelper (only the fields marked as command parameters
//      stay);
//   6. when req.resolveEntityNames, EntityIdToNameConverter on the text; a
//      failure logs req.namesErrorLine, is recorded as a lookup error of
//      kind "entity names" and answers false; then the name of each client,
//      media agent, client group, library, storage policy or copy,
//      subclient, backup set, instance, agent type, user or user group that
//      the report's user may not see (genReportBase::userSeesNamed) becomes the
//      hidden-name text (a copy's with its kind, hiddenCopyText), as in the
//      rows;
//   7. logs "Summary API input : [%s]" at level 6 with the document
//      redacted (CNXmlForLog: no credential in the clear);
//   8. renders with YvXMLSummary into an HTMLRenderContext (req.html) or a
//      DefaultRenderContext over a string stream, logs
//      "getSummaryInfo() Output : [%s]" at level 8 and answers true with
//      the text (credentials already "****" in it).
// The text is HTML mark-up of the renderer with every value escaped, or
// plain text (lines ended by "\n") for a delimited-text field, which the
// writer quotes.
//
// genRptReadJobOption is steps 1 and 2 alone, for the XML forms that put
// the message itself into a report document: false (logged and recorded as
// in step 1) when the read failed; true otherwise, with jobOption a
// TMMsg::JobOption holding what the document gave (empty for none).
//
// genRptReadRedactedJobOption is genRptReadJobOption followed by the
// message serialised and read back from its redacted form (CNRedactXml),
// for a report document that is mailed or published: no credential
// travels with it.  readFailed as genRptReadJobOption's false;
// redactFailed when serialising or reading back failed (not logged: the
// caller says it); done with redacted the TMMsg::JobOption.
//
// Threading: the calls run on the report's thread (they record on the
// report object); nothing is shared between calls or between reports.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "YvXMLSummary.h"

class CNMessageBase;
class JobOptionsFilterer;
class genReportBase;

// The names of what the report's user may not see, in a document whose
// names the entity-name conversion filled in (an id attribute followed by
// its name attribute, step 6): each such name becomes the hidden-name text
// (a copy's with its kind, as in the rows), so that the options of a job the
// user may see never name what its rows hide.  User 0 changes nothing.
void genRptHideUnseenNames(genReportBase& report, const char* caller, std::string& xml);

struct RptJobOptionsRequest {
    // Caller name of the procedure wrapper and source of the log lines.
    const char* caller = "genReportBase::getOptionsList";
    int64_t jobId = 0;
    // HTML (true) or plain text (delimited-text formats).
    bool html = true;
    ContextFormatOpts renderOptions;
    // Corrections to the unserialised TMMsg::JobOption; optional.
    std::function<void(CNMessageBase& jobOption)> correct;
    // Applied after the corrections; optional.
    const JobOptionsFilterer* filterer = nullptr;
    // Rewrites the serialised job option before the walk (a machine GUID
    // replaced by its name through a procedure); optional.
    std::function<void(std::string& xml)> rewrite;
    bool resolveEntityNames = true;
    // A schedule's backup level (TMMsg::BackupOption) by its word, the one
    // the operation column of the schedule reports names it by
    // (genReportBase::getBkpType): "Incremental" for 2; a level without a
    // word stays a number.
    bool backupLevelWords = false;
    // Replaces the TM_GetXMLJobOptions read (0 on success, error text in
    // *error); optional.
    std::function<int(std::string& xml, std::string* error)> read;
    std::string readErrorLine = "Error. Failed to get job Options  List";
    std::string namesErrorLine = "Error. Failed to get Schedule Policy List for capture";
    // The message class the document is read as (group, id): the job's
    // options by default; another stored message renders the same way (a
    // client's properties, App::GetClientPropertiesResponse 30/801).
    int messageGroup = 12;
    int messageId = 262;
};

bool genRptJobOptionsText(genReportBase& report, const RptJobOptionsRequest& request, std::string& text);

bool genRptReadJobOption(genReportBase& report, const char* caller, int64_t jobId, CNMessageBase& jobOption,
                         const std::string& readErrorLine = "Error. Failed to get job Options  List");

enum class RptRedactedJobOption { readFailed, redactFailed, done };

RptRedactedJobOption genRptReadRedactedJobOption(genReportBase& report, const char* caller, int64_t jobId,
                                                 CNMessageBase& redacted);
