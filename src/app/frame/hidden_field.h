#pragma once
// How the sign-in forms take text: a hidden native field of 1 by 1 at (-1, -1), outside the
// visible area, holds the keyboard focus and receives every keystroke, while a mirror text in a
// white box shows what was typed (masked for a password), followed by a blinking cursor suffix
// while its field has the focus. The login form and the registration wizard both type this way
// and share one blink timer. The chat screens' entry bar raises the keyboard at once with one.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "app/frame/keyboard_focus.h"
#include "platform/display/display_object.h"
#include "platform/loop/event_loop.h"
#include "platform/native/text_field.h"

namespace qv::app {

class Frame;

// Added to and removed from the end of the focused mirror text at every blink.
inline constexpr const char* kCursorSuffix = "|  ";
inline constexpr int64_t kCursorBlinkMs = 530;
// How long the last character typed into a password stays readable.
inline constexpr int64_t kPasswordRevealMs = 500;

bool endsWithCursor(const std::string& shown);
// A mirror text's value: what it shows without a trailing cursor suffix (so the suffix alone
// reads as empty).
std::string mirrorValue(const std::string& shown);
// `n` stars.
std::string stars(size_t n);

// The hidden entry field. Destroying it removes the native field, and clears
// `keyboardFocusedObject` when that was this field.
class HiddenEntryField {
 public:
  using Listener = std::function<void(const TextFieldEvent&)>;
  HiddenEntryField(Frame& frame, const std::string& returnKeyLabel, Listener listener);
  ~HiddenEntryField();
  HiddenEntryField(const HiddenEntryField&) = delete;
  HiddenEntryField& operator=(const HiddenEntryField&) = delete;

  TextField& field() { return *field_; }
  // Gives it the keyboard focus and makes it `keyboardFocusedObject`.
  void takeFocus();
  // Its events reach nobody from now on (until a new listener is set).
  void mute() { field_->setListener(nullptr); }
  void setListener(Listener listener) { field_->setListener(std::move(listener)); }

 private:
  Frame& frame_;
  std::unique_ptr<TextField> field_;
};

// The cursor blink (`blinkCursor`): one repeating 530 ms timer for the focused mirror text, which
// loses its suffix at a tick that finds it, and gains it at a tick that does not.
class CursorBlink {
 public:
  explicit CursorBlink(EventLoop& loop) : loop_(loop) {}
  // Starts blinking `mirror` from now; an earlier blink is stopped first (see stop).
  void start(const std::shared_ptr<Text>& mirror);
  // Stops the timer; the mirror text that was blinking loses its suffix and is returned (null
  // when none was).
  std::shared_ptr<Text> stop();
  void blinkCursor();
  bool running() const { return timer_.active(); }

 private:
  EventLoop& loop_;
  Handle timer_;
  std::weak_ptr<Text> mirror_;
};

// The masking of a password's mirror text, keystroke by keystroke, and the raw text it holds
// (the held password).
//
// A text longer than the held one shows one "*" per byte of all but its last character, then
// that character as typed; 500 ms later (unless another keystroke restarted the wait) the mirror
// text becomes one "*" per byte of the held password, unless it already ends in a "*" with no
// cursor suffix. An empty text shows nothing; any other text (a deletion) one "*" per byte. Either
// drops a pending wait, so nothing is written over the placeholder a released empty box shows.
class PasswordMask {
 public:
  PasswordMask(EventLoop& loop, std::shared_ptr<Text> mirror) : loop_(loop), mirror_(std::move(mirror)) {}
  void keystroke(const std::string& text);
  const std::string& held() const { return held_; }

 private:
  void remask();
  EventLoop& loop_;
  std::shared_ptr<Text> mirror_;
  std::string held_;
  Handle reveal_;
};

}  // namespace qv::app
