#include "app/frame/local_store.h"

#include <cmath>
#include <string>

#include "app/frame/envelope.h"
#include "app/frame/frame.h"
#include "app/frame/local_database.h"
#include "platform/store/transaction.h"

namespace qv::app {

namespace {

// Counts the unread messages of `db` whose inbox row is unread. With `elsewhere`, a message whose
// serverid that database holds is left to its count; with `only`, only that user's messages count;
// the messages of `leaveOut` are not counted.
Result<int64_t> countUnread(LocalDatabase& db, LocalDatabase* elsewhere, const UnreadScope& scope) {
  auto unread = db.cached(
      "SELECT p.serverid FROM privateMessages p JOIN privateMessagesInbox i ON i.userid = p.userid "
      "WHERE p.readStatus = 0 AND i.readStatus = 0 AND p.userid IS NOT ?1 AND (?2 IS NULL OR p.userid = ?2)");
  if (!unread) return unread.error();
  Statement* held = nullptr;
  if (elsewhere) {
    auto st = elsewhere->cached("SELECT 1 FROM privateMessages WHERE serverid = ? LIMIT 1");
    if (!st) return st.error();
    held = *st;
  }
  int64_t count = 0;
  {
    auto q = (*unread)->query();
    if (scope.leaveOut) q.bind(1, *scope.leaveOut);
    if (scope.only) q.bind(2, *scope.only);
    while (true) {
      auto row = q.step();
      if (!row) return row.error();
      if (!*row) break;
      if (held) {
        auto probe = held->query();
        probe.bind(1, q.value(0));
        auto found = probe.step();
        if (!found) return found.error();
        if (*found) continue;
      }
      ++count;
    }
  }
  return count;
}

// Marks read the unread messages of `db` whose inbox row is read.
Status markReadConversationsMessages(LocalDatabase& db) {
  auto mark = db.cached(
      "UPDATE privateMessages SET readStatus = 1 WHERE readStatus = 0 AND userid IN "
      "(SELECT userid FROM privateMessagesInbox WHERE readStatus = 1)");
  if (!mark) return mark.error();
  if (auto s = (*mark)->execute(); !s) return s.error();
  return {};
}

// Counts and then marks, as the badges' counts do.
Result<int64_t> countUnreadAndMark(LocalDatabase& db, LocalDatabase* elsewhere, const UnreadScope& scope) {
  auto count = countUnread(db, elsewhere, scope);
  if (!count) return count;
  if (auto s = markReadConversationsMessages(db); !s) return s.error();
  return count;
}

}  // namespace

Status loadInboxFromFile(Frame& frame) {
  if (!frame.store.globalDB || !frame.store.globalFileDB)
    return Error{-1, "the local databases are not open"};
  LocalDatabase& file = *frame.store.globalFileDB;
  LocalDatabase& memory = *frame.store.globalDB;
  auto newest = file.cached(
      "SELECT serverid, userid, userIsSender, message, messagetype, timestamp, readStatus "
      "FROM privateMessagesInbox ORDER BY serverid DESC LIMIT 100");
  if (!newest) return newest.error();
  auto insert = memory.cached(
      "INSERT OR REPLACE INTO privateMessagesInbox (serverid, userid, userIsSender, message, messagetype, "
      "timestamp, readStatus) VALUES (?, ?, ?, ?, ?, ?, ?)");
  if (!insert) return insert.error();
  {
    auto tx = Transaction::begin(memory);
    if (!tx) return tx.error();
    auto rows = (*newest)->query();
    while (true) {
      auto row = rows.step();
      if (!row) return row.error();
      if (!*row) break;
      std::string message;
      auto q = (*insert)->query();
      for (int c = 0; c < 7; ++c) {
        if (c == 3 && rows.type(c) == ValueType::Text) {
          message = sqlEscapeString(rows.text(c));
          q.bind(c + 1, std::string_view(message));
        } else {
          q.bind(c + 1, rows.value(c));
        }
      }
      if (auto s = q.run(); !s) return s;
    }
    if (auto s = tx->commit(); !s) return s;
  }
  auto cursor = file.cached("SELECT MAX(serverid) FROM privateMessages WHERE serverid <> 0");
  if (!cursor) return cursor.error();
  auto q = (*cursor)->query();
  auto row = q.step();
  if (!row) return row.error();
  int64_t id = 0;
  if (*row && q.type(0) == ValueType::Integer) id = q.int64(0);
  if (*row && q.type(0) == ValueType::Real) id = static_cast<int64_t>(std::trunc(q.real(0)));
  frame.poll.lastPrivateMessageID = id;
  return {};
}

Status countFileUnread(Frame& frame, std::optional<int64_t> leaveOut) {
  if (!frame.store.globalFileDB) return Error{-1, "the user's database is not open"};
  auto count = countUnreadAndMark(*frame.store.globalFileDB,
                                  frame.store.globalDB ? &*frame.store.globalDB : nullptr, {.leaveOut = leaveOut});
  if (!count) return count.error();
  frame.store.fileUnreadCount = *count;
  return {};
}

int64_t getUnreadCount(Frame& frame, std::optional<int64_t> leaveOut) {
  if (frame.store.fileUnreadCount > 0) {
    const int64_t before = frame.store.fileUnreadCount;
    frame.store.fileUnreadCount = 0;
    // A file that cannot be read keeps its last count, to be tried again next time.
    if (!countFileUnread(frame, leaveOut)) frame.store.fileUnreadCount = before;
  }
  int64_t memory = 0;
  if (frame.store.globalDB) {
    auto count = countUnreadAndMark(*frame.store.globalDB, nullptr, {.leaveOut = leaveOut});
    if (count) memory = *count;
  }
  return frame.store.fileUnreadCount + memory;
}

int64_t getUnreadCountOf(Frame& frame, int64_t userid) {
  int64_t n = 0;
  LocalDatabase* memory = frame.store.globalDB ? &*frame.store.globalDB : nullptr;
  if (frame.store.fileUnreadCount > 0 && frame.store.globalFileDB) {
    if (auto count = countUnread(*frame.store.globalFileDB, memory, {.only = userid})) n += *count;
  }
  if (memory) {
    if (auto count = countUnread(*memory, nullptr, {.only = userid})) n += *count;
  }
  return n;
}

}  // namespace qv::app
