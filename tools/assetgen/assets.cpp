#include "assets.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>
#include <cmath>

namespace assetgen {

namespace {

const QColor kWhite(255, 255, 255);
const QColor kBrandBlue(30, 144, 255);
const QColor kDeepBlue(20, 98, 164);
const QColor kVine(76, 175, 80);

QPen roundPen(const QColor& c, double width) {
  QPen pen(c, width);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

// A gradient from `top` at the picture's top to `bottom` at height h.
QLinearGradient downward(double h, const QColor& top, const QColor& bottom) {
  QLinearGradient g(0, 0, 0, h);
  g.setColorAt(0, top);
  g.setColorAt(1, bottom);
  return g;
}

// Covers the whole w by h picture with downward(h, top, bottom).
void fillDownward(QPainter& p, double w, double h, const QColor& top, const QColor& bottom) {
  p.setPen(Qt::NoPen);
  p.setBrush(downward(h, top, bottom));
  p.drawRect(QRectF(0, 0, w, h));
}

// A left-pointing caret, as the header's back area shows it.
void backArrow(QPainter& p, double w, double h) {
  p.setPen(roundPen(kWhite, w * 0.16));
  QPainterPath path;
  path.moveTo(w * 0.66, h * 0.14);
  path.lineTo(w * 0.30, h * 0.50);
  path.lineTo(w * 0.66, h * 0.86);
  p.drawPath(path);
}

// Three bars: the main menu button.
void menuLines(QPainter& p, double w, double h) {
  p.setPen(Qt::NoPen);
  p.setBrush(kWhite);
  double bar = h * 0.14;
  for (double y : {0.20, 0.50, 0.80})
    p.drawRoundedRect(QRectF(w * 0.08, h * y - bar / 2, w * 0.84, bar), bar / 2, bar / 2);
}

// A round speech bubble with its tail at the lower left.
QPainterPath bubble(double cx, double cy, double r) {
  QPainterPath path;
  path.addEllipse(QPointF(cx, cy), r, r * 0.9);
  QPainterPath tail;
  tail.moveTo(cx - r * 0.55, cy + r * 0.55);
  tail.lineTo(cx - r * 1.0, cy + r * 1.05);
  tail.lineTo(cx - r * 0.05, cy + r * 0.85);
  tail.closeSubpath();
  return path.united(tail);
}

// The app's logo: a white speech bubble holding a blue ring whose tail sprouts a vine leaf.
void logo(QPainter& p, double w, double h) {
  double s = std::min(w, h);
  p.setPen(QPen(kDeepBlue, s * 0.03));
  p.setBrush(downward(h, QColor(255, 255, 255), QColor(214, 232, 248)));
  p.drawPath(bubble(w * 0.53, h * 0.45, s * 0.40));

  // The ring of the Q.
  p.setBrush(Qt::NoBrush);
  p.setPen(roundPen(kBrandBlue, s * 0.09));
  p.drawEllipse(QPointF(w * 0.53, h * 0.44), s * 0.20, s * 0.19);
  // Its stroke, curling out as a stem.
  QPainterPath stem;
  stem.moveTo(w * 0.60, h * 0.52);
  stem.quadTo(w * 0.70, h * 0.66, w * 0.82, h * 0.64);
  p.setPen(roundPen(kVine.darker(115), s * 0.06));
  p.drawPath(stem);
  // The leaf.
  QPainterPath leaf;
  leaf.moveTo(w * 0.78, h * 0.66);
  leaf.quadTo(w * 0.80, h * 0.50, w * 0.95, h * 0.50);
  leaf.quadTo(w * 0.94, h * 0.66, w * 0.78, h * 0.66);
  p.setPen(Qt::NoPen);
  p.setBrush(kVine);
  p.drawPath(leaf);
}

// An envelope: the inbox button.
void messaging(QPainter& p, double w, double h) {
  QRectF body(w * 0.08, h * 0.22, w * 0.84, h * 0.56);
  p.setPen(Qt::NoPen);
  p.setBrush(kWhite);
  p.drawRoundedRect(body, w * 0.06, w * 0.06);
  p.setPen(roundPen(kDeepBlue, w * 0.06));
  QPainterPath flap;
  flap.moveTo(body.left() + w * 0.06, body.top() + h * 0.06);
  flap.lineTo(w * 0.5, h * 0.54);
  flap.lineTo(body.right() - w * 0.06, body.top() + h * 0.06);
  p.drawPath(flap);
}

// A speech bubble with three text lines: a comment.
void comment(QPainter& p, double w, double h) {
  double s = std::min(w, h);
  p.setPen(QPen(kDeepBlue, s * 0.05));
  p.setBrush(kWhite);
  p.drawPath(bubble(w * 0.52, h * 0.46, s * 0.40));
  p.setPen(roundPen(kDeepBlue, s * 0.07));
  for (double y : {0.34, 0.46, 0.58}) p.drawLine(QPointF(w * 0.34, h * y), QPointF(w * 0.70, h * y));
}

// A speech bubble with a plus: create a chat room.
void createChatroom(QPainter& p, double w, double h) {
  double s = std::min(w, h);
  p.setPen(Qt::NoPen);
  p.setBrush(kWhite);
  p.drawPath(bubble(w * 0.54, h * 0.44, s * 0.40));
  p.setPen(roundPen(kDeepBlue, s * 0.10));
  p.drawLine(QPointF(w * 0.54, h * 0.27), QPointF(w * 0.54, h * 0.61));
  p.drawLine(QPointF(w * 0.37, h * 0.44), QPointF(w * 0.71, h * 0.44));
}

void roundBadge(QPainter& p, double w, double h, const QColor& top, const QColor& bottom) {
  p.setPen(QPen(bottom.darker(130), w * 0.04));
  p.setBrush(downward(h, top, bottom));
  p.drawEllipse(QRectF(w * 0.06, h * 0.06, w * 0.88, h * 0.88));
}

// A red disc with a white cross: delete, decline, cancel.
void deleteIcon(QPainter& p, double w, double h) {
  roundBadge(p, w, h, QColor(240, 84, 72), QColor(190, 32, 28));
  p.setPen(roundPen(kWhite, w * 0.12));
  p.drawLine(QPointF(w * 0.34, h * 0.34), QPointF(w * 0.66, h * 0.66));
  p.drawLine(QPointF(w * 0.66, h * 0.34), QPointF(w * 0.34, h * 0.66));
}

// A green disc with a white tick: accept.
void acceptIcon(QPainter& p, double w, double h) {
  roundBadge(p, w, h, QColor(124, 204, 96), QColor(56, 142, 44));
  p.setPen(roundPen(kWhite, w * 0.12));
  QPainterPath tick;
  tick.moveTo(w * 0.28, h * 0.52);
  tick.lineTo(w * 0.44, h * 0.67);
  tick.lineTo(w * 0.72, h * 0.35);
  p.drawPath(tick);
}

// The stand-in shown while a picture is being fetched: a pale tile with a grey arrow dropping
// into a tray.
void downloadPlaceholder(QPainter& p, double w, double h) {
  double s = std::min(w, h);
  fillDownward(p, w, h, QColor(236, 236, 236), QColor(214, 214, 214));

  const QColor ink(150, 150, 150);
  p.setPen(roundPen(ink, s * 0.08));
  p.drawLine(QPointF(w * 0.5, h * 0.20), QPointF(w * 0.5, h * 0.56));
  QPainterPath head;
  head.moveTo(w * 0.32, h * 0.42);
  head.lineTo(w * 0.5, h * 0.60);
  head.lineTo(w * 0.68, h * 0.42);
  p.drawPath(head);
  QPainterPath tray;
  tray.moveTo(w * 0.22, h * 0.62);
  tray.lineTo(w * 0.22, h * 0.78);
  tray.lineTo(w * 0.78, h * 0.78);
  tray.lineTo(w * 0.78, h * 0.62);
  p.drawPath(tray);
}

// The picture of a user without one: a light head-and-shoulders outline on a grey ground.
void defaultProfile(QPainter& p, double w, double h) {
  double s = std::min(w, h);
  fillDownward(p, w, h, QColor(190, 190, 190), QColor(160, 160, 160));

  p.setBrush(QColor(236, 236, 236));
  p.drawEllipse(QPointF(w * 0.5, h * 0.38), s * 0.19, s * 0.21);
  QPainterPath shoulders;
  shoulders.moveTo(w * 0.14, h);
  shoulders.cubicTo(w * 0.14, h * 0.70, w * 0.30, h * 0.62, w * 0.5, h * 0.62);
  shoulders.cubicTo(w * 0.70, h * 0.62, w * 0.86, h * 0.70, w * 0.86, h);
  shoulders.closeSubpath();
  p.drawPath(shoulders);
}

// A white flag on a pole: report a picture or a user.
void reportFlag(QPainter& p, double w, double h) {
  double s = std::min(w, h);
  p.setPen(roundPen(kWhite, s * 0.08));
  p.drawLine(QPointF(w * 0.26, h * 0.12), QPointF(w * 0.26, h * 0.90));
  QPainterPath flag;
  flag.moveTo(w * 0.30, h * 0.16);
  flag.cubicTo(w * 0.46, h * 0.08, w * 0.58, h * 0.24, w * 0.80, h * 0.16);
  flag.lineTo(w * 0.80, h * 0.52);
  flag.cubicTo(w * 0.58, h * 0.60, w * 0.46, h * 0.44, w * 0.30, h * 0.52);
  flag.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(kWhite);
  p.drawPath(flag);
}

// A white triangle pointing right, its back edge at `left` from `top` to `bottom`.
void playTriangle(QPainter& p, double left, double right, double top, double bottom) {
  p.setPen(Qt::NoPen);
  p.setBrush(kWhite);
  QPainterPath tri;
  tri.moveTo(left, top);
  tri.lineTo(right, (top + bottom) / 2);
  tri.lineTo(left, bottom);
  tri.closeSubpath();
  p.drawPath(tri);
}

// A blue disc with a white triangle: play a clip.
void playIcon(QPainter& p, double w, double h) {
  roundBadge(p, w, h, QColor(84, 170, 240), QColor(28, 110, 190));
  playTriangle(p, w * 0.40, w * 0.72, h * 0.30, h * 0.70);
}

// A red disc with a white square: stop a playing clip.
void stopIcon(QPainter& p, double w, double h) {
  roundBadge(p, w, h, QColor(240, 84, 72), QColor(190, 32, 28));
  p.setPen(Qt::NoPen);
  p.setBrush(kWhite);
  p.drawRoundedRect(QRectF(w * 0.34, h * 0.34, w * 0.32, h * 0.32), w * 0.04, w * 0.04);
}

// Laid over a video's thumbnail: a dark film frame with sprocket holes and a white triangle.
void videoCover(QPainter& p, double w, double h) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(20, 20, 20));
  double band = w * 0.16;
  p.drawRect(QRectF(0, 0, band, h));
  p.drawRect(QRectF(w - band, 0, band, h));
  p.setBrush(QColor(0, 0, 0, 90));
  p.drawRect(QRectF(band, 0, w - 2 * band, h));
  p.setBrush(kWhite);
  double hole = band * 0.5;
  for (double y = h * 0.08; y + hole < h; y += h * 0.18) {
    p.drawRect(QRectF(band * 0.25, y, hole, hole));
    p.drawRect(QRectF(w - band * 0.75, y, hole, hole));
  }
  playTriangle(p, w * 0.40, w * 0.66, h * 0.32, h * 0.68);
}

// A white chevron pointing down over a bar: scroll to the end of the list.
void expandIcon(QPainter& p, double w, double h) {
  p.setPen(roundPen(kWhite, w * 0.10));
  p.setBrush(Qt::NoBrush);
  QPainterPath chevron;
  chevron.moveTo(w * 0.26, h * 0.36);
  chevron.lineTo(w * 0.50, h * 0.60);
  chevron.lineTo(w * 0.74, h * 0.36);
  p.drawPath(chevron);
  p.drawLine(QPointF(w * 0.30, h * 0.76), QPointF(w * 0.70, h * 0.76));
}

// A head-and-shoulders figure of size s centred at (cx, cy): the people of the menu icons.
void person(QPainter& p, double cx, double cy, double s, const QColor& fill) {
  p.setPen(QPen(kDeepBlue, s * 0.05));
  p.setBrush(fill);
  p.drawEllipse(QPointF(cx, cy - s * 0.22), s * 0.19, s * 0.21);
  QPainterPath body;
  body.moveTo(cx - s * 0.40, cy + s * 0.48);
  body.cubicTo(cx - s * 0.40, cy + s * 0.10, cx - s * 0.22, cy + s * 0.02, cx, cy + s * 0.02);
  body.cubicTo(cx + s * 0.22, cy + s * 0.02, cx + s * 0.40, cy + s * 0.10, cx + s * 0.40, cy + s * 0.48);
  body.closeSubpath();
  p.drawPath(body);
}

// Two people, the second behind the first.
void twoPeople(QPainter& p, double w, double h) {
  person(p, w * 0.62, h * 0.52, std::min(w, h) * 0.70, QColor(214, 232, 248));
  person(p, w * 0.38, h * 0.58, std::min(w, h) * 0.78, kWhite);
}

// Two people with a speech bubble: the room's users.
void usersComments(QPainter& p, double w, double h) {
  twoPeople(p, w, h);
  double s = std::min(w, h);
  p.setPen(QPen(kDeepBlue, s * 0.03));
  p.setBrush(QColor(255, 214, 92));
  p.drawPath(bubble(w * 0.78, h * 0.20, s * 0.17));
}

// Two speech bubbles joined by a round arrow: change the room.
void changeChatroom(QPainter& p, double w, double h) {
  double s = std::min(w, h);
  p.setPen(QPen(kDeepBlue, s * 0.03));
  p.setBrush(kWhite);
  p.drawPath(bubble(w * 0.34, h * 0.34, s * 0.24));
  p.setBrush(QColor(214, 232, 248));
  p.drawPath(bubble(w * 0.68, h * 0.66, s * 0.24));
  p.setPen(roundPen(kVine, s * 0.07));
  p.setBrush(Qt::NoBrush);
  QPainterPath arc;
  arc.moveTo(w * 0.66, h * 0.12);
  arc.quadTo(w * 0.90, h * 0.16, w * 0.90, h * 0.38);
  p.drawPath(arc);
  p.drawLine(QPointF(w * 0.90, h * 0.38), QPointF(w * 0.80, h * 0.30));
  p.drawLine(QPointF(w * 0.90, h * 0.38), QPointF(w * 0.97, h * 0.28));
}

// Two people with a green tick: the online friends.
void usersAccept(QPainter& p, double w, double h) {
  twoPeople(p, w, h);
  p.save();
  p.translate(w * 0.56, h * 0.56);
  acceptIcon(p, w * 0.44, h * 0.44);
  p.restore();
}

// A globe of meridians and parallels, inside the w by h box at (x, y).
void globeAt(QPainter& p, double x, double y, double w, double h) {
  double s = std::min(w, h);
  QPointF c(x + w * 0.5, y + h * 0.5);
  double r = s * 0.42;
  p.setPen(QPen(kDeepBlue, s * 0.04));
  QRadialGradient sea(c - QPointF(r * 0.3, r * 0.3), r * 1.4);
  sea.setColorAt(0, QColor(120, 196, 255));
  sea.setColorAt(1, kBrandBlue);
  p.setBrush(sea);
  p.drawEllipse(c, r, r);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kWhite, s * 0.035));
  p.drawEllipse(c, r * 0.45, r);
  p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
  for (double f : {-0.5, 0.0, 0.5}) {
    double half = r * std::sqrt(1 - f * f);
    p.drawLine(QPointF(c.x() - half, c.y() + f * r), QPointF(c.x() + half, c.y() + f * r));
  }
}

