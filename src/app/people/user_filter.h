#pragma once
// One user filter (`FilterParameters`), the saved filter "userListFilters.json" of the documents
// directory, and the mapping between the filter controls (the sex and sort segments, the two age
// sliders, the three switches) and a filter. The user grid's panel and the user search's filter
// pane both go through these.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace qv::app {

class Frame;

inline constexpr const char* kUserListFiltersFile = "userListFilters.json";

// The youngest and oldest age a filter takes.
inline constexpr int kMinFilterAge = 13;
inline constexpr int kMaxFilterAge = 99;

// The columns a list may be ordered by, and the directions.
enum class FilterOrder { LastActivity, Age };
enum class FilterDirection { Desc, Asc };

struct FilterParameters {
  std::string sex = "%";  // "1" men, "2" women, "%" both (an SQL LIKE pattern)
  int minAge = kMinFilterAge;
  int maxAge = kMaxFilterAge;
  std::string profileImage = "-1";  // "0" leaves out users without a picture, "-1" nobody
  int onlineStatus = -1;            // 0 leaves out offline users, -1 nobody
  int isIdle = -1;                  // 1 leaves out idle users, -1 nobody
  FilterOrder orderBy = FilterOrder::LastActivity;
  FilterDirection orderDirection = FilterDirection::Desc;

  // The record as stored: the eight keys, `orderBy` "lastActivity" / "age", `orderDirection`
  // "DESC" / "ASC".
  nlohmann::json toJson() const;
  // The record of `value` when it is an object holding all eight keys with their types and
  // values inside their sets (ages whole numbers 13..99); else nothing. An `orderBy` or
  // `orderDirection` text outside its set gives the default order, the other keys standing.
  static std::optional<FilterParameters> fromJson(const nlohmann::json& value);

  bool operator==(const FilterParameters&) const = default;
};

// Both sexes, ages 13 to 99, nobody left out, last activity newest first.
FilterParameters defaultFilterParameters();

// The saved filter, or `defaultFilterParameters` when the file is missing, is not JSON or does
// not hold a valid record.
FilterParameters readSavedFilter(Frame& frame);
// Replaces the saved filter with `filter`; false (and a console line) when it cannot be written.
bool writeSavedFilter(Frame& frame, const FilterParameters& filter);

// The age a slider position (0..100) stands for: floor(value x 0.86) + 13, held within 13..99.
int ageFromSliderValue(int value);
// The position a slider starts at for `age`: (age - 13) / 0.86, rounded up so that
// ageFromSliderValue gives `age` back (13 sits at 0, 99 at 100).
int sliderValueFromAge(int age);

// The segments' labels, in their order.
inline constexpr const char* kSexSegments[] = {"Men", "Women", "Both"};
inline constexpr const char* kSortSegments[] = {"Last Active", "Age Asc", "Age Desc"};

// What the filter controls show.
struct FilterControlSettings {
  int sexSegment = 2;  // index into kSexSegments
  int minAge = kMinFilterAge, maxAge = kMaxFilterAge;
  bool withPhoto = false, online = false, active = false;
  int sortSegment = 0;  // index into kSortSegments

  bool operator==(const FilterControlSettings&) const = default;
};

// The controls set from a saved filter: "lastActivity" in either direction is Last Active; a
// switch is on when its value is not the "all" sentinel.
FilterControlSettings controlSettingsFrom(const FilterParameters& filter);
// The filter the controls make (`buildFilterFromPanel`).
FilterParameters buildFilterFromPanel(const FilterControlSettings& controls);

}  // namespace qv::app
