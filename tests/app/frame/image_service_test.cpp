// End to end against the stand-in service: the real HTTP client fetches a seeded user's thumbnail
// into the caches directory once, and the next loadImage serves it from there.
#include <gtest/gtest.h>

#include "app/frame/envelope.h"
#include "app/frame/image_queue.h"
#include "image_test_support.h"
#include "platform/net/qt_http_client.h"
#include "platform/system/codecs.h"
#include "service_sign_in.h"
#include "support/app_harness.h"
#include "support/service_process.h"

namespace qv::app {
namespace {

using nlohmann::json;

class ImageService : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(service.running()) << service.errors();
    // Built here and not as a plain member, because it needs the address of a service that is
    // known to run.
    h = std::make_unique<test::AppHarness>(network, service.baseAddress());
    ASSERT_TRUE(test::signInToService(*h, "demo", "demo1234"));
  }

  Frame& f() { return h->frame(); }
  // Downloads in flight. It returns to 0 after success and failure alike, so the tests wait on it
  // and then check the outcome.
  int running() { return f().imageDownloadState.concurrentImageDownloads; }

  // Members are destroyed in reverse order, so the harness goes first, while the client and the
  // service it uses still exist.
  test::ServiceProcess service;
  QtHttpClient network;
  std::unique_ptr<test::AppHarness> h;
};

TEST_F(ImageService, SeededThumbnailIsFetchedOnceThenServedFromTheCache) {
  const std::string id = f().session.globalUser.profileimageid.get<std::string>();
  // An id of "0" would give the default picture and no download, and the test would prove nothing.
  ASSERT_NE(id, "0");
  ASSERT_TRUE(isValidMediaId(id)) << id;

  auto row = Group::make();
  h->app().stage().scenesLayer()->insert(row);
  ImageSource first = loadImage(f(), id, "thumb");
  ASSERT_TRUE(first.downloading());
  auto placeholder = Image::make(h->directories(), first.file, first.dir, 38, 38);
  row->insert(placeholder);
  imageReplacement(f(), id, "thumb", placeholder);
  EXPECT_EQ(loadImage(f(), id, "thumb").file, kDownloadPlaceholder);  // asked for once only
  // The entry stays listed while its download runs, and the second call adds no other.
  EXPECT_EQ(f().imageDownloadState.imageDownloadQueue.size(), 1u);

  // loadImage has already started the download, so the count is above 0 here and the wait cannot
  // end too early.
  ASSERT_TRUE(test::spinUntil([&] { return running() == 0; }));
  ASSERT_EQ(row->numChildren(), 1u);
  auto* shown = dynamic_cast<Image*>(row->child(0).get());
  ASSERT_NE(shown, nullptr);
  EXPECT_FALSE(shown->failed()) << shown->error();
  EXPECT_EQ(shown->file(), id + "_thumb.jpg");
  EXPECT_GT(shown->naturalSize().width, 0);

  ImageSource next = loadImage(f(), id, "thumb");
  EXPECT_EQ(next.state, ImageState::Cached);
  EXPECT_EQ(next.file, id + "_thumb.jpg");
  EXPECT_EQ(next.dir, BaseDir::Caches);
  EXPECT_EQ(running(), 0);
}

TEST_F(ImageService, RefusedDownloadLeavesNoFile) {
  loadImage(f(), "nosuchpicture", "thumb");
  ASSERT_TRUE(test::spinUntil([&] { return running() == 0; }));
  EXPECT_FALSE(files::exists(test::cachesFile(h->directories(), "nosuchpicture_thumb.jpg")));
  // The whole directory must be empty, so a partial file under another name would be noticed too.
  EXPECT_TRUE(files::list(h->directories().path(BaseDir::Caches)).empty());
  // A refused picture keeps showing the placeholder rather than an error.
  EXPECT_EQ(loadImage(f(), "nosuchpicture", "thumb").file, kDownloadPlaceholder);
}

}  // namespace
}  // namespace qv::app
