#pragma once
// The filter controls shared by the user grid's filter panel and the user search's filter pane,
// top to bottom: the sex segments, "Minimum Age" and "Maximum Age" each with a slider and the age
// it stands for, "Only Show Users That..." with the photo, online and active switches, and "Sort
// Users By..." with the sort segments. A press only records a choice; the owner reads the
// controls with settings() when it applies them.
#include <memory>

#include "app/people/user_filter.h"
#include "platform/display/display_object.h"

namespace qv {
class SegmentedControl;
class Slider;
class Switch;
}  // namespace qv

namespace qv::app {

class Frame;

inline constexpr const char* kUsersWithPhotoSwitch = "usersWithPhotoSwitch";
inline constexpr const char* kUsersOnlineStatusSwitch = "usersOnlineStatusSwitch";
inline constexpr const char* kUsersActiveSwitch = "usersActiveSwitch";
inline constexpr const char* kSexSegmentsName = "sexSegments";
inline constexpr const char* kSortSegmentsName = "sortSegments";
inline constexpr const char* kMinAgeSliderName = "minAgeSlider";
inline constexpr const char* kMaxAgeSliderName = "maxAgeSlider";
inline constexpr const char* kMinAgeTextName = "minAgeText";
inline constexpr const char* kMaxAgeTextName = "maxAgeText";
// The button that applies the controls (the panel's "Apply", the search pane's "Search").
inline constexpr const char* kFilterParametersApplyButton = "filterParametersApplyButton";

class FilterControls {
 public:
  // Builds the controls into `parent` in a column `width` wide from (left, top), texts in
  // `textColor`, set to `initial`.
  FilterControls(Frame& frame, Group& parent, float left, float top, float width, Color textColor,
                 const FilterControlSettings& initial);
  FilterControls(const FilterControls&) = delete;
  FilterControls& operator=(const FilterControls&) = delete;

  // What the controls show now.
  FilterControlSettings settings() const;
  // Sets every control (fires nothing).
  void set(const FilterControlSettings& settings);
  // The bottom of the last control, in the parent's coordinates.
  float bottom() const { return bottom_; }

  SegmentedControl& sexSegments() const { return *sex_; }
  SegmentedControl& sortSegments() const { return *sort_; }
  Slider& minAgeSlider() const { return *minSlider_; }
  Slider& maxAgeSlider() const { return *maxSlider_; }
  Switch& photoSwitch() const { return *photo_; }
  Switch& onlineSwitch() const { return *online_; }
  Switch& activeSwitch() const { return *active_; }
  // The age numbers beside the sliders.
  const Text& minAgeText() const { return *minText_; }
  const Text& maxAgeText() const { return *maxText_; }

 private:
  std::shared_ptr<SegmentedControl> sex_, sort_;
  std::shared_ptr<Slider> minSlider_, maxSlider_;
  std::shared_ptr<Text> minText_, maxText_;
  std::shared_ptr<Switch> photo_, online_, active_;
  int minAge_ = kMinFilterAge, maxAge_ = kMaxFilterAge;
  float bottom_ = 0;
};

}  // namespace qv::app
