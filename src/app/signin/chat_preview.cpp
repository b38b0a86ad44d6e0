#include "app/signin/chat_preview.h"

#include <algorithm>
#include <utility>

#include "app/chatrooms/chatroom_fonts.h"
#include "app/chatrooms/chatroom_message_list.h"
#include "app/chatrooms/chatroom_row_render.h"
#include "app/chatrooms/message_entry_bar.h"
#include "app/frame/frame.h"
#include "app/frame/list_padding.h"
#include "app/frame/service_reply.h"
#include "app/frame/store_values.h"
#include "platform/display/text_image.h"

namespace qv::app {

using nlohmann::json;

namespace {

constexpr float kPreviewTextSize = 14;

// The preview's texts: the name in `fontBold` 14 and the message in `fontStandard` 14, in the
// theme's colours.
ChatRowStyle previewStyle(const Frame& frame) {
  // Starts from the chat room's fonts, so whatever is not overridden here, the colours among it,
  // stays as in the room.
  ChatroomFonts fonts = chatroomFonts(frame);
  fonts.username.font = frame.look.fontBold;
  fonts.username.size = kPreviewTextSize;
  fonts.message.font = frame.look.fontStandard;
  fonts.message.size = kPreviewTextSize;
  return chatRowStyle(frame, fonts);
}

// A message without '|' carries no duration and gives just the kind. Otherwise the duration is
// compared as text: "1" gives "Audio Message (1 second)", while "0" and "12" give "seconds".
std::string mediaText(const char* kind, const std::string& message) {
  if (message.find('|') == std::string::npos) return kind;
  const std::string seconds = splitRowMedia(message).duration;
  return std::string(kind) + " (" + seconds + " second" + (seconds == "1" ? "" : "s") + ")";
}

}  // namespace

// The type is compared as text. An unknown type gives an empty line, but its row still takes its
// place in the list.
std::string previewRowText(const std::string& messagetype, const std::string& message) {
  if (messagetype == "0") return message;
  if (messagetype == "1") return kPictureMessageText;
  if (messagetype == "2") return mediaText("Audio Message", message);
  if (messagetype == "3") return mediaText("Video Message", message);
  return "";
}

float previewRowHeight(const Frame& frame, const std::string& messagetype, const std::string& message) {
  if (messagetype != "0") return kChatroomRowMinHeight;
  return chatroomTextRowHeight(frame, message, {frame.look.fontStandard, kPreviewTextSize, {}});
}

// Builds the views only; no poll is sent from here.
ChatPreview::ChatPreview(Frame& frame, Group& layer)
    : frame_(frame), style_(previewStyle(frame)), queue_(frame.platform.loop, kLivePreviewAutoScroll) {
  const ScreenFrame& s = frame.look.screen;
  TableViewOptions t;
  t.left = s.left;
  t.top = frame.look.contentTop + 1;
  t.width = s.right - s.left;
  t.height = s.bottom - frame.look.contentTop - kHeaderBarHeight;
  t.hideBackground = true;
  t.hideScrollBar = true;
  t.bounce = true;
  withHalfHeightPadding(t);
  t.onRowRender = [this](const TableRowRenderEvent& e) { renderRow(e); };
  list_ = TableView::make(frame.platform.loop, std::move(t));
  list_->name = "chatPreviewList";
  // Stays hidden until the jump after the first full answer, so the list is not seen before it
  // stands at its end.
  list_->setVisible(false);
  layer.insert(list_);
  queue_.setList(list_);

  EntryBarOptions bar;
  bar.placeholderColor = rgb(50, 50, 50);
  fakeBar_ = drawEntryBarLook(frame, layer, bar).bar;
  fakeBar_->name = "chatPreviewEntryBar";
}

ChatPreview::~ChatPreview() = default;

void ChatPreview::renderRow(const TableRowRenderEvent& e) {
  // The table's index is checked against rows_ before use, so a render event without a matching
  // row draws nothing.
  if (e.index < 0 || static_cast<size_t>(e.index) >= rows_.size()) return;
  const Row& row = rows_[static_cast<size_t>(e.index)];
  // Nothing in a row reacts: no press hooks, and the highlight stays invisible.
  ChatRowParts p = addChatRowParts(frame_, e.row, style_, {row.username, row.profileimageid}, e.height);
  p.message->setText(previewRowText(row.messagetype, row.message));
  Directories& dirs = frame_.platform.directories;
  if (row.messagetype == "1") {
    addRowThumbnail(frame_, e.row, style_.right, row.message);
  } else if (row.messagetype == "2" || row.messagetype == "3") {
    addRowIcon(dirs, e.row, style_.right, kPlayIcon, BaseDir::Resources, kRowPlayIcon);
    // An audio row gets the stop icon too, in the same place but hidden, as nothing plays in the
    // preview.
    if (row.messagetype == "2")
      addRowIcon(dirs, e.row, style_.right, kStopIcon, BaseDir::Resources, kRowStopIcon)->setVisible(false);
  }
}

// --- polling

void ChatPreview::pollLoginChat(bool timed) {
  json request = {{"action", "chatPoll"}, {"lastchatid", lastchatid_}};
  const uint64_t id = nextPoll_++;
  inFlight_.try_emplace(id);  // in flight from here on: the answer takes the entry out
  Handle sent = postEnvelope(
      frame_, request,
      [this, id](const HttpResponse& r) {
        inFlight_.erase(id);
        previewPollListener(r);
      },
      frame_.endpoints.globalLoginScreenAPI);
  // The entry is looked up again: an answer given inside the send has already taken it out.
  auto it = inFlight_.find(id);
  if (it == inFlight_.end()) return;
  it->second.request = std::move(sent);
  if (timed)
    it->second.timeout = frame_.platform.loop.after(kPreviewPollTimeoutMs, [this, id] {
      inFlight_.erase(id);
      networkError();
    });
}

void ChatPreview::startLoginChatPoll() {
  // The timer's first tick comes only after a full interval, hence one poll at once.
  pollLoginChat(true);
  timer_ = frame_.platform.loop.every(kPreviewPollMs, [this](int) { pollLoginChat(true); });
}

void ChatPreview::stopLoginChatPoll() {
  timer_.cancel();
  // The pending jump has to go as well, because its callback would start the polling again.
  jump_.cancel();
  inFlight_.clear();
}

void ChatPreview::resumeLoginChatPoll() {
  if (timer_.active() || jump_.active() || !inFlight_.empty()) return;
  pollLoginChat();
}

void ChatPreview::networkError() {
  frame_.platform.console("Data Request Network Error");
}

void ChatPreview::previewPollListener(const HttpResponse& response) {
  auto reply = ServiceReply::of(response);
  if (!reply) {
    networkError();
    return;
  }
  if (reply->at("datatype") != "chatroomPoll") return;
  const auto first = numberIn(reply->at("firstPoll"));
  const bool firstPoll = first && *first == 1;
  const json& messagesField = reply->at("messages");
  if (firstPoll) {
    list_->deleteAllRows();
    rows_.clear();
    queue_.listEmptied();
  }
  if (messagesField.is_array()) {
    for (const json& m : messagesField) {
      auto serverid = m.is_object() ? storeInteger(field(m, "serverid")) : std::nullopt;
      if (!serverid) continue;
      if (!firstPoll && *serverid <= lastchatid_) continue;  // already shown (a slower reply)
      lastchatid_ = firstPoll ? *serverid : std::max(lastchatid_, *serverid);
      Row row;
      row.serverid = *serverid;
      row.userid = storeInteger(field(m, "userid")).value_or(0);
      row.username = storeText(field(m, "username")).value_or("");
      row.profileimageid = storeText(field(m, "profileimageid")).value_or("0");
      row.messagetype = storeText(field(m, "messagetype")).value_or("");
      row.message = storeText(field(m, "message")).value_or("");
      row.rowHeight = previewRowHeight(frame_, row.messagetype, row.message);
      const float height = row.rowHeight;
      rows_.push_back(std::move(row));
      list_->insertRow(messageListRow(height));
      if (!firstPoll) queue_.autoScroll({queue_.endTarget()});
    }
  }
  if (firstPoll) {
    jump_ = frame_.platform.loop.after(kPreviewJumpDelayMs, [this] {
      list_->setContentOffset(queue_.endTarget());
      list_->setVisible(true);
      startLoginChatPoll();
    });
  }
}

}  // namespace qv::app
