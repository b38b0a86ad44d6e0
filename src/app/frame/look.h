#pragma once
// The app's look: the theme, the layout frame, the text offsets, the fonts and the shared colours,
// all given their values when the Frame is made (the theme when the launch screen loads it).
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "app/frame/font_offset.h"
#include "platform/display/types.h"

namespace qv::app {

// The visible screen in content coordinates: `left`/`top` are 0, or negative where the
// letterboxing leaves bars; `right`/`bottom` are the content size minus them.
struct ScreenFrame {
  float left = 0, top = 0, right = 320, bottom = 480;
};

struct EmbossColor {
  Color highlight, shadow;
};

// White: the panels, the labels on dark fills and the sign-in screens' texts.
inline constexpr Color kWhite = rgb(255, 255, 255);

struct LookState {
  explicit LookState(FontOffset offsets) : textPlacement(std::move(offsets)) {}

  nlohmann::json globalTheme;  // null until the launch screen loads the theme
  ScreenFrame screen;
  float statusBarScreenTop = 0;
  float contentTop = 0;
  // Text placement by the glyph box, with the standard offsets registered.
  FontOffset textPlacement;
  // Fonts, by the platform's name.
  std::string fontStandard;
  std::string fontBold;
  int singleCharacterHeight = 0;
  Paint headerBackgroundColor;
  Color headerSelectedButtonBackgroundColor;
  Color contentBackgroundColor;
  Color titleTextFontColor;
  EmbossColor titleTextEmbossColor;
  // The developer colour screens' mock: the header colour under test (the colour picker writes
  // it), the mock header's title and the mock content's text.
  Color dynamicHeaderColor = rgb(50, 128, 194);
  Color headerFontColor = rgb(245, 245, 245);
  Color standardFontColor = rgb(0, 0, 0);
};

}  // namespace qv::app
