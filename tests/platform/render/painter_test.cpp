#include "platform/render/painter.h"

#include <gtest/gtest.h>

#include <QImage>

#include "platform/render/image_tint.h"
#include "platform/system/directories.h"
#include "support/harness.h"

namespace qv {
namespace {

// Writes a small picture into the temporary directory: left half opaque white, right half
// half-transparent blue, with a black diagonal so that scaling and orientation show.
// The test's directories: the pictures are written to and read from the temporary one.
Directories& dirs() {
  static Directories d;
  return d;
}

std::string writeFixture(const std::string& name, const char* format) {
  QImage img(16, 16, QImage::Format_ARGB32);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      img.setPixel(x, y, x < 8 ? qRgba(255, 255, 255, 255) : qRgba(0, 0, 255, 128));
  for (int i = 0; i < 16; ++i) img.setPixel(i, i, qRgba(0, 0, 0, 255));
  std::string path = dirs().pathFor(name, BaseDir::Temporary);
  EXPECT_TRUE(img.save(QString::fromStdString(path), format));
  return name;
}

QRgb at(const QImage& img, int x, int y) {
  return img.pixel(x, y);
}

// A stage whose content maps one to one onto pixels.
struct PixelStage : ::testing::Test {
  Stage stage{100, 100};
  QImage render() { return renderStage(stage, QSize(100, 100)); }
  Group& layer() { return *stage.scenesLayer(); }
};

TEST(PainterGolden, EveryObjectKindAndFill) {
  test::HeadlessApp app;
  Stage& s = app.stage();
  s.setBackground(rgb(20, 20, 30));
  auto& g = *s.scenesLayer();

  auto bg = Rect::make(0, 0, 320, 533);
  bg->setFill(Paint::gradient(rgb(60, 60, 90), rgb(10, 10, 20), GradientDir::Down));
  g.insert(bg);

  auto solid = Rect::make(10, 10, 60, 40);
  solid->setFillColor(rgb(200, 40, 40));
  solid->setStroke(Paint::solid(rgb(255, 255, 255)), 2);
  g.insert(solid);
  auto right = Rect::make(80, 10, 60, 40);
  right->setFill(Paint::gradient(rgb(255, 255, 0), rgb(0, 128, 0), GradientDir::Right));
  g.insert(right);
  auto up = Rect::make(150, 10, 60, 40);
  up->setFill(Paint::gradient(rgb(255, 0, 255), rgb(0, 0, 255, 60), GradientDir::Up));
  g.insert(up);
  auto left = Rect::make(220, 10, 60, 40);
  left->setFill(Paint::gradient(rgb(0, 255, 255), rgb(255, 128, 0), GradientDir::Left));
  left->setStroke(Paint::gradient(rgb(255, 255, 255), rgb(0, 0, 0), GradientDir::Down), 3);
  g.insert(left);

  auto rounded = RoundedRect::make(10, 60, 90, 50, 12);
  rounded->setFill(Paint::gradient(rgb(185, 185, 185), rgb(133, 133, 133)));
  rounded->setStroke(Paint::solid(rgb(10, 10, 10)), 1);
  g.insert(rounded);
  auto circle = Circle::make(140, 85, 25);
  circle->setFillColor(rgb(40, 160, 220, 200));
  circle->setStroke(Paint::solid(rgb(250, 250, 250)), 2);
  g.insert(circle);
  auto line = Line::make({{180, 60}, {210, 110}, {240, 70}, {300, 100}});
  line->setColor(rgb(255, 200, 0));
  line->setStrokeWidth(3);
  g.insert(line);

  // A nested group: alpha multiplies down, the group is scaled and rotated about its position.
  auto nest = Group::make();
  nest->setPosition(80, 170);
  nest->setAlpha(0.6f);
  nest->setRotation(15);
  nest->setScale(1.2f, 0.8f);
  auto inner = Rect::make(-40, -30, 80, 60);
  inner->setFillColor(rgb(0, 220, 120));
  inner->setAlpha(0.5f);
  nest->insert(inner);
  auto innerText = Text::make("nested", 0, 0, kFontRobotoBold, 16);
  innerText->setColor(rgb(255, 255, 255));
  nest->insert(innerText);
  g.insert(nest);

  // Images: natural size, scaled, tinted solid and with a gradient, a multiply overlay.
  std::string png = writeFixture("golden-fixture.png", "PNG");
  std::string jpg = writeFixture("golden-fixture.jpg", "JPG");
  auto natural = Image::make(dirs(), png, BaseDir::Temporary);
  natural->setPosition(180, 150);
  g.insert(natural);
  auto scaled = Image::make(dirs(), png, BaseDir::Temporary, 48, 32);
  scaled->setPosition(230, 150);
  scaled->setRotation(-20);
  g.insert(scaled);
  auto tinted = Image::make(dirs(), png, BaseDir::Temporary, 32, 32);
  tinted->setPosition(290, 150);
  tinted->setTint(Paint::solid(rgb(255, 120, 0)));
  g.insert(tinted);
  auto photo = Image::make(dirs(), jpg, BaseDir::Temporary, 64, 64);
  photo->setPosition(200, 230);
  photo->setTint(Paint::gradient(rgb(255, 255, 255), rgb(0, 80, 255), GradientDir::Down));
  g.insert(photo);
  auto overlay = Rect::make(180, 210, 80, 30);
  overlay->setFillColor(rgb(255, 128, 128));
  overlay->setBlendMode(BlendMode::Multiply);
  g.insert(overlay);

  // Texts: one line with reference points, wrapped and aligned, embossed.
  auto title = Text::make("Quorvine", 160, 290, kFontRobotoBold, 22);
  title->setColor(rgb(245, 245, 245));
  title->setEmboss(rgb(170, 170, 170, 100), rgb(50, 50, 50, 100));
  g.insert(title);
  auto leftTop = Text::make("top left anchor", 0, 0, kFontRobotoRegular, 14);
  leftTop->setReferencePoint(Anchor::TopLeft);
  leftTop->setPosition(10, 310);
  leftTop->setColor(rgb(255, 255, 0));
  g.insert(leftTop);
  auto wrapped = Text::makeWrapped("A longer message that wraps onto several lines at its width.", 10, 340,
                                   140, kFontRobotoRegular, 14);
  wrapped->setColor(rgb(230, 230, 230));
  g.insert(wrapped);
  auto centred =
      Text::makeWrapped("centred\nlines here", 170, 340, 140, kFontRobotoRegular, 14, TextAlign::Center);
  centred->setColor(rgb(120, 220, 255));
  g.insert(centred);
  auto rightAligned = Text::makeWrapped("right", 170, 390, 140, kFontRobotoBold, 14, TextAlign::Right);
  rightAligned->setColor(rgb(255, 160, 160));
  g.insert(rightAligned);

  // Hidden and fully transparent objects draw nothing; the overlay layer draws above the screens.
  auto hidden = Rect::make(0, 0, 320, 533);
  hidden->setVisible(false);
  g.insert(hidden);
  auto badge = Circle::make(300, 500, 12);
  badge->setFillColor(rgb(220, 30, 30));
  s.overlayLayer()->insert(badge);

  EXPECT_TRUE(test::comparePng(app.renderStageOnly(), test::goldenPath("render_every_kind.png")));
}

TEST_F(PixelStage, AlphaMultipliesDownTheTree) {
  auto outer = layer().add<Group>();
  outer->setAlpha(0.5f);
  auto r = Rect::make(0, 0, 100, 100);
  r->setFillColor(rgb(255, 255, 255));
  r->setAlpha(0.5f);
  outer->insert(r);
  EXPECT_NEAR(qRed(at(render(), 50, 50)), 64, 2);
  outer->setAlpha(0);
  EXPECT_EQ(at(render(), 50, 50), qRgb(0, 0, 0));
}

TEST_F(PixelStage, GradientsRunTheirWay) {
  struct Case {
    GradientDir dir;
    QPoint first, second;  // where the first and second colour show
  };
  for (Case c : {Case{GradientDir::Down, {50, 1}, {50, 98}}, Case{GradientDir::Up, {50, 98}, {50, 1}},
                 Case{GradientDir::Right, {1, 50}, {98, 50}}, Case{GradientDir::Left, {98, 50}, {1, 50}}}) {
    layer().removeAll();
    auto r = Rect::make(0, 0, 100, 100);
    r->setFill(Paint::gradient(rgb(255, 0, 0), rgb(0, 0, 255), c.dir));
    layer().insert(r);
    QImage img = render();
    SCOPED_TRACE(static_cast<int>(c.dir));
    EXPECT_GT(qRed(img.pixel(c.first)), 245);
    EXPECT_GT(qBlue(img.pixel(c.second)), 245);
  }
}

TEST_F(PixelStage, TransformsPlaceTheShape) {
  // A 40x10 bar centred at (50, 50), turned upright by a rotation of 90 degrees about its centre.
  auto bar = Rect::make(30, 45, 40, 10);
  bar->setFillColor(rgb(255, 255, 255));
  layer().insert(bar);
  bar->setRotation(90);
  QImage img = render();
  EXPECT_EQ(at(img, 50, 33), qRgb(255, 255, 255));
  EXPECT_EQ(at(img, 35, 50), qRgb(0, 0, 0));
  // Scaled about a top-left reference point it grows to the right and down only.
  bar->setRotation(0);
  bar->setReferencePoint(Anchor::TopLeft);
  bar->setScale(2, 2);
  img = render();
  EXPECT_EQ(at(img, 29, 50), qRgb(0, 0, 0));
  EXPECT_EQ(at(img, 105 - 10, 60), qRgb(255, 255, 255));
}

TEST_F(PixelStage, TintAndMultiplyColourAnImage) {
  std::string file = writeFixture("tint-fixture.png", "PNG");
  auto img = Image::make(dirs(), file, BaseDir::Temporary, 100, 100);
  ASSERT_FALSE(img->failed());
  img->setPosition(50, 50);
  img->setTint(Paint::solid(rgb(255, 0, 0)));
  layer().insert(img);
  QImage out = render();
  EXPECT_EQ(at(out, 10, 60), qRgb(255, 0, 0));  // white times red
  EXPECT_EQ(at(out, 90, 20), qRgb(0, 0, 0));    // blue times red is black, over black

  layer().removeAll();
  auto under = Rect::make(0, 0, 100, 100);
  under->setFillColor(rgb(200, 100, 50));
  layer().insert(under);
  auto over = Rect::make(0, 0, 100, 100);
  over->setFillColor(rgb(128, 255, 0));
  over->setBlendMode(BlendMode::Multiply);
  layer().insert(over);
  QRgb px = at(render(), 50, 50);
  EXPECT_NEAR(qRed(px), 100, 2);
  EXPECT_NEAR(qGreen(px), 100, 2);
  EXPECT_NEAR(qBlue(px), 0, 2);
}

TEST_F(PixelStage, ImageOutlineLiesOnItsEdgeOverThePicture) {
  std::string file = writeFixture("outline-fixture.png", "PNG");
  auto img = Image::make(dirs(), file, BaseDir::Temporary, 60, 60);
  img->setReferencePoint(Anchor::TopLeft);
  img->setPosition(20, 20);
  layer().insert(img);
  EXPECT_EQ(at(render(), 20, 40), qRgb(255, 255, 255));  // no outline by default
  img->setStroke(Paint::solid(rgb(255, 0, 0)), 4);
  QImage out = render();
  EXPECT_EQ(at(out, 19, 40), qRgb(255, 0, 0));  // outside half
  EXPECT_EQ(at(out, 21, 40), qRgb(255, 0, 0));  // inside half, over the picture
  EXPECT_EQ(at(out, 25, 40), qRgb(255, 255, 255));
  EXPECT_EQ(at(out, 16, 40), qRgb(0, 0, 0));
}

TEST(ImageTint, MultipliesEveryChannelIncludingAlpha) {
  QImage src(4, 1, QImage::Format_ARGB32_Premultiplied);
  src.fill(qRgba(255, 255, 255, 255));
  QImage solid = tintImage(src, Paint::solid(rgb(255, 128, 0, 128)));
  QRgb p = solid.convertToFormat(QImage::Format_ARGB32).pixel(0, 0);
  EXPECT_NEAR(qAlpha(p), 128, 1);
  EXPECT_NEAR(qRed(p), 255, 2);
  EXPECT_NEAR(qGreen(p), 128, 2);
  EXPECT_EQ(qBlue(p), 0);
  // A gradient to the left starts with its first colour at the right edge.
  QImage grad = tintImage(src, Paint::gradient(rgb(255, 0, 0), rgb(0, 0, 255), GradientDir::Left));
  EXPECT_GT(qRed(grad.pixel(3, 0)), qRed(grad.pixel(0, 0)));
  EXPECT_GT(qBlue(grad.pixel(0, 0)), qBlue(grad.pixel(3, 0)));
}

TEST(Letterbox, ContentMapsOntoTheTargetAndBarsTakeTheBackground) {
  Stage stage(320, 480);
  stage.setVisibleBounds({-10, 0, 330, 480});
  stage.setBackground(rgb(0, 0, 80));
  QTransform t = contentToTarget(stage, QRectF(0, 0, 680, 960));
  EXPECT_EQ(t.map(QPointF(0, 0)), QPointF(20, 0));
  EXPECT_EQ(t.map(QPointF(320, 480)), QPointF(660, 960));

  auto r = Rect::make(0, 0, 320, 480);
  r->setFillColor(rgb(255, 255, 255));
  stage.scenesLayer()->insert(r);
  QImage img = renderStage(stage, QSize(340, 480));
  EXPECT_EQ(img.pixel(5, 240), qRgb(0, 0, 80));
  EXPECT_EQ(img.pixel(12, 240), qRgb(255, 255, 255));
  EXPECT_EQ(img.pixel(335, 240), qRgb(0, 0, 80));
}

TEST_F(PixelStage, AnImageThatDidNotDecodeDrawsNothing) {
  auto img = Image::make(dirs(), "no-such-picture.png", BaseDir::Temporary, 50, 50);
  EXPECT_TRUE(img->failed());
  layer().insert(img);
  EXPECT_EQ(at(render(), 25, 25), qRgb(0, 0, 0));
}

TEST_F(PixelStage, EmbossCopiesSitOneBelowAndOneAbove) {
  auto t = Text::make("I", 50, 50, kFontRobotoBold, 40);
  t->setColor(rgb(255, 255, 255));
  layer().insert(t);
  // The rows of a column through the stem where a channel is lit, top and bottom.
  auto extent = [](const QImage& img, int x, int (*channel)(QRgb)) {
    int top = -1, bottom = -1;
    for (int y = 0; y < img.height(); ++y)
      if (channel(img.pixel(x, y)) > 128) {
        if (top < 0) top = y;
        bottom = y;
      }
    return std::pair{top, bottom};
  };
  QImage plain = render();
  int x = -1;
  for (int cx = 0; cx < 100 && x < 0; ++cx)
    if (qRed(plain.pixel(cx, 50)) == 255) x = cx + 2;
  ASSERT_GE(x, 0);
  auto [top, bottom] = extent(plain, x, [](QRgb p) { return qRed(p); });

  // With the text itself transparent only the copies show: the shadow (blue, drawn last) one
  // above, the highlight (red) one below.
  t->setColor(rgb(0, 0, 0, 0));
  t->setEmboss(rgb(255, 0, 0), rgb(0, 0, 255));
  QImage embossed = render();
  EXPECT_EQ(extent(embossed, x, [](QRgb p) { return qBlue(p); }).first, top - 1);
  EXPECT_EQ(extent(embossed, x, [](QRgb p) { return qRed(p); }).second, bottom + 1);
}

}  // namespace
}  // namespace qv
