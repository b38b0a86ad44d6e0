// Poll replies from outside, into processPollResponse on a live store (one signed-in frame with
// both databases open, kept across inputs). The first byte sets the frame's state (launch done,
// private message cursor, showing screen) and the kind of input:
//   - raw: the rest of the bytes are the body as they stand;
//   - json: the rest, when it decodes as JSON, is put into a well-formed reply at a chosen key
//     (or is the whole reply), so that odd values reach the handling behind the status check;
//   - built: the rest drives a reply of the service's shape in which every key and record field
//     may be missing, of its right type, or of any other type.
// Nothing may crash or trip a sanitizer, a refusal must stop the poll and open `login`, and the
// store must stay readable and intact.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/frame/data_poll.h"
#include "app/frame/frame.h"
#include "fuzz_bytes.h"
#include "fuzz_json.h"
#include "platform/system/json.h"
#include "qt_app.h"
#include "support/app_harness.h"

namespace {

using nlohmann::json;
using qv::app::Frame;

const char* const kScreens[] = {"mainScene", "messageThread", "chatroomList", "messagingInbox"};
const char* const kTables[] = {"privateMessages", "privateMessagesInbox", "chatroomMessages",
                               "friendsList",     "chatroomUserList",     "userData",
                               "openChatrooms",   "userUploads"};

// Reads the input a byte at a time; zeros once it is used up.
using qv::fuzz::Bytes;

// Besides the common values: escaped markup, and an empty list.
const qv::fuzz::JsonFuzz kJson{{
    [](Bytes&) -> json { return "&lt;b&gt; it's &amp; \"quoted\""; },
    [](Bytes&) -> json { return json::array(); },
}};

json smallId(Bytes& b) {
  return b.next() % 24;
}  // collides often, and 7 is the signed-in user

json records(Bytes& b, const std::initializer_list<const char*>& keys,
             const std::initializer_list<const char*>& texts) {
  if (b.next() % 8 == 0) return kJson.any(b);
  json list = json::array();
  for (int n = b.next() % 6; n > 0; --n) {
    if (b.next() % 10 == 0) {
      list.push_back(kJson.any(b));
      continue;
    }
    json r = json::object();
    for (const char* k : keys) {
      bool isText = false;
      for (const char* t : texts) isText |= std::strcmp(t, k) == 0;
      json good = std::strcmp(k, "messagetype") == 0 ? json(std::to_string(b.next() % 5))
                  : isText                           ? json("text &lt;" + std::to_string(b.next()) + "&gt;")
                                                     : smallId(b);
      kJson.put(r, k, b, good);
    }
    list.push_back(std::move(r));
  }
  return list;
}

json builtReply(Bytes& b) {
  json reply = json::object();
  kJson.put(reply, "status", b, 1);
  if (reply.contains("status") && reply["status"] != 1 && b.next() % 4 != 0) reply["status"] = 1;
  const char* rooms[] = {"Lobby", "Night Owls", ""};
  kJson.put(reply, "currentChatroom", b, rooms[b.next() % 3]);
  json chat = json::object();
  kJson.put(chat, "usercount", b, smallId(b));
  kJson.put(chat, "chatroomsLastID", b, b.wide());
  chat["messages"] = records(b, {"serverid", "userid", "message", "messagetype", "timestamp"}, {"message"});
  kJson.put(reply, "chatroomdata", b, chat);
  kJson.put(reply, "activeUserCount", b, smallId(b));
  kJson.put(reply, "onlineFriendsCount", b, std::to_string(b.next()));
  kJson.put(reply, "lastPrivateMessagePollID", b, smallId(b));
  kJson.put(reply, "lastUserUpdateID", b, b.wide());
  json roomUsers = json::array();
  for (int n = b.next() % 5; n > 0; --n) roomUsers.push_back(b.next() % 3 == 0 ? kJson.any(b) : smallId(b));
  kJson.put(reply, "chatroomUserList", b, roomUsers);
  kJson.put(reply, "userData", b,
            records(b,
                    {"userid", "username", "age", "sex", "location", "joinDate", "profileMessage",
                     "onlinestatus", "isIdle", "lastonline", "lastActivity", "currentroom", "profileimageid",
                     "friendStatus", "ignoreStatus", "uploadCount"},
                    {"username", "location", "joinDate", "profileMessage", "currentroom", "profileimageid"}));
  kJson.put(reply, "privatemessagedata", b,
            records(b,
                    {"serverid", "userid", "userIsSender", "message", "messagetype", "timestamp",
                     "readStatus", "recordingDuration"},
                    {"message"}));
  kJson.put(reply, "openChatrooms", b,
            records(b, {"serverid", "chatroom", "owner", "usercount"}, {"chatroom", "owner"}));
  return reply;
}

// A well-formed reply with `value` in the place that `slot` names (0: the whole reply).
std::string placed(const json& value, int slot) {
  json reply = {{"status", 1},
                {"currentChatroom", "Lobby"},
                {"chatroomdata", {{"usercount", 2}, {"chatroomsLastID", 9}, {"messages", json::array()}}},
                {"lastPrivateMessagePollID", 5},
                {"privatemessagedata", json::array()}};
  static const char* const kKeys[] = {"status",
                                      "currentChatroom",
                                      "chatroomdata",
                                      "activeUserCount",
                                      "lastUserUpdateID",
                                      "chatroomUserList",
                                      "userData",
                                      "privatemessagedata",
                                      "openChatrooms",
                                      "onlineFriendsCount",
                                      "lastPrivateMessagePollID"};
  constexpr int kKeyCount = sizeof kKeys / sizeof kKeys[0];
  slot %= kKeyCount + 4;
  if (slot == 0) return qv::toJsonText(value);
  if (slot <= kKeyCount - 1)
    reply[kKeys[slot]] = value;
  else if (slot == kKeyCount)
    reply["chatroomdata"]["messages"] = json::array({value});
  else if (slot == kKeyCount + 1)
    reply["privatemessagedata"] = json::array({value});
  else if (slot == kKeyCount + 2)
    reply["chatroomdata"]["chatroomsLastID"] = value;
  else
    reply["chatroomdata"]["messages"] = value;
  return qv::toJsonText(reply);
}

struct World {
  qv::test::AppHarness h;
  int runs = 0;
  World() {
    for (const char* name :
         {"launch", "login", "mainScene", "messageThread", "messagingInbox", "chatroomList"})
      h.addScreen(name);
    h.signIn(7);
    Frame& f = h.frame();
    if (!h.openStore()) std::abort();
    // The screens' calls only count.
    for (auto* slot :
         {&f.screenSlots.globalMainSceneLoadNewData, &f.screenSlots.globalMessageThreadLoadNewData,
          &f.screenSlots.globalChatroomListLoadNewData, &f.screenSlots.globalMessagingInboxLoadNewData})
      handles.push_back(slot->set([this] { ++told; }));
  }
  int told = 0;
  std::vector<qv::Handle> handles;

