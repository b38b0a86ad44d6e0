/*
 * Keeps one process-wide callback for vibrate() to run, and a token for the latest installation,
 * so that an earlier owner cannot clear a later handler.
 */
#include "platform/host/vibration.h"

namespace qv {

namespace {
std::function<void()>& handler() {
  static std::function<void()> fn;
  return fn;
}
int gToken = 0;
int gNextToken = 1;
}  // namespace

void vibrate() {
  // Runs a copy, so the handler may replace or clear itself.
  if (auto fn = handler()) fn();
}

int setVibrationHandler(std::function<void()> fn) {
  handler() = std::move(fn);
  gToken = gNextToken++;
  return gToken;
}

void clearVibrationHandler(int token) {
  if (token != gToken) return;
  handler() = nullptr;
  gToken = 0;
}

}  // namespace qv
