#include <gtest/gtest.h>

#include <QColor>

#include "app/frame/image_test_support.h"
#include "inbox_fixture.h"
#include "support/harness.h"

namespace qv::app::testing {
namespace {

// demo's inbox as the stand-in seeds it, with a few more partners: bob unread with two messages,
// alice idle with a video, carol offline with a long text cut after 65 bytes, eve's friend request
// a day old with the default picture.
TEST(InboxGolden, ConversationsWithBadgesDotsAgesAndPreviews) {
  InboxFixture f;
  test::putInCache(f.h.directories(), "faceA_thumb.jpg", test::jpegBytes(32, 32, QColor(220, 120, 60)));
  test::putInCache(f.h.directories(), "faceB_thumb.jpg", test::jpegBytes(32, 32, QColor(70, 150, 90)));
  test::putInCache(f.h.directories(), "faceC_thumb.jpg", test::jpegBytes(32, 32, QColor(90, 110, 200)));
  f.user(5, "alice", 1, 1, "faceA");
  f.user(6, "bob", 1, 0, "faceB");
  f.user(8, "carol", 0, 0, "faceC");
  f.user(9, "eve", 1, 0, "0");
  f.conversation(104, 6, "Are you coming to Night Owls tonight?", 0, 0, 45);
  f.unreadMessages(*f.frame.store.globalDB, 6, 2);
  f.conversation(103, 5, "vid1", 1, 4, 12 * 60);
  f.conversation(
      102, 8, "Thanks for the tips on the river trail, we walked the whole loop on Sunday and it was lovely",
      1, 0, 3 * 3600);
  f.conversation(101, 9, "Friend Request", 0, 2, 86400 + 60);
  f.open();
  ASSERT_EQ(f.list().rowCount(), 4);
  EXPECT_TRUE(test::comparePng(f.h.app().render(), test::goldenPath("messaging/inbox.png"), 2, 0.002));
}

}  // namespace
}  // namespace qv::app::testing
