#include "app/signin/option_switch_row.h"

#include "app/frame/frame.h"
#include "app/frame/options.h"

namespace qv::app {

OptionSwitchRow addOptionSwitchRow(Frame& frame, Group& parent, const std::string& labelText,
                                   const std::string& option, const std::string& switchId, float left,
                                   float top, float switchLeft) {
  OptionSwitchRow row;
  row.label = Text::make(labelText, 0, 0, frame.look.fontStandard, 16);
  row.label->name = switchId + "Label";
  row.label->setColor(rgb(0, 0, 0));
  parent.insert(row.label);
  frame.look.textPlacement.setPosition(*row.label, left, top, Anchor::TopLeft);

  auto save = [&frame, option](const SwitchEvent& e) {
    frame.options.globalOptions[option] = e.isOn ? 1 : 0;
    saveGlobalOptions(frame);
  };
  SwitchOptions o;
  o.left = switchLeft;
  o.top = top - 5;  // 5 above where the label's glyphs begin
  o.initialOn = optionOn(frame, option);
  o.onPress = save;
  o.onRelease = save;
  row.toggle = Switch::make(frame.platform.loop, std::move(o));
  row.toggle->name = switchId;
  parent.insert(row.toggle);
  return row;
}

}  // namespace qv::app
