/*
 * Translates between a Qt widget and the core: input events become touches and keys dispatched to
 * the stage in content coordinates, and window state changes become system events. The mouse, the
 * mirrored finger and touch-screen points all pass through touch(), and keys and input-method text
 * through key(); both then call delivered() so that the host hears of each dispatch. Painting goes
 * the other way, from the stage to the widget, shifted sideways while a shake runs.
 */
#include "platform/host/phone_widget.h"

#include <QCloseEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTouchEvent>
#include <cmath>

#include "platform/host/key_names.h"
#include "platform/host/status_bar.h"
#include "platform/render/painter.h"

namespace qv {

namespace {
constexpr int kShakeMs = 300;
constexpr qreal kShakeAmplitude = 8;  // window pixels
constexpr qreal kShakeSwings = 3;     // back and forth this many times
}  // namespace

PhoneWidget::PhoneWidget(HostCore& core, QSize size) : core_(core) {
  setFixedSize(size);
  setWindowTitle("Quorvine");
  setAttribute(Qt::WA_AcceptTouchEvents);
  setAttribute(Qt::WA_InputMethodEnabled);
  // Promises Qt that paintEvent() covers the whole widget, so Qt does not clear the background
  // first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  shakeTimer_.setInterval(16);
  QObject::connect(&shakeTimer_, &QTimer::timeout, this, [this] {
    qint64 t = shakeClock_.elapsed();
    if (t >= kShakeMs) {
      shakeTimer_.stop();
      shakeOffset_ = 0;
    } else {
      qreal f = static_cast<qreal>(t) / kShakeMs;
      // A sine whose swing shrinks to nothing at the end: at 25 ms f is 1/12, the sine is at its
      // peak of 1, and the offset is 8 * 11/12, about 7.3 pixels.
      shakeOffset_ = kShakeAmplitude * std::sin(f * kShakeSwings * 2 * M_PI) * (1 - f);
    }
    update();
  });
}

void PhoneWidget::shake() {
  // Restarting the clock makes a shake requested during another begin again at full strength.
  shakeClock_.start();
  shakeTimer_.start();
}

Point PhoneWidget::toContent(QPointF pos) const {
  // Inverts the transform for the same rectangle that paintEvent() passes to paintStage(), so a
  // touch lands on what is drawn under it. The shake offset is not part of it.
  QPointF c = contentToTarget(core_.stage, QRectF(rect())).inverted().map(pos);
  return Point{static_cast<float>(c.x()), static_cast<float>(c.y())};
}

void PhoneWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (shakeOffset_ != 0) {
    // The shifted stage leaves a strip at one edge uncovered, and Qt does not clear it for an
    // opaque widget.
    p.fillRect(rect(), Qt::black);
    p.translate(shakeOffset_, 0);
  }
  paintStage(p, core_.stage, QRectF(rect()));
  // The status bar is painted without the shift, so it stays still during a shake.
  p.resetTransform();
  paintStatusBar(p, core_.profile, QRectF(rect()));
}

void PhoneWidget::delivered() {
  if (onDelivered) onDelivered();
}

void PhoneWidget::touch(int id, TouchPhase phase, QPointF pos) {
  TouchEvent e;
  e.id = id;
  e.phase = phase;
  Point c = toContent(pos);
  e.x = c.x;
  e.y = c.y;
  e.timeMs = core_.loop.nowMs();
  core_.stage.dispatchTouch(e);
  delivered();
}

QPointF PhoneWidget::mirrored(QPointF pos) const {
  // In a window 100 wide and 200 high, (10, 20) mirrors to (90, 180).
  return QRectF(rect()).center() * 2 - pos;
}

// Compares the wanted state with mirror_ and sends at most one event: Began when Ctrl and the
// button are both down, Ended when either is let go, otherwise Moved while the finger is down.
// mirror_ changes before the dispatch.
void PhoneWidget::followMirror(bool ctrl, QPointF pos) {
  if (ctrl && mouseDown_ && !mirror_) {
    mirror_ = true;
    touch(kMirrorTouchId, TouchPhase::Began, mirrored(pos));
  } else if (mirror_ && (!ctrl || !mouseDown_)) {
    mirror_ = false;
    touch(kMirrorTouchId, TouchPhase::Ended, mirrored(pos));
  } else if (mirror_) {
    touch(kMirrorTouchId, TouchPhase::Moved, mirrored(pos));
  }
}

void PhoneWidget::mousePressEvent(QMouseEvent* e) {
  // A press while the button already counts as down is dropped, so touch id 0 never begins twice
  // without an end.
  if (e->button() != Qt::LeftButton || mouseDown_) return;
  mouseDown_ = true;
  mousePos_ = e->position();
  touch(kMouseTouchId, TouchPhase::Began, mousePos_);
  followMirror(e->modifiers() & Qt::ControlModifier, mousePos_);
}

