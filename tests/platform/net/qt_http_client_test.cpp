// The Qt Network client against real servers on 127.0.0.1 (a port the system picks), one in a
// thread of the test process; the Qt loop is spun until the completion arrives (bounded).
#include "platform/net/qt_http_client.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/system/files.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

// Runs the Qt loop until `done` holds or `limitMs` passed; false on the limit.
bool spinUntil(const std::function<bool()>& done, int limitMs = 10000) {
  QElapsedTimer t;
  t.start();
  QEventLoop loop;
  QTimer poll;
  // The condition is polled because it may depend on server threads, whose changes do not wake
  // this loop.
  poll.setInterval(2);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (done() || t.elapsed() > limitMs) loop.quit();
  });
  poll.start();
  // A condition that already holds returns at once without running the loop.
  if (!done()) loop.exec();
  // Asked again instead of remembering why the loop quit, so a condition that comes true right at
  // the limit still counts as met.
  return done();
}

// A gate that server handlers wait on until the test opens it.
struct Gate {
  // Guards open only. The counter below is atomic, so the test thread can poll it without taking
  // the lock.
  std::mutex m;
  std::condition_variable cv;
  bool open = false;
  // Counts arrivals and is never lowered: with one handler already held, the next one makes it 2.
  // Tests use it to know that a request has reached its handler.
  std::atomic<int> waiting{0};
  void wait(int limitMs = 10000) {
    ++waiting;
    std::unique_lock l(m);
    // The predicate lets a handler that arrives after release() pass at once and ignores spurious
    // wake-ups. The limit frees the handler even if nobody opens the gate, so a failing test
    // cannot hang for ever.
    cv.wait_for(l, std::chrono::milliseconds(limitMs), [&] { return open; });
  }
  void release() {
    {
      std::lock_guard l(m);
      open = true;
    }
    // Wakes all waiters, since several handlers can be held at once, as in the cancel test. The
    // lock is given up first, so they need not wait for it.
    cv.notify_all();
  }
};

// Owns an HTTP server and the thread that runs it. Routes are added through svr before start(),
// and url() is meaningful only after it, because the port is 0 until then.
struct Server {
  std::unique_ptr<httplib::Server> svr;
  std::thread thread;
  int port = 0;
  explicit Server(std::unique_ptr<httplib::Server> s = std::make_unique<httplib::Server>())
      : svr(std::move(s)) {}
  void start() {
    port = svr->bind_to_any_port("127.0.0.1");
    // On failure this returns from start() alone, before a thread exists; the calling test goes
    // on.
    ASSERT_GT(port, 0);
    // The socket listens from the bind on: connections wait in its backlog until the thread accepts.
    thread = std::thread([this] { svr->listen_after_bind(); });
  }
  ~Server() {
    // Stopping makes the listening call return, so it must come before the join, which would
    // otherwise wait for ever. A server that was never started, like the fixture's own in the
    // certificate test, has no thread to join.
    svr->stop();
    if (thread.joinable()) thread.join();
  }
  std::string url(const std::string& path, const char* scheme = "http") const {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port) + path;
  }
};

// Members are destroyed in reverse order, so the order of declaration matters: the gate outlives
// the server whose handlers wait on it, and the console list outlives the client that logs into
// it.
struct HttpTest : ::testing::Test {
  std::vector<std::string> console;
  test::TempDir dir;
  Gate gate;
  Server server;
  // Made after the server and gone before it, so that no kept-alive connection holds up its stop.
  QtHttpClient client{[this](const std::string& l) { console.push_back(l); }};

  // Runs before the members are destroyed. A handler still held at the gate, as after the time-out
  // test, would otherwise delay the server's stop until its own limit of 10 seconds.
  void TearDown() override { gate.release(); }

  // Sends and waits for the completion.
  HttpResponse exchange(HttpRequest req, ProgressFn progress = nullptr) {
    std::optional<HttpResponse> got;
    Handle h = client.send(
        std::move(req), [&](const HttpResponse& r) { got = r; }, std::move(progress));
    EXPECT_TRUE(spinUntil([&] { return got.has_value(); })) << "no completion";
    // The default response is returned only when the expectation above has already failed, so the
    // caller can go on without reading an empty optional.
    return got.value_or(HttpResponse{});
  }
  static HttpRequest get(std::string url) {
    HttpRequest r;
    r.url = std::move(url);
    return r;
  }
};

