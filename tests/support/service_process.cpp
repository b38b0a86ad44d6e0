/*
 * Starts the service as a child process and reads its output until it announces its port, which
 * the base address then carries; a port still at 0 means it never did. Destruction asks the child
 * to stop and kills it after five seconds. The separate wait helper runs a Qt event loop, so
 * callbacks can arrive while a condition is polled.
 */
#include "support/service_process.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#ifndef QV_SERVICE_BINARY
#define QV_SERVICE_BINARY "quorvine-service"
#endif

namespace qv::test {

ServiceProcess::ServiceProcess() : process_(std::make_unique<QProcess>()) {
  process_->setProgram(QV_SERVICE_BINARY);
  process_->setArguments({"--db", QString::fromStdString(dir_.file("service.sqlite")), "--port", "0"});
  process_->start();
  static const QRegularExpression listening("listening on http://127\\.0\\.0\\.1:(\\d+)");
  // Gathers every read, since the announcement may arrive in pieces.
  QByteArray output;
  while (process_->waitForReadyRead(10000)) {
    output += process_->readAllStandardOutput();
    QRegularExpressionMatch match = listening.match(QString::fromUtf8(output));
    if (match.hasMatch()) {
      port_ = match.captured(1).toInt();
      break;
    }
  }
}

ServiceProcess::~ServiceProcess() {
  if (process_->state() == QProcess::NotRunning) return;
  process_->terminate();
  if (!process_->waitForFinished(5000)) {
    process_->kill();
    process_->waitForFinished();
  }
}

std::string ServiceProcess::baseAddress() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

std::string ServiceProcess::errors() {
  return process_->readAllStandardError().toStdString();
}

bool spinUntil(const std::function<bool()>& done, int limitMs) {
  if (done()) return true;
  QElapsedTimer t;
  t.start();
  QEventLoop loop;
  QTimer check;
  check.setInterval(2);
  QObject::connect(&check, &QTimer::timeout, [&] {
    if (done() || t.elapsed() > limitMs) loop.quit();
  });
  check.start();
  loop.exec();
  // Asked again, so the result is right whichever way the loop ended.
  return done();
}

}  // namespace qv::test
