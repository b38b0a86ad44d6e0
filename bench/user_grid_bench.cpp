// The user grid over 3,000 room users. `queryUserList` (the saved filter read, the count, the
// join with its filter and order, the tiles and the grid's rows) must cost at most 1.3 times the
// bare prepared join and filter of the same rows plus as many bare table view row inserts; a grid
// frame (a scroll step, the rows coming into view drawn with their tiles, the screen painted) at
// the grid's middle at most 1.2 times one at its top.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QColor>
#include <QImage>
#include <string>

#include "app/frame/image_cache.h"
#include "app/frame/image_test_support.h"
#include "app/people/user_grid_fixture.h"
#include "run_times.h"
#include "support/query_rows.h"

namespace qv::app {
namespace {

using nlohmann::json;

constexpr int kUsers = 3000;
constexpr float kStep = 30;

struct Grid : testing::UserGridFixture {
  Grid() {
    for (int i = 0; i < 8; ++i)
      test::putInCache(h.directories(), imageCacheFileName("face" + std::to_string(i), "thumb"),
                       test::jpegBytes(64, 64, QColor::fromHsv(i * 40, 160, 200)));
    json users = json::array();
    std::vector<int64_t> room;
    for (int i = 0; i < kUsers; ++i) {
      int64_t id = 1000 + i;
      users.push_back(user(id, "user" + std::to_string(i), 13 + i % 87, 1 + i % 2, i % 3 != 0, i % 5 == 0,
                           100000 - i * 7 % 5000, i % 4 ? "face" + std::to_string(i % 8) : "0"));
      room.push_back(id);
    }
    seed(users, room);
    open("chatroom");
  }
};

// One grid for every benchmark, kept to the end of the process (the app outlives main's Qt
// application otherwise).
Grid& grid() {
  static Grid* g = new Grid;
  return *g;
}

void BM_QueryUserList(benchmark::State& state) {
  Grid& g = grid();
  for (auto _ : state) {
    g.grid().queryUserList();
    benchmark::DoNotOptimize(g.grid().tiles().data());
  }
  state.counters["tiles"] = static_cast<double>(g.grid().tiles().size());
}

// The same join, filter and order through a bare kept sqlite3 statement, read into tiles, and a
// plain table view filled with as many rows.
void BM_BareJoinAndRowInserts(benchmark::State& state) {
  Grid& g = grid();
  sqlite3* db = nullptr;
  // The bare path reads the same store: a second connection would see another memory database,
  // so it copies the two tables into its own.
  sqlite3_open(":memory:", &db);
  sqlite3_exec(db,
               "CREATE TABLE chatroomUserList (id INTEGER PRIMARY KEY, userid);"
               "CREATE TABLE userData (userid INTEGER PRIMARY KEY, username, age, sex, location, joinDate, "
               "profileMessage, onlinestatus, isIdle, lastonline, lastActivity, currentroom, profileimageid, "
               "friendStatus, ignoreStatus, uploadCount);",
               nullptr, nullptr, nullptr);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* fill = nullptr;
  sqlite3_prepare_v2(
      db,
      "INSERT INTO userData VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)",
      -1, &fill, nullptr);
  // Every column with its stored type, in the store's column order.
  const char* columns[] = {
      "userid",         "username",     "age",          "sex",        "location",     "joinDate",
      "profileMessage", "onlinestatus", "isIdle",       "lastonline", "lastActivity", "currentroom",
      "profileimageid", "friendStatus", "ignoreStatus", "uploadCount"};
  for (const json& r : test::queryRows(*g.frame.store.globalDB, "SELECT * FROM userData")) {
    int column = 1;
    for (const char* name : columns) {
      const json& v = r[name];
      if (v.is_number_integer())
        sqlite3_bind_int64(fill, column, v.get<int64_t>());
      else if (v.is_string())
        sqlite3_bind_text(fill, column, v.get_ref<const std::string&>().c_str(), -1, SQLITE_TRANSIENT);
      else
        sqlite3_bind_null(fill, column);
      ++column;
    }
    sqlite3_step(fill);
    sqlite3_reset(fill);
  }
  sqlite3_finalize(fill);
  sqlite3_exec(db, "INSERT INTO chatroomUserList (userid) SELECT userid FROM userData ORDER BY userid",
               nullptr, nullptr, nullptr);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_stmt* q = nullptr;
  sqlite3_prepare_v2(
      db,
      "SELECT u.userid, u.username, u.profileimageid, u.onlinestatus, u.isIdle FROM chatroomUserList l "
      "INNER JOIN userData u ON u.userid = l.userid WHERE u.sex LIKE ?1 AND u.age >= ?2 AND "
      "u.age <= ?3 AND CAST(u.profileimageid AS TEXT) IS NOT ?4 AND u.onlinestatus IS NOT ?5 AND "
      "u.isIdle IS NOT ?6 ORDER BY u.lastActivity DESC, l.id ASC",
      -1, &q, nullptr);

  TableViewOptions o;
  o.width = g.grid().grid().viewWidth();
  o.height = g.grid().grid().viewHeight();
  auto table = TableView::make(g.h.app().loop(), o);
  const float rowHeight = g.grid().geometry().rowHeight();
  std::vector<UserTile> tiles;
  for (auto _ : state) {
    tiles.clear();
    sqlite3_bind_text(q, 1, "%", -1, SQLITE_STATIC);
    sqlite3_bind_int(q, 2, 13);
    sqlite3_bind_int(q, 3, 99);
    sqlite3_bind_text(q, 4, "-1", -1, SQLITE_STATIC);
    sqlite3_bind_int(q, 5, -1);
    sqlite3_bind_int(q, 6, -1);
    while (sqlite3_step(q) == SQLITE_ROW) {
      UserTile t;
      t.userid = sqlite3_column_int64(q, 0);
      t.username = reinterpret_cast<const char*>(sqlite3_column_text(q, 1));
      t.profileimageid = reinterpret_cast<const char*>(sqlite3_column_text(q, 2));
      t.onlineStatus = sqlite3_column_int64(q, 3);
      t.isIdle = sqlite3_column_int64(q, 4);
      tiles.push_back(std::move(t));
    }
    sqlite3_reset(q);
    table->deleteAllRows();
    for (size_t r = 0; r < (tiles.size() + 2) / 3; ++r) table->insertRow({.height = rowHeight});
    benchmark::DoNotOptimize(tiles.data());
  }
  sqlite3_finalize(q);
  sqlite3_close(db);
  state.counters["tiles"] = static_cast<double>(tiles.size());
}

void frames(benchmark::State& state, bool middle) {
  Grid& g = grid();
  TableView& t = g.grid().grid();
  g.grid().queryUserList();
  const float start = middle ? t.endOffset() / 2 : 0;
  float offset = start;
  for (auto _ : state) {
    offset = offset == start ? start - kStep : start;
    t.setContentOffset(offset);
    QImage img = g.h.app().render();
    benchmark::DoNotOptimize(img.constBits());
  }
}

void BM_GridFrameAtTop(benchmark::State& state) {
  frames(state, false);
}
void BM_GridFrameAtMiddle(benchmark::State& state) {
  frames(state, true);
}

BENCHMARK(BM_QueryUserList)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BareJoinAndRowInserts)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_GridFrameAtTop)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_GridFrameAtMiddle)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace qv::app

int main(int argc, char** argv) {
  return qv::bench::runBenchmarks(argc, argv, [](const qv::bench::TimesReporter& times) {
    bool ok = qv::bench::withinLimit("queryUserList / bare join and row inserts",
                                     times.ratio("BM_QueryUserList", "BM_BareJoinAndRowInserts"), 1.3);
    ok = qv::bench::withinLimit("grid frame at the middle / at the top",
                                times.ratio("BM_GridFrameAtMiddle", "BM_GridFrameAtTop"), 1.2) &&
         ok;
    return ok ? 0 : 1;
  });
}