TEST_F(HttpTest, PostBodyAndHeadersArriveUnchanged) {
  std::string body, contentType, custom;
  server.svr->Post("/api/api105.php", [&](const httplib::Request& req, httplib::Response& res) {
    body = req.body;
    contentType = req.get_header_value("Content-Type");
    custom = req.get_header_value("X-Custom");
    res.set_content(R"({"status":1})", "application/json");
  });
  server.start();
  HttpRequest req;
  req.method = HttpRequest::Method::Post;
  req.url = server.url("/api/api105.php");
  // Holds characters that a second round of encoding would change: "+" would turn into "%2B" and
  // "/" into "%2F". The header value below tests the same for a space and a plus.
  req.body = "requestParameters=eyJh+/b2JqZWN0Ijo=";
  req.headers = {{"X-Custom", "a b+c"}};
  HttpResponse r = exchange(req);
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.body, R"({"status":1})");
  EXPECT_EQ(body, req.body);
  // The request named no content type, so the client supplied the form type for this post.
  EXPECT_EQ(contentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(custom, "a b+c");
}

TEST_F(HttpTest, HttpStatusesComeWithTheirBodyAndAreNoNetworkFailure) {
  // The number in the path becomes the status of the reply, so one route serves every case in the
  // list.
  server.svr->Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
    res.status = std::stoi(req.matches[1]);
    res.set_content("body " + std::string(req.matches[1]), "text/plain");
  });
  server.start();
  for (int status : {200, 201, 400, 403, 404, 500, 503}) {
    HttpResponse r = exchange(get(server.url("/status/" + std::to_string(status))));
    EXPECT_FALSE(r.networkError) << status << " " << r.errorReason;
    EXPECT_EQ(r.status, status);
    EXPECT_EQ(r.body, "body " + std::to_string(status));
    EXPECT_EQ(r.ok(), status < 300);
  }
  // Even a 500 logs nothing, because the server did answer; the log is for requests that failed on
  // the network.
  EXPECT_TRUE(console.empty());
}

