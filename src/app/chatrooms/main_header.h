#pragma once
// The main screen's header: the standard header with two buttons sharing the back area (the menu
// button, shown at first, and the back button), the app logo beside them for both, the inbox
// button at the right, and the title that names the room.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/frame/header_bar.h"

namespace qv::app {

class Frame;

struct MainHeader {
  // The standard elements; `titleText` is the current title. The logo is not among them: it
  // stands beside both left buttons as `titlebarMenuButtonImage`.
  StandardHeader standard;
  GroupPtr headerMainMenuButtonContainer;
  std::shared_ptr<Rect> titlebarMenuButtonBackground;
  std::shared_ptr<Image> titlebarMenuLinesImage;
  std::shared_ptr<Image> titlebarMenuButtonImage;
};

struct MainHeaderActions {
  std::function<void()> menuButton;   // opens or closes the main menu
  std::function<void()> backButton;   // the screen's back action
  std::function<void()> inboxButton;  // opens the inbox
};

// Builds the header into `view` (then the content background), titled "Connecting". The bar takes
// the touches that no button takes.
MainHeader buildMainHeader(Frame& frame, Group& view, MainHeaderActions actions);

// Shows the menu button (true) or the back button (false) in the back area.
void showMenuButton(MainHeader& header, bool menu);

// Replaces the title by a new one with `text` in the same style and place; without a text it does
// nothing.
void setChatroomTitle(Frame& frame, MainHeader& header, const std::optional<std::string>& text);

}  // namespace qv::app
