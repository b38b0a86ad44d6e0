#pragma once
// The white entry box of the sign-in forms (the login form and the registration steps): its
// height, border and the colour of the text mirrored into it.
#include <memory>

#include "platform/display/display_object.h"

namespace qv::app::entry_box {

inline constexpr float kHeight = 38;
inline constexpr float kBorderWidth = 3;
inline const Color kBorder = rgb(100, 100, 100);
inline const Color kMirrorColor = rgb(70, 70, 70);

// A box `width` wide whose top edge is at `top`, its border drawn inside that outline (a stroke
// straddles the outline it follows).
inline std::shared_ptr<Rect> make(float top, float width) {
  const float inset = kBorderWidth / 2;
  auto box = Rect::make(inset, top + inset, width - kBorderWidth, kHeight - kBorderWidth);
  box->setFillColor(rgb(255, 255, 255));
  box->setStroke(Paint::solid(kBorder), kBorderWidth);
  return box;
}

}  // namespace qv::app::entry_box