TEST_F(HttpTest, DownloadLandsOnlyOnStatus200) {
  std::string image(3 * 1024 * 1024, '\0');
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<char>(i * 7);
  server.svr->Get("/api/viewMedia104.php", [&](const httplib::Request& req, httplib::Response& res) {
    if (req.get_param_value("mediaid") == "5")
      res.set_content(image, "image/jpeg");
    else
      res.status = 404, res.set_content("no such media", "text/plain");
  });
  server.start();
  HttpRequest req = get(server.url("/api/viewMedia104.php?mediaid=5&imagetype=thumb"));
  req.downloadPath = dir.file("5_thumb.jpg");
  HttpResponse r = exchange(req);
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.downloadPath, req.downloadPath);
  EXPECT_TRUE(r.body.empty());
  EXPECT_EQ(files::read(req.downloadPath).value(), image);
  struct stat st;
  ASSERT_EQ(::stat(req.downloadPath.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "a cache file is the user's alone";

  req = get(server.url("/api/viewMedia104.php?mediaid=6&imagetype=thumb"));
  req.downloadPath = dir.file("6_thumb.jpg");
  r = exchange(req);
  EXPECT_FALSE(r.networkError);
  EXPECT_EQ(r.status, 404);
  EXPECT_TRUE(r.downloadPath.empty());
  EXPECT_FALSE(files::exists(req.downloadPath));
  // Nothing half-written or temporary is left beside the files.
  EXPECT_EQ(files::list(dir.path()), std::vector<std::string>{"5_thumb.jpg"});
}

TEST_F(HttpTest, AReplyCutShortIsANetworkFailureAndKeepsAnOlderDownload) {
  server.svr->Get("/cut", [](const httplib::Request&, httplib::Response& res) {
    // Announces 100000 bytes but delivers 1000: the call at offset 0 writes one chunk, and the
    // call at offset 1000 gives up. The client can notice the loss only by comparing with the
    // announced length.
    res.set_content_provider(100000, "image/jpeg", [](size_t offset, size_t, httplib::DataSink& sink) {
      if (offset >= 1000) return false;  // closes the connection with most of the body unsent
      std::string chunk(1000, 'x');
      sink.write(chunk.data(), chunk.size());
      return true;
    });
  });
  server.start();
  HttpResponse r = exchange(get(server.url("/cut")));
  EXPECT_TRUE(r.networkError);
  EXPECT_FALSE(r.errorReason.empty());

  HttpRequest req = get(server.url("/cut"));
  req.downloadPath = dir.file("7.jpg");
  // With an older file at the same path, the test tells a download that replaces its target only
  // when complete from one that writes into it directly.
  ASSERT_TRUE(files::write(req.downloadPath, "the earlier image").ok());
  r = exchange(req);
  EXPECT_TRUE(r.networkError);
  EXPECT_TRUE(r.downloadPath.empty());
  EXPECT_EQ(files::read(req.downloadPath).value(), "the earlier image");
  EXPECT_EQ(files::list(dir.path()), std::vector<std::string>{"7.jpg"});
}

TEST_F(HttpTest, UploadProgressRisesToTheTotal) {
  size_t received = 0;
  server.svr->Post("/upload", [&](const httplib::Request& req, httplib::Response& res) {
    received = req.body.size();
    res.set_content(R"({"status":1})", "application/json");
  });
  server.start();
  HttpRequest req;
  req.method = HttpRequest::Method::Post;
  req.url = server.url("/upload");
  // At 8 MiB the body is far too large to leave in one piece, so progress must be reported at
  // least twice.
  req.body.assign(8 * 1024 * 1024, 'u');
  // The server library accepts url-encoded forms only up to a small size, so the client's default
  // type would get this body refused.
  req.headers = {{"Content-Type", "application/octet-stream"}};
  std::vector<std::pair<int64_t, int64_t>> events;
  HttpResponse r = exchange(req, [&](int64_t sent, int64_t total) { events.emplace_back(sent, total); });
  EXPECT_TRUE(r.ok()) << r.status << " " << r.errorReason << " " << r.body;
  EXPECT_EQ(received, req.body.size());
  ASSERT_GE(events.size(), 2u);
  const int64_t total = static_cast<int64_t>(req.body.size());
  for (size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].second, total);
    if (i > 0) {
      // Equal neighbours are allowed, as the same count may be reported twice; only a step back is
      // wrong.
      EXPECT_GE(events[i].first, events[i - 1].first);
    }
  }
  EXPECT_EQ(events.back().first, total);
}

TEST_F(HttpTest, ACancelledRequestNeverCallsBack) {
  // Atomic because the handlers raise it on server threads while the test thread polls it.
  std::atomic<int> served{0};
  server.svr->Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
    gate.wait();
    res.set_content("late", "text/plain");
    ++served;
  });
  server.svr->Get(
      "/fast", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
  server.start();
  int calls = 0;
  Handle h = client.send(get(server.url("/slow")), [&](const HttpResponse&) { ++calls; });
  // Waits until the handler is running, so the cancel meets a request the server has already
  // taken, not one still unsent.
  ASSERT_TRUE(spinUntil([&] { return gate.waiting.load() == 1; }));
  h.cancel();
  // Checked without spinning the loop, so the cancel must take effect at once.
  EXPECT_EQ(client.inFlight(), 0);
  // A client that goes away with a request in flight calls nothing back either.
  {
    QtHttpClient other;
    // release() gives up the temporary handle, so that the destruction of the client, not of the
    // handle, is what ends this request.
    other.send(get(server.url("/slow")), [&](const HttpResponse&) { ++calls; }).release();
    ASSERT_TRUE(spinUntil([&] { return gate.waiting.load() == 2; }));
  }
  gate.release();
  // Both handlers have to pass the gate first; otherwise the zero calls below would prove nothing
  // about late answers.
  ASSERT_TRUE(spinUntil([&] { return served.load() == 2; }));
  // Anything that could still arrive would arrive before a later exchange completes.
  EXPECT_EQ(exchange(get(server.url("/fast"))).body, "ok");
  EXPECT_EQ(calls, 0);
}

