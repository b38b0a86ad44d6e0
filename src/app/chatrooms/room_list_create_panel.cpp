#include "app/chatrooms/room_list_create_panel.h"

#include <utility>

#include "app/frame/app_transition.h"
#include "app/frame/envelope.h"
#include "app/frame/frame.h"
#include "app/frame/keyboard_focus.h"
#include "app/frame/text_button.h"
#include "app/frame/touch_blocker.h"
#include "platform/native/native_ui.h"

namespace qv::app {

namespace {

constexpr float kTitleSize = 18, kTitleDrop = 5;
constexpr float kButtonHeight = 40, kButtonFontSize = 18, kButtonInset = 10, kButtonsAboveBottom = 60;
constexpr float kSubmitWidth = 170, kCancelWidth = 80;
constexpr float kFieldMargin = 30, kFieldHeight = 39, kFieldDrop = 29;

std::shared_ptr<Button> panelButton(Frame& frame, const char* label, float left, float top, float width,
                                    std::function<void()> action) {
  return textButton(
      frame, label,
      {.left = left, .top = top, .width = width, .height = kButtonHeight, .fontSize = kButtonFontSize},
      std::move(action));
}

}  // namespace

CreateChatroomPanel::CreateChatroomPanel(Frame& frame, Group& parent, Submit submit)
    : frame_(frame), parent_(parent), onSubmit_(std::move(submit)) {}

CreateChatroomPanel::~CreateChatroomPanel() {
  fieldTimer_.cancel();
  fade_.cancel();
  removeField();
  if (view_) view_->removeSelf();
}

void CreateChatroomPanel::toggle(std::optional<int> onlyClose) {
  if (state_ == State::Changing) return;
  if (state_ == State::Open)
    close();
  else if (onlyClose != 1)
    open();
}

void CreateChatroomPanel::open() {
  if (state_ != State::Closed) return;
  state_ = State::Changing;
  const ScreenFrame& s = frame_.look.screen;
  view_ = Group::make();
  view_->name = "createChatroomPanel";
  view_->insert(touchBlocker(s.left, s.top, s.right - s.left, s.bottom - s.top));

  const float width = s.right - s.left - kBoxMargin;
  const float left = (s.left + s.right - width) / 2, top = frame_.look.contentTop + kBoxDrop;
  box_ = RoundedRect::make(left, top, width, kBoxHeight, kBoxRadius);
  box_->name = "createChatroomBox";
  box_->setFillColor(rgb(50, 50, 50));
  box_->setAlpha(0.9f);
  view_->insert(box_);

  auto title = Text::make("Create a Chat Room", 0, 0, frame_.look.fontBold, kTitleSize);
  title->name = "createChatroomTitle";
  title->setColor(rgb(255, 255, 255));
  view_->insert(title);
  frame_.look._f.setPosition(*title, (s.left + s.right) / 2, top + kTitleDrop, Anchor::TopCenter);

  const float buttonTop = top + kBoxHeight - kButtonsAboveBottom;
  submit_ = panelButton(frame_, "Create Chat Room", left + width - kButtonInset - kSubmitWidth, buttonTop,
                        kSubmitWidth, [this] { pressSubmit(); });
  submit_->name = "createChatroomSubmitButton";
  cancel_ = panelButton(frame_, "Cancel", left + kButtonInset, buttonTop, kCancelWidth, [this] { close(); });
  cancel_->name = "createChatroomCancelButton";
  view_->insert(submit_);
  view_->insert(cancel_);
  parent_.insert(view_);

  fieldTimer_ = frame_.platform.loop.after(globalTransitionTime, [this] { addField(); });
}

void CreateChatroomPanel::addField() {
  const Bounds box = box_->contentBounds();
  TextFieldOptions o;
  o.width = box.width() - kFieldMargin;
  o.height = kFieldHeight;
  o.left = box.xMin + (box.width() - o.width) / 2;
  o.top = box.yMin + kFieldDrop;
  field_ = frame_.platform.native.newTextField(std::move(o));
  field_->view()->name = "createChatroomField";
  frame_.platform.native.setKeyboardFocus(field_.get());
  frame_.keyboard.keyboardFocusedObject = field_.get();
  state_ = State::Open;
}

void CreateChatroomPanel::pressSubmit() {
  if (!field_) return;
  const std::string name = field_->text();
  if (name.empty()) {
    displayServerError(frame_, "createChatroom", "You must enter a chatroom name");
    return;
  }
  if (onSubmit_) onSubmit_(name);
}

void CreateChatroomPanel::close() {
  if (state_ == State::Closed || closing_) return;
  closing_ = true;
  state_ = State::Changing;
  fieldTimer_.cancel();
  dropKeyboardFocus(frame_);
  removeField();
  fade_ = moveTo(frame_, view_, {.alpha = 0, .onComplete = [this] { finishClose(); }});
}

void CreateChatroomPanel::finishClose() {
  if (Stage* stage = view_->stage()) stage->releaseAllFocus();
  view_->removeSelf();
  view_.reset();
  box_.reset();
  submit_.reset();
  cancel_.reset();
  closing_ = false;
  state_ = State::Closed;
}

void CreateChatroomPanel::removeField() {
  if (!field_) return;
  if (frame_.keyboard.keyboardFocusedObject == field_.get()) frame_.keyboard.keyboardFocusedObject = nullptr;
  field_.reset();
}

}  // namespace qv::app
