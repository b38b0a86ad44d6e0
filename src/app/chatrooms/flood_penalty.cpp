/*
 * Keeps the posting penalty both in a FloodPenalty held by the caller and in a small JSON file.
 * Reading restores the penalty or discards the file, starting and clearing change both copies, and
 * the text functions only format a number of seconds. The clock is compared only while reading.
 */
#include "app/chatrooms/flood_penalty.h"

#include <cmath>

#include "app/frame/frame.h"
#include "platform/system/files.h"
#include "platform/system/json.h"

namespace qv::app {

using nlohmann::json;

namespace {

std::string penaltyPath(Frame& frame) {
  return frame.platform.directories.pathFor(kFloodPenaltyFile, BaseDir::Documents);
}

void deleteFile(Frame& frame) {
  std::string path = penaltyPath(frame);
  if (files::exists(path) && !files::remove(path))
    frame.platform.console("chat room: the flood penalty file could not be deleted");
}

int64_t now(Frame& frame) {
  return frame.platform.loop.clock().wallSeconds();
}

}  // namespace

FloodPenalty readFloodPenalty(Frame& frame) {
  FloodPenalty p;
  std::string path = penaltyPath(frame);
  if (!files::exists(path)) return p;
  auto stored = readJsonFile(path);
  const json* end = nullptr;
  if (stored && stored->is_object() && stored->size() == 1 && stored->contains("endTime"))
    end = &(*stored)["endTime"];
  // A whole number written as a float is accepted too: 1700000000.0 passes, 12.5 does not. The
  // 9e15 bound lies below 2^53, where doubles still hold every whole number exactly.
  if (end && end->is_number_integer()) {
    p.endTime = end->get<int64_t>();
  } else if (end && end->is_number_float() && std::isfinite(end->get<double>()) &&
             end->get<double>() == std::floor(end->get<double>()) && std::fabs(end->get<double>()) < 9e15) {
    p.endTime = static_cast<int64_t>(end->get<double>());
  } else {
    deleteFile(frame);
    return p;
  }
  // An end time equal to the present second already counts as expired.
  if (p.endTime - now(frame) <= 0) {
    p = FloodPenalty{};
    deleteFile(frame);
    return p;
  }
  p.on = true;
  return p;
}

void startFloodPenalty(Frame& frame, FloodPenalty& penalty, int64_t endTime) {
  penalty.on = true;
  penalty.endTime = endTime;
  // The penalty in memory is set first and holds even when this write fails; only a restart would
  // then lose it.
  if (!writeJsonFile(penaltyPath(frame), json{{"endTime", endTime}}))
    frame.platform.console("chat room: the flood penalty file could not be written");
}

void clearFloodPenalty(Frame& frame, FloodPenalty& penalty) {
  penalty.on = false;
  deleteFile(frame);
}

// 90061 seconds are 25 h 1 min 1 s; the remainder by 24 drops the whole day, giving "1h 1m 1s".
std::string floodPenaltyTimeLeft(int64_t secondsLeft) {
  const double l = static_cast<double>(secondsLeft);
  const auto hours = static_cast<int64_t>(std::floor(std::fmod(l / 3600, 24)));
  const auto minutes = static_cast<int64_t>(std::floor(std::fmod(l / 60, 60)));
  const int64_t seconds = secondsLeft % 60;
  std::string out;
  if (hours > 0) out += std::to_string(hours) + "h ";
  if (minutes > 0 || hours > 0) out += std::to_string(minutes) + "m ";
  return out + std::to_string(seconds) + "s";
}

std::string floodPenaltyText(int64_t secondsLeft) {
  return "Flooding time out penalty still active. You will be able to send messages again in " +
         floodPenaltyTimeLeft(secondsLeft);
}

}  // namespace qv::app