// A server on 127.0.0.1 that takes one connection, reads its request and then only watches for the
// client to close it (what an aborted request does).
struct WatchingServer {
  int fd = -1;
  int port = 0;
  std::atomic<bool> requested{false};
  std::atomic<bool> closed{false};
  std::thread thread;
  WatchingServer() {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(fd, 1) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      return;
    port = ntohs(a.sin_port);
    thread = std::thread([this] {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 10000) != 1) return;
      int c = ::accept(fd, nullptr, nullptr);
      std::string got;
      char buf[4096];
      for (;;) {
        pollfd q{c, POLLIN, 0};
        if (::poll(&q, 1, 10000) != 1) break;  // bounded: a client that never closes fails the test
        ssize_t n = ::recv(c, buf, sizeof buf, 0);
        if (n <= 0) {
          closed = n == 0;
          break;
        }
        got.append(buf, static_cast<size_t>(n));
        if (got.find("\r\n\r\n") != std::string::npos) requested = true;
      }
      ::close(c);
    });
  }
  ~WatchingServer() {
    if (thread.joinable()) thread.join();
    if (fd >= 0) ::close(fd);
  }
};

TEST_F(HttpTest, ACancelledRequestIsAbortedOnTheConnection) {
  WatchingServer watching;
  ASSERT_GT(watching.port, 0);
  Handle h = client.send(get("http://127.0.0.1:" + std::to_string(watching.port) + "/never"),
                         [](const HttpResponse&) { ADD_FAILURE() << "a cancelled request called back"; });
  ASSERT_TRUE(spinUntil([&] { return watching.requested.load(); }));
  h.cancel();
  EXPECT_TRUE(spinUntil([&] { return watching.closed.load(); })) << "the connection stayed open";
}

// The network threads of the process's managers (Qt names each "QNetworkAccessManager thread").
int networkThreads() {
  int n = 0;
  for (const std::string& task : files::list("/proc/self/task")) {
    auto name = files::read("/proc/self/task/" + task + "/comm");
    if (name && name.value().rfind("QNetworkAccessM", 0) == 0) ++n;
  }
  return n;
}

TEST_F(HttpTest, AClientGoneWithRequestsInFlightOrFromItsCompletionLeavesNothingOfItRunning) {
  server.svr->Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
    gate.wait();
    res.set_content("late", "text/plain");
  });
  auto ok = [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); };
  server.svr->Post("/post", ok);
  server.svr->Get("/fast", ok);
  server.start();
  ASSERT_EQ(networkThreads(), 0);
  int calls = 0;
  {
    QtHttpClient other;
    other.send(get(server.url("/slow")), [&](const HttpResponse&) { ++calls; }).release();
    ASSERT_TRUE(spinUntil([&] { return gate.waiting.load() == 1; }));
    // A post starts on a later turn of the loop: the client goes before it has.
    HttpRequest post = get(server.url("/post"));
    post.method = HttpRequest::Method::Post;
    other.send(post, [&](const HttpResponse&) { ++calls; }).release();
  }
  // Its replies went with its manager, and its manager's network thread with them: the turns of the
  // loop that follow start nothing on the manager that is gone.
  EXPECT_EQ(networkThreads(), 0);
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(networkThreads(), 0);

  // A completion that destroys its client: the client's manager goes once the reply's signal is over.
  auto owner = std::make_unique<QtHttpClient>();
  std::optional<HttpResponse> got;
  owner
      ->send(get(server.url("/fast")),
             [&](const HttpResponse& r) {
               got = r;
               owner.reset();
             })
      .release();
  ASSERT_TRUE(spinUntil([&] { return got.has_value(); }));
  EXPECT_EQ(got->body, "ok");
  EXPECT_TRUE(spinUntil([&] { return networkThreads() == 0; }));
  EXPECT_EQ(calls, 0);
}

