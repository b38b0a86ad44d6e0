#pragma once
// How a picture from the camera or the photo library ended: taken (the picture is in the named
// file), cancelled by the user, or failed, with the reason in words the user can be shown.
#include <string>

namespace qv {

struct PictureResult {
  bool taken = false;
  std::string failure;  // empty unless the capture or pick failed

  static PictureResult ok() { return {true, {}}; }
  static PictureResult cancelled() { return {}; }
  static PictureResult failed(std::string reason) { return {false, std::move(reason)}; }
  bool failed() const { return !taken && !failure.empty(); }
};

}  // namespace qv
