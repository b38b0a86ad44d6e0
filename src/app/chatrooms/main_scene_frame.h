#pragma once
// The frame of the main screen: its header (menu and back buttons, title, inbox button), the
// unread badge, the main menu, the row-tap block, the back action and the frame's own steps of the
// screen's events. The screen builds it in its create steps and calls it from its events; the
// list, the entry bar and the recorder reach it through updateHeaderButtons, setChatroomTitle,
// unreadBadge and rowTapsBlocked.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/chatrooms/main_header.h"
#include "app/chatrooms/main_menu.h"
#include "app/chatrooms/message_entry_bar.h"
#include "app/frame/unread_badge.h"
#include "platform/loop/handle.h"

namespace qv::app {

class Frame;

// What the back action and the header ask of the entry bar and the recording window. Each is
// filled in by the unit that owns the state; an empty one counts as "no" and does nothing.
struct MainFrameSeams {
  std::function<bool()> keyboardAdjustmentActive;
  std::function<void()> cancelKeyboardAdjustment;
  std::function<bool()> keyboardOpen;
  std::function<bool()> keyboardMoving;
  std::function<void()> closeKeyboard;
  std::function<bool()> recordingWindowOpen;
  std::function<void()> closeRecordingWindow;
  std::function<bool()> entryBarInMediaMode;
  std::function<void()> switchToTextMode;
  // The message field's steps of the screen's events.
  std::function<void()> messageFieldWillEnter;  // takes the keyboard focus again
  std::function<void()> messageFieldEnter;      // returns to its place
  std::function<void()> messageFieldExit;       // goes out of sight and loses the focus
};

// Row taps stay blocked this long after the header shows the menu button again.
inline constexpr int64_t kRowTapUnblockDelayMs = 150;

class MainSceneFrame {
 public:
  explicit MainSceneFrame(Frame& frame);
  ~MainSceneFrame();
  MainSceneFrame(const MainSceneFrame&) = delete;
  MainSceneFrame& operator=(const MainSceneFrame&) = delete;

  // Create step 2 (and 3): the header and the content background, into the content group, which
  // also takes the badge.
  void buildHeader(Group& content);
  // Create step 7: the main menu, on top of the content group.
  void buildMainMenu();
  // Create step 6: the entry bar fills the keyboard, adjustment, media mode and message field
  // seams; the menu hides while the keyboard is up, and the header follows the keyboard's close.
  // The bar's recording window is the one of these seams.
  void attachEntryBar(MessageEntryBar& bar);
  // The main screen's side of its bar: `send` posts, the menu and header as above.
  EntryBarHost entryBarHost(std::function<void(const std::string&)> send);
  // The main screen's bar: a stray open drops a touch blocker left behind, a swallowed return press
  // re-arms sending, and the adjustment's cancel ends when the content is back down.
  static EntryBarOptions entryBarOptions();

  // Shows the menu button when the recording window is closed, the menu is closed and the keyboard
  // is not moving (and unblocks row taps 150 ms later); otherwise the back button.
  void updateHeaderButtons();
  void setChatroomTitle(const std::optional<std::string>& text);
  void unreadBadge(int show);
  void openMainMenu();
  void closeMainMenu();
  // The screen's back action: closes the first thing open of the ad view, the keyboard adjustment,
  // the keyboard, the recording window, the media mode and the menu; Back never leaves the screen.
  void mainSceneBackAction();

  // The frame's and the message field's steps of the screen's events, in their order; the data
  // path's steps follow those of willEnter and enter.
  void willEnter();  // the badge, the message field's focus
  void enter();      // the back action becomes the Back key's, the message field's return
  void exit();       // the recorder stops, the message field goes, the Back key's action is cleared

  bool rowTapsBlocked() const { return rowTapsBlocked_ == 1; }
  MainFrameSeams& seams() { return seams_; }
  MainHeader& header() { return header_; }
  MainMenu& menu() { return *menu_; }
  UnreadBadge& badge() { return *badge_; }

 private:
  static bool ask(const std::function<bool()>& q) { return q && q(); }
  static void run(const std::function<void()>& f) {
    if (f) f();
  }
  void blockRowTaps();

  Frame& frame_;
  MainFrameSeams seams_;
  Group* content_ = nullptr;
  MainHeader header_;
  std::unique_ptr<MainMenu> menu_;
  std::unique_ptr<UnreadBadge> badge_;
  int rowTapsBlocked_ = 0;
  Handle unblock_;
  Handle backKey_;  // the back action as the Back key's, while the screen shows
};

}  // namespace qv::app
