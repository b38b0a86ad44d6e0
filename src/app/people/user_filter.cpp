#include "app/people/user_filter.h"

#include <algorithm>
#include <cmath>

#include "app/frame/frame.h"
#include "platform/system/files.h"
#include "platform/system/json.h"

namespace qv::app {

using nlohmann::json;

namespace {

constexpr const char* kKeys[] = {"sex",          "minAge", "maxAge",  "profileImage",
                                 "onlineStatus", "isIdle", "orderBy", "orderDirection"};

// A whole number (also one written with a fraction of zero), or nothing.
std::optional<int64_t> wholeNumber(const json& v) {
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_number_float()) {
    double d = v.get<double>();
    // 18.0 passes as 18 and 18.5 is refused. The finite and size tests come before the cast,
    // because converting a double outside the range of int64_t is undefined.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e9) return static_cast<int64_t>(d);
  }
  return std::nullopt;
}

// The match is exact and the type counts: "asc" is not "ASC", and the number 1 is not the string
// "1".
std::optional<std::string> oneOf(const json& v, std::initializer_list<const char*> allowed) {
  if (!v.is_string()) return std::nullopt;
  const std::string& s = v.get_ref<const std::string&>();
  for (const char* a : allowed)
    if (s == a) return s;
  return std::nullopt;
}

std::optional<int> numberOneOf(const json& v, std::initializer_list<int> allowed) {
  auto n = wholeNumber(v);
  if (!n) return std::nullopt;
  for (int a : allowed)
    if (*n == a) return a;
  return std::nullopt;
}

std::optional<int> age(const json& v) {
  auto n = wholeNumber(v);
  // The range is tested on the 64-bit number, so a huge value is refused rather than narrowed to
  // an int that happens to fit.
  if (!n || *n < kMinFilterAge || *n > kMaxFilterAge) return std::nullopt;
  return static_cast<int>(*n);
}

std::string filterPath(Frame& frame) {
  return frame.platform.directories.pathFor(kUserListFiltersFile, BaseDir::Documents);
}

}  // namespace

json FilterParameters::toJson() const {
  return {{"sex", sex},
          {"minAge", minAge},
          {"maxAge", maxAge},
          {"profileImage", profileImage},
          {"onlineStatus", onlineStatus},
          {"isIdle", isIdle},
          {"orderBy", orderBy == FilterOrder::Age ? "age" : "lastActivity"},
          {"orderDirection", orderDirection == FilterDirection::Asc ? "ASC" : "DESC"}};
}

std::optional<FilterParameters> FilterParameters::fromJson(const json& value) {
  if (!value.is_object()) return std::nullopt;
  for (const char* key : kKeys)
    if (!value.contains(key)) return std::nullopt;
  auto sex = oneOf(value["sex"], {"1", "2", "%"});
  auto minAge = age(value["minAge"]);
  auto maxAge = age(value["maxAge"]);
  auto profileImage = oneOf(value["profileImage"], {"0", "-1"});
  auto onlineStatus = numberOneOf(value["onlineStatus"], {0, -1});
  auto isIdle = numberOneOf(value["isIdle"], {1, -1});
  if (!sex || !minAge || !maxAge || !profileImage || !onlineStatus || !isIdle ||
      !value["orderBy"].is_string() || !value["orderDirection"].is_string())
    return std::nullopt;
  FilterParameters f{*sex, *minAge, *maxAge, *profileImage, *onlineStatus, *isIdle};
  // The order comes only from its two fixed sets: a text outside them is the default order.
  auto orderBy = oneOf(value["orderBy"], {"lastActivity", "age"});
  auto direction = oneOf(value["orderDirection"], {"DESC", "ASC"});
  if (orderBy && direction) {
    f.orderBy = *orderBy == "age" ? FilterOrder::Age : FilterOrder::LastActivity;
    f.orderDirection = *direction == "ASC" ? FilterDirection::Asc : FilterDirection::Desc;
  }
  return f;
}

FilterParameters defaultFilterParameters() {
  return FilterParameters{};
}

FilterParameters readSavedFilter(Frame& frame) {
  std::string path = filterPath(frame);
  if (!files::exists(path)) return defaultFilterParameters();
  auto stored = readJsonFile(path);
  if (!stored) return defaultFilterParameters();
  return FilterParameters::fromJson(*stored).value_or(defaultFilterParameters());
}

bool writeSavedFilter(Frame& frame, const FilterParameters& filter) {
  if (writeJsonFile(filterPath(frame), filter.toJson())) return true;
  frame.platform.console("user filter: the saved filter could not be written");
  return false;
}

// Positions can share an age, since 101 positions cover 87 ages: 50 and 51 both give 43 + 13 = 56.
int ageFromSliderValue(int value) {
  // floor(value x 0.86) in whole numbers, so that 100 gives exactly 86.
  int scaled = value >= 0 ? value * 86 / 100 : -((-value * 86 + 99) / 100);
  // C++ division truncates toward zero, so the negative branch above rounds down by hand: -1 gives
  // -1, and the clamp then lifts 12 to 13.
  return std::clamp(scaled + kMinFilterAge, kMinFilterAge, kMaxFilterAge);
}

int sliderValueFromAge(int age) {
  int a = std::clamp(age, kMinFilterAge, kMaxFilterAge) - kMinFilterAge;
  // Adding 85 before dividing by 86 rounds up. Age 14 is one step: 185 / 86 gives position 2, and
  // 172 / 100 gives the one step back. Rounding down would give position 1, which reads as 13.
  return std::min(100, (a * 100 + 85) / 86);
}

FilterControlSettings controlSettingsFrom(const FilterParameters& f) {
  FilterControlSettings c;
  c.sexSegment = f.sex == "1" ? 0 : f.sex == "2" ? 1 : 2;
  c.minAge = f.minAge;
  c.maxAge = f.maxAge;
  c.withPhoto = f.profileImage != "-1";
  c.online = f.onlineStatus != -1;
  c.active = f.isIdle != -1;
  // Last activity has a single segment, so its direction is dropped here; a stored ascending order
  // comes back from buildFilterFromPanel as descending.
  if (f.orderBy == FilterOrder::LastActivity)
    c.sortSegment = 0;
  else
    c.sortSegment = f.orderDirection == FilterDirection::Asc ? 1 : 2;
  return c;
}

FilterParameters buildFilterFromPanel(const FilterControlSettings& c) {
  FilterParameters f;
  f.sex = c.sexSegment == 0 ? "1" : c.sexSegment == 1 ? "2" : "%";
  f.minAge = c.minAge;
  f.maxAge = c.maxAge;
  f.profileImage = c.withPhoto ? "0" : "-1";
  f.onlineStatus = c.online ? 0 : -1;
  f.isIdle = c.active ? 1 : -1;
  f.orderBy = c.sortSegment == 0 ? FilterOrder::LastActivity : FilterOrder::Age;
  f.orderDirection = c.sortSegment == 1 ? FilterDirection::Asc : FilterDirection::Desc;
  return f;
}

}  // namespace qv::app
