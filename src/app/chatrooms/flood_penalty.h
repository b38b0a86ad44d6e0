#pragma once
// The flood penalty: while the service bars the user from posting in chat rooms, a post shows the
// time left instead of going out. The end time, in whole seconds of the local clock, is kept in
// "chatroomTempData.json" in the documents directory as {"endTime": seconds}, so a restart keeps
// the penalty.
#include <cstdint>
#include <string>

namespace qv::app {

class Frame;

inline constexpr const char* kFloodPenaltyFile = "chatroomTempData.json";

struct FloodPenalty {
  bool on = false;
  int64_t endTime = 0;  // whole seconds of the local clock
};

// The penalty the file holds at the screen's creation. A file that has expired, or that is not
// {"endTime": whole number}, counts as no penalty and is deleted.
FloodPenalty readFloodPenalty(Frame& frame);
// Starts the penalty until `endTime` and keeps it in the file (replacing an earlier one).
void startFloodPenalty(Frame& frame, FloodPenalty& penalty, int64_t endTime);
// Turns the penalty off and deletes the file.
void clearFloodPenalty(Frame& frame, FloodPenalty& penalty);

// The time left as the alert shows it: hours (of the day, whole days are not shown) with "h ",
// minutes with "m " when there are minutes or hours, then seconds with "s": 3605 -> "1h 0m 5s".
std::string floodPenaltyTimeLeft(int64_t secondsLeft);
// The alert text for `secondsLeft` seconds left.
std::string floodPenaltyText(int64_t secondsLeft);

}  // namespace qv::app
