/*
 * Walks the display tree and draws its visible objects with QPainter, multiplying transforms and
 * opacities on the way down. paintStage clips to the target, fills the background and starts at
 * the root with the mapping from contentToTarget; paintObject recurses through groups and hands
 * other objects to drawOwn, which draws in local coordinates. Pictures pass through two caches
 * held in their ImageData, first the tinted copy and then the scaled ones, so painting a const
 * tree still writes to those mutable fields.
 */
#include "platform/render/painter.h"

#include <QLinearGradient>
#include <QPolygonF>
#include <algorithm>

#include "platform/render/image_tint.h"
#include "platform/render/text_image_qt.h"

namespace qv {

QColor toQColor(Color c) {
  return QColor(c.r, c.g, c.b, c.a);
}

// Whatever is not Solid is built as a gradient, so the callers here rule out an empty paint with
// isNone first. The gradient runs from color to color2 along dir, with Up and Left swapping the
// end points.
QBrush brushFor(const Paint& p, float w, float h) {
  if (p.kind == Paint::Kind::Solid) return QBrush(toQColor(p.color));
  QPointF from, to;
  switch (p.dir) {
    case GradientDir::Down:
      from = {0, 0}, to = {0, h};
      break;
    case GradientDir::Up:
      from = {0, h}, to = {0, 0};
      break;
    case GradientDir::Right:
      from = {0, 0}, to = {w, 0};
      break;
    case GradientDir::Left:
      from = {w, 0}, to = {0, 0};
      break;
  }
  QLinearGradient g(from, to);
  g.setColorAt(0, toQColor(p.color));
  g.setColorAt(1, toQColor(p.color2));
  return QBrush(g);
}

namespace {

QPainter::CompositionMode compositionFor(BlendMode m) {
  switch (m) {
    case BlendMode::Multiply:
      return QPainter::CompositionMode_Multiply;
    case BlendMode::Add:
      return QPainter::CompositionMode_Plus;
    case BlendMode::Screen:
      return QPainter::CompositionMode_Screen;
    case BlendMode::Normal:
      break;
  }
  return QPainter::CompositionMode_SourceOver;
}

// Qt maps x to a * x + c * y + tx and y to b * x + d * y + ty, which fixes the argument order.
QTransform toQTransform(const Affine& m) {
  return QTransform(m.a, m.b, m.c, m.d, m.tx, m.ty);
}

void setShapePaint(QPainter& p, const Shape& s) {
  float w = s.width(), h = s.height();
  p.setBrush(s.fill().isNone() ? QBrush(Qt::NoBrush) : brushFor(s.fill(), w, h));
  // A zero-width QPen would still draw a one-pixel cosmetic line, hence NoPen rather than a pen of
  // width 0.
  if (s.stroke().isNone() || s.strokeWidth() <= 0) {
    p.setPen(Qt::NoPen);
  } else {
    QPen pen(brushFor(s.stroke(), w, h), s.strokeWidth());
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
  }
}

// Keeps one tinted copy per picture: a different tint replaces it, and the returned reference then
// shows the new content. Use the reference before asking for another tint of the same data.
const QImage& tintedImage(const ImageData& data, const Paint& tint) {
  if (tint.isNone()) return data.image;
  if (data.tinted.isNull() || !(data.tintedWith == tint)) {
    data.tinted = tintImage(data.image, tint);
    data.tintedWith = tint;
  }
  return data.tinted;
}

// Draws the picture into `box`. Under a plain scale (no rotation or shear) the picture is scaled
// once to the pixel size it covers and that copy is kept and drawn unscaled: smooth scaling on
// every frame costs far more than copying pixels.
void drawPicture(QPainter& p, const ImageData& data, const Paint& tint, const QRectF& box) {
  const QImage& src = tintedImage(data, tint);
  const QTransform t = p.transform();
  // Rotated, sheared, mirrored or collapsed pictures are left to Qt, since a kept copy only fits
  // an upright, positive scale.
  if (t.type() > QTransform::TxScale || t.m11() <= 0 || t.m22() <= 0) {
    p.drawImage(box, src);
    return;
  }
  const QRectF px = t.mapRect(box);
  // The size in device pixels: a 50 x 30 box at scale 1.5 needs a 75 x 45 copy.
  const QSize size(qRound(px.width()), qRound(px.height()));
  // With equal sizes there is nothing to scale, so no copy is kept.
  if (size.isEmpty() || size == src.size()) {
    p.drawImage(box, src);
    return;
  }
  constexpr size_t kKeptSizes = 4;
  auto& kept = data.scaled;
  auto it = std::find_if(kept.begin(), kept.end(), [&](const ImageData::Scaled& s) {
    return s.image.size() == size && s.tint == tint;
  });
  if (it == kept.end()) {
    QImage copy = src.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // An opaque picture (untinted, or tinted opaquely) is copied without blending.
    if (data.opaque && (tint.isNone() || (tint.kind == Paint::Kind::Solid && tint.color.a == 255)))
      copy = copy.convertToFormat(QImage::Format_RGB32);
    // New copies go to the front and a hit does not reorder them, so the one dropped is the oldest
    // made, not the least recently used.
    if (kept.size() >= kKeptSizes) kept.pop_back();
    kept.insert(kept.begin(), ImageData::Scaled{std::move(copy), tint});
    // The insertion invalidates earlier iterators, so `it` is set again.
    it = kept.begin();
  }
  const QImage& scaled = it->image;
  // At whole pixels, where drawing is a plain copy; the transform is put back for what follows
  // (the outline).
  p.resetTransform();
  // Only the transform was reset; the opacity, blend mode and clip set by paintObject still apply
  // here.
  p.drawImage(QPoint(qRound(px.left()), qRound(px.top())), scaled);
  p.setTransform(t);
}

void drawText(QPainter& p, const Text& t) {
  const TextLayout& tl = t.layout();
  // Embossing draws the text twice more beneath itself: the highlight one unit lower, the shadow
  // one unit higher. The plain colour must come last to cover both.
  if (t.embossed()) {
    p.setPen(toQColor(t.embossHighlight()));
    tl.layout->draw(&p, QPointF(0, 1));
    p.setPen(toQColor(t.embossShadow()));
    tl.layout->draw(&p, QPointF(0, -1));
  }
  p.setPen(toQColor(t.color()));
  tl.layout->draw(&p, QPointF(0, 0));
}

// Expects paintObject to have set the transform, opacity and blend mode; pen and brush are set
// here for each kind that uses them.
void drawOwn(QPainter& p, const DisplayObject& obj) {
  switch (obj.kind()) {
    case ObjectKind::Group:
      break;
    case ObjectKind::Rect: {
      auto& s = static_cast<const Shape&>(obj);
      setShapePaint(p, s);
      p.drawRect(QRectF(0, 0, s.width(), s.height()));
      break;
    }
    case ObjectKind::RoundedRect: {
      auto& s = static_cast<const RoundedRect&>(obj);
      setShapePaint(p, s);
      float r = s.cornerRadius();
      p.drawRoundedRect(QRectF(0, 0, s.width(), s.height()), r, r);
      break;
    }
    case ObjectKind::Circle: {
      auto& s = static_cast<const Circle&>(obj);
      setShapePaint(p, s);
      p.drawEllipse(QRectF(0, 0, s.width(), s.height()));
      break;
    }
    case ObjectKind::Line: {
      auto& l = static_cast<const Line&>(obj);
      if (l.points().size() < 2 || l.strokeWidth() <= 0) break;
      QPen pen(toQColor(l.color()), l.strokeWidth());
      pen.setCapStyle(Qt::FlatCap);
      pen.setJoinStyle(Qt::RoundJoin);
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      QPolygonF poly;
      poly.reserve(static_cast<qsizetype>(l.points().size()));
      for (const Point& pt : l.points()) poly.append(QPointF(pt.x, pt.y));
      p.drawPolyline(poly);
      break;
    }
    case ObjectKind::Image: {
      auto& img = static_cast<const Image&>(obj);
      // A failed picture is skipped before data() is dereferenced.
      if (img.failed() || img.width() <= 0 || img.height() <= 0) break;
      drawPicture(p, *img.data(), img.tint(), QRectF(0, 0, img.width(), img.height()));
      if (!img.stroke().isNone() && img.strokeWidth() > 0) {
        // The outline centred on the edge, as four bands: filling them costs a fraction of
        // stroking the rectangle with a pen.
        const float w = img.width(), h = img.height(), s = img.strokeWidth(), o = s / 2;
        const QBrush brush = brushFor(img.stroke(), w, h);
        const bool aa = p.testRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::Antialiasing, false);
        // The bands meet without overlapping, so a translucent outline is not blended twice at the
        // corners. For w = 100, h = 50, s = 4 the top and bottom bands span x -2 to 102, and the
        // side bands fill only y 2 to 48.
        p.fillRect(QRectF(-o, -o, w + s, s), brush);
        p.fillRect(QRectF(-o, h - o, w + s, s), brush);
        p.fillRect(QRectF(-o, o, s, h - s), brush);
        p.fillRect(QRectF(w - o, o, s, h - s), brush);
        p.setRenderHint(QPainter::Antialiasing, aa);
      }
      break;
    }
    case ObjectKind::Text:
      drawText(p, static_cast<const Text&>(obj));
      break;
  }
}

}  // namespace

