#pragma once
// The age of an event as the inbox and the profile view show it: "1 second", "5 minutes",
// "2 days", and past a week the event's calendar date ("Mar 05, 2026").
#include <cstdint>
#include <string>

namespace qv::app {

class Frame;

struct ElapsedTime {
  std::string text;
  bool isDate = false;  // the text is a calendar date rather than an age
};

// The last second of each age band: seconds, minutes, hours, days; above the last, a date.
inline constexpr int64_t kElapsedSecondsMax = 59;
inline constexpr int64_t kElapsedMinutesMax = 3599;
inline constexpr int64_t kElapsedHoursMax = 86399;
inline constexpr int64_t kElapsedDaysMax = 604799;
// The timestamps taken as they are: 1970-01-01 00:00:00 to 9999-12-31 23:59:59 UTC.
inline constexpr int64_t kElapsedTimestampMin = 0;
inline constexpr int64_t kElapsedTimestampMax = 253402300799;

// The age of an event at `timestamp` (whole seconds of the service's clock, clamped to the range
// above) when the device's clock reads `nowSeconds` and runs `serverTimeDifference` seconds ahead
// of the service's. The date case shows `timestamp` itself in the device's time zone.
ElapsedTime formatElapsedTime(int64_t nowSeconds, int64_t timestamp, int64_t serverTimeDifference);

// The same, with the frame's clock and the session's time difference.
ElapsedTime formatElapsedTime(const Frame& frame, int64_t timestamp);

}  // namespace qv::app
