/*
 * Keeps style sheets as files in one folder per locale and report kind, and answers requests to
 * list, read and replace them. initialize() works out the folder and fills m_folder, from which
 * the list, content and store-start handlers build their paths. An upload is a sequence over
 * shared members: onSetXSLFileStart opens m_storeFile, onSetXSLFileData appends blocks and counts
 * them in m_storeSize, and onSetXSLFileEnd closes it. A failed or oversized write goes through
 * discardStoreFile, which removes the file and has later blocks ignored until the next start.
 */
#include "EvReportXSL.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "EvDebug.h"
#include "EvReturnData.h"
#include "YVPlatformInfo.h"
#include "YvFileOpen.h"
#include "genRptXSL.h"

namespace {

const char* const kDefaultSheet = "sample1";
const char* const kExtension = "xsl";

// The size test must come first: the subtraction is unsigned and would wrap for a string shorter
// than the tail.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// lstat examines the entry itself, so a symbolic link counts as no regular file even when it
// points to one.
bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

EvReportXSL::EvReportXSL(uint64_t reportType, uint64_t localeId)
    : m_reportType(static_cast<uint32_t>(reportType)), m_localeId(static_cast<uint32_t>(localeId)) {}

EvReportXSL::~EvReportXSL() {
    if (m_storeFile) std::fclose(m_storeFile);
}

bool EvReportXSL::initialize() {
    // A filled m_folder doubles as the ready flag. It is set only after the folder was opened, so
    // a failed attempt is tried again on the next call.
    if (!m_folder.empty()) return true;
    EvDebug log;
    YVPI_PlatformBase platformBase;
    if (!platformBase.setFocus(YVPI_Focus::getFocus())) {
        log.error("EvReportXSL::initialize", "YVPI_PlatformBase::setFocus failed");
        return false;
    }
    std::string software = platformBase.getSoftwareDirectory();
    if (software.empty()) {
        log.error("EvReportXSL::initialize", "Failed to get Tavoly directory");
        return false;
    }
    const std::string reports = platform::joinPath(software, "Reports");
    // Locale 1033 with a report kind folder K gives "XSLs/1033/K"; without a kind the sheets lie
    // directly in "XSLs/1033".
    std::string relative = "XSLs/" + std::to_string(static_cast<int32_t>(m_localeId));
    std::string kind = GetXSLFolderByReportType(m_reportType);
    if (!kind.empty()) relative += "/" + kind;
    const std::string folder = platform::joinPath(reports, relative);
    // The store's folders below the report folder are made and opened
    // without following links: a link there would take the sheets elsewhere.
    platform::UniqueFd opened;
    if (creatDestDir(reports)) opened.reset(platform::openFolderBelow(reports, relative, true));
    if (!opened) {
        log.error("EvReportXSL::initialize", "Failed to create directory [%s]: last error = %ld", folder.c_str(),
                  static_cast<long>(errno));
        return false;
    }
    m_folder = folder;
    return true;
}

// errno is part of the result, because initialize() logs it after a failure: a path taken by
// something other than a folder is reported as ENOTDIR.
bool EvReportXSL::creatDestDir(const std::string& path) {
    if (path.empty()) return false;
    if (platform::makeFolders(path)) return true;
    // The path is there, but not as a folder.
    if (errno == EEXIST) errno = ENOTDIR;
    return false;
}

bool EvReportXSL::createDefaultXSLFile() {
    EvDebug log;
    // A kind without a default sheet gets no file (an empty sheet would be
    // listed and chosen).
    if (m_reportType != 7705 && m_reportType != 7767) {
        log.error("EvReportXSL::createDefaultXSLFile", "Style sheet for report [%ld] is not supported.",
                  static_cast<long>(m_reportType));
        return false;
    }
    genRptXSL generator(m_reportType, m_localeId);
    std::string path = platform::joinPath(m_folder, std::string(kDefaultSheet) + "." + kExtension);
    if (!generator.initialize(path)) {
        log.error("EvReportXSL::createDefaultXSLFile", "Failed to initialize genRptXSL object for [%s]", path.c_str());
        return false;
    }
    // The check above lets only 7705 and 7767 through, so the else branch means 7767.
    if (m_reportType == 7705)
        generator.writeEventSheet();
    else
        generator.writeMediaMovementSheet();
    // A sheet that could not be written whole is not left in the store.
    if (generator.finish()) return true;
    log.error("EvReportXSL::createDefaultXSLFile", "Writing the style sheet [%s] failed.", path.c_str());
    return false;
}

void EvReportXSL::onGetXSLFileList(int64_t requestId, const CJySocket& socket) {
    EvReturnData reply;
    reply.begin(7671, requestId, socket, true);
    if (!initialize()) {
        reply.end(0);
        return;
    }
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(m_folder.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            std::string name = entry->d_name;
            // More than four characters means that something stands before the extension: "a.xsl"
            // is listed, a file named just ".xsl" is not.
            if (name.size() > 4 && endsWith(name, ".xsl") && isRegularFile(platform::joinPath(m_folder, name)))
                names.push_back(name);
        }
        ::closedir(dir);
    }
    // readdir gives the entries in no defined order; sorting makes the reply repeatable.
    std::sort(names.begin(), names.end());
    if (names.empty()) {
        createDefaultXSLFile();
        names.push_back(std::string(kDefaultSheet) + "." + kExtension);
    }
    for (const auto& name : names) {
        std::string path = platform::joinPath(m_folder, name);
        reply.add(7778, path.data(), static_cast<uint32_t>(path.size()));
    }
    reply.end(0);
}

