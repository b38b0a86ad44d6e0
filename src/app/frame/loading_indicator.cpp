#include "app/frame/loading_indicator.h"

#include "app/frame/frame.h"
#include "app/frame/touch_blocker.h"
#include "platform/native/native_ui.h"
#include "platform/widgets/spinner.h"

namespace qv::app {

namespace {

constexpr float kBoxMadeWidth = 116;
constexpr float kBoxHeight = 90;
constexpr float kBoxLabelMargin = 15;  // the box is the label's width plus this
constexpr float kSpinnerSize = 60;
constexpr float kSpinnerTop = 3;  // below the box's top
constexpr float kLogoSize = 35;
constexpr float kLabelRise = 2;  // the label's top, above the spinner's bottom

}  // namespace

void showCustomLoadingIndicator(Frame& frame, std::optional<std::string> label, int /*progress*/,
                                std::optional<int> overlay) {
  hideCustomLoadingIndicator(frame);
  Group& layer = *frame.platform.stage.overlayLayer();
  const ScreenFrame& screen = frame.look.screen;

  auto group = Group::make();
  group->name = "loadingIndicatorContainer";
  if (!overlay || *overlay == 1) {
    auto dim = Rect::make(screen.left, frame.look.statusBarScreenTop, screen.right - screen.left,
                          screen.bottom - frame.look.statusBarScreenTop);
    dim->name = "loadingIndicatorBackgroundOverlay";
    dim->setFillColor(rgb(0, 0, 0));
    dim->setAlpha(0.6f);
    dim->setTouchListener(globalPreventBleed);
    layer.insert(dim);
    frame.loadingIndicator.loadingIndicatorBackgroundOverlay = dim;
  }

  // Built around the box's centre line at x = kBoxMadeWidth / 2.
  const float cx = kBoxMadeWidth / 2;
  auto box = RoundedRect::make(0, 0, kBoxMadeWidth, kBoxHeight, 5);
  box->name = "loadingIndicatorBox";
  box->setFillColor(rgb(0, 0, 0));
  box->setAlpha(0.7f);
  group->insert(box);

  SpinnerOptions so;
  so.left = cx - kSpinnerSize / 2;
  so.top = kSpinnerTop;
  so.size = kSpinnerSize;
  auto spinner = Spinner::make(frame.platform.loop, so);
  spinner->name = "loadingIndicatorSpinner";
  group->insert(spinner);

  auto logo = Image::make(frame.platform.directories, "assets/quorvineLogo.png", BaseDir::Resources,
                          kLogoSize, kLogoSize);
  logo->name = "loadingIndicatorLogo";
  logo->setPosition(cx, kSpinnerTop + kSpinnerSize / 2 - 1);
  logo->setAlpha(0.8f);
  group->insert(logo);

  auto text = Text::make(label.value_or("Loading"), 0, 0, frame.look.fontStandard, 18);
  text->name = "loadingIndicatorLabel";
  text->setColor(rgb(255, 255, 255));
  text->setAlpha(0.8f);
  text->setEmboss(frame.look.titleTextEmbossColor.highlight, frame.look.titleTextEmbossColor.shadow);
  text->setReferencePoint(Anchor::TopCenter);
  text->setPosition(cx, kSpinnerTop + kSpinnerSize - kLabelRise);
  group->insert(text);
  box->setWidth(text->width() + kBoxLabelMargin);  // keeps its centre

  group->setAlpha(1);
  spinner->start();
  // Every part is centred on x = cx and the box spans 0..kBoxHeight, so (cx, kBoxHeight / 2) is
  // the group's centre.
  group->setPosition(screen.right / 2 - cx, frame.look.contentTop + screen.bottom / 4 - kBoxHeight / 2);
  layer.insert(group);
  group->toFront();
  frame.loadingIndicator.loadingIndicatorContainer = group;
}

void hideCustomLoadingIndicator(Frame& frame) {
  if (auto g = std::exchange(frame.loadingIndicator.loadingIndicatorContainer, nullptr)) g->removeSelf();
  if (auto o = std::exchange(frame.loadingIndicator.loadingIndicatorBackgroundOverlay, nullptr))
    o->removeSelf();
}

void showLoadingIndicator(Frame& frame) {
  frame.platform.native.setActivityIndicator(true);
}
void hideLoadingIndicator(Frame& frame) {
  frame.platform.native.setActivityIndicator(false);
}

}  // namespace qv::app