  // Every table answers a query, and the database is intact.
  void checkStore() {
    qv::Database& db = *h.frame().store.globalDB;
    for (const char* table : kTables) {
      auto st = db.prepare(std::string("SELECT COUNT(*) FROM ") + table);
      if (!st) std::abort();
      auto q = st->query();
      auto row = q.step();
      if (!row || !*row) std::abort();
    }
    if (++runs % 64 == 0) {
      auto st = db.prepare("PRAGMA integrity_check");
      if (!st) std::abort();
      auto q = st->query();
      auto row = q.step();
      if (!row || !*row || q.text(0) != "ok") std::abort();
      std::string clear;
      for (const char* table : kTables) clear += std::string("DELETE FROM ") + table + ";";
      if (!db.exec(clear)) std::abort();
    }
  }
};

World& world() {
  static World* w = new World();
  return *w;
}

}  // namespace

void qv::fuzz::ready() {
  world();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World& w = world();
  Frame& f = w.h.frame();
  Bytes b(data, size);
  const uint8_t mode = b.next();
  f.session.launchRequestCompleted = mode & 1;
  f.poll.lastPrivateMessageID = (mode & 2) != 0 ? 0 : 1000;
  f.platform.scenes.gotoScene(kScreens[(mode >> 2) & 3]);
  w.h.settle();
  f.poll.globalPollEnabled = 1;

  std::string body;
  switch ((mode >> 4) % 3) {
    case 0:
      body = std::string(b.rest());
      break;
    case 1: {
      const int slot = b.next();
      auto value = qv::parseJson(b.rest());
      body = placed(value ? *value : json(std::string(b.rest())), slot);
      break;
    }
    default:
      body = qv::toJsonText(builtReply(b));
  }

  qv::app::processPollResponse(f, body);

  auto reply = qv::parseJsonObject(body);
  if (reply) {
    auto status = reply->find("status");
    bool refused = status == reply->end() || !status->is_number() || *status != 1;
    if (refused && (f.poll.globalPollEnabled != 0 || w.h.currentScreen() != "login")) std::abort();
  }
  w.checkStore();
  return 0;
}
