// Packing of multi-file reports and the embedded web-console archive.
#include <gtest/gtest.h>

#include "C7zip.h"
#include "EvReportMgr.h"
#include "report/delivery/RptTemplateMailOptions.h"
#include "LoopbackServers.h"
#include "TempInstallation.h"
#include "TestFiles.h"
#include "rptReportPacking.h"

namespace {

// A 7-Zip archive with the given entry names and contents, written with
// libarchive directly (so that it may hold names the packer never writes).
void writeArchive(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
    // Only name and contents are given, so the entry's third field, which would make it a link,
    // keeps its default.
    std::vector<testfiles::ArchiveEntry> files;
    for (const auto& e : entries) files.push_back({e.first, e.second});
    testfiles::writeFile(path, testfiles::sevenZipBytes(files));
}

}  // namespace

// The base comes from the archive's name when that has a folder, otherwise from the first report
// file, which then needs a folder itself: "nofolder.txt" gives an empty base. The text from the
// last dot on is cut, so ".hidden" leaves nothing and "no_dot" stays whole.
TEST(PackingTest, ArchiveBaseNames) {
    struct Case {
        const char* name;
        std::vector<std::string> files;
        const char* base;
    } cases[] = {
        {"/x/Reports/R_2.CAB", {"/x/Reports/R_2.txt"}, "R_2"},
        {"R_9.CAB", {"/x/Reports/R_2_Clients.txt"}, "R_2_Clients"},
        {"R_9.CAB", {"nofolder.txt"}, ""},
        {"/x/Reports/.hidden", {}, ""},
        {"/x/Reports/no_dot", {}, "no_dot"},
    };
    for (const auto& c : cases) EXPECT_EQ(rptpack::archiveBaseName(c.name, c.files), c.base) << c.name;
}

TEST(PackingTest, MultiFileReportIsPackedOnceIntoTheReportFolder) {
    TempInstallation inst("rpt-pack");
    std::vector<std::string> files;
    for (const char* n : {"R_2.txt", "R_2_Clients.txt", "R_2_Jobs.txt"}) {
        inst.writeFile(std::string("Reports/") + n, std::string("content of ") + n);
        files.push_back(inst.path(std::string("Reports/") + n));
    }
    std::string archive;
    // The name passed in only supplies the base: R_2.CAB comes back as R_2.7z in the report
    // folder, and callers must go on with the path in archive.
    ASSERT_TRUE(
        rptpack::packFiles(files, inst.path("Reports/R_2.CAB"), inst.reportsDir(), inst.home(), archive, "test"));
    EXPECT_EQ(archive, inst.path("Reports/R_2.7z"));
    // The placeholder file makes the target folder exist before the archive is unpacked into it.
    inst.writeFile("out/.keep", "");
    C7zip zip(inst.home(), 2);
    ASSERT_FALSE(zip.Initialize().IsError());
    std::vector<std::string> extracted;
    ASSERT_FALSE(zip.ExtractArchive(archive, inst.path("out"), &extracted).IsError());
    // Reading the archive back proves its contents, and the count shows that nothing else was
    // packed along.
    EXPECT_EQ(extracted.size(), 3u);
    EXPECT_EQ(inst.readFile("out/R_2_Jobs.txt"), "content of R_2_Jobs.txt");
    // The section files stay beside the archive.
    EXPECT_TRUE(inst.exists("Reports/R_2_Clients.txt"));
    std::string none;
    // An empty file list is a failure, not an empty archive.
    EXPECT_FALSE(rptpack::packFiles({}, inst.path("Reports/R_2.CAB"), inst.reportsDir(), inst.home(), none, "test"));
}

TEST(PackingTest, EmbeddedArchiveGivesBodyAndExactPngImages) {
    TempInstallation inst("rpt-pack");
    // The file is called .zip but holds 7-Zip data, so the extraction has to go by the contents
    // and not by the extension.
    const std::string archive = inst.path("Reports/Web_1_Inline.zip");
    writeArchive(
        archive,
        {{"index.html", "<html>body</html>"}, {"a.png", "PNGDATA"}, {"b.PNG", "OTHER"}, {"img/c.png", "foobar"}});
    std::vector<std::string> files;
    std::string why;
    // On success the archive is deleted and files lists what was unpacked. The target folder must
    // not exist beforehand.
    ASSERT_TRUE(rptpack::extractArchive(archive, inst.path("Reports/Web_1_Inline"), inst.home(), files, why)) << why;
    EXPECT_FALSE(inst.exists("Reports/Web_1_Inline.zip"));
    rptpack::Embedded e = rptpack::pickEmbedded(files);
    EXPECT_EQ(e.htmlPath, inst.path("Reports/Web_1_Inline/index.html"));
    // Images are matched by the exact ending ".png", in subfolders too: a.png and img/c.png are
    // taken, b.PNG is not. The assertion also guards the indexing below.
    ASSERT_EQ(e.images.size(), 2u);
    EXPECT_EQ(e.images[0], inst.path("Reports/Web_1_Inline/a.png"));
    // imageData runs parallel to images: the same index holds the Base64 text of that file.
    EXPECT_EQ(e.imageData[0], rptpack::base64("PNGDATA"));
    // The text for "foobar" is written out here, so the check does not depend on the helper it is
    // testing.
    EXPECT_EQ(e.imageData[1], "Zm9vYmFy");
    // The unpacked folder stays until the caller removes it, because the paths in e point into it.
    EXPECT_TRUE(rptpack::removeTree(inst.path("Reports/Web_1_Inline")));
    EXPECT_FALSE(inst.exists("Reports/Web_1_Inline"));
}

