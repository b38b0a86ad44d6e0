/*
 * Draws an editable line of text from a box, a label and a cursor, and reports edits and
 * submission to the listener. Setters store their value and call layout(), which places the parts
 * again from the stored state. Keys arrive from NativeUI through type, deleteBackward and submit;
 * NativeUI also decides the focus and announces it through focusChanged. After remove() the field
 * has no view and no NativeUI, but its text can still be set.
 */
#include "platform/native/text_field.h"

#include <algorithm>

#include "platform/native/native_ui.h"
#include "platform/native/text_editing.h"
#include "platform/widgets/look.h"

namespace qv {

namespace {
constexpr int64_t kBlinkMs = 500;
constexpr float kCursorWidth = 1.5f;
}  // namespace

TextField::TextField(NativeUI& ui, EventLoop& loop, TextFieldOptions o)
    : ui_(&ui),
      loop_(loop),
      text_(std::move(o.text)),
      font_(std::move(o.font)),
      returnKey_(std::move(o.returnKeyLabel)),
      fontSize_(o.fontSize),
      textColor_(o.textColor),
      hasBackground_(o.hasBackground),
      numeric_(o.numeric),
      bounds_{o.left, o.top, o.left + std::max(0.f, o.width), o.top + std::max(0.f, o.height)},
      listener_(std::move(o.listener)) {
  view_ = Group::make();
  view_->name = "textField";
  box_ = Rect::make(0, 0, 1, 1);
  view_->insert(box_);
  label_ = Text::makeWrapped(text_, kPadding, 0, 0, font_, fontSize_);
  label_->setColor(textColor_);
  view_->insert(label_);
  cursor_ = Rect::make(0, 0, kCursorWidth, 1);
  cursor_->setFillColor(look::kAccentDark);
  cursor_->setVisible(false);
  view_->insert(cursor_);
  view_->setTouchListener([this](const TouchEvent& e) {
    // Asks NativeUI for the focus instead of setting focused_ here, so that the previous holder is
    // told too.
    if (e.phase == TouchPhase::Began && ui_) ui_->setKeyboardFocus(this);
    return true;
  });
  layout();
}

TextField::~TextField() {
  remove();
}

// May run twice, as the destructor calls it again. The blink timer and the touch listener capture
// this field, so both are dropped here.
void TextField::remove() {
  blink_.cancel();
  if (ui_) ui_->fieldGone(this);
  ui_ = nullptr;
  focused_ = false;
  if (view_) {
    view_->setTouchListener(nullptr);
    view_->removeSelf();
    view_.reset();
  }
}

void TextField::layout() {
  if (!view_) return;
  float w = bounds_.width(), h = bounds_.height();
  view_->setPosition(bounds_.xMin, bounds_.yMin);
  view_->setClip(Bounds{0, 0, w, h});
  box_->setSize(w, h);
  box_->setPosition(w / 2, h / 2);
  if (hasBackground_) {
    box_->setFill(Paint::solid(rgb(255, 255, 255)));
    box_->setStroke(Paint::solid(focused_ ? look::kAccent : look::kControlEdge), focused_ ? 2.f : 1.f);
  } else {
    box_->setFill(Paint::none());
    box_->setStroke(Paint::none(), 0);
  }
  label_->setFont(font_, fontSize_);
  label_->setText(text_);
  float tw = text_.empty() ? 0 : label_->width();
  float th = label_->height();
  // A text wider than the field shows its end while the field is being typed into.
  float x = kPadding;
  // Shifts the text left until its end and the cursor fit. If the field is 100 wide, the padding 4
  // and the text 120, x becomes 100 - 4 - 1.5 - 120 = -25.5, and the clip hides the start.
  if (focused_ && x + tw + kCursorWidth + kPadding > w) x = w - kPadding - kCursorWidth - tw;
  label_->setPosition(x, (h - th) / 2);
  cursor_->setSize(kCursorWidth, std::max(1.f, std::min(h, th)));
  cursor_->setPosition(x + tw + kCursorWidth, h / 2);
}

// Does not call the listener, so a listener may correct the text from inside an Editing event
// without setting off another.
void TextField::setText(const std::string& text) {
  text_ = text;
  layout();
}

void TextField::setTopLeft(float left, float top) {
  bounds_ = {left, top, left + bounds_.width(), top + bounds_.height()};
  layout();
}

void TextField::setSize(float width, float height) {
  bounds_.xMax = bounds_.xMin + std::max(0.f, width);
  bounds_.yMax = bounds_.yMin + std::max(0.f, height);
  layout();
}

void TextField::setFontSize(float size) {
  fontSize_ = size;
  layout();
}

void TextField::setHasBackground(bool b) {
  hasBackground_ = b;
  layout();
}

void TextField::setReturnKeyLabel(const std::string& label) {
  returnKey_ = label;
  // Without the focus the label is just stored; setKeyboardFocus reads it when the field gets the
  // focus.
  if (ui_ && focused_) ui_->returnKeyChanged(this);
}

bool TextField::isVisible() const {
  return view_ && view_->isVisible();
}

void TextField::setVisible(bool v) {
  if (view_) view_->setVisible(v);
}

bool TextField::hasFocus() const {
  return focused_;
}

void TextField::focusChanged(bool focused) {
  focused_ = focused;
  // The old timer is cancelled first, so calling this again while focused restarts the blink
  // instead of adding a second timer.
  blink_.cancel();
  if (view_) cursor_->setVisible(focused);
  if (focused) blink_ = loop_.every(kBlinkMs, [this](int) { cursor_->setVisible(!cursor_->isVisible()); });
  layout();
}

void TextField::type(const std::string& keyName) {
  std::string t = typedText(keyName, numeric_);
  if (!t.empty()) edit(text_ + t);
}

void TextField::deleteBackward() {
  if (!text_.empty()) edit(withoutLastCharacter(text_));
}

void TextField::edit(std::string next) {
  // An edit that changes nothing, as when the text ends up the same, sends no event.
  if (next == text_) return;
  std::string old = std::exchange(text_, std::move(next));
  // Laid out before the listener is called, so the view already shows the new text by then.
  layout();
  if (focused_) {
    // The cursor shows while typing and blinks again from now.
    cursor_->setVisible(true);
    focusChanged(true);
  }
  // The listener may destroy the field: nothing of it is used after the call.
  auto fn = listener_;
  if (fn) fn(TextFieldEvent{*this, TextFieldPhase::Editing, text_, old});
}

void TextField::submit() {
  // Called through a copy, because the listener may destroy the field and with it listener_.
  auto fn = listener_;
  if (fn) fn(TextFieldEvent{*this, TextFieldPhase::Submitted, text_, text_});
}

}  // namespace qv
