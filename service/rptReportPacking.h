// Packing of multi-file reports into one 7-Zip archive, and the archive of
// the web-console report that is embedded in a mail body.
//
// Packing: the archive lies in the local report folder and is named after
// the report ("<Reports>/<base>.7z", base = the last component of the
// given name, or of the first file, up to its last "."), reduced to one safe
// file-name component.
//
// Embedding: the archive is unpacked into its own new folder; the archiver
// checks every entry name before anything is written (no absolute path, no
// "..", no link), so an archive cannot place a file outside that folder.
// Of the unpacked files, the last one ending in ".html" is the body and the
// ones ending in ".png" (exact case) are the inline images, each with its
// Base64 text.  An image file that cannot be read is skipped.
#pragma once

#include <string>
#include <vector>

namespace rptpack {

// The archive base name for compressReport: see above; "" when none can be
// formed.
std::string archiveBaseName(const std::string& name, const std::vector<std::string>& files);

// Packs files into "<reportsDir>/<base>.7z" (replacing an older archive of
// that name).  On success archivePath is that path.  Logs under source.
bool packFiles(const std::vector<std::string>& files, const std::string& name, const std::string& reportsDir,
               const std::string& homeDir, std::string& archivePath, const char* source);

// Base64 (RFC 4648, "=" padding).
std::string base64(const std::string& bytes);
// The Base64 text of a file's bytes; false (text empty) when the file cannot
// be opened or read.
bool base64OfFile(const std::string& path, std::string& text);

// Unpacks archive into folder (created, mode 0700; it must not exist yet;
// removed again when the extraction fails) and removes the archive.  files gets the unpacked regular files, sorted.
// False with the reason in why.
bool extractArchive(const std::string& archive, const std::string& folder, const std::string& homeDir,
                    std::vector<std::string>& files, std::string& why);

struct Embedded {
    std::string htmlPath;
    std::vector<std::string> images;     // paths of the inline images
    std::vector<std::string> imageData;  // Base64 of each, same positions
    std::vector<std::string> skipped;    // images that could not be read
};
// Picks body and images out of the unpacked files (see above).
Embedded pickEmbedded(const std::vector<std::string>& files);

// Removes a folder made by extractArchive with everything in it (no link is
// followed).  False when something could not be removed.
bool removeTree(const std::string& folder);

}  // namespace rptpack
