// Join and send replies from outside, into the main screen's reply listener: one built and shown
// `mainScene` on a signed-in frame with a live store, kept across inputs. The first byte picks the
// request (a join or a post) and the kind of input:
//   - raw: the rest of the bytes are the body as they stand (or, rarely, a network failure);
//   - json: the rest, when it decodes as JSON, is put into a well-formed reply at a chosen key
//     (or is the whole reply), so odd values reach the handling behind the status check;
//   - built: the rest drives a reply of the service's shape in which every key and record field
//     may be missing, of its right type, or of any other type.
// Nothing may crash or trip a sanitizer, every answered join must leave the poll running, the
// list and its rows must correspond, and the store must stay readable and intact.
//
// Run it with -detect_leaks=0 for speed: the kept world grows between its rebuilds, which makes
// libFuzzer scan the heap for leaks after nearly every input (a run without the flag checks leaks).
#include <QGuiApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "app/chatrooms/main_scene.h"
#include "app/frame/app_scene.h"
#include "app/frame/frame.h"
#include "fuzz_bytes.h"
#include "fuzz_json.h"
#include "platform/system/files.h"
#include "platform/system/json.h"
#include "support/app_harness.h"

namespace {

using nlohmann::json;
using qv::app::Frame;
using qv::app::MainScene;

const char* const kTables[] = {"chatroomMessages", "chatroomUserList", "userData"};

using qv::fuzz::Bytes;

// Besides the common values: an id with a duration, and a tall text row.
const qv::fuzz::JsonFuzz kJson{{
    [](Bytes& b) -> json { return std::to_string(static_cast<int16_t>(b.next() << 8 | b.next())) + "|7"; },
    [](Bytes& b) -> json { return std::string(200 + b.next(), 'w'); },
}};

json smallId(Bytes& b) {
  return b.next() % 24;
}  // collides often, and 7 is the signed-in user

json messages(Bytes& b) {
  if (b.next() % 8 == 0) return kJson.any(b);
  json list = json::array();
  for (int n = b.next() % 8; n > 0; --n) {
    json r = json::object();
    kJson.put(r, "serverid", b, static_cast<int64_t>(b.next()));
    kJson.put(r, "userid", b, smallId(b));
    kJson.put(r, "message", b, "text &lt;" + std::to_string(b.next()) + "&gt;|3");
    kJson.put(r, "messagetype", b, std::to_string(b.next() % 7));
    kJson.put(r, "timestamp", b, b.wide());
    list.push_back(std::move(r));
  }
  return list;
}

json users(Bytes& b) {
  if (b.next() % 8 == 0) return kJson.any(b);
  json list = json::array();
  for (int n = b.next() % 5; n > 0; --n) {
    json r = json::object();
    kJson.put(r, "userid", b, smallId(b));
    for (const char* k :
         {"username", "location", "joinDate", "profileMessage", "currentroom", "profileimageid"})
      kJson.put(r, k, b, "t" + std::to_string(b.next()));
    for (const char* k : {"age", "sex", "onlinestatus", "isIdle", "lastonline", "lastActivity",
                          "friendStatus", "ignoreStatus", "uploadCount"})
      kJson.put(r, k, b, b.next() % 3);
    list.push_back(std::move(r));
  }
  return list;
}

json builtJoin(Bytes& b) {
  json reply = {{"datatype", "joinChatroom"}};
  kJson.put(reply, "status", b, 1);
  json data = json::object();
  kJson.put(data, "lastChatroomID", b, static_cast<int64_t>(b.next()));
  kJson.put(data, "chatroomUserCount", b, smallId(b));
  json ids = json::array();
  for (int n = b.next() % 4; n > 0; --n) ids.push_back(b.next() % 3 == 0 ? kJson.any(b) : smallId(b));
  kJson.put(data, "chatroomUserList", b, ids);
  kJson.put(data, "userData", b, users(b));
  kJson.put(data, "chatroomMessages", b, messages(b));
  kJson.put(reply, "data", b, data);
  return reply;
}

json builtSend(Bytes& b) {
  json reply = {{"datatype", "sendChatroomMessage"}};
  kJson.put(reply, "status", b, b.next() % 2);
  kJson.put(reply, "messageData", b, messages(b));
  kJson.put(reply, "failureReason", b, "Refused.");
  kJson.put(reply, "failureCode", b, b.next() % 3);
  kJson.put(reply, "floodPenaltyEndTime", b, b.wide() % 100000);
  return reply;
}

std::string placed(bool join, const json& value, int slot) {
  json reply = join ? json{{"datatype", "joinChatroom"},
                           {"status", 1},
                           {"data", {{"lastChatroomID", 3}, {"chatroomMessages", json::array()}}}}
                    : json{{"datatype", "sendChatroomMessage"}, {"status", 0}, {"failureCode", 1}};
  static const char* const kJoinKeys[] = {"status", "data", "datatype"};
  static const char* const kDataKeys[] = {"lastChatroomID", "chatroomUserCount", "chatroomUserList",
                                          "userData", "chatroomMessages"};
  static const char* const kSendKeys[] = {"status", "messageData", "failureReason", "failureCode",
                                          "floodPenaltyEndTime"};
  slot %= 9;
  if (slot == 0) return qv::toJsonText(value);
  if (join) {
    if (slot <= 3)
      reply[kJoinKeys[slot - 1]] = value;
    else
      reply["data"][kDataKeys[slot - 4]] = value;
  } else {
    if (slot > 5) reply["status"] = 1;
    reply[kSendKeys[(slot - 1) % 5]] = value;
  }
  return qv::toJsonText(reply);
}

struct World {
  qv::test::AppHarness h;
  int runs = 0, nextAlert = 1;
  bool pollOn = false;