// The globe: the active users.
void globe(QPainter& p, double w, double h) {
  globeAt(p, 0, 0, w, h);
}

// The globe with a magnifying glass: the user search.
void globeSearch(QPainter& p, double w, double h) {
  double s = std::min(w, h);
  globeAt(p, 0, 0, w * 0.82, h * 0.82);
  QPointF lens(w * 0.66, h * 0.66);
  p.setPen(roundPen(QColor(60, 60, 60), s * 0.10));
  p.drawLine(lens + QPointF(s * 0.12, s * 0.12), QPointF(w * 0.94, h * 0.94));
  p.setPen(QPen(QColor(60, 60, 60), s * 0.06));
  p.setBrush(QColor(255, 255, 255, 170));
  p.drawEllipse(lens, s * 0.17, s * 0.17);
}

// One person with a pencil: the own profile.
void userEdit(QPainter& p, double w, double h) {
  double s = std::min(w, h);
  person(p, w * 0.42, h * 0.56, s * 0.80, kWhite);
  p.save();
  p.translate(w * 0.78, h * 0.62);
  p.rotate(45);
  p.setPen(QPen(QColor(120, 80, 20), s * 0.02));
  p.setBrush(QColor(255, 196, 64));
  p.drawRect(QRectF(-s * 0.07, -s * 0.34, s * 0.14, s * 0.48));
  QPainterPath tip;
  tip.moveTo(-s * 0.07, s * 0.14);
  tip.lineTo(0, s * 0.28);
  tip.lineTo(s * 0.07, s * 0.14);
  tip.closeSubpath();
  p.setBrush(QColor(240, 220, 180));
  p.drawPath(tip);
  p.restore();
}

