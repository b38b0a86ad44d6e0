#include "app/frame/header_bar.h"

#include "app/frame/frame.h"
#include "app/frame/header_button.h"
#include "app/frame/navigation.h"
#include "app/frame/resource_image.h"
#include "app/frame/touch_blocker.h"

namespace qv::app {

namespace {

constexpr float kArrowSize = 12;
constexpr float kLogoSize = 28;
constexpr float kLogoGap = 4;          // the logo's left edge, right of the arrow's centre
constexpr float kRightIconInset = 20;  // a right icon's centre, left of its slot's right edge

// A right button whose slot ends at `slotRight`.
std::pair<std::shared_ptr<Rect>, std::shared_ptr<Image>> rightButton(Frame& frame,
                                                                     const HeaderRightButton& spec,
                                                                     float slotRight, const char* name) {
  float top = frame.look.statusBarScreenTop;
  auto bg = Rect::make(slotRight - kHeaderRightButtonWidth, top, kHeaderRightButtonWidth, kHeaderBarHeight);
  bg->name = name;
  bg->setFill(frame.look.headerBackgroundColor);
  attachHeaderButtonRule(*bg, HeaderButtonSide::Right, frame.look.headerBackgroundColor,
                         Paint::solid(frame.look.headerSelectedButtonBackgroundColor), spec.action);
  auto img = resourceImage(frame, spec.image, spec.iconSize, slotRight - kRightIconInset,
                           top + kHeaderBarHeight / 2);
  return {bg, img};
}

}  // namespace

std::shared_ptr<Text> makeHeaderTitle(Frame& frame, const std::string& text, float left) {
  auto title = Text::make(text, 0, 0, frame.look.fontBold, 22);
  title->name = "titleText";
  title->setColor(frame.look.titleTextFontColor);
  title->setEmboss(frame.look.titleTextEmbossColor.highlight, frame.look.titleTextEmbossColor.shadow);
  frame.look.textPlacement.setPosition(*title, left, frame.look.statusBarScreenTop + kHeaderBarHeight / 2,
                                       Anchor::CenterLeft);
  return title;
}

StandardHeader buildStandardHeader(Frame& frame, Group& view, HeaderOptions options) {
  const ScreenFrame& screen = frame.look.screen;
  const float top = frame.look.statusBarScreenTop;
  const float middle = top + kHeaderBarHeight / 2;
  StandardHeader h;

  h.mainHeaderContainer = Group::make();
  h.mainHeaderContainer->name = "mainHeaderContainer";

  h.mainTitlebar = Rect::make(screen.left, top, screen.right - screen.left, kHeaderBarHeight);
  h.mainTitlebar->name = "mainTitlebar";
  const Paint barFill = options.barFill.value_or(frame.look.headerBackgroundColor);
  h.mainTitlebar->setFill(barFill);
  if (options.titlebarTakesTouches) h.mainTitlebar->setTouchListener(globalPreventBleed);
  h.mainHeaderContainer->insert(h.mainTitlebar);

  // The back area: arrow at its very left, the logo beside it, both 1 above the bar's middle.
  h.headerBackButtonContainer = Group::make();
  h.headerBackButtonContainer->name = "headerBackButtonContainer";
  h.titlebarBackButtonBackground = Rect::make(screen.left, top, kHeaderBackAreaWidth, kHeaderBarHeight);
  h.titlebarBackButtonBackground->name = "titlebarBackButtonBackground";
  h.titlebarBackButtonBackground->setFill(barFill);
  auto back = options.backAction ? std::move(options.backAction) : [&frame] { sceneBack(frame); };
  attachHeaderButtonRule(*h.titlebarBackButtonBackground, HeaderButtonSide::Left, barFill,
                         Paint::solid(frame.look.headerSelectedButtonBackgroundColor), std::move(back));
  float arrowCentre = screen.left + kArrowSize / 2;
  h.titlebarBackButtonArrowImage =
      resourceImage(frame, "assets/androidBackArrow.png", kArrowSize, arrowCentre, middle - 1);
  h.titlebarBackButtonArrowImage->name = "titlebarBackButtonArrowImage";
  h.titlebarBackButtonImage = resourceImage(frame, "assets/quorvineLogo.png", kLogoSize,
                                            arrowCentre + kLogoGap + kLogoSize / 2, middle - 1);
  h.titlebarBackButtonImage->name = "titlebarBackButtonImage";
  h.headerBackButtonContainer->insert(h.titlebarBackButtonBackground);
  h.headerBackButtonContainer->insert(h.titlebarBackButtonArrowImage);
  h.headerBackButtonContainer->insert(h.titlebarBackButtonImage);
  h.mainHeaderContainer->insert(h.headerBackButtonContainer);

  h.titleText = makeHeaderTitle(frame, options.title, screen.left + kHeaderBackAreaWidth + kHeaderTitleGap);
  h.mainHeaderContainer->insert(h.titleText);

  const auto& buttons = options.rightButtons;
  if (!buttons.empty()) {
    float firstSlotRight =
        buttons.size() > 1 ? screen.right - kHeaderFirstOfTwoLeft + kHeaderRightButtonWidth : screen.right;
    std::tie(h.titlebarRightButtonBackground, h.titlebarRightButtonImage) =
        rightButton(frame, buttons[0], firstSlotRight, "titlebarRightButtonBackground");
    h.mainHeaderContainer->insert(h.titlebarRightButtonBackground);
    h.mainHeaderContainer->insert(h.titlebarRightButtonImage);
  }
  if (buttons.size() > 1) {
    std::tie(h.titlebarRightButton2Background, h.titlebarRightButton2Image) =
        rightButton(frame, buttons[1], screen.right, "titlebarRightButton2Background");
    h.mainHeaderContainer->insert(h.titlebarRightButton2Background);
    h.mainHeaderContainer->insert(h.titlebarRightButton2Image);
  }
  view.insert(h.mainHeaderContainer);

  h.contentBackground = Rect::make(screen.left, frame.look.contentTop, screen.right - screen.left,
                                   screen.bottom - frame.look.contentTop);
  h.contentBackground->name = "contentBackground";
  h.contentBackground->setFillColor(frame.look.contentBackgroundColor);
  view.insert(h.contentBackground);
  return h;
}

void showMenuLinesInBackArea(Frame& frame, StandardHeader& header) {
  header.titlebarBackButtonBackground->setTouchListener(nullptr);
  const auto& arrow = header.titlebarBackButtonArrowImage;
  auto lines = Image::make(frame.platform.directories, "assets/androidLinesWhite.png", BaseDir::Resources,
                           arrow->width(), arrow->height());
  lines->name = "titlebarMenuLinesImage";
  lines->setPosition(arrow->x(), arrow->y());
  Group& area = *header.headerBackButtonContainer;
  // The lines take the arrow's index, which keeps the stacking order. This must precede
  // removeSelf, since the index is looked up while the arrow is still in the group.
  area.insert(area.indexOf(arrow.get()), lines);
  arrow->removeSelf();
  // `arrow` is a reference to this very field, so the assignment has to come last: from here on it
  // means the lines. Code that uses the arrow field now gets the icon on show.
  header.titlebarBackButtonArrowImage = lines;
}

}  // namespace qv::app
