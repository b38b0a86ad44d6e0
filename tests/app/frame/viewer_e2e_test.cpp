// End to end against the stand-in service: demo opens one of alice's uploads in the full-screen
// viewer. One full-size download fills the cache and the picture shows fitted; reopening the
// viewer on another picture and back sends nothing more.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frame/full_screen_image.h"
#include "app/frame/image_cache.h"
#include "app/frame/navigation.h"
#include "image_test_support.h"
#include "platform/net/qt_http_client.h"
#include "platform/store/database.h"
#include "service_sign_in.h"
#include "support/app_harness.h"
#include "support/query_rows.h"
#include "support/service_process.h"

namespace qv::app {
namespace {

using nlohmann::json;

// Passes every request on and keeps its address.
class RecordingClient : public HttpClient {
 public:
  explicit RecordingClient(HttpClient& next) : next_(next) {}
  // The address is stored before the request is moved on, so a request counts even while it is in
  // flight or if it later fails.
  Handle send(HttpRequest request, CompletionFn done, ProgressFn progress) override {
    urls.push_back(request.url);
    return next_.send(std::move(request), std::move(done), std::move(progress));
  }
  std::vector<std::string> urls;

 private:
  // Not owned: the wrapped client must outlive this one.
  HttpClient& next_;
};

TEST(ViewerE2E, OpensAnotherUsersUploadFromTheServiceOnce) {
  test::ServiceProcess service;
  ASSERT_TRUE(service.running()) << service.errors();
  // Declared before the recorder and the harness, which are destroyed first and so never outlast
  // the client they send through.
  QtHttpClient network;
  RecordingClient recording(network);
  test::AppHarness h(recording, service.baseAddress());
  ASSERT_TRUE(test::signInToService(h, "demo", "demo1234"));
  Frame& f = h.frame();
  registerScreen<FullScreenImageScene>(f);

  auto store = Database::open(service.databasePath());
  ASSERT_TRUE(store);
  json uploads =
      test::queryRows(*store,
                      "SELECT access_id FROM media JOIN users ON users.id = media.owner WHERE username = "
                      "'alice' AND privacy = 1 AND mime LIKE 'image/%' ORDER BY media.id LIMIT 1");
  ASSERT_EQ(uploads.size(), 1u);
  const std::string id = uploads[0]["access_id"];
  // Drops the sign-in's requests, so the counts below cover the viewer alone.
  recording.urls.clear();

  sceneOpen(f, kFullScreenImageScene, ImageViewParams{id, "alice"});
  h.advance(400);
  auto& viewer = static_cast<FullScreenImageScene&>(*h.scenes().find(kFullScreenImageScene));
  // The download goes through the real HTTP client, so its end has to be waited for; the picture
  // is dereferenced below.
  ASSERT_TRUE(test::spinUntil([&] { return viewer.picture() != nullptr; }));
  ASSERT_EQ(recording.urls.size(), 1u);
  EXPECT_EQ(test::queryValue(recording.urls[0], "mediaid"), id);
  EXPECT_EQ(test::queryValue(recording.urls[0], "imagetype"), "main");
  EXPECT_TRUE(files::exists(test::cachesFile(h.platform().directories, imageCacheFileName(id, "main"))));
  auto& pic = dynamic_cast<Image&>(*viewer.picture());
  EXPECT_FALSE(pic.failed()) << pic.error();
  EXPECT_LE(pic.width(), f.look.screen.right);
  EXPECT_LE(pic.height(), f.look.screen.bottom - f.look.contentTop);
  // A fitted picture fills the width, keeps its natural width or fills the height below
  // contentTop. In an area 320 wide and 480 high, a 1000 by 500 picture would become 320 by 160
  // and meet the first case.
  EXPECT_TRUE(pic.width() == f.look.screen.right || pic.width() == pic.naturalSize().width ||
              pic.height() == f.look.screen.bottom - f.look.contentTop);
  EXPECT_EQ(viewer.title()->text(), "alice");

  // Id "0" must send nothing either, since the final count covers this opening too.
  sceneOpen(f, kFullScreenImageScene, ImageViewParams{"0", "carol"});
  h.advance(400);
  sceneOpen(f, kFullScreenImageScene, ImageViewParams{id, "alice"});
  h.advance(400);
  // The reference taken at the first opening is used again, so this relies on the scene object
  // surviving both reopenings.
  ASSERT_NE(viewer.picture(), nullptr);
  EXPECT_EQ(recording.urls.size(), 1u);
}

}  // namespace
}  // namespace qv::app
