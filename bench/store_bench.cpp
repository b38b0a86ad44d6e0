// Bulk inserts through Statement/Query against the same inserts on the bare sqlite3 C API: 100,000
// message rows in one transaction into a fresh in-memory database. The wrapper should cost at most
// a tenth more.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/store/database.h"
#include "platform/store/transaction.h"

namespace {

// Times the same bulk insert twice, once through the wrapper and once with direct sqlite3 calls.
// Both loops take the same schema, SQL and texts and derive each row from its index, so the rows
// are identical. Opening, schema, prepare, commit and closing happen inside the timed iteration on
// both sides, so a step added to one must be added to the other.
constexpr int kRows = 100000;
constexpr const char* kSchema =
    "CREATE TABLE privateMessages(id INTEGER PRIMARY KEY, serverid, userid INTEGER, userIsSender, message, "
    "messagetype, timestamp, readStatus, recordingDuration, textHeight)";
constexpr const char* kInsert =
    "INSERT INTO privateMessages(serverid, userid, userIsSender, message, messagetype, timestamp, readStatus, "
    "recordingDuration, textHeight) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)";

// Made once and fetched before timing, so building strings is not measured. Up to 39 added letters
// vary the length: text 39 has 17 + 39 = 56 characters, text 40 is back to 17.
const std::vector<std::string>& messages() {
  static const std::vector<std::string> m = [] {
    std::vector<std::string> v;
    for (int i = 0; i < 64; ++i) v.push_back("message number " + std::to_string(i) + std::string(i % 40, 'x'));
    return v;
  }();
  return m;
}

void BM_InsertThroughStatement(benchmark::State& state) {
  const auto& msgs = messages();
  for (auto _ : state) {
    auto db = qv::Database::openInMemory().value();
    if (!db.exec(kSchema)) state.SkipWithError("schema");
    // Declared after db and before tx: destruction runs backwards, so the transaction and the
    // statement go before their database.
    auto insert = db.prepare(kInsert).value();
    auto tx = qv::Transaction::begin(db).value();
    for (int64_t i = 0; i < kRows; ++i) {
      auto q = insert.query();
      q.bind(1, i + 1).bind(2, i % 200).bind(3, i % 2).bind(4, msgs[i % 64]).bind(5, int64_t{0});
      q.bind(6, 1'700'000'000 + i).bind(7, int64_t{1}).bind(8, int64_t{0}).bind(9, int64_t{17});
      if (!q.run()) state.SkipWithError("insert");
    }
    if (!tx.commit()) state.SkipWithError("commit");
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_InsertBareSqlite(benchmark::State& state) {
  const auto& msgs = messages();
  for (auto _ : state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v3(db, kInsert, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    // Without an open transaction SQLite would commit after every row.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int64_t i = 0; i < kRows; ++i) {
      const std::string& m = msgs[i % 64];
      sqlite3_bind_int64(st, 1, i + 1);
      sqlite3_bind_int64(st, 2, i % 200);
      sqlite3_bind_int64(st, 3, i % 2);
      // SQLITE_TRANSIENT makes SQLite copy the text during the call.
      sqlite3_bind_text64(st, 4, m.data(), m.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
      sqlite3_bind_int64(st, 5, 0);
      sqlite3_bind_int64(st, 6, 1'700'000'000 + i);
      sqlite3_bind_int64(st, 7, 1);
      sqlite3_bind_int64(st, 8, 0);
      sqlite3_bind_int64(st, 9, 17);
      if (sqlite3_step(st) != SQLITE_DONE) state.SkipWithError("insert");
      // A stepped statement refuses new bindings until it is reset; the reset keeps the old
      // values, which the next call sets to NULL.
      sqlite3_reset(st);
      sqlite3_clear_bindings(st);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

// An iteration inserts 100,000 rows, so two seconds are asked for to get more of them to average.
BENCHMARK(BM_InsertBareSqlite)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_InsertThroughStatement)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