TEST(PackingTest, ArchiveWithAnEscapingEntryWritesNothing) {
    TempInstallation inst("rpt-pack");
    // The names leave the target folder by a leading "..", by an absolute path and by climbing out
    // after a harmless first part. A good page comes before each, so the whole archive must be
    // refused and not just the bad entry.
    for (const char* bad : {"../escaped.html", "/tmp/absolute-rpt-test.html", "a/../../escaped.html"}) {
        const std::string archive = inst.path("Reports/Bad.zip");
        writeArchive(archive, {{"index.html", "<html/>"}, {bad, "evil"}});
        std::vector<std::string> files;
        std::string why;
        // The folder name is reused in each round. Anything left from the round before would get
        // the archive refused for the existing folder and hide what is tested here.
        rptpack::removeTree(inst.path("Reports/Bad"));
        EXPECT_FALSE(rptpack::extractArchive(archive, inst.path("Reports/Bad"), inst.home(), files, why)) << bad;
        // Seen from Reports/Bad, both relative names lead to Reports/escaped.html. The next check
        // looks one folder higher.
        EXPECT_FALSE(inst.exists("Reports/escaped.html")) << bad;
        EXPECT_FALSE(inst.exists("escaped.html")) << bad;
        EXPECT_FALSE(inst.exists("Reports/Bad")) << bad;
        EXPECT_TRUE(files.empty());
    }
    // The extraction folder must be new: an existing one (or a link) is refused.
    std::vector<std::string> files;
    std::string why;
    // Writing x creates the folder. The archive itself is good, which leaves the existing folder
    // as the only reason to refuse.
    inst.writeFile("Reports/Exists/x", "");
    writeArchive(inst.path("Reports/Ok.zip"), {{"index.html", "<html/>"}});
    EXPECT_FALSE(
        rptpack::extractArchive(inst.path("Reports/Ok.zip"), inst.path("Reports/Exists"), inst.home(), files, why));
}

TEST(PackingTest, Base64AndUnreadableImages) {
    // RFC 4648 test vectors.
    const std::pair<const char*, const char*> vectors[] = {{"", ""},
                                                           {"f", "Zg=="},
                                                           {"fo", "Zm8="},
                                                           {"foo", "Zm9v"},
                                                           {"foob", "Zm9vYg=="},
                                                           {"fooba", "Zm9vYmE="},
                                                           {"foobar", "Zm9vYmFy"}};
    for (const auto& v : vectors) EXPECT_EQ(rptpack::base64(v.first), v.second) << v.first;
    // The text starts filled to show that a failed read empties it, so a caller cannot go on with
    // old data.
    std::string text = "x";
    EXPECT_FALSE(rptpack::base64OfFile("/nonexistent/a.png", text));
    EXPECT_TRUE(text.empty());
    // A listed image that vanished is skipped, not read.
    rptpack::Embedded e = rptpack::pickEmbedded({"/nonexistent/dir/a.png", "/nonexistent/dir/index.html"});
    EXPECT_TRUE(e.images.empty());
    EXPECT_EQ(e.skipped.size(), 1u);
    EXPECT_EQ(e.htmlPath, "/nonexistent/dir/index.html");
}

TEST(PackingTest, ManagerEmbedsTheWebConsoleArchiveIntoTheTemplateOptions) {
    TempInstallation inst("rpt-pack");
    const std::string archive = inst.path("Reports/Web_9_Inline.zip");
    writeArchive(archive, {{"report.html", "<html><img src=\"cid:chart.png\"></html>"}, {"chart.png", "PNG1"}});
    EvReportMgr manager(8012, 9);
    RptTemplateMailOptions options;
    std::vector<std::string> inlineImages;
    std::string html;
    // The manager unpacks the archive, picks page and images, and hands them over twice: through
    // html and inlineImages, and in the template options together with the Base64 data. The checks
    // below hold both to the same values.
    ASSERT_TRUE(manager.setAttchmentForEmbed(archive, inst.path("Reports/Web_9_Inline"), html, inlineImages, &options));
    EXPECT_EQ(html, inst.path("Reports/Web_9_Inline/report.html"));
    EXPECT_EQ(options.getEmbedFileName(), html);
    ASSERT_EQ(inlineImages.size(), 1u);
    EXPECT_EQ(options.m_embedImagePaths, inlineImages);
    EXPECT_EQ(options.m_embedImageData, std::vector<std::string>{rptpack::base64("PNG1")});
    EXPECT_EQ(manager.getBase64EncodeFromPNGImage(inlineImages[0]), rptpack::base64("PNG1"));
    // A file that cannot be read gives an empty text, not an error.
    EXPECT_EQ(manager.getBase64EncodeFromPNGImage(inst.path("Reports/none.png")), "");
    // An archive that is not there: nothing is unpacked, no folder is left.
    EXPECT_FALSE(manager.setAttchmentForEmbed(inst.path("Reports/none.zip"), inst.path("Reports/none"), html,
                                              inlineImages, &options));
    EXPECT_FALSE(inst.exists("Reports/none"));

    // Packing through the manager: the archive path comes back in the name.
    for (const char* n : {"R_5.txt", "R_5_Jobs.txt"}) inst.writeFile(std::string("Reports/") + n, n);
    // The buffer is both input and output. It needs the full kPathSize because the archive's whole
    // path, longer than the name put in, is written back. "R_5.CAB" has no folder, so the base
    // comes from the first file, R_5.txt.
    char name[EvReportMgr::kPathSize] = "R_5.CAB";
    ASSERT_TRUE(manager.compressReport({inst.path("Reports/R_5.txt"), inst.path("Reports/R_5_Jobs.txt")}, name));
    EXPECT_EQ(std::string(name), inst.path("Reports/R_5.7z"));
    EXPECT_TRUE(inst.exists("Reports/R_5.7z"));
}
