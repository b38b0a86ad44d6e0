#pragma once
// The desktop's photo library: a file chooser of pictures; the chosen picture is decoded and
// written as JPEG into the named file. Also the camera's still-picture fallback.
#include <optional>
#include <string>

#include "platform/media/file_chooser.h"
#include "platform/media/photo_library.h"
#include "platform/system/result.h"

namespace qv {

// Decodes the picture at `source` and writes it as JPEG into `target`, replacing an earlier file in
// one step (so `target` is the old picture or the new one, never half of one); the reason when
// `source` is no picture or the write fails.
Status writePictureAsJpeg(const std::string& source, const std::string& target);
// The outcome of a chooser's answer written into `target`: cancelled without a file.
PictureResult pictureFromChoice(const std::optional<std::string>& chosen, const std::string& target);

class ChooserPhotoLibrary final : public PhotoLibrary {
 public:
  explicit ChooserPhotoLibrary(FileChooser& chooser) : chooser_(chooser) {}
  bool hasPhotoLibrary() const override { return true; }
  Handle pickPicture(const std::string& path, std::function<void(const PictureResult&)> onDone) override;

 private:
  FileChooser& chooser_;
};

}  // namespace qv
