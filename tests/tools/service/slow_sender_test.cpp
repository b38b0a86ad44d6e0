// Connections that trickle their request a byte at a time are dropped and never keep the workers
// from answering the clients.
#include <sys/socket.h>
#include <unistd.h>

#include "service_fixture.h"

namespace qv::service::testing {
namespace {

using SlowSenderTest = ServiceFixture;

TEST_F(SlowSenderTest, FortyTricklingConnectionsAreDroppedWhileRequestsAreAnswered) {
  constexpr int kSlow = 40;
  Session demo = signIn("demo");
  std::vector<int> slow;
  for (int i = 0; i < kSlow; ++i) {
    int fd = connectTo(port_);
    ASSERT_GE(fd, 0);
    // This "P" and the thread's "OST ..." together spell a request line, but the blank line that
    // ends the headers is never sent.
    ASSERT_EQ(::send(fd, "P", 1, MSG_NOSIGNAL), 1);
    slow.push_back(fd);
  }
  std::atomic<bool> trickling{true};
  std::atomic<int> dropped{0};
  // Until the join, this thread alone touches the descriptors in `slow`. At one byte a second its
  // 39 bytes outlast the polls' pauses, about 2 seconds in all.
  std::thread trickle([&] {
    const std::string request = "OST /api/api105.php HTTP/1.1\r\nHost: x\r\n";
    for (size_t at = 0; at < request.size() && trickling; ++at) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      // MSG_NOSIGNAL makes a send on a closed connection return an error instead of raising
      // SIGPIPE, which would end the test process.
      for (int& fd : slow)
        if (fd >= 0 && ::send(fd, &request[at], 1, MSG_NOSIGNAL) != 1) {
          ::close(fd);
          fd = -1;
          ++dropped;
        }
    }
  });

  // A poll left waiting longer than this yields a null reply and fails the status check.
  client_->set_read_timeout(std::chrono::seconds(4));
  for (int i = 0; i < 10; ++i) {
    json reply = poll(demo, 0, 0, 0);
    EXPECT_EQ(reply["status"], 1) << "poll " << i << " while " << kSlow << " senders trickle";
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  trickling = false;
  trickle.join();
  // By now every trickling connection is past the deadline of its request's line and headers.
  for (int& fd : slow) {
    if (fd < 0) continue;
    char buffer[512];
    timeval wait{2, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    ssize_t n;
    // Zero means the server closed the connection. A 2-second timeout or an error gives -1, which
    // is not counted, so the final comparison fails.
    while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) {
    }
    if (n == 0) ++dropped;
    ::close(fd);
    fd = -1;
  }
  EXPECT_EQ(dropped, kSlow) << "the service closed every trickling connection";
}

}  // namespace
}  // namespace qv::service::testing
