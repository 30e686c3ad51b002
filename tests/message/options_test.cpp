// Report option messages: the shipped descriptions, the field constants of
// the report road, a realistic option document and its redaction.
#include "CNMessageBase.h"
#include "CNMessageRegistry.h"
#include "Golden.h"
#include "YVPassword.h"
#include "rptOptionFields.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

std::string readGolden(const std::string& name) { return readGoldenFile("message", name); }

// Works in two passes. The fixed list catches a class that has vanished from the registry, which a
// walk over the registry's own names could not notice. The walk then checks that whatever is
// registered is consistent with itself.
TEST(ReportOptionDescriptions, EveryClassLoadsAndEveryContainedClassIsDescribed) {
    const char* const expected[] = {"TMMsg::JobOption",
                                    "TMMsg::ReportOption",
                                    "TMMsg::RptCommonOptions",
                                    "TMMsg::RptOutputOptions",
                                    "TMMsg::RptSaveToLocation",
                                    "TMMsg::RptFtpDetails",
                                    "TMMsg::RptFtpCredentials",
                                    "TMMsg::RptEntitySelection",
                                    "TMMsg::RptJobSelectionOptions",
                                    "TMMsg::RptConfigSummaryOptions",
                                    "TMMsg::RptLicenseOptions",
                                    "YvEntities::ClientEntity",
                                    "YvEntities::ClientGroupEntity",
                                    "YvEntities::UserEntity",
                                    "YvEntities::UserGroupEntity",
                                    "YvEntities::GenericEntity",
                                    "YvEntities::YVTimeRange",
                                    "YvEntities::LocaleEntity",
                                    "YvEntities::EntityFlags",
                                    "JobManager::BriskReplicatorODSParam"};
    for (const char* name : expected) EXPECT_NE(nullptr, CNMessageRegistry::byName(name)) << name;

    for (const std::string& name : CNMessageRegistry::classNames()) {
        const CNMessageDesc* d = CNMessageRegistry::byName(name);
        ASSERT_NE(nullptr, d);
        // Pointers are compared, not contents: lookup by name, by group and id, and by class key
        // must all lead to the same description object. If two classes shared a group and id or a
        // class key, the lookup could return only one of them, and the check would fail for the
        // other.
        EXPECT_EQ(d, CNMessageRegistry::byGroupId(d->group, d->id)) << name;
        EXPECT_EQ(d, CNMessageRegistry::byKey(d->classKey)) << name;
        for (const CNFieldDesc& f : d->fields) {
            // A non-empty contained name means the field holds another message class, so that name
            // must resolve as well. Plain fields leave it empty and are skipped.
            if (!f.contained.empty()) {
                EXPECT_NE(nullptr, CNMessageRegistry::byName(f.contained)) << name << "." << f.name;
            }
        }
    }
}

TEST(ReportOptionDescriptions, NoShippedClassIsRefused) {
    // Every "message" of the shipped files is known with all its "field" lines.
    for (const char* file : {"JobManager.msg", "TMMsg.msg", "YvEntities.msg"}) {
        // The shipped text is read again here, independently of the registry, so that the two can
        // be compared. Without the check on the stream, a file that failed to open would simply
        // yield no lines.
        std::ifstream in(std::string(RPT_SOURCE_DIR) + "/resources/messages/" + file);
        ASSERT_TRUE(in) << file;
        std::string line, current;
        std::map<std::string, size_t> fieldCount;
        while (std::getline(in, line)) {
            // Only the first two words of a line matter. A blank line leaves both empty and
            // matches neither keyword, and anything after the name is ignored.
            std::istringstream ls(line);
            std::string word, name;
            ls >> word >> name;
            // The assignment inside the subscript does two jobs: it remembers the class for the
            // field lines that follow and starts its count at 0. A message line followed by three
            // field lines therefore ends with a count of 3 under that name, and a class without
            // fields still gets an entry with 0.
            if (word == "message")
                fieldCount[current = name] = 0;
            else if (word == "field")
                ++fieldCount[current];
        }
        // An empty map would let the loop below pass without checking anything.
        EXPECT_FALSE(fieldCount.empty()) << file;
        for (const auto& [cls, count] : fieldCount) {
            const CNMessageDesc* d = CNMessageRegistry::byName(cls);
            ASSERT_NE(nullptr, d) << file << ": " << cls;
            // Comparing the counts shows up a field line that was dropped on loading even though
            // its class is known.
            EXPECT_EQ(count, d->fields.size()) << cls;
        }
    }
}