// Two stacked photographs with a hill and a sun: the uploads.
void images(QPainter& p, double w, double h) {
  double s = std::min(w, h);
  p.setPen(QPen(kDeepBlue, s * 0.03));
  p.setBrush(QColor(214, 232, 248));
  p.drawRoundedRect(QRectF(w * 0.26, h * 0.10, w * 0.66, h * 0.52), s * 0.05, s * 0.05);
  QRectF front(w * 0.08, h * 0.32, w * 0.66, h * 0.54);
  p.setBrush(kWhite);
  p.drawRoundedRect(front, s * 0.05, s * 0.05);
  QRectF picture = front.adjusted(s * 0.06, s * 0.06, -s * 0.06, -s * 0.06);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(150, 206, 250));
  p.drawRect(picture);
  p.setBrush(QColor(255, 214, 92));
  p.drawEllipse(QPointF(picture.right() - s * 0.10, picture.top() + s * 0.10), s * 0.06, s * 0.06);
  QPainterPath hill;
  hill.moveTo(picture.bottomLeft());
  hill.quadTo(QPointF(picture.left() + picture.width() * 0.35, picture.top() + picture.height() * 0.2),
              QPointF(picture.right(), picture.bottom()));
  hill.closeSubpath();
  p.setBrush(kVine);
  p.drawPath(hill);
}

