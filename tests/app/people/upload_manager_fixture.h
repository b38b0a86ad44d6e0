#pragma once
// The uploads library on the app harness: signed in as "tester", a memory store with the schema,
// the default theme, recording screens for everything it opens, and a settings screen it is
// opened from. Uploads go straight into `userUploads`; tiles are tapped where they are drawn.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/frame/app_scene.h"
#include "app/frame/constants.h"
#include "app/frame/frame.h"
#include "app/frame/navigation.h"
#include "app/people/upload_manager_scene.h"
#include "platform/store/database.h"
#include "platform/system/json.h"
#include "support/app_harness.h"

namespace qv::app::testing {

struct UploadManagerFixture {
  test::AppHarness h;
  Frame& frame = h.frame();

  UploadManagerFixture() {
    h.signIn(7, "secret-token", "tester", "0");
    EXPECT_TRUE(h.openStore());
    frame.look.globalTheme =
        readJsonFile(std::string(QV_TEST_SOURCE_DIR) + "/assets/defaultTheme.json").value();
    registerScreen<UploadManagerScene>(frame);
    for (const char* s :
         {kSettingsScene, kMainScene, kMessageThreadScene, kProfileManagerScene, kFullScreenImageScene})
      h.addScreen(s);
    sceneOpen(frame, kSettingsScene);
    h.advance(300);
  }

  void addUpload(int64_t serverid, const std::string& accessid, int privacy, int type, int duration = 0) {
    auto st = frame.store.globalDB->prepare(
        "INSERT INTO userUploads (serverid, accessid, privacyType, uploadType, recordingDuration) "
        "VALUES (?, ?, ?, ?, ?)");
    ASSERT_TRUE(st);
    ASSERT_TRUE(st->execute({serverid, accessid, int64_t{privacy}, int64_t{type}, int64_t{duration}}));
  }

  // Public: pubOld (a picture), pubVideo (65 s) and pubAudio (12 s), newest last; Friends:
  // friendsPic; Private: privatePic and privateVideo (7 s).
  void addUploadsOfEveryTab() {
    addUpload(1, "pubOld", 1, 1);
    addUpload(5, "pubVideo", 1, 3, 65);
    addUpload(6, "pubAudio", 1, 2, 12);
    addUpload(2, "friendsPic", 2, 1);
    addUpload(3, "privatePic", 3, 1);
    addUpload(4, "privateVideo", 3, 3, 7);
  }

  // The privacy of a stored upload, or -1 when it is gone.
  int storedPrivacy(const std::string& accessid) {
    auto st = frame.store.globalDB->prepare("SELECT privacyType FROM userUploads WHERE accessid = ?");
    auto q = st->query();
    q.bind(1, accessid);
    auto row = q.step();
    return row && *row ? static_cast<int>(q.int64(0)) : -1;
  }

  UploadManagerScene* find() {
    return dynamic_cast<UploadManagerScene*>(h.scenes().find(kUploadsManagerScene));
  }
  UploadManagerScene& open(const nlohmann::json& params, OpenFlags flags = {}) {
    sceneOpen(frame, kUploadsManagerScene, params, flags);
    h.advance(300);
    return *find();
  }
  UploadManagerScene& openMode(int mode) {
    UploadManagerParams p{.uploadManagerMode = mode, .conversation = std::nullopt};
    if (mode == 2) p.conversation = ConversationParams{12, "bob", 1, 0, "face12"};
    return open(p.write(), {.noHistory = mode >= 2});
  }

  enum class Spot { Middle, OptionsBadge, DeleteBadge };
  // Taps tile `index` of the grid on screen.
  void tapTile(int index, Spot spot = Spot::Middle) {
    UploadManagerScene& s = *find();
    const float side = tileGeometry(frame.look.screen.right - frame.look.screen.left).side;
    const float left = static_cast<float>(index % 3) * (side + 1);
    const float top = static_cast<float>(index / 3) * (side + 1);
    Point local{left + side / 2, top + side / 2};
    if (spot == Spot::OptionsBadge) local = {left + side - 10, top + side - 10};
    if (spot == Spot::DeleteBadge) local = {left + 10, top + side - 10};
    Point p = s.shownGrid().localToContent(local);
    h.app().tap(p.x, p.y);
  }

  std::vector<std::string> shownIds() {
    std::vector<std::string> ids;
    for (const UploadTile& t : find()->shownTiles()) ids.push_back(t.accessID);
    return ids;
  }
  std::vector<std::string> tabLabels() { return find()->tabs().segments(); }
};

}  // namespace qv::app::testing
