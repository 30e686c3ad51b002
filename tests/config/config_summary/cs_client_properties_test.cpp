// The client-properties procedure of the configuration summary
// (AppGetClientProperties): the family, its bound request, and the answer
// of its body read whole through the procedure wrapper.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CNMessageBase.h"
#include "CsTestSupport.h"
#include "DBtable.h"
#include "Db/Proc/AppGetClientProperties.h"
#include "SprocWrapper.h"

namespace {

// A request as the client properties build it: user 1, locale 0, property
// level 6, the clients given (a name with a quote rides along).
std::string request(const std::vector<int>& clients) {
    CNMessageBase req("App::GetClientPropertiesRequest");
    CNMessageBase* header = req.object("header");
    EXPECT_TRUE(header->object("user")->setInt64("userId", 1));
    EXPECT_TRUE(header->object("locale")->setInt64("localeId", 0));
    EXPECT_TRUE(req.object("options")->setInt64("propertyLevel", 6));
    EXPECT_TRUE(req.object("options")->setInt64("option4", 0));
    for (int id : clients) {
        CNMessageBase* entity = req.object("clients")->addObject("entities");
        EXPECT_TRUE(entity->setInt64("clientId", id));
        EXPECT_TRUE(entity->setString("clientName", "O'Brien's <laptop>"));
    }
    std::string xml;
    EXPECT_EQ(req.serialize(xml), 0);
    return xml;
}

}  // namespace

TEST(ConfigSummaryClientProperties, FamilyBindsItsRequest) {
    cstest::installation();
    const YVDBFamilyDesc* d = yvdbfamilies::find("AppGetClientProperties");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->objectName, std::string("AppGetClientProperties"));
    EXPECT_EQ(d->versionTag, std::string("v1.147.2.151.4.1"));
    EXPECT_EQ(d->columnCount, 0);
    ASSERT_EQ(d->inputs.size(), 1u);
    EXPECT_EQ(d->inputs[0].kind, 's');
    // The old layer's values clause quotes the text with inner quotes
    // doubled; the new layer binds it.
    AppGetClientProperties rec(nullptr);
    const bool saved = DBtable::b_newDBBase;
    DBtable::b_newDBBase = false;
    rec.setValues("<r n='1'/>");
    EXPECT_EQ(rec.getArgumentText(), "'<r n=''1''/>'");
    DBtable::b_newDBBase = saved;
}

// The answer: one entry per requested client that exists, in the request's
// order, with its id and content-indexing switches; it unserialises into
// the response message.  A text that is no request is an error.
TEST(ConfigSummaryClientProperties, BodyAnswersTheResponse) {
    cstest::installation();
    SprocWrapper<AppGetClientProperties, AppGetClientProperties_t> wrapper("getProperties", nullptr);
    wrapper.getCursor()->setValues(request({10, 999, 3}).c_str());
    std::string xml;
    std::string error;
    ASSERT_EQ(wrapper.getXMLFromCursor(xml, &error, false, true), 0) << error;
    EXPECT_EQ(xml.rfind("<?xml version='1.0' encoding='utf-8' ?><App_GetClientPropertiesResponse>", 0), 0u) << xml;
    CNMessageBase response("App::GetClientPropertiesResponse");
    ASSERT_EQ(response.unserialize(xml), 0) << xml;
    const std::vector<CNMessageBase>& clients = response.getList("clientInfo");
    ASSERT_EQ(clients.size(), 2u);
    std::vector<int64_t> ids;
    std::vector<int64_t> indexing;
    for (const CNMessageBase& c : clients) {
        ids.push_back(c.getObject("clientEntity").getObject("client").getInt64("clientId"));
        indexing.push_back(c.getObject("clientProps").getInt64("EnableContentIndexing"));
    }
    EXPECT_EQ(ids, (std::vector<int64_t>{10, 3}));
    EXPECT_EQ(indexing, (std::vector<int64_t>{0, 1}));

    SprocWrapper<AppGetClientProperties, AppGetClientProperties_t> other("getProperties", nullptr);
    other.getCursor()->setValues("<Other/>");
    std::string text = "unchanged";
    EXPECT_EQ(other.getXMLFromCursor(text, &error, false, true), -1);
    EXPECT_EQ(text, "unchanged");
    EXPECT_NE(error.find("not a client-properties request"), std::string::npos) << error;
}
