/*
 * Runs test::comparePng on small one-colour pictures and checks its verdict, its message and the
 * files it leaves behind. The fixture gives each test an empty directory and two paths in it: the
 * expected picture, which a test saves itself when it needs one, and the actual picture, which a
 * failed comparison writes beside it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <cstdlib>

#include "support/harness.h"

namespace qv {
namespace {

struct PngCompare : ::testing::Test {
  // One directory per test: ctest runs the tests of a program side by side.
  QString dir;
  std::string expected;
  QString actual;
  void SetUp() override {
    dir = QDir::temp().filePath(QString("qv-png-compare-") +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    expected = QDir(dir).filePath("picture.png").toStdString();
    actual = QDir(dir).filePath("picture.actual.png");
    // A value inherited from the shell would make comparePng write the expected picture instead of
    // comparing, and the tests that want a failure would break.
    unsetenv("QV_UPDATE_GOLDEN");
  }
  static QImage filled(QRgb c) {
    // 20 by 10 gives the 200 pixels that the failure message counts.
    QImage img(20, 10, QImage::Format_ARGB32_Premultiplied);
    img.fill(c);
    return img;
  }
};

TEST_F(PngCompare, WithinTheToleranceMatchesAndLeavesNoActualPicture) {
  ASSERT_TRUE(filled(qRgb(100, 100, 100)).save(QString::fromStdString(expected)));
  EXPECT_TRUE(test::comparePng(filled(qRgb(102, 99, 100)), expected, 2));
  EXPECT_FALSE(QFile::exists(actual));
}

TEST_F(PngCompare, AFailureWritesTheActualPictureAndSaysHowMuchDiffers) {
  ASSERT_TRUE(filled(qRgb(100, 100, 100)).save(QString::fromStdString(expected)));
  QImage changed = filled(qRgb(100, 100, 100));
  // Four pixels differ in green by 140 - 100 = 40, far over the tolerance of 2. That is 4 / 200 =
  // 0.02 of the picture, so an allowed fraction of 0.05 accepts it.
  for (int x = 0; x < 4; ++x) changed.setPixel(x, 3, qRgb(100, 140, 100));
  auto r = test::comparePng(changed, expected, 2);
  EXPECT_FALSE(r);
  EXPECT_NE(std::string(r.message()).find("4 of 200 pixels"), std::string::npos) << r.message();
  EXPECT_NE(std::string(r.message()).find("40"), std::string::npos) << r.message();
  ASSERT_TRUE(QFile::exists(actual));
  EXPECT_EQ(QImage(actual).pixel(0, 3), qRgb(100, 140, 100));
  // A fraction of differing pixels may be allowed.
  EXPECT_TRUE(test::comparePng(changed, expected, 2, 0.05));
}

TEST_F(PngCompare, MissingOrDifferentlySizedExpectedPicturesFail) {
  EXPECT_FALSE(test::comparePng(filled(qRgb(1, 2, 3)), expected));
  EXPECT_TRUE(QFile::exists(actual));
  ASSERT_TRUE(QImage(5, 5, QImage::Format_ARGB32).save(QString::fromStdString(expected)));
  EXPECT_FALSE(test::comparePng(filled(qRgb(1, 2, 3)), expected));
}

TEST_F(PngCompare, UpdateModeWritesTheExpectedPicture) {
  setenv("QV_UPDATE_GOLDEN", "1", 1);
  EXPECT_TRUE(test::comparePng(filled(qRgb(9, 8, 7)), expected));
  // Cleared before the last comparison, so that one really reads the written file.
  unsetenv("QV_UPDATE_GOLDEN");
  EXPECT_EQ(QImage(QString::fromStdString(expected)).pixel(5, 5), qRgb(9, 8, 7));
  EXPECT_TRUE(test::comparePng(filled(qRgb(9, 8, 7)), expected));
}

}  // namespace
}  // namespace qv
