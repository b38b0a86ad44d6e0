// The stand-in service's connections between two requests. A connection waits here, in one poll
// loop and not in a worker, until the line and headers of its next request have arrived whole;
// then it is handed to `ready` (a worker serves the request and parks the connection again). A
// request whose line and headers do not arrive whole within the header deadline, one whose
// headers grow past kLargestHeaders, and a kept-alive connection idle past the idle time are
// closed. So neither idle connections nor slow senders hold a worker.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace qv::service {

// An accepted connection and the bytes read from it ahead of the request being served.
struct Connection {
  int fd = -1;
  std::string ahead;
  size_t served = 0;  // requests served on it so far
};

struct WaitingLimits {
  std::chrono::milliseconds headerDeadline{3000};
  std::chrono::milliseconds idleTime{5000};
};

class WaitingConnections {
 public:
  static constexpr size_t kLargestHeaders = 64 * 1024;

  using Ready = std::function<void(Connection)>;
  WaitingConnections(WaitingLimits limits, Ready ready);
  ~WaitingConnections();  // stop()s
  WaitingConnections(const WaitingConnections&) = delete;
  WaitingConnections& operator=(const WaitingConnections&) = delete;

  // Takes a connection to wait for its next request (from any thread). Once stopped, it is closed.
  void park(Connection connection);
  // Closes every waiting connection and ends the loop; later parks close theirs at once.
  void stop();
  // Connections waiting now (tests, diagnostics).
  size_t waiting() const { return count_; }

  // Whether `bytes` hold a request line and headers up to their closing empty line.
  static bool headersComplete(const std::string& bytes);

 private:
  struct Waiting {
    Connection connection;
    std::chrono::steady_clock::time_point since;  // parked, or the request's first byte came
    bool started = false;                         // some bytes of the next request are here
  };
  void run();
  // Takes what arrived on `fd`; false when the connection is to be closed.
  bool readFrom(Waiting& w);
  // Registers a parked connection, or hands it on when its request is already here.
  void add(Connection connection, std::chrono::steady_clock::time_point now);
  void close(int fd);

  WaitingLimits limits_;
  Ready ready_;
  int poller_ = -1, wake_ = -1;
  std::mutex mutex_;
  std::vector<Connection> arriving_;  // parked, not yet taken by the loop
  bool stopping_ = false;
  std::unordered_map<int, Waiting> waiting_;  // the loop's own
  std::atomic<size_t> count_{0};
  std::thread thread_;
};

}  // namespace qv::service