// A cog wheel: the settings.
void process(QPainter& p, double w, double h) {
  double s = std::min(w, h);
  QPointF c(w * 0.5, h * 0.5);
  QPainterPath wheel;
  wheel.addEllipse(c, s * 0.31, s * 0.31);
  for (int i = 0; i < 8; ++i) {
    QPainterPath tooth;
    tooth.addRoundedRect(QRectF(-s * 0.08, -s * 0.44, s * 0.16, s * 0.20), s * 0.03, s * 0.03);
    QTransform t;
    t.translate(c.x(), c.y());
    t.rotate(i * 45.0);
    wheel = wheel.united(t.map(tooth));
  }
  QPainterPath hole;
  hole.addEllipse(c, s * 0.12, s * 0.12);
  p.setPen(QPen(kDeepBlue, s * 0.03));
  p.setBrush(downward(h, QColor(236, 236, 236), QColor(176, 176, 176)));
  p.drawPath(wheel.subtracted(hole));
}

// A grey waste bin: delete a conversation.
void discardIcon(QPainter& p, double w, double h) {
  double s = std::min(w, h);
  const QColor ink(130, 130, 130);
  p.setPen(roundPen(ink, s * 0.07));
  p.setBrush(Qt::NoBrush);
  p.drawLine(QPointF(w * 0.24, h * 0.26), QPointF(w * 0.76, h * 0.26));
  p.drawLine(QPointF(w * 0.42, h * 0.18), QPointF(w * 0.58, h * 0.18));
  QPainterPath bin;
  bin.moveTo(w * 0.30, h * 0.34);
  bin.lineTo(w * 0.34, h * 0.82);
  bin.lineTo(w * 0.66, h * 0.82);
  bin.lineTo(w * 0.70, h * 0.34);
  p.drawPath(bin);
  for (double x : {0.43, 0.57}) p.drawLine(QPointF(w * x, h * 0.42), QPointF(w * x, h * 0.72));
}

