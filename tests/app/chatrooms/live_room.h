#pragma once
// The main screen against the stand-in service: a seeded user signed in as the login form would do
// it, the room entered, and what the screen and the store hold.
#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/chatrooms/main_scene.h"
#include "app/frame/frame.h"
#include "app/frame/navigation.h"
#include "support/live_client.h"
#include "support/live_launch.h"
#include "support/service_process.h"
#include "support/service_user.h"

namespace qv::app {

inline MainScene* enterRoom(test::LiveClient& client, const std::string& room) {
  sceneOpen(client.frame(), MainScene::kName,
            MainSceneParams{.newChatroom = room, .wasLogin = 0, .skipSync = 1});
  auto* scene = dynamic_cast<MainScene*>(client.scenes().find(MainScene::kName));
  if (!scene) return nullptr;
  bool shown =
      test::spinUntil([&] { return scene->messageList().isVisible() && scene->chatroomRows().size() > 1; },
                      test::kServiceWaitMs);
  return shown ? scene : nullptr;
}

inline bool holds(const MainScene& scene, const std::string& message) {
  const auto& rows = scene.chatroomRows();
  return std::any_of(rows.begin(), rows.end(), [&](const ChatroomRow& r) { return r.message == message; });
}

inline bool stored(Frame& frame, const std::string& message) {
  auto st = frame.store.globalDB->prepare("SELECT COUNT(*) FROM chatroomMessages WHERE message = ?");
  if (!st) return false;
  auto q = st->query();
  q.bind(1, message);
  auto row = q.step();
  return row && *row && q.int64(0) > 0;
}

}  // namespace qv::app
