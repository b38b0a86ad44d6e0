// A media upload against the stand-in service: demo, in the uploads library, uploads a generated
// "newUploadImage.jpg" as Friends; the row holds the service's serverid and uploadID, the library
// switches to the Friends tab with the upload first, and its thumbnail then downloads.
#include <gtest/gtest.h>

#include <QColor>
#include <string>

#include "app/frame/frame.h"
#include "app/frame/image_cache.h"
#include "app/frame/image_test_support.h"
#include "app/frame/navigation.h"
#include "app/frame/upload_badge.h"
#include "app/frame/upload_media.h"
#include "app/people/upload_manager_scene.h"
#include "platform/system/files.h"
#include "support/live_client.h"
#include "support/live_launch.h"
#include "support/service_process.h"

namespace qv::app {
namespace {

constexpr int kWaitMs = 20000;

TEST(UploadMediaEndToEndTest, AnUploadFromTheLibraryReachesTheServiceAndShowsInItsTab) {
  test::ServiceProcess service;
  ASSERT_TRUE(service.running()) << service.errors();
  test::SignedInClient demo(service, "demo", "demo1234");
  ASSERT_TRUE(demo.signedIn());
  Frame& f = demo.frame();

  sceneOpen(f, kUploadsManagerScene,
            UploadManagerParams{.uploadManagerMode = 0, .conversation = std::nullopt});
  UploadManagerScene* library = nullptr;
  ASSERT_TRUE(test::spinUntil(
      [&] {
        library = dynamic_cast<UploadManagerScene*>(demo.scenes().find(kUploadsManagerScene));
        return library && !demo.scenes().isTransitioning();
      },
      kWaitMs));

  Directories& dirs = f.platform.directories;
  ASSERT_TRUE(files::write(dirs.pathFor("newUploadImage.jpg", BaseDir::Documents),
                           test::jpegBytes(120, 90, QColor(30, 160, 120)))
                  .ok());
  globalUpload(f, "image", 2);
  ASSERT_NE(f.uploads.badge, nullptr);
  ASSERT_TRUE(test::spinUntil([&] { return f.uploads.badge && f.uploads.badge->finishing(); }, kWaitMs));
  EXPECT_EQ(f.platform.native.alertCount(), 0u) << "the stand-in accepted the upload";

  ASSERT_EQ(library->currentUploadTab(), 2) << "the library shows the Friends tab";
  ASSERT_FALSE(library->shownTiles().empty());
  const std::string id = library->shownTiles().front().accessID;
  EXPECT_TRUE(isValidMediaId(id));
  auto st = f.store.globalDB->prepare(
      "SELECT serverid, privacyType, uploadType FROM userUploads WHERE accessid = ?");
  auto q = st->query();
  q.bind(1, id);
  auto row = q.step();
  ASSERT_TRUE(row && *row);
  EXPECT_EQ(q.type(0), ValueType::Integer) << "serverid is bound as an integer";
  EXPECT_GT(q.int64(0), 0);
  EXPECT_EQ(q.int64(1), 2);
  EXPECT_EQ(q.int64(2), 1);

  const std::string thumb = dirs.pathFor(imageCacheFileName(id, "thumb"), BaseDir::Caches);
  EXPECT_TRUE(test::spinUntil([&] { return files::exists(thumb); }, kWaitMs)) << "the thumbnail was served";
  EXPECT_TRUE(test::spinUntil([&] { return f.uploads.badge == nullptr; }, kWaitMs)) << "the badge went";
}

}  // namespace
}  // namespace qv::app
