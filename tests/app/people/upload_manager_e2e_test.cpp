// The uploads library against the stand-in service: demo's "My Uploads" lists the launch's
// uploads; a move to Friends, a delete by the badge and a new profile picture reach the service, so
// that the next launch agrees; a pick for the profile image hands its access id to the profile
// editor (a recording screen here). A new upload picked by "Select Image" as Friends reaches the
// service and shows first in the Friends tab; "Delete Upload" in its options removes it there.
#include <gtest/gtest.h>

#include <QColor>
#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/frame/frame.h"
#include "app/frame/image_test_support.h"
#include "app/frame/navigation.h"
#include "app/frame/upload_badge.h"
#include "app/people/new_upload_sheet.h"
#include "app/people/upload_manager_scene.h"
#include "app/people/upload_manager_store.h"
#include "app/people/upload_options_sheet.h"
#include "platform/store/database.h"
#include "platform/system/files.h"
#include "platform/widgets/segmented_control.h"
#include "support/live_client.h"
#include "support/live_launch.h"
#include "support/query_rows.h"
#include "support/service_process.h"
#include "support/temp_dir.h"

namespace qv::app {
namespace {

using nlohmann::json;

constexpr int kWaitMs = 20000;

// The profile editor's stand-in: keeps the record it was opened with.
class ProfileEditorStandIn final : public Scene {
 public:
  explicit ProfileEditorStandIn(json& seen) : seen_(seen) {}
  void enter(const json& params) override { seen_ = params; }

