#include "app/frame/write_database.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/frame/envelope.h"
#include "app/frame/frame.h"
#include "app/frame/local_database.h"
#include "app/frame/message_text_height.h"
#include "app/frame/store_values.h"
#include "platform/store/store_error.h"
#include "platform/store/transaction.h"

namespace qv::app {

namespace {

using nlohmann::json;

bool isOne(const std::optional<SqlValue>& v) {
  return v && std::holds_alternative<int64_t>(*v) && std::get<int64_t>(*v) == 1;
}

bool isZero(const std::optional<SqlValue>& v) {
  return v && std::holds_alternative<int64_t>(*v) && std::get<int64_t>(*v) == 0;
}

// What the write changes outside the database; it takes effect only once the write commits.
struct Effects {
  std::optional<int64_t> lastPrivateMessageID;
  bool newPrivateMessage = false;
  bool privateMessageUpdate = false;
  bool mainSceneLoadNewData = false;
};

// How a record's member becomes a column value.
enum class Kind {
  Key,      // storeInteger: a whole number that keys a row
  Number,   // storeNumber
  Text,     // storeText, as it stands
  Escaped,  // storeText through sqlEscapeString
};

// A column of a service table, named as the record's member.
struct Column {
  const char* name;
  Kind kind;
};

// How a list is written: its rows are added, replace stored rows of the same key, or the list
// replaces the whole table.
enum class Rows { Add, ReplaceByKey, ReplaceTable };

// One service table a reply may carry, with its statements.
struct TableWrite {
  std::string name;
  std::vector<Column> columns;  // in insert order
  Rows rows = Rows::Add;
  // The list holds the values themselves (one column) rather than records.
  bool bareValues = false;
  std::string insert, clear;
};

TableWrite tableWrite(std::string name, std::vector<Column> columns, Rows rows, bool bareValues = false) {
  TableWrite t{std::move(name), std::move(columns), rows, bareValues, {}, {}};
  std::string names, marks;
  for (const Column& c : t.columns) {
    if (!names.empty()) {
      names += ", ";
      marks += ", ";
    }
    names += c.name;
    marks += "?";
  }
  t.insert = (rows == Rows::ReplaceByKey ? "INSERT OR REPLACE INTO " : "INSERT INTO ") + t.name + " (" +
             names + ") VALUES (" + marks + ")";
  if (rows == Rows::ReplaceTable) t.clear = "DELETE FROM " + t.name;
  return t;
}

const std::vector<TableWrite>& tableWrites() {
  static const std::vector<TableWrite> tables = [] {
    using K = Kind;
    std::vector<TableWrite> v;
    v.push_back(tableWrite("chatroomMessages",
                           {{"serverid", K::Number},
                            {"userid", K::Number},
                            {"message", K::Escaped},
                            {"messagetype", K::Number},
                            {"timestamp", K::Number}},
                           Rows::Add));
    v.push_back(tableWrite("userData",
                           {{"userid", K::Key},
                            {"username", K::Text},
                            {"age", K::Number},
                            {"sex", K::Number},
                            {"location", K::Text},
                            {"joinDate", K::Text},
                            {"profileMessage", K::Escaped},
                            {"onlinestatus", K::Number},
                            {"isIdle", K::Number},
                            {"lastonline", K::Number},
                            {"lastActivity", K::Number},
                            {"currentroom", K::Escaped},
                            {"profileimageid", K::Escaped},
                            {"friendStatus", K::Number},
                            {"ignoreStatus", K::Number},
                            {"uploadCount", K::Number}},
                           Rows::ReplaceByKey));
    v.push_back(tableWrite(
        "openChatrooms",
        {{"serverid", K::Key}, {"chatroom", K::Escaped}, {"owner", K::Escaped}, {"usercount", K::Number}},
        Rows::ReplaceTable));
    v.push_back(tableWrite("userUploads",
                           {{"serverid", K::Key},
                            {"accessid", K::Text},
                            {"privacyType", K::Number},
                            {"uploadType", K::Number},
                            {"recordingDuration", K::Number}},
                           Rows::ReplaceTable));
    v.push_back(tableWrite("friendsList", {{"userid", K::Number}}, Rows::Add));
    // The room's user list is a list of user ids.
    v.push_back(tableWrite("chatroomUserList", {{"userid", K::Number}}, Rows::ReplaceTable, true));
    return v;
  }();
  return tables;
}

// The record's column values in `out`; false when one of them has no stored form.
bool readColumns(const TableWrite& t, const json& record, std::vector<SqlValue>& out) {
  out.clear();
  for (const Column& c : t.columns) {
    const json& v = t.bareValues ? record : field(record, c.name);
    switch (c.kind) {
      case Kind::Key: {
        auto n = storeInteger(v);
        if (!n) return false;
        out.emplace_back(*n);
        break;
      }
      case Kind::Number: {
        auto n = storeNumber(v);
        if (!n) return false;
        out.push_back(std::move(*n));
        break;
      }
      case Kind::Text:
      case Kind::Escaped: {
        auto text = storeText(v);
        if (!text) return false;
        out.emplace_back(c.kind == Kind::Escaped ? sqlEscapeString(*text) : std::move(*text));
        break;
      }
    }
  }
  return true;
}

class Writer {
 public:
  Writer(Frame& frame, LocalDatabase& db, bool fromPoll) : frame_(frame), db_(db), fromPoll_(fromPoll) {}

