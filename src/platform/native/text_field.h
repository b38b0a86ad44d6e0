#pragma once
// The native single-line text field, drawn by our layer in the platform's look.
//
// A field lives in the native layer of the stage, above the screens, at a position and size in
// screen (content) coordinates, and belongs to whoever asked NativeUI for it: destroying the
// TextField removes it from the screen and takes the keyboard focus from it. While it holds the
// keyboard focus it receives every keystroke, wherever it is and however small (a 1 by 1 field
// outside the visible area works as well as a shown one). Typing fires "editing" with the new text;
// the return key fires "submitted"; text set from code fires nothing. A touch on the field gives
// it the focus.
#include <functional>
#include <memory>
#include <string>

#include "platform/display/display_object.h"
#include "platform/loop/event_loop.h"

namespace qv {

class NativeUI;
class TextField;

enum class TextFieldPhase { Editing, Submitted };

struct TextFieldEvent {
  TextField& field;
  TextFieldPhase phase;
  std::string text{};     // the field's text after the change
  std::string oldText{};  // before it (the same for "submitted")
};

struct TextFieldOptions {
  float left = 0, top = 0, width = 200, height = 40;
  std::string text{};
  std::string font = kFontRobotoRegular;
  float fontSize = 16;
  Color textColor = rgb(33, 33, 33);
  bool hasBackground = true;
  bool numeric = false;                 // the numeric input type: only digits are typed
  std::string returnKeyLabel = "done";  // shown on the keyboard's return key
  std::function<void(const TextFieldEvent&)> listener{};
};

class TextField {
 public:
  ~TextField();
  TextField(const TextField&) = delete;
  TextField& operator=(const TextField&) = delete;

  const std::string& text() const { return text_; }
  // Fires no event.
  void setText(const std::string& text);
  void setListener(std::function<void(const TextFieldEvent&)> fn) { listener_ = std::move(fn); }

  // Position (top-left corner) and size in screen coordinates.
  float left() const { return bounds_.xMin; }
  float top() const { return bounds_.yMin; }
  float width() const { return bounds_.width(); }
  float height() const { return bounds_.height(); }
  Bounds bounds() const { return bounds_; }
  void setTopLeft(float left, float top);
  void setSize(float width, float height);

  float fontSize() const { return fontSize_; }
  void setFontSize(float size);
  bool hasBackground() const { return hasBackground_; }
  void setHasBackground(bool b);
  bool isNumeric() const { return numeric_; }
  void setNumeric(bool n) { numeric_ = n; }
  const std::string& returnKeyLabel() const { return returnKey_; }
  void setReturnKeyLabel(const std::string& label);
  bool isVisible() const;
  void setVisible(bool v);

  bool hasFocus() const;
  // Takes the field off the screen now (the object stays, inert); the destructor does it too.
  void remove();
  bool removed() const { return !view_; }
  // The field's display group (for finding and drawing).
  const GroupPtr& view() const { return view_; }

  static constexpr float kPadding = 6;

 private:
  friend class NativeUI;
  TextField(NativeUI& ui, EventLoop& loop, TextFieldOptions options);
  // Called by NativeUI with the keystrokes while the field holds the focus.
  void type(const std::string& text);
  void deleteBackward();
  void submit();
  void focusChanged(bool focused);
  void edit(std::string next);
  void layout();
  void detach() { ui_ = nullptr; }

  NativeUI* ui_;
  EventLoop& loop_;
  std::string text_, font_, returnKey_;
  float fontSize_;
  Color textColor_;
  bool hasBackground_, numeric_;
  bool focused_ = false;
  Bounds bounds_;
  std::function<void(const TextFieldEvent&)> listener_;
  GroupPtr view_;
  std::shared_ptr<Rect> box_;
  std::shared_ptr<Text> label_;
  std::shared_ptr<Rect> cursor_;
  Handle blink_;
};

}  // namespace qv
