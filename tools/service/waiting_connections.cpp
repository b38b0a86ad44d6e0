#include "service/waiting_connections.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace qv::service {

namespace {
using Clock = std::chrono::steady_clock;
// How often the deadlines are looked at when nothing arrives.
constexpr int kSweepMilliseconds = 100;
}  // namespace

bool WaitingConnections::headersComplete(const std::string& bytes) {
  return bytes.find("\r\n\r\n") != std::string::npos;
}

WaitingConnections::WaitingConnections(WaitingLimits limits, Ready ready)
    : limits_(limits), ready_(std::move(ready)) {
  poller_ = ::epoll_create1(EPOLL_CLOEXEC);
  wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.fd = wake_;
  ::epoll_ctl(poller_, EPOLL_CTL_ADD, wake_, &event);
  thread_ = std::thread([this] { run(); });
}

WaitingConnections::~WaitingConnections() {
  stop();
  ::close(wake_);
  ::close(poller_);
}

void WaitingConnections::park(Connection connection) {
  {
    std::lock_guard lock(mutex_);
    if (!stopping_) {
      arriving_.push_back(std::move(connection));
      connection.fd = -1;
    }
  }
  if (connection.fd >= 0) {
    close(connection.fd);
    return;
  }
  uint64_t one = 1;
  (void)!::write(wake_, &one, sizeof one);
}

void WaitingConnections::stop() {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    stopping_ = true;
  }
  uint64_t one = 1;
  (void)!::write(wake_, &one, sizeof one);
  if (thread_.joinable()) thread_.join();
}

void WaitingConnections::close(int fd) {
  ::shutdown(fd, SHUT_RDWR);
  ::close(fd);
}

void WaitingConnections::add(Connection connection, Clock::time_point now) {
  if (headersComplete(connection.ahead)) {
    ready_(std::move(connection));
    return;
  }
  const int fd = connection.fd;
  epoll_event event{};
  event.events = EPOLLIN | EPOLLRDHUP;
  event.data.fd = fd;
  if (::epoll_ctl(poller_, EPOLL_CTL_ADD, fd, &event) != 0) {
    close(fd);
    return;
  }
  const bool started = !connection.ahead.empty();
  waiting_[fd] = Waiting{std::move(connection), now, started};
}

bool WaitingConnections::readFrom(Waiting& w) {
  char buffer[16 * 1024];
  while (true) {
    ssize_t n = ::recv(w.connection.fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) {
      if (!w.started) {
        w.started = true;
        w.since = Clock::now();  // the header deadline runs from the request's first byte
      }
      w.connection.ahead.append(buffer, static_cast<size_t>(n));
      if (w.connection.ahead.size() > kLargestHeaders && !headersComplete(w.connection.ahead)) return false;
      continue;
    }
    // The peer closed (or only its sending side): a request that is here whole is still served.
    if (n == 0) return headersComplete(w.connection.ahead);
    if (errno == EINTR) continue;
    return errno == EAGAIN || errno == EWOULDBLOCK;
  }
}

void WaitingConnections::run() {
  std::vector<epoll_event> events(256);
  Clock::time_point nextSweep = Clock::now();
  while (true) {
    int n = ::epoll_wait(poller_, events.data(), static_cast<int>(events.size()), kSweepMilliseconds);
    const Clock::time_point now = Clock::now();
    std::vector<Connection> arrived;
    bool stopping;
    {
      std::lock_guard lock(mutex_);
      arrived.swap(arriving_);
      stopping = stopping_;
    }
    if (stopping) {
      for (Connection& c : arrived) close(c.fd);
      for (auto& [fd, w] : waiting_) close(fd);
      waiting_.clear();
      count_ = 0;
      return;
    }
    for (int i = 0; i < n; ++i) {
      const int fd = events[static_cast<size_t>(i)].data.fd;
      if (fd == wake_) {
        uint64_t drained;
        (void)!::read(wake_, &drained, sizeof drained);
        continue;
      }
      auto it = waiting_.find(fd);
      if (it == waiting_.end()) continue;
      const bool open = readFrom(it->second);
      if (open && !headersComplete(it->second.connection.ahead)) continue;
      ::epoll_ctl(poller_, EPOLL_CTL_DEL, fd, nullptr);
      Connection connection = std::move(it->second.connection);
      waiting_.erase(it);
      if (open)
        ready_(std::move(connection));
      else
        close(fd);
    }
    for (Connection& c : arrived) add(std::move(c), now);
    if (now >= nextSweep) {
      nextSweep = now + std::chrono::milliseconds(kSweepMilliseconds);
      for (auto it = waiting_.begin(); it != waiting_.end();) {
        const Waiting& w = it->second;
        const auto limit = w.started ? limits_.headerDeadline : limits_.idleTime;
        if (now - w.since < limit) {
          ++it;
          continue;
        }
        ::epoll_ctl(poller_, EPOLL_CTL_DEL, it->first, nullptr);
        close(it->first);
        it = waiting_.erase(it);
      }
    }
    count_ = waiting_.size();
  }
}

}  // namespace qv::service