TEST_F(HttpTest, TimeOutRefusalAndBadAddressAreNetworkFailuresLoggedByKindOnly) {
  server.svr->Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
    gate.wait();
    res.set_content("late", "text/plain");
  });
  server.start();
  // The token is there for the check of the log at the end, which must show neither it nor the
  // host.
  HttpRequest req = get(server.url("/slow?token=SECRET123"));
  // Far below the gate's own limit of 10 seconds, so the client gives up long before the handler
  // would answer.
  req.timeoutMs = 200;
  HttpResponse r = exchange(req);
  EXPECT_TRUE(r.networkError);
  EXPECT_EQ(r.errorReason, "timeout");
  // No HTTP answer arrived, so there is no status to report.
  EXPECT_EQ(r.status, 0);

  // A port nobody listens on: bind one, then let it go.
  int closedPort = 0;
  {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroing leaves the port at 0, which asks the system for a free one. getsockname() then reads
    // back the chosen port, in network byte order.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len), 0);
    closedPort = ntohs(a.sin_port);
    ::close(fd);
  }
  r = exchange(get("http://127.0.0.1:" + std::to_string(closedPort) + "/api?token=SECRET123"));
  EXPECT_TRUE(r.networkError);
  EXPECT_EQ(r.errorReason, "connection refused");

  r = exchange(get("not a url SECRET123"));
  EXPECT_TRUE(r.networkError);
  EXPECT_EQ(r.errorReason, "bad address");

  // One line for each of the three failures, so the loop below cannot pass by having nothing to
  // look at.
  ASSERT_EQ(console.size(), 3u);
  for (const auto& line : console) {
    EXPECT_EQ(line.find("SECRET123"), std::string::npos) << line;
    EXPECT_EQ(line.find("127.0.0.1"), std::string::npos) << line;
  }
}

