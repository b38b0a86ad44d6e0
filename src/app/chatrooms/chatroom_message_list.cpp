#include "app/chatrooms/chatroom_message_list.h"

#include "app/chatrooms/chatroom_fonts.h"
#include "app/chatrooms/chatroom_row_media.h"
#include "app/chatrooms/chatroom_row_render.h"
#include "app/chatrooms/chatroom_row_touch.h"
#include "app/frame/frame.h"

namespace qv::app {

TableRowOptions messageListRow(float height) {
  TableRowOptions o;
  o.height = height;
  o.rowColor = Paint::gradient(rgb(250, 250, 250), rgb(240, 240, 240));
  o.pressedColor = o.rowColor;
  o.lineColor = rgb(220, 220, 220);
  return o;
}

ChatroomMessageList::ChatroomMessageList(Frame& frame, const std::vector<ChatroomRow>& rows,
                                         const std::shared_ptr<TableView>& list, Group& overlay)
    : ctx_{frame, rows, chatRowStyle(frame, chatroomFonts(frame)), {}, {}},
      button_(frame, overlay, [this] { queue_.scrollToEnd(true); }),
      queue_(frame.platform.loop, kChatroomAutoScroll,
             AutoScrollQueue::Hooks{[this] { button_.show(); }, [this] { button_.hide(); },
                                    [this] { button_.releaseFocus(); }}),
      player_(frame, chatroomRowMedia(frame, list)) {
  queue_.setList(list);
  ctx_.seams.adClick = [&frame](const std::string& sceneName) { frame.hooks.adClick(sceneName); };
  connectPlayer();
}

void ChatroomMessageList::connectPlayer() {
  ctx_.seams.playAudioRow = [this](int row) { player_.playAudioRow(row); };
  ctx_.seams.stopAudioRow = [this](int row) { player_.stopAudioRow(row); };
  ctx_.seams.playVideoRow = [this](int row) { player_.playVideoRow(row); };
  ctx_.seams.resetVideoRow = [this](int row) { player_.resetVideoRow(row); };
}

ChatroomMessageList::~ChatroomMessageList() = default;

void ChatroomMessageList::listTouch(const TableTouchEvent& e) {
  if (e.phase == TouchPhase::Began) messageListTouchBegan(ctx_.markers);
  queue_.listTouch(e);
}

void ChatroomMessageList::wire(MainSceneSeams& seams) {
  seams.renderChatroomRow = [this](const TableRowRenderEvent& e) { renderChatroomRow(ctx_, e); };
  seams.chatroomRowTouch = [this](const TableRowTouchEvent& e) { chatroomRowTouch(ctx_, e); };
  seams.messageListTouch = [this](const TableTouchEvent& e) { listTouch(e); };
  seams.autoScrollChatroom = [this](const std::vector<float>& targets) { queue_.autoScroll(targets); };
  seams.runAutoScrollQueue = [this] { queue_.run(false); };
  seams.scrollChatroomToEnd = [this](bool animated) { queue_.scrollToEnd(animated); };
  seams.pauseAutoScroll = [this] { queue_.pauseFollowing(); };
  seams.hideAutoScrollButton = [this] { button_.hide(); };
  seams.messageListEmptied = [this] {
    queue_.listEmptied();
    player_.listEmptied();
  };
  seams.stopAllAudio = [this] { player_.stopAllAudio(); };
}

}  // namespace qv::app
