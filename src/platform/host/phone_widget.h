#pragma once
// The widget of the window host: paints the stage over its whole area, the status bar band over
// it, and turns the mouse, a
// touch screen, keys, input-method text and window state changes into the engine's events.
// Pinching with a mouse: while Ctrl is held during a press, a second finger (touch id
// kMirrorTouchId) follows the mouse mirrored about the window's centre; it begins when the press
// starts with Ctrl down or Ctrl goes down during it, and ends when Ctrl or the button is let go.
#include <QElapsedTimer>
#include <QTimer>
#include <QTouchEvent>
#include <QWidget>
#include <functional>
#include <map>

#include "platform/host/host_core.h"

namespace qv {

class PhoneWidget final : public QWidget {
 public:
  PhoneWidget(HostCore& core, QSize size);

  // Called after every event the widget delivered, so that the host can schedule a frame.
  std::function<void()> onDelivered;
  // Called when the window is closed (null: the exit event alone).
  std::function<void()> onClose;
  // A brief sideways shake of the content.
  void shake();
  // Content coordinates of a widget position.
  Point toContent(QPointF pos) const;

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void changeEvent(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  static constexpr int kMouseTouchId = 0;
  // Touch-screen touches are Qt's point ids + 1; the mirrored finger keeps clear of them.
  static constexpr int kMirrorTouchId = 1 << 24;
  QPointF mirrored(QPointF pos) const;
  // Begins, moves or ends the mirrored finger as Ctrl is `ctrl` with the mouse at `pos`.
  void followMirror(bool ctrl, QPointF pos);
  void touch(int id, TouchPhase phase, QPointF pos);
  void key(const std::string& name, KeyPhase phase);
  void delivered();
  bool handleTouchEvent(QTouchEvent* e);

  HostCore& core_;
  bool mouseDown_ = false;
  bool mirror_ = false;  // the mirrored finger is down
  QPointF mousePos_;
  bool suspended_ = false;
  std::map<int, QPointF> touches_;  // touch-screen touches in progress, by id
  QTimer shakeTimer_;
  QElapsedTimer shakeClock_;
  qreal shakeOffset_ = 0;
};

}  // namespace qv
