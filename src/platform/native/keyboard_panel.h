#pragma once
// The on-screen keyboard's panel as the screen shows it: a dark panel of key caps across the
// bottom of the screen with the focused field's return-key label. It only takes up the space the
// phone's keyboard would (it swallows touches); the physical keyboard does the typing (NativeUI).
// Its top-left corner is at its position. Two layouts: letters, and the number pad a numeric field
// asks for (digits, delete and the return key).
#include <memory>
#include <string>

#include "platform/display/display_object.h"

namespace qv {

enum class KeyboardLayout { Letters, Number };

class KeyboardPanel : public Group {
 public:
  static std::shared_ptr<KeyboardPanel> make(float width, float height,
                                             KeyboardLayout layout = KeyboardLayout::Letters);
  float panelWidth() const { return width_; }
  float panelHeight() const { return height_; }
  void setReturnKeyLabel(const std::string& label);
  const std::string& returnKeyLabel() const { return returnLabel_->text(); }
  // Lays the keys out anew when the layout changes; the return key keeps its label.
  void setLayout(KeyboardLayout layout);
  KeyboardLayout layout() const { return layout_; }
  Bounds localBounds() const override { return Bounds{0, 0, width_, height_}; }

 private:
  KeyboardPanel(float width, float height, KeyboardLayout layout);
  void build(const std::string& returnLabel);
  float width_, height_;
  KeyboardLayout layout_;
  std::shared_ptr<Text> returnLabel_;
};

}  // namespace qv
