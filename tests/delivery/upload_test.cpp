#include <gtest/gtest.h>

#include "DeliveryTestSupport.h"

#include "report/delivery/uploadRpt.h"

#include "CNMessageBase.h"
#include "DBtable.h"
#include "Db/RecordFamily.h"
#include "Db/Tbl/QZGlobalParam.h"
#include "EvEvent.h"
#include "YVPassword.h"
#include "YvInternetGateway.h"

using namespace deliverytest;

namespace {

RptFtpServer server(const std::string& url, const std::string& user, const std::string& clearPassword) {
    return uploadServer(url, user, clearPassword);
}

class UploadTest : public ::testing::Test {
protected:
    void SetUp() override {
        inst.setSetting("Reports", "nDebugLevel", "10");
        // The loopback FTP server speaks no TLS: its logins need the opt-out.
        inst.setSetting("InternetGateway", "bAllowPlainAuth", "1");
        EvEventJournal::clear();
        uploadRpt::setDefaultsReader(nullptr);
        // No management database here: the proxy switch is "not set" (a
        // switch that cannot be read stops the upload).
        uploadRpt::setIgnoreProxyReader([](long&) { return false; });
    }
    void TearDown() override {
        uploadRpt::setDefaultsReader(nullptr);
        uploadRpt::setIgnoreProxyReader(nullptr);
    }
    std::string report(const std::string& name, const std::string& bytes) {
        inst.writeFile("Reports/" + name, bytes);
        return inst.path("Reports/" + name);
    }
    TempInstallation inst{"rpt-upload"};
};

}  // namespace

TEST_F(UploadTest, FtpUploadArrivesWithItsNameAndContent) {
    loopback::FtpServer ftp("reports", "s3cret-pw");
    ASSERT_TRUE(ftp.start()) << ftp.lastError();
    LogCapture log;
    std::string bytes = binaryBytes(100000, 11);
    std::string file = report("Backup Summary_2026.html", bytes);
    RptFtpServer details = server(ftp.url(), "reports", "s3cret-pw");
    uploadRpt up(0);
    ASSERT_EQ(up.sendReports(file.c_str(), RPT_PROTOCOL_FTP, "VelmoraReports/daily", &details), 0) << log.all();
    EXPECT_EQ(loopback::readFileBytes(ftp.root() + "/VelmoraReports/daily/Backup Summary_2026.html"), bytes);
    EXPECT_NE(ftp.logText().find("logged in"), std::string::npos);
    EXPECT_EQ(log.all().find("s3cret-pw"), std::string::npos);
}

TEST_F(UploadTest, AnFtpLoginWithoutTlsNeedsTheSettingAndIsLogged) {
    loopback::FtpServer ftp("reports", "s3cret-pw");
    ASSERT_TRUE(ftp.start()) << ftp.lastError();
    std::string file = report("r.txt", "x");
    struct Case {
        const char* tls;    // [InternetGateway] nFTPUseTLS ("" unset: TLS when offered)
        const char* plain;  // [InternetGateway] bAllowPlainAuth
        int result;
    } cases[] = {
        {"", "0", 4},   // TLS is tried, the server has none: no login in clear
        {"0", "0", 4},  // TLS switched off: refused before connecting
        {"", "1", 0},  {"0", "1", 0}, {"1", "1", 0},
    };
    auto logins = [&ftp] {
        size_t k = 0;
        const std::string text = ftp.logText();
        for (size_t at = text.find("logged in"); at != std::string::npos; at = text.find("logged in", at + 1)) ++k;
        return k;
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tls) + "/" + c.plain);
        if (*c.tls)
            inst.setSetting("InternetGateway", "nFTPUseTLS", c.tls);
        else
            inst.removeSetting("InternetGateway", "nFTPUseTLS");
        inst.setSetting("InternetGateway", "bAllowPlainAuth", c.plain);
        const size_t loginsBefore = logins();
        LogCapture log;
        RptFtpServer details = server(ftp.url(), "reports", "s3cret-pw");
        uploadRpt up(0);
        const std::string folder = "f" + std::to_string(++n);
        EXPECT_EQ(up.sendReports(file.c_str(), RPT_PROTOCOL_FTP, folder.c_str(), &details), c.result) << log.all();
        EXPECT_EQ(loopback::readFileBytes(ftp.root() + "/" + folder + "/r.txt"), c.result == 0 ? "x" : "");
        EXPECT_EQ(log.all().find("may be sent without encryption") != std::string::npos, c.result == 0) << log.all();
        if (c.result != 0) {
            EXPECT_NE(log.all().find("needs TLS"), std::string::npos) << log.all();
            // The password never went over the plain connection.
            EXPECT_EQ(logins(), loginsBefore) << ftp.logText();
        }
        EXPECT_EQ(log.all().find("s3cret-pw"), std::string::npos);
    }
}

