#include "app/chatrooms/keyboard_adjustment.h"

#include <algorithm>
#include <utility>

#include "app/chatrooms/message_entry_bar.h"
#include "app/frame/app_transition.h"
#include "app/frame/frame.h"
#include "app/frame/generate_button.h"
#include "app/frame/hidden_field.h"
#include "app/frame/keyboard_focus.h"
#include "app/frame/options.h"
#include "app/frame/tap_action.h"
#include "app/frame/touch_blocker.h"
#include "platform/display/stage.h"

namespace qv::app {

namespace {

const Color kPanelFill = rgb(0, 128, 195);
constexpr float kPanelAlpha = 0.9f;
constexpr float kDimAlpha = 0.5f;
constexpr float kStripAlpha = 0.6f;
constexpr float kButtonHeight = 30;
constexpr float kDragButtonWidth = 40;
constexpr float kArrowSize = 45;
// Makes the last panel 180 tall, enough to cover the old 140 panel and the 40 of the green strip
// below it.
constexpr float kStage3PanelExtra = 40;
// The width of 0 is a placeholder that makeButton replaces for each button.
const ButtonLayout kLayout{.width = 0, .iconLeft = 6, .labelGap = 4};

void remove(const ObjectPtr& obj) {
  if (obj) obj->removeSelf();
}

// The bottom edge of `obj`, a member of `stage`, in the stage group's own coordinates. The drag
// moves the whole adjustment group, so a stage's texts are placed against each other in these
// coordinates, never in the screen's.
float bottomIn(const Group& stage, const DisplayObject& obj) {
  return stage.contentToLocal({0, obj.contentBounds().yMax}).y;
}

}  // namespace

KeyboardAdjustment::KeyboardAdjustment(Frame& frame, MessageEntryBar& bar) : frame_(frame), bar_(bar) {}

KeyboardAdjustment::~KeyboardAdjustment() {
  removeAll();
}

// The two have different parents, so removing the group does not take the dim rectangle with it.
void KeyboardAdjustment::removeAll() {
  remove(group_);
  remove(dim_);
}

bool KeyboardAdjustment::holdsFocus(const TextField* field) const {
  return hidden_ && field == &hidden_->field();
}

void KeyboardAdjustment::dropHiddenField() {
  hidden_.reset();
}

std::shared_ptr<Rect> KeyboardAdjustment::makePanel(float top, float height) {
  const ScreenFrame& s = frame_.look.screen;
  auto panel = Rect::make(s.left, top, s.right - s.left, height);
  panel->name = "keyboardAdjustmentPanel";
  panel->setFillColor(kPanelFill);
  panel->setAlpha(kPanelAlpha);
  // Touches on the panel stop here instead of reaching what lies beneath it.
  panel->setTouchListener(globalPreventBleed);
  return panel;
}

GroupPtr KeyboardAdjustment::makeButton(float width, const std::string& icon, const std::string& label,
                                        std::function<void()> action) {
  ButtonLayout layout = kLayout;
  layout.width = width;
  GroupPtr button = generateButton(frame_, icon, label, layout);
  button->name = label;
  // The button keeps this listener, so it is passed as a plain pointer; an owning one would make
  // the button hold itself.
  button->setTouchListener(tapAction(button.get(), std::move(action)));
  return button;
}

std::shared_ptr<Text> KeyboardAdjustment::panelText(const std::string& text, float size, float wrapWidth) {
  auto t = Text::makeWrapped(text, 0, 0, wrapWidth, frame_.look.fontStandard, size, TextAlign::Center);
  t->setColor(rgb(255, 255, 255));
  return t;
}

// Needs group_ to exist already, which startKeyboardAdjustment sees to.
GroupPtr KeyboardAdjustment::hiddenStage() {
  auto stage = Group::make();
  stage->setAlpha(0);
  group_->insert(stage);
  return stage;
}

// The second fade is started by the first one's completion. Cancelling both handles therefore
// stops the sequence at either point, and `then` does not run.
void KeyboardAdjustment::crossFade(const GroupPtr& out, const GroupPtr& in, std::function<void()> then) {
  fadeOut_ = moveTo(frame_, out, {.alpha = 0, .onComplete = [this, in, then = std::move(then)] {
                                    fadeIn_ = moveTo(frame_, in, {.alpha = 1, .onComplete = then});
                                  }});
}

// --- stage 1

void KeyboardAdjustment::startKeyboardAdjustment() {
  const ScreenFrame& s = frame_.look.screen;
  const float width = s.right - s.left;
  const float panelTop = frame_.look.statusBarScreenTop;

  // Taking focus with a hidden field brings up the keyboard, so the user has something to line the
  // bar up with.
  hidden_ = std::make_unique<HiddenEntryField>(frame_, "done", nullptr);
  hidden_->field().setTopLeft(s.left - 1, 0);
  hidden_->takeFocus();
  active_ = true;
  stage_ = 1;

  dim_ = Rect::make(s.left, panelTop, width, s.bottom - panelTop);
  dim_->name = "keyboardAdjustmentDim";
  dim_->setFillColor(rgb(0, 0, 0));
  dim_->setAlpha(kDimAlpha);
  dim_->setTouchListener(globalPreventBleed);
  // As part of the content, the dim rectangle moves along with it; the group added to the view
  // below does not.
  bar_.content().insert(dim_);

  group_ = Group::make();
  group_->name = "keyboardAdjustment";
  group_->setAlpha(0);
  bar_.view().insert(group_);
  panel_ = makePanel(panelTop, kAdjustmentPanelHeight);
  group_->insert(panel_);

  stage1_ = Group::make();
  group_->insert(stage1_);
  auto intro = panelText(kAdjustmentIntroText, 17, width - 15);
  intro->setReferencePoint(Anchor::Center);
  // Raised 12 above the panel's middle to leave room for the button at its bottom.
  intro->setPosition(s.left + width / 2, panelTop + kAdjustmentPanelHeight / 2 - 12);
  stage1_->insert(intro);
  auto begin = makeButton(160, "accept.png", "Begin Adjustment", [this] { showAdjustmentDragStage(); });
  begin->setPosition(s.left + (width - 160) / 2, panelTop + kAdjustmentPanelHeight - 5 - kButtonHeight);
  stage1_->insert(begin);

  // The bar directly under the panel.
  const float line = panelTop + kAdjustmentFirstLine;
  // With the status bar's edge at 20 and the screen's bottom at 480, the line is 200 and the
  // content moves by -280. The marker is set at once, while the content glides there.
  bar_.setMarkerBottom(line);
  candidate_ = line;
  // The group was created with alpha 0 and fades in only once the content has arrived, so the
  // panel does not appear over a moving bar.
  bar_.moveContent(line - s.bottom, globalTransitionTime,
                   [this] { groupFade_ = moveTo(frame_, group_, {.alpha = 1}); });
}

// --- stage 2

void KeyboardAdjustment::showAdjustmentDragStage() {
  if (stage_ != 1) return;
  stage_ = 2;
  const ScreenFrame& s = frame_.look.screen;
  const float width = s.right - s.left;
  const float panelTop = frame_.look.statusBarScreenTop;
  const float panelBottom = panelTop + kAdjustmentPanelHeight;

  stage2_ = hiddenStage();

  const float buttonTop = panelTop + 5;
  const float buttonHeight = kAdjustmentPanelHeight - 10;
  const float buttonLeft = s.right - 5 - kDragButtonWidth;
  dragButton_ = buttonBody(buttonLeft, buttonTop, kDragButtonWidth, buttonHeight);
  dragButton_->name = "keyboardAdjustDragButton";
  auto drag = [this](const TouchEvent& e) {
    dragKeyboardAdjustment(e);
    return true;
  };
  dragButton_->setTouchListener(drag);
  stage2_->insert(dragButton_);
  const float centre = buttonLeft + kDragButtonWidth / 2;
  auto& dirs = frame_.platform.directories;
  auto up = Image::make(dirs, "assets/keyboardAdjustUpArrow.png", BaseDir::Resources, kArrowSize, kArrowSize);
  up->setPosition(centre, buttonTop - 10 + kArrowSize / 2);
  auto down =
      Image::make(dirs, "assets/keyboardAdjustDownArrow.png", BaseDir::Resources, kArrowSize, kArrowSize);
  down->setPosition(centre, buttonTop + buttonHeight + 10 - kArrowSize / 2);
  for (auto& arrow : {up, down}) {
    arrow->setTouchListener(drag);  // the arrows stand over the button and drag as it does
    stage2_->insert(arrow);
  }

  const float wrap = width - kDragButtonWidth - 15;
  auto text = panelText(kAdjustmentDragText, 14, wrap);
  const float lineHeight = Text::make("A", 0, 0, frame_.look.fontStandard, 14)->height();
  frame_.look.textPlacement.setPosition(*text, s.left + 5, panelTop + 25, Anchor::TopLeft, lineHeight);
  stage2_->insert(text);
  auto note = panelText(kAdjustmentHighlightText, 13, wrap);
  note->setReferencePoint(Anchor::TopLeft);
  note->setPosition(s.left + 5, bottomIn(*stage2_, *text) + 10);
  stage2_->insert(note);

  strip_ = Rect::make(s.left, panelBottom, width, kAdjustmentStripHeight);
  strip_->name = "keyboardAdjustmentStrip";
  strip_->setFillColor(rgb(50, 255, 50));
  strip_->setAlpha(kStripAlpha);
  stage2_->insert(strip_);

  const float buttonsTop = panelBottom - 5 - kButtonHeight;
  auto cancel = makeButton(90, "delete.png", "Cancel", [this] { cancelKeyboardAdjustment(); });
  cancel->setPosition(s.left + 5, buttonsTop);
  stage2_->insert(cancel);
  auto save = makeButton(150, "accept.png", "Save Adjustment", [this] { saveKeyboardAdjustment(); });
  save->setPosition(s.left + 5 + 90 + 25, buttonsTop);
  stage2_->insert(save);

  crossFade(stage1_, stage2_);
}

void KeyboardAdjustment::dragKeyboardAdjustment(const TouchEvent& e) {
  if (stage_ != 2) return;
  Stage* stage = dragButton_->stage();
  switch (e.phase) {
    case TouchPhase::Began:
      lastDragY_ = e.y;
      // The focus goes to the button even when an arrow was touched, and keeps the drag going when
      // the finger leaves it.
      if (stage) stage->setFocus(dragButton_.get(), e.id);
      break;
    case TouchPhase::Moved: {
      // The line stays where the bar can still be seen and reached.
      const KeyboardLineRange range = keyboardLineRange(frame_);
      // y grows downwards, so `highest` is the smaller number and the lower bound. With the marker
      // at 200, a finger moving from 100 to 130 asks for 230; if the lowest line is 220, d becomes
      // 20.
      const float line = std::clamp(bar_.markerBottom() + (e.y - lastDragY_),
                                    static_cast<float>(range.highest), static_cast<float>(range.lowest));
      const float d = line - bar_.markerBottom();
      group_->translate(0, d);
      bar_.marker()->translate(0, d);
      bar_.content().translate(0, d);
      // Follows the finger even when the line was held at a limit, so turning back moves the line
      // at once.
      lastDragY_ = e.y;
      // Read back from the marker after the move, so the saved line is the one the bar really
      // stands on.
      candidate_ = bar_.markerBottom();
      break;
    }
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
      if (stage) stage->setFocus(nullptr, e.id);
      break;
  }
}

// --- stage 3

void KeyboardAdjustment::saveKeyboardAdjustment() {
  if (stage_ != 2) return;
  stage_ = 3;
  if (!saveKeyboardHeight(frame_, candidate_))
    frame_.platform.console("keyboard adjustment: the keyboard line could not be saved");

  const ScreenFrame& s = frame_.look.screen;
  const float width = s.right - s.left;
  const float panelTop = frame_.look.statusBarScreenTop;
  const float panelHeight = kAdjustmentPanelHeight + kStage3PanelExtra;

  stage3_ = hiddenStage();
  stage3_->insert(makePanel(panelTop, panelHeight));
  auto done = panelText(kAdjustmentDoneText, 18, width - 4);
  done->setReferencePoint(Anchor::TopLeft);
  done->setPosition(s.left + 5, panelTop + 5);
  stage3_->insert(done);
  auto redo = panelText(kAdjustmentRedoText, 16, width - 10);
  redo->setReferencePoint(Anchor::TopLeft);
  redo->setPosition(s.left + 5, bottomIn(*stage3_, *done) + 10);
  stage3_->insert(redo);
  auto close = makeButton(80, "accept.png", "Close", [this] { closeKeyboardAdjustment(); });
  close->setPosition(s.left + (width - 80) / 2, panelTop + panelHeight - 5 - kButtonHeight);
  stage3_->insert(close);

  // The new panel replaces the old.
  crossFade(stage2_, stage3_, [this] { remove(panel_); });
}

void KeyboardAdjustment::closeKeyboardAdjustment() {
  if (stage_ != 3) return;
  // Stage 4 refuses a second "Close", yet a cancel is still accepted, since active_ holds until
  // the fade ends.
  stage_ = 4;
  dimFade_ = moveTo(frame_, dim_, {.alpha = 0, .onComplete = [this] { remove(dim_); }});
  fadeOut_ = moveTo(frame_, stage3_, {.alpha = 0, .onComplete = [this] {
                                        // The adjustment is marked as ended and its group removed
                                        // before the bar is asked to open the keyboard, so that
                                        // call finds it inactive.
                                        active_ = false;
                                        remove(group_);
                                        bar_.openKeyboard(true);
                                      }});
}

void KeyboardAdjustment::cancelKeyboardAdjustment() {
  if (!active_ || stage_ == 0) return;
  stage_ = 0;
  if (!bar_.options().cancelEndsAdjustmentOnArrival) active_ = false;
  fadeIn_.cancel();
  fadeOut_.cancel();
  // The dim rectangle takes every touch while the screen settles.
  dim_->setHitTestable(true);
  bar_.setMarkerBottom(frame_.look.screen.bottom + 1);
  dropKeyboardFocus(frame_);
  const int64_t fade = bar_.options().adjustmentCancelFadeMs;
  groupFade_ = moveTo(frame_, group_, {.alpha = 0, .time = fade});
  dimFade_ = moveTo(frame_, dim_, {.alpha = 0, .time = fade});
  bar_.moveContent(0, globalTransitionTime, [this] {
    active_ = false;
    frame_.keyboard.keyboardFocusedObject = nullptr;
    removeAll();
    hidden_.reset();
    bar_.adjustmentEnded();
  });
}

}  // namespace qv::app