 private:
  json& seen_;
};

std::vector<std::string> ids(const std::vector<UploadEntry>& list) {
  std::vector<std::string> out;
  for (const UploadEntry& e : list) out.push_back(e.accessid);
  return out;
}

UploadManagerScene* openLibrary(test::LiveClient& client, int mode) {
  sceneOpen(client.frame(), kUploadsManagerScene,
            UploadManagerParams{.uploadManagerMode = mode, .conversation = std::nullopt}.write());
  UploadManagerScene* s = nullptr;
  test::spinUntil(
      [&] {
        s = dynamic_cast<UploadManagerScene*>(client.scenes().find(kUploadsManagerScene));
        return s && client.currentScreen() == kUploadsManagerScene && !client.scenes().isTransitioning();
      },
      kWaitMs);
  return s;
}

TEST(UploadManagerEndToEndTest, DemosChangesReachTheServiceAndAPickReachesTheProfileEditor) {
  test::ServiceProcess service;
  ASSERT_TRUE(service.running()) << service.errors();
  test::SignedInClient demo(service, "demo", "demo1234");
  ASSERT_TRUE(demo.signedIn());
  Frame& f = demo.frame();

  const std::vector<UploadEntry> pub = readUploadTab(f, 1), friends = readUploadTab(f, 2),
                                 priv = readUploadTab(f, 3);
  ASSERT_GE(pub.size(), 2u) << "the seeded public picture and the profile picture";
  ASSERT_EQ(friends.size(), 1u);
  ASSERT_EQ(priv.size(), 1u);

  UploadManagerScene* s = openLibrary(demo, 0);
  ASSERT_NE(s, nullptr);
  std::vector<std::string> shown;
  for (const UploadTile& t : s->shownTiles()) shown.push_back(t.accessID);
  EXPECT_EQ(shown, ids(pub));
  EXPECT_EQ(s->tabs().segments(), (std::vector<std::string>{"Public (" + std::to_string(pub.size()) + ")",
                                                            "Friends (1)", "Private (1)"}));

  // The newest public upload goes by its delete badge; the oldest moves to Friends; the friends'
  // picture becomes the profile picture.
  const std::string deleted = pub.front().accessid, moved = pub.back().accessid,
                    profile = friends.front().accessid;
  ASSERT_TRUE(demo.tap(s->shownGrid(), kUploadDeleteBadge));
  EXPECT_EQ(ids(readUploadTab(f, 1)).size(), pub.size() - 1);
  s->changeUploadPrivacy(moved, 2);
  s->setUploadAsMainProfileImage(profile);
  EXPECT_EQ(f.session.globalUser.profileimageid, profile);
  ASSERT_TRUE(test::spinUntil([&] { return s->requestsInFlight() == 0; }, kWaitMs));
  EXPECT_EQ(f.platform.native.alertCount(), 0u) << "the service accepted every change";

  test::SignedInClient again(service, "demo", "demo1234");
  ASSERT_TRUE(again.signedIn());
  std::vector<std::string> allIds;
  for (int tab = 1; tab <= 3; ++tab)
    for (const std::string& id : ids(readUploadTab(again.frame(), tab))) allIds.push_back(id);
  EXPECT_EQ(std::count(allIds.begin(), allIds.end(), deleted), 0) << "the deleted upload is gone";
  const std::vector<std::string> friendsNow = ids(readUploadTab(again.frame(), 2));
  EXPECT_EQ(std::count(friendsNow.begin(), friendsNow.end(), moved), 1) << "the move to Friends was kept";
  EXPECT_EQ(again.frame().session.globalUser.profileimageid, profile);

  // A pick for the profile image: the first public tile is a picture.
  json editorSaw;
  demo.scenes().registerScene(kProfileManagerScene,
                              [&editorSaw] { return std::make_unique<ProfileEditorStandIn>(editorSaw); });
  sceneBack(f);
  ASSERT_TRUE(test::spinUntil([&] { return demo.scenes().find(kUploadsManagerScene) == nullptr; }, kWaitMs));
  s = openLibrary(demo, 3);
  ASSERT_NE(s, nullptr);
  ASSERT_FALSE(s->shownTiles().empty());
  const UploadTile first = s->shownTiles().front();
  ASSERT_EQ(first.mediaType, kMediaImage);
  ASSERT_TRUE(demo.tap(s->shownGrid(), kUploadTileThumbnail));
  ASSERT_TRUE(test::spinUntil([&] { return !editorSaw.is_null(); }, kWaitMs));
  EXPECT_EQ(editorSaw, (json{{"newProfileImageID", first.accessID}}));
}

// Taps `name` in a sheet's layer once the layer has faded in and the part is in place.
bool tapWhenShown(test::LiveClient& client, Group* layer, const std::string& name) {
  if (!layer) return false;
  DisplayObject* part = findByName(*layer, name);
  if (!part) return false;
  test::spinUntil([&] { return layer->alpha() == 1 && part->parent()->alpha() == 1; }, kWaitMs);
  return client.tap(*layer, name);
}

TEST(UploadManagerEndToEndTest, APictureFromTheLibraryGoesUpAsFriendsAndItsDeleteReachesTheService) {
  test::ServiceProcess service;
  ASSERT_TRUE(service.running()) << service.errors();
  test::SignedInClient demo(service, "demo", "demo1234");
  ASSERT_TRUE(demo.signedIn());
  Frame& f = demo.frame();
  const size_t friendsBefore = readUploadTab(f, 2).size();

  test::TempDir pictures;
  const std::string picture = pictures.file("holiday.jpg");
  ASSERT_TRUE(files::write(picture, test::jpegBytes(120, 90, QColor(30, 160, 120))).ok());
  demo.host().scriptedChooser().pushFile(picture);

  UploadManagerScene* s = openLibrary(demo, 0);
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(demo.tap(*s->header().mainHeaderContainer, "titlebarRightButtonBackground"));
  NewUploadSheet& sheet = s->newUploadSheet();
  ASSERT_TRUE(tapWhenShown(demo, sheet.layer(), "Friends"));
  ASSERT_EQ(sheet.privacyType(), 2);
  ASSERT_TRUE(tapWhenShown(demo, sheet.layer(), "uploadImage"));

  ASSERT_TRUE(test::spinUntil([&] { return f.uploads.badge && f.uploads.badge->finishing(); }, kWaitMs));
  EXPECT_EQ(f.platform.native.alertCount(), 0u) << "the stand-in accepted the upload";
  EXPECT_TRUE(test::spinUntil([&] { return !sheet.isOpen(); }, kWaitMs)) << "the sheet closed";
  ASSERT_EQ(s->currentUploadTab(), 2);
  ASSERT_EQ(s->shownTiles().size(), friendsBefore + 1);
  const std::string id = s->shownTiles().front().accessID;
  auto db = Database::open(service.databasePath());
  ASSERT_TRUE(db);
  EXPECT_EQ(test::queryRows(*db, "SELECT privacy, type FROM media WHERE access_id = '" + id + "'"),
            (json{{{"privacy", 2}, {"type", 1}}}));

  // Its options: "Delete Upload".
  ASSERT_TRUE(demo.tap(s->shownGrid(), kUploadOptionsBadge));
  UploadOptionsSheet& options = s->uploadOptionsSheet();
  ASSERT_EQ(options.subject(), id);
  ASSERT_TRUE(tapWhenShown(demo, options.layer(), "Delete Upload"));
  ASSERT_TRUE(test::spinUntil([&] { return s->requestsInFlight() == 0; }, kWaitMs));
  EXPECT_EQ(f.platform.native.alertCount(), 0u);
  EXPECT_EQ(s->shownTiles().size(), friendsBefore);
  EXPECT_TRUE(test::queryRows(*db, "SELECT id FROM media WHERE access_id = '" + id + "'").empty());
}

// Two pictures picked from the library in a row, then two taken with the camera in a row: each
// replaces the picture before it and goes up as its own upload.
TEST(UploadManagerEndToEndTest, EachPickAndEachCameraPictureInARowGoesUp) {
  test::ServiceProcess service;
  ASSERT_TRUE(service.running()) << service.errors();
  test::SignedInClient demo(service, "demo", "demo1234", [](Settings& s) { s.cameraSource = "test"; });
  ASSERT_TRUE(demo.signedIn());
  Frame& f = demo.frame();
  auto db = Database::open(service.databasePath());
  ASSERT_TRUE(db);
  auto demosPictures = [&] {
    return test::queryRows(*db,
                           "SELECT COUNT(*) AS n FROM media m JOIN users u ON u.id = m.owner "
                           "WHERE u.username = 'demo' AND m.type = 1")[0]["n"]
        .get<int64_t>();
  };
  const int64_t before = demosPictures();
  test::TempDir pictures;
  UploadManagerScene* s = openLibrary(demo, 0);
  ASSERT_NE(s, nullptr);
  NewUploadSheet& sheet = s->newUploadSheet();
  int i = 0;
  for (const char* source : {"uploadImage", "uploadImage", "takeImage", "takeImage"}) {
    SCOPED_TRACE(std::string(source) + " " + std::to_string(i + 1));
    if (std::string(source) == "uploadImage") {
      const std::string picture = pictures.file("pick" + std::to_string(i) + ".jpg");
      ASSERT_TRUE(files::write(picture, test::jpegBytes(100 + 10 * i, 80, QColor(40 * i, 160, 120))).ok());
      demo.host().scriptedChooser().pushFile(picture);
    }
    ASSERT_TRUE(demo.tap(*s->header().mainHeaderContainer, "titlebarRightButtonBackground"));
    ASSERT_TRUE(tapWhenShown(demo, sheet.layer(), "Public"));
    ASSERT_TRUE(tapWhenShown(demo, sheet.layer(), source));
    ++i;
    ASSERT_TRUE(test::spinUntil([&] { return demosPictures() == before + i; }, kWaitMs))
        << "the upload reached the service";
    ASSERT_TRUE(test::spinUntil(
        [&] { return !sheet.isOpen() && f.uploads.badge && f.uploads.badge->finishing(); }, kWaitMs));
    EXPECT_EQ(f.platform.native.alertCount(), 0u);
  }
}

}  // namespace
}  // namespace qv::app
