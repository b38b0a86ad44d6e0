#pragma once
// The live chat preview behind the sign-in screen's panels: a read-only list of the public room's
// messages in the chat room's row look, fed by a poll of the sign-in endpoint without credentials
// (`chatPoll`), over an imitation of the message entry bar. The sign-in screen's dimming overlay
// lies over it, so nothing in it is ever touched.
//
// The first poll is sent when the preview is built; the first full answer (`firstPoll` 1) shows
// the list, jumps to its end and starts the 2000 ms poll, which runs until stop(). New rows are
// brought into view by the chat room's AutoScrollQueue with the preview's constants.
//
// Polls are not serialised, but the cursor is the highest `serverid` handled: rows at or below it
// (and rows without a whole-number `serverid`) are skipped unless the reply is a full answer, so a
// slow reply neither repeats rows nor moves the cursor back. A timer's poll that gets no answer in
// 10000 ms counts as a network error.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/chatrooms/auto_scroll_queue.h"
#include "app/chatrooms/chat_row_parts.h"
#include "app/chatrooms/chatroom_row.h"
#include "app/frame/envelope.h"
#include "platform/loop/handle.h"
#include "platform/widgets/table_view.h"

namespace qv::app {

class Frame;

inline constexpr int64_t kPreviewPollMs = 2000;
inline constexpr int64_t kPreviewPollTimeoutMs = 10000;
inline constexpr int64_t kPreviewJumpDelayMs = 10;

// A preview row's message line for a type given as text ("0" to "3"); another type has none.
std::string previewRowText(const std::string& messagetype, const std::string& message);
// A preview row's height: a text ("0") is its height in `fontStandard` 14 at `screen.right` - 65,
// plus 22, at least 45; every other type 45.
float previewRowHeight(const Frame& frame, const std::string& messagetype, const std::string& message);

class ChatPreview {
 public:
  // Builds the hidden list and the fake entry bar into `layer` (`createChatPreview` steps 1 to 3).
  ChatPreview(Frame& frame, Group& layer);
  ~ChatPreview();
  ChatPreview(const ChatPreview&) = delete;
  ChatPreview& operator=(const ChatPreview&) = delete;

  // Sends one poll with the cursor; `timed` polls give up after 10000 ms.
  void pollLoginChat(bool timed = false);
  void previewPollListener(const HttpResponse& response);
  int pollsInFlight() const { return static_cast<int>(inFlight_.size()); }
  // Polls at once and then every 2000 ms, replacing an earlier timer.
  void startLoginChatPoll();
  // Stops the timer, the polls in flight and the pending jump.
  void stopLoginChatPoll();
  // Sends a first poll again when nothing runs: the screen shows once more after a visit that
  // stopped the polls (a full answer starts the timer as on the first visit).
  void resumeLoginChatPoll();

  struct Row {
    int64_t serverid = 0, userid = 0;
    std::string username, profileimageid, messagetype, message;  // the type as the service sent it
    float rowHeight = kChatroomRowMinHeight;
  };
  const std::vector<Row>& rows() const { return rows_; }
  int64_t lastchatid() const { return lastchatid_; }
  bool polling() const { return timer_.active(); }
  TableView& list() const { return *list_; }
  AutoScrollQueue& scrollQueue() { return queue_; }

 private:
  void renderRow(const TableRowRenderEvent& e);
  void networkError();

  Frame& frame_;
  ChatRowStyle style_;
  std::shared_ptr<TableView> list_;
  GroupPtr fakeBar_;
  AutoScrollQueue queue_;
  std::vector<Row> rows_;
  int64_t lastchatid_ = 0;
  // The polls in flight, each with its time-out (none for the first poll).
  struct InFlight {
    Handle request, timeout;
  };
  std::map<uint64_t, InFlight> inFlight_;
  uint64_t nextPoll_ = 0;
  Handle timer_, jump_;
};

}  // namespace qv::app
