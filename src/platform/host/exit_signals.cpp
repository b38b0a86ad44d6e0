/*
 * Brings SIGINT and SIGTERM onto Qt's loop through a socket pair: the signal handler writes one
 * byte to one end, and a notifier on the other end drains it and runs the callback. The handler
 * finds its end through a file-level variable, so the constructor sets that before installing the
 * handlers, and the destructor restores the old handlers before resetting it.
 */
#include "platform/host/exit_signals.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

namespace qv {

namespace {

volatile std::sig_atomic_t writeEnd = -1;  // the signal handler's end of the pair

void onSignal(int) {
  if (writeEnd < 0) return;
  const char byte = 1;
  // write() may change errno, which the interrupted code could be about to read.
  int saved = errno;
  (void)!::write(writeEnd, &byte, 1);
  errno = saved;
}

}  // namespace

struct ExitSignals::Impl {
  int fds[2] = {-1, -1};
  struct sigaction oldInt {
  }, oldTerm{};
  std::unique_ptr<QSocketNotifier> notifier;
  std::function<void()> callback;
};

ExitSignals::ExitSignals(std::function<void()> callback) : impl_(std::make_unique<Impl>()) {
  impl_->callback = std::move(callback);
  // On failure both descriptors stay -1, no handler is installed and the destructor returns early.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, impl_->fds) != 0) return;
  writeEnd = impl_->fds[1];
  impl_->notifier = std::make_unique<QSocketNotifier>(impl_->fds[0], QSocketNotifier::Read);
  Impl* impl = impl_.get();
  QObject::connect(impl->notifier.get(), &QSocketNotifier::activated, impl->notifier.get(), [impl] {
    char buf[16];
    // Reads until the non-blocking socket is empty, so signals that arrived together cause one
    // call.
    while (::read(impl->fds[0], buf, sizeof buf) > 0) {
    }
    auto fn = impl->callback;  // the callback may end this object's owner
    if (fn) fn();
  });
  struct sigaction sa {};
  sa.sa_handler = onSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  ::sigaction(SIGINT, &sa, &impl_->oldInt);
  ::sigaction(SIGTERM, &sa, &impl_->oldTerm);
}

ExitSignals::~ExitSignals() {
  if (impl_->fds[0] < 0) return;
  ::sigaction(SIGINT, &impl_->oldInt, nullptr);
  ::sigaction(SIGTERM, &impl_->oldTerm, nullptr);
  writeEnd = -1;
  impl_->notifier.reset();
  ::close(impl_->fds[0]);
  ::close(impl_->fds[1]);
}

}  // namespace qv
