// Bytes from outside as a cached full-size picture: written where the viewer's download lands,
// then through the decoding check and the fitting the viewer applies. Nothing may crash or trip a
// sanitizer; a picture that decodes has a size above zero and fits within the content area.
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/frame/picture_fit.h"
#include "platform/system/files.h"

namespace {

const std::string& picturePath() {
  static QTemporaryDir* dir = new QTemporaryDir();
  static const std::string path = dir->path().toStdString() + "/fuzzed.jpg";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Kept to the end of the process: tearing Qt down in the exit handlers is not safe.
  static QGuiApplication* app = new QGuiApplication(*argc, *argv);
  (void)app;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = picturePath();
  if (!qv::files::write(path, std::string(reinterpret_cast<const char*>(data), size)).ok()) return 0;
  std::optional<qv::Size> natural = qv::app::decodedPictureSize(path);
  if (natural) {
    if (!(natural->width > 0 && natural->height > 0)) std::abort();
    qv::Size fitted = qv::app::fitPicture(*natural, 320, 440);
    if (!(fitted.width <= 320.5f && fitted.height <= 440.5f)) std::abort();
  }
  return 0;
}