TEST(ReportOptionDescriptions, CredentialFieldsArePasswords) {
    struct Case {
        const char* cls;
        const char* field;
    };
    const Case cases[] = {{"TMMsg::RptOutputOptions", "password"}, {"TMMsg::RptFtpCredentials", "password"}};
    for (const Case& c : cases) {
        const CNMessageDesc* d = CNMessageRegistry::byName(c.cls);
        ASSERT_NE(nullptr, d) << c.cls;
        const CNFieldDesc* f = d->byName(c.field);
        ASSERT_NE(nullptr, f) << c.cls;
        EXPECT_EQ(CNFieldType::PString, f->type) << c.cls;
    }
}

// Each table entry carries a complete set of coordinates: class key, index, tag, field key, group
// and id. Class key and index are used to find the field, and the remaining ones are then compared
// with what the description says, so a change to a description that is not carried over to the
// constants fails here.
TEST(ReportOptionFields, ConstantsMatchTheDescriptions) {
    std::set<std::string> names;
    for (const RptOptionFieldEntry& e : kRptOptionFieldTable) {
        SCOPED_TRACE(e.name);
        // insert reports false in second when the name is already in the set, so a duplicate table
        // entry fails.
        EXPECT_TRUE(names.insert(e.name).second);
        const CNMessageDesc* d = CNMessageRegistry::byKey(e.ref.classKey);
        ASSERT_NE(nullptr, d);
        const CNFieldDesc* f = d->byIndex(e.ref.index);
        ASSERT_NE(nullptr, f);
        EXPECT_EQ(e.ref.tag, f->tag);
        EXPECT_EQ(e.ref.fieldKey, f->key);
        CNFieldRef fromDesc{};
        // Group and id are checked through the run-time route. CNFieldRefByIndex takes a message,
        // so an empty one is built from the description just for this call.
        ASSERT_TRUE(CNFieldRefByIndex(CNMessageBase(d), e.ref.index, fromDesc));
        EXPECT_EQ(e.ref.group, fromDesc.group);
        EXPECT_EQ(e.ref.id, fromDesc.id);
    }
}

// Parses the golden document afresh before each test. A fatal failure in SetUp keeps the test body
// from running, so the tests can rely on a non-empty m_xml and a parsed m_job.
class ReportOptionsDocument : public ::testing::Test {
protected:
    void SetUp() override {
        m_xml = readGolden("report_options.xml");
        ASSERT_FALSE(m_xml.empty());
        ASSERT_EQ(0, m_job.unserialize(m_xml));
    }
    const CNMessageBase& reportOption() const {
        return m_job.getObject(RptJobOpt::reportJobOption).getObject(RptReportJob::reportOption);
    }
    const CNMessageBase& common() const { return reportOption().getObject(RptOption::commonOpt); }

    // The raw text is kept next to the parsed message because the redaction test needs both forms.
    std::string m_xml;
    CNMessageBase m_job{"TMMsg::JobOption"};
};

