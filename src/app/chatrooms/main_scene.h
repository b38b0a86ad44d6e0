#pragma once
// The main screen `mainScene`: the messages of the chat room the service holds the user in. This
// unit is the screen itself and its data path: which room is shown, joining a room, reading the
// room's rows from the memory store into the list, advertisement rows, and posting a message
// under the service's flood penalty. The list's drawing and scrolling, the header and menu, the
// entry bar and the uploader plug in through the seams below.
//
// The screen draws only from the memory store: replies are written into it first, and the list is
// read from it. The screen is kept loaded until all screens are removed (launch, sign-in).
//
// Parameters: `MainSceneParams` (frame/screens/main_scene_params.h), read at each will-enter and enter event.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/chatrooms/chatroom_row.h"
#include "app/chatrooms/flood_penalty.h"
#include "app/chatrooms/main_scene_frame.h"
#include "app/frame/screens/main_scene_params.h"
#include "app/frame/app_scene.h"
#include "app/frame/header_bar.h"
#include "platform/loop/handle.h"
#include "platform/net/http_client.h"
#include "platform/widgets/table_view.h"

namespace qv::app {

struct ServiceReply;
class ChatroomMessageList;
class MessageEntryBar;
class ScreenMedia;

// Where the screen calls the units around its data path: the header's title and unread badge
// (the screen's frame), and the list's rows, auto-scroll and playback (the message list fills
// these when it is plugged in). Tests replace them to watch the calls.
struct MainSceneSeams {
  // The header title (the frame's setChatroomTitle; an empty text does nothing).
  std::function<void(const std::string& text)> setChatroomTitle;
  // Queues scroll targets (list end positions taken just after a row was inserted) and serves
  // them.
  std::function<void(const std::vector<float>& targets)> autoScrollChatroom;
  // Jumps to the end of the list, animated or at once, and turns following on again when it lands.
  std::function<void(bool animated)> scrollChatroomToEnd;
  // Turns following new rows off without showing the Auto-Scroll button.
  std::function<void()> pauseAutoScroll;
  // Hides the Auto-Scroll button.
  std::function<void()> hideAutoScrollButton;
  // Serves the targets still waiting; the enter event calls it.
  std::function<void()> runAutoScrollQueue;
  // Stops every playing row clip.
  std::function<void()> stopAllAudio;
  // With 1 redraws the unread badge, with anything else removes it (the frame's unreadBadge).
  std::function<void(int show)> unreadBadge;
  // The list's row render and row touch callbacks and its touch listener.
  std::function<void(const TableRowRenderEvent&)> renderChatroomRow;
  std::function<void(const TableRowTouchEvent&)> chatroomRowTouch;
  std::function<void(const TableTouchEvent&)> messageListTouch;
  // The list was emptied.
  std::function<void()> messageListEmptied;
};

class MainScene final : public AppScene {
 public:
  static constexpr const char* kName = kMainScene;
  // The room joined when the screen is first entered without one.
  static constexpr const char* kDefaultChatroom = "General Chat";
  // The title while a join waits for its answer.
  static constexpr const char* kJoiningTitle = "Joining Chat Room";
  // A join that got no answer is sent again after this long, while it is still the latest.
  static constexpr int64_t kJoinRetryMs = 5000;
  // After a full reload: the jump to the end, then the list shown.
  static constexpr int64_t kReloadScrollDelayMs = 100;
  static constexpr int64_t kReloadShowDelayMs = 1;
  // The alert text of a post that got no answer from the service.
  static constexpr const char* kSendNetworkFailureText =
      "The service could not be reached, so your message was not delivered. Check your connection "
      "and send it again.";

  explicit MainScene(Frame& frame);
  ~MainScene() override;

  void create(const nlohmann::json& params) override;
  void willEnter(const nlohmann::json& params) override;
  void enter(const nlohmann::json& params) override;
  void exit(const std::string& nextScene) override;
  void destroy() override;

  // Leaves the shown room and joins `room`: the list empties, the poll stops until the answer.
  void requestJoinChatroom(const std::string& room);
  // Rebuilds the whole list from the store.
  void reloadChatroomFromStore();
  // Appends the rows newer than the list, or rejoins when the poll moved the user.
  void loadNewChatroomMessages();
  // Posts one message (types 0 to 3) and shows its local copy at once; under the flood penalty it
  // shows the time left instead.
  void submitChatroomMessage(const std::string& text, int messageType);

  // The list end position that scroll targets record: the content offset that puts the list's
  // last row at its bottom (AutoScrollQueue::endTarget).
  float chatroomEndPosition() const;
  // The list's height: `screen.bottom` - `contentTop` - 40.
  float messageListHeight() const;

  MainSceneSeams& seams() { return seams_; }
  const std::vector<ChatroomRow>& chatroomRows() const { return chatroomRows_; }
  TableView& messageList() const { return *table_; }
  Group& content() const { return *content_; }
  StandardHeader& header() { return mainFrame_->header().standard; }
  // The header, the badge, the main menu, the row-tap block and the back action.
  MainSceneFrame& mainFrame() { return *mainFrame_; }
  // The message entry bar and its keyboard handling.
  MessageEntryBar& entryBar() { return *entryBar_; }
  // The recording window, the uploader with its bar and the captures of the media buttons.
  ScreenMedia& media() { return *media_; }
  const std::optional<std::string>& shownChatroom() const { return shownChatroom_; }
  int64_t lastShownChatroomID() const { return lastShownChatroomID_; }
  const FloodPenalty& floodPenalty() const { return penalty_; }

 private:
  enum class RequestKind { Join, Send };
  void mainSceneReplyListener(RequestKind kind, const HttpResponse& response);
  void joinReply(const ServiceReply& reply);
  void joinFailed();
  void sendReply(const ServiceReply& reply);
  void clearList();
  void appendRow(ChatroomRow row);
  void setListShown(bool shown);

  MainSceneSeams seams_;
  std::unique_ptr<MainSceneFrame> mainFrame_;
  GroupPtr content_;
  std::shared_ptr<TableView> table_;
  // The rows' drawing and taps, the auto-scroll queue and its button.
  std::unique_ptr<ChatroomMessageList> list_;
  std::unique_ptr<MessageEntryBar> entryBar_;
  std::unique_ptr<ScreenMedia> media_;

  std::vector<ChatroomRow> chatroomRows_;
  std::optional<std::string> shownChatroom_;
  int64_t lastShownChatroomID_ = 0;
  int loadRunning_ = 0;
  FloodPenalty penalty_;

  // Joins and posts go out on senders of their own, so that a reply that never came is known
  // for what it was; a newer join cancels the one in flight.
  DataRequestSender joinRequests_, postRequests_;
  Handle joinRetry_, reloadScroll_, reloadShow_;
};

}  // namespace qv::app