  // False when the write failed as a whole; the error says why.
  bool entry(std::string_view name, const json& data) {
    if (name == "privateMessages") return privateMessages(data);
    for (const TableWrite& t : tableWrites())
      if (t.name == name) return table(t, data);
    return true;  // another table (e.g. the user search's results): not ours to write
  }

  const Effects& effects() const { return effects_; }
  const Error& error() const { return error_; }
  int skipped() const { return skipped_; }

 private:
  enum class Outcome { Stored, Skipped, Failed };

  Statement* statement(std::string_view sql) {
    auto st = db_.cached(sql);
    if (!st) {
      error_ = st.error();
      return nullptr;
    }
    return *st;
  }

  bool exec(std::string_view sql) {
    Statement* st = statement(sql);
    if (!st) return false;
    if (auto s = st->execute(); !s) {
      error_ = s.error();
      return false;
    }
    return true;
  }

  Outcome run(Query& q) {
    auto s = q.run();
    if (s) return Outcome::Stored;
    if (store::isRecordFault(s.error())) {
      ++skipped_;
      return Outcome::Skipped;
    }
    error_ = s.error();
    return Outcome::Failed;
  }

  bool privateMessages(const json& data) {
    Statement* message = statement(
        "INSERT INTO privateMessages (serverid, userid, userIsSender, message, messagetype, timestamp, "
        "readStatus, recordingDuration, textHeight) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Statement* inbox = statement(
        "INSERT OR REPLACE INTO privateMessagesInbox (serverid, userid, userIsSender, message, messagetype, "
        "timestamp, readStatus) VALUES (?, ?, ?, ?, ?, ?, ?)");
    if (!message || !inbox) return false;
    // Decided once for the whole list: the first messages a user's store ever gets are history.
    // The cursor is the one this write has reached so far (an earlier entry may have moved it).
    const int64_t cursor = effects_.lastPrivateMessageID.value_or(frame_.poll.lastPrivateMessageID);
    const bool allRead = cursor == 0 && !data.empty();
    for (const json& r : data) {
      auto serverid = storeInteger(field(r, "serverid"));
      auto userid = storeInteger(field(r, "userid"));
      auto isSender = storeNumber(field(r, "userIsSender"));
      auto text = storeText(field(r, "message"));
      auto type = storeNumber(field(r, "messagetype"));
      auto timestamp = storeNumber(field(r, "timestamp"));
      auto duration = storeNumber(field(r, "recordingDuration"));
      std::optional<SqlValue> read;
      if (allRead || isOne(isSender)) {
        read = SqlValue{int64_t{1}};
      } else {
        read = storeNumber(field(r, "readStatus"));
      }
      if (!serverid || !userid || !isSender || !text || !type || !timestamp || !duration || !read) {
        ++skipped_;
        continue;
      }
      std::string stored = sqlEscapeString(*text);
      int64_t height = fromPoll_ && isZero(type) ? privateMessageTextHeight(frame_, stored) : 0;
      {
        auto q = message->query();
        q.bind(1, *serverid).bind(2, *userid).bind(3, *isSender).bind(4, std::string_view(stored));
        q.bind(5, *type).bind(6, *timestamp).bind(7, *read).bind(8, *duration).bind(9, height);
        Outcome o = run(q);
        if (o == Outcome::Failed) return false;
        if (o == Outcome::Skipped) continue;
      }
      {
        auto q = inbox->query();
        q.bind(1, *serverid).bind(2, *userid).bind(3, *isSender).bind(4, std::string_view(stored));
        q.bind(5, *type).bind(6, *timestamp).bind(7, *read);
        // The message row is in; an inbox row that cannot follow it fails the write, so a
        // conversation never shows a message its inbox does not know.
        if (run(q) != Outcome::Stored) {
          if (error_.message.empty()) error_ = Error{-1, "inbox row refused"};
          return false;
        }
      }
      if (!allRead) {
        effects_.privateMessageUpdate = true;
        if (!isOne(isSender)) effects_.newPrivateMessage = true;
      }
      effects_.lastPrivateMessageID = *serverid;
    }
    return true;
  }

