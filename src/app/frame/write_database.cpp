#include "app/frame/write_database.h"

#include <optional>
#include <string>
#include <string_view>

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

class Writer {
 public:
  Writer(Frame& frame, LocalDatabase& db, bool fromPoll) : frame_(frame), db_(db), fromPoll_(fromPoll) {}

  // False when the write failed as a whole; the error says why.
  bool entry(std::string_view name, const json& data) {
    if (name == "privateMessages") return privateMessages(data);
    if (name == "chatroomMessages") return chatroomMessages(data);
    if (name == "userData") return userData(data);
    if (name == "openChatrooms") return openChatrooms(data);
    if (name == "userUploads") return userUploads(data);
    if (name == "friendsList") return friendsList(data);
    if (name == "chatroomUserList") return chatroomUserList(data);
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

  bool chatroomMessages(const json& data) {
    Statement* insert = statement(
        "INSERT INTO chatroomMessages (serverid, userid, message, messagetype, timestamp) VALUES (?, ?, ?, "
        "?, ?)");
    if (!insert) return false;
    const std::optional<SqlValue> self = storeNumber(frame_.session.globalUser.userid);
    for (const json& r : data) {
      auto serverid = storeNumber(field(r, "serverid"));
      auto userid = storeNumber(field(r, "userid"));
      auto text = storeText(field(r, "message"));
      auto type = storeNumber(field(r, "messagetype"));
      auto timestamp = storeNumber(field(r, "timestamp"));
      if (!serverid || !userid || !text || !type || !timestamp) {
        ++skipped_;
        continue;
      }
      std::string stored = sqlEscapeString(*text);
      auto q = insert->query();
      q.bind(1, *serverid).bind(2, *userid).bind(3, std::string_view(stored));
      q.bind(4, *type).bind(5, *timestamp);
      Outcome o = run(q);
      if (o == Outcome::Failed) return false;
      if (o == Outcome::Stored && fromPoll_ && userid != self) effects_.mainSceneLoadNewData = true;
    }
    return true;
  }

  bool userData(const json& data) {
    Statement* insert = statement(
        "INSERT OR REPLACE INTO userData (userid, username, age, sex, location, joinDate, profileMessage, "
        "onlinestatus, isIdle, lastonline, lastActivity, currentroom, profileimageid, friendStatus, "
        "ignoreStatus, uploadCount) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    if (!insert) return false;
    for (const json& r : data) {
      auto userid = storeInteger(field(r, "userid"));
      auto username = storeText(field(r, "username"));
      auto age = storeNumber(field(r, "age"));
      auto sex = storeNumber(field(r, "sex"));
      auto location = storeText(field(r, "location"));
      auto joinDate = storeText(field(r, "joinDate"));
      auto profileMessage = storeText(field(r, "profileMessage"));
      auto online = storeNumber(field(r, "onlinestatus"));
      auto idle = storeNumber(field(r, "isIdle"));
      auto lastonline = storeNumber(field(r, "lastonline"));
      auto lastActivity = storeNumber(field(r, "lastActivity"));
      auto currentroom = storeText(field(r, "currentroom"));
      auto imageid = storeText(field(r, "profileimageid"));
      auto friendStatus = storeNumber(field(r, "friendStatus"));
      auto ignoreStatus = storeNumber(field(r, "ignoreStatus"));
      auto uploadCount = storeNumber(field(r, "uploadCount"));
      if (!userid || !username || !age || !sex || !location || !joinDate || !profileMessage || !online ||
          !idle || !lastonline || !lastActivity || !currentroom || !imageid || !friendStatus ||
          !ignoreStatus || !uploadCount) {
        ++skipped_;
        continue;
      }
      std::string message = sqlEscapeString(*profileMessage);
      std::string room = sqlEscapeString(*currentroom);
      std::string image = sqlEscapeString(*imageid);
      auto q = insert->query();
      q.bind(1, *userid).bind(2, std::string_view(*username)).bind(3, *age).bind(4, *sex);
      q.bind(5, std::string_view(*location)).bind(6, std::string_view(*joinDate));
      q.bind(7, std::string_view(message)).bind(8, *online).bind(9, *idle);
      q.bind(10, *lastonline).bind(11, *lastActivity).bind(12, std::string_view(room));
      q.bind(13, std::string_view(image)).bind(14, *friendStatus).bind(15, *ignoreStatus);
      q.bind(16, *uploadCount);
      if (run(q) == Outcome::Failed) return false;
    }
    return true;
  }

  bool openChatrooms(const json& data) {
    if (!exec("DELETE FROM openChatrooms")) return false;
    Statement* insert =
        statement("INSERT INTO openChatrooms (serverid, chatroom, owner, usercount) VALUES (?, ?, ?, ?)");
    if (!insert) return false;
    for (const json& r : data) {
      auto serverid = storeInteger(field(r, "serverid"));
      auto chatroom = storeText(field(r, "chatroom"));
      auto owner = storeText(field(r, "owner"));
      auto usercount = storeNumber(field(r, "usercount"));
      if (!serverid || !chatroom || !owner || !usercount) {
        ++skipped_;
        continue;
      }
      std::string name = sqlEscapeString(*chatroom);
      std::string by = sqlEscapeString(*owner);
      auto q = insert->query();
      q.bind(1, *serverid).bind(2, std::string_view(name)).bind(3, std::string_view(by)).bind(4, *usercount);
      if (run(q) == Outcome::Failed) return false;
    }
    return true;
  }

  bool userUploads(const json& data) {
    if (!exec("DELETE FROM userUploads")) return false;
    Statement* insert = statement(
        "INSERT INTO userUploads (serverid, accessid, privacyType, uploadType, recordingDuration) "
        "VALUES (?, ?, ?, ?, ?)");
    if (!insert) return false;
    for (const json& r : data) {
      auto serverid = storeInteger(field(r, "serverid"));
      auto accessid = storeText(field(r, "accessid"));
      auto privacy = storeNumber(field(r, "privacyType"));
      auto uploadType = storeNumber(field(r, "uploadType"));
      auto duration = storeNumber(field(r, "recordingDuration"));
      if (!serverid || !accessid || !privacy || !uploadType || !duration) {
        ++skipped_;
        continue;
      }
      auto q = insert->query();
      q.bind(1, *serverid).bind(2, std::string_view(*accessid)).bind(3, *privacy).bind(4, *uploadType);
      q.bind(5, *duration);
      if (run(q) == Outcome::Failed) return false;
    }
    return true;
  }

  bool friendsList(const json& data) {
    Statement* insert = statement("INSERT INTO friendsList (userid) VALUES (?)");
    if (!insert) return false;
    for (const json& r : data) {
      auto userid = storeNumber(field(r, "userid"));
      if (!userid) {
        ++skipped_;
        continue;
      }
      auto q = insert->query();
      q.bind(1, *userid);
      if (run(q) == Outcome::Failed) return false;
    }
    return true;
  }

  bool chatroomUserList(const json& data) {
    if (!exec("DELETE FROM chatroomUserList")) return false;
    Statement* insert = statement("INSERT INTO chatroomUserList (userid) VALUES (?)");
    if (!insert) return false;
    for (const json& id : data) {
      auto userid = storeNumber(id);
      if (!userid) {
        ++skipped_;
        continue;
      }
      auto q = insert->query();
      q.bind(1, *userid);
      if (run(q) == Outcome::Failed) return false;
    }
    return true;
  }

  Frame& frame_;
  LocalDatabase& db_;
  const bool fromPoll_;
  Effects effects_;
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

}  // namespace qv::app
