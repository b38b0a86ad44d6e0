#pragma once
// `generateButton`: the small grey button with an icon and a label (the friend-request rows of a
// conversation use it). The caller positions the returned group and attaches its touch handler.
#include <string>

#include "app/frame/font_offset.h"
#include "platform/display/display_object.h"

namespace qv::app {

class Frame;

// A group of, back to front: the rounded grey body (30 high, label width + 34 wide, its top-left
// at the group's 0,0), the icon "assets/" + imageName (25 by 25) and the embossed white label in
// `font` 14, placed with `f`; the icon is found through `dirs`.
// `layout` may fix the body's width and move the icon and the label.
struct ButtonLayout {
  float width = 0;  // 0: the label's width + 34
  float iconLeft = 2;
  float labelGap = 2;  // between the icon's right edge and the label
};
GroupPtr generateButton(Directories& dirs, FontOffset& f, const std::string& font,
                        const std::string& imageName, const std::string& label, ButtonLayout layout = {});
// The same in the frame's `fontStandard`, placed with its `textPlacement`.
GroupPtr generateButton(Frame& frame, const std::string& imageName, const std::string& label,
                        ButtonLayout layout = {});
// The button look alone: the rounded grey gradient body, outlined, w by h at (left, top).
std::shared_ptr<RoundedRect> buttonBody(float left, float top, float w, float h);

}  // namespace qv::app