  // Every other table: its columns read and bound in the table's order, one record at a time.
  bool table(const TableWrite& t, const json& data) {
    if (!t.clear.empty() && !exec(t.clear)) return false;
    Statement* insert = statement(t.insert);
    if (!insert) return false;
    // A polled room message of another user makes the main screen load new rows.
    const bool roomMessages = t.name == "chatroomMessages";
    const std::optional<SqlValue> self =
        roomMessages ? storeNumber(frame_.session.globalUser.userid) : std::nullopt;
    std::vector<SqlValue>& values = values_;
    for (const json& r : data) {
      if (!readColumns(t, r, values)) {
        ++skipped_;
        continue;
      }
      auto q = insert->query();
      for (size_t i = 0; i < values.size(); ++i) q.bind(static_cast<int>(i + 1), values[i]);
      Outcome o = run(q);
      if (o == Outcome::Failed) return false;
      if (o == Outcome::Stored && roomMessages && fromPoll_ && values[1] != self)
        effects_.mainSceneLoadNewData = true;
    }
    return true;
  }

  Frame& frame_;
  LocalDatabase& db_;
  const bool fromPoll_;
  Effects effects_;
  std::vector<SqlValue> values_;  // one record's values, reused
  Error error_{0, {}};
  int skipped_ = 0;
};

}  // namespace

bool writeDatabase(Frame& frame, const json& list, int fromPoll) {
  if (!frame.store.globalDB) return false;
  if (!list.is_array()) return true;
  LocalDatabase& db = *frame.store.globalDB;
  Writer writer(frame, db, fromPoll == 1);
  auto tx = Transaction::begin(db);
  if (!tx) {
    frame.platform.console("local store: a reply could not be written and was dropped whole: " +
                           tx.error().message);
    return false;
  }
  for (const json& entry : list) {
    const json& name = field(entry, "databaseName");
    const json& data = field(entry, "databaseData");
    if (!name.is_string() || !data.is_array()) continue;
    if (!writer.entry(name.get_ref<const std::string&>(), data)) {
      frame.platform.console("local store: a reply could not be written and was dropped whole: " +
                             writer.error().message);
      return false;  // the transaction rolls back
    }
  }
  if (auto s = tx->commit(); !s) {
    frame.platform.console("local store: a reply could not be written and was dropped whole: " +
                           s.error().message);
    return false;
  }
  if (writer.skipped() > 0) {
    frame.platform.console("local store: " + std::to_string(writer.skipped()) +
                           " records could not be stored and were skipped");
  }
  const Effects& e = writer.effects();
  if (e.lastPrivateMessageID) frame.poll.lastPrivateMessageID = *e.lastPrivateMessageID;
  if (e.privateMessageUpdate) frame.poll.globalPrivateMessageUpdate = 1;
  if (e.newPrivateMessage) frame.poll.globalNewPrivateMessage = 1;
  if (e.mainSceneLoadNewData) frame.poll.globalMainSceneLoadNewDataEnable = 1;
  return true;
}

bool writeUserDataRecords(Frame& frame, const json& records) {
  if (!frame.store.globalDB) return false;
  if (!records.is_array()) return true;
  Writer writer(frame, *frame.store.globalDB, false);
  if (!writer.entry("userData", records)) {
    frame.platform.console("local store: the users could not be written: " + writer.error().message);
    return false;
  }
  if (writer.skipped() > 0)
    frame.platform.console("local store: " + std::to_string(writer.skipped()) +
                           " records could not be stored and were skipped");
  return true;
}

}  // namespace qv::app