TEST_F(UploadTest, DefaultServerIsUsedWhenTheReportHasNoCompleteDetails) {
    loopback::FtpServer ftp("dflt", "pw1");
    ASSERT_TRUE(ftp.start()) << ftp.lastError();
    uploadRpt::setDefaultsReader([&](RptFtpServer& f, RptFtpServer&) {
        f = server(ftp.url(), "dflt", "pw1");
        return true;
    });
    std::string file = report("r.csv", "a,b\n");
    RptFtpServer partial;  // a URL but no credential object
    partial.urlSet = true;
    partial.url = "ftp://127.0.0.1:1";
    uploadRpt up(0);
    EXPECT_EQ(up.sendReports(file.c_str(), RPT_PROTOCOL_FTP, "out", &partial), 0);
    EXPECT_EQ(loopback::readFileBytes(ftp.root() + "/out/r.csv"), "a,b\n");
}

TEST_F(UploadTest, ResultsFollowTheirCauses) {
    loopback::FtpServer ftp("reports", "right");
    ASSERT_TRUE(ftp.start()) << ftp.lastError();
    std::string file = report("r.txt", "x");
    int downPort = loopback::freeLoopbackPort();
    struct Case {
        const char* what;
        RptProtocolType protocol;
        bool withDetails;
        std::string url, password;
        int expected;
    } cases[] = {
        {"server down", RPT_PROTOCOL_FTP, true, "ftp://127.0.0.1:" + std::to_string(downPort), "right", 2},
        {"login refused", RPT_PROTOCOL_FTP, true, ftp.url(), "wrong", 4},
        {"no default settings", RPT_PROTOCOL_FTP, false, "", "", 1},
        {"protocol other than FTP", RPT_PROTOCOL_HTTP, true, ftp.url(), "right", 5},
        {"no protocol", RPT_PROTOCOL_NONE, true, ftp.url(), "right", 5},
    };
    for (const auto& c : cases) {
        RptFtpServer details = server(c.url, "reports", c.password);
        uploadRpt up(0);
        EXPECT_EQ(up.sendReports(file.c_str(), c.protocol, "f", c.withDetails ? &details : nullptr), c.expected)
            << c.what;
    }
    // Nothing reached the server on any of these roads.
    EXPECT_EQ(loopback::readFileBytes(ftp.root() + "/f/r.txt"), "");
}

TEST_F(UploadTest, ErrorEventsFollowTheResultTable) {
    struct Case {
        int result;
        uint32_t event;
    } cases[] = {{1, 0x2300052C}, {2, 0x2300052D}, {3, 0x2300052E}, {4, 0x2300052F},
                 {5, 0x23000530}, {7, 0x23000530}, {-1, 0x23000530}};
    for (const auto& c : cases) {
        EvEventJournal::clear();
        char buf[16] = "";
        uploadRpt(0).getReportErrorStr(buf, c.result);
        auto events = EvEventJournal::entries();
        ASSERT_EQ(events.size(), 1u) << c.result;
        EXPECT_EQ(events[0].eventId, c.event) << c.result;
        EXPECT_EQ(events[0].severity, EvEventRecord::Major);
    }
    EvEventJournal::clear();
    uploadRpt(0).getReportErrorStr(nullptr, 0);
    EXPECT_TRUE(EvEventJournal::entries().empty());
}