void EvReportXSL::onGetXSLFileContent(const std::string& name, int64_t requestId, const CJySocket& socket) {
    if (!initialize()) return;
    EvDebug log;
    std::string fileName = name;
    // The list reply hands out full paths; accept one that names this folder.
    const std::string prefix = m_folder + "/";
    // Only this folder's own prefix is cut off. A path to another folder keeps its slashes, which
    // isSafeName then refuses.
    if (fileName.size() > prefix.size() && fileName.compare(0, prefix.size(), prefix) == 0)
        fileName.erase(0, prefix.size());
    if (!isSafeName(fileName)) {
        log.error("EvReportXSL::onGetXSLFileContent", "Refused style-sheet name [%s].", name.c_str());
        return;
    }
    std::string path = platform::joinPath(m_folder, fileName);
    if (!isRegularFile(path)) {
        log.error("EvReportXSL::onGetXSLFileContent", "Style sheet [%s] is not a file in the store.", path.c_str());
        return;
    }
    viewFileContents(path.c_str(), socket, requestId, nullptr);
}

bool EvReportXSL::onSetXSLFileStart(const std::string& name) {
    if (!initialize()) return false;
    // A start while an upload is still open closes the earlier stream, so that only one file is
    // open at a time.
    if (m_storeFile) {
        std::fclose(m_storeFile);
        m_storeFile = nullptr;
    }
    m_storeRefused = false;
    m_storeSize = 0;
    EvDebug log;
    // The four extra characters are the ".xsl" added below, so the bare name may have at most 124
    // characters for the stored name to stay within 128.
    if (!isSafeName(name) || name.size() + 4 > kMaxNameLength) {
        log.error("EvReportXSL::onSetXSLFileStart", "Refused style-sheet name [%s].", name.c_str());
        return false;
    }
    m_storePath = platform::joinPath(m_folder, name + "." + kExtension);
    // Never write through a link planted in the store.
    m_storeFile = platform::fopenForWrite(m_storePath, platform::WriteOpen::Replace);
    return m_storeFile != nullptr;
}

void EvReportXSL::discardStoreFile(const char* reason) {
    EvDebug log;
    log.error("EvReportXSL::onSetXSLFileData", "Style sheet [%s] discarded: %s", m_storePath.c_str(), reason);
    // The stream is already null when onSetXSLFileEnd calls this after its own fclose; the path in
    // m_storePath still tells which file to remove.
    if (m_storeFile) std::fclose(m_storeFile);
    m_storeFile = nullptr;
    ::unlink(m_storePath.c_str());
    m_storeRefused = true;
}

void EvReportXSL::onSetXSLFileData(const void* data, uint32_t length) {
    if (!m_storeFile || m_storeRefused) return;
    // The limit itself is allowed: a sheet of exactly 4,194,304 bytes passes, one byte more
    // discards it. The sum is 64-bit, so a large length cannot wrap it.
    if (m_storeSize + length > kMaxSheetSize) {
        discardStoreFile("larger than the store allows");
        return;
    }
    size_t written = length ? std::fwrite(data, 1, length, m_storeFile) : 0;
    m_storeSize += written;
    if (written < length) {
        EvDebug log;
        log.debugLvl(6, "EvReportXSL::onSetXSLFileData", "fwrite wrote [%zd] while actual data size is [%ld]",
                     static_cast<ssize_t>(written), static_cast<long>(length));
        discardStoreFile("it could not be written whole");
    }
}

void EvReportXSL::onSetXSLFileEnd() {
    if (m_storeFile) {
        // The error flag has to be read before fclose ends the stream. fclose writes out what is
        // still buffered, so a full disk may show only there; both results count.
        const bool failed = std::ferror(m_storeFile) != 0;
        const bool closed = std::fclose(m_storeFile) == 0;
        m_storeFile = nullptr;
        if (!closed || failed) discardStoreFile("it could not be written whole");
    }
}
