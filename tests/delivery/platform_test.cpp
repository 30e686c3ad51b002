#include <gtest/gtest.h>

#include "DeliveryTestSupport.h"

#include "C7zip.h"
#include "YVPassword.h"

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>

using namespace deliverytest;

TEST(StoredPassword, RoundTripsUnderTheInstallationKeyAndRefusesTampering) {
    TempInstallation inst("rpt-pw");
    std::string stored;
    ASSERT_TRUE(YVPassword::encrypt("p\xC3\xA4ss word,=1", stored));
    EXPECT_EQ(stored.rfind("YVP1:", 0), 0u);
    EXPECT_EQ(stored.find("ss word"), std::string::npos);

    // The key file was made on first use, private to the service.
    struct stat st {};
    ASSERT_EQ(::stat(YVPassword::keyFilePath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);

    char buf[64];
    ASSERT_EQ(YVPassword::decrypt(stored.c_str(), buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "p\xC3\xA4ss word,=1");
    EXPECT_EQ(YVPassword::decrypt(stored.c_str(), buf, 5), -1);  // does not fit

    std::string tampered = stored;
    tampered[10] = tampered[10] == 'A' ? 'B' : 'A';
    EXPECT_EQ(YVPassword::decrypt(tampered.c_str(), buf, sizeof buf), -1);
    EXPECT_EQ(YVPassword::decrypt("clear text", buf, sizeof buf), -1);

    // Two encryptions of one password differ (fresh nonce).
    std::string again;
    ASSERT_TRUE(YVPassword::encrypt("p\xC3\xA4ss word,=1", again));
    EXPECT_NE(again, stored);

    // Another installation has another key: the stored form is useless there.
    {
        TempInstallation other("rpt-pw2");
        EXPECT_EQ(YVPassword::decrypt(stored.c_str(), buf, sizeof buf), -1);
    }
}

TEST(StoredPassword, KeyFileReadableByOthersIsNotUsed) {
    TempInstallation inst("rpt-pw3");
    std::string stored;
    ASSERT_TRUE(YVPassword::encrypt("x", stored));
    ASSERT_EQ(::chmod(YVPassword::keyFilePath().c_str(), 0644), 0);
    char buf[16];
    EXPECT_EQ(YVPassword::decrypt(stored.c_str(), buf, sizeof buf), -1);
    std::string more;
    EXPECT_FALSE(YVPassword::encrypt("y", more));
}

TEST(SevenZip, EntryNamesAreCheckedBeforeExtraction) {
    struct Case {
        std::string name;
        bool safe;
    } cases[] = {
        {"report.html", true}, {"images/chart.png", true},
        {"a/b/c.txt", true},   {"dir/", true},
        {"", false},           {"/etc/passwd", false},
        {"../x", false},       {"a/../../x", false},
        {"a//b", false},       {"./x", false},
        {"a\\b", false},       {"c:x", false},
        {"x\ny", false},       {"..", false},
    };
    for (const auto& c : cases) EXPECT_EQ(C7zip::IsSafeEntryName(c.name), c.safe) << c.name;
}

TEST(SevenZip, PackAndUnpackKeepContentsAndAnUnsafeArchiveWritesNothing) {
    TempInstallation inst("rpt-7z");
    std::string a = binaryBytes(200000, 9), b = "plain text\n";
    inst.writeFile("in/a.bin", a);
    inst.writeFile("in/b.txt", b);
    C7zip zip(inst.home(), C7zip::FORMAT_7Z);
    zip.SetCompressionLevel(7);
    ASSERT_FALSE(zip.Initialize().IsError());
    std::string archive = inst.path("pack.7z");
    ASSERT_FALSE(zip.AddFilesToArchive(archive, {inst.path("in/a.bin"), inst.path("in/b.txt")},
                                       {{inst.path("in/b.txt"), "docs/b.txt"}})
                     .IsError());
    inst.writeFile("out/.keep", "");
    std::vector<std::string> written;
    ASSERT_FALSE(zip.ExtractArchive(archive, inst.path("out"), &written).IsError());
    EXPECT_EQ(inst.readFile("out/a.bin"), a);
    EXPECT_EQ(inst.readFile("out/docs/b.txt"), b);
    EXPECT_EQ(written.size(), 2u);
    EXPECT_TRUE(C7zip(inst.home(), 3).Initialize().IsError());

    // An archive made elsewhere with a climbing entry name: refused as a whole.
    std::string evil = inst.path("evil.7z");
    {
        struct archive* w = archive_write_new();
        archive_write_set_format_7zip(w);
        ASSERT_EQ(archive_write_open_filename(w, evil.c_str()), ARCHIVE_OK);
        for (const char* name : {"fine.txt", "../escaped.txt"}) {
            struct archive_entry* e = archive_entry_new();
            archive_entry_set_pathname(e, name);
            archive_entry_set_filetype(e, AE_IFREG);
            archive_entry_set_perm(e, 0644);
            archive_entry_set_size(e, 2);
            archive_write_header(w, e);
            archive_write_data(w, "hi", 2);
            archive_entry_free(e);
        }
        archive_write_close(w);
        archive_write_free(w);
    }
    inst.writeFile("target/.keep", "");
    EXPECT_TRUE(zip.ExtractArchive(evil, inst.path("target")).IsError());
    EXPECT_FALSE(inst.exists("target/fine.txt"));
    EXPECT_FALSE(inst.exists("escaped.txt"));
}

namespace {

// An archive of the entries (name, bytes) made with libarchive directly.
void writeArchive(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
    struct archive* w = archive_write_new();
    archive_write_set_format_7zip(w);
    ASSERT_EQ(archive_write_open_filename(w, path.c_str()), ARCHIVE_OK);
    for (const auto& entry : entries) {
        struct archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, entry.first.c_str());
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        archive_entry_set_size(e, static_cast<la_int64_t>(entry.second.size()));
        archive_write_header(w, e);
        archive_write_data(w, entry.second.data(), entry.second.size());
        archive_entry_free(e);
    }
    archive_write_close(w);
    archive_write_free(w);
}

}  // namespace

// An archive past the caps on entries, on the bytes of one entry or on the
// bytes of all is refused, and nothing it wrote stays in the target.
TEST(SevenZip, ExtractionPastItsCapsIsRefusedAndRemovesWhatItWrote) {
    TempInstallation inst("rpt-7z-caps");
    C7zip zip(inst.home(), C7zip::FORMAT_7Z);
    ASSERT_FALSE(zip.Initialize().IsError());
    std::vector<std::pair<std::string, std::string>> many;
    for (size_t i = 0; i <= C7zip::kDefaultMaxEntries; ++i) many.emplace_back("d/f" + std::to_string(i), "x");
    ASSERT_NO_FATAL_FAILURE(writeArchive(inst.path("many.7z"), many));
    inst.writeFile("t0/.keep", "");
    std::vector<std::string> written;
    const CJyError rc = zip.ExtractArchive(inst.path("many.7z"), inst.path("t0"), &written);
    EXPECT_TRUE(rc.IsError());
    EXPECT_NE(rc.GetErrorText().find("more than 10000 entries"), std::string::npos) << rc.GetErrorText();
    EXPECT_EQ(inst.list("t0"), std::vector<std::string>{".keep"});
    EXPECT_TRUE(written.empty());

    // Smaller caps: 4 entries, 1000 bytes an entry, 2500 bytes in all.
    zip.SetExtractLimits(4, 1000, 2500);
    const std::string k(1000, 'k');
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> entries;
        const char* refusal;  // nullptr: unpacked
    } cases[] = {
        {"at the caps", {{"a", k}, {"b/c", k}, {"b/d", "12345"}}, nullptr},
        {"one entry too large", {{"a", "x"}, {"b/c", k + "k"}}, "unpacks to more than 1000 bytes"},
        {"too much in all", {{"a", k}, {"b/c", k}, {"b/d", k}}, "unpacks to more than 2500 bytes"},
        {"too many entries", {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}, {"e", "5"}}, "more than 4 entries"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string archive = inst.path("c" + std::to_string(n) + ".7z");
        const std::string target = "t" + std::to_string(++n);
        ASSERT_NO_FATAL_FAILURE(writeArchive(archive, c.entries));
        inst.writeFile(target + "/.keep", "");
        const CJyError r = zip.ExtractArchive(archive, inst.path(target));
        EXPECT_EQ(r.IsError(), c.refusal != nullptr) << r.GetErrorText();
        if (c.refusal) {
            EXPECT_NE(r.GetErrorText().find(c.refusal), std::string::npos) << r.GetErrorText();
            EXPECT_EQ(inst.list(target), std::vector<std::string>{".keep"});
        } else {
            EXPECT_EQ(inst.readFile(target + "/b/c"), k);
        }
    }
}
