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

}  // namespace qv::app