// A white open envelope with a tick: mark every conversation read.
void markAllRead(QPainter& p, double w, double h) {
  double s = std::min(w, h);
  p.setPen(roundPen(kWhite, s * 0.07));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(w * 0.14, h * 0.34, w * 0.72, h * 0.48));
  QPainterPath flap;
  flap.moveTo(w * 0.14, h * 0.34);
  flap.lineTo(w * 0.5, h * 0.62);
  flap.lineTo(w * 0.86, h * 0.34);
  p.drawPath(flap);
  QPainterPath tick;
  tick.moveTo(w * 0.36, h * 0.16);
  tick.lineTo(w * 0.47, h * 0.26);
  tick.lineTo(w * 0.66, h * 0.06);
  p.drawPath(tick);
}

// A white disc: the online status dot, tinted by the screens that show it.
void statusDot(QPainter& p, double w, double h) {
  p.setPen(Qt::NoPen);
  p.setBrush(kWhite);
  p.drawEllipse(QRectF(w * 0.05, h * 0.05, w * 0.9, h * 0.9));
}

// The entry bar's icons: grey glyphs on a white button.
const QColor kBarGrey(96, 96, 96);

// A stack of two photos: post one of the user's uploads.
void existingMedia(QPainter& p, double w, double h) {
  double s = std::min(w, h);
  p.setPen(QPen(kBarGrey, s * 0.06));
  p.setBrush(kWhite);
  p.drawRoundedRect(QRectF(w * 0.30, h * 0.16, w * 0.56, h * 0.46), s * 0.05, s * 0.05);
  QRectF front(w * 0.14, h * 0.34, w * 0.56, h * 0.46);
  p.drawRoundedRect(front, s * 0.05, s * 0.05);
  QPainterPath hill;
  hill.moveTo(front.left() + s * 0.06, front.bottom() - s * 0.06);
  hill.lineTo(front.left() + front.width() * 0.42, front.top() + front.height() * 0.40);
  hill.lineTo(front.right() - s * 0.06, front.bottom() - s * 0.06);
  hill.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(kBarGrey);
  p.drawPath(hill);
}

