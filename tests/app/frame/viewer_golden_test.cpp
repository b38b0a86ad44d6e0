// The full-screen viewer's pictures: a 1000 by 500 picture under its owner's name, and the
// spinner while the picture is fetched.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "app/frame/full_screen_image.h"
#include "app/frame/navigation.h"
#include "image_test_support.h"
#include "support/app_harness.h"

namespace qv::app {
namespace {

// Four coloured quarters with a white disc in the middle: its fitting and centring show.
void putQuarters(Directories& dirs, const std::string& name) {
  QImage img(1000, 500, QImage::Format_RGB32);
  QPainter p(&img);
  p.fillRect(0, 0, 500, 250, QColor(200, 60, 60));
  p.fillRect(500, 0, 500, 250, QColor(60, 160, 60));
  p.fillRect(0, 250, 500, 250, QColor(60, 90, 200));
  p.fillRect(500, 250, 500, 250, QColor(230, 190, 40));
  p.setBrush(Qt::white);
  p.drawEllipse(QPoint(500, 250), 120, 120);
  p.end();
  ASSERT_TRUE(img.save(QString::fromStdString(test::cachesFile(dirs, name)), "JPEG", 95));
}

struct ViewerGolden : ::testing::Test {
  test::AppHarness h;
  Frame& f = h.frame();
  void SetUp() override {
    h.signIn();
    registerScreen<FullScreenImageScene>(f);
  }
  bool matches(const std::string& name) {
    return test::comparePng(h.app().render(), test::goldenPath("frame/" + name), 2, 0.002);
  }
};

TEST_F(ViewerGolden, FittedPictureUnderItsOwner) {
  putQuarters(h.directories(), "wide1.jpg");
  sceneOpen(f, kFullScreenImageScene, ImageViewParams{"wide1", "alice"}, {.instant = true});
  h.advance(400);
  EXPECT_TRUE(matches("viewer_picture.png"));
}

TEST_F(ViewerGolden, SpinnerWhileFetching) {
  sceneOpen(f, kFullScreenImageScene, ImageViewParams{"wide2", "bob"}, {.instant = true});
  h.advance(400);
  EXPECT_TRUE(matches("viewer_spinner.png"));
}

}  // namespace
}  // namespace qv::app
