#include "platform/host/headless_host.h"

#include <QCoreApplication>
#include <QPainter>

#include "platform/host/exit_signals.h"
#include "platform/host/qt_loop_driver.h"
#include "platform/host/status_bar.h"
#include "platform/render/painter.h"

namespace qv {

HeadlessHost::HeadlessHost(const HostOptions& options) : CoreHost(options, false) {}

HeadlessHost::~HeadlessHost() {
  // Both helpers refer to this host or its core's loop, so they go before the base class destroys
  // the core.
  signals_.reset();
  driver_.reset();
}

void HeadlessHost::start() {
  // An existing driver makes a repeated call harmless, as when run() follows an explicit start().
  if (core_.clock.isManual() || driver_) return;
  driver_ = std::make_unique<QtLoopDriver>(core_.loop, nullptr);
  signals_ = std::make_unique<ExitSignals>([this] { close(); });
}

int HeadlessHost::run() {
  if (core_.clock.isManual()) return 0;  // the caller advances the loop itself
  start();
  running_ = true;
  int code = QCoreApplication::exec();
  running_ = false;
  return code;
}

void HeadlessHost::quit(int code) {
  quitCode_ = code;
  // Only the loop of run() is ended: an exit outside it would end every later Qt loop of the
  // process at once (a test that drives Qt's loop itself runs more clients after this one).
  if (running_) QCoreApplication::exit(code);
}

QImage HeadlessHost::render() const {
  QImage img = renderStage(core_.stage, QSize(core_.profile.screenWidthPx, core_.profile.screenHeightPx));
  QPainter p(&img);
  paintStatusBar(p, core_.profile, QRectF(img.rect()));
  return img;
}

bool HeadlessHost::snapshot(const std::string& path, std::string* error) {
  return writePng(render(), path, error);
}

std::unique_ptr<Host> makeHeadlessHost(const HostOptions& options) {
  return std::make_unique<HeadlessHost>(options);
}

}  // namespace qv
