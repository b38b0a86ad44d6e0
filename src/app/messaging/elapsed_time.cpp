#include "app/messaging/elapsed_time.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "app/frame/frame.h"

namespace qv::app {

namespace {

std::string counted(int64_t n, const char* unit) {
  std::string text = std::to_string(n) + " " + unit;
  if (n != 1) text += "s";
  return text;
}

// "%b %d, %Y" with English month names whatever the process's locale.
std::string calendarDate(int64_t timestamp) {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::time_t t = static_cast<std::time_t>(timestamp);
  std::tm local{};
  // A timestamp that cannot be converted gives an empty text rather than a wrong date.
  if (!localtime_r(&t, &local)) return "";
  char day[3];
  std::snprintf(day, sizeof day, "%02d", local.tm_mday);
  return std::string(kMonths[local.tm_mon]) + " " + day + ", " + std::to_string(local.tm_year + 1900);
}

}  // namespace

ElapsedTime formatElapsedTime(int64_t nowSeconds, int64_t timestamp, int64_t serverTimeDifference) {
  // A stored value outside the calendar's years 1970 to 9999 is taken at the nearer end, so the
  // subtraction below cannot overflow and the date stays a four-digit year.
  timestamp = std::clamp<int64_t>(timestamp, kElapsedTimestampMin, kElapsedTimestampMax);
  int64_t e = nowSeconds - timestamp - serverTimeDifference;
  if (e <= 1) return {"1 second", false};
  if (e <= kElapsedSecondsMax) return {counted(e, "second"), false};
  if (e <= kElapsedMinutesMax) return {counted(e / 60, "minute"), false};
  if (e <= kElapsedHoursMax) return {counted(e / 3600, "hour"), false};
  if (e <= kElapsedDaysMax) return {counted(e / 86400, "day"), false};
  return {calendarDate(timestamp), true};
}

ElapsedTime formatElapsedTime(const Frame& frame, int64_t timestamp) {
  return formatElapsedTime(frame.platform.loop.clock().wallSeconds(), timestamp,
                           frame.session.serverTimeDifference);
}

}  // namespace qv::app
