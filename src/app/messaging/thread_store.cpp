#include "app/messaging/thread_store.h"

#include <algorithm>

#include "app/frame/frame.h"
#include "app/frame/store_statement.h"
#include "app/frame/store_values.h"
#include "platform/store/transaction.h"

namespace qv::app {

using nlohmann::json;

namespace {

// The local id is selected for the outer sort only; it takes column 0, which the copy loop skips.
constexpr const char* kFileHistorySql =
    "SELECT * FROM (SELECT id, serverid, userid, userIsSender, message, messagetype, timestamp, readStatus, "
    "recordingDuration, textHeight FROM privateMessages WHERE userid = ?1 ORDER BY id DESC LIMIT ?2) "
    "ORDER BY id ASC";
// Inserts from a SELECT of the bound values because VALUES could not carry the WHERE. When memory
// already holds ?1, the SELECT yields no row, so a duplicate is passed over without an error.
constexpr const char* kCopySql =
    "INSERT INTO privateMessages (serverid, userid, userIsSender, message, messagetype, timestamp, "
    "readStatus, "
    "recordingDuration, textHeight) SELECT ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9 "
    "WHERE NOT EXISTS (SELECT 1 FROM privateMessages WHERE serverid = ?1)";

// `rowFrom` reads these columns by position, 0 to 11, so a change of order here needs the same
// change there.
constexpr const char* kRowColumns =
    "p.serverid, p.userid, p.userIsSender, p.message, p.messagetype, p.timestamp, p.recordingDuration, "
    "p.textHeight, u.username, u.profileimageid, u.onlinestatus, u.isIdle";
// The limit has to work on the descending order to keep the newest rows: of serverids 1 to 60 with
// a limit of 50, 11 to 60 remain, then sorted upwards. The inner join leaves out messages whose
// partner has no `userData` row.
const std::string kAllRowsSql =
    std::string("SELECT * FROM (SELECT ") + kRowColumns +
    " FROM privateMessages p INNER JOIN userData u ON u.userid = p.userid "
    "WHERE p.userid = ?1 ORDER BY p.serverid DESC LIMIT ?2) ORDER BY serverid ASC";
// The bound is exclusive: with ?3 = 7, serverids 8 and 9 come but 7 does not. ?1 and ?2 mean the
// same as in the full load, so both share their bindings.
const std::string kNewRowsSql = std::string("SELECT * FROM (SELECT ") + kRowColumns +
                                " FROM privateMessages p INNER JOIN userData u ON u.userid = p.userid "
                                "WHERE p.userid = ?1 AND p.serverid > ?3 AND p.userIsSender = 0 "
                                "ORDER BY p.serverid DESC LIMIT ?2) ORDER BY serverid ASC";

// A stored height: a whole number at least 0, else unmeasured.
int64_t heightOf(const json& v) {
  // Fractions are cut, 37.8 to 37. The range test keeps the cast defined, and NaN fails it and
  // gives 0.
  if (v.is_number_float()) {
    double d = v.get<double>();
    return d >= 0 && d < 1e9 ? static_cast<int64_t>(d) : 0;
  }
  // Whole numbers are clamped instead: -5 becomes 0, and 2000000000 becomes 1000000000.
  return std::max<int64_t>(0, std::min<int64_t>(integerOf(v), 1000000000));
}

ThreadRow rowFrom(const Query& q) {
  ThreadRow r;
  r.serverid = integerOf(q.json(0));
  r.userid = integerOf(q.json(1));
  r.userIsSender = integerOf(q.json(2)) == 1 ? 1 : 0;
  r.message = textOf(q.json(3));
  // A type that is no whole number of the int range counts as unknown.
  auto type = storeInteger(q.json(4));
  r.messagetype = type && *type >= 0 && *type <= 1000 ? static_cast<int>(*type) : -1;
  r.timestamp = integerOf(q.json(5));
  r.recordingDuration = integerOf(q.json(6));
  r.textHeight = heightOf(q.json(7));
  r.username = textOf(q.json(8));
  r.profileimageid = storeText(q.json(9)).value_or("0");
  r.onlineStatus = integerOf(q.json(10));
  r.isIdle = integerOf(q.json(11));
  return r;
}

void report(Frame& frame, const char* what, const Error& e) {
  frame.platform.console(std::string("conversation: ") + what + ": " + e.message);
}

constexpr const char* kUpdateFailed = "conversation: a store update failed";

}  // namespace

Status copyThreadHistory(Frame& frame, int64_t partner) {
  LoadedHistories& loaded = frame.store.messagesLoadedIntoMemory;
  if (loaded.contains(partner)) return {};
  if (!frame.store.globalDB || !frame.store.globalFileDB)
    return Error{-1, "the local databases are not open"};
  LocalDatabase& file = *frame.store.globalFileDB;
  LocalDatabase& memory = *frame.store.globalDB;
  auto read = file.cached(kFileHistorySql);
  if (!read) return read.error();
  auto insert = memory.cached(kCopySql);
  if (!insert) return insert.error();
  {
    auto tx = Transaction::begin(memory);
    if (!tx) return tx.error();
    auto rows = (*read)->query();
    rows.bind(1, partner);
    rows.bind(2, kThreadHistoryCopyLimit);
    while (true) {
      auto row = rows.step();
      if (!row) return row.error();  // the transaction rolls back
      if (!*row) break;
      auto q = (*insert)->query();
      for (int c = 1; c <= 9; ++c) q.bind(c, rows.value(c));
      if (auto s = q.run(); !s) return s;
    }
    if (auto s = tx->commit(); !s) return s;
  }
  loaded.add(partner);
  return {};
}

std::vector<ThreadRow> readThreadRows(Frame& frame, int64_t partner, std::optional<int64_t> afterServerid) {
  std::vector<ThreadRow> rows;
  if (!frame.store.globalDB) return rows;
  auto st = frame.store.globalDB->cached(afterServerid ? kNewRowsSql : kAllRowsSql);
  if (!st) {
    report(frame, "the message query failed", st.error());
    return rows;
  }
  auto q = (*st)->query();
  q.bind(1, partner);
  q.bind(2, afterServerid ? kThreadNewRowsLimit : kThreadLoadLimit);
  if (afterServerid) q.bind(3, *afterServerid);
  while (true) {
    auto more = q.step();
    // A failing step ends the loop but keeps the rows read so far, so the result can be short.
    if (!more) {
      report(frame, "the message query failed", more.error());
      break;
    }
    if (!*more) break;
    rows.push_back(rowFrom(q));
  }
  return rows;
}

void markThreadReadInStore(Frame& frame, int64_t partner) {
  for (const char* sql :
       {"UPDATE privateMessages SET readStatus = 1 WHERE userid = ?2 AND readStatus = ?1",
        "UPDATE privateMessagesInbox SET readStatus = 1 WHERE userid = ?2 AND readStatus = ?1"})
    for (auto* db : {&frame.store.globalDB, &frame.store.globalFileDB})
      runStatement(frame, *db, sql, {int64_t{0}, partner}, kUpdateFailed);
}

void writeThreadTextHeights(Frame& frame, const std::vector<std::pair<int64_t, int64_t>>& heights) {
  if (heights.empty()) return;
  for (auto* db : {&frame.store.globalDB, &frame.store.globalFileDB}) {
    if (!*db) continue;
    auto tx = Transaction::begin(**db);
    if (!tx) {
      report(frame, "the text heights were not kept", tx.error());
      continue;
    }
    for (auto [serverid, height] : heights)
      runStatement(frame, *db, "UPDATE privateMessages SET textHeight = ?1 WHERE serverid = ?2",
                   {height, serverid}, kUpdateFailed);
    if (auto s = tx->commit(); !s) report(frame, "the text heights were not kept", s.error());
  }
}

void setThreadMessage(Frame& frame, int64_t serverid, const std::string& message) {
  for (auto* db : {&frame.store.globalDB, &frame.store.globalFileDB})
    runStatement(frame, *db, "UPDATE privateMessages SET message = ?1 WHERE serverid = ?2",
                 {message, serverid}, kUpdateFailed);
}

}  // namespace qv::app
