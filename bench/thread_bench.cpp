// The conversation's full load (loadThread) of 50 text messages whose heights the store keeps,
// against what it cannot do without: its store statements run bare (the partner's 50 rows read
// column by column and the four read-mark updates) plus 50 rows inserted into a table view of the
// same size. The load may cost at most 1.3x that. The same load over 50 unmeasured texts (each
// measured once) is reported beside it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/frame/app_scene.h"
#include "app/frame/frame.h"
#include "app/frame/local_schema.h"
#include "app/messaging/message_thread_scene.h"
#include "platform/widgets/table_view.h"
#include "run_times.h"
#include "support/app_harness.h"

namespace {

using nlohmann::json;
using qv::app::Frame;
using qv::app::MessageThreadScene;

constexpr int kRows = 50;
constexpr int64_t kPartner = 8;

void run(qv::Database& db, const std::string& sql) {
  if (!db.exec(sql)) std::abort();
}

// A shown conversation with partner 8 over 50 stored texts (and 2,000 messages of other users).
struct World {
  qv::test::AppHarness h;
  MessageThreadScene* scene = nullptr;

  World() {
    h.signIn(7);
    Frame& f = h.frame();
    if (!h.openStore({.launched = true})) std::abort();
    for (auto* db : {&*f.store.globalDB, &*f.store.globalFileDB}) {
      run(*db,
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
          "INSERT INTO privateMessages (serverid, userid, userIsSender, message, messagetype, timestamp, "
          "readStatus, recordingDuration, textHeight) "
          "SELECT i, 20 + i % 40, i % 2, 'someone else''s message ' || i, 0, 1700000000 + i, 1, 0, 19 FROM "
          "n");
      run(*db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                   std::to_string(kRows) +
                   ") INSERT INTO privateMessages (serverid, userid, userIsSender, message, messagetype, "
                   "timestamp, "
                   "readStatus, recordingDuration, textHeight) "
                   "SELECT 5000 + i, 8, i % 2, 'message number ' || i || ' of the conversation', 0, "
                   "1700000000 + i, "
                   "1, 0, 19 FROM n");
    }
    run(*f.store.globalDB,
        "INSERT INTO userData (userid, username, profileimageid, onlinestatus, isIdle) VALUES (8, 'alice', "
        "'0', 1, 0)");
    f.store.messagesLoadedIntoMemory.add(kPartner);
    qv::app::registerScreen<MessageThreadScene>(f);
    qv::SceneOptions o;
    o.params = qv::app::ConversationParams{kPartner, "alice", 1, 0, "0"}.write();
    f.platform.scenes.gotoScene(MessageThreadScene::kName, std::move(o));
    h.settle();
    scene = dynamic_cast<MessageThreadScene*>(f.platform.scenes.find(MessageThreadScene::kName));
    if (!scene || scene->threadRows().size() != kRows) std::abort();
  }
};

World& world() {
  static World w;
  return w;
}

void BM_LoadThread(benchmark::State& state) {
  World& w = world();
  for (auto _ : state) w.scene->loadThread();
  if (w.scene->threadRows().size() != kRows) state.SkipWithError("the rows were not loaded");
}
BENCHMARK(BM_LoadThread)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BM_LoadThreadUnmeasured(benchmark::State& state) {
  World& w = world();
  auto& memory = *w.h.frame().store.globalDB;
  for (auto _ : state) {
    state.PauseTiming();
    run(memory, "UPDATE privateMessages SET textHeight = 0 WHERE userid = 8");
    state.ResumeTiming();
    w.scene->loadThread();
  }
  run(memory, "UPDATE privateMessages SET textHeight = 19 WHERE userid = 8");
}
BENCHMARK(BM_LoadThreadUnmeasured)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// The same statements and rows without the screen.
void BM_BareStatementsAndRows(benchmark::State& state) {
  World& w = world();
  Frame& f = w.h.frame();
  auto select =
      f.store.globalDB
          ->prepare(
              "SELECT * FROM (SELECT p.serverid, p.userid, p.userIsSender, p.message, p.messagetype, "
              "p.timestamp, p.recordingDuration, p.textHeight, u.username, u.profileimageid, "
              "u.onlinestatus, u.isIdle FROM privateMessages p INNER JOIN userData u ON u.userid = "
              "p.userid WHERE p.userid = ?1 ORDER BY p.serverid DESC LIMIT 50) ORDER BY serverid ASC")
          .value();
  std::vector<qv::Statement> marks;
  for (auto* db : {&*f.store.globalDB, &*f.store.globalFileDB})
    for (const char* table : {"privateMessages", "privateMessagesInbox"})
      marks.push_back(db->prepare(std::string("UPDATE ") + table +
                                  " SET readStatus = 1 WHERE userid = ?2 AND readStatus = ?1")
                          .value());
  qv::TableViewOptions t;
  t.top = f.look.contentTop + 1;
  t.width = f.look.screen.right;
  t.height = w.scene->threadListHeight();
  t.noLines = true;
  t.hideBackground = true;
  t.onRowRender = [](const qv::TableRowRenderEvent&) {};
  auto table = qv::TableView::make(f.platform.loop, std::move(t));
  w.scene->content().insert(table);
  for (auto _ : state) {
    table->deleteAllRows();
    auto q = select.query();
    q.bind(1, kPartner);
    while (*q.step()) {
      for (int c = 0; c < 12; ++c) benchmark::DoNotOptimize(q.json(c));
      qv::TableRowOptions row;
      row.height = 50;
      row.rowColor = qv::Paint::solid(qv::rgb(245, 245, 245));
      row.pressedColor = row.rowColor;
      row.lineColor = std::nullopt;
      table->insertRow(std::move(row));
    }
    for (auto& m : marks)
      if (!m.execute({int64_t{0}, kPartner})) std::abort();
  }
  table->removeSelf();
}
BENCHMARK(BM_BareStatementsAndRows)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  return qv::bench::runBenchmarks(argc, argv, [](const qv::bench::TimesReporter& times) {
    std::printf("loadThread of 50 unmeasured texts / of 50 measured (reported): %.2f\n",
                times.ratio("BM_LoadThreadUnmeasured", "BM_LoadThread"));
    return qv::bench::withinLimit("loadThread of 50 measured texts / its statements bare and 50 rows",
                                  times.ratio("BM_LoadThread", "BM_BareStatementsAndRows"), 1.3)
               ? 0
               : 1;
  });
}
