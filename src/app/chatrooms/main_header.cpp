#include "app/chatrooms/main_header.h"

#include "app/frame/constants.h"
#include "app/frame/frame.h"
#include "app/frame/header_button.h"

namespace qv::app {

namespace {

constexpr float kLeftIconSize = 12;
constexpr float kBackArrowInset = 1;  // the back arrow's left edge, from the back area's left

}  // namespace

MainHeader buildMainHeader(Frame& frame, Group& view, MainHeaderActions actions) {
  HeaderOptions o;
  o.title = "Connecting";
  o.backAction = std::move(actions.backButton);
  o.rightButtons = {{"assets/messagingButton.png", 28, std::move(actions.inboxButton)}};
  o.titlebarTakesTouches = true;
  MainHeader h;
  h.standard = buildStandardHeader(frame, view, std::move(o));
  StandardHeader& s = h.standard;

  // The back button: its arrow 1 from the area's left, hidden at first.
  s.titlebarBackButtonArrowImage->translate(kBackArrowInset, 0);
  s.headerBackButtonContainer->setVisible(false);

  // The menu button shares the area, its lines at the very left, placed as the arrow is.
  const float left = frame.look.screen.left, top = frame.look.statusBarScreenTop;
  h.headerMainMenuButtonContainer = Group::make();
  h.headerMainMenuButtonContainer->name = "headerMainMenuButtonContainer";
  h.titlebarMenuButtonBackground = Rect::make(left, top, kHeaderBackAreaWidth, kHeaderBarHeight);
  h.titlebarMenuButtonBackground->name = "titlebarMenuButtonBackground";
  h.titlebarMenuButtonBackground->setFill(frame.look.headerBackgroundColor);
  attachHeaderButtonRule(
      *h.titlebarMenuButtonBackground, HeaderButtonSide::Left, frame.look.headerBackgroundColor,
      Paint::solid(frame.look.headerSelectedButtonBackgroundColor), std::move(actions.menuButton));
  h.titlebarMenuLinesImage = Image::make(frame.platform.directories, "assets/androidLinesWhite.png",
                                         BaseDir::Resources, kLeftIconSize, kLeftIconSize);
  h.titlebarMenuLinesImage->name = "titlebarMenuLinesImage";
  h.titlebarMenuLinesImage->setPosition(left + kLeftIconSize / 2, top + kHeaderBarHeight / 2 - 1);
  h.headerMainMenuButtonContainer->insert(h.titlebarMenuButtonBackground);
  h.headerMainMenuButtonContainer->insert(h.titlebarMenuLinesImage);
  Group& header = *s.mainHeaderContainer;
  header.insert(header.indexOf(s.headerBackButtonContainer.get()) + 1, h.headerMainMenuButtonContainer);

  // The logo stands beside both buttons, above them.
  h.titlebarMenuButtonImage = std::move(s.titlebarBackButtonImage);
  h.titlebarMenuButtonImage->name = "titlebarMenuButtonImage";
  header.insert(header.indexOf(h.headerMainMenuButtonContainer.get()) + 1, h.titlebarMenuButtonImage);
  return h;
}

void showMenuButton(MainHeader& header, bool menu) {
  header.headerMainMenuButtonContainer->setVisible(menu);
  header.standard.headerBackButtonContainer->setVisible(!menu);
}

void setChatroomTitle(Frame& frame, MainHeader& header, const std::optional<std::string>& text) {
  if (!text) return;
  auto& title = header.standard.titleText;
  Group& parent = *header.standard.mainHeaderContainer;
  size_t at = parent.indexOf(title.get());
  title->removeSelf();
  title = makeHeaderTitle(frame, *text, frame.look.screen.left + kHeaderBackAreaWidth + kHeaderTitleGap);
  parent.insert(at, title);
}

}  // namespace qv::app
