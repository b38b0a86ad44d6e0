#include "app/frame/text_button.h"

#include <utility>

#include "app/frame/frame.h"

namespace qv::app {

std::shared_ptr<Button> textButton(Frame& frame, const std::string& label, TextButtonPlace place,
                                   std::function<void()> action) {
  ButtonOptions o;
  o.left = place.left;
  o.top = place.top;
  o.width = place.width;
  o.height = place.height;
  o.label = label;
  o.font = frame.look.fontStandard;
  o.fontSize = place.fontSize;
  o.onRelease = [action = std::move(action)](Button&) { action(); };
  auto b = Button::make(std::move(o));
  b->name = label;
  return b;
}

}  // namespace qv::app
