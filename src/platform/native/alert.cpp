/*
 * Lays out a modal dialog once, when it is made, and reports presses by button index. build()
 * measures the texts from top to bottom to find the dialog's height, centres a box of that size in
 * the area, then fills it with the texts and one touch rectangle per button. Those rectangles are
 * kept, in button order, so that buttonBounds() can answer for them later. A press only calls the
 * callback; the alert does not remove itself.
 */
#include "platform/native/alert.h"

#include <algorithm>

#include "platform/display/stage.h"
#include "platform/widgets/look.h"

namespace qv {

namespace {
constexpr float kInset = 16;
constexpr float kTitleSize = 20;
constexpr float kMessageSize = 16;
constexpr Color kMessageText = rgb(220, 220, 220);
}  // namespace

std::shared_ptr<Alert> Alert::make(const std::string& title, const std::string& message,
                                   std::vector<std::string> buttons, Bounds area,
                                   std::function<void(int)> onPress) {
  // The constructor is private, so make_shared cannot reach it. Layout runs here, before the alert
  // is handed out, which is why dialogBounds() can use dialog_ without a null check.
  auto a = std::shared_ptr<Alert>(new Alert(title, message, std::move(buttons), std::move(onPress)));
  a->build(area);
  return a;
}

Alert::Alert(const std::string& title, const std::string& message, std::vector<std::string> buttons,
             std::function<void(int)> onPress)
    : title_(title), message_(message), buttons_(std::move(buttons)), onPress_(std::move(onPress)) {
  name = "alert";
}

Bounds Alert::buttonBounds(int i) const {
  // An index without a button gives default bounds instead of reading past the list.
  if (i < 0 || i >= static_cast<int>(buttonRects_.size())) return {};
  return buttonRects_[static_cast<size_t>(i)]->contentBounds();
}

Bounds Alert::dialogBounds() const {
  return dialog_->contentBounds();
}

void Alert::build(Bounds area) {
  // The dim layer over the whole screen swallows every touch.
  auto dim = Rect::make(area.xMin, area.yMin, area.width(), area.height());
  dim->setFillColor(look::kDim);
  dim->setTouchListener([](const TouchEvent&) { return true; });
  insert(dim);

  // Keeps at least 16 units free on each side of a narrow screen: an area 300 wide gives a 268
  // wide dialog, while 320 or more gives the full 288.
  float w = std::min(kMaxWidth, area.width() - 32);
  float textW = w - 2 * kInset;
  std::vector<ObjectPtr> parts;
  // y is the bottom of what has been laid out so far, relative to the dialog. A title 24 high ends
  // at 50, its line at 52; a message 20 high then starts at 66 and leaves y at 100, where the
  // buttons begin.
  float y = 0;
  std::shared_ptr<Text> titleText, messageText;
  std::shared_ptr<Rect> titleLine;
  if (!title_.empty()) {
    titleText = Text::makeWrapped(title_, kInset, 14, textW, look::kFont, kTitleSize);
    titleText->setColor(look::kAccent);
    y = 14 + titleText->height() + 12;
    titleLine = Rect::make(0, y, w, 2);
    titleLine->setFillColor(look::kAccent);
    y += 2;
  }
  if (!message_.empty()) {
    messageText = Text::makeWrapped(message_, kInset, y + 14, textW, look::kFont, kMessageSize);
    messageText->setColor(kMessageText);
    y += 14 + messageText->height() + 14;
  }
  size_t n = buttons_.size();
  bool stacked = n > 3;
  // Side by side, the buttons share one row of 48; four stacked ones need 192. Without buttons the
  // dialog ends below its texts.
  float buttonsH = n == 0 ? 0 : stacked ? kButtonHeight * static_cast<float>(n) : kButtonHeight;
  float h = y + buttonsH;
  float left = area.xMin + (area.width() - w) / 2, top = area.yMin + (area.height() - h) / 2;

  auto box = Group::make();
  box->setPosition(left, top);
  dialog_ = Rect::make(0, 0, w, h);
  dialog_->setFillColor(look::kDialogFill);
  dialog_->setTouchListener([](const TouchEvent&) { return true; });
  box->insert(dialog_);
  if (titleText) {
    box->insert(titleText);
    box->insert(titleLine);
  }
  if (messageText) box->insert(messageText);

  for (size_t i = 0; i < n; ++i) {
    // Three buttons in a 288 wide dialog are 96 wide each, at x 0, 96 and 192.
    float bw = stacked ? w : w / static_cast<float>(n);
    float bx = stacked ? 0 : bw * static_cast<float>(i);
    float by = stacked ? y + kButtonHeight * static_cast<float>(i) : y;
    auto rect = Rect::make(bx, by, bw, kButtonHeight);
    rect->setFill(Paint::none());
    rect->name = "alertButton";
    box->insert(rect);
    auto divider = Rect::make(bx, by, bw, 1);
    divider->setFillColor(look::kDialogDivider);
    box->insert(divider);
    if (!stacked && i > 0) {
      auto vline = Rect::make(bx, by, 1, kButtonHeight);
      vline->setFillColor(look::kDialogDivider);
      box->insert(vline);
    }
    auto label = Text::make(buttons_[i], bx + bw / 2, by + kButtonHeight / 2, look::kFont, kMessageSize);
    label->setColor(look::kLightText);
    box->insert(label);
    int index = static_cast<int>(i);
    // A raw pointer, because a shared one held by the rectangle's own listener would be a cycle
    // that never frees it.
    Rect* raw = rect.get();
    // A button acts when a touch that began on it ends on it.
    rect->setTouchListener([this, raw, index](const TouchEvent& e) {
      Stage* st = raw->stage();
      bool inside = raw->contentBounds().contains({e.x, e.y});
      switch (e.phase) {
        case TouchPhase::Began:
          // Takes the focus for this touch id, so that the touch's later phases come here even
          // after the finger has left the button; the inside tests rely on that.
          if (st) st->setFocus(raw, e.id);
          raw->setFill(Paint::solid(look::kAccentPressed));
          break;
        case TouchPhase::Moved:
          raw->setFill(inside ? Paint::solid(look::kAccentPressed) : Paint::none());
          break;
        case TouchPhase::Ended:
        case TouchPhase::Cancelled:
          raw->setFill(Paint::none());
          if (e.phase == TouchPhase::Ended && inside && onPress_) {
            // The callback may drop the last outside reference to this alert. Holding the alert
            // and a copy of the callback keeps both alive until the call returns.
            auto self = shared_from_this();
            auto fn = onPress_;
            fn(index);
          }
          break;
      }
      return true;
    });
    buttonRects_.push_back(rect);
  }
  insert(box);
}

}  // namespace qv
