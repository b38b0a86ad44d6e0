#pragma once
// The dark entry box the app's small sheets share (the chat room list's create panel, the profile
// editor's text sheets): a rounded box as wide as the screen less 50 and 130 high, corner radius
// 15, filled (50,50,50) at 0.9 opacity, centred, its top 10 below `contentTop`, with a white title
// in `fontBold` 18 centred 5 below its top, and the one-line native field the sheet adds to it (as
// wide as the box less 30, 39 high, centred, its top 29 below the box's top), which takes the
// keyboard focus.
#include <memory>
#include <string>

#include "platform/display/display_object.h"
#include "platform/native/text_field.h"

namespace qv::app {

class Frame;

struct TextEntryBox {
  std::shared_ptr<RoundedRect> box;
  std::shared_ptr<Text> title;
};

inline constexpr float kTextEntryBoxMargin = 50, kTextEntryBoxHeight = 130;
// The buttons' tops, above the box's bottom.
inline constexpr float kTextEntryButtonsAboveBottom = 60;

// Builds the box and its title into `into`.
TextEntryBox buildTextEntryBox(Frame& frame, Group& into, const std::string& title);

// The box's empty field, focused (and noted as `keyboardFocusedObject`).
std::unique_ptr<TextField> addTextEntryField(Frame& frame, const RoundedRect& box, bool numeric = false);

// Removes `field`: it no longer is `keyboardFocusedObject` and leaves the screen at once.
void removeTextEntryField(Frame& frame, std::unique_ptr<TextField>& field);

}  // namespace qv::app
