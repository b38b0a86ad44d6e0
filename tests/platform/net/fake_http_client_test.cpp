/*
 * Checks the HTTP client whose answers a test supplies by hand. Requests are numbered from 0 in
 * the order they are sent, and each stays pending until the test answers, fails or cancels it. The
 * completion runs inside the answering call, so its effects can be checked on the next line.
 */
#include "support/fake_http_client.h"

#include <gtest/gtest.h>

#include "platform/system/files.h"
#include "support/temp_dir.h"

namespace qv {
namespace {

HttpRequest get(std::string url, std::string downloadPath = {}) {
  HttpRequest r;
  r.url = std::move(url);
  r.downloadPath = std::move(downloadPath);
  return r;
}

TEST(FakeHttpClientTest, RecordsAnswersFailsAndShowsCancels) {
  test::FakeHttpClient http;
  test::TempDir dir;
  std::vector<HttpResponse> got;
  auto done = [&](const HttpResponse& r) { got.push_back(r); };
  Handle a = http.send(get("https://h/api/api105.php"), done);
  Handle b = http.send(get("https://h/api/viewMedia104.php?mediaid=5", dir.file("5.jpg")), done);
  Handle c = http.send(get("https://h/api/viewMedia104.php?mediaid=6", dir.file("6.jpg")), done);
  Handle d = http.send(get("https://h/api/api105.php?x"), done);
  // Requests 1 and 2 both contain the text; the later one is returned.
  EXPECT_EQ(http.findPending("viewMedia"), 2);
  EXPECT_EQ(http.pending(), (std::vector<int>{0, 1, 2, 3}));

  d.cancel();
  EXPECT_TRUE(http.isCancelled(3));
  EXPECT_FALSE(http.respond(3, 200, "{}"));  // a cancelled request never calls back

  ASSERT_TRUE(http.respond(1, 200, "jpeg"));
  ASSERT_TRUE(http.respond(2, 404, "missing"));
  ASSERT_TRUE(http.fail(0, "timeout"));
  EXPECT_FALSE(http.respond(0, 200));  // answered once only
  // Completions arrive in the order of the answers, not of the sends: got[0] belongs to request 1,
  // got[1] to request 2 and got[2] to request 0.
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].downloadPath, dir.file("5.jpg"));
  EXPECT_EQ(files::read(dir.file("5.jpg")).value(), "jpeg");
  EXPECT_EQ(got[1].status, 404);
  EXPECT_FALSE(files::exists(dir.file("6.jpg")));
  EXPECT_TRUE(got[2].networkError);
  EXPECT_EQ(got[2].errorReason, "timeout");
  EXPECT_TRUE(http.pending().empty());
  // Cancelling after the answer changes nothing.
  a.cancel();
  EXPECT_FALSE(http.isCancelled(0));
}

TEST(FakeHttpClientTest, ACompletionMaySendTheNextRequest) {
  test::FakeHttpClient http;
  std::vector<Handle> handles;
  std::vector<std::pair<int64_t, int64_t>> progress;
  // The completion sends again while respond() is still delivering the first answer, so the client
  // must bear its list of requests growing at that point. The second request gets index 1 and
  // stays pending, since only 0 was answered.
  handles.push_back(http.send(
      get("https://h/first"), [&](const HttpResponse&) { handles.push_back(http.send(get("https://h/second"), {})); },
      [&](int64_t s, int64_t t) { progress.emplace_back(s, t); }));
  ASSERT_TRUE(http.progress(0, 10, 100));
  ASSERT_TRUE(http.respond(0, 200));
  EXPECT_EQ(progress, (std::vector<std::pair<int64_t, int64_t>>{{10, 100}}));
  ASSERT_EQ(http.count(), 2);
  EXPECT_EQ(http.last().url, "https://h/second");
  EXPECT_TRUE(http.isPending(1));
}

}  // namespace
}  // namespace qv
