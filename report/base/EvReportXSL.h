// Store of the XSL style sheets of the XML-with-style-sheet reports.
//
// One folder per locale and report kind:
//     <software directory>/Reports/XSLs/<locale id>/<GetXSLFolderByReportType>
// The request handler lists the sheets of one folder (writing the default
// sheet "sample1.xsl" first when the folder holds none), sends the contents
// of one sheet, and stores a sheet that arrives in blocks.
//
// Names given to the contents and store operations come from a requester:
// each must be one safe file-name component (letters, digits, blank, '_',
// '-' and '.', not starting with '.', at most kMaxNameLength characters);
// anything else is refused and logged.  A stored sheet is limited to
// kMaxSheetSize bytes; a larger one is discarded.  The caller checks that the
// requester has the right to read or change the store before calling.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

class CJySocket;

class EvReportXSL {
public:
    static constexpr size_t kMaxNameLength = 128;
    static constexpr uint64_t kMaxSheetSize = 4u << 20;

    EvReportXSL(uint64_t reportType, uint64_t localeId);
    ~EvReportXSL();
    EvReportXSL(const EvReportXSL&) = delete;
    EvReportXSL& operator=(const EvReportXSL&) = delete;

    // List reply 7671 with one item 7778 (the full path) per "*.xsl" file.
    void onGetXSLFileList(int64_t requestId, const CJySocket& socket);
    // The contents of the sheet name (a file name in the folder, or the full
    // path that the list reply gave) as the platform's file-viewing reply;
    // nothing is sent for a refused name or an unprepared folder.
    void onGetXSLFileContent(const std::string& name, int64_t requestId, const CJySocket& socket);
    // Opens "<name>.xsl" in the folder for writing; true when open.
    bool onSetXSLFileStart(const std::string& name);
    void onSetXSLFileData(const void* data, uint32_t length);
    void onSetXSLFileEnd();

    bool initialize();
    bool creatDestDir(const std::string& path);
    bool createDefaultXSLFile();

    const std::string& getFolder() const { return m_folder; }

    // True when name is one safe file-name component (see above).
    static bool isSafeName(const std::string& name);

private:
    void discardStoreFile(const char* reason);

    uint32_t m_reportType;
    uint32_t m_localeId;
    FILE* m_storeFile = nullptr;
    std::string m_storePath;
    uint64_t m_storeSize = 0;
    bool m_storeRefused = false;
    std::string m_folder;
};
