#pragma once
// How the full-screen viewer sizes a picture: down to the screen's width, then down to the
// content area's height, keeping its proportions, never enlarged; and which cached files count as
// a picture at all.
#include <optional>
#include <string>

#include "platform/display/types.h"

namespace qv::app {

// `natural` scaled down to at most `maxWidth` wide, then to at most `maxHeight` high.
Size fitPicture(Size natural, float maxWidth, float maxHeight);

// The natural size of the picture in the file at `path`, or nothing when it does not decode or
// has no area.
std::optional<Size> decodedPictureSize(const std::string& path);

}  // namespace qv::app
