#pragma once
// The conversation screen `messageThread`: the private messages with one other user, the partner.
// This unit is the screen and its data side: which partner is shown, filling the list from the
// memory store (with the once-per-memory-database copy of the partner's history from the user's
// file), taking in new messages every 10000 ms and whenever the poll wrote private messages,
// marking the conversation read, sending a message with its local echo, the unread count of the
// other conversations on the back button, and advertisement rows between messages. The rows'
// drawing and taps, the header's partner look and the composer are units of their own.
//
// The screen reads only the local store; it is created at its first opening (or in the background
// at the end of the launch) and stays loaded until all screens are removed.
//
// Parameters: `ConversationParams` (frame/screens/conversation_params.h), with the picked upload's
// `MediaPickResult` keys when the uploads library returns.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/chatrooms/auto_scroll_queue.h"
#include "app/chatrooms/row_media_player.h"
#include "app/frame/app_scene.h"
#include "app/frame/envelope.h"
#include "app/frame/header_bar.h"
#include "app/frame/unread_badge.h"
#include "app/frame/screens/conversation_params.h"
#include "app/messaging/thread_composer.h"
#include "app/messaging/thread_header.h"
#include "app/messaging/thread_row.h"
#include "app/messaging/thread_row_render.h"
#include "platform/loop/handle.h"
#include "platform/net/http_client.h"
#include "platform/widgets/table_view.h"

namespace qv::app {

class MessageThreadScene;

// The row media and the ad row's tap, which the row touches call through here (a test listens).
struct MessageThreadSeams {
  // A row's audio and video (the row media player with the conversation's configuration).
  std::function<void(int row)> playAudioRow, stopAudioRow, playVideoRow;
  // An ad row's tap, with the screen's name (the frame's adClick).
  std::function<void(const std::string& screen)> adClick;
};

class MessageThreadScene final : public AppScene {
 public:
  static constexpr const char* kName = kMessageThreadScene;
  static constexpr const char* kEmptyText = "No messages with this user";
  // The refresh period while the screen shows.
  static constexpr int64_t kRefreshMs = 10000;
  // The alert text of a send that got no usable answer.
  static constexpr const char* kSendNetworkFailureText = "Your message could not be sent.";

  explicit MessageThreadScene(Frame& frame);
  ~MessageThreadScene() override;

  void create(const nlohmann::json& params) override;
  void willEnter(const nlohmann::json& params) override;
  void enter(const nlohmann::json& params) override;
  void exit(const std::string& nextScene) override;
  void destroy() override;

  // Sends a message to the partner and shows its echo row at once (types 0, 1, 3 and 4).
  void sendThreadMessage(const std::string& message, int messageType, int64_t recordingDuration = 0);
  // The same to `recipient`; the echo shows only while the recipient is the partner shown (an
  // upload started in another conversation goes to that one).
  void sendThreadMessageTo(int64_t recipient, const std::string& message, int messageType,
                           int64_t recordingDuration = 0);
  // Rebuilds the whole list for the partner.
  void loadThread();
  // Appends the partner's messages newer than the newest shown one.
  void loadNewThreadMessages();
  void startThreadRefresh();
  void stopThreadRefresh();
  // Marks the conversation read in both databases and tells the service.
  void markThreadReadLocal();
  // Writes the queued text heights to both databases.
  void flushTextHeights();
  // Redraws the back button's badge: the unread messages of the other conversations.
  void updateThreadUnreadBadge();
  // Appends an ad row when one is due and ready.
  void checkThreadAd();
  // The back button and back key: the first of closing the advertisement view, the composer's
  // steps (the adjustment's cancel, the keyboard's close, the media step) and going back.
  void threadBackAction();

  // The list's height: `screen.bottom` - `contentTop` - 40.
  float threadListHeight() const;

  MessageThreadSeams& seams() { return seams_; }
  const std::vector<ThreadRow>& threadRows() const { return rows_; }
  TableView& threadList() const { return *table_; }
  Group& content() const { return *content_; }
  StandardHeader& header() { return header_; }
  Text& emptyText() const { return *emptyText_; }
  UnreadBadge& badge() { return *badge_; }
  AutoScrollQueue& autoScroll() { return *queue_; }
  RowMediaPlayer& player() { return *player_; }
  // The partner (the fields of the parameters that opened it) and its id when it is a whole number.
  const ConversationParams& partner() const { return partner_; }
  std::optional<int64_t> partnerId() const { return partnerId_; }
  int64_t newestShownServerid() const { return newestShown_; }
  const std::vector<std::pair<int64_t, int64_t>>& textHeightQueue() const { return textHeights_; }
  int statusState() const { return statusState_; }
  // The ThreadRow of a table row (a friend request's answer changes it).
  ThreadRow& threadRow(size_t index) { return rows_.at(index); }
  // Sends one of the screen's other requests (addFriend, removeFriend) to threadRequestListener.
  void sendRequest(nlohmann::json request) { otherRequests_.sendDataRequest(std::move(request)); }
  ThreadTouchMarks& touchMarks() { return marks_; }
  ThreadHeader& partnerHeader() { return partnerHeader_; }
  ThreadComposer& composer() { return *composer_; }
  MessageEntryBar& entryBar() { return composer_->bar(); }

 private:
  enum class RequestKind { Send, Other };
  void threadRequestListener(RequestKind kind, const HttpResponse& response);
  void installSeams();
  // A text row's height (measured when the store has none: a stored row's is queued for the
  // store) and the row's height by its type.
  void measureThreadRow(ThreadRow& row, bool fromStore);
  // Appends one measured row and counts it.
  void appendThreadRow(ThreadRow row);
  // The ThreadRow kept and the counts kept for it; the table row to insert for it is returned.
  TableRowOptions appendThreadRecord(ThreadRow row);
  void setEmptyTextShown(bool shown);
  ThreadRow localRow(int messagetype, std::string message) const;

  MessageThreadSeams seams_;
  GroupPtr content_;
  StandardHeader header_;
  std::shared_ptr<TableView> table_;
  std::shared_ptr<Text> emptyText_;
  std::unique_ptr<UnreadBadge> badge_;
  std::unique_ptr<AutoScrollQueue> queue_;
  std::unique_ptr<RowMediaPlayer> player_;
  std::unique_ptr<ThreadComposer> composer_;

  ThreadTouchMarks marks_;
  ThreadHeader partnerHeader_;
  ConversationParams partner_;
  std::optional<int64_t> partnerId_;
  bool hasPartner_ = false;
  std::vector<ThreadRow> rows_;
  int64_t newestShown_ = 0;
  std::vector<std::pair<int64_t, int64_t>> textHeights_;
  int loading_ = 0;
  int messageRowCount_ = 0;
  int justEntered_ = 0;
  int statusState_ = 0;
  Handle refresh_;
  Handle stopRecorder_;  // globalMessageThreadStopAudioRecorder, while the screen is loaded

  // Sends go out on a sender of their own, so that a send that got no answer is known as one.
  DataRequestSender sendRequests_, otherRequests_;
};

}  // namespace qv::app
