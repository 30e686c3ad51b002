// The index-cache listing of the configuration summary: the messages of the
// cursor's input and of a media agent's folder listing (their numbers and
// the serialised form the cursor reads), and the remote folder reader
// against listing-file peers on 127.0.0.1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CNMessageBase.h"
#include "GetRemoteIcdFolderContent.h"
#include "IcdFolderPeer.h"
#include "LogCapture.h"
#include "TempInstallation.h"

namespace {

// The listing's entries as "name:flags".
std::vector<std::string> entries(const CNMessageBase& listing) {
    std::vector<std::string> out;
    for (const CNMessageBase& item : listing.getList("items"))
        out.push_back(item.getString("name") + ":" + std::to_string(item.getUInt64("flags")));
    return out;
}

}  // namespace

// The fields answer to the numbers the platform's callers use, and the
// serialised input is the path TMMsg_IdxCacheContentInput/maList/appList/
// timeStampList with maID, appID and val as attributes.
TEST(IdxCacheListingMessages, NumbersAndTheSerialisedFormTheCursorReads) {
    CNMessageBase input(12, 207);
    ASSERT_TRUE(input.isValid());
    EXPECT_EQ(input.getClassName(), "TMMsg::IdxCacheContentInput");
    CNMessageBase* ma = input.addlistobject(1, 1, 0xC9D7656, 0x7B4852, 12, 56);
    ASSERT_NE(ma, nullptr);
    EXPECT_TRUE(ma->setint64(1, 1, 8, 0xCA0AE46, 0x3301AF));
    CNMessageBase* app = ma->addlistobject(2, 2, 0xCA0AE46, 0xA9A65F, 12, 122);
    ASSERT_NE(app, nullptr);
    EXPECT_TRUE(app->setstring(1, 1, "5", 0xCFEA0FC, 0x8B7EFC));
    for (const char* stamp : {"1765000000", "1765086400"}) {
        CNMessageBase* ts = app->addlistobject(2, 5, 0xCFEA0FC, 0x58F2B4, 12, 6401);
        ASSERT_NE(ts, nullptr);
        EXPECT_TRUE(ts->setInt64("val", std::stoll(stamp)));
    }
    ma->addObject("appList")->setString("appID", "7");
    input.addObject("maList")->setInt64("maID", 9);

    std::string xml;
    ASSERT_EQ(input.serialize(xml, false), 0);
    EXPECT_EQ(xml,
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>"
              "<TMMsg_IdxCacheContentInput>"
              "<maList maID=\"8\">"
              "<appList appID=\"5\"><timeStampList val=\"1765000000\"/><timeStampList val=\"1765086400\"/></appList>"
              "<appList appID=\"7\"/>"
              "</maList>"
              "<maList maID=\"9\"/>"
              "</TMMsg_IdxCacheContentInput>");

    // An empty input is the root alone.
    std::string empty;
    ASSERT_EQ(CNMessageBase(12, 207).serialize(empty), 0);
    EXPECT_EQ(empty,
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>"
              "<TMMsg_IdxCacheContentInput/>");

    // The listing: entries with name (1, 1) and flags (5, 5).
    CNMessageBase listing(48, 187);
    ASSERT_TRUE(listing.isValid());
    CNMessageBase* item = listing.addlistobject(1, 1, 0x30000025, 0xCEBA77, 48, 6402);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->setstring(1, 1, "12", 0x30000023, 0x337A8B));
    EXPECT_TRUE(item->setint64(5, 5, 3, 0x30000023, 0xCFEE87));
    EXPECT_EQ(listing.getList("items").front().getInt64("flags"), 3);
    EXPECT_EQ(listing.getList("items").front().getString("name"), "12");
}

class IdxCacheListingPeer : public ::testing::Test {
protected:
    void SetUp() override { m_inst = std::make_unique<TempInstallation>("rpt-idx-listing"); }
    // A peer serving `listing` for host.
    platform::IcdFolderPeer& peer(const std::string& host, const std::string& listing) {
        m_inst->writeFile(host + ".txt", listing);
        m_peers.push_back(std::make_unique<platform::IcdFolderPeer>(m_inst->path(host + ".txt")));
        EXPECT_TRUE(m_peers.back()->start()) << m_peers.back()->lastError();
        m_inst->setSetting("RemoteHosts", host, std::to_string(m_peers.back()->port()));
        return *m_peers.back();
    }
    std::unique_ptr<TempInstallation> m_inst;
    std::vector<std::unique_ptr<platform::IcdFolderPeer>> m_peers;
};

TEST_F(IdxCacheListingPeer, ListsSubclientFoldersAndTheirTimeStampsAsTheFileSays) {
    peer("ma01.test",
         "# index cache of ma01\n"
         "folder 5\n"
         "folder 5/1765000000\n"
         "folder 5/1765086400\n"
         "file 5/notes.txt\n"
         "folder 7\n"
         "file readme\n"
         "folder it's\n"
         "folder it's/1765000000\n");
    GetRemoteIcdFolderContent folders("ma01.test", 0, "ma01", 1, false);
    ASSERT_TRUE(folders.isInitialized());
    CNMessageBase list("Indexing::IcdFolderContentResp");
    ASSERT_EQ(folders.getIdaList(list), 0);
    EXPECT_EQ(entries(list), (std::vector<std::string>{"5:1", "7:1", "readme:0", "it's:1"}));
    ASSERT_EQ(folders.getTimestampList(5, list), 0);
    EXPECT_EQ(entries(list), (std::vector<std::string>{"1765000000:1", "1765086400:1", "notes.txt:0"}));
    ASSERT_EQ(folders.getTimestampList(7, list), 0);
    EXPECT_TRUE(entries(list).empty());
}

TEST_F(IdxCacheListingPeer, HostsWithoutPeerAndFailingListings) {
    platform::IcdFolderPeer& closing = peer("ma02.test", "folder 5\nclose\n");
    peer("ma03.test", "folder 5\n");
    LogCapture logs;
    {
        GetRemoteIcdFolderContent folders("ma-none.test", 0, "ma-none", 1, false);
        EXPECT_FALSE(folders.isInitialized());
        CNMessageBase list("Indexing::IcdFolderContentResp");
        EXPECT_NE(folders.getIdaList(list), 0);
    }
    EXPECT_TRUE(logs.contains("Cannot reach the index cache of [ma-none] [ma-none.test]")) << logs.all();
    {
        // The peer closes instead of answering: the request fails, the
        // listing is left as it was, and the connection is given up.
        GetRemoteIcdFolderContent folders("ma02.test", 0, "ma02", 1, false);
        ASSERT_TRUE(folders.isInitialized());
        CNMessageBase list("Indexing::IcdFolderContentResp");
        list.addObject("items")->setString("name", "kept");
        EXPECT_NE(folders.getIdaList(list), 0);
        EXPECT_EQ(entries(list), (std::vector<std::string>{"kept:0"}));
        EXPECT_NE(folders.getTimestampList(5, list), 0);
        EXPECT_EQ(closing.requests(), 1);
    }
    EXPECT_TRUE(logs.contains("The index-cache listing of [ma02.test] failed")) << logs.all();
    // A mangled host name reaches the same peer.
    GetRemoteIcdFolderContent folders("ma03.test*mgmtsrv01*8400*8402", 0, "ma03", 1, false);
    ASSERT_TRUE(folders.isInitialized());
    CNMessageBase list("Indexing::IcdFolderContentResp");
    ASSERT_EQ(folders.getIdaList(list), 0);
    EXPECT_EQ(entries(list), (std::vector<std::string>{"5:1"}));
}
