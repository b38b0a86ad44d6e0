// The main screen's incremental load (loadNewChatroomMessages) of 10 new text rows of other users,
// with 1,000 and with 100,000 older messages in the memory store. The store's size must not show:
// the load over 100,000 rows may cost at most 2x the load over 1,000.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "app/chatrooms/main_scene.h"
#include "app/frame/app_scene.h"
#include "app/frame/frame.h"
#include "app/frame/local_schema.h"
#include "run_times.h"
#include "support/app_harness.h"

namespace {

using nlohmann::json;
using qv::app::Frame;
using qv::app::MainScene;

constexpr int kNewRows = 10;
constexpr int kUsers = 20;

void run(Frame& f, const std::string& sql) {
  if (!f.store.globalDB->exec(sql)) std::abort();
}

// A shown main screen over `stored` messages of 20 users (the signed-in user 7 among them), read
// in by a full reload.
struct World {
  qv::test::AppHarness h;
  MainScene* scene = nullptr;
  int64_t stored = 0, nextServerid = 0;

  explicit World(int64_t count) : stored(count) {
    h.signIn(7);
    Frame& f = h.frame();
    if (!h.openStore({.launched = true})) std::abort();
    run(f, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
               std::to_string(kUsers) +
               ") INSERT INTO userData (userid, username, profileimageid, onlinestatus, isIdle) "
               "SELECT i, 'user' || i, '0', 1, 0 FROM n");
    run(f, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
               std::to_string(stored) +
               ") INSERT INTO chatroomMessages (serverid, userid, message, messagetype, timestamp) "
               "SELECT i, 1 + i % 20, 'an older message ' || i, 0, 1700000000 + i FROM n");
    nextServerid = stored + 1;
    f.poll.lastChatroomID = stored;
    qv::app::registerScreen<MainScene>(f);
    f.platform.scenes.gotoScene(MainScene::kName);
    h.settle();
    scene = dynamic_cast<MainScene*>(f.platform.scenes.find(MainScene::kName));
    if (!scene) std::abort();
    scene->reloadChatroomFromStore();
    if (scene->lastShownChatroomID() != stored) std::abort();
  }

  // The next 10 messages of others arrive (the ones of the round before are taken out again, so
  // the store keeps its size).
  void arrive() {
    Frame& f = h.frame();
    run(f, "DELETE FROM chatroomMessages WHERE id > " + std::to_string(stored));
    std::string values;
    for (int k = 0; k < kNewRows; ++k, ++nextServerid)
      values += (k ? ", (" : "(") + std::to_string(nextServerid) + ", " + std::to_string(8 + k % 5) +
                ", 'new message " + std::to_string(k) + " of the round', 0, 1700000000)";
    run(f,
        "INSERT INTO chatroomMessages (serverid, userid, message, messagetype, timestamp) VALUES " + values);
    f.poll.lastChatroomID = nextServerid - 1;
  }
};

void BM_LoadNewChatroomMessages(benchmark::State& state) {
  World w(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    w.arrive();
    state.ResumeTiming();
    w.scene->loadNewChatroomMessages();
  }
  if (w.scene->lastShownChatroomID() != w.nextServerid - 1) state.SkipWithError("the new rows were not read");
}
BENCHMARK(BM_LoadNewChatroomMessages)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
  return qv::bench::runBenchmarks(argc, argv, [](const qv::bench::TimesReporter& times) {
    return qv::bench::withinLimit(
               "loadNewChatroomMessages over 100,000 stored / over 1,000",
               times.ratio("BM_LoadNewChatroomMessages/100000", "BM_LoadNewChatroomMessages/1000"), 2.0)
               ? 0
               : 1;
  });
}
