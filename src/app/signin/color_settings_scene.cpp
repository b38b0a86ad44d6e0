#include "app/signin/color_settings_scene.h"

#include "app/frame/frame.h"
#include "app/frame/header_button.h"
#include "app/frame/navigation.h"
#include "app/frame/resource_image.h"

namespace qv::app {

using nlohmann::json;

namespace {

const Color kButtonRest = rgb(221, 221, 221);
const Color kButtonPressed = rgb(119, 197, 225);
const Color kContentFill = rgb(252, 252, 252);
constexpr float kContentTextY = 150;

std::shared_ptr<Image> icon(Frame& frame, const char* file, float size, float cx, float cy,
                            const char* name) {
  auto img = resourceImage(frame, file, size, cx, cy);
  img->name = name;
  return img;
}

}  // namespace

void ColorSettingsScene::create(const json&) {
  // The content goes first, so that the 42-high bar and its lines lie over its top.
  createContent();
  createHeader();
}

void ColorSettingsScene::createContent() {
  const ScreenFrame& s = frame().look.screen;
  const float top = frame().look.contentTop;
  auto content = Rect::make(s.left, top, s.right - s.left, s.bottom - top);
  content->name = "sceneContent";
  content->setFillColor(kContentFill);
  view().insert(content);
  auto text = Text::make("Scene Content", 0, 0, frame().look.fontBold, 24);
  text->name = "sceneContentText";
  text->setColor(frame().look.standardFontColor);
  view().insert(text);
  frame().look.textPlacement.setPosition(*text, (s.left + s.right) / 2, kContentTextY, Anchor::Center);
}

void ColorSettingsScene::createHeader() {
  Frame& f = frame();
  const ScreenFrame& s = f.look.screen;
  const float top = f.look.statusBarScreenTop;
  const float middle = top + kBarHeight / 2;
  const float width = s.right - s.left;

  bar_ = Rect::make(s.left, top, width, kBarHeight);
  bar_->name = "headerBar";
  bar_->setFillColor(f.look.dynamicHeaderColor);
  view().insert(bar_);
  auto title = Text::make("Scene Title", 0, 0, f.look.fontStandard, 20);
  title->name = "headerTitle";
  title->setColor(f.look.headerFontColor);
  view().insert(title);
  f.look.textPlacement.setPosition(*title, (s.left + s.right) / 2, top + 22, Anchor::Center);

  auto line1 = Rect::make(s.left, top + kBarHeight, width, 2);
  line1->setFillColor(rgb(210, 210, 210));
  view().insert(line1);
  auto line2 = Rect::make(s.left, top + kBarHeight + 2, width, 1);
  line2->setFillColor(rgb(186, 186, 186));
  view().insert(line2);

  auto back = Rect::make(s.left, top, kBackAreaWidth, kBarHeight);
  back->name = "backButton";
  back->setFillColor(kButtonRest);
  attachHeaderButtonRule(*back, HeaderButtonSide::Left, Paint::solid(kButtonRest),
                         Paint::solid(kButtonPressed),
                         [&f] { f.platform.console("Back Header Button Pressed"); });
  view().insert(back);
  view().insert(icon(f, "assets/androidBackArrow.png", 15, s.left + 9.5f, middle, "backArrow"));
  view().insert(icon(f, "assets/messagingButton.png", 30, s.left + 36, middle, "backIcon"));

  auto right = Rect::make(s.right - kRightButtonWidth, top, kRightButtonWidth, kBarHeight);
  right->name = "rightButton";
  right->setFillColor(kButtonRest);
  attachHeaderButtonRule(*right, HeaderButtonSide::Right, Paint::solid(kButtonRest),
                         Paint::solid(kButtonPressed), [&f] {
                           f.platform.console("Right Header Button Pressed");
                           openDirectly(f, kColorPickerScene);
                         });
  view().insert(right);
  view().insert(icon(f, "assets/comment.png", 30, s.right - kRightButtonWidth / 2, middle, "rightIcon"));
}

void ColorSettingsScene::enter(const json&) {
  // The scene stays loaded, so create does not run again on a return; without this refill the bar
  // would keep its old colour.
  bar_->setFillColor(frame().look.dynamicHeaderColor);
}

}  // namespace qv::app
