#include "service/http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "service/pages.h"
#include "service/waiting_connections.h"

namespace qv::service {

namespace {
constexpr size_t kLargestBody = 64 * 1024 * 1024;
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

// The HTTP server with its connections kept outside the workers: an accepted connection waits
// among the WaitingConnections until its request's headers are here, a worker serves that one
// request, and the connection goes back to wait for its next.
class ServingServer final : public httplib::Server {
 public:
  ServingServer()
      : waiting_(kWaitingLimits, [this](Connection c) {
          workers_.enqueue([this, c = std::move(c)]() mutable { serve(std::move(c)); });
        }) {
    new_task_queue = [] { return new httplib::ThreadPool(kAcceptThreads); };
    set_keep_alive_timeout(std::chrono::duration_cast<std::chrono::seconds>(kWaitingLimits.idleTime).count());
    set_keep_alive_max_count(kRequestsPerConnection);
  }
  ~ServingServer() override { finish(); }

  // The listening socket's queue of connections not yet accepted is long enough for many clients
  // connecting at once (the library's own is 5, past which connects wait for a resend).
  void widenBacklog() { ::listen(svr_sock_, SOMAXCONN); }

  // After listening ended: closes the waiting connections and lets the workers finish theirs.
  void finish() {
    std::call_once(finished_, [this] {
      waiting_.stop();
      workers_.shutdown();
    });
  }

 private:
  // The accepting side's hand-over: the connection waits for its first request.
  bool process_and_close_socket(socket_t sock) override {
    int on = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);  // replies go out at once
    ::fcntl(sock, F_SETFL, ::fcntl(sock, F_GETFL) | O_NONBLOCK);
    waiting_.park(Connection{sock, {}, 0});
    return true;
  }

  void serve(Connection c) {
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

  httplib::ThreadPool workers_{kWorkers};
  WaitingConnections waiting_;
  std::once_flag finished_;
};

namespace {

void send(httplib::Response& response, const HttpAnswer& answer) {
  response.status = answer.status;
  if (!answer.location.empty()) response.set_header("Location", answer.location);
  response.set_content(answer.body, answer.contentType.c_str());
}

Query queryOf(const httplib::Request& request) {
  Query query;
  for (const auto& [key, value] : request.params) query.emplace(key, value);
  return query;
}

std::string readBody(const httplib::ContentReader& reader) {
  std::string body;
  reader([&](const char* data, size_t length) {
    body.append(data, length);
    return true;
  });
  return body;
}

std::vector<FormPart> readParts(const httplib::ContentReader& reader) {
  std::vector<FormPart> parts;
  reader(
      [&](const httplib::MultipartFormData& header) {
        parts.push_back({header.name, header.filename, header.content_type, {}});
        return true;
      },
      [&](const char* data, size_t length) {
        parts.back().content.append(data, length);
        return true;
      });
  return parts;
}
}  // namespace

HttpServer::HttpServer(Service& service) : service_(service), server_(std::make_unique<ServingServer>()) {
  server_->set_payload_max_length(kLargestBody);
  server_->Post(kDataEndpoint, [this](const httplib::Request& request, httplib::Response& response,
                                      const httplib::ContentReader& reader) {
    if (request.is_multipart_form_data())
      send(response, service_.upload(readParts(reader)));
    else
      send(response, service_.dataEndpoint(readBody(reader)));
  });
  server_->Post(kSignInEndpoint, [this](const httplib::Request&, httplib::Response& response,
                                        const httplib::ContentReader& reader) {
    send(response, service_.signInEndpoint(readBody(reader)));
  });
  server_->Get(kMediaEndpoint, [this](const httplib::Request& request, httplib::Response& response) {
    send(response, service_.viewMedia(queryOf(request)));
  });
  server_->Get(kSignInImageEndpoint, [this](const httplib::Request& request, httplib::Response& response) {
    send(response, service_.signInImage(queryOf(request)));
  });
  server_->Post(kCheckAdEndpoint, [this](const httplib::Request&, httplib::Response& response,
                                         const httplib::ContentReader& reader) {
    send(response, service_.checkAd(readBody(reader)));
  });
  server_->Get(pages::kAdRequestPath, [this](const httplib::Request&, httplib::Response& response) {
    send(response, pages::adSnippet(base_, adTurn_++));
  });
  server_->Get(pages::kAdImagePath, [](const httplib::Request& request, httplib::Response& response) {
    send(response, pages::adImage(queryOf(request)));
  });
  server_->Get(pages::kAdLandingPath, [](const httplib::Request& request, httplib::Response& response) {
    send(response, pages::adLandingPage(queryOf(request)));
  });
  server_->Get(pages::kUserAgentPath, [](const httplib::Request& request, httplib::Response& response) {
    send(response, pages::userAgentRedirect(request.get_header_value("User-Agent")));
  });
  server_->Get(pages::kForgotPasswordPath, [](const httplib::Request&, httplib::Response& response) {
    send(response, pages::forgotPasswordPage());
  });
  // Last, so that the named pages above take their paths first.
  server_->Get(R"(/api/.+)", [](const httplib::Request& request, httplib::Response& response) {
    send(response, pages::userAgentEcho(request.path));
  });
}

HttpServer::~HttpServer() {
  stop();
}

int HttpServer::bind(int port) {
  int bound = port == 0 ? server_->bind_to_any_port("127.0.0.1")
                        : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
  if (bound > 0) {
    server_->widenBacklog();
    base_ = "http://127.0.0.1:" + std::to_string(bound);
  }
  return bound;
}

void HttpServer::run() {
  server_->listen_after_bind();
  server_->finish();
}

void HttpServer::stop() {
  server_->stop();
}

bool HttpServer::isRunning() const {
  return server_->is_running();
}

}  // namespace qv::service
