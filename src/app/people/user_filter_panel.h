#pragma once
// The user grid's filter panel: a layer over the content area with an invisible touch blocker
// (a touch that ends on it hides the panel) under a dark rounded box whose touches reach nothing
// beneath. In the box, scrolling when taller than it: "User List Filters", the filter controls and
// "Cancel" / "Apply". It fades in and out over `globalTransitionTime`; it counts as shown from the
// start of the fade-in until the end of the fade-out, and during the fade-out it takes every touch.
#include <functional>
#include <memory>

#include "app/people/user_filter_controls.h"
#include "platform/display/display_object.h"
#include "platform/loop/handle.h"

namespace qv {
class ScrollView;
}

namespace qv::app {

class Frame;

inline constexpr const char* kFilterPanelName = "filterPanel";
inline constexpr const char* kFilterPanelBox = "filterPanelBox";
inline constexpr const char* kFilterPanelBlocker = "filterPanelBlocker";
inline constexpr const char* kFilterParametersCancelButton = "filterParametersCancelButton";

class UserFilterPanel {
 public:
  // Builds the panel hidden into `parent`, its controls set to `initial`; `onApply` runs on the
  // release of "Apply".
  UserFilterPanel(Frame& frame, Group& parent, const FilterControlSettings& initial,
                  std::function<void()> onApply);
  ~UserFilterPanel();
  UserFilterPanel(const UserFilterPanel&) = delete;
  UserFilterPanel& operator=(const UserFilterPanel&) = delete;

  bool shown() const { return shown_; }
  void show();
  void hide();
  void toggle() { shown_ ? hide() : show(); }

  FilterControls& controls() { return *controls_; }
  Group& layer() const { return *layer_; }

 private:
  Frame& frame_;
  GroupPtr layer_;
  std::shared_ptr<Rect> blocker_, focus_;
  std::shared_ptr<ScrollView> scroll_;
  std::unique_ptr<FilterControls> controls_;
  std::function<void()> onApply_;
  Handle fade_;
  bool shown_ = false;
  bool hiding_ = false;
};

}  // namespace qv::app