// A microphone: record a voice message.
void uploadNewAudio(QPainter& p, double w, double h) {
  double s = std::min(w, h);
  p.setPen(Qt::NoPen);
  p.setBrush(kBarGrey);
  p.drawRoundedRect(QRectF(w * 0.38, h * 0.12, w * 0.24, h * 0.44), s * 0.12, s * 0.12);
  p.setPen(roundPen(kBarGrey, s * 0.06));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(w * 0.28, h * 0.26, w * 0.44, h * 0.42), 180 * 16, 180 * 16);
  p.drawLine(QPointF(w * 0.5, h * 0.68), QPointF(w * 0.5, h * 0.84));
  p.drawLine(QPointF(w * 0.36, h * 0.86), QPointF(w * 0.64, h * 0.86));
}

// A camera body with its lens: take a picture.
void uploadNewImage(QPainter& p, double w, double h) {
  double s = std::min(w, h);
  p.setPen(Qt::NoPen);
  p.setBrush(kBarGrey);
  p.drawRoundedRect(QRectF(w * 0.12, h * 0.30, w * 0.76, h * 0.50), s * 0.08, s * 0.08);
  p.drawRect(QRectF(w * 0.36, h * 0.22, w * 0.28, h * 0.10));
  p.setBrush(kWhite);
  p.drawEllipse(QPointF(w * 0.5, h * 0.55), s * 0.17, s * 0.17);
  p.setBrush(kBarGrey);
  p.drawEllipse(QPointF(w * 0.5, h * 0.55), s * 0.10, s * 0.10);
}

// A film camera: record a video.
void uploadNewVideo(QPainter& p, double w, double h) {
  p.setPen(Qt::NoPen);
  p.setBrush(kBarGrey);
  double s = std::min(w, h);
  p.drawRoundedRect(QRectF(w * 0.10, h * 0.32, w * 0.54, h * 0.40), s * 0.07, s * 0.07);
  QPainterPath horn;
  horn.moveTo(w * 0.62, h * 0.46);
  horn.lineTo(w * 0.90, h * 0.30);
  horn.lineTo(w * 0.90, h * 0.74);
  horn.lineTo(w * 0.62, h * 0.58);
  horn.closeSubpath();
  p.drawPath(horn);
}

// A cross in a ring; the entry bar turns it 45 degrees into a plus.
void cancelButton(QPainter& p, double w, double h) {
  double s = std::min(w, h);
  p.setPen(QPen(kBarGrey, s * 0.06));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(w * 0.5, h * 0.5), s * 0.40, s * 0.40);
  p.setPen(roundPen(kBarGrey, s * 0.09));
  double d = s * 0.17;
  p.drawLine(QPointF(w * 0.5 - d, h * 0.5 - d), QPointF(w * 0.5 + d, h * 0.5 + d));
  p.drawLine(QPointF(w * 0.5 - d, h * 0.5 + d), QPointF(w * 0.5 + d, h * 0.5 - d));
}