TEST_F(ReportOptionsDocument, FieldsReadByCoordinates) {
    EXPECT_EQ("Nightly backup summary", m_job.getObject(RptJobOpt::commonOption).getString(RptJobCommon::description));
    // Asserted first because an absent part reads as empty; without this, a missing commonOpt
    // would only show up as a series of wrong values below.
    ASSERT_TRUE(reportOption().isSet(RptOption::commonOpt));
    const CNMessageBase& c = common();
    EXPECT_EQ(7715, c.getInt(RptCommon::reportType));
    EXPECT_EQ(5, c.getInt64(RptCommon::userId));
    // A stored 0 and an absent field both read as 0, and only isSet tells them apart. localReport
    // is present with the value 0, while endUserSecurity is absent and still reads 0.
    EXPECT_TRUE(c.isSet(RptCommon::localReport));
    EXPECT_EQ(0, c.getInt64(RptCommon::localReport));
    EXPECT_TRUE(c.isSet(RptCommon::clientOwners));
    EXPECT_FALSE(c.isSet(RptCommon::endUserSecurity));
    EXPECT_EQ(0, c.getInt64(RptCommon::endUserSecurity));
    EXPECT_EQ(1, c.getInt(RptCommon::reportTemplateType));
    EXPECT_EQ("Backup_yvjobid_yvdate", c.getString(RptCommon::fileNameTemplate));

    const CNMessageBase& out = c.getObject(RptCommon::outputOptions);
    EXPECT_EQ(10, out.getInt(RptOutput::format));
    EXPECT_EQ("//fs01/styles/summary.xsl", out.getString(RptOutput::styleSheet));
    EXPECT_TRUE(out.isSet(RptOutput::credentialsGiven));
    EXPECT_EQ("CORP\\reporter", out.getString(RptOutput::userName));
    EXPECT_EQ("YVP1:b3V0cHV0LXNoYXJlLXBhc3N3b3Jk", out.getString(RptOutput::password));
    EXPECT_EQ(", ", out.getString(RptOutput::delimiter));
    EXPECT_EQ("IM-0042", out.getString(RptOutput::ironMountainCustomerId));
    EXPECT_EQ(0, out.getInt64(RptOutput::compress));

    const CNMessageBase& save = c.getObject(RptCommon::saveToLocation);
    EXPECT_EQ(1, save.getInt64(RptSaveTo::networkShare));
    EXPECT_EQ("[tavolyhome]/Reports/Daily", save.getString(RptSaveTo::destination));
    EXPECT_EQ(12, save.getObject(RptSaveTo::client).getInt(RptClient::clientId));
    const CNMessageBase& ftp = save.getObject(RptSaveTo::ftpDetails);
    EXPECT_EQ("sftp://upload.example.com:2222", ftp.getString(RptFtp::url));
    EXPECT_TRUE(ftp.isSet(RptFtp::credentials));
    EXPECT_EQ("ftpuser", ftp.getObject(RptFtp::credentials).getString(RptFtpCred::userName));
    pstring ftpPassword;
    ASSERT_TRUE(ftp.getObject(RptFtp::credentials).getPString(RptFtpCred::password, ftpPassword));
    EXPECT_EQ("YVP1:ZnRwLXBhc3N3b3JkLXN0b3JlZA==", ftpPassword.getStoredPassword());
    // getPString reports false for a field that is not a password, even when it is set: userName
    // was just read as a string from the same credentials object.
    pstring none;
    EXPECT_FALSE(ftp.getObject(RptFtp::credentials).getPString(RptFtpCred::userName, none));
    EXPECT_FALSE(out.getPString(RptOutput::userName, none));

    EXPECT_EQ(1033, c.getObject(RptCommon::locale).getInt(RptLocale::localeId));

    std::vector<int64_t> users;
    for (const CNMessageBase& u : c.getList(RptCommon::EmailUsers)) users.push_back(u.getInt64(RptUser::userId));
    EXPECT_EQ((std::vector<int64_t>{5, 9}), users);
    ASSERT_EQ(1u, c.getList(RptCommon::EmailExternalUsers).size());
    EXPECT_EQ(3, c.getList(RptCommon::EmailUserGroups)[0].getInt(RptUserGroup::userGroupId));
    EXPECT_EQ(40, c.getList(RptCommon::EmailExternalUserGroups)[0].getInt(RptUserGroup::userGroupId));
    // Each entry comes back as one unsplit string. The doubled semicolon in the first and the
    // trailing one in the second must survive, so the list has two elements although it holds
    // three addresses.
    EXPECT_EQ((std::vector<std::string>{"ops@example.com;;backup@example.com", "audit@example.com;"}),
              c.getStringList(RptCommon::EmailAddresses));

    const CNMessageBase& range = reportOption().getObject(RptOption::timeRange);
    EXPECT_EQ(11, range.getInt(RptTimeRange::kind));
    // The range is only half filled: the start is absent while the end has a value, and neither
    // may affect the other.
    EXPECT_FALSE(range.isSet(RptTimeRange::fromTime));
    EXPECT_EQ(604800, range.getInt64(RptTimeRange::toTime));

    const CNMessageBase& sel = reportOption().getObject(RptOption::entitySelection);
    ASSERT_EQ(2u, sel.getList(RptEntitySel::clientList).size());
    EXPECT_EQ("fs02", sel.getList(RptEntitySel::clientList)[1].getString(RptClient::clientName));

    const CNMessageBase& sub = reportOption().getList(RptOption::subclientList).at(0);
    EXPECT_EQ(101, sub.getInt(RptGeneric::subclientId));
    EXPECT_EQ(1, sub.getObject(RptGeneric::flags).getInt64(RptEntityFlags::exclude));

    const CNMessageBase& jobSel = reportOption().getObject(RptOption::jobSelectionOptions);
    const CNMessageBase& states = jobSel.getObject(RptJobSel::jobFilter).getObject(RptJobFilt::jobStates);
    // The reference is built at run time from the message and a position instead of being taken
    // from a named constant. The result is asserted before use, since the reference starts out
    // zeroed.
    CNFieldRef state5{};
    ASSERT_TRUE(CNFieldRefByIndex(states, 5, state5));
    EXPECT_EQ(1, states.getInt64(state5));
    CNFieldRef column32{};
    ASSERT_TRUE(CNFieldRefByIndex(jobSel.getObject(RptJobSel::columns), 32, column32));
    EXPECT_TRUE(jobSel.getObject(RptJobSel::columns).isSet(column32));
    EXPECT_EQ(1073741824,
              jobSel.getObject(RptJobSel::jobFilter).getObject(RptJobFilt::sizeFilter1).getInt64(RptValue::value));

    // Absent parts read as empty without being created.
    EXPECT_FALSE(reportOption().isSet(RptOption::auditTrailOptions));
    EXPECT_EQ("", reportOption().getObject(RptOption::auditTrailOptions).getString(RptAudit::searchText));
    EXPECT_FALSE(reportOption().isSet(RptOption::auditTrailOptions));
}

