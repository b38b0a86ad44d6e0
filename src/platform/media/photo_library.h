#pragma once
// The photo library: the user picks one picture, which is decoded and written as JPEG into a
// named file. On the desktop the library is a file chooser of pictures (the window host's native
// dialog; the headless host answers from a scripted queue). A pick reports only a file the user
// chose in that pick.
#include <functional>
#include <string>

#include "platform/loop/handle.h"
#include "platform/media/picture_result.h"

namespace qv {

class PhotoLibrary {
 public:
  virtual ~PhotoLibrary() = default;
  virtual bool hasPhotoLibrary() const = 0;
  // `onDone` once: taken when the picked picture is in `path`, else cancelled, or failed with the
  // reason (the chosen file is no picture, or it could not be written); `path` is then left as it
  // was. Dropping the handle ends the pick without a callback.
  [[nodiscard]] virtual Handle pickPicture(const std::string& path,
                                           std::function<void(const PictureResult&)> onDone) = 0;
};

}  // namespace qv
