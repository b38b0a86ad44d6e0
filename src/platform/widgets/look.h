#pragma once
// The Android look of the widgets and native elements: colours and sizes shared by all of them.
#include "platform/display/text_image.h"
#include "platform/display/types.h"

namespace qv::look {

inline constexpr Color kAccent = rgb(51, 181, 229);  // the platform's blue
inline constexpr Color kAccentDark = rgb(0, 153, 204);
inline constexpr Color kAccentPressed = rgb(51, 181, 229, 150);
inline constexpr Color kDarkText = rgb(33, 33, 33);
inline constexpr Color kGreyText = rgb(120, 120, 120);
inline constexpr Color kLightText = rgb(240, 240, 240);
inline constexpr Color kControlFill = rgb(221, 221, 221);
inline constexpr Color kControlFillDark = rgb(200, 200, 200);
inline constexpr Color kControlEdge = rgb(170, 170, 170);
inline constexpr Color kTrack = rgb(180, 180, 180);
inline constexpr Color kDialogFill = rgb(40, 40, 40);
inline constexpr Color kDialogDivider = rgb(70, 70, 70);
inline constexpr Color kDim = rgb(0, 0, 0, 150);
inline constexpr Color kSeparator = rgb(224, 224, 224);
inline constexpr Color kScrollBar = rgb(0, 0, 0, 110);

inline constexpr const char* kFont = kFontRobotoRegular;
inline constexpr const char* kFontBold = kFontRobotoBold;

}  // namespace qv::look
