// The status dot: which of the three tints each pair of online and idle flags takes, its size,
// and re-tinting.
#include "app/messaging/online_status_dot.h"

#include <gtest/gtest.h>

#include "support/app_harness.h"

namespace qv::app {
namespace {

// Three different colours, so a case that picks the wrong tint cannot compare equal by chance.
constexpr StatusDotTints kTints{rgb(1, 1, 1), rgb(2, 2, 2), rgb(3, 3, 3)};

TEST(OnlineStatusDotTest, TheTintFollowsTheOnlineAndIdleFlags) {
  // Both flags count only when exactly 1: {1, 7} is online but not idle, and {2, 1} is offline.
  // The idle flag has no say unless online is 1, hence {0, 1} is offline too.
  struct Case {
    int64_t online, idle;
    Color want;
  } cases[] = {
      {1, 1, kTints.idle},    {1, 0, kTints.online},  {1, 7, kTints.online},
      {0, 1, kTints.offline}, {0, 0, kTints.offline}, {2, 1, kTints.offline},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.online << "/" << c.idle);
    EXPECT_EQ(statusDotTint(c.online, c.idle, kTints), c.want);
  }
}

TEST(OnlineStatusDotTest, TheDotIsTheWhitePictureScaledAndTintedAndRetinted) {
  test::AppHarness h;
  auto dot = onlineStatusDot(h.frame(), 1, 0, kInboxStatusDotTints, kInboxStatusDotScale);
  ASSERT_FALSE(dot->failed()) << dot->error();
  EXPECT_EQ(dot->file(), kOnlineStatusDotImage);
  // Measured against the picture's own size, so the check holds whatever its pixel dimensions are.
  EXPECT_FLOAT_EQ(dot->width(), dot->naturalSize().width * 0.8f);
  EXPECT_FLOAT_EQ(dot->height(), dot->naturalSize().height * 0.8f);
  EXPECT_EQ(dot->tint(), Paint::solid(rgb(50, 200, 50)));

  retintStatusDot(*dot, 1, 1, kInboxStatusDotTints);
  EXPECT_EQ(dot->tint(), Paint::solid(rgb(0, 137, 208)));
  // Idle is still 1 here, yet the offline tint wins.
  retintStatusDot(*dot, 0, 1, kInboxStatusDotTints);
  EXPECT_EQ(dot->tint(), Paint::solid(rgb(255, 50, 50)));
}

}  // namespace
}  // namespace qv::app
