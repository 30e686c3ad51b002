// Statuses of a report run and of the job road around it.
//
// A report object returns one of the first four (or the file error); the job
// manager's road and the delivery steps add their own.  Every status that the
// job ends with has a pending-cause message (genReportBase::getGUIErrorId);
// the numbers are those that the job records and the console know, so they
// never change.  The values marked "mapped" have a message in the status map
// but no road of this system ends with them.
#pragma once

#include <cstdint>

enum genRepStatus : int32_t {
    // ---- the report object -----------------------------------------------
    GEN_REP_SUCCESS = 0,
    GEN_REP_FAILURE = 1,   // a failure inside the report (also a failed mail or packing)
    GEN_REP_NO_DATA = 2,   // nothing to show for the criteria; reported as success
    GEN_REP_DB_ERROR = 3,  // the management database could not be read

    // ---- folders and files of the report (job manager) ----------------------
    GEN_REP_FOLDER_ERROR = 17,      // the report folder (or a share's mount folder) cannot be created
    GEN_REP_FILE_ERROR = 18,        // the report file could not be made or written
    GEN_REP_NO_WEB_SERVER = 27,     // to be published, but no web server runs and no save-to location is set
    GEN_REP_PATHS_UNREADABLE = 28,  // the installation's folders cannot be read

    // ---- report preconditions ------------------------------------------------
    GEN_REP_NO_MEDIA_AGENT = 32,  // the domain has no media agent: the media reports stop

    // ---- copy to the save-to location (delivery) ------------------------------
    GEN_REP_COPY_TARGET_NAME = 35,   // the destination file name cannot be formed or is refused
    GEN_REP_COPY_NO_USER = 36,       // no user name for the network share
    GEN_REP_COPY_PASSWORD = 37,      // the share user's stored password cannot be decrypted
    GEN_REP_COPY_FAILED = 38,        // the report could not be copied to the destination
    GEN_REP_COPY_MOUNT_FAILED = 39,  // the network share could not be mounted
    GEN_REP_COPY_LOCAL_NAME = 40,    // the local report file cannot be found from the report URL
    GEN_REP_MAIL_EMBED_FAILED = 41,  // the report embedded in the mail could not be prepared
    GEN_REP_COPY_TARGET_WRITE = 42,  // the destination file could not be opened or written

    // ---- the job road (job manager) ------------------------------------------
    GEN_REP_TASK_NOT_LOADED = 47,     // the job's stored task could not be loaded
    GEN_REP_NO_REPORT_OBJECT = 49,    // no report class for the report type
    GEN_REP_OPTIONS_UNREADABLE = 50,  // the job's options could not be read
    GEN_REP_OPTIONS_INVALID = 51,     // the job's options could not be understood
    GEN_REP_UPLOAD_FAILED = 53,       // an FTP or SFTP upload failed
    GEN_REP_USER_DISABLED = 55,       // the schedule owner or the recipient user or group is deleted or disabled

    // ---- mapped, not set by any road --------------------------------------------
    GEN_REP_MAPPED_10 = 10,
    GEN_REP_MAPPED_15 = 15,
    GEN_REP_MAPPED_19 = 19,
    GEN_REP_MAPPED_25 = 25,
    GEN_REP_MAPPED_26 = 26,
    GEN_REP_MAPPED_43 = 43,
    GEN_REP_MAPPED_44 = 44,
    GEN_REP_MAPPED_45 = 45,
    GEN_REP_MAPPED_46 = 46,
    GEN_REP_MAPPED_48 = 48,
    GEN_REP_MAPPED_52 = 52,
    GEN_REP_MAPPED_54 = 54,
};

// Whether a run of a report that ends with `status` made its report: the
// report with its data (0), the page that says it holds none (2), or the
// report as far as the management database could be read (3: it is
// finished with what was read and says so by its status).  Every other
// status of a report or of the job road (a failure inside the report, a
// report that stopped before its data, a file or folder that could not be
// made, a disabled owner, options that could not be read) means that no
// report was made; what such a run wrote of its files is removed.  The
// statuses of the delivery steps (35 to 42, 53, and a failed mail) come
// after a report was made and are not asked about here.
constexpr bool rptReportMade(int status) {
    return status == GEN_REP_SUCCESS || status == GEN_REP_NO_DATA || status == GEN_REP_DB_ERROR;
}