TEST_F(UploadTest, SftpUploadArrivesAndAnUnknownHostKeyIsRefused) {
    loopback::SftpServer sftp;
    ASSERT_TRUE(sftp.start()) << sftp.lastError();
    inst.setSetting("InternetGateway", "sSFTPPrivateKeyFile", sftp.privateKeyFile());
    inst.setSetting("InternetGateway", "sSFTPPublicKeyFile", sftp.publicKeyFile());
    inst.setSetting("InternetGateway", "sSFTPKnownHostsFile", sftp.knownHostsFile());
    LogCapture log;
    std::string bytes = binaryBytes(50000, 5);
    std::string file = report("Audit.csv", bytes);
    // "SFTP" in capitals selects SFTP as well.
    std::string url = "SFTP" + sftp.url().substr(4);
    RptFtpServer details = server(url, sftp.user(), "");
    uploadRpt up(0);
    ASSERT_EQ(up.sendReports(file.c_str(), RPT_PROTOCOL_FTP, (sftp.root() + "/in").c_str(), &details), 0)
        << log.all() << sftp.logText();
    EXPECT_EQ(loopback::readFileBytes(sftp.root() + "/in/Audit.csv"), bytes);

    struct Case {
        const char* what;
        std::string knownHosts;
    } cases[] = {{"another key listed for the host", sftp.otherKnownHostsFile()},
                 {"host not listed", inst.path("empty_known_hosts")},
                 {"no known-hosts file", inst.path("missing_known_hosts")}};
    inst.writeFile("empty_known_hosts", "");
    for (const auto& c : cases) {
        inst.setSetting("InternetGateway", "sSFTPKnownHostsFile", c.knownHosts);
        std::string other = report(std::string("refused_") + std::to_string(&c - cases) + ".csv", "no");
        LogCapture refusal;
        EXPECT_EQ(up.sendReports(other.c_str(), RPT_PROTOCOL_FTP, (sftp.root() + "/in").c_str(), &details), 4)
            << c.what;
        EXPECT_TRUE(refusal.count("host key") + refusal.count("known-hosts") > 0) << c.what << refusal.all();
        EXPECT_EQ(loopback::readFileBytes(sftp.root() + "/in/" + other.substr(other.rfind('/') + 1)), "") << c.what;
    }
}

TEST(InternetGateway, UrlsAreShownWithoutUserInformation) {
    using LIBCURL::YvInternetGateway;
    EXPECT_EQ(YvInternetGateway::RedactUrl("ftp://user:pw@host:21/dir"), "ftp://***@host:21/dir");
    EXPECT_EQ(YvInternetGateway::RedactUrl("sftp://user@host/x"), "sftp://***@host/x");
    EXPECT_EQ(YvInternetGateway::RedactUrl("ftp://host/a@b"), "ftp://host/a@b");
    EXPECT_EQ(YvInternetGateway::RedactUrl("https://host?q=a@b"), "https://host?q=a@b");
}

TEST_F(UploadTest, UserInformationInTheServerUrlNeverReachesTheLog) {
    LogCapture log;
    std::string file = report("r.txt", "x");
    int downPort = loopback::freeLoopbackPort();
    RptFtpServer details = server("ftp://admin:Topsecret9@127.0.0.1:" + std::to_string(downPort), "u", "pw");
    uploadRpt up(0);
    EXPECT_EQ(up.sendReports(file.c_str(), RPT_PROTOCOL_FTP, "f", &details), 2);
    EXPECT_EQ(log.all().find("Topsecret9"), std::string::npos) << log.all();
}

TEST_F(UploadTest, RemoteFolderCannotClimbOutOfTheServerRoot) {
    loopback::FtpServer ftp("reports", "pw");
    ASSERT_TRUE(ftp.start()) << ftp.lastError();
    std::string file = report("r.txt", "x");
    RptFtpServer details = server(ftp.url(), "reports", "pw");
    uploadRpt up(0);
    EXPECT_EQ(up.sendReports(file.c_str(), RPT_PROTOCOL_FTP, "../../etc", &details), 4);
}