// A request that names no time-out fails once nothing moves for the client's stall time-out,
// while a slow transfer that keeps moving is not cut, unless the request asked for a deadline.
TEST_F(HttpTest, TheDefaultTimeOutEndsAStalledRequestButNotAMovingOne) {
  server.svr->Get("/silent", [&](const httplib::Request&, httplib::Response& res) {
    gate.wait();
    res.set_content("late", "text/plain");
  });
  server.svr->Get("/trickle", [](const httplib::Request&, httplib::Response& res) {
    // Not a text type, which the server would compress and so hold back.
    res.set_chunked_content_provider("image/jpeg", [](size_t offset, httplib::DataSink& sink) {
      if (offset >= 6) {
        sink.done();
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      sink.write("x", 1);
      return true;
    });
  });
  server.start();
  HttpLimits limits;
  limits.stallTimeoutMs = 300;
  QtHttpClient quick(nullptr, limits);
  std::optional<HttpResponse> got;
  Handle h = quick.send(get(server.url("/silent")), [&](const HttpResponse& r) { got = r; });
  ASSERT_TRUE(spinUntil([&] { return got.has_value(); }, 5000));
  EXPECT_EQ(got->errorReason, "timeout");
  got.reset();
  h = quick.send(get(server.url("/trickle")), [&](const HttpResponse& r) { got = r; });
  ASSERT_TRUE(spinUntil([&] { return got.has_value(); }, 5000));
  EXPECT_TRUE(got->ok()) << got->errorReason;
  EXPECT_EQ(got->body, "xxxxxx");

  // A request with a deadline is cut at it however its bytes move: the trickle takes at least
  // 600 ms, the deadline is 400 ms.
  limits.deadlineMs = 400;
  QtHttpClient bounded(nullptr, limits);
  HttpRequest withDeadline = get(server.url("/trickle"));
  withDeadline.deadline = true;
  got.reset();
  h = bounded.send(withDeadline, [&](const HttpResponse& r) { got = r; });
  ASSERT_TRUE(spinUntil([&] { return got.has_value(); }, 5000));
  EXPECT_TRUE(got->networkError);
  EXPECT_EQ(got->errorReason, "timeout");
  // Never shorter than the stall time-out: a deadline set below it waits for the stall time-out.
  limits.deadlineMs = 1;
  limits.stallTimeoutMs = 5000;
  QtHttpClient floored(nullptr, limits);
  got.reset();
  h = floored.send(withDeadline, [&](const HttpResponse& r) { got = r; });
  ASSERT_TRUE(spinUntil([&] { return got.has_value(); }, 5000));
  EXPECT_TRUE(got->ok()) << got->errorReason;
}

// Bodies past the limits abort the transfer, whether their length is announced or streamed; a body
// whose status is not 200 is kept only as a prefix, and a download answered so leaves no file.
TEST_F(HttpTest, RepliesAndDownloadsPastTheLimitsAreAbortedAndErrorBodiesCut) {
  // Makes a handler that sends size bytes without announcing a length, so the client can find out
  // that a limit is passed only by counting what arrives.
  auto streamed = [](size_t size) {
    return [size](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream",
                                       [size](size_t offset, httplib::DataSink& sink) {
                                         if (offset >= size) {
                                           sink.done();
                                           return true;
                                         }
                                         // The last chunk is cut to what is left: 90000 bytes go
                                         // out as 21 chunks of 4096 and one of 3984.
                                         std::string chunk(std::min<size_t>(4096, size - offset), 'b');
                                         return sink.write(chunk.data(), chunk.size());
                                       });
    };
  };
  server.svr->Get("/sized/big", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(300000, 'a'), "application/json");
  });
  server.svr->Get("/streamed/big", streamed(300000));
  server.svr->Get("/streamed/fits", streamed(90000));
  server.svr->Get("/error", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content(std::string(90000, 'e'), "text/html");
  });
  server.start();
  HttpLimits limits;
  // The big replies of 300000 bytes exceed both limits. The 90000 bytes fit as a normal reply, but
  // as the body of an error only the first 1000 are kept.
  limits.maxReplyBytes = 100000;
  limits.maxDownloadBytes = 200000;
  limits.errorBodyBytes = 1000;
  std::vector<std::string> lines;
  QtHttpClient capped([&](const std::string& l) { lines.push_back(l); }, limits);
  auto run = [&](HttpRequest req) {
    std::optional<HttpResponse> got;
    Handle h = capped.send(std::move(req), [&](const HttpResponse& r) { got = r; });
    EXPECT_TRUE(spinUntil([&] { return got.has_value(); }));
    return got.value_or(HttpResponse{});
  };
  for (const char* path : {"/sized/big", "/streamed/big"}) {
    HttpResponse r = run(get(server.url(path)));
    EXPECT_TRUE(r.networkError) << path;
    EXPECT_EQ(r.errorReason, "too large") << path;
    EXPECT_TRUE(r.body.empty());
    HttpRequest d = get(server.url(path));
    d.downloadPath = dir.file("big.jpg");
    r = run(d);
    EXPECT_EQ(r.errorReason, "too large") << path;
    EXPECT_FALSE(files::exists(d.downloadPath)) << path;
  }
  HttpResponse r = run(get(server.url("/streamed/fits")));
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.body.size(), 90000u);

  r = run(get(server.url("/error")));
  // Cutting an error body is no failure: the status still reaches the caller, unlike with a reply
  // that is too large.
  EXPECT_FALSE(r.networkError);
  EXPECT_EQ(r.status, 500);
  EXPECT_EQ(r.body, std::string(1000, 'e'));
  HttpRequest d = get(server.url("/error"));
  d.downloadPath = dir.file("error.jpg");
  r = run(d);
  EXPECT_EQ(r.status, 500);
  EXPECT_EQ(r.body.size(), 1000u);
  EXPECT_FALSE(files::exists(d.downloadPath));
  EXPECT_TRUE(files::list(dir.path()).empty());
  // Two paths, each fetched once as a reply and once as a download, make four failures; the
  // shortened error bodies log nothing.
  EXPECT_EQ(lines, std::vector<std::string>(4, "http: request failed (too large)"));
}

