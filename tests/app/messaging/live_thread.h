#pragma once
// The conversation against the stand-in service: a seeded partner's conversation opened as the
// inbox would open it, and what a client's store holds.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "app/frame/constants.h"
#include "app/frame/navigation.h"
#include "app/messaging/message_thread_scene.h"
#include "support/live_client.h"
#include "support/query_rows.h"
#include "support/service_process.h"
#include "support/service_user.h"

namespace qv::app {

// The user id of `name` in the client's userData.
inline nlohmann::json userIdOf(test::LiveClient& client, const std::string& name) {
  auto rows = test::queryRows(*client.frame().store.globalDB,
                              "SELECT userid FROM userData WHERE username = '" + name + "'");
  return rows.empty() ? nlohmann::json() : rows[0]["userid"];
}

// Opens the conversation with `partner`, from the settings screen when a conversation shows, and
// waits until it shows.
inline MessageThreadScene* openConversation(test::LiveClient& client, const std::string& partner) {
  if (client.currentScreen() == kMessageThreadScene) {
    sceneOpen(client.frame(), kSettingsScene);
    if (!test::spinUntil([&] { return client.currentScreen() == kSettingsScene; }, test::kServiceWaitMs))
      return nullptr;
  }
  sceneOpen(client.frame(), kMessageThreadScene,
            ConversationParams{userIdOf(client, partner), partner, 1, 0, "0"});
  auto* scene = dynamic_cast<MessageThreadScene*>(client.scenes().find(kMessageThreadScene));
  if (!scene) return nullptr;
  // Shown once its slide has ended, as a user would first touch it.
  return test::spinUntil(
             [&] { return client.currentScreen() == kMessageThreadScene && !client.scenes().isTransitioning(); },
             test::kServiceWaitMs)
             ? scene
             : nullptr;
}

// How many messages of the client's memory store hold `message`.
inline int64_t storedCount(test::LiveClient& client, const std::string& message) {
  auto st = client.frame().store.globalDB->prepare("SELECT COUNT(*) FROM privateMessages WHERE message = ?");
  if (!st) return -1;
  auto q = st->query();
  q.bind(1, message);
  auto row = q.step();
  return row && *row ? q.int64(0) : -1;
}

}  // namespace qv::app
