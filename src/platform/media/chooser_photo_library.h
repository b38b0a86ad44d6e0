#pragma once
// The desktop's photo library: a file chooser of pictures; the chosen picture is decoded and
// written as JPEG into the named file. Also the camera's still-picture fallback.
#include "platform/media/file_chooser.h"
#include "platform/media/photo_library.h"

namespace qv {

// Decodes the picture at `source` and writes it as JPEG into `target` (through a temporary file,
// so `target` is whole or untouched); false when `source` is no picture or the write fails.
bool writePictureAsJpeg(const std::string& source, const std::string& target);

class ChooserPhotoLibrary final : public PhotoLibrary {
 public:
  explicit ChooserPhotoLibrary(FileChooser& chooser) : chooser_(chooser) {}
  bool hasPhotoLibrary() const override { return true; }
  Handle pickPicture(const std::string& path, std::function<void(bool)> onDone) override;

 private:
  FileChooser& chooser_;
};

}  // namespace qv
