#include "platform/native/keyboard_panel.h"

#include <algorithm>
#include <vector>

#include "platform/widgets/look.h"

namespace qv {

namespace {
constexpr Color kPanelFill = rgb(27, 27, 27);
constexpr Color kKeyFill = rgb(59, 59, 59);
constexpr Color kKeyText = rgb(235, 235, 235);
constexpr float kGap = 4;
}  // namespace

std::shared_ptr<KeyboardPanel> KeyboardPanel::make(float width, float height, KeyboardLayout layout) {
  return std::shared_ptr<KeyboardPanel>(new KeyboardPanel(width, height, layout));
}

KeyboardPanel::KeyboardPanel(float width, float height, KeyboardLayout layout)
    : width_(width), height_(std::max(40.f, height)), layout_(layout) {
  name = "keyboardPanel";
  build("");
  setTouchListener([](const TouchEvent&) { return true; });
}

void KeyboardPanel::setLayout(KeyboardLayout layout) {
  if (layout == layout_) return;
  layout_ = layout;
  const std::string label = returnLabel_->text();
  removeAll();
  build(label);
}

void KeyboardPanel::build(const std::string& returnLabel) {
  auto bg = Rect::make(0, 0, width_, height_);
  bg->setFillColor(kPanelFill);
  insert(bg);
  // Four rows of keys; widths in units of one letter key (ten to a row). The last key of the last
  // row is the return key.
  struct Key {
    std::string label;
    float units;
  };
  constexpr float kPad = 10.f / 3;  // a number pad key: three to a row
  const std::vector<std::vector<Key>> rows =
      layout_ == KeyboardLayout::Number
          ? std::vector<std::vector<Key>>{
                {{"1", kPad}, {"2", kPad}, {"3", kPad}},
                {{"4", kPad}, {"5", kPad}, {"6", kPad}},
                {{"7", kPad}, {"8", kPad}, {"9", kPad}},
                {{"DEL", kPad}, {"0", kPad}, {returnLabel, kPad}},
            }
          : std::vector<std::vector<Key>>{
                {{"q", 1}, {"w", 1}, {"e", 1}, {"r", 1}, {"t", 1}, {"y", 1}, {"u", 1}, {"i", 1}, {"o", 1}, {"p", 1}},
                {{"a", 1}, {"s", 1}, {"d", 1}, {"f", 1}, {"g", 1}, {"h", 1}, {"j", 1}, {"k", 1}, {"l", 1}},
                {{"Aa", 1.5f}, {"z", 1}, {"x", 1}, {"c", 1}, {"v", 1}, {"b", 1}, {"n", 1}, {"m", 1}, {"DEL", 1.5f}},
                {{"?123", 1.5f}, {",", 1}, {"", 4.5f}, {".", 1}, {returnLabel, 2}},
            };
  float rowH = (height_ - kGap) / static_cast<float>(rows.size());
  float unit = (width_ - kGap) / 10;
  float fontSize = std::clamp(rowH * 0.4f, 8.f, 22.f);
  for (size_t r = 0; r < rows.size(); ++r) {
    float total = 0;
    for (auto& k : rows[r]) total += k.units;
    float x = kGap + (10 - total) * unit / 2;
    float y = kGap + static_cast<float>(r) * rowH;
    for (size_t i = 0; i < rows[r].size(); ++i) {
      const Key& k = rows[r][i];
      float w = k.units * unit - kGap, h = rowH - kGap;
      bool isReturn = r == rows.size() - 1 && i == rows[r].size() - 1;
      auto cap = RoundedRect::make(x, y, w, h, 3);
      cap->setFillColor(isReturn ? look::kAccentDark : kKeyFill);
      insert(cap);
      float size = isReturn || k.label.size() > 1 ? fontSize * 0.7f : fontSize;  // words smaller than letters
      auto label = Text::make(k.label, x + w / 2, y + h / 2, look::kFont, size);
      label->setColor(kKeyText);
      insert(label);
      if (isReturn) returnLabel_ = label;
      x += k.units * unit;
    }
  }
}

void KeyboardPanel::setReturnKeyLabel(const std::string& label) {
  // build() has always set returnLabel_ by now, since the constructor runs it.
  returnLabel_->setText(label);
}

}  // namespace qv
