// processPollResponse on a poll-sized reply (1,000 private messages, 200 users, 500 chat room
// messages, 50 rooms, 60 room users) against its two parts done alone: decoding the same body
// and writeDatabase (from the poll) of the same lists. The poll's own work on top of those two
// should cost at most 0.3 of their sum.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "app/frame/data_poll.h"
#include "app/frame/frame.h"
#include "app/frame/local_schema.h"
#include "app/frame/write_database.h"
#include "platform/system/json.h"
#include "poll_rows.h"
#include "run_times.h"
#include "support/app_harness.h"

namespace {

using nlohmann::json;
using qv::app::Frame;

constexpr const char* kRoom = "Lobby";
constexpr int64_t kCursor = 4999;

// The reply as the service sends it: ids as numbers, message types and a few counts as text.
json pollReply() {
  using namespace qv::bench;
  json roomUsers = json::array();
  for (int i = 0; i < 60; ++i) roomUsers.push_back(100 + i);
  return {
      {"status", 1},
      {"currentChatroom", kRoom},
      {"chatroomdata", {{"usercount", 60}, {"chatroomsLastID", 80499}, {"messages", chatroomMessageRows()}}},
      {"activeUserCount", 321},
      {"onlineFriendsCount", 4},
      {"lastPrivateMessagePollID", kCursor},
      {"lastUserUpdateID", 777},
      {"chatroomUserList", roomUsers},
      {"userData", userRows(kRoom)},
      {"privatemessagedata", privateMessageRows(kCursor + 1)},
      {"openChatrooms", openChatroomRows()}};
}

// The same lists as the write list the poll builds from the reply.
json writeList(const json& reply) {
  auto entry = [](const char* table, const json& data) {
    return json{{"databaseName", table}, {"databaseData", data}};
  };
  return json::array({entry("chatroomUserList", reply["chatroomUserList"]),
                      entry("userData", reply["userData"]),
                      entry("chatroomMessages", reply["chatroomdata"]["messages"]),
                      entry("privateMessages", reply["privatemessagedata"]),
                      entry("openChatrooms", reply["openChatrooms"])});
}

const std::string& replyBody() {
  static const std::string body = pollReply().dump();
  return body;
}

constexpr const char* kClear =
    "DELETE FROM privateMessages; DELETE FROM privateMessagesInbox; DELETE FROM chatroomMessages;"
    "DELETE FROM userData; DELETE FROM openChatrooms; DELETE FROM chatroomUserList;";

// A signed-in frame after the launch, showing no screen, with both databases open.
struct World {
  qv::test::AppHarness h;
  World() {
    h.signIn(7);
    Frame& f = h.frame();
    if (!h.openStore({.launched = true})) std::abort();
    f.poll.globalCurrentChatroom = kRoom;
  }
  // The state before each reply: empty tables, the cursor the reply was asked with, no flags.
  void reset() {
    Frame& f = h.frame();
    (void)f.store.globalDB->exec(kClear);
    f.poll.lastPrivateMessageID = kCursor;
    f.poll.globalPrivateMessageUpdate = f.poll.globalNewPrivateMessage =
        f.poll.globalMainSceneLoadNewDataEnable = 0;
  }
};

void BM_DecodeReply(benchmark::State& state) {
  const std::string& body = replyBody();
  for (auto _ : state) {
    auto reply = qv::parseJsonObject(body);
    benchmark::DoNotOptimize(reply);
  }
}
BENCHMARK(BM_DecodeReply)->Unit(benchmark::kMillisecond)->Repetitions(3);

void BM_WriteDatabaseFromPoll(benchmark::State& state) {
  World w;
  const json list = writeList(pollReply());
  for (auto _ : state) {
    state.PauseTiming();
    w.reset();
    state.ResumeTiming();
    qv::app::writeDatabase(w.h.frame(), list, 1);
  }
}
BENCHMARK(BM_WriteDatabaseFromPoll)->Unit(benchmark::kMillisecond)->Repetitions(3);

void BM_ProcessPollResponse(benchmark::State& state) {
  World w;
  const std::string& body = replyBody();
  for (auto _ : state) {
    state.PauseTiming();
    w.reset();
    state.ResumeTiming();
    qv::app::processPollResponse(w.h.frame(), body);
  }
  if (w.h.frame().poll.lastChatroomID != 80499) state.SkipWithError("the reply was not taken");
}
BENCHMARK(BM_ProcessPollResponse)->Unit(benchmark::kMillisecond)->Repetitions(3);

// The poll's cost over its two parts, or 0 when one of the three did not run.
double pollOverParts(const qv::bench::TimesReporter& times) {
  auto poll = times.time("BM_ProcessPollResponse"), decode = times.time("BM_DecodeReply"),
       write = times.time("BM_WriteDatabaseFromPoll");
  if (!poll || !decode || !write) return 0;
  double parts = *decode + *write;
  return parts > 0 ? *poll / parts : 0;
}

}  // namespace

int main(int argc, char** argv) {
  return qv::bench::runBenchmarks(argc, argv, [](const qv::bench::TimesReporter& times) {
    return qv::bench::withinLimit("processPollResponse / (decoding + writeDatabase)", pollOverParts(times),
                                  1.3)
               ? 0
               : 1;
  });
}
