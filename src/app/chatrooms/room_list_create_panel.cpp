/*
 * Builds a modal name prompt on opening and tears it down again on closing, so nothing of it
 * exists while it is closed. Opening shows the panel, waits on a timer and then adds the native
 * field, which completes the opening. Closing can interrupt that wait; it removes the field first
 * and the rest when the fade ends. The state and the closing flag together decide which calls are
 * ignored.
 */
#include "app/chatrooms/room_list_create_panel.h"

#include <utility>

#include "app/frame/app_transition.h"
#include "app/frame/envelope.h"
#include "app/frame/frame.h"
#include "app/frame/keyboard_focus.h"
#include "app/frame/text_button.h"
#include "app/frame/text_entry_box.h"
#include "app/frame/touch_blocker.h"

namespace qv::app {

namespace {

constexpr float kButtonHeight = 40, kButtonFontSize = 18, kButtonInset = 10;
constexpr float kSubmitWidth = 170, kCancelWidth = 80;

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
  // An absent argument also differs from 1, so a plain toggle opens a closed panel, as 0 does.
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

  TextEntryBox entry = buildTextEntryBox(frame_, *view_, "Create a Chat Room");
  box_ = entry.box;
  box_->name = "createChatroomBox";
  entry.title->name = "createChatroomTitle";
  const Bounds box = box_->contentBounds();
  const float left = box.xMin, width = box.width();

  const float buttonTop = box.yMax - kTextEntryButtonsAboveBottom;
  // The buttons sit 10 inside the box's two sides: in a box 300 wide, Cancel spans 10 to 90 and
  // the submit button 120 to 290.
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
  field_ = addTextEntryField(frame_, *box_);
  field_->view()->name = "createChatroomField";
  // Only now does toggle() react again; until the field exists, the Cancel button and a direct
  // close() are the ways out.
  state_ = State::Open;
}

void CreateChatroomPanel::pressSubmit() {
  if (!field_) return;
  // The name is a copy, so it stays valid if the callback closes the panel and thereby removes the
  // field. The panel does not close itself after a submit.
  const std::string name = field_->text();
  if (name.empty()) {
    displayServerError(frame_, "createChatroom", "You must enter a chatroom name");
    return;
  }
  if (onSubmit_) onSubmit_(name);
}

void CreateChatroomPanel::close() {
  // Changing covers both the opening's wait and the closing fade; the flag tells them apart, so
  // the first can be closed and the second is not started twice.
  if (state_ == State::Closed || closing_) return;
  closing_ = true;
  state_ = State::Changing;
  // Without this the timer could add a field to a panel that is already fading.
  fieldTimer_.cancel();
  dropKeyboardFocus(frame_);
  removeField();
  fade_ = moveTo(frame_, view_, {.alpha = 0, .onComplete = [this] { finishClose(); }});
}

void CreateChatroomPanel::finishClose() {
  // The stage is reached through the view, so the focus is released before the view leaves the
  // tree.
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
  removeTextEntryField(frame_, field_);
}

}  // namespace qv::app
