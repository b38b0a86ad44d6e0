/*
 * Supports text entry where a native field takes the keys and a drawn Text, the mirror, shows the
 * value. HiddenEntryField owns the native field and its keyboard focus, CursorBlink adds and
 * removes a cursor suffix on the mirror, and PasswordMask writes stars to it with the newest
 * character briefly readable.
 */
#include "app/frame/hidden_field.h"

#include "app/frame/frame.h"
#include "app/frame/keyboard_focus.h"
#include "platform/native/native_ui.h"
#include "platform/native/text_editing.h"

namespace qv::app {

namespace {
const std::string kSuffix = kCursorSuffix;
}  // namespace

bool endsWithCursor(const std::string& shown) {
  // The length test comes first because the unsigned subtraction would wrap around for a shorter
  // text.
  return shown.size() >= kSuffix.size() &&
         shown.compare(shown.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0;
}

std::string mirrorValue(const std::string& shown) {
  return endsWithCursor(shown) ? shown.substr(0, shown.size() - kSuffix.size()) : shown;
}

std::string stars(size_t n) {
  return std::string(n, '*');
}

HiddenEntryField::HiddenEntryField(Frame& frame, const std::string& returnKeyLabel, Listener listener)
    : frame_(frame) {
  TextFieldOptions o;
  // A 1 by 1 field at -1, -1 lies just outside the top-left corner.
  o.left = -1;
  o.top = -1;
  o.width = 1;
  o.height = 1;
  o.hasBackground = false;
  o.returnKeyLabel = returnKeyLabel;
  o.listener = std::move(listener);
  field_ = frame.platform.native.newTextField(std::move(o));
  field_->view()->name = "hiddenEntryField";
}

HiddenEntryField::~HiddenEntryField() {
  // The focus record must let go of the raw pointer before field_ is destroyed.
  forgetKeyboardFocus(frame_, field_.get());
}

void HiddenEntryField::takeFocus() {
  takeKeyboardFocus(frame_, field_.get());
}

void CursorBlink::start(const std::shared_ptr<Text>& mirror) {
  // Ends a blink already running, so its mirror is not left with a cursor.
  stop();
  mirror_ = mirror;
  timer_ = loop_.every(kCursorBlinkMs, [this](int) { blinkCursor(); });
}

std::shared_ptr<Text> CursorBlink::stop() {
  timer_.cancel();
  // The mirror is held weakly; if its screen has dropped it, the result is null.
  std::shared_ptr<Text> mirror = mirror_.lock();
  mirror_.reset();
  if (mirror) mirror->setText(mirrorValue(mirror->text()));
  return mirror;
}

void CursorBlink::blinkCursor() {
  std::shared_ptr<Text> mirror = mirror_.lock();
  if (!mirror) return;
  const std::string& shown = mirror->text();
  mirror->setText(endsWithCursor(shown) ? mirrorValue(shown) : shown + kSuffix);
}

void PasswordMask::keystroke(const std::string& text) {
  if (text.empty()) {
    reveal_.cancel();  // nothing is left to mask: the placeholder may show
    mirror_->setText("");
  } else if (text.size() > held_.size()) {
    // Going from "ab" to "abc" shows "**c", and remask later makes it "***".
    std::string rest = withoutLastCharacter(text);
    mirror_->setText(stars(rest.size()) + text.substr(rest.size()));
    reveal_ = loop_.after(kPasswordRevealMs, [this] { remask(); });
  } else {
    reveal_.cancel();  // every character shows masked already
    mirror_->setText(stars(text.size()));
  }
  // Stored last, because the branches above compare against the previous text.
  held_ = text;
}

void PasswordMask::remask() {
  const std::string& shown = mirror_->text();
  // A typed '*' already looks masked, so nothing needs to change.
  if (!shown.empty() && shown.back() == '*') return;
  mirror_->setText(stars(held_.size()));
}

}  // namespace qv::app
