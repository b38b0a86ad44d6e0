#pragma once
// The chat room list `chatroomList`: the open rooms, entered by a tap, and the panel that creates a
// new one. It is the start-up's first screen and the way back from a refused join (both with
// `launchScene` 1, so that Back goes to "General Chat"), and the main menu's "Change Chat Room".
//
// It draws from the memory store's `openChatrooms`, which the launch and the poll replace whole,
// and asks the service only to create a room. The order is made once per build (the pinned rooms,
// then the fullest); refreshes, at once on entering and every 2000 ms while it shows, change the
// rows in place and append new rooms at the end. The screen removes itself 200 ms after every
// exit, so each opening builds it afresh. Its header holds the create button and the way to the
// inbox with the unread badge.
//
// Parameters: `ChatroomListParams` (frame/screens/room_list_params.h), read when the screen is built.
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/chatrooms/room_list_create_panel.h"
#include "app/chatrooms/room_list_entries.h"
#include "app/frame/app_scene.h"
#include "app/frame/header_bar.h"
#include "app/frame/unread_badge.h"
#include "platform/net/http_client.h"
#include "platform/widgets/table_view.h"

namespace qv::app {

class ChatroomListScene final : public AppScene {
 public:
  static constexpr const char* kName = kChatroomListScene;
  static constexpr const char* kTitle = "Chat Rooms";
  static constexpr int64_t kRefreshMs = 2000;
  // The room Back opens from a list the start-up or a refused join opened.
  static constexpr const char* kLaunchBackChatroom = "General Chat";

  explicit ChatroomListScene(Frame& frame);
  ~ChatroomListScene() override;

  void create(const nlohmann::json& params) override;
  void willEnter(const nlohmann::json& params) override;
  void enter(const nlohmann::json& params) override;
  void exit(const std::string& nextScene) override;
  void didExit(const std::string& nextScene) override;
  void destroy() override;

  // Reads `openChatrooms` into the entries (in place, new rooms at the end), refreshes the badge
  // when a new private message came, and draws every row again.
  void refreshChatroomList();
  // A refresh now, and the repeating timer (re)started.
  void startChatroomListRefresh();
  void stopChatroomListRefresh();
  // The create panel: opened or closed; with 1 only closed.
  void toggleCreateChatroom(std::optional<int> onlyClose = std::nullopt);
  // The panel when open, else "General Chat" for a list opened with the launch flag, else Back.
  void chatroomListBackAction();
  // Opens the main screen joining `chatroom`.
  void enterChatroom(const std::string& chatroom);

  int launchFlag() const { return launchFlag_; }
  const std::vector<ChatroomListEntry>& entries() const { return entries_; }
  TableView& list() const { return *table_; }
  StandardHeader& header() { return header_; }
  UnreadBadge& badge() { return *badge_; }
  CreateChatroomPanel& panel() { return *panel_; }

 private:
  void build(const nlohmann::json& params);
  void buildChatroomList();
  TableRowOptions roomListRow() const;
  void appendRow();
  void sendCreateChatroom(const std::string& name);
  void createChatroomReply(const HttpResponse& response);

  int launchFlag_ = 0;
  // From the will-enter until the exit: the badge draws only then.
  bool current_ = false;
  GroupPtr content_;
  StandardHeader header_;
  std::shared_ptr<TableView> table_;
  std::vector<ChatroomListEntry> entries_;
  std::unique_ptr<UnreadBadge> badge_;
  std::unique_ptr<CreateChatroomPanel> panel_;
  DataRequestSender requests_;
  Handle refresh_;
};

}  // namespace qv::app
