#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <string>

#include "platform/display/display_object.h"
#include "platform/display/stage.h"
#include "platform/render/painter.h"
#include "platform/system/directories.h"
#include "platform/system/files.h"
#include "support/harness.h"

namespace qv {
namespace {

// The test's directories: the pictures are written to and read from the temporary one.
Directories& dirs() {
  static Directories d;
  return d;
}

// Writes a picture of one colour as a download does: a new file (temporary file and rename).
std::string writePicture(const std::string& name, QColor color, int size = 8) {
  QImage img(size, size, QImage::Format_RGB32);
  img.fill(color);
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  EXPECT_TRUE(img.save(&buf, "PNG"));
  std::string path = dirs().pathFor(name, BaseDir::Temporary);
  EXPECT_TRUE(files::write(path, bytes.toStdString()).ok());
  return name;
}

// Images of one file share its decoded picture while any of them lives; a file written anew is
// read again.
TEST(ImageDecode, OneFileIsDecodedOnceUntilItIsWrittenAgain) {
  test::HeadlessApp app;
  std::string name = writePicture("shared.png", QColor(255, 0, 0));
  auto a = Image::make(dirs(), name, BaseDir::Temporary, 20, 20);
  auto b = Image::make(dirs(), name, BaseDir::Temporary);
  ASSERT_FALSE(a->failed());
  EXPECT_EQ(a->data(), b->data());

  writePicture("shared.png", QColor(0, 255, 0), 4);
  auto c = Image::make(dirs(), name, BaseDir::Temporary);
  EXPECT_NE(c->data(), a->data());
  EXPECT_EQ(c->naturalSize(), (Size{4, 4}));

  auto missing = Image::make(dirs(), "missing.png", BaseDir::Temporary);
  EXPECT_TRUE(missing->failed());
  EXPECT_FALSE(missing->error().empty());
}

// One picture shown at several sizes in one frame: each is drawn at its own size, where it lies.
TEST(ImageDecode, APictureScaledToSeveralSizesDrawsEachWhereItLies) {
  test::HeadlessApp app;
  QImage half(8, 8, QImage::Format_RGB32);
  half.fill(QColor(255, 0, 0));
  for (int y = 0; y < 8; ++y)
    for (int x = 4; x < 8; ++x) half.setPixel(x, y, qRgb(0, 0, 255));
  std::string path = dirs().pathFor("half.png", BaseDir::Temporary);
  ASSERT_TRUE(half.save(QString::fromStdString(path), "PNG"));
  Stage stage(100, 100);
  for (auto [x, size] : {std::pair{0.f, 20.f}, {30.f, 40.f}, {75.f, 20.f}}) {
    auto img = Image::make(dirs(), "half.png", BaseDir::Temporary, size, size);
    img->setReferencePoint(Anchor::TopLeft);
    img->setPosition(x, 10);
    stage.scenesLayer()->insert(img);
  }
  for (int frame = 0; frame < 2; ++frame) {
    QImage out = renderStage(stage, QSize(100, 100));
    EXPECT_EQ(out.pixel(3, 15), qRgb(255, 0, 0));
    EXPECT_EQ(out.pixel(17, 15), qRgb(0, 0, 255));
    EXPECT_EQ(out.pixel(35, 40), qRgb(255, 0, 0));
    EXPECT_EQ(out.pixel(65, 40), qRgb(0, 0, 255));
    EXPECT_EQ(out.pixel(52, 60), out.pixel(0, 99)) << "nothing drawn below the larger one";
    EXPECT_EQ(out.pixel(92, 25), qRgb(0, 0, 255));
  }
}

}  // namespace
}  // namespace qv
