#include "app/messaging/inbox_store.h"

#include "app/frame/frame.h"
#include "app/frame/local_store.h"
#include "app/frame/store_values.h"
#include "platform/native/text_editing.h"

namespace qv::app {

using nlohmann::json;

namespace {

constexpr const char* kRowsSql =
    "SELECT i.serverid, i.userid, i.userIsSender, i.message, i.messagetype, i.timestamp, i.readStatus, "
    "u.username, u.profileimageid, u.onlinestatus, u.isIdle FROM privateMessagesInbox i "
    "INNER JOIN userData u ON u.userid = i.userid ORDER BY i.serverid DESC LIMIT ?1";
constexpr const char* kNewestSql = "SELECT MAX(serverid) FROM privateMessagesInbox";
constexpr const char* kAboveSql = "SELECT 1 FROM privateMessagesInbox WHERE serverid > ?1 LIMIT 1";
constexpr const char* kStatusSql = "SELECT onlinestatus, isIdle FROM userData WHERE userid = ?1 LIMIT 1";
constexpr const char* kDeleteMessagesSql = "DELETE FROM privateMessages WHERE userid = ?1";
constexpr const char* kDeleteInboxSql = "DELETE FROM privateMessagesInbox WHERE userid = ?1";
constexpr const char* kReadMessagesSql = "UPDATE privateMessages SET readStatus = 1 WHERE readStatus = 0";
constexpr const char* kReadInboxSql = "UPDATE privateMessagesInbox SET readStatus = 1 WHERE readStatus = 0";

void fault(Frame& frame, const std::string& message) {
  frame.platform.console("inbox: the store query failed: " + message);
}

// Runs `sql` on `db` with `value` bound to ?1 (when given) and calls `row` for each result row.
template <class OnRow>
void eachRow(Frame& frame, LocalDatabase& db, const char* sql, std::optional<int64_t> value, OnRow&& row) {
  auto st = db.cached(sql);
  if (!st) return fault(frame, st.error().message);
  auto q = (*st)->query();
  if (value) q.bind(1, *value);
  while (true) {
    auto more = q.step();
    if (!more) return fault(frame, more.error().message);
    if (!*more) return;
    row(q);
  }
}

// The first column of the first row as a whole number, 0 without one.
int64_t scalar(Frame& frame, LocalDatabase& db, const char* sql,
               std::optional<int64_t> userid = std::nullopt) {
  int64_t value = 0;
  bool first = true;
  eachRow(frame, db, sql, userid, [&](const Query& q) {
    if (first) value = integerOf(q.json(0));
    first = false;
  });
  return value;
}

void run(Frame& frame, LocalDatabase& db, const char* sql, std::optional<int64_t> userid = std::nullopt) {
  eachRow(frame, db, sql, userid, [](const Query&) {});
}

}  // namespace

std::string inboxPreviewText(int64_t messagetype, const std::string& message) {
  switch (messagetype) {
    case 1:
      return "Picture Message";
    case 2:
      return "Friend Request";
    case 3:
      return "Audio Message";
    case 4:
      return "Video Message";
    default:
      return message;
  }
}

std::string inboxPreviewShown(const std::string& preview) {
  if (preview.size() < kInboxPreviewBytes) return preview;
  return utf8Prefix(preview, kInboxPreviewBytes) + "...";
}

std::vector<InboxRow> readInboxRows(Frame& frame) {
  std::vector<InboxRow> rows;
  if (!frame.store.globalDB) return rows;
  eachRow(frame, *frame.store.globalDB, kRowsSql, kInboxRowLimit, [&](const Query& q) {
    InboxRow r;
    r.serverid = integerOf(q.json(0));
    r.userid = integerOf(q.json(1));
    r.userIsSender = integerOf(q.json(2));
    r.messagetype = integerOf(q.json(4));
    r.message = inboxPreviewText(r.messagetype, textOf(q.json(3)));
    r.timestamp = integerOf(q.json(5));
    r.readStatus = integerOf(q.json(6));
    r.username = textOf(q.json(7));
    r.profileimageid = textOf(q.json(8));
    r.onlineStatus = integerOf(q.json(9));
    r.isIdle = integerOf(q.json(10));
    rows.push_back(std::move(r));
  });
  return rows;
}

int64_t newestInboxServerid(Frame& frame) {
  return frame.store.globalDB ? scalar(frame, *frame.store.globalDB, kNewestSql) : 0;
}

bool hasInboxRowAbove(Frame& frame, int64_t serverid) {
  if (!frame.store.globalDB) return false;
  bool found = false;
  eachRow(frame, *frame.store.globalDB, kAboveSql, serverid, [&](const Query&) { found = true; });
  return found;
}

int64_t inboxUnreadCount(Frame& frame, int64_t userid) {
  return getUnreadCountOf(frame, userid);
}

std::optional<PartnerStatus> readPartnerStatus(Frame& frame, int64_t userid) {
  std::optional<PartnerStatus> status;
  if (!frame.store.globalDB) return status;
  eachRow(frame, *frame.store.globalDB, kStatusSql, userid, [&](const Query& q) {
    status = PartnerStatus{integerOf(q.json(0)), integerOf(q.json(1))};
  });
  return status;
}

void deleteConversation(Frame& frame, LocalDatabase& db, int64_t userid) {
  run(frame, db, kDeleteMessagesSql, userid);
  run(frame, db, kDeleteInboxSql, userid);
}

void markAllConversationsRead(Frame& frame, LocalDatabase& db) {
  run(frame, db, kReadMessagesSql);
  run(frame, db, kReadInboxSql);
}

}  // namespace qv::app
