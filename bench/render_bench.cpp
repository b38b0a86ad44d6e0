// Rendering costs: an idle second draws no frame; a full frame of a 200-object screen painted
// from the tree, against the same picture painted by a flat list of the same QPainter calls with
// the same prepared texts (the tree walk's own overhead; the ratio must stay at most 1.2).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/display/stage.h"
#include "platform/host/qt_loop_driver.h"
#include "platform/loop/event_loop.h"
#include "platform/render/image_tint.h"
#include "platform/render/painter.h"
#include "platform/render/text_image_qt.h"
#include "platform/system/device_profile.h"
#include "platform/system/directories.h"
#include "run_times.h"

namespace qv {
namespace {

// Compares two ways of painting one prepared screen, and counts the paints of a screen on which
// nothing changes. A single static Screen feeds every benchmark: the tree way walks its objects on
// each frame, while the flat way has collect turn them once into a vector of Cmd that paintFlat
// replays. collect runs outside the timed loops, so the difference in time is the cost of the
// walk. main first has both ways painted and compared, then runs the benchmarks and turns the
// ratio into the exit code.
constexpr int kRows = 25;  // eight objects a row: 200 objects

// The benchmark's directories: the avatar is written to and read from the temporary one.
Directories& dirs() {
  // Built on first use, so the directories exist before the Screen constructor writes the avatar
  // and are shared by the later image loads.
  static Directories d;
  return d;
}

std::string writeAvatar() {
  QImage img(64, 64, QImage::Format_ARGB32);
  // Alpha falls from 255 at the top left to 129 at the bottom right (255 - (63 + 63)), so the
  // picture has to be blended with the gradient under it instead of merely copied.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) img.setPixel(x, y, qRgba(x * 4, y * 4, 128, 255 - (x + y)));
  std::string name = "bench-avatar.png";
  img.save(QString::fromStdString(dirs().pathFor(name, BaseDir::Temporary)));
  return name;
}

// A chat-list-like screen: rows of gradient backgrounds, avatars (some tinted), names, wrapped
// messages, embossed time stamps, status dots, separators and rounded badges.
struct Screen {
  // Must stay declared before stage: members are initialized in declaration order, and stage takes
  // its width and height from area.
  ContentArea area = computeContentArea(DeviceProfile{});
  Stage stage{area.width, area.height};
  // The size of the picture in target pixels, apart from the stage's own units; contentToTarget
  // makes the step from one to the other.
  QSize size{480, 800};
  Screen() {
    stage.setVisibleBounds(area.visible);
    std::string avatar = writeAvatar();
    auto& layer = *stage.scenesLayer();
    // Each turn adds one group with eight leaves, 22 units below the last: 25 rows fill 550 units.
    // A ninth object in a row would make the 200 in the comments wrong.
    for (int i = 0; i < kRows; ++i) {
      auto row = layer.add<Group>();
      row->setPosition(0, i * 22.f);
      auto bg = Rect::make(0, 0, 320, 22);
      bg->setFill(Paint::gradient(rgb(240, 240, 240), rgb(210, 210, 215)));
      row->insert(bg);
      auto img = Image::make(dirs(), avatar, BaseDir::Temporary, 20, 20);
      img->setPosition(12, 11);
      // Odd rows only, 12 of the 25, so both tinted and plain pictures are painted.
      if (i % 2) img->setTint(Paint::solid(rgb(255, 200, 150)));
      row->insert(img);
      auto name = Text::make("User " + std::to_string(i), 0, 0, kFontRobotoBold, 12);
      name->setReferencePoint(Anchor::TopLeft);
      name->setPosition(26, 1);
      name->setColor(rgb(20, 20, 20));
      row->insert(name);
      auto msg =
          Text::makeWrapped("A message text that wraps onto a second line in the row " + std::to_string(i),
                            90, 1, 170, kFontRobotoRegular, 9);
      msg->setColor(rgb(60, 60, 60));
      row->insert(msg);
      auto time = Text::make(std::to_string(i) + " min", 290, 6, kFontRobotoRegular, 9);
      time->setColor(rgb(245, 245, 245));
      time->setEmboss(rgb(170, 170, 170, 100), rgb(50, 50, 50, 100));
      row->insert(time);
      auto dot = Circle::make(295, 16, 3);
      dot->setFillColor(i % 3 ? rgb(40, 200, 40) : rgb(200, 200, 200));
      row->insert(dot);
      auto badge = RoundedRect::make(300, 12, 16, 8, 4);
      badge->setFill(Paint::gradient(rgb(230, 60, 60), rgb(180, 20, 20), GradientDir::Right));
      badge->setStroke(Paint::solid(rgb(255, 255, 255)), 1);
      row->insert(badge);
      auto sep = Line::make(0, 21.5f, 320, 21.5f);
      sep->setColor(rgb(180, 180, 180));
      row->insert(sep);
    }
  }
};

// ---- The flat list: every call the painter makes for this screen, prepared once.

struct Cmd {
  // Selects which of the fields below paintFlat reads; the others keep their defaults.
  enum Kind { Rect, Rounded, Ellipse, Polyline, Image, Text } kind;
  QTransform transform;
  qreal opacity;
  QBrush brush;
  QPen pen;
  QRectF rect;
  qreal radius = 0;
  QPolygonF poly;
  QImage image;
  QPoint pixel;  // where a pre-scaled image goes, in pixels
  bool atPixel = false;
  // Not owned: it points into the Text object of the tree, so the screen has to outlive the list
  // and its texts must not be laid out anew while the list is in use.
  const QTextLayout* text = nullptr;
  QColor color, highlight, shadow;
  bool embossed = false;
};

// Walks depth first and appends the leaves in child order, which makes the list order the painting
// order. A hidden or fully transparent group drops out with everything under it.
void collect(const DisplayObject& o, const QTransform& parent, float parentAlpha, std::vector<Cmd>& out) {
  if (!o.isVisible() || o.alpha() <= 0) return;
  const Affine& m = o.localTransform();
  // Qt applies the left factor first, so the object's own transform comes before its parent's. A
  // child offset of (5, 3) in a group moved by (0, 66) ends at (5, 69), before the outermost
  // scale.
  QTransform t = QTransform(m.a, m.b, m.c, m.d, m.tx, m.ty) * parent;
  // Opacity multiplies down the tree: 0.5 inside a group of 0.5 gives 0.25. The product is stored
  // because the list has no groups left to inherit from.
  float alpha = parentAlpha * o.alpha();
  if (o.kind() == ObjectKind::Group) {
    for (auto& c : static_cast<const Group&>(o).children()) collect(*c, t, alpha, out);
    return;
  }
  Cmd c{};
  c.transform = t;
  c.opacity = alpha;
  auto shape = [&](const Shape& s) {
    c.brush = s.fill().isNone() ? QBrush(Qt::NoBrush) : brushFor(s.fill(), s.width(), s.height());
    // A width of 0 needs its own branch: a QPen of width 0 still draws, as a one-pixel line,
    // whereas Qt::NoPen draws nothing.
    if (s.stroke().isNone() || s.strokeWidth() <= 0) {
      c.pen = QPen(Qt::NoPen);
    } else {
      c.pen = QPen(brushFor(s.stroke(), s.width(), s.height()), s.strokeWidth());
      c.pen.setJoinStyle(Qt::MiterJoin);
    }
    // Starts at the origin because the position is already in the transform.
    c.rect = QRectF(0, 0, s.width(), s.height());
  };
  switch (o.kind()) {
    case ObjectKind::Rect:
      c.kind = Cmd::Rect, shape(static_cast<const Shape&>(o));
      break;
    case ObjectKind::RoundedRect:
      c.kind = Cmd::Rounded, shape(static_cast<const Shape&>(o));
      c.radius = static_cast<const RoundedRect&>(o).cornerRadius();
      break;
    case ObjectKind::Circle:
      c.kind = Cmd::Ellipse, shape(static_cast<const Shape&>(o));
      break;
    case ObjectKind::Line: {
      auto& l = static_cast<const Line&>(o);
      c.kind = Cmd::Polyline;
      c.pen = QPen(toQColor(l.color()), l.strokeWidth());
      c.pen.setCapStyle(Qt::FlatCap);
      c.pen.setJoinStyle(Qt::RoundJoin);
      for (auto& p : l.points()) c.poly.append(QPointF(p.x, p.y));
      break;
    }
    case ObjectKind::Image: {
      auto& img = static_cast<const qv::Image&>(o);
      c.kind = Cmd::Image;
      c.rect = QRectF(0, 0, img.width(), img.height());
      // The tint is worked out here once, so no frame of the flat list pays for it.
      c.image = tintImage(img.data()->image, img.tint());
      // As the painter does it: under a plain scale the picture is scaled once to the pixels it
      // covers and copied there at whole pixels on every frame.
      if (t.type() <= QTransform::TxScale && t.m11() > 0 && t.m22() > 0) {
        // For example, a 20 x 20 object under a scale of 1.5 covers 30 x 30 pixels, so the 64 x 64
        // avatar is reduced to 30 x 30 here. Rotated, sheared or mirrored pictures fail the test
        // above and are drawn through their transform.
        QRectF px = t.mapRect(c.rect);
        QSize size(qRound(px.width()), qRound(px.height()));
        // An empty size cannot be scaled to, and an equal one needs no scaling; both leave atPixel
        // false, so the picture goes through the transform and rect.
        if (!size.isEmpty() && size != c.image.size()) {
          c.image = c.image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
          c.pixel = QPoint(qRound(px.left()), qRound(px.top()));
          c.atPixel = true;
        }
      }
      break;
    }
    case ObjectKind::Text: {
      auto& t = static_cast<const qv::Text&>(o);
      c.kind = Cmd::Text;
      c.text = t.layout().layout.get();
      c.color = toQColor(t.color());
      c.embossed = t.embossed();
      c.highlight = toQColor(t.embossHighlight());
      c.shadow = toQColor(t.embossShadow());
      break;
    }
    // Groups have already returned above, after their children were collected.
    case ObjectKind::Group:
      break;
  }
  out.push_back(std::move(c));
}

void paintFlat(QPainter& p, const std::vector<Cmd>& cmds, const QRectF& target, QColor background) {
  p.save();
  p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
  // Clip and background come before the first command's transform, so target is read in the
  // coordinates the painter arrived with.
  p.setClipRect(target);
  p.fillRect(target, background);
  for (const Cmd& c : cmds) {
    // Replaces the previous transform instead of adding to it, since each command carries the full
    // path from the object to the target.
    p.setTransform(c.transform);
    p.setOpacity(c.opacity);
    switch (c.kind) {
      case Cmd::Rect:
        p.setBrush(c.brush), p.setPen(c.pen), p.drawRect(c.rect);
        break;
      case Cmd::Rounded:
        p.setBrush(c.brush), p.setPen(c.pen), p.drawRoundedRect(c.rect, c.radius, c.radius);
        break;
      case Cmd::Ellipse:
        p.setBrush(c.brush), p.setPen(c.pen), p.drawEllipse(c.rect);
        break;
      case Cmd::Polyline:
        p.setPen(c.pen), p.setBrush(Qt::NoBrush), p.drawPolyline(c.poly);
        break;
      case Cmd::Image:
        if (c.atPixel) {
          // The pixel position is already in target coordinates; with the command's transform
          // still set it would be scaled and moved a second time. The next command sets its own
          // transform, so nothing has to be put back.
          p.resetTransform();
          p.drawImage(c.pixel, c.image);
        } else {
          p.drawImage(c.rect, c.image);
        }
        break;
      case Cmd::Text:
        // The emboss is two more passes of the same layout, the highlight one unit lower and the
        // shadow one unit higher. They have to come before the text's own colour, which covers all
        // but their edges.
        if (c.embossed) {
          p.setPen(c.highlight);
          c.text->draw(&p, QPointF(0, 1));
          p.setPen(c.shadow);
          c.text->draw(&p, QPointF(0, -1));
        }
        p.setPen(c.color);
        c.text->draw(&p, QPointF(0, 0));
        break;
    }
  }
  p.restore();
}

// Counts leaves only; a group gives the sum of its children, and 0 when empty. Unlike collect it
// also counts hidden objects.
size_t countObjects(const DisplayObject& o) {
  if (o.kind() != ObjectKind::Group) return 1;
  size_t n = 0;
  for (auto& c : static_cast<const Group&>(o).children()) n += countObjects(*c);
  return n;
}

// Built on the first call, which samePicture makes before any benchmark is timed and after the
// QGuiApplication exists.
Screen& screen() {
  static Screen s;
  return s;
}

void BM_FrameFromTree(benchmark::State& state) {
  Screen& s = screen();
  QImage target(s.size, QImage::Format_ARGB32_Premultiplied);
  const QRectF rect(QPointF(0, 0), QSizeF(s.size));
  for (auto _ : state) {
    QPainter p(&target);
    paintStage(p, s.stage, rect);
    // Ends the painting inside the timed loop, before the pixels are touched, so the whole frame
    // is counted.
    p.end();
    benchmark::DoNotOptimize(target.constBits());
  }
  state.counters["objects"] = static_cast<double>(countObjects(*s.stage.root()));
}
BENCHMARK(BM_FrameFromTree)->Unit(benchmark::kMicrosecond);

void BM_FrameFromFlatList(benchmark::State& state) {
  Screen& s = screen();
  std::vector<Cmd> cmds;
  const QRectF rect(QPointF(0, 0), QSizeF(s.size));
  // Transforms, brushes, tinted and scaled pictures are all prepared here, ahead of the timing.
  // The list stays valid because nothing changes the screen during the loop.
  collect(*s.stage.root(), contentToTarget(s.stage, rect), 1.f, cmds);
  QImage target(s.size, QImage::Format_ARGB32_Premultiplied);
  const QColor bg = toQColor(s.stage.background());
  for (auto _ : state) {
    QPainter p(&target);
    paintFlat(p, cmds, rect, bg);
    p.end();
    benchmark::DoNotOptimize(target.constBits());
  }
  state.counters["objects"] = static_cast<double>(cmds.size());
}
BENCHMARK(BM_FrameFromFlatList)->Unit(benchmark::kMicrosecond);

// One second of the loop driver on Qt's loop with nothing changing: frame opportunities every
// 16 ms of a manual clock, none of which may draw.
void BM_IdleSecond(benchmark::State& state) {
  Screen& s = screen();
  ManualClock clock;
  EventLoop loop(clock);
  QImage target(s.size, QImage::Format_ARGB32_Premultiplied);
  int64_t draws = 0;
  QtLoopDriver driver(loop, [&] {
    ++draws;
    QPainter p(&target);
    paintStage(p, s.stage, QRectF(QPointF(0, 0), QSizeF(s.size)));
  });
  for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();  // the first picture
  // Taken after the start-up passes, so the first picture does not count as a draw of an idle
  // second.
  const int64_t before = draws;
  int64_t seconds = 0;
  for (auto _ : state) {
    // 63 steps of 16 ms, thus 1008 ms of the manual clock. The clock moves before the poke, so the
    // driver meets a new time at every step.
    for (int t = 0; t < 1000; t += 16) {
      clock.set(clock.nowMs() + 16);
      driver.poke();
      QCoreApplication::processEvents();
    }
    ++seconds;
  }
  // The average over all idle seconds, 0 when no step drew. It is only reported; the exit code
  // depends on the ratio in main.
  state.counters["frames_drawn_per_idle_second"] =
      static_cast<double>(draws - before) / static_cast<double>(seconds ? seconds : 1);
}
BENCHMARK(BM_IdleSecond)->Unit(benchmark::kMicrosecond);

// The two ways must paint the same picture, or the comparison means nothing.
bool samePicture() {
  Screen& s = screen();
  const QRectF rect(QPointF(0, 0), QSizeF(s.size));
  QImage tree = renderStage(s.stage, s.size);
  std::vector<Cmd> cmds;
  collect(*s.stage.root(), contentToTarget(s.stage, rect), 1.f, cmds);
  QImage flat(s.size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined memory, and any pixel left unpainted would make the comparison
  // random.
  flat.fill(Qt::transparent);
  QPainter p(&flat);
  paintFlat(p, cmds, rect, toQColor(s.stage.background()));
  p.end();
  // Compares pixel by pixel with no tolerance, so a change in how the painter draws must be
  // followed in collect or paintFlat.
  return tree == flat;
}

}  // namespace
}  // namespace qv

int main(int argc, char** argv) {
  // The second function runs before the benchmarks and ends the program with 1 on a mismatch. The
  // first judges the times: 60 against 52 gives 1.154 and exit code 0, 65 against 52 gives 1.25
  // and exit code 1.
  return qv::bench::runBenchmarks(
      argc, argv,
      [](const qv::bench::TimesReporter& times) {
        double r = times.ratio("BM_FrameFromTree", "BM_FrameFromFlatList");
        return qv::bench::withinLimit("tree / flat list", r, 1.2) ? 0 : 1;
      },
      [] {
        if (qv::samePicture()) return true;
        std::fprintf(stderr, "the flat list does not paint the tree's picture\n");
        return false;
      });
}
