#include "service/serving_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace qv::service {

namespace {
// A request's line and headers must arrive whole this long after its first byte; a kept-alive
// connection waits this long for its next request. Neither holds a worker meanwhile.
constexpr WaitingLimits kWaitingLimits{std::chrono::milliseconds(3000), std::chrono::milliseconds(5000)};
// A client on loopback sends a body's bytes without pauses: one that stalls this long between two
// reads is dropped.
constexpr int kReadTimeoutMilliseconds = 500;
constexpr int kWriteTimeoutMilliseconds = 5000;
// Workers serve requests whose headers are here; the accepting side only hands connections on.
constexpr size_t kWorkers = 128;
constexpr size_t kAcceptThreads = 2;
constexpr size_t kRequestsPerConnection = 1000;

bool waitFor(int fd, short what, int milliseconds) {
  pollfd p{fd, what, 0};
  while (true) {
    int n = ::poll(&p, 1, milliseconds);
    if (n < 0 && errno == EINTR) continue;
    return n > 0;
  }
}

void addressOf(int fd, bool peer, std::string& ip, int& port) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  int got = peer ? ::getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length)
                 : ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  if (got != 0 || address.ss_family != AF_INET) return;
  const auto& in = reinterpret_cast<const sockaddr_in&>(address);
  char text[INET_ADDRSTRLEN] = {};
  ::inet_ntop(AF_INET, &in.sin_addr, text, sizeof text);
  ip = text;
  port = ntohs(in.sin_port);
}

// One request's reads and writes on a connection: first the bytes read ahead while it waited,
// then the socket (non-blocking), with a time-out for each wait. Bytes read past the request
// stay for the next one.
class ConnectionStream final : public httplib::Stream {
 public:
  ConnectionStream(int fd, std::string ahead) : fd_(fd), ahead_(std::move(ahead)) {}

  bool is_readable() const override {
    return at_ < ahead_.size() || waitFor(fd_, POLLIN, kReadTimeoutMilliseconds);
  }
  bool is_writable() const override { return waitFor(fd_, POLLOUT, kWriteTimeoutMilliseconds); }

  ssize_t read(char* ptr, size_t size) override {
    if (at_ >= ahead_.size()) {
      char buffer[16 * 1024];
      ssize_t n;
      while ((n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT)) < 0) {
        if (errno == EINTR) continue;
        if ((errno != EAGAIN && errno != EWOULDBLOCK) || !waitFor(fd_, POLLIN, kReadTimeoutMilliseconds))
          return -1;
      }
      if (n == 0) return 0;
      ahead_.assign(buffer, static_cast<size_t>(n));
      at_ = 0;
    }
    size_t take = std::min(size, ahead_.size() - at_);
    std::memcpy(ptr, ahead_.data() + at_, take);
    at_ += take;
    return static_cast<ssize_t>(take);
  }

  ssize_t write(const char* ptr, size_t size) override {
    ssize_t n;
    while ((n = ::send(fd_, ptr, size, MSG_DONTWAIT | MSG_NOSIGNAL)) < 0) {
      if (errno == EINTR) continue;
      if ((errno != EAGAIN && errno != EWOULDBLOCK) || !waitFor(fd_, POLLOUT, kWriteTimeoutMilliseconds))
        return -1;
    }
    return n;
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override { addressOf(fd_, true, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { addressOf(fd_, false, ip, port); }
  socket_t socket() const override { return fd_; }

  // The bytes read that belong to the next request.
  std::string leftover() const { return ahead_.substr(std::min(at_, ahead_.size())); }

 private:
  int fd_;
  std::string ahead_;
  size_t at_ = 0;
};

}  // namespace

ServingServer::ServingServer()
    : workers_(kWorkers), waiting_(kWaitingLimits, [this](Connection c) {
        workers_.enqueue([this, c = std::move(c)]() mutable { serve(std::move(c)); });
      }) {
  new_task_queue = [] { return new httplib::ThreadPool(kAcceptThreads); };
  set_keep_alive_timeout(std::chrono::duration_cast<std::chrono::seconds>(kWaitingLimits.idleTime).count());
  set_keep_alive_max_count(kRequestsPerConnection);
}

ServingServer::~ServingServer() {
  finish();
}

void ServingServer::widenBacklog() {
  ::listen(svr_sock_, SOMAXCONN);
}

void ServingServer::finish() {
  std::call_once(finished_, [this] {
    waiting_.stop();
    workers_.shutdown();
  });
}

bool ServingServer::process_and_close_socket(socket_t sock) {
  int on = 1;
  ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);  // replies go out at once
  ::fcntl(sock, F_SETFL, ::fcntl(sock, F_GETFL) | O_NONBLOCK);
  waiting_.park(Connection{sock, {}, 0});
  return true;
}

void ServingServer::serve(Connection c) {
  ConnectionStream stream(c.fd, std::move(c.ahead));
  const bool lastOne = ++c.served >= kRequestsPerConnection || !is_running();
  bool closed = false;
  const bool served = process_request(stream, lastOne, closed, {});
  if (!served || closed || lastOne) {
    ::shutdown(c.fd, SHUT_RDWR);
    ::close(c.fd);
    return;
  }
  c.ahead = stream.leftover();
  waiting_.park(std::move(c));
}

}  // namespace qv::service