void PhoneWidget::mouseMoveEvent(QMouseEvent* e) {
  if (!mouseDown_) return;
  mousePos_ = e->position();
  touch(kMouseTouchId, TouchPhase::Moved, mousePos_);
  followMirror(e->modifiers() & Qt::ControlModifier, mousePos_);
}

void PhoneWidget::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !mouseDown_) return;
  mouseDown_ = false;
  mousePos_ = e->position();
  // Lifts the mirrored finger, if it is down, before the mouse's own touch ends.
  followMirror(false, mousePos_);
  touch(kMouseTouchId, TouchPhase::Ended, mousePos_);
}

bool PhoneWidget::handleTouchEvent(QTouchEvent* e) {
  if (e->type() == QEvent::TouchCancel) {
    // The touches are taken out of the map before any cancel is dispatched, so the loop does not
    // depend on the member while listeners run.
    auto active = std::move(touches_);
    touches_.clear();
    for (auto& [id, pos] : active) touch(id, TouchPhase::Cancelled, pos);
    return true;
  }
  for (const QEventPoint& pt : e->points()) {
    int id = pt.id() + 1;  // 0 is the mouse's
    QPointF pos = pt.position();
    switch (pt.state()) {
      case QEventPoint::Pressed:
        touches_[id] = pos;
        touch(id, TouchPhase::Began, pos);
        break;
      case QEventPoint::Updated:
        // Moves and releases count only for touches whose press was seen, so the stage gets no
        // Moved or Ended without a Began.
        if (touches_.count(id)) {
          touches_[id] = pos;
          touch(id, TouchPhase::Moved, pos);
        }
        break;
      case QEventPoint::Released:
        if (touches_.erase(id)) touch(id, TouchPhase::Ended, pos);
        break;
      default:
        break;
    }
  }
  return true;
}

bool PhoneWidget::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
      e->accept();
      return handleTouchEvent(static_cast<QTouchEvent*>(e));
    default:
      return QWidget::event(e);
  }
}

void PhoneWidget::key(const std::string& name, KeyPhase phase) {
  core_.stage.dispatchKey(KeyEvent{name, phase});
  delivered();
}

void PhoneWidget::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Control) {
    // Holding Ctrl repeats this press; without the check each repeat would send the mirrored
    // finger another Moved.
    if (!mirror_) followMirror(true, mousePos_);
    return;
  }
  std::string name = keyNameFor(e->key(), e->text().toStdString());
  if (name.empty()) return QWidget::keyPressEvent(e);
  key(name, KeyPhase::Down);
}

void PhoneWidget::keyReleaseEvent(QKeyEvent* e) {
  if (e->isAutoRepeat()) return;  // a held key: only its presses repeat
  if (e->key() == Qt::Key_Control) return followMirror(false, mousePos_);
  std::string name = keyNameFor(e->key(), e->text().toStdString());
  if (name.empty()) return QWidget::keyReleaseEvent(e);
  key(name, KeyPhase::Up);
}

void PhoneWidget::inputMethodEvent(QInputMethodEvent* e) {
  std::string text = e->commitString().toStdString();
  // Key code 0 matches none of the named keys, so the committed text itself becomes the name, even
  // when it is several characters long.
  std::string name = keyNameFor(0, text);
  if (!name.empty()) {
    // A commit has no separate release, so both phases are sent at once.
    key(name, KeyPhase::Down);
    key(name, KeyPhase::Up);
  }
  e->accept();
}

QVariant PhoneWidget::inputMethodQuery(Qt::InputMethodQuery query) const {
  switch (query) {
    case Qt::ImEnabled:
      return true;
    case Qt::ImCursorRectangle:
      // Reports a one-pixel cursor at the bottom left, which input methods use to place their
      // windows.
      return QRect(0, height() - 1, 1, 1);
    default:
      return QWidget::inputMethodQuery(query);
  }
}

void PhoneWidget::changeEvent(QEvent* e) {
  if (e->type() == QEvent::WindowStateChange) {
    bool minimised = windowState() & Qt::WindowMinimized;
    // Other state changes, such as maximising, also arrive here; suspended_ lets each suspend be
    // followed by one resume and drops repeats.
    if (minimised && !suspended_) {
      suspended_ = true;
      core_.systemEvent("applicationSuspend");
      delivered();
    } else if (!minimised && suspended_) {
      suspended_ = false;
      core_.systemEvent("applicationResume");
      delivered();
    }
  }
  QWidget::changeEvent(e);
}

void PhoneWidget::closeEvent(QCloseEvent* e) {
  // Accepting lets Qt close the window at once; what happens to the program is left to onClose.
  e->accept();
  if (onClose) {
    onClose();
  } else {
    core_.systemEvent("applicationExit");
  }
  delivered();
}

}  // namespace qv
