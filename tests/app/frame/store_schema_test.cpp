// The schema of both local databases and the user's database file name.
#include "store_fixture.h"

namespace qv::app::testing {
namespace {

using SchemaTest = StoreTest;

json names(Database& db, const char* type) {
  json out = json::array();
  for (const json& r : rows(db, std::string("SELECT name FROM sqlite_master WHERE type = '") + type +
                                    "' AND name NOT LIKE 'sqlite_%' ORDER BY name")) {
    out.push_back(r["name"]);
  }
  return out;
}

TEST_F(SchemaTest, BothDatabasesHoldTheirTablesAndIndexes) {
  EXPECT_EQ(names(*frame.store.globalDB, "table"),
            json({"chatroomMessages", "chatroomUserList", "friendsList", "openChatrooms", "privateMessages",
                  "privateMessagesInbox", "userData", "userUploads"}));
  EXPECT_EQ(names(*frame.store.globalDB, "index"),
            json({"readStatusprivateMessages", "readStatusprivateMessagesInbox", "serveridchatroomMessages",
                  "serveridprivateMessages", "serveridprivateMessagesInbox", "userDatauserid",
                  "userUploadsPrivacyType", "useridprivateMessages"}));
  EXPECT_EQ(names(*frame.store.globalFileDB, "table"), json({"privateMessages", "privateMessagesInbox"}));
  EXPECT_EQ(
      names(*frame.store.globalFileDB, "index"),
      json({"readStatusprivateMessagesInbox", "serveridprivateMessages", "serveridprivateMessagesInbox"}));

  // Only the keys carry a declared type; every other column keeps the type it is given.
  EXPECT_EQ(
      file("SELECT name, type, pk FROM pragma_table_info('privateMessages') WHERE type <> ''"),
      json::parse(R"([{"name":"id","type":"INTEGER","pk":1},{"name":"userid","type":"INTEGER","pk":0}])"));
  EXPECT_EQ(memory("SELECT name, type, pk FROM pragma_table_info('privateMessagesInbox') WHERE type <> ''"),
            json::parse(R"([{"name":"userid","type":"INTEGER","pk":1}])"));
  EXPECT_EQ(memory("SELECT COUNT(*) n FROM pragma_table_info('userData')")[0]["n"], 16);
}

TEST_F(SchemaTest, ANewLaunchKeepsTheFileAndEmptiesThePerRunLists) {
  ASSERT_TRUE(frame.store.globalFileDB->exec(
      "INSERT INTO privateMessages (serverid, userid) VALUES (1, 2); DROP INDEX serveridprivateMessages;"
      "CREATE INDEX serveridprivateMessages ON privateMessages (serverid, userid)"));
  ASSERT_TRUE(frame.store.globalDB->exec(
      "INSERT INTO friendsList (userid) VALUES (1); INSERT INTO openChatrooms (serverid) VALUES (1);"
      "INSERT INTO userUploads (serverid) VALUES (1); INSERT INTO chatroomMessages (serverid) VALUES (1);"
      "INSERT INTO chatroomUserList (userid) VALUES (1); INSERT INTO userData (userid) VALUES (1);"
      "INSERT INTO privateMessages (serverid) VALUES (1)"));
  openFile();
  ASSERT_TRUE(createLocalSchema(frame));

  EXPECT_EQ(count(*frame.store.globalFileDB, "privateMessages"), 1);
  // An index that exists stays as it is.
  EXPECT_EQ(file("SELECT COUNT(*) n FROM pragma_index_info('serveridprivateMessages')")[0]["n"], 2);
  for (const char* t :
       {"friendsList", "openChatrooms", "userUploads", "chatroomMessages", "chatroomUserList"}) {
    EXPECT_EQ(count(*frame.store.globalDB, t), 0) << t;
  }
  EXPECT_EQ(count(*frame.store.globalDB, "userData"), 1);
  EXPECT_EQ(count(*frame.store.globalDB, "privateMessages"), 1);
}

TEST(UserDatabaseFileName, OnlyAPlainNumberNamesAFile) {
  EXPECT_EQ(userDatabaseFileName(42), "42_quorvine_v2.sqlite");
  EXPECT_EQ(userDatabaseFileName("1042"), "1042_quorvine_v2.sqlite");
  for (const json& id :
       {json("../7"), json("7/.."), json("7 "), json(""), json("-7"), json("+7"), json("1e3"), json("7\n"),
        json("12345678901234567890"), json(-7), json(1.5), json(nullptr), json(true), json::array({7})}) {
    EXPECT_EQ(userDatabaseFileName(id), std::nullopt) << id.dump();
  }
}

}  // namespace
}  // namespace qv::app::testing
