#include "app/chatrooms/row_play_state.h"

namespace qv::app {

RowPlayState rowPlayState(const nlohmann::json& record) {
  RowPlayState s;
  if (!record.is_object()) return s;
  auto a = record.find("active");
  s.active = a != record.end() && a->is_number() && *a == 1;
  auto t = record.find("startTime");
  if (t != record.end() && t->is_number()) s.startTime = t->get<int64_t>();
  return s;
}

void setRowPlayState(nlohmann::json& record, const RowPlayState& state) {
  // Anything but an object is replaced, since assigning by key throws on a string or an array.
  if (!record.is_object()) record = nlohmann::json::object();
  record["active"] = state.active ? 1 : 0;
  record["startTime"] = state.startTime;
}

int64_t playedSeconds(int64_t startMs, int64_t nowMs) {
  return nowMs <= startMs ? 0 : (nowMs - startMs) / 1000;
}

}  // namespace qv::app
