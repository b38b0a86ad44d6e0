#include "app/chatrooms/main_menu.h"

#include <algorithm>

#include "app/frame/app_transition.h"
#include "app/frame/constants.h"
#include "app/frame/frame.h"
#include "app/frame/navigation.h"
#include "app/frame/screens/upload_manager_params.h"

namespace qv::app {

using nlohmann::json;

namespace {

// Must equal the number of entries mainMenuEntries returns: buildMainMenu indexes that vector up
// to this count and divides the height by it.
constexpr int kEntryCount = 8;
const Color kEntryFill = rgb(100, 163, 215, 230);  // alpha 0.9
const Color kSeparator = rgb(186, 186, 186);
constexpr float kIconInset = 5;    // the icon's left edge, from the entry's left
constexpr float kIconShrink = 15;  // the icon's side is the entry's height less this
constexpr float kTitleSize = 19;
constexpr float kTitleRightGap = 2;
constexpr float kSlideHookWidth = 5;
constexpr float kSlideHookShort = 140;  // the strip ends this far above the screen's bottom

// Opens `scene` from the menu; a screen that is not registered yet is not opened (the menu still
// closes), so no history entry points at nothing.
std::function<void()> opener(Frame& frame, std::string scene, json params, OpenFlags flags = {}) {
  // The lambda keeps a reference to the frame, so the frame must outlive the entries. Registration
  // is checked at the tap, so a screen registered after the menu was built still opens.
  return [&frame, scene = std::move(scene), params = std::move(params), flags] {
    if (!frame.platform.scenes.isRegistered(scene)) {
      frame.platform.console("main menu: the screen " + scene + " is not available yet");
      return;
    }
    sceneOpen(frame, scene, params, flags);
  };
}

std::string counted(const std::string& label, int64_t value) {
  return label + " (" + std::to_string(value) + ")";
}

// Rewrites `entry`'s title with `value` when it differs from what was last written.
void refreshCounter(MainMenuEntry& entry, const std::string& label, int64_t value,
                    std::optional<int64_t>& local) {
  // Before the first refresh `local` is empty, so even a value of 0 is written and the start text
  // "(00)" becomes "(0)".
  if (local && *local == value) return;
  local = value;
  entry.title = counted(label, value);
  if (entry.textObject) entry.textObject->setText(entry.title);
}

}  // namespace

std::vector<MainMenuEntry> mainMenuEntries(Frame& f) {
  // refreshCounters addresses positions 0, 2 and 3 by number, so a counted entry that moves needs
  // its index changed there too.
  return {
      {"Chat Room Users (00)",
       "users_comments.png",
       opener(f, "userList", {{"userListMode", "chatroom"}}),
       {}},
      {"Change Chat Room", "changeChatroom.png", opener(f, kChatroomListScene, nullptr), {}},
      {"Online Friends (00)", "users_accept.png", opener(f, "userList", {{"userListMode", "friends"}}), {}},
      {"Active Users (00)",
       "globe.png",
       opener(f, "userSearch", {{"activeUsers", 1}}, {.noHistory = true}),
       {}},
      {"User Search", "globe_search.png", opener(f, "userSearch", {{"activeUsers", 0}}), {}},
      {"My Profile", "user_edit.png", opener(f, "profileManager", nullptr), {}},
      {"My Uploads",
       "images.png",
       opener(f, "uploadsManager",
              UploadManagerParams{.uploadManagerMode = 0, .conversation = std::nullopt}.write()),
       {}},
      {"Settings", "process.png", opener(f, "settings", nullptr), {}},
  };
}

MainMenu::MainMenu(Frame& frame, Host host) : frame_(frame), host_(std::move(host)) {}

MainMenu::~MainMenu() {
  // The parent shares the group, so dropping group_ alone would leave the menu on screen with
  // listeners that still hold this object.
  if (group_) group_->removeSelf();
}

float MainMenu::closedX() const {
  return frame_.look.screen.left - width_;
}
float MainMenu::openX() const {
  return frame_.look.screen.left;
}

void MainMenu::buildMainMenu(Group& parent) {
  const ScreenFrame& screen = frame_.look.screen;
  const float top = frame_.look.contentTop;
  const float screenWidth = screen.right - screen.left;
  width_ = screenWidth - kMainMenuRightGap;

  group_ = Group::make();
  group_->name = "mainMenu";
  background_ = Rect::make(0, top, width_, screen.bottom - top);
  background_->name = "mainMenuBackground";
  background_->setFillColor(rgb(255, 255, 255));
  background_->setAlpha(0);
  group_->insert(background_);
  const float H = background_->height();
  const float h = (H + 1) / kEntryCount - 1;

  // Over the content beside the open menu; it takes touches only while the menu is open.
  overlay_ = Rect::make(0, top, screenWidth, screen.bottom - top);
  overlay_->name = "mainMenuOverlay";
  overlay_->setFillColor(rgb(0, 0, 0));
  overlay_->setAlpha(0);
  overlay_->setTouchListener([this](const TouchEvent& e) {
    if (e.phase == TouchPhase::Began && menuOpen()) closeMainMenu();
    return true;
  });
  group_->insert(overlay_);

  entries_ = mainMenuEntries(frame_);
  for (int k = 0; k < kEntryCount; ++k) {
    MainMenuEntry& entry = entries_[k];
    const float entryTop = top + k * (h + 1);
    if (k > 0) {
      auto line = Rect::make(0, entryTop - 1, width_, 1);
      line->setFillColor(kSeparator);
      group_->insert(line);
    }
    auto box = Rect::make(0, entryTop, width_, h);
    box->name = "mainMenuEntry" + std::to_string(k + 1);
    box->setFillColor(kEntryFill);
    box->setTouchListener([this, k](const TouchEvent& e) {
      if (e.phase == TouchPhase::Ended) {
        if (auto action = entries_[k].tapFunction) action();
        closeMainMenu();
      }
      return true;
    });
    group_->insert(box);

    const float side = h - kIconShrink;
    auto icon =
        Image::make(frame_.platform.directories, "assets/" + entry.icon, BaseDir::Resources, side, side);
    icon->name = "mainMenuIcon" + std::to_string(k + 1);
    icon->setPosition(kIconInset + side / 2, entryTop + h / 2);
    group_->insert(icon);

    const float textLeft = kIconInset + side + mainMenuTextLeftPadding;
    auto text = Text::makeWrapped(entry.title, textLeft, entryTop, width_ - textLeft - kTitleRightGap,
                                  frame_.look.fontStandard, kTitleSize, TextAlign::Left);
    text->setColor(rgb(255, 255, 255));
    frame_.look.textPlacement.setPosition(*text, textLeft, entryTop + h / 2, Anchor::CenterLeft);
    group_->insert(text);
    entry.textObject = text;
  }

  slideHook_ = Rect::make(width_, top, kSlideHookWidth, screen.bottom - kSlideHookShort);
  slideHook_->name = "mainMenuSlideHook";
  slideHook_->setFillColor(rgb(0, 128, 195, 191));  // alpha 0.75
  slideHook_->setVisible(false);
  slideHook_->setHitTestable(true);
  slideHook_->setTouchListener([this](const TouchEvent& e) { return onEdgeTouch(e); });
  group_->insert(slideHook_);

  group_->setPosition(closedX(), 0);
  parent.insert(group_);
}

void MainMenu::refreshCounters() {
  refreshCounter(entries_[0], "Chat Room Users", frame_.poll.chatroomUserCountGlobal, chatroomUserCountLocal);
  refreshCounter(entries_[2], "Online Friends", frame_.poll.onlineFriendsCountGlobal,
                 onlineFriendsCountLocal);
  refreshCounter(entries_[3], "Active Users", frame_.poll.activeUserCountGlobal, activeUserCountLocal);
}

void MainMenu::openMainMenu() {
  if (menuOpen_ == 1) return;
  host_.blockRowTaps();
  menuOpen_ = 1;
  host_.showBackButton();
  refreshCounters();
  slide(true);
}

void MainMenu::closeMainMenu() {
  if (menuOpen_ != 1) return;
  menuOpen_ = 0;
  slide(false);
  host_.updateHeaderButtons();
}

void MainMenu::slide(bool open) {
  slide_ = moveTo(frame_, group_, {.x = open ? openX() : closedX(), .onComplete = [this, open] {
                                     // The overlay is kMainMenuRightGap wider than the panel, so
                                     // on a closed menu it would still cover the leftmost 50 of
                                     // the screen; it gives up touches there and the strip takes
                                     // over. Until arrival the old targets stay, which lets a drag
                                     // catch an opening menu.
                                     overlay_->setHitTestable(open);
                                     slideHook_->setHitTestable(!open);
                                   }});
}

bool MainMenu::onEdgeTouch(const TouchEvent& e) {
  switch (e.phase) {
    case TouchPhase::Began:
      frame_.platform.stage.setFocus(slideHook_.get(), e.id);
      refreshCounters();
      host_.blockRowTaps();
      edgeDragging_ = 1;
      slide_.cancel();  // the finger holds the menu now
      group_->toFront();
      break;
    case TouchPhase::Moved:
      if (edgeDragging_ == 1) {
        float fingerX = group_->parent() ? group_->parent()->contentToLocal({e.x, e.y}).x : e.x;
        // The panel's right edge follows the finger between the closed and open places. With the
        // screen's left at 0 and a width of 270, a finger at 200 puts the group at -70; one at 300
        // would give 30 and is held at 0.
        group_->setX(std::clamp(fingerX - width_, closedX(), openX()));
      }
      break;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:  // a cancelled drag ends as a release does
      endEdgeDrag(e);
      break;
  }
  return true;
}

void MainMenu::endEdgeDrag(const TouchEvent& e) {
  frame_.platform.stage.setFocus(nullptr, e.id);
  if (edgeDragging_ != 1) return;
  edgeDragging_ = 0;
  // Judged by where the panel stands, not by the touch: a right edge at exactly 150 closes, one at
  // 151 opens.
  if (group_->x() + width_ > kMainMenuOpenThreshold) {
    // openMainMenu would return at once when menuOpen_ is 1 and leave the panel where the finger
    // let go.
    if (menuOpen_ == 1)
      slide(true);  // opened already (the drag caught the opening slide): finish it
    else
      openMainMenu();
    return;
  }
  // closeMainMenu does nothing while menuOpen_ is 0, so a drag that fell short is slid back here
  // directly.
  slide(false);
  menuOpen_ = 0;
  host_.updateHeaderButtons();
}

}  // namespace qv::app
