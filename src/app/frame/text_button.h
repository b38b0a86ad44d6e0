#pragma once
// `textButton`: the push button the app's panels and screens use, a labelled box in the frame's
// `fontStandard` that runs its action when a touch that began on it ends on it. It is named by its
// label.
#include <functional>
#include <memory>
#include <string>

#include "platform/widgets/button.h"

namespace qv::app {

class Frame;

struct TextButtonPlace {
  float left = 0, top = 0, width = 120, height = 40;
  float fontSize = 16;
};

std::shared_ptr<Button> textButton(Frame& frame, const std::string& label, TextButtonPlace place,
                                   std::function<void()> action);

}  // namespace qv::app