// Alpha is passed down to each drawn object rather than applied to a flattened group, so
// overlapping children of a half-transparent group show through each other.
void paintObject(QPainter& p, const DisplayObject& obj, const QTransform& parent, float parentAlpha) {
  if (!obj.isVisible() || obj.alpha() <= 0) return;
  const float alpha = parentAlpha * obj.alpha();
  // Qt applies the left factor first: local to parent, then parent to device.
  const QTransform t = toQTransform(obj.localTransform()) * parent;
  if (obj.kind() == ObjectKind::Group) {
    auto& g = static_cast<const Group&>(obj);
    if (g.hasClip()) {
      const Bounds& c = g.clip();
      p.save();
      // The clip rectangle is in the group's own coordinates, so the transform must be set before
      // it. IntersectClip keeps nested clips inside the outer ones, and the restore after the
      // children lifts this one.
      p.setTransform(t);
      p.setClipRect(QRectF(c.xMin, c.yMin, c.width(), c.height()), Qt::IntersectClip);
    }
    for (const ObjectPtr& c : g.children()) paintObject(p, *c, t, alpha);
    if (g.hasClip()) p.restore();
    return;
  }
  // Both are absolute values, not added to what the painter holds, so a drawn object need not
  // restore them for the next.
  p.setTransform(t);
  p.setOpacity(alpha);
  const bool blended = obj.blendMode() != BlendMode::Normal;
  if (blended) p.setCompositionMode(compositionFor(obj.blendMode()));
  drawOwn(p, obj);
  // The next object with a Normal blend mode does not set a mode, so it relies on this reset.
  if (blended) p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// Maps the visible bounds' top left corner onto the target's. With xMin = -20, width 360 and a
// target 720 wide at 0, sx is 2 and the offset 40, so x = -20 lands on 0 and x = 340 on 720. An
// empty extent falls back to scale 1 instead of dividing by zero.
QTransform contentToTarget(const Stage& stage, const QRectF& target) {
  Bounds v = stage.visibleBounds();
  qreal sx = v.width() > 0 ? target.width() / v.width() : 1;
  qreal sy = v.height() > 0 ? target.height() / v.height() : 1;
  return QTransform(sx, 0, 0, sy, target.left() - v.xMin * sx, target.top() - v.yMin * sy);
}

// Expects a painter without a transform of its own: the clip and background would follow it, while
// paintObject replaces it.
void paintStage(QPainter& p, const Stage& stage, const QRectF& target) {
  p.save();
  p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
  p.setClipRect(target);
  p.fillRect(target, toQColor(stage.background()));
  paintObject(p, *stage.root(), contentToTarget(stage, target), 1.f);
  p.restore();
}

QImage renderStage(const Stage& stage, QSize sizePx) {
  QImage img(sizePx, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised pixels, so it is cleared before painting.
  img.fill(Qt::transparent);
  QPainter p(&img);
  paintStage(p, stage, QRectF(QPointF(0, 0), QSizeF(sizePx)));
  p.end();
  return img;
}

bool writePng(const QImage& image, const std::string& path, std::string* error) {
  if (image.save(QString::fromStdString(path), "PNG")) return true;
  if (error) *error = "cannot write PNG " + path;
  return false;
}

}  // namespace qv