  World() {
    h.addScreen("chatroomList");
    h.signIn(7);
    Frame& f = h.frame();
    if (!h.openStore({.launched = true})) std::abort();
    f.hooks.enableGlobalPoll = [this] { pollOn = true; };
    f.hooks.disableGlobalPoll = [this] { pollOn = false; };
    qv::app::registerScreen<MainScene>(f);
  }

  MainScene& scene() {
    Frame& f = h.frame();
    auto* s = dynamic_cast<MainScene*>(f.platform.scenes.find(MainScene::kName));
    if (!s || f.platform.scenes.currentSceneName() != MainScene::kName || s->floodPenalty().on) {
      // A fresh screen: also after a flood refusal, so that later posts go out again.
      f.platform.scenes.gotoScene("chatroomList");
      h.settle();
      f.platform.scenes.removeScene(MainScene::kName);
      qv::files::remove(h.documentsPath(qv::app::kFloodPenaltyFile));
      h.settle();
      f.platform.scenes.gotoScene(MainScene::kName);
      h.settle();
      s = dynamic_cast<MainScene*>(f.platform.scenes.find(MainScene::kName));
      if (!s) std::abort();
    }
    return *s;
  }

  void check(MainScene& s) {
    if (static_cast<int>(s.chatroomRows().size()) != s.messageList().rowCount()) std::abort();
    for (int i = 0; i < s.messageList().rowCount(); ++i)
      if (s.messageList().rowHeight(i) != s.chatroomRows()[static_cast<size_t>(i)].rowHeight) std::abort();
    qv::Database& db = *h.frame().store.globalDB;
    for (const char* table : kTables) {
      auto st = db.prepare(std::string("SELECT COUNT(*) FROM ") + table);
      if (!st) std::abort();
      auto q = st->query();
      auto row = q.step();
      if (!row || !*row) std::abort();
    }
    while (h.native().alertCount() > 0) h.native().cancelAlert(nextAlert++);
    if (++runs % 64 == 0) {
      auto st = db.prepare("PRAGMA integrity_check");
      if (!st) std::abort();
      auto q = st->query();
      auto row = q.step();
      if (!row || !*row || q.text(0) != "ok") std::abort();
      if (!db.exec("DELETE FROM chatroomMessages; DELETE FROM userData; DELETE FROM chatroomUserList;"))
        std::abort();
    }
  }
};

// The world is built anew every 2,048 inputs: the scripted client keeps every request it saw and
// the list grows with each post, and neither may grow without end.
World& world() {
  static World* w = nullptr;
  if (!w || w->runs >= 2048) {
    delete w;
    w = new World();
  }
  return *w;
}

}  // namespace

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication* app = new QGuiApplication(*argc, *argv);
  (void)app;
  world();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World& w = world();
  Frame& f = w.h.frame();
  MainScene& s = w.scene();
  Bytes b(data, size);
  const uint8_t mode = b.next();
  const bool join = (mode & 1) != 0;
  f.poll.lastChatroomID = b.next();
  f.poll.globalCurrentChatroom = (mode & 2) != 0 ? std::optional<std::string>("General Chat") : std::nullopt;
  if (join) {
    s.requestJoinChatroom((mode & 4) != 0 ? "General Chat" : "Night Owls");
  } else {
    const int type = b.next() % 4;
    s.submitChatroomMessage(type == 0 ? "hello" : "88|12", type);
  }
  const int request = w.h.http().findPending();
  if (request < 0) std::abort();

  switch ((mode >> 3) % 3) {
    case 0:
      if (b.next() % 16 == 0)
        w.h.http().fail(request);
      else
        w.h.http().respond(request, 200, std::string(b.rest()));
      break;
    case 1: {
      const int slot = b.next();
      auto value = qv::parseJson(b.rest());
      w.h.http().respond(request, 200, placed(join, value ? *value : json(std::string(b.rest())), slot));
      break;
    }
    default:
      w.h.http().respond(request, 200, qv::toJsonText(join ? builtJoin(b) : builtSend(b)));
  }
  if (join && !w.pollOn) std::abort();               // an answered join always starts the poll again
  w.h.advance(static_cast<int64_t>(b.next()) * 50);  // the reload's steps and retries
  if (f.platform.scenes.currentSceneName() == MainScene::kName) {
    s.loadNewChatroomMessages();
    w.check(s);
  }
  return 0;
}
