#include "app/frame/local_schema.h"

#include "app/frame/constants.h"
#include "app/frame/frame.h"
#include "platform/store/transaction.h"

namespace qv::app {

namespace {

constexpr const char* kPrivateMessagesTable =
    "CREATE TABLE IF NOT EXISTS privateMessages (id INTEGER PRIMARY KEY, serverid, userid INTEGER, "
    "userIsSender, message, messagetype, timestamp, readStatus, recordingDuration, textHeight);";
constexpr const char* kInboxTable =
    "CREATE TABLE IF NOT EXISTS privateMessagesInbox (serverid, userid INTEGER PRIMARY KEY, "
    "userIsSender, message, messagetype, timestamp, readStatus);";

constexpr const char* kMemorySchema =
    "CREATE TABLE IF NOT EXISTS chatroomMessages (id INTEGER PRIMARY KEY, serverid, userid, message, "
    "messagetype, timestamp);"
    "CREATE TABLE IF NOT EXISTS friendsList (id INTEGER PRIMARY KEY, userid);"
    "CREATE TABLE IF NOT EXISTS chatroomUserList (id INTEGER PRIMARY KEY, userid);"
    "CREATE TABLE IF NOT EXISTS userData (userid INTEGER PRIMARY KEY, username, age, sex, location, "
    "joinDate, profileMessage, onlinestatus, isIdle, lastonline, lastActivity, currentroom, "
    "profileimageid, friendStatus, ignoreStatus, uploadCount);"
    "CREATE TABLE IF NOT EXISTS openChatrooms (serverid INTEGER PRIMARY KEY, chatroom, owner, usercount);"
    "CREATE TABLE IF NOT EXISTS userUploads (serverid INTEGER PRIMARY KEY, accessid, privacyType, "
    "uploadType, recordingDuration);"
    "CREATE INDEX IF NOT EXISTS useridprivateMessages ON privateMessages (userid);"
    "CREATE INDEX IF NOT EXISTS serveridprivateMessages ON privateMessages (serverid);"
    "CREATE INDEX IF NOT EXISTS readStatusprivateMessages ON privateMessages (readStatus);"
    "CREATE INDEX IF NOT EXISTS serveridprivateMessagesInbox ON privateMessagesInbox (serverid);"
    "CREATE INDEX IF NOT EXISTS readStatusprivateMessagesInbox ON privateMessagesInbox (readStatus);"
    "CREATE INDEX IF NOT EXISTS userDatauserid ON userData (userid);"
    "CREATE INDEX IF NOT EXISTS serveridchatroomMessages ON chatroomMessages (serverid);"
    "CREATE INDEX IF NOT EXISTS userUploadsPrivacyType ON userUploads (privacyType);"
    "DELETE FROM userUploads;"
    "DELETE FROM openChatrooms;"
    "DELETE FROM chatroomMessages;"
    "DELETE FROM chatroomUserList;"
    "DELETE FROM friendsList;";

constexpr const char* kFileIndexes =
    "CREATE INDEX IF NOT EXISTS serveridprivateMessages ON privateMessages (serverid);"
    "CREATE INDEX IF NOT EXISTS serveridprivateMessagesInbox ON privateMessagesInbox (serverid);"
    "CREATE INDEX IF NOT EXISTS readStatusprivateMessagesInbox ON privateMessagesInbox (readStatus);";

Status createMemorySchema(Database& db) {
  auto tx = Transaction::begin(db);
  if (!tx) return tx.error();
  for (const char* sql : {kPrivateMessagesTable, kInboxTable, kMemorySchema}) {
    if (auto s = db.exec(sql); !s) return s;  // the transaction rolls back
  }
  return tx->commit();
}

Status createFileSchema(Database& db) {
  for (const char* sql : {kPrivateMessagesTable, kInboxTable, kFileIndexes}) {
    if (auto s = db.exec(sql); !s) return s;
  }
  return {};
}

}  // namespace

Status createLocalSchema(Frame& frame) {
  if (!frame.store.globalDB || !frame.store.globalFileDB)
    return Error{-1, "the local databases are not open"};
  if (auto s = createMemorySchema(*frame.store.globalDB); !s) return s;
  return createFileSchema(*frame.store.globalFileDB);
}

std::optional<std::string> userDatabaseFileName(const nlohmann::json& userid) {
  std::string digits;
  if (userid.is_number_unsigned() || (userid.is_number_integer() && userid.get<int64_t>() >= 0)) {
    digits = userid.dump();
  } else if (userid.is_string()) {
    digits = userid.get<std::string>();
    // A plain number: 1 to 19 decimal digits and nothing else, so the id can only name a file
    // inside the documents directory.
    if (digits.empty() || digits.size() > 19) return std::nullopt;
    for (char c : digits) {
      if (c < '0' || c > '9') return std::nullopt;
    }
  } else {
    return std::nullopt;
  }
  return digits + "_quorvine_v" + std::to_string(globalDatabaseVersion) + ".sqlite";
}

std::optional<std::string> userDatabasePath(Frame& frame, const nlohmann::json& userid) {
  auto name = userDatabaseFileName(userid);
  if (!name) return std::nullopt;
  return frame.platform.directories.pathFor(*name, BaseDir::Documents);
}

}  // namespace qv::app
