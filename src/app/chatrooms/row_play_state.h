#pragma once
// The play state of a chat list row, kept in the table view's record of the row so that it
// survives the row being drawn again: `active` (1 while the row's audio or video plays) and
// `startTime` (the platform clock in milliseconds when its audio started). The row's playback sets
// it; the renderer and the row tap read it.
#include <cstdint>
#include <nlohmann/json.hpp>

namespace qv::app {

struct RowPlayState {
  bool active = false;
  int64_t startTime = 0;
};

// The record's play state: active only for the number 1; a missing or non-number start is 0.
RowPlayState rowPlayState(const nlohmann::json& record);
// Writes `active` (1 or 0) and `startTime` into the record.
void setRowPlayState(nlohmann::json& record, const RowPlayState& state);

// The whole seconds a clip started at `startMs` has played at `nowMs` (0 before its start). The
// progress tick and a row drawn again between two ticks both show this, so the time never jumps
// ahead or back.
int64_t playedSeconds(int64_t startMs, int64_t nowMs);

}  // namespace qv::app
