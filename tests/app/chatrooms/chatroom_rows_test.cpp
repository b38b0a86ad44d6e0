#include <gtest/gtest.h>

#include <string>

#include "app/chatrooms/chat_row_parts.h"
#include "app/chatrooms/row_play_state.h"
#include "app/frame/image_queue.h"
#include "app/frame/image_test_support.h"
#include "message_list_fixture.h"
#include "support/harness.h"

namespace qv::app::testing {
namespace {

using nlohmann::json;

// Null when the row has no such part or the part is not a Text, so a test that cannot rely on it
// asserts it first.
Text* line(const Group& row) {
  return dynamic_cast<Text*>(findByName(row, kRowMessage));
}
// A part may be missing, invisible or fully transparent; all three count as not shown, so the
// tests do not depend on which way a row hides it.
bool shown(const Group& row, const char* name) {
  DisplayObject* o = findByName(row, name);
  return o && o->isVisible() && o->alpha() > 0;
}

TEST(ChatroomRows, HeightsFollowTheTextAndEveryOtherTypeIs45) {
  // At size 15 a line of Roboto is 20 high, so two lines lay out 40 high.
  MessageListFixture f(json::parse(R"({"mainScene": {"chatroom": {"messageFont": {"size": 15}}}})"));
  struct Case {
    int type;
    const char* text;
    float height;
  } cases[] = {{kChatroomText, "hi", 45},
               {kChatroomText, "one\ntwo", 62},
               {kChatroomPicture, "one\ntwo", 45},
               {kChatroomAudio, "a|12", 45}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(chatroomMessageRowHeight(f.frame, c.type, c.text), c.height) << c.text;
}

TEST(ChatroomRows, EachTypeDrawsItsLineAndPictures) {
  MessageListFixture f;
  struct Case {
    ChatroomRow row;
    std::string text;
    std::vector<const char*> shows, hides;
  } cases[] = {
      {f.message(kChatroomText, "hello there"), "hello there", {}, {kRowThumbnail, kRowPlayIcon}},
      {f.message(kChatroomPicture, "pic1"),
       "Picture Message",
       {kRowThumbnail},
       {kRowPlayIcon, kRowVideoCover}},
      {f.message(kChatroomAudio, "aud1|12"),
       "Audio Message (0:12)",
       {kRowPlayIcon},
       {kRowStopIcon, kRowThumbnail}},
      {f.message(kChatroomVideo, "vid1|65"),
       "Video Message (1:05)",
       {kRowThumbnail, kRowVideoCover},
       {kRowPlayIcon}},
      {f.message(7, "what"), "", {}, {kRowThumbnail}},  // a type this client does not know
  };
  for (auto& c : cases) f.add(c.row);
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    SCOPED_TRACE(i);
    auto row = f.drawn(i);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(line(*row), nullptr);
    EXPECT_EQ(line(*row)->text(), cases[i].text);
    EXPECT_NE(findText(*row, "alice"), nullptr);
    EXPECT_FALSE(shown(*row, kRowHighlight));
    for (const char* n : cases[i].shows) EXPECT_TRUE(shown(*row, n)) << n;
    for (const char* n : cases[i].hides) EXPECT_FALSE(shown(*row, n)) << n;
  }

  // The layout of a row, in its own coordinates (screen.right is 320).
  auto row = f.drawn(1);
  auto box = [&](const char* name) {
    Bounds b = findByName(*row, name)->contentBounds();
    Point a = row->contentToLocal({b.xMin, b.yMin}), c = row->contentToLocal({b.xMax, b.yMax});
    return Bounds{a.x, a.y, c.x, c.y};
  };
  Bounds avatar = box(kRowAvatarImage), thumb = box(kRowThumbnail), icon = box(kRowMessagingIcon);
  EXPECT_FLOAT_EQ(avatar.xMin, 5);
  EXPECT_FLOAT_EQ(avatar.width(), 38);
  EXPECT_FLOAT_EQ(avatar.yMin + avatar.height() / 2, 22.5f);
  EXPECT_FLOAT_EQ(thumb.xMax, 320 - 25 - 5);
  EXPECT_FLOAT_EQ(thumb.yMin, 3.5f);
  EXPECT_FLOAT_EQ(thumb.width(), 35);
  EXPECT_FLOAT_EQ(icon.xMax, 318);
  EXPECT_FLOAT_EQ(icon.yMin, 2);
  auto* name = dynamic_cast<Text*>(findByName(*row, kRowName));
  EXPECT_LT(name->contentBounds().yMax, line(*row)->contentBounds().yMin + 8)
      << "the line sits under the name";
  EXPECT_EQ(name->color(), rgb(20, 98, 164));
  EXPECT_EQ(line(*row)->color(), rgb(40, 40, 40));
}

TEST(ChatroomRows, SpacerIsInvisibleAndAdShowsOnlyAPlainCacheFile) {
  MessageListFixture f;
  test::putInCache(f.h.directories(), "ad1.png", test::jpegBytes(32, 8));
  f.add(makeSpacerRow(10, 60));
  f.add(makeAdRow("ad1.png", 50));
  f.add(makeAdRow("../ad1.png", 50));
  f.add(makeAdRow("sub/ad1.png", 50));
  EXPECT_FLOAT_EQ(f.drawn(0)->alpha(), 0);
  auto* ad = dynamic_cast<Image*>(findByName(*f.drawn(1), "adImage"));
  ASSERT_NE(ad, nullptr);
  EXPECT_FALSE(ad->failed());
  EXPECT_FLOAT_EQ(ad->width(), 320);
  EXPECT_FLOAT_EQ(ad->height(), 50);
  EXPECT_EQ(findByName(*f.drawn(2), "adImage"), nullptr);
  EXPECT_EQ(findByName(*f.drawn(3), "adImage"), nullptr);
}

TEST(ChatroomRows, MediaIdsThatCannotNameAFileShowThePlaceholderAndAreNeverFetched) {
  MessageListFixture f;
  f.add(f.message(kChatroomPicture, "../../secret"));
  f.add(f.message(kChatroomVideo, "a/b|10"));
  f.add(f.message(kChatroomAudio, "..|10"));
  EXPECT_EQ(f.h.http().count(), 0);
  auto* thumb = dynamic_cast<Image*>(findByName(*f.drawn(0), "thumbnailImage"));
  ASSERT_NE(thumb, nullptr);
  EXPECT_EQ(thumb->file(), kDownloadPlaceholder);
  // The row's player is given the tap (it shows the message as deleted, without a request).
  f.list->connectPlayer();
  f.tap(f.middle(2));
  f.tap(f.middle(1));
  EXPECT_EQ(f.h.http().count(), 0);
  EXPECT_EQ(line(*f.drawn(2))->text(), "Audio Message Deleted");
  EXPECT_EQ(line(*f.drawn(1))->text(), "Video Message Deleted");
  EXPECT_TRUE(f.h.media().clips.opened().empty());
  EXPECT_TRUE(f.h.media().video.played().empty());
}

TEST(ChatroomRows, TapsActOnTheirPartOfTheRow) {
  enum Where { Avatar, Strip, Middle };
  struct Case {
    const char* what;
    ChatroomRow row;
    Where where;
    bool active;
    std::string screen;
    json params;
    std::string played;
  } cases[] = {
      {"avatar of a picture row",
       MessageListFixture::message(kChatroomPicture, "pic1"),
       Avatar,
       false,
       "viewProfile",
       {{"openedUserID", 40}},
       ""},
      {"strip of an own row",
       MessageListFixture::message(kChatroomText, "mine", 7, "tester"),
       Strip,
       false,
       "messageThread",
       {{"openedUserID", 7},
        {"openedUsername", "tester"},
        {"onlineStatus", 1},
        {"isIdle", 1},
        {"profileimageid", "0"}},
       ""},
      {"picture row",
       MessageListFixture::message(kChatroomPicture, "pic1"),
       Middle,
       false,
       "fullScreenImage",
       {{"imageid", "pic1"}, {"ownerUsername", "alice"}},
       ""},
      {"text row", MessageListFixture::message(kChatroomText, "hi"), Middle, false, "", nullptr, ""},
      {"idle audio row", MessageListFixture::message(kChatroomAudio, "aud1|3"), Middle, false, "", nullptr,
       "playAudio 0"},
      {"playing audio row", MessageListFixture::message(kChatroomAudio, "aud1|3"), Middle, true, "", nullptr,
       "stopAudio 0"},
      {"idle video row", MessageListFixture::message(kChatroomVideo, "vid1|3"), Middle, false, "", nullptr,
       "playVideo 0"},
      {"playing video row", MessageListFixture::message(kChatroomVideo, "vid1|3"), Middle, true, "", nullptr,
       "resetVideo 0"},
      {"ad row", makeAdRow("ad.png", 45), Middle, false, "", nullptr, "adClick mainScene"},
      {"spacer", makeSpacerRow(3, 45), Middle, false, "", nullptr, ""},
  };
  for (const Case& c : cases) {
    for (bool held : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (held ? " (release)" : " (tap)"));
      MessageListFixture f;
      f.add(c.row);
      if (c.active) setRowPlayState(f.table->rowRecord(0), {true, 0});
      Point p = c.where == Avatar ? f.avatar(0) : c.where == Strip ? f.strip(0) : f.middle(0);
      held ? f.hold(p) : f.tap(p);
      EXPECT_EQ(f.opened(), c.screen);
      if (!c.screen.empty()) {
        EXPECT_EQ(f.openedParams(), c.params);
      }
      EXPECT_EQ(f.played.empty() ? "" : f.played.front(), c.played);
      EXPECT_LE(f.played.size(), 1u);
      EXPECT_FALSE(f.list->rowContext().markers.avatar || f.list->rowContext().markers.strip);
    }
  }
}

TEST(ChatroomRows, ATouchThatDidNotTapLeavesNoMarkerBehind) {
  MessageListFixture f;
  for (int i = 0; i < 30; ++i) f.add(f.message(kChatroomText, "row " + std::to_string(i)));
  f.list->queue().pauseFollowing();  // the list stays where the fingers leave it

  // A scroll that began on an avatar opens nothing, and neither does the next tap on a text.
  Point a = f.avatar(2);
  f.h.app().drag(a, {a.x, a.y - 80}, 8, 40);
  f.h.advance(2000);
  f.tap(f.middle(f.table->rowAtPoint(160, 200)));
  EXPECT_EQ(f.opened(), "");

  // A touch on an avatar that only stops a flick: no row hears it, and a later tap on a text
  // row must not act on its marker.
  Point b = f.middle(f.table->rowAtPoint(160, 300));
  f.h.app().drag(b, {b.x, b.y - 150}, 3, 16);  // a flick
  f.h.advance(16);
  ASSERT_TRUE(f.table->isScrolling());
  int row = f.table->rowAtPoint(24, 200);
  Point c = f.avatar(row);
  f.tap(c);
  f.h.advance(3000);
  f.tap(f.middle(f.table->rowAtPoint(160, 250)));
  EXPECT_EQ(f.opened(), "");
}

TEST(ChatroomRows, PlayingAudioRowDrawnAgainShowsItsTimeStopIconAndHighlight) {
  MessageListFixture f;
  f.add(f.message(kChatroomAudio, "aud1|12"));
  for (int i = 0; i < 40; ++i) f.add(f.message(kChatroomText, "filler"));
  int64_t now = f.h.app().loop().nowMs();
  setRowPlayState(f.table->rowRecord(0), {true, now});
  f.table->setContentOffset(-1000);
  ASSERT_EQ(f.drawn(0), nullptr);
  f.h.advance(5200);
  f.table->setContentOffset(0);
  auto row = f.drawn(0);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(line(*row)->text(), "Playing Audio (0:05/0:12)");
  EXPECT_TRUE(shown(*row, kRowStopIcon));
  EXPECT_FALSE(shown(*row, kRowPlayIcon));
  EXPECT_FLOAT_EQ(findByName(*row, kRowHighlight)->alpha(), 1);

  setRowPlayState(f.table->rowRecord(0), {false, now});
  f.table->reloadData();
  EXPECT_EQ(line(*f.drawn(0))->text(), "Audio Message (0:12)");
  EXPECT_TRUE(shown(*f.drawn(0), kRowPlayIcon));
}

TEST(ChatroomRows, ArrivedPicturesKeepTheAvatarTappableAndTheVideoCoverOnTop) {
  MessageListFixture f;
  ChatroomRow r = f.message(kChatroomVideo, "vid1|5");
  r.profileimageid = "face1";
  f.add(r);
  f.h.advance(kImageQueuePassMs);
  ASSERT_EQ(f.h.http().count(), 2);  // the avatar and the video's thumbnail
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(f.h.http().respond(i, 200, test::jpegBytes()));
  auto row = f.drawn(0);
  auto* thumbs = dynamic_cast<Group*>(findByName(*row, kRowThumbnail));
  ASSERT_NE(thumbs, nullptr);
  EXPECT_EQ(dynamic_cast<Image*>(thumbs->child(0).get())->file(), "vid1_thumb.jpg");
  EXPECT_LT(row->indexOf(thumbs), row->indexOf(findByName(*row, kRowVideoCover)));
  f.tap(f.avatar(0));
  EXPECT_EQ(f.opened(), "viewProfile");
}

}  // namespace
}  // namespace qv::app::testing
