#pragma once
// The main menu: the panel that slides in from the left over the main screen and leads to every
// other screen, with the three counters (room users, online friends, active users), the dimming
// overlay that closes it, and the edge strip by which a finger drags it open.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/display_object.h"
#include "platform/input/touch.h"
#include "platform/loop/handle.h"

namespace qv::app {

class Frame;

struct MainMenuEntry {
  std::string title;  // the text shown
  std::string icon;   // an image file name under "assets/"
  std::function<void()> tapFunction;
  std::shared_ptr<Text> textObject;  // the title's text object, so that counters can be rewritten
};

// The eight entries, top to bottom, with their start titles and actions.
std::vector<MainMenuEntry> mainMenuEntries(Frame& frame);

// The left edge of a title, right of its icon.
inline constexpr float mainMenuTextLeftPadding = 8;
// A released edge drag opens the menu when the menu's right edge stands beyond this x.
inline constexpr float kMainMenuOpenThreshold = 150;
// The menu is as wide as the screen less this.
inline constexpr float kMainMenuRightGap = 50;

class MainMenu {
 public:
  // What the menu asks of the screen around it.
  struct Host {
    std::function<void()> blockRowTaps;         // the menu starts to open
    std::function<void()> showBackButton;       // the menu opens: the header shows its back button
    std::function<void()> updateHeaderButtons;  // the menu closes
  };

  MainMenu(Frame& frame, Host host);
  ~MainMenu();
  MainMenu(const MainMenu&) = delete;
  MainMenu& operator=(const MainMenu&) = delete;

  // Builds the menu group into `parent` (the screen's content group), placed closed.
  void buildMainMenu(Group& parent);

  void openMainMenu();
  void closeMainMenu();
  // Rewrites the counted titles whose counter changed since the last refresh.
  void refreshCounters();

  bool menuOpen() const { return menuOpen_ == 1; }
  bool edgeDragging() const { return edgeDragging_ == 1; }

  const GroupPtr& group() const { return group_; }
  const std::vector<MainMenuEntry>& entries() const { return entries_; }
  const std::shared_ptr<Rect>& mainMenuBackground() const { return background_; }
  const std::shared_ptr<Rect>& overlay() const { return overlay_; }
  const std::shared_ptr<Rect>& mainMenuSlideHook() const { return slideHook_; }
  float width() const { return width_; }

  // The values last written into the counted titles (none before the first refresh).
  std::optional<int64_t> chatroomUserCountLocal, onlineFriendsCountLocal, activeUserCountLocal;

 private:
  bool onEdgeTouch(const TouchEvent& e);
  void endEdgeDrag(const TouchEvent& e);
  // Slides the menu's left edge to the open or the closed place and sets the touch targets when
  // it arrives.
  void slide(bool open);
  float closedX() const;
  float openX() const;

  Frame& frame_;
  Host host_;
  int menuOpen_ = 0;
  int edgeDragging_ = 0;
  float width_ = 0;
  GroupPtr group_;
  std::shared_ptr<Rect> background_, overlay_, slideHook_;
  std::vector<MainMenuEntry> entries_;
  Handle slide_;
};

}  // namespace qv::app
