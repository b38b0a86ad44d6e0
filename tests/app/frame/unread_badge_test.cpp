// The unread badge: its look by count, its place over the inbox button, and its refresh, which
// waits for a complete launch with one retry at a time.
#include "app/frame/unread_badge.h"

#include "store_fixture.h"

namespace qv::app::testing {
namespace {

class UnreadBadgeTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    frame.session.launchRequestCompleted = 1;
    harness.app().stage().scenesLayer()->insert(content);
  }

  // `n` unread messages of one conversation in the memory store.
  void unread(int n) {
    ASSERT_TRUE(frame.store.globalDB->exec(
        "DELETE FROM privateMessages; DELETE FROM privateMessagesInbox;"
        "INSERT INTO privateMessagesInbox (serverid, userid, readStatus) VALUES (999, 5, 0);"));
    for (int i = 0; i < n; ++i)
      ASSERT_TRUE(
          frame.store.globalDB->exec("INSERT INTO privateMessages (serverid, userid, readStatus) VALUES (" +
                                     std::to_string(100 + i) + ", 5, 0);"));
  }

  GroupPtr content = Group::make();
};

TEST_F(UnreadBadgeTest, TheBoxFitsTheNumberWithAMinimumWidth) {
  struct Case {
    int64_t count;
    bool minimum;
  } cases[] = {{7, true}, {1234567, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    UnreadBadgeLook look = makeUnreadBadge(frame, c.count);
    EXPECT_EQ(look.number->text(), std::to_string(c.count));
    EXPECT_EQ(look.number->font(), frame.look.fontBold);
    EXPECT_EQ(look.number->size(), 15);
    EXPECT_EQ(look.box->height(), 17);
    EXPECT_EQ(look.box->cornerRadius(), 1);
    EXPECT_EQ(look.box->fill(), Paint::solid(rgb(255, 0, 0)));
    if (c.minimum) {
      EXPECT_EQ(look.box->width(), 20);
      EXPECT_NEAR(look.number->x() - 10, 0.7, 1e-4);
    } else {
      EXPECT_GT(look.number->width(), 16);
      EXPECT_FLOAT_EQ(look.box->width(), look.number->width() + 4);
      EXPECT_FLOAT_EQ(look.number->x(), look.box->width() / 2);
    }
  }
}

TEST_F(UnreadBadgeTest, ARefreshDrawsTheCountOverTheInboxButtonAndNothingForZero) {
  UnreadBadge badge(frame, *content);
  unread(7);
  badge.unreadBadge(1);
  ASSERT_TRUE(badge.shown());
  EXPECT_EQ(badge.shown()->number->text(), "7");
  Bounds box = badge.shown()->box->contentBounds();
  EXPECT_FLOAT_EQ(box.xMax, frame.look.screen.right - 2);
  EXPECT_FLOAT_EQ(box.yMin, frame.look.statusBarScreenTop + 2);
  EXPECT_EQ(content->numChildren(), 1u);

  unread(2);
  badge.unreadBadge(1);  // the old badge goes, the new one replaces it
  EXPECT_EQ(content->numChildren(), 1u);
  EXPECT_EQ(badge.shown()->number->text(), "2");

  unread(0);
  badge.unreadBadge(1);
  EXPECT_FALSE(badge.shown());
  EXPECT_EQ(content->numChildren(), 0u);

  unread(3);
  badge.unreadBadge(1);
  badge.unreadBadge(0);  // anything but 1 removes it
  EXPECT_FALSE(badge.shown());
}

TEST_F(UnreadBadgeTest, BeforeTheLaunchCompletesOneRetryWaitsAndDrawsOnceItHas) {
  UnreadBadge badge(frame, *content);
  unread(4);
  frame.session.launchRequestCompleted = 0;
  badge.unreadBadge(1);
  harness.advance(50);
  badge.unreadBadge(1);  // replaces the waiting retry: the next try is 100 ms from here
  harness.advance(70);
  frame.session.launchRequestCompleted = 1;
  harness.advance(29);
  EXPECT_FALSE(badge.shown());
  harness.advance(1);
  ASSERT_TRUE(badge.shown());
  EXPECT_EQ(badge.shown()->number->text(), "4");
  // Drawn once: no second chain of retries redraws it later.
  const Group* drawn = badge.shown()->group.get();
  harness.advance(300);
  EXPECT_EQ(badge.shown()->group.get(), drawn);

  // A removal cancels a waiting retry: the badge does not come back.
  frame.session.launchRequestCompleted = 0;
  badge.unreadBadge(1);
  badge.unreadBadge(0);
  frame.session.launchRequestCompleted = 1;
  harness.advance(500);
  EXPECT_FALSE(badge.shown());
}

TEST_F(UnreadBadgeTest, ABadgeThatMayNotDrawNowKeepsWhatItShows) {
  bool current = true;
  UnreadBadge badge(frame, *content, {100, 30, [&current] { return current; }});
  unread(5);
  badge.unreadBadge(1);
  ASSERT_TRUE(badge.shown());
  EXPECT_FLOAT_EQ(badge.shown()->box->contentBounds().xMax, 100);
  current = false;
  unread(6);
  badge.unreadBadge(1);
  EXPECT_EQ(badge.shown()->number->text(), "5");
}

TEST_F(UnreadBadgeTest, DestroyingTheBadgeCancelsItsRetryAndTakesItAway) {
  unread(1);
  {
    UnreadBadge badge(frame, *content);
    badge.unreadBadge(1);
    EXPECT_EQ(content->numChildren(), 1u);
    frame.session.launchRequestCompleted = 0;
    badge.unreadBadge(1);
  }
  EXPECT_EQ(content->numChildren(), 0u);
  frame.session.launchRequestCompleted = 1;
  harness.advance(200);  // no late callback reaches the destroyed badge (ASan would see it)
}

}  // namespace
}  // namespace qv::app::testing
