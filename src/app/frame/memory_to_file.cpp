#include "app/frame/memory_to_file.h"

#include <cmath>
#include <string>

#include "app/frame/envelope.h"
#include "app/frame/frame.h"
#include "app/frame/local_database.h"
#include "platform/store/transaction.h"

namespace qv::app {

namespace {

// Columns of a memory message row, as read below.
enum Column {
  kServerid,
  kUserid,
  kUserIsSender,
  kMessage,
  kMessagetype,
  kTimestamp,
  kReadStatus,
  kDuration,
  kTextHeight
};

}  // namespace

Status dumpMemoryToFile(Frame& frame, int onlyInbox) {
  if (!frame.store.globalDB || !frame.store.globalFileDB)
    return Error{-1, "the local databases are not open"};
  LocalDatabase& memory = *frame.store.globalDB;
  LocalDatabase& file = *frame.store.globalFileDB;
  const bool inboxOnly = onlyInbox == 1;

  SqlValue newest = int64_t{0};
  {
    auto st =
        file.cached("SELECT serverid FROM privateMessages WHERE serverid <> 0 ORDER BY id DESC LIMIT 1");
    if (!st) return st.error();
    auto q = (*st)->query();
    auto row = q.step();
    if (!row) return row.error();
    if (*row) newest = q.value(0);
  }

  auto rows = memory.cached(
      "SELECT serverid, userid, userIsSender, message, messagetype, timestamp, readStatus, "
      "recordingDuration, "
      "textHeight FROM privateMessages WHERE serverid > ? ORDER BY id");
  auto message = file.cached(
      "INSERT INTO privateMessages (serverid, userid, userIsSender, message, messagetype, timestamp, "
      "readStatus, "
      "recordingDuration, textHeight) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
  auto inbox = file.cached(
      "INSERT OR REPLACE INTO privateMessagesInbox (serverid, userid, userIsSender, message, messagetype, "
      "timestamp, readStatus) VALUES (?, ?, ?, ?, ?, ?, ?)");
  if (!rows) return rows.error();
  if (!message) return message.error();
  if (!inbox) return inbox.error();

  auto tx = Transaction::begin(file, /*immediate=*/true);
  if (!tx) return tx.error();
  auto src = (*rows)->query();
  src.bind(1, newest);
  while (true) {
    auto row = src.step();
    if (!row) return row.error();  // the transaction rolls back
    if (!*row) break;
    SqlValue values[9];
    for (int c = 0; c < 9; ++c) values[c] = src.value(c);
    if (auto* text = std::get_if<std::string>(&values[kMessage])) *text = sqlEscapeString(*text);
    if (auto* h = std::get_if<double>(&values[kTextHeight]); h && std::isfinite(*h) && std::fabs(*h) < 9e18) {
      values[kTextHeight] = static_cast<int64_t>(std::trunc(*h));
    }
    if (!inboxOnly) {
      auto q = (*message)->query();
      for (int c = 0; c < 9; ++c) q.bind(c + 1, values[c]);
      if (auto s = q.run(); !s) return s;
    }
    auto q = (*inbox)->query();
    for (int c = 0; c < 7; ++c) q.bind(c + 1, values[c]);
    if (auto s = q.run(); !s) return s;
  }
  return tx->commit();
}

}  // namespace qv::app