// A redirect is followed within the request's origin only; one to another origin (here another
// port) is refused before anything is sent there, and a plain http:// address is refused unless
// its host is a loopback host.
TEST_F(HttpTest, RedirectsStayWithinTheOriginAndPlainHttpOnLoopback) {
  std::atomic<int> elsewhere{0};
  // Declared after the counter its handler raises, so its thread is joined before the counter goes
  // away.
  Server other;
  other.svr->Post("/api/api105.php", [&](const httplib::Request&, httplib::Response& res) {
    ++elsewhere;
    res.set_content(R"({"status":1})", "application/json");
  });
  other.start();
  server.svr->Post("/away", [&](const httplib::Request&, httplib::Response& res) {
    // Status 307 asks for the same method and body again, so following it would hand the posted
    // parameters to the other server.
    res.status = 307;
    res.set_header("Location", other.url("/api/api105.php"));
  });
  server.svr->Get("/here", [](const httplib::Request&, httplib::Response& res) {
    res.status = 302;
    // A relative address is resolved against the request's own, which keeps it within the origin.
    res.set_header("Location", "/media/5");
  });
  server.svr->Get("/media/5", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("picture", "image/jpeg");
  });
  server.start();
  HttpRequest post;
  post.method = HttpRequest::Method::Post;
  post.body = "requestParameters=dG9rZW4=";
  HttpResponse r = exchange(get(server.url("/here")));
  EXPECT_TRUE(r.ok()) << r.errorReason;
  EXPECT_EQ(r.body, "picture");

  post.url = server.url("/away");
  r = exchange(post);
  EXPECT_TRUE(r.networkError);
  EXPECT_EQ(r.errorReason, "redirect");
  // The error alone could also come after a request was sent there; the untouched counter rules
  // that out.
  EXPECT_EQ(elsewhere.load(), 0);

  for (const char* url : {"http://192.0.2.1/api/api105.php", "http://example.invalid/x", "ftp://127.0.0.1/x"})
    EXPECT_EQ(exchange(get(url)).errorReason, "bad address") << url;
}

// A certificate and key for 127.0.0.1 that no authority signed.
void makeSelfSigned(const std::string& certPath, const std::string& keyPath) {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  ASSERT_NE(key, nullptr);
  X509* x = X509_new();
  ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
  // Valid from a minute ago until an hour from now, so that its dates are not what gets it
  // refused.
  X509_gmtime_adj(X509_getm_notBefore(x), -60);
  X509_gmtime_adj(X509_getm_notAfter(x), 3600);
  X509_set_pubkey(x, key);
  X509_NAME* name = X509_get_subject_name(x);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                             -1, -1, 0);
  X509_set_issuer_name(x, name);
  // Signed last, because the signature covers the fields set above. Issuer and subject are the
  // same and the key is the certificate's own, which makes it self-signed.
  X509_sign(x, key, EVP_sha256());
  FILE* f = std::fopen(certPath.c_str(), "w");
  PEM_write_X509(f, x);
  std::fclose(f);
  f = std::fopen(keyPath.c_str(), "w");
  PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
  std::fclose(f);
  X509_free(x);
  EVP_PKEY_free(key);
}

TEST_F(HttpTest, AnHttpsServerWithASelfSignedCertificateIsRefused) {
  makeSelfSigned(dir.file("cert.pem"), dir.file("key.pem"));
  std::atomic<int> reached{0};
  // The certificate and key files must exist by now, as the server loads them on construction;
  // is_valid() reports whether that worked.
  Server tls(std::make_unique<httplib::SSLServer>(dir.file("cert.pem").c_str(), dir.file("key.pem").c_str()));
  ASSERT_TRUE(tls.svr->is_valid());
  tls.svr->Get("/api/api105.php", [&](const httplib::Request&, httplib::Response& res) {
    ++reached;
    res.set_content(R"({"status":1})", "application/json");
  });
  tls.start();
  HttpResponse r = exchange(get(tls.url("/api/api105.php", "https")));
  EXPECT_TRUE(r.networkError);
  EXPECT_EQ(r.errorReason, "tls");
  // The handshake fails before any request is sent, so the handler never runs.
  EXPECT_EQ(reached.load(), 0);
  // The server itself works: a client that skips verification gets through.
  httplib::SSLClient insecure("127.0.0.1", tls.port);
  insecure.enable_server_certificate_verification(false);
  auto direct = insecure.Get("/api/api105.php");
  ASSERT_TRUE(direct);
  EXPECT_EQ(direct->status, 200);
}

}  // namespace
}  // namespace qv