TEST_F(UploadTest, RequiredFtpsRefusesAServerWithoutTls) {
    loopback::FtpServer ftp("reports", "pw");
    ASSERT_TRUE(ftp.start()) << ftp.lastError();
    inst.setSetting("InternetGateway", "nFTPUseTLS", "2");
    std::string file = report("r.txt", "x");
    RptFtpServer details = server(ftp.url(), "reports", "pw");
    uploadRpt up(0);
    EXPECT_EQ(up.sendReports(file.c_str(), RPT_PROTOCOL_FTP, "f", &details), 4);
    EXPECT_EQ(loopback::readFileBytes(ftp.root() + "/f/r.txt"), "");
    // No login happened over the plain connection.
    EXPECT_EQ(ftp.logText().find("logged in"), std::string::npos) << ftp.logText();
}

TEST(InternetGatewayDownload, SavesTheBodyOfASuccessfulAnswerOnly) {
    TempInstallation inst("rpt-http");
    loopback::HttpServer http;
    ASSERT_TRUE(http.start()) << http.lastError();
    std::string bytes = binaryBytes(40000, 4);
    writeBytes(http.root() + "/report.pdf", bytes);
    LIBCURL::YvInternetGateway gw;
    ASSERT_EQ(gw.initialize(LIBCURL::PROTOCOL_HTTP, LIBCURL::JOB_DOWNLOAD), 0);
    gw.setURL(http.url());
    gw.setTimeOut(30);
    ASSERT_EQ(gw.downloadFile("/report.pdf", inst.path("got.pdf"), {{"Accept", "application/pdf"}}), 0)
        << gw.getErrorMsg();
    EXPECT_EQ(inst.readFile("got.pdf"), bytes);
    EXPECT_NE(gw.downloadFile("/missing.pdf", inst.path("missing.pdf"), {}), 0);
    EXPECT_EQ(gw.getResponseCode(), 404);
    EXPECT_FALSE(inst.exists("missing.pdf"));
    EXPECT_FALSE(inst.exists("missing.pdf.part"));
}

TEST_F(UploadTest, DefaultServerComesFromTheGlobalParameterInTheDatabase) {
    loopback::FtpServer ftp("dflt", "pw-9");
    ASSERT_TRUE(ftp.start()) << ftp.lastError();
    std::string stored;
    ASSERT_TRUE(YVPassword::encrypt("pw-9", stored));
    CNMessageBase req("EVGui::ReportSettingReq");
    ASSERT_TRUE(req.isValid());
    CNMessageBase* entry = req.object("settings")->object("ftp");
    ASSERT_NE(entry, nullptr);
    entry->setString("url", ftp.url());
    entry->object("credentials")->setString("userName", "dflt");
    entry->object("credentials")->setString("password", stored);
    req.object("settings")->object("http")->setString("url", "http://web.example.test");

    RptFtpServer f, h;
    ASSERT_TRUE(uploadRpt::parseReportSettings(req.toXml(), f, h));
    EXPECT_EQ(f.url, ftp.url());
    EXPECT_TRUE(f.credentialsSet);
    EXPECT_EQ(f.userName, "dflt");
    EXPECT_EQ(f.password.getStoredPassword(), stored);
    EXPECT_EQ(h.url, "http://web.example.test");
    EXPECT_FALSE(uploadRpt::parseReportSettings("<not a settings message/>", f, h));

    std::string error;
    inst.writeFile("db/.keep", "");
    ASSERT_EQ(dbschema::createDatabase(inst.path("db/management.db"), &error), 0) << error;
    dbconfig::resetThreadConnection();
    {
        DBtran tran(inst.path("db/management.db"), false);
        ASSERT_EQ(tran.execNative("INSERT INTO QZGlobalParam (id, name, value, created, modified) VALUES (1, '" +
                                  std::string(REPORT_SETTINGS_FTP_HTTP_CREDENTIALS) + "', '" +
                                  dbQuoteText(req.toXml()) + "', 0, 0)"),
                  0);
    }
    std::string file = report("r.csv", "from defaults");
    uploadRpt up(0);
    EXPECT_EQ(up.sendReports(file.c_str(), RPT_PROTOCOL_FTP, "d", nullptr), 0);
    EXPECT_EQ(loopback::readFileBytes(ftp.root() + "/d/r.csv"), "from defaults");
    dbconfig::resetThreadConnection();
}

