#include "platform/host/window_host.h"

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <cmath>

#include "platform/host/exit_signals.h"
#include "platform/host/phone_widget.h"
#include "platform/host/qt_file_chooser.h"
#include "platform/host/qt_loop_driver.h"
#include "platform/native/web_view_module.h"
#include "platform/render/painter.h"

namespace qv {

WindowHost::WindowHost(const HostOptions& options) : CoreHost(options, true) {
  float scale = options.windowScale > 0 ? options.windowScale : 1;
  QSize size(static_cast<int>(std::lround(core_.profile.screenWidthPx * scale)),
             static_cast<int>(std::lround(core_.profile.screenHeightPx * scale)));
  widget_ = std::make_unique<PhoneWidget>(core_, size);
  webViews_ = std::make_unique<WebViewModule>(*widget_, [this](Bounds b) {
    return contentToTarget(core_.stage, QRectF(widget_->rect()))
        .mapRect(QRectF(b.xMin, b.yMin, b.width(), b.height()));
  });
  widget_->onClose = [this] { close(); };
  // The program ends when the close's exit work is done, not when the window goes.
  QApplication::setQuitOnLastWindowClosed(false);
  vibrator_.setAction([this] { shake(); });
}

WindowHost::~WindowHost() {
  // The order matters: the action captures this host, so it goes first, and the widget goes last
  // because the others refer to it. An open file dialog is a Qt child of the widget but is owned
  // by the chooser, so the chooser must delete it before the widget would.
  vibrator_.setAction(nullptr);
  chooser_.reset();
  signals_.reset();
  driver_.reset();
  webViews_.reset();
  widget_.reset();
}

WebViewFactory& WindowHost::webViews() {
  return *webViews_;
}

bool WindowHost::webEngineStarted() const {
  return webViews_->engineStarted();
}

FileChooser& WindowHost::fileChooser() {
  if (!chooser_) chooser_ = std::make_unique<QtFileChooser>(widget());
  return *chooser_;
}

void WindowHost::start() {
  // The parts are made once; a further start() only shows the window and brings it to the front.
  if (!driver_) {
    driver_ = std::make_unique<QtLoopDriver>(core_.loop, [this] { widget_->update(); });
    widget_->onDelivered = [this] { driver_->poke(); };
    if (!core_.clock.isManual()) signals_ = std::make_unique<ExitSignals>([this] { close(); });
  }
  widget_->show();
  widget_->raise();
  widget_->activateWindow();
}

int WindowHost::run() {
  start();
  return QApplication::exec();
}

void WindowHost::quit(int code) {
  QApplication::exit(code);
}

bool WindowHost::snapshot(const std::string& path, std::string* error) {
  QPixmap shot;
  if (QScreen* screen = widget_->screen(); screen && widget_->isVisible())
    shot = screen->grabWindow(widget_->winId());
  // A hidden window, or a screen grab that yields nothing, falls back to having the widget render
  // itself.
  if (shot.isNull()) shot = widget_->grab();
  return writePng(shot.toImage(), path, error);
}

QWidget* WindowHost::widget() const {
  return widget_.get();
}

int64_t WindowHost::framesDrawn() const {
  // There is no driver before start(), so the count is 0 until then.
  return driver_ ? driver_->pacer().framesDrawn() : 0;
}

void WindowHost::shake() {
  widget_->shake();
}

std::unique_ptr<Host> makeWindowHost(const HostOptions& options) {
  return std::make_unique<WindowHost>(options);
}

}  // namespace qv