// A paper plane pointing right: send.
void sendNow(QPainter& p, double w, double h) {
  QPainterPath plane;
  plane.moveTo(w * 0.12, h * 0.18);
  plane.lineTo(w * 0.90, h * 0.50);
  plane.lineTo(w * 0.12, h * 0.82);
  plane.lineTo(w * 0.22, h * 0.54);
  plane.lineTo(w * 0.56, h * 0.50);
  plane.lineTo(w * 0.22, h * 0.46);
  plane.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(kBrandBlue);
  p.drawPath(plane);
}

// A white arrow with a dark edge, pointing up or (turned) down: the keyboard adjustment's drag.
void adjustArrow(QPainter& p, double w, double h, bool up) {
  if (!up) {
    p.translate(w, h);
    p.rotate(180);
  }
  QPainterPath arrow;
  arrow.moveTo(w * 0.5, h * 0.10);
  arrow.lineTo(w * 0.88, h * 0.52);
  arrow.lineTo(w * 0.64, h * 0.52);
  arrow.lineTo(w * 0.64, h * 0.90);
  arrow.lineTo(w * 0.36, h * 0.90);
  arrow.lineTo(w * 0.36, h * 0.52);
  arrow.lineTo(w * 0.12, h * 0.52);
  arrow.closeSubpath();
  p.setPen(QPen(QColor(10, 10, 10), std::min(w, h) * 0.04));
  p.setBrush(kWhite);
  p.drawPath(arrow);
}

void adjustUpArrow(QPainter& p, double w, double h) {
  adjustArrow(p, w, h, true);
}

void adjustDownArrow(QPainter& p, double w, double h) {
  adjustArrow(p, w, h, false);
}

}  // namespace

const std::vector<Asset>& assets() {
  static const std::vector<Asset> table = {
      {"androidBackArrow.png", 36, 36, backArrow},
      {"androidLinesWhite.png", 36, 36, menuLines},
      {"quorvineLogo.png", 128, 128, logo},
      {"largeLogo.png", 256, 256, logo},
      {"messagingButton.png", 64, 64, messaging},
      {"createChatroom.png", 64, 64, createChatroom},
      {"comment.png", 64, 64, comment},
      {"delete.png", 64, 64, deleteIcon},
      {"accept.png", 64, 64, acceptIcon},
      {"download.png", 128, 128, downloadPlaceholder},
      {"defaultProfileImage_GrayBG.png", 256, 256, defaultProfile},
      {"reportUser.png", 64, 64, reportFlag},
      {"play.png", 70, 70, playIcon},
      {"stop.png", 70, 70, stopIcon},
      {"videoCover.png", 70, 70, videoCover},
      {"ic_action_expand.png", 100, 100, expandIcon},
      {"onlineStatusWhite.png", 16, 16, statusDot},
      {"ic_action_discard.png", 64, 64, discardIcon},
      {"markAllReadButton.png", 64, 64, markAllRead},
      {"users_comments.png", 64, 64, usersComments},
      {"changeChatroom.png", 64, 64, changeChatroom},
      {"users_accept.png", 64, 64, usersAccept},
      {"globe.png", 64, 64, globe},
      {"globe_search.png", 64, 64, globeSearch},
      {"user_edit.png", 64, 64, userEdit},
      {"images.png", 64, 64, images},
      {"process.png", 64, 64, process},
      {"existingMedia.png", 70, 70, existingMedia},
      {"uploadNewAudio.png", 70, 70, uploadNewAudio},
      {"uploadNewImage.png", 70, 70, uploadNewImage},
      {"uploadNewVideo.png", 70, 70, uploadNewVideo},
      {"cancelButton.png", 64, 64, cancelButton},
      {"ic_action_send_now.png", 70, 70, sendNow},
      {"keyboardAdjustUpArrow.png", 90, 90, adjustUpArrow},
      {"keyboardAdjustDownArrow.png", 90, 90, adjustDownArrow},
  };
  return table;
}

QImage render(const Asset& asset) {
  QImage img(asset.width, asset.height, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  asset.draw(p, asset.width, asset.height);
  p.end();
  return img;
}

}  // namespace assetgen