TEST_F(UploadTest, ProxyIsBypassedOnlyWhenTheSwitchIsOn) {
    loopback::FtpServer ftp("reports", "pw");
    ASSERT_TRUE(ftp.start()) << ftp.lastError();
    // A proxy that does not answer: going through it fails the upload.
    std::string deadProxy = "http://127.0.0.1:" + std::to_string(loopback::freeLoopbackPort());
    const char* names[] = {"ftp_proxy", "FTP_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"};
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* n : names) {
        if (const char* v = std::getenv(n)) saved.emplace_back(n, v);
        ::unsetenv(n);
    }
    ::setenv("ftp_proxy", deadProxy.c_str(), 1);
    std::string file = report("r.txt", "via proxy?");
    RptFtpServer details = server(ftp.url(), "reports", "pw");
    struct Case {
        long value;  // -1: the switch cannot be read
        int expected;
    } cases[] = {{-1, 4}, {0, 4}, {1, 0}, {7, 0}};
    for (const auto& c : cases) {
        uploadRpt::setIgnoreProxyReader([&](long& v) {
            if (c.value < 0) return false;
            v = c.value;
            return true;
        });
        uploadRpt up(0);
        EXPECT_EQ(up.sendReports(file.c_str(), RPT_PROTOCOL_FTP, "p", &details), c.expected) << c.value;
    }
    ::unsetenv("ftp_proxy");
    for (const auto& s : saved) ::setenv(s.first.c_str(), s.second.c_str(), 1);
    EXPECT_EQ(loopback::readFileBytes(ftp.root() + "/p/r.txt"), "via proxy?");
}

TEST_F(UploadTest, TlsIsUsedWhenTheServerOffersItWithoutAnySetting) {
    // A server that takes logins over TLS only: with the defaults the login
    // goes over AUTH TLS (the trust anchor is the test's certificate).
    loopback::FtpServer ftps("reports", "pw");
    ftps.useTls();
    ASSERT_TRUE(ftps.start()) << ftps.lastError();
    inst.removeSetting("InternetGateway", "bAllowPlainAuth");
    inst.setSetting("InternetGateway", "sCAFile", ftps.certFile());
    std::string file = report("secure.csv", "a;b\n");
    RptFtpServer details = server(ftps.url(), "reports", "pw");
    LogCapture log;
    uploadRpt up(0);
    up.sendReports(file.c_str(), RPT_PROTOCOL_FTP, "s", &details);
    EXPECT_NE(ftps.logText().find("logged in"), std::string::npos) << ftps.logText() << log.all();
    EXPECT_EQ(log.all().find("may be sent without encryption"), std::string::npos);
}

TEST_F(UploadTest, FtpsRefusesAServerCertificateThatIsNotTrusted) {
    loopback::FtpServer ftps("reports", "pw");
    ftps.useTls();
    ASSERT_TRUE(ftps.start()) << ftps.lastError();
    inst.setSetting("InternetGateway", "nFTPUseTLS", "2");
    std::string file = report("secure.csv", "a;b\n");
    RptFtpServer details = server(ftps.url(), "reports", "pw");
    LogCapture log;
    uploadRpt up(0);
    EXPECT_EQ(up.sendReports(file.c_str(), RPT_PROTOCOL_FTP, "s", &details), 4);
    EXPECT_EQ(log.count("certificate"), 1u) << log.all();
    // Refused before the login: the password never went to that server.
    EXPECT_EQ(ftps.logText().find("logged in"), std::string::npos);
}
