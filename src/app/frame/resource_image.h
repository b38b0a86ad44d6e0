#pragma once
// A square picture of the app's resources placed by one of its points: the icons of the header
// bars and the logos of the sign-in screens.
#include <memory>
#include <string>

#include "platform/display/display_object.h"

namespace qv::app {

class Frame;

// The resource `file` drawn `size` by `size`, its reference point `reference` (the centre unless
// named) at `x`, `y`.
std::shared_ptr<Image> resourceImage(Frame& frame, const std::string& file, float size, float x, float y,
                                     Anchor reference = Anchor::Center);

}  // namespace qv::app
