#pragma once
// The chat room message list's behaviour, plugged into the main screen: the row renderer and the row tap
// handler over the screen's rows, the auto-scroll queue with the chat room's constants, the
// Auto-Scroll button, the list's touch listener (the press markers and the drag rule), and the
// playback of its audio and video rows.
#include <memory>
#include <vector>

#include "app/chatrooms/auto_scroll_button.h"
#include "app/chatrooms/auto_scroll_queue.h"
#include "app/chatrooms/chatroom_row_context.h"
#include "app/chatrooms/main_scene.h"
#include "app/chatrooms/row_media_player.h"

namespace qv::app {

// A list row of the chat room message list, `height` high: the vertical gradient from 250,250,250 down to
// 240,240,240, the same when pressed, over a separator line of 220,220,220.
TableRowOptions messageListRow(float height);

class ChatroomMessageList {
 public:
  // `rows` is the screen's `chatroomRows`; the button is drawn into `overlay`, over the list.
  ChatroomMessageList(Frame& frame, const std::vector<ChatroomRow>& rows,
                      const std::shared_ptr<TableView>& list, Group& overlay);
  ~ChatroomMessageList();
  ChatroomMessageList(const ChatroomMessageList&) = delete;
  ChatroomMessageList& operator=(const ChatroomMessageList&) = delete;

  // Fills the screen's list seams with this unit's calls.
  void wire(MainSceneSeams& seams);

  // The list's touch listener.
  void listTouch(const TableTouchEvent& e);
  // Points the row taps' playback calls at the player (the constructor does).
  void connectPlayer();

  ChatroomRowContext& rowContext() { return ctx_; }
  AutoScrollQueue& queue() { return queue_; }
  AutoScrollButton& button() { return button_; }
  RowMediaPlayer& player() { return player_; }

 private:
  ChatroomRowContext ctx_;
  AutoScrollButton button_;
  AutoScrollQueue queue_;
  RowMediaPlayer player_;
};

}  // namespace qv::app
