#include <gtest/gtest.h>

#include <QColor>

#include "app/chatrooms/auto_scroll_button.h"
#include "app/chatrooms/chat_row_parts.h"
#include "app/chatrooms/row_play_state.h"
#include "app/frame/image_test_support.h"
#include "chatroom_screen_fixture.h"
#include "support/harness.h"

namespace qv::app::testing {
namespace {

using nlohmann::json;

// Four messages of a quiet room under their Spacer: a two-line text, a picture, a playing audio
// clip and a video, the pictures in the cache; then a drag down shows the Auto-Scroll button.
TEST(MessageListGolden, SpacerTextPictureAudioVideoAndTheAutoScrollButton) {
  ChatroomScreenFixture f;
  test::putInCache(f.h.directories(), "faceA_thumb.jpg", test::jpegBytes(32, 32, QColor(220, 120, 60)));
  test::putInCache(f.h.directories(), "faceB_thumb.jpg", test::jpegBytes(32, 32, QColor(70, 150, 90)));
  test::putInCache(f.h.directories(), "pic1_thumb.jpg", test::jpegBytes(32, 32, QColor(90, 110, 200)));
  test::putInCache(f.h.directories(), "vid1_thumb.jpg", test::jpegBytes(32, 32, QColor(200, 180, 60)));
  json users = {f.user(40, "alice", "faceA"), f.user(41, "bob", "faceB")};
  json messages = {
      f.message(101, 40, 0, "Has anyone tried the new trail by the river? It opened last weekend."),
      f.message(102, 41, 1, "pic1"), f.message(103, 40, 2, "aud1|12"), f.message(104, 41, 3, "vid1|65")};
  f.openWith(users, messages, 104);

  MainScene& s = f.screen();
  ASSERT_EQ(s.chatroomRows().size(), 5u);
  EXPECT_EQ(s.chatroomRows()[0].kind, ChatroomRowKind::Spacer);
  TableView& list = s.messageList();
  setRowPlayState(list.rowRecord(3), {true, f.h.app().loop().nowMs() - 3000});
  list.reloadData();
  ASSERT_NE(list.rowGroup(3), nullptr);
  EXPECT_NE(findText(*list.rowGroup(3), "Playing Audio (0:03/0:12)"), nullptr);

  Point p = list.localToContent({160, 100});
  f.h.app().drag(p, {p.x, p.y + 40}, 4, 40);
  f.h.advance(1000);
  DisplayObject* button = findByName(s.view(), kAutoScrollButton);
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->isVisible());

  EXPECT_TRUE(test::comparePng(f.h.app().render(), test::goldenPath("chatrooms/message_list.png"), 2, 0.002));
}

// The row player at work: an audio clip three seconds in, beside a video being fetched.
TEST(MessageListGolden, APlayingAudioRowBesideADownloadingVideoRow) {
  ChatroomScreenFixture f;
  test::putInCache(f.h.directories(), "faceA_thumb.jpg", test::jpegBytes(32, 32, QColor(220, 120, 60)));
  test::putInCache(f.h.directories(), "vid1_thumb.jpg", test::jpegBytes(32, 32, QColor(200, 180, 60)));
  test::putInCache(f.h.directories(), "aud1.mp3", "ID3 clip");
  f.openWith(json::array({f.user(40, "alice", "faceA")}),
             json::array({f.message(103, 40, 2, "aud1|12"), f.message(104, 40, 3, "vid1|65")}), 104);
  TableView& list = f.screen().messageList();
  ASSERT_EQ(f.screen().chatroomRows().size(), 3u);
  for (int row : {1, 2}) {
    Point p = list.localToContent({150, list.contentOffset() + list.rowTop(row) + 22});
    f.h.app().touch(1, TouchPhase::Began, p.x, p.y);
    f.h.app().touch(1, TouchPhase::Ended, p.x, p.y);
  }
  f.h.advance(3000);
  ASSERT_NE(findText(*list.rowGroup(1), "Playing Audio (0:03/0:12)"), nullptr);
  ASSERT_NE(findText(*list.rowGroup(2), "Downloading Video"), nullptr);
  EXPECT_TRUE(
      test::comparePng(f.h.app().render(), test::goldenPath("chatrooms/row_media_playing.png"), 2, 0.002));
}

}  // namespace
}  // namespace qv::app::testing
