#pragma once
// The standard header bar every screen builds at the top of its view: the bar under the status
// bar, the back area with the back arrow and the app logo, the embossed title, none, one or two
// buttons at the right, and the content background under the header.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/display_object.h"

namespace qv::app {

class Frame;

struct HeaderRightButton {
  std::string image;    // "assets/..." file of the icon
  float iconSize = 28;  // 28 or 30
  std::function<void()> action;
};

struct HeaderOptions {
  std::string title;
  // The back area's action; empty means sceneBack.
  std::function<void()> backAction;
  // None, one or two. With two, the first moves left and the second takes the rightmost slot.
  std::vector<HeaderRightButton> rightButtons;
  // The fill of the bar and of the back area at rest; empty means headerBackgroundColor.
  std::optional<Paint> barFill;
  // The bar itself takes the touches that no button takes, and does nothing with them.
  bool titlebarTakesTouches = false;
};

// The elements of one screen's header, kept by the screen.
struct StandardHeader {
  GroupPtr mainHeaderContainer;
  std::shared_ptr<Rect> mainTitlebar;
  GroupPtr headerBackButtonContainer;
  std::shared_ptr<Rect> titlebarBackButtonBackground;
  std::shared_ptr<Image> titlebarBackButtonArrowImage;
  std::shared_ptr<Image> titlebarBackButtonImage;
  std::shared_ptr<Text> titleText;
  std::shared_ptr<Rect> titlebarRightButtonBackground;
  std::shared_ptr<Image> titlebarRightButtonImage;
  std::shared_ptr<Rect> titlebarRightButton2Background;
  std::shared_ptr<Image> titlebarRightButton2Image;
  std::shared_ptr<Rect> contentBackground;
};

// Sizes of the header's parts.
inline constexpr float kHeaderBackAreaWidth = 45;
inline constexpr float kHeaderRightButtonWidth = 42;
// The title's left edge, right of the back area (the main screen's menu button).
inline constexpr float kHeaderTitleGap = 2;
// The left edge of the first right button, from the screen's right edge, when there are two.
inline constexpr float kHeaderFirstOfTwoLeft = 82;

// Builds the header of `options` and adds it to `view`, then the content background.
StandardHeader buildStandardHeader(Frame& frame, Group& view, HeaderOptions options);

// The main screen's look of the back area: the menu-lines icon ("titlebarMenuLinesImage") in place
// of the back arrow, and the area reacts to no touch. The launch and sign-in screens use it.
void showMenuLinesInBackArea(Frame& frame, StandardHeader& header);

// The embossed header title `text`, centred on the bar with its left edge at `left`.
std::shared_ptr<Text> makeHeaderTitle(Frame& frame, const std::string& text, float left);

}  // namespace qv::app
