// How the service takes requests off a connection: requests sent back to back on one connection
// (also after a body) are each answered, in order, and so is one whose sender closed after it.
#include <sys/socket.h>
#include <unistd.h>

#include "service_fixture.h"

namespace qv::service::testing {
namespace {

using ConnectionsTest = ServiceFixture;

// Everything the service sends until it closes the connection (or 4 s pass without a byte).
std::string readToEnd(int fd) {
  timeval wait{4, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  std::string all;
  char buffer[4096];
  ssize_t n;
  while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) all.append(buffer, static_cast<size_t>(n));
  return all;
}

size_t occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST_F(ConnectionsTest, RequestsSentBackToBackAreEachAnsweredInOrder) {
  int fd = connectTo(port_);
  ASSERT_GE(fd, 0);
  const std::string body = "requestParameters=not-an-envelope";
  const std::string requests = "GET /api/first HTTP/1.1\r\nHost: x\r\n\r\n"
                               "POST /api/api105.php HTTP/1.1\r\nHost: x\r\nContent-Length: " +
                               std::to_string(body.size()) + "\r\n\r\n" + body +
                               "GET /api/third HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
  ASSERT_EQ(::send(fd, requests.data(), requests.size(), MSG_NOSIGNAL), static_cast<ssize_t>(requests.size()));
  std::string replies = readToEnd(fd);
  ::close(fd);
  EXPECT_EQ(occurrences(replies, "HTTP/1.1 200"), 3u) << replies;
  size_t first = replies.find("Your browser: first"), third = replies.find("Your browser: third");
  ASSERT_NE(first, std::string::npos) << replies;
  ASSERT_NE(third, std::string::npos) << replies;
  EXPECT_LT(first, third);
  EXPECT_NE(replies.find("\"status\":0"), std::string::npos) << "the POST between them got its reply";
}

// A client that sends its request and then closes its sending side still gets the reply.
TEST_F(ConnectionsTest, ARequestFollowedByTheSendersCloseIsAnswered) {
  int fd = connectTo(port_);
  ASSERT_GE(fd, 0);
  const std::string request = "GET /api/halfclosed HTTP/1.1\r\nHost: x\r\n\r\n";
  ASSERT_EQ(::send(fd, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
  ::shutdown(fd, SHUT_WR);
  std::string reply = readToEnd(fd);
  ::close(fd);
  EXPECT_NE(reply.find("Your browser: halfclosed"), std::string::npos) << reply;
}

}  // namespace
}  // namespace qv::service::testing
