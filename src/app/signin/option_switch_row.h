#pragma once
// One switch row of the settings screens: a label and an on/off switch for one of the options.
// The switch shows "on" exactly when the option acts as on (the number 1); when it is pressed, and
// again when it is released, the option becomes 1 or 0 by the switch and the options file is
// written at once.
#include <memory>
#include <string>

#include "platform/display/display_object.h"
#include "platform/widgets/switch.h"

namespace qv::app {

class Frame;

struct OptionSwitchRow {
  std::shared_ptr<Text> label;
  std::shared_ptr<Switch> toggle;
  // The label's bottom edge, where the next row is measured from.
  float bottom() const { return label->y() + label->height(); }
};

// Adds the row to `parent` with the label's top-left at (left, top) and the switch at
// `switchLeft`, its top 5 above the label's; the switch is named `switchId`.
OptionSwitchRow addOptionSwitchRow(Frame& frame, Group& parent, const std::string& labelText,
                                   const std::string& option, const std::string& switchId, float left,
                                   float top, float switchLeft);

}  // namespace qv::app
