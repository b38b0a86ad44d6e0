// The age text: the edges of every band, the server clock's correction, and the date past a week.
#include "app/messaging/elapsed_time.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "support/app_harness.h"

namespace qv::app {
namespace {

constexpr int64_t kNow = 1'800'000'000;

TEST(ElapsedTimeTest, EachBandFromItsFirstToItsLastSecond) {
  struct Case {
    int64_t elapsed;
    const char* text;
  } cases[] = {
      {-30, "1 second"}, {0, "1 second"},     {1, "1 second"},    {2, "2 seconds"},     {59, "59 seconds"},
      {60, "1 minute"},  {119, "1 minute"},   {120, "2 minutes"}, {3599, "59 minutes"}, {3600, "1 hour"},
      {7199, "1 hour"},  {86399, "23 hours"}, {86400, "1 day"},   {172799, "1 day"},    {604799, "6 days"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elapsed);
    ElapsedTime t = formatElapsedTime(kNow, kNow - c.elapsed, 0);
    EXPECT_EQ(t.text, c.text);
    EXPECT_FALSE(t.isDate);
  }
}

TEST(ElapsedTimeTest, TheServiceClockDifferenceIsTakenOff) {
  // The device runs 100 s ahead of the service: an event 160 s ago by the device is 60 s old.
  EXPECT_EQ(formatElapsedTime(kNow, kNow - 160, 100).text, "1 minute");
  EXPECT_EQ(formatElapsedTime(kNow, kNow + 50, -100).text, "50 seconds");
}

TEST(ElapsedTimeTest, PastAWeekTheEventsOwnDateIsShown) {
  // Noon UTC, so that the local date is the same in every zone within eleven hours of UTC.
  constexpr int64_t kMarchFifthNoon = 1'772'712'000;  // 2026-03-05 12:00:00 UTC
  ElapsedTime t = formatElapsedTime(kMarchFifthNoon + 604800, kMarchFifthNoon, 0);
  EXPECT_TRUE(t.isDate);
  EXPECT_EQ(t.text, "Mar 05, 2026");
  // The date is that of the timestamp itself, whatever the clock difference.
  EXPECT_EQ(formatElapsedTime(kMarchFifthNoon + 10'000'000, kMarchFifthNoon, 9'000'000).text, "Mar 05, 2026");
}

TEST(ElapsedTimeTest, AnExtremeTimestampIsTakenAtTheNearerEndOfTheCalendar) {
  // Far in the past: the oldest date there is (1970, or its last day of 1969 west of UTC).
  ElapsedTime past = formatElapsedTime(kNow, INT64_MIN, 0);
  EXPECT_TRUE(past.isDate);
  EXPECT_EQ(past.text, formatElapsedTime(kNow, 0, 0).text);
  EXPECT_TRUE(past.text.ends_with(", 1970") || past.text == "Dec 31, 1969") << past.text;
  // Far in the future: newer than now.
  EXPECT_EQ(formatElapsedTime(kNow, INT64_MAX, 0).text, "1 second");
  EXPECT_EQ(formatElapsedTime(kNow, 253402300799, -5).text, "1 second");
}

TEST(ElapsedTimeTest, TheFramesClockAndTimeDifference) {
  test::AppHarness h;
  Frame& f = h.frame();
  int64_t now = f.platform.loop.clock().wallSeconds();
  f.session.serverTimeDifference = 30;
  EXPECT_EQ(formatElapsedTime(f, now - 35).text, "5 seconds");
}

}  // namespace
}  // namespace qv::app