TEST_F(ReportOptionsDocument, RoundTripKeepsTheOptions) {
    CNMessageBase back("TMMsg::JobOption");
    // Uses toXml rather than toRedactedXml, because the masked text no longer carries the stored
    // passwords and could not restore an equal message.
    ASSERT_EQ(0, back.unserialize(m_job.toXml()));
    EXPECT_TRUE(back == m_job);
}

TEST_F(ReportOptionsDocument, RedactionHidesTheCredentials) {
    // These are the same stored values that FieldsReadByCoordinates finds in the document. The two
    // must be kept in step with the golden file: a value that does not occur there would make the
    // search below pass without proving anything.
    const char* const secrets[] = {"YVP1:b3V0cHV0LXNoYXJlLXBhc3N3b3Jk", "YVP1:ZnRwLXBhc3N3b3JkLXN0b3JlZA=="};
    // There are two ways to redacted text, one from the parsed message and one straight from the
    // XML string. Both must drop the passwords and keep the ordinary values.
    const std::string fromMessage = m_job.toRedactedXml();
    const std::string fromText = CNRedactXml(m_xml);
    for (const std::string& red : {fromMessage, fromText}) {
        for (const char* s : secrets) EXPECT_EQ(std::string::npos, red.find(s)) << red;
        // The rest stays readable for the log.
        EXPECT_NE(std::string::npos, red.find("sftp://upload.example.com:2222"));
        EXPECT_NE(std::string::npos, red.find("ftpuser"));
        EXPECT_NE(std::string::npos, red.find("[tavolyhome]/Reports/Daily"));
    }
    // The exact form of the mask is checked for the message route only. For the text route the
    // test requires just that the stored values are gone.
    EXPECT_NE(std::string::npos, fromMessage.find("password=\"****\""));
}

}  // namespace
