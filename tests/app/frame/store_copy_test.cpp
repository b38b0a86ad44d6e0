// The copy of new private messages from the memory store into the user's file.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>

#include "app/frame/memory_to_file.h"
#include "app/frame/system_events.h"
#include "app/frame/write_database.h"
#include "platform/system/console.h"
#include "store_fixture.h"

namespace qv::app::testing {
namespace {

using CopyTest = StoreTest;

std::string integrity(const std::string& path) {
  auto db = Database::open(path);
  if (!db) return db.error().message;
  return rows(*db, "PRAGMA integrity_check")[0]["integrity_check"].get<std::string>();
}

TEST_F(CopyTest, AnInboxOnlyCopyWritesInboxRowsAndTheNextFullCopyTheMessages) {
  ASSERT_TRUE(frame.store.globalFileDB->exec(
      "INSERT INTO privateMessages (serverid, userid, readStatus) VALUES (5, 2, 1), (0, 2, 1);"
      "INSERT INTO privateMessagesInbox (serverid, userid, message, readStatus) VALUES (5, 2, 'old', 1)"));
  // Memory: a row copied from the file's history (not new), then three messages of this run in
  // insertion order; one has a measured height with a fraction and one an escaped text.
  ASSERT_TRUE(
      frame.store.globalDB->exec("INSERT INTO privateMessages (serverid, userid, userIsSender, message, "
                                 "messagetype, timestamp, readStatus,"
                                 " recordingDuration, textHeight) VALUES"
                                 " (5, 2, 0, 'old', 0, 1, 1, 0, 0), (8, 3, 0, 'c', 0, 4, 0, 0, 0),"
                                 " (6, 2, 1, 'a&lt;b', 0, 2, 1, 0, 17.8), (7, 2, 0, 'b', 3, 3, 0, 12, 0)"));

  ASSERT_TRUE(dumpMemoryToFile(frame, 1));
  EXPECT_EQ(count(*frame.store.globalFileDB, "privateMessages"), 2);
  EXPECT_EQ(file("SELECT serverid, userid, message, messagetype, readStatus FROM privateMessagesInbox ORDER "
                 "BY userid"),
            json::parse(R"([{"serverid":7,"userid":2,"message":"b","messagetype":3,"readStatus":0},
                            {"serverid":8,"userid":3,"message":"c","messagetype":0,"readStatus":0}])"));

  ASSERT_TRUE(dumpMemoryToFile(frame));
  EXPECT_EQ(
      file("SELECT serverid, userIsSender, message, timestamp, recordingDuration, textHeight FROM "
           "privateMessages "
           "WHERE id > 2 ORDER BY id"),
      json::parse(
          R"([{"serverid":8,"userIsSender":0,"message":"c","timestamp":4,"recordingDuration":0,"textHeight":0},
                            {"serverid":6,"userIsSender":1,"message":"a<b","timestamp":2,"recordingDuration":0,"textHeight":17},
                            {"serverid":7,"userIsSender":0,"message":"b","timestamp":3,"recordingDuration":12,"textHeight":0}])"));
  EXPECT_EQ(file("SELECT serverid FROM privateMessagesInbox ORDER BY userid"),
            json::parse(R"([{"serverid":7},{"serverid":8}])"));

  // The file's newest message is now 7 (its last row): only messages above it are new.
  ASSERT_TRUE(frame.store.globalDB->exec(
      "INSERT INTO privateMessages (serverid, userid, readStatus) VALUES (9, 4, 0)"));
  ASSERT_TRUE(dumpMemoryToFile(frame));
  EXPECT_EQ(file("SELECT serverid FROM privateMessages WHERE id > 5"),
            json::parse(R"([{"serverid":8},{"serverid":9}])"));
  EXPECT_EQ(integrity(filePath_), "ok");
}

TEST_F(CopyTest, ASuspendCopiesThisRunsMessagesIntoTheFile) {
  frame.poll.lastPrivateMessageID = 1;
  writeDatabase(frame, json::array({entry("privateMessages", {message(2, 3), message(3, 4)})}), 1);
  onSystemEvent(frame, "applicationSuspend");
  EXPECT_EQ(file("SELECT serverid FROM privateMessages ORDER BY id"),
            json::parse(R"([{"serverid":2},{"serverid":3}])"));
  EXPECT_EQ(count(*frame.store.globalFileDB, "privateMessagesInbox"), 2);
}

// A full disk at suspend: the copy fails whole and says why on the console; a later copy with
// room writes everything.
TEST_F(CopyTest, ACopyThatFailsAtSuspendSaysWhyOnTheConsole) {
  frame.poll.lastPrivateMessageID = 1;
  json messages = json::array();
  for (int i = 0; i < 20; ++i) messages.push_back(message(2 + i, 3, std::string(4000, 'a')));
  writeDatabase(frame, json::array({entry("privateMessages", messages)}), 1);
  // The file may not grow: SQLite reports it as a full disk.
  const int64_t pages = rows(*frame.store.globalFileDB, "PRAGMA page_count")[0]["page_count"];
  ASSERT_TRUE(frame.store.globalFileDB->exec("PRAGMA max_page_count = " + std::to_string(pages)));

  std::vector<std::string> lines;
  setConsoleSink([&](const std::string& l) { lines.push_back(l); });
  onSystemEvent(frame, "applicationSuspend");
  setConsoleSink(nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("not copied to the user's file"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("full"), std::string::npos) << lines[0];
  EXPECT_EQ(count(*frame.store.globalFileDB, "privateMessages"), 0);

  ASSERT_TRUE(frame.store.globalFileDB->exec("PRAGMA max_page_count = 1073741823"));
  onSystemEvent(frame, "applicationSuspend");
  EXPECT_EQ(count(*frame.store.globalFileDB, "privateMessages"), 20);
}

TEST_F(CopyTest, AProcessKilledDuringACopyLeavesTheFileWithAllOfItOrNone) {
  frame.poll.lastPrivateMessageID = 1;
  json messages = json::array();
  for (int i = 0; i < 4000; ++i)
    messages.push_back(message(100 + i, 1 + i % 50, std::string(300, 'a' + i % 26)));
  writeDatabase(frame, json::array({entry("privateMessages", messages)}));
  ASSERT_EQ(count(*frame.store.globalDB, "privateMessages"), 4000);

  frame.store.globalFileDB.reset();  // the copying process opens the file itself
  const auto limit = static_cast<rlim_t>(std::filesystem::file_size(filePath_) + 64 * 1024);
  ::testing::FLAGS_gtest_death_test_style = "fast";
  auto copyUnderLimit = [&] {
    rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    openFile();
    // The file may not grow past the limit: the kernel kills the process in the middle of
    // writing the copy, as a power cut or a kill would.
    rlimit size{limit, limit};
    setrlimit(RLIMIT_FSIZE, &size);
    (void)dumpMemoryToFile(frame);
    _exit(0);
  };
  EXPECT_EXIT(copyUnderLimit(), ::testing::KilledBySignal(SIGXFSZ), "");

  openFile();
  EXPECT_EQ(integrity(filePath_), "ok");
  EXPECT_EQ(count(*frame.store.globalFileDB, "privateMessages"), 0);
  EXPECT_EQ(count(*frame.store.globalFileDB, "privateMessagesInbox"), 0);

  ASSERT_TRUE(dumpMemoryToFile(frame));
  EXPECT_EQ(integrity(filePath_), "ok");
  EXPECT_EQ(count(*frame.store.globalFileDB, "privateMessages"), 4000);
  EXPECT_EQ(count(*frame.store.globalFileDB, "privateMessagesInbox"), 50);
}

}  // namespace
}  // namespace qv::app::testing
