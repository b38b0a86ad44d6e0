// writeDatabase on a poll-sized reply (1,000 private messages, 200 users, 500 chat room messages,
// 50 rooms) against the same rows inserted through bare prepared sqlite3 statements in one
// transaction. Text measurement is timed on its own, per message: writeDatabase measures only
// polled text messages, so the comparison writes the launch way and BM_MeasureMessageText gives
// what a poll adds per text message.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QGuiApplication>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/frame/envelope.h"
#include "app/frame/frame.h"
#include "app/frame/local_database.h"
#include "app/frame/local_schema.h"
#include "app/frame/message_text_height.h"
#include "app/frame/write_database.h"
#include "poll_rows.h"
#include "support/app_harness.h"

namespace {

using nlohmann::json;
using qv::app::Frame;

// The reply's write list, in the order the service sends it.
json pollList() {
  using namespace qv::bench;
  // typedRows picks these entries by index, 0 for users up to 3 for rooms, so a change of order
  // here must be repeated there. The private messages get server ids 5000 to 5999.
  return json::array({{{"databaseName", "userData"}, {"databaseData", userRows("Lobby")}},
                      {{"databaseName", "chatroomMessages"}, {"databaseData", chatroomMessageRows()}},
                      {{"databaseName", "privateMessages"}, {"databaseData", privateMessageRows(5000)}},
                      {{"databaseName", "openChatrooms"}, {"databaseData", openChatroomRows()}}});
}

// Run before each round in all the benchmarks that write, so that a round inserts into empty
// tables and does not meet the rows of the one before. The inbox is listed as well because private
// messages are also written there.
constexpr const char* kClear =
    "DELETE FROM privateMessages; DELETE FROM privateMessagesInbox; DELETE FROM chatroomMessages;"
    "DELETE FROM userData; DELETE FROM openChatrooms;";

void BM_WriteDatabase(benchmark::State& state) {
  qv::test::AppHarness harness;
  Frame& frame = harness.frame();
  if (!harness.openStore()) state.SkipWithError("schema");
  const json list = pollList();
  for (auto _ : state) {
    state.PauseTiming();
    (void)frame.store.globalDB->exec(kClear);
    frame.poll.lastPrivateMessageID = 1;
    state.ResumeTiming();
    qv::app::writeDatabase(frame, list);
  }
  state.SetItemsProcessed(state.iterations() * 1750);
}
BENCHMARK(BM_WriteDatabase)->Unit(benchmark::kMillisecond);

// The same rows, already typed and escaped, through statements prepared once.
struct Rows {
  // typedRows fills these structs by position. Most fields are int64_t, so swapping two of them
  // here without changing the initializers there would still compile and put values in the wrong
  // columns.
  struct Pm {
    int64_t serverid, userid, isSender;
    std::string message;
    int64_t type, timestamp, read, duration;
  };
  struct User {
    int64_t userid;
    std::string username;
    int64_t age, sex;
    std::string location, joinDate, profileMessage;
    int64_t online, idle, lastonline, lastActivity;
    std::string currentroom, imageid;
    int64_t friendStatus, ignoreStatus, uploadCount;
  };
  struct Chat {
    int64_t serverid, userid;
    std::string message;
    int64_t type, timestamp;
  };
  struct Room {
    int64_t serverid;
    std::string chatroom, owner;
    int64_t usercount;
  };
  std::vector<Pm> pm;
  std::vector<User> users;
  std::vector<Chat> chat;
  std::vector<Room> rooms;
};

// Runs before the timed loop, so parsing numbers and escaping text cost the bare inserts nothing.
// The rows are read through const json, where operator[] requires the key to exist, so each row
// must carry all the fields named here.
Rows typedRows(const json& list) {
  using qv::app::sqlEscapeString;
  // The reply mixes numbers and numeric text: an age of "20" and a userid of 100 both come out as
  // int64_t. Text that does not start with a number makes stoll throw.
  auto num = [](const json& v) {
    return v.is_string() ? std::stoll(v.get<std::string>()) : v.get<int64_t>();
  };
  Rows r;
  for (const json& u : list[0]["databaseData"]) {
    r.users.push_back({num(u["userid"]), u["username"], num(u["age"]), num(u["sex"]), u["location"],
                       u["joinDate"], sqlEscapeString(u["profileMessage"].get<std::string>()),
                       num(u["onlinestatus"]), num(u["isIdle"]), num(u["lastonline"]), num(u["lastActivity"]),
                       sqlEscapeString(u["currentroom"].get<std::string>()),
                       sqlEscapeString(u["profileimageid"].get<std::string>()), num(u["friendStatus"]),
                       num(u["ignoreStatus"]), num(u["uploadCount"])});
  }
  for (const json& c : list[1]["databaseData"]) {
    r.chat.push_back({num(c["serverid"]), num(c["userid"]), sqlEscapeString(c["message"].get<std::string>()),
                      num(c["messagetype"]), num(c["timestamp"])});
  }
  for (const json& m : list[2]["databaseData"]) {
    // A message the user sent counts as read whatever its readStatus says. Row 0 has userIsSender
    // 1 and readStatus 0 and is stored as 1, while row 1, received, keeps its 0.
    r.pm.push_back({num(m["serverid"]), num(m["userid"]), num(m["userIsSender"]),
                    sqlEscapeString(m["message"].get<std::string>()), num(m["messagetype"]),
                    num(m["timestamp"]), num(m["userIsSender"]) == 1 ? 1 : num(m["readStatus"]),
                    num(m["recordingDuration"])});
  }
  for (const json& o : list[3]["databaseData"]) {
    r.rooms.push_back({num(o["serverid"]), sqlEscapeString(o["chatroom"].get<std::string>()),
                       sqlEscapeString(o["owner"].get<std::string>()), num(o["usercount"])});
  }
  return r;
}

// SQLITE_TRANSIENT makes SQLite take its own copy, so the string need not outlive the call. That
// copy is part of the timed cost.
void bindText(sqlite3_stmt* st, int i, const std::string& s) {
  sqlite3_bind_text64(st, i, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}
// The seven columns the message table and the inbox share, first in both statements.
void bindMessage(sqlite3_stmt* st, const Rows::Pm& m) {
  // The parameter numbers are fixed, so a column added to either statement has to go after these
  // seven, as recordingDuration and textHeight do.
  sqlite3_bind_int64(st, 1, m.serverid);
  sqlite3_bind_int64(st, 2, m.userid);
  sqlite3_bind_int64(st, 3, m.isSender);
  bindText(st, 4, m.message);
  sqlite3_bind_int64(st, 5, m.type);
  sqlite3_bind_int64(st, 6, m.timestamp);
  sqlite3_bind_int64(st, 7, m.read);
}
// The statements passed here return no rows, so a single step runs them to the end. The reset must
// come before the next bind, which SQLite refuses on a statement that has been stepped and not
// reset. Reset keeps the old values, hence the separate clearing.
void done(sqlite3_stmt* st) {
  sqlite3_step(st);
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
}

void BM_BarePreparedInserts(benchmark::State& state) {
  // The memory schema, made the same way the store makes it.
  qv::test::AppHarness harness;
  Frame& frame = harness.frame();
  (void)harness.openStore();
  sqlite3* db = nullptr;
  sqlite3_open(":memory:", &db);
  for (const json& r : [&] {
         auto st = frame.store.globalDB->prepare(
             "SELECT sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY type DESC");
         json out = json::array();
         auto q = st->query();
         while (*q.step()) out.push_back(q.text(0));
         return out;
       }()) {
    sqlite3_exec(db, r.get<std::string>().c_str(), nullptr, nullptr, nullptr);
  }
  auto prep = [&](const char* sql) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    return st;
  };
  sqlite3_stmt* user = prep(
      "INSERT OR REPLACE INTO userData (userid, username, age, sex, location, joinDate, profileMessage, "
      "onlinestatus, isIdle, lastonline, lastActivity, currentroom, profileimageid, friendStatus, "
      "ignoreStatus, "
      "uploadCount) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  sqlite3_stmt* chat = prep(
      "INSERT INTO chatroomMessages (serverid, userid, message, messagetype, timestamp) VALUES (?, ?, ?, ?, "
      "?)");
  sqlite3_stmt* pm = prep(
      "INSERT INTO privateMessages (serverid, userid, userIsSender, message, messagetype, timestamp, "
      "readStatus, "
      "recordingDuration, textHeight) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
  sqlite3_stmt* inbox = prep(
      "INSERT OR REPLACE INTO privateMessagesInbox (serverid, userid, userIsSender, message, messagetype, "
      "timestamp, "
      "readStatus) VALUES (?, ?, ?, ?, ?, ?, ?)");
  sqlite3_stmt* clearRooms = prep("DELETE FROM openChatrooms");
  sqlite3_stmt* room =
      prep("INSERT INTO openChatrooms (serverid, chatroom, owner, usercount) VALUES (?, ?, ?, ?)");
  const Rows rows = typedRows(pollList());

  for (auto _ : state) {
    state.PauseTiming();
    sqlite3_exec(db, kClear, nullptr, nullptr, nullptr);
    state.ResumeTiming();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const auto& u : rows.users) {
      sqlite3_bind_int64(user, 1, u.userid);
      bindText(user, 2, u.username);
      sqlite3_bind_int64(user, 3, u.age);
      sqlite3_bind_int64(user, 4, u.sex);
      bindText(user, 5, u.location);
      bindText(user, 6, u.joinDate);
      bindText(user, 7, u.profileMessage);
      sqlite3_bind_int64(user, 8, u.online);
      sqlite3_bind_int64(user, 9, u.idle);
      sqlite3_bind_int64(user, 10, u.lastonline);
      sqlite3_bind_int64(user, 11, u.lastActivity);
      bindText(user, 12, u.currentroom);
      bindText(user, 13, u.imageid);
      sqlite3_bind_int64(user, 14, u.friendStatus);
      sqlite3_bind_int64(user, 15, u.ignoreStatus);
      sqlite3_bind_int64(user, 16, u.uploadCount);
      done(user);
    }
    for (const auto& c : rows.chat) {
      sqlite3_bind_int64(chat, 1, c.serverid);
      sqlite3_bind_int64(chat, 2, c.userid);
      bindText(chat, 3, c.message);
      sqlite3_bind_int64(chat, 4, c.type);
      sqlite3_bind_int64(chat, 5, c.timestamp);
      done(chat);
    }
    for (const auto& m : rows.pm) {
      bindMessage(pm, m);
      sqlite3_bind_int64(pm, 8, m.duration);
      sqlite3_bind_int64(pm, 9, 0);
      done(pm);
      bindMessage(inbox, m);
      done(inbox);
    }
    done(clearRooms);
    for (const auto& o : rows.rooms) {
      sqlite3_bind_int64(room, 1, o.serverid);
      bindText(room, 2, o.chatroom);
      bindText(room, 3, o.owner);
      sqlite3_bind_int64(room, 4, o.usercount);
      done(room);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  state.SetItemsProcessed(state.iterations() * 1750);
  for (sqlite3_stmt* st : {user, chat, pm, inbox, clearRooms, room}) sqlite3_finalize(st);
  sqlite3_close(db);
}
BENCHMARK(BM_BarePreparedInserts)->Unit(benchmark::kMillisecond);

// What a poll adds per text message: the height of its laid-out text.
void BM_MeasureMessageText(benchmark::State& state) {
  qv::test::AppHarness harness;
  Frame& frame = harness.frame();
  // Walks through the same 1,000 texts that the private messages use, then starts over. Their
  // lengths run from 3 words at 0 to 14 at 11, so the result is an average over mixed lengths.
  // Building the string is inside the timed part.
  int i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(qv::app::privateMessageTextHeight(frame, qv::bench::messageText(i++ % 1000)));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MeasureMessageText)->Unit(benchmark::kMicrosecond);

// The whole poll write, measurement included (800 of the 1,000 messages are text).
void BM_WriteDatabasePolled(benchmark::State& state) {
  qv::test::AppHarness harness;
  Frame& frame = harness.frame();
  (void)harness.openStore();
  const json list = pollList();
  for (auto _ : state) {
    state.PauseTiming();
    (void)frame.store.globalDB->exec(kClear);
    frame.poll.lastPrivateMessageID = 1;
    state.ResumeTiming();
    qv::app::writeDatabase(frame, list, 1);
  }
}
BENCHMARK(BM_WriteDatabasePolled)->Unit(benchmark::kMillisecond);

}  // namespace

// No limit is checked here: the exit status is 0 whatever the times are, and the comparison is
// left to the reader of the output.
int main(int argc, char** argv) {
  // Must come before the application object, which picks its platform plugin when it is
  // constructed. A value already set in the environment is kept; otherwise "offscreen" lets the
  // benchmark run without a display.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);  // text layout needs one
  // Initialize takes the flags it knows out of argv, so whatever is left over is reported as an
  // error and ends the run with 1.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
