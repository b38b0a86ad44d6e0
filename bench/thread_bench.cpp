// The conversation's full load (loadThread) of 50 text messages whose heights the store keeps,
// against what it cannot do without: its store statements run bare (the partner's 50 rows read
// into their records and the four read-mark updates), the 50 rows inserted into a table view of
// the same size standing at its end, and the rows in view drawn once with the conversation's own
// row drawing. The load may cost at most 1.3x that. The rows the load draws are counted and
// reported per load beside the rows in view (each must be drawn once), and so is the same load
// over 50 unmeasured texts (each measured once).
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
#include "app/messaging/thread_row_render.h"
#include "platform/widgets/table_view.h"
#include "run_times.h"
#include "support/app_harness.h"

namespace {

using nlohmann::json;
using qv::app::Frame;
using qv::app::MessageThreadScene;

// Times the real screen's load against a hand-written lower bound on the same data. World signs
// in, fills two in-memory databases and opens the conversation once; the three benchmarks then
// share that scene and its stores. Since they share state, each has to leave it as found: the
// unmeasured run puts the text heights back and the bare run takes its table out of the scene
// again.
constexpr int kRows = 50;
// The SQL texts below write this id as a plain 8, so the two must change together.
constexpr int64_t kPartner = 8;

// Stops the program on failure, so no time is taken over half-filled tables.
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

// The rows drawn per load, and the rows in view after it.
void countDraws(benchmark::State& state, const qv::TableView& list, int64_t drawsBefore) {
  const double loads = static_cast<double>(state.iterations());
  state.counters["drawsPerLoad"] = static_cast<double>(list.rowsDrawn() - drawsBefore) / loads;
  state.counters["rowsInView"] = static_cast<double>(list.drawnRows().size());
}

void BM_LoadThread(benchmark::State& state) {
  World& w = world();
  const int64_t draws = w.scene->threadList().rowsDrawn();
  for (auto _ : state) w.scene->loadThread();
  if (w.scene->threadRows().size() != kRows) state.SkipWithError("the rows were not loaded");
  countDraws(state, w.scene->threadList(), draws);
}
BENCHMARK(BM_LoadThread)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BM_LoadThreadUnmeasured(benchmark::State& state) {
  World& w = world();
  auto& memory = *w.h.frame().store.globalDB;
  for (auto _ : state) {
    state.PauseTiming();
    // Repeated before every pass, with the timer stopped, so that each timed load starts from
    // texts without a height.
    run(memory, "UPDATE privateMessages SET textHeight = 0 WHERE userid = 8");
    state.ResumeTiming();
    w.scene->loadThread();
  }
  // Back to the seeded height, so a load timed later does not measure texts again.
  run(memory, "UPDATE privateMessages SET textHeight = 19 WHERE userid = 8");
}
BENCHMARK(BM_LoadThreadUnmeasured)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// The same statements, rows and row drawing without the screen.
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
  std::vector<qv::app::ThreadRow> rows;
  qv::app::ThreadTouchMarks touchMarks;
  qv::TableViewOptions t;
  t.top = f.look.contentTop + 1;
  t.width = f.look.screen.right;
  t.height = w.scene->threadListHeight();
  t.noLines = true;
  t.hideBackground = true;
  t.onRowRender = [&](const qv::TableRowRenderEvent& e) {
    qv::app::renderThreadRow(f, rows[static_cast<size_t>(e.index)], e, touchMarks, 7);
  };
  auto table = qv::TableView::make(f.platform.loop, std::move(t));
  w.scene->content().insert(table);
  for (auto _ : state) {
    table->deleteAllRows();
    rows.clear();
    std::vector<qv::TableRowOptions> batch;
    auto q = select.query();
    q.bind(1, kPartner);
    while (*q.step()) {
      qv::app::ThreadRow r;
      r.serverid = q.int64(0);
      r.userid = q.int64(1);
      r.userIsSender = static_cast<int>(q.int64(2));
      r.message = q.text(3);
      r.messagetype = static_cast<int>(q.int64(4));
      r.timestamp = q.int64(5);
      r.recordingDuration = q.int64(6);
      r.textHeight = q.int64(7);
      r.username = q.text(8);
      r.profileimageid = q.text(9);
      r.onlineStatus = q.int64(10);
      r.isIdle = q.int64(11);
      qv::app::setThreadRowHeight(f, r);
      qv::TableRowOptions row;
      row.height = r.rowHeight;
      row.rowColor = qv::Paint::solid(qv::rgb(245, 245, 245));
      row.pressedColor = row.rowColor;
      row.lineColor = std::nullopt;
      batch.push_back(std::move(row));
      rows.push_back(std::move(r));
    }
    table->insertRows(std::move(batch), qv::TableView::kEndOffset);
    for (auto& m : marks)
      if (!m.execute({int64_t{0}, kPartner})) std::abort();
  }
  if (table->rowCount() != kRows) state.SkipWithError("the rows were not inserted");
  state.counters["drawsPerLoad"] = static_cast<double>(table->rowsDrawn()) / static_cast<double>(state.iterations());
  table->removeSelf();
}
BENCHMARK(BM_BareStatementsAndRows)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  return qv::bench::runBenchmarks(argc, argv, [](const qv::bench::TimesReporter& times) {
    std::printf("loadThread of 50 unmeasured texts / of 50 measured (reported): %.2f\n",
                times.ratio("BM_LoadThreadUnmeasured", "BM_LoadThread"));
    if (auto draws = times.counter("BM_LoadThread", "drawsPerLoad"))
      std::printf("rows drawn per load: %.1f (rows in view: %.0f)\n", *draws,
                  times.counter("BM_LoadThread", "rowsInView").value_or(0));
    return qv::bench::withinLimit("loadThread of 50 measured texts / its statements bare and 50 rows",
                                  times.ratio("BM_LoadThread", "BM_BareStatementsAndRows"), 1.3)
               ? 0
               : 1;
  });
}
