#include "app/frame/text_entry_box.h"

#include <utility>

#include "app/frame/frame.h"
#include "app/frame/keyboard_focus.h"
#include "platform/native/native_ui.h"

namespace qv::app {

namespace {

constexpr float kRadius = 15, kDrop = 10, kTitleSize = 18, kTitleDrop = 5;
constexpr float kFieldMargin = 30, kFieldHeight = 39, kFieldDrop = 29;

}  // namespace

TextEntryBox buildTextEntryBox(Frame& frame, Group& into, const std::string& title) {
  const ScreenFrame& s = frame.look.screen;
  const float width = s.right - s.left - kTextEntryBoxMargin;
  TextEntryBox b;
  b.box = RoundedRect::make((s.left + s.right - width) / 2, frame.look.contentTop + kDrop, width,
                            kTextEntryBoxHeight, kRadius);
  b.box->name = "textEntryBox";
  b.box->setFillColor(rgb(50, 50, 50));
  b.box->setAlpha(0.9f);
  into.insert(b.box);
  b.title = Text::make(title, 0, 0, frame.look.fontBold, kTitleSize);
  b.title->name = "textEntryTitle";
  b.title->setColor(rgb(255, 255, 255));
  into.insert(b.title);
  frame.look.textPlacement.setPosition(*b.title, (s.left + s.right) / 2,
                                       frame.look.contentTop + kDrop + kTitleDrop, Anchor::TopCenter);
  return b;
}

std::unique_ptr<TextField> addTextEntryField(Frame& frame, const RoundedRect& box, bool numeric) {
  const Bounds b = box.contentBounds();
  TextFieldOptions o;
  o.width = b.width() - kFieldMargin;
  o.height = kFieldHeight;
  o.left = b.xMin + (b.width() - o.width) / 2;
  o.top = b.yMin + kFieldDrop;
  o.numeric = numeric;
  auto field = frame.platform.native.newTextField(std::move(o));
  takeKeyboardFocus(frame, field.get());
  return field;
}

void removeTextEntryField(Frame& frame, std::unique_ptr<TextField>& field) {
  if (!field) return;
  forgetKeyboardFocus(frame, field.get());
  field.reset();
}

}  // namespace qv::app
