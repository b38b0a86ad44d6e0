// Arbitrary private messages and users into the conversation screen: the input drives records
// written through writeDatabase (every field missing, of its right type or of any other type),
// rows put straight into the user's file with values of any type, and then the screen's full load
// and refresh for one partner, every row drawn and tapped. Nothing may crash or trip a sanitizer;
// every row height must be finite and at least 0, and the list and its rows must correspond.
//
// Run it with -detect_leaks=0 for speed (the kept world grows between its rebuilds).
#include <QGuiApplication>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "app/frame/app_scene.h"
#include "app/frame/frame.h"
#include "app/frame/report_dialog.h"
#include "app/frame/write_database.h"
#include "app/messaging/message_thread_scene.h"
#include "fuzz_bytes.h"
#include "fuzz_json.h"
#include "qt_app.h"
#include "support/app_harness.h"

namespace {

using nlohmann::json;
using qv::app::Frame;
using qv::app::MessageThreadScene;

using qv::fuzz::Bytes;

// Besides the common values (doubles finite): a one-number list, and a tall text.
const qv::fuzz::JsonFuzz kJson{{
                                   [](Bytes& b) -> json { return json::array({b.next()}); },
                                   [](Bytes& b) -> json { return std::string(100 + b.next() * 4, 'w'); },
                               },
                               true};

json messages(Bytes& b) {
  json list = json::array();
  for (int n = b.next() % 8; n > 0; --n) {
    json r = json::object();
    kJson.put(r, "serverid", b, static_cast<int64_t>(b.next()));
    kJson.put(r, "userid", b, 8 + b.next() % 3);
    kJson.put(r, "userIsSender", b, b.next() % 2);
    kJson.put(r, "message", b, "text " + std::to_string(b.next()));
    kJson.put(r, "messagetype", b, std::to_string(b.next() % 9));
    kJson.put(r, "timestamp", b, b.wide());
    kJson.put(r, "readStatus", b, b.next() % 2);
    kJson.put(r, "recordingDuration", b, b.next());
    list.push_back(std::move(r));
  }
  return list;
}

json users(Bytes& b) {
  json list = json::array();
  for (int n = b.next() % 3; n > 0; --n) {
    json r = json::object();
    kJson.put(r, "userid", b, 8 + b.next() % 3);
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

struct World {
  qv::test::AppHarness h;
  int runs = 0;

  World() {
    for (const char* screen : {"settings", "viewProfile", "fullScreenImage"}) h.addScreen(screen);
    h.signIn(7);
    Frame& f = h.frame();
    if (!h.openStore({.launched = true})) std::abort();
    f.poll.lastPrivateMessageID = 1;
    qv::app::registerScreen<MessageThreadScene>(f);
  }

  // A file row whose every column is any SQL value.
  void fileRow(Bytes& b) {
    auto st = h.frame().store.globalFileDB->cached(
        "INSERT INTO privateMessages (serverid, userid, userIsSender, message, messagetype, timestamp, "
        "readStatus, recordingDuration, textHeight) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    if (!st) std::abort();
    auto q = (*st)->query();
    for (int c = 1; c <= 9; ++c) {
      json v = c == 2 && b.next() % 2 ? json(8 + b.next() % 3) : kJson.any(b);
      if (v.is_structured()) v = v.dump(-1, ' ', false, json::error_handler_t::replace);
      q.bindJson(c, v);
    }
    (void)q.run();
  }

  void open(int64_t partner) {
    Frame& f = h.frame();
    f.platform.scenes.gotoScene("settings");
    h.settle();
    qv::SceneOptions o;
    o.params = qv::app::ConversationParams{partner, "partner", 1, 0, "0"}.write();
    f.platform.scenes.gotoScene(MessageThreadScene::kName, std::move(o));
    h.settle();
  }

  MessageThreadScene& scene() {
    auto* s = dynamic_cast<MessageThreadScene*>(h.frame().platform.scenes.find(MessageThreadScene::kName));
    if (!s) std::abort();
    return *s;
  }

  void check() {
    MessageThreadScene& s = scene();
    if (static_cast<int>(s.threadRows().size()) != s.threadList().rowCount()) std::abort();
    for (int i = 0; i < s.threadList().rowCount(); ++i) {
      const float height = s.threadRows()[static_cast<size_t>(i)].rowHeight;
      if (!std::isfinite(height) || height < 0 || s.threadList().rowHeight(i) != height) std::abort();
    }
    // Every row drawn again, and a tap on the middle of each drawn one.
    s.threadList().reloadData();
    for (const auto& [index, group] : s.threadList().drawnRows()) {
      (void)index;
      qv::Bounds b = group->contentBounds();
      h.app().tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    }
    h.settle();
    h.frame().reportDialog.reset();
    if (h.frame().platform.scenes.currentSceneName() != MessageThreadScene::kName) return;
    while (h.native().alertCount() > 0) h.app().pressKey("back");
    if (++runs % 64 == 0) {
      Frame& f = h.frame();
      // The file holds the two message tables only.
      for (auto [db, sql] : {std::pair{&*f.store.globalDB,
                                       "DELETE FROM privateMessages; DELETE FROM "
                                       "privateMessagesInbox; DELETE FROM userData;"},
                             std::pair{&*f.store.globalFileDB,
                                       "DELETE FROM privateMessages; DELETE FROM privateMessagesInbox;"}})
        if (auto st = db->exec(sql); !st) {
          std::fprintf(stderr, "clearing the store failed: %s\n", st.error().message.c_str());
          std::abort();
        }
    }
  }
};

std::unique_ptr<World> world;

}  // namespace

void qv::fuzz::ready() {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!world || world->runs >= 2048) world = std::make_unique<World>();
  Bytes b(data, size);
  Frame& f = world->h.frame();
  while (!b.done()) {
    switch (b.next() % 6) {
      case 0:
        (void)qv::app::writeDatabase(
            f, json::array({{{"databaseName", "userData"}, {"databaseData", users(b)}}}), b.next() % 2);
        break;
      case 1:
        (void)qv::app::writeDatabase(
            f, json::array({{{"databaseName", "privateMessages"}, {"databaseData", messages(b)}}}),
            b.next() % 2);
        break;
      case 2:
        world->fileRow(b);
        break;
      case 3:
        if (b.next() % 2) f.store.messagesLoadedIntoMemory.clear();
        world->open(8 + b.next() % 3);
        break;
      case 4:
        if (f.platform.scenes.find(MessageThreadScene::kName)) world->scene().loadThread();
        break;
      default:
        f.screenSlots.globalMessageThreadLoadNewData();
        break;
    }
    if (f.platform.scenes.find(MessageThreadScene::kName)) world->check();
  }
  return 0;
}
